#include "components/codesearch.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <iterator>

#include "components/cataloguelist.h"
#include "components/codesearchlist.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"

namespace codesearch {

UnknownListKind::UnknownListKind(int kind)
    : std::invalid_argument(QStringLiteral("The code search has no list of kind %1.").arg(kind).toStdString()),
      kind_(kind) {}

namespace {

// The letter of a rate, as an index from "A"; -1 when it is no capital letter.
int letterIndex(const QString& letter) {
  const QString l = letter.trimmed();
  if (l.size() != 1) return -1;
  const char16_t c = l.at(0).unicode();
  return c >= u'A' && c <= u'Z' ? int(c - u'A') : -1;
}

}  // namespace

std::optional<QString> RatesAToF::Rate(const QString& letter) const {
  const QString* rates[] = {&RateA, &RateB, &RateC, &RateD, &RateE, &RateF};
  const int i = letterIndex(letter);
  if (i < 0 || i >= int(std::size(rates))) return std::nullopt;
  return *rates[i];
}

std::optional<QString> RatesAToH::Rate(const QString& letter) const {
  const int i = letterIndex(letter);
  if (i == 6) return RateG;
  if (i == 7) return RateH;
  return RatesAToF::Rate(letter);
}

namespace {

// One catalogue a kind searches, on the BUILD_FILE database.
struct Catalogue {
  int kind;
  const char* caption;  // the list window's caption
  const char* table;
  const char* code;  // the key
  const char* name;  // matched on its first letters, and the list's order
  const char* nameHeading;
  const char* extra;  // the kind's own column in the list, or nullptr
  const char* extraHeading;
  const char* also;  // further columns the record reads, or ""
  int rates;         // rate letters from "A": 0, 6 or 8
  bool bySection;    // limited to OtherSectionID (other revenue)
  // The name as the list shows it, when it is more than the name column
  // (a doctor's "LAST, FIRST"): the text is matched on it too.
  const char* shownName = nullptr;
};

const Catalogue kCatalogues[] = {
    {Doctors, "List of Doctors", "tbCoDoctor", "DoctorID", "LastName", "Doctor", nullptr, nullptr,
     "FirstName, MiddleName", 0, false, "LastName + ', ' + FirstName"},
    {Diets, "List of Diets", "tbCoDiet", "DietID", "Diet", "Diet", "Remarks", "Remarks", "", 0, false},
    {Stations, "List of Stations", "tbCoStation", "StationID", "Description", "Station", nullptr, nullptr, "", 0,
     false},
    {CTExams, "List of CT Scan Examinations", "tbCoCTExam", "CTExamID", "Description", "Examination", nullptr, nullptr,
     "", 8, false},
    {Dosages, "List of Dosages", "tbCoDosage", "DosageID", "Dosage", "Dosage", "Frequency", "Frequency", "", 0, false},
    {HSExams, "List of Heart Station Examinations", "tbCoHSExam", "HSExamID", "Description", "Examination", nullptr,
     nullptr, "", 8, false},
    {LabExams, "List of Laboratory Examinations", "tbCoLabExam", "LabexamID", "Description", "Examination",
     "SectionCode", "Section", "", 6, false},
    {NuclearExams, "List of Nuclear Medicine Examinations", "tbCoNuclearExam", "NuclearExamID", "Description",
     "Examination", nullptr, nullptr, "", 8, false},
    {OtherRevenue, "List of Other Revenue Items", "TBCOOTHERREVENUE", "OTHERREVENUEID", "OTHERREVENUE", "Description",
     nullptr, nullptr, "", 8, true},
    {PTExams, "List of Physical Therapy Examinations", "tbCoPTExam", "PTExamID", "Description", "Examination", nullptr,
     nullptr, "", 8, false},
    {RTSExams, "List of Pulmonary Examinations", "tbCoRTSExam", "RTSExamID", "Description", "Examination", nullptr,
     nullptr, "", 8, false},
    {UltrasoundExams, "List of Ultrasound Examinations", "tbCoultraExam", "UltraexamID", "Description", "Examination",
     nullptr, nullptr, "", 6, false},
    {XrayExams, "List of X-Ray Examinations", "tbCoXrayExam", "XrayexamID", "Description", "Examination", nullptr,
     nullptr, "", 6, false},
};

const Catalogue& catalogueOf(int kind) {
  for (const Catalogue& c : kCatalogues) {
    if (c.kind == kind) return c;
  }
  throw UnknownListKind(kind);
}

QString L(const char* text) { return QString::fromLatin1(text); }

// The column the other revenue items name their section (department) in.
const char* const kSectionColumn = "RevenueID";

class Search {
 public:
  Search(ado::Connection& conn, const Catalogue& c, const QString& section)
      : conn_(conn), c_(c), section_(section.trimmed()) {}

  // The active record whose code is `text`; null when there is none.
  ado::ResultSetPtr exact(const QString& text) {
    QVariantList values;
    QString sql = select(values) + QStringLiteral(" AND %1 = ?").arg(L(c_.code));
    values << text;
    return run(sql, values);
  }

  // The active records whose code or name begins with `text`, by name.
  ado::ResultSetPtr beginningWith(const QString& text) {
    QVariantList values;
    QString sql = select(values);
    if (!text.isEmpty()) {
      const QString pattern = ado::LikeStartsWith(text);
      QStringList matched{L(c_.code), L(c_.name)};
      if (c_.shownName) matched << L(c_.shownName);
      QStringList likes;
      for (const QString& m : matched) {
        likes << m + QStringLiteral(" LIKE ?") + L(ado::kLikeEscape);
        values << pattern;
      }
      sql += QStringLiteral(" AND (%1)").arg(likes.join(QStringLiteral(" OR ")));
    }
    sql += QStringLiteral(" ORDER BY %1, %2").arg(L(c_.name), L(c_.code));
    return run(sql, values);
  }

  // The rows of a record set as the list shows them.
  QVector<components::ListRow> rows(const ado::ResultSet& rs) const {
    QVector<components::ListRow> out;
    out.reserve(rs.rowCount);
    const int extra = c_.extra ? 2 : -1;
    for (int r = 0; r < rs.rowCount; ++r) {
      components::ListRow row;
      const QString code = forms::VbText(rs.at(r, 0));
      const QString name = c_.kind == Doctors ? doctorName(rs, r) : forms::VbText(rs.at(r, 1));
      row.cells << code.trimmed() << name.trimmed();
      if (extra >= 0) row.cells << forms::VbText(rs.at(r, extra)).trimmed();
      row.codeKey = code.toUpper();
      row.nameKey = name.toUpper();
      row.source = r;
      out.push_back(std::move(row));
    }
    return out;
  }

  QStringList headings() const {
    QStringList h{QStringLiteral("Code"), L(c_.nameHeading)};
    if (c_.extra) h << L(c_.extraHeading);
    return h;
  }

  QString caption() const {
    QString caption = L(c_.caption);
    if (c_.bySection) caption += QStringLiteral(" (%1)").arg(section_);
    return caption;
  }

  // What the list says when it opens on the whole catalogue because no record
  // begins with `typed`; or, the catalogue being empty, that it holds nothing.
  QString notice(const QString& typed, bool empty) const {
    // The other revenue is named by its section, as the nurse typed it in the row.
    const QString list = c_.bySection && !section_.isEmpty() ? section_ : QStringLiteral("the ") + L(c_.caption);
    if (empty) return QStringLiteral("There is no item of %1.").arg(list);
    return QStringLiteral("No item of %1 begins with \"%2\". Every item of the list is shown below.").arg(list, typed);
  }

 private:
  // "SELECT code, name[, extra][, also][, RateA...] FROM BUILD_FILE..table WHERE Status = 'A'[ AND section = ?]"
  QString select(QVariantList& values) const {
    QStringList columns{L(c_.code), L(c_.name)};
    if (c_.extra) columns << L(c_.extra);
    if (*c_.also) columns << L(c_.also);
    for (int i = 0; i < c_.rates; ++i) columns << QStringLiteral("Rate") + QChar(u'A' + i);
    QString sql = QStringLiteral("SELECT %1 FROM BUILD_FILE..%2 WHERE Status = 'A'")
                      .arg(columns.join(QStringLiteral(", ")), L(c_.table));
    if (c_.bySection) {
      sql += QStringLiteral(" AND %1 = ?").arg(L(kSectionColumn));
      values << section_;
    }
    return sql;
  }

  ado::ResultSetPtr run(const QString& sql, const QVariantList& values) {
    auto rs = conn_.Execute(sql, values);
    return rs->data() ? rs->data() : std::make_shared<ado::ResultSet>();
  }

  static QString doctorName(const ado::ResultSet& rs, int r) {
    const QString last = forms::VbText(rs.at(r, 1)).trimmed();
    const QString first = forms::VbText(rs.at(r, 2)).trimmed();
    const QString middle = forms::VbText(rs.at(r, 3)).trimmed();
    QString name = last;
    if (!first.isEmpty()) name += QStringLiteral(", ") + first;
    if (!middle.isEmpty()) name += QLatin1Char(' ') + middle;
    return name;
  }

  ado::Connection& conn_;
  const Catalogue& c_;
  QString section_;
};

// A field of row `r` as text; empty when the record set has no such column.
QString field(const ado::ResultSet& rs, int r, const char* name) {
  const int i = rs.names.indexOf(L(name), 0);
  if (i >= 0) return forms::VbText(rs.at(r, i));
  for (int c = 0; c < rs.names.size(); ++c) {
    if (rs.names[c].compare(L(name), Qt::CaseInsensitive) == 0) return forms::VbText(rs.at(r, c));
  }
  return {};
}

void fillRates(RatesAToF& rates, const ado::ResultSet& rs, int r) {
  rates.RateA = field(rs, r, "RateA");
  rates.RateB = field(rs, r, "RateB");
  rates.RateC = field(rs, r, "RateC");
  rates.RateD = field(rs, r, "RateD");
  rates.RateE = field(rs, r, "RateE");
  rates.RateF = field(rs, r, "RateF");
}

void fillRates(RatesAToH& rates, const ado::ResultSet& rs, int r) {
  fillRates(static_cast<RatesAToF&>(rates), rs, r);
  rates.RateG = field(rs, r, "RateG");
  rates.RateH = field(rs, r, "RateH");
}

// An exam or revenue record: its code, its name under its own member, its rates.
template <class Record>
Record examRecord(const ado::ResultSet& rs, int r, QString Record::*name) {
  Record record;
  record.ResultCode = forms::VbText(rs.at(r, 0));
  record.*name = forms::VbText(rs.at(r, 1));
  fillRates(record, rs, r);
  return record;
}

QWidget* listParent() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return forms::MainWindow();
}

}  // namespace

}  // namespace codesearch

bool CodeSearchComponent::SearchListing(const QString& text, int kind, codesearch::NoMatch noMatch) {
  using namespace codesearch;
  const Catalogue& catalogue = catalogueOf(kind);
  if (!classesReady_ || !Connection || Connection->State() != ado::adStateOpen)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The code search is not connected to the server."));

  Search search(*Connection, catalogue, OtherSectionID);
  const QString typed = text.trimmed();

  ado::ResultSetPtr found;
  int row = -1;
  if (!typed.isEmpty()) {
    found = search.exact(typed);
    if (found->rowCount == 1) row = 0;
  }
  if (row < 0) {
    found = search.beginningWith(typed);
    QString opensWith = typed;
    QString notice;
    if (found->rowCount == 0) {
      if (noMatch == NoMatch::Quiet) return false;
      // Nothing to show for the text: the whole catalogue to choose from instead, saying why.
      if (!typed.isEmpty()) found = search.beginningWith(QString());
      opensWith.clear();
      notice = search.notice(typed, found->rowCount == 0);
    }
    ado::ResultSetPtr* shown = &found;
    frmCodeSearchList list(
        search.caption(), search.headings(), 1, opensWith, search.rows(*found),
        [&search, shown](const QString& narrowed) {
          *shown = search.beginningWith(narrowed);
          return search.rows(**shown);
        },
        listParent());
    list.setNotice(notice);
    row = list.choose();
    if (row < 0) return false;
  }

  const ado::ResultSet& rs = *found;
  switch (kind) {
    case Doctors:
      DoctorRecord = {forms::VbText(rs.at(row, 0)), forms::VbText(rs.at(row, 1)), field(rs, row, "FirstName")};
      break;
    case Diets:
      DietRecord = {forms::VbText(rs.at(row, 0)), forms::VbText(rs.at(row, 1)), field(rs, row, "Remarks")};
      break;
    case Stations:
      StationRecord = {forms::VbText(rs.at(row, 0)), forms::VbText(rs.at(row, 1))};
      break;
    case Dosages:
      DosageRecord = {forms::VbText(rs.at(row, 0)), field(rs, row, "Frequency")};
      break;
    case LabExams:
      LabExamRecord = examRecord(rs, row, &codesearch::LabExamRecord::LabExam);
      LabExamRecord.LabSectionID = field(rs, row, "SectionCode");
      break;
    case UltrasoundExams:
      UltrasoundRecord = examRecord(rs, row, &codesearch::UltrasoundRecord::UltraExam);
      break;
    case XrayExams:
      XrayExamRecord = examRecord(rs, row, &codesearch::XrayExamRecord::XrayExam);
      break;
    case CTExams:
      CTExamRecord = examRecord(rs, row, &codesearch::CTExamRecord::CTExam);
      break;
    case HSExams:
      HSExamRecord = examRecord(rs, row, &codesearch::HSExamRecord::HSExam);
      break;
    case NuclearExams:
      NuclearExamRecord = examRecord(rs, row, &codesearch::NuclearExamRecord::NuclearExam);
      break;
    case PTExams:
      PTExamRecord = examRecord(rs, row, &codesearch::PTExamRecord::PTExam);
      break;
    case RTSExams:
      RTSExamRecord = examRecord(rs, row, &codesearch::RTSExamRecord::RTSExam);
      break;
    case OtherRevenue:
      OtherRevenueRecord = examRecord(rs, row, &codesearch::OtherRevenueRecord::OtherRevenue);
      break;
    default:
      throw UnknownListKind(kind);
  }
  return true;
}
