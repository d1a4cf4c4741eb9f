/*
 * Shared helpers for the topic procedures: name and age formatting, routing of an admission or
 * visit number to its bill or stay table, argument readers that refuse bad input through c.raise,
 * and hand-built result sets. Bill crediting runs in two steps: BillLineLeft nets a line's charges
 * and earlier credits, then CreditBillLine checks the requested credit against that net and
 * inserts a negated line. The helpers that take an ado::Connection run plain statements instead of
 * going through a call context. InterpretationRtf builds its document from fixed header text and
 * text escaped by topic_rtf::rtfText.
 */
#include "server/topic.h"

namespace server {

// Blank parts are dropped with their separators: "Cruz", "Ana", "" gives "Cruz, Ana", and "",
// "Ana", "Lee" gives "Ana Lee" with no leading comma.
QString PersonName(const QVariant& last, const QVariant& first, const QVariant& middle) {
  QString name = last.toString().trimmed();
  // The outer trimmed() removes the joining blank when the first or middle name is blank.
  const QString given = (first.toString().trimmed() + QLatin1Char(' ') + middle.toString().trimmed()).trimmed();
  if (!given.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + given;
  return name;
}

QString DoctorName(const QVariant& last, const QVariant& first, const QVariant& middle) {
  const QString name = PersonName(last, first, middle);
  return name.isEmpty() ? QString() : QStringLiteral("DR. ") + name;
}

QVariant AgeOn(const QVariant& birth, const QDate& day) {
  const QDate b = birth.toDateTime().date();
  // A birth date that cannot be read, or that lies after the day, gives Null rather than a
  // negative age.
  if (!b.isValid() || b > day) return {};
  int years = day.year() - b.year();
  // One year is taken off until the birthday has passed: born 2000-05-10, on 2024-05-09 gives 24 -
  // 1 = 23; on 2024-05-10 it gives 24.
  if (day.month() < b.month() || (day.month() == b.month() && day.day() < b.day())) --years;
  return years;
}

// The suffix check ignores case, so "1234b" also counts as out-patient, and an empty id counts as
// in-patient.
bool IsOutPatientNumber(const QString& id) { return id.endsWith(QLatin1Char('B'), Qt::CaseInsensitive); }

// "  000104 " becomes "104"; a code made only of zeros becomes empty.
QString ItemCodeKey(const QString& code) {
  QString key = code.trimmed();
  qsizetype zeros = 0;
  while (zeros < key.size() && key[zeros] == QLatin1Char('0')) ++zeros;
  return key.mid(zeros);
}

QString BillTable(const QString& id) {
  return IsOutPatientNumber(id) ? QStringLiteral("BILLING..tbBillOPDailyOut")
                                : QStringLiteral("BILLING..tbBillDailyBill");
}

QString StayTable(const QString& id) {
  return IsOutPatientNumber(id) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                : QStringLiteral("PATIENT_DATA..tbPatient");
}

QDate DateArg(engine::ProcContext& c, int i, const char* what) { return DateTimeArg(c, i, what).date(); }

QDateTime DateTimeArg(engine::ProcContext& c, int i, const char* what) {
  bool ok = false;
  const QDateTime d = engine::ParseServerDateTime(c.text(i).trimmed(), &ok);
  // Both a failed parse and a parse that yields an invalid date-time are refused; DateArg gets the
  // same check because it reads through this function.
  if (!ok || !d.isValid()) c.raise(QStringLiteral("The %1 is not a date ('%2').").arg(Latin1(what), c.text(i)));
  return d;
}

QString StationArg(engine::ProcContext& c, int i) {
  const QString station = c.text(i).trimmed();
  if (station.isEmpty()) c.raise(QStringLiteral("A station code is required."));
  return station;
}

QString StartOf(const QDate& day) { return engine::StoreDateTime(day.startOfDay()); }

ado::ResultSetPtr NewRows(const QStringList& names, const QVector<ado::DataTypeEnum>& types) {
  auto rs = std::make_shared<ado::ResultSet>();
  rs->names = names;
  rs->types = types;
  return rs;
}

// Cells are stored flat, row after row, so `values` should hold one entry per column in the order
// of `names`.
void AddRow(ado::ResultSet& rows, const QVariantList& values) {
  for (const QVariant& v : values) rows.cells << v;
  ++rows.rowCount;
}

QString RequireStay(engine::ProcContext& c, const QString& id) {
  // The UNION covers both stay tables, so a number is found whether or not its suffix marks it as
  // out-patient, and the stored spelling from the first row is returned.
  auto stay = c.query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ? "
                                     "UNION ALL SELECT IDNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?"),
                      {id, id});
  if (!stay || stay->rowCount == 0) c.raise(QStringLiteral("The admission %1 does not exist.").arg(id));
  return stay->at(0, 0).toString();
}

// Both amount and quantity must be near zero; a zero-priced line that still has quantity left is
// not spent.
bool BilledLine::Spent() const { return amount < 0.005 && quantity < 1e-9; }

BilledLine BillLineLeft(engine::ProcContext& c, const BillCredit& line) {
  // Charges and credits sit in the same table, with credits negated, so these sums give what
  // remains; for example, a charge of 3 for 300 followed by a credit of 1 for 100 leaves 2 for
  // 200. ifnull yields 0 when there are no rows, and the parameters are listed subquery-first
  // because that is their order in the text.
  const ado::ResultSetPtr rows =
      c.query(QStringLiteral("SELECT count(*), ifnull(sum(Amount), 0), ifnull(sum(Quantity), 0), "
                             "(SELECT Description FROM %1 WHERE IDNum = ? AND RefNum = ? AND ItemID = ? "
                             "AND RevenueID = ? ORDER BY rowid LIMIT 1) "
                             "FROM %1 WHERE IDNum = ? AND RefNum = ? AND ItemID = ? AND RevenueID = ?")
                  .arg(BillTable(line.stay)),
              {line.stay, line.slip, line.item, line.dept, line.stay, line.slip, line.item, line.dept});
  return {.posted = rows->at(0, 0).toLongLong() > 0,
          .amount = rows->at(0, 1).toDouble(),
          .quantity = rows->at(0, 2).toDouble(),
          .description = rows->at(0, 3)};
}

void CreditBillLine(engine::ProcContext& c, const BillCredit& credit) {
  const BilledLine left = BillLineLeft(c, credit);
  if (!left.posted)
    c.raise(QStringLiteral("The charge %1 of %2 under %3 was not posted to %4.")
                .arg(credit.item, credit.dept, credit.slip, credit.stay));
  // A line priced at nothing still has its quantity to give back.
  if (left.Spent() || credit.amount > left.amount + 0.005 || credit.quantity > left.quantity + 1e-9)
    c.raise(QStringLiteral("The charge %1 under %2 was already revoked.").arg(credit.item, credit.slip));
  // A posted line whose description is Null still gets an empty-string description on the credit
  // line.
  c.exec(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, "
                        "UserID, TransType, SupervisorID, Remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'C', ?, ?)")
             .arg(BillTable(credit.stay)),
         {credit.stay, credit.slip, credit.dept, credit.item,
          left.description.isNull() ? QVariant(QString()) : left.description, -credit.quantity, -credit.amount,
          engine::StoreDateTime(credit.when), credit.user, credit.supervisor, credit.remarks});
}

bool HasPendingRequests(engine::ProcContext& c, const QString& id) {
  // A request counts as pending while its RecordStatus is Null or empty; any other status value
  // ends that.
  return c.query(QStringLiteral("SELECT 1 FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                "AND ifnull(RecordStatus,'') = '' LIMIT 1"),
                 {id})
             ->rowCount > 0;
}

bool HasRow(ado::Connection& conn, const QString& sql, const QVariantList& values) {
  ado::RecordsetPtr rs = conn.Execute(sql, values);
  // The state is checked first because a statement that returns no rows leaves the recordset
  // closed.
  return rs->State() == ado::adStateOpen && !rs->Eof();
}

QVariant HospitalNumberOf(ado::Connection& conn, const QString& admission) {
  ado::RecordsetPtr rs = conn.Execute(
      IsOutPatientNumber(admission) ? QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?")
                                    : QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
      {admission});
  // The stay table is chosen by the suffix; Null is returned when the number is not in that table.
  return rs->Eof() ? QVariant() : rs->value(QStringLiteral("HospNum"));
}

QString ItemDescription(ado::Connection& conn, const QString& item) {
  ado::RecordsetPtr rs =
      conn.Execute(QStringLiteral("SELECT trim(ifnull(DrugName, '') || ' ' || ifnull(Description, '')) "
                                  "FROM INVENTORY..tbInvMaster WHERE ItemID = ?"),
                   {item});
  const QString name = rs->Eof() ? QString() : rs->Fields(0).Value().toString();
  // The SQL trims the joined names, so a drug with no description gives just its drug name; a
  // missing item or an all-blank name falls back to the code itself.
  return name.isEmpty() ? item : name;
}

void IssueRequest(ado::Connection& conn, const QString& request, const QString& slip, const QDateTime& when) {
  // One stock-card line is written for each communication-file row carrying the request number,
  // with QtyIssued at 0. The amount is quantity times the out-patient price when PatientType is
  // 'O' and the in-patient price otherwise; an item missing from the catalogue is priced at 0
  // through the outer join.
  conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, HospNum, ItemId, LocationID, "
                              "Quantity, QtyIssued, Amount, TransDate, UserID, RevenueID, TransType, PatientType, "
                              "RequestNum) "
                              "SELECT ?, C.IDNum, C.HospNum, C.ItemID, '20', C.Quantity, 0, C.Quantity * "
                              "(CASE WHEN C.PatientType = 'O' THEN ifnull(M.SellingPriceOut, 0) "
                              "ELSE ifnull(M.SellingPriceIn, 0) END), ?, 'PH01', 'PH', '', C.PatientType, C.Requestnum "
                              "FROM STATION..tbNurseCommunicationFile C "
                              "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = C.ItemID WHERE C.Requestnum = ?"),
               {slip, engine::StoreDateTime(when), request});
}

namespace topic_rtf {
// Text as RTF writes it: its markup characters escaped, characters of the
// code page as \'hh, others as \uN.
QString rtfText(const QString& text) {
  QString out;
  for (const QChar ch : text) {
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('{') || ch == QLatin1Char('}')) {
      out += QLatin1Char('\\') + ch;
    } else if (ch.unicode() > 127 && ch.unicode() < 256) {
      // Characters 128 to 255 are written as two hex digits, for example 233 becomes \'e9.
      out += QStringLiteral("\\'%1").arg(int(ch.unicode()), 2, 16, QLatin1Char('0'));
    } else if (ch.unicode() > 127) {
      out += QStringLiteral("\\u%1?").arg(int(ch.unicode()));
    } else {
      out += ch;
    }
  }
  return out;
}
}  // namespace topic_rtf

QString InterpretationRtf(const QString& findings, const QString& impression) {
  // This fixed header opens the document group, declares Arial as font 0 and sets the size with
  // \fs20, which counts in half points, giving 10 points.
  QString rtf = QStringLiteral(
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
      "{\\colortbl ;\\red0\\green0\\blue0;}{\\*\\generator Riched20 10.0;}\\viewkind4\\uc1\\pard\\f0\\fs20 ");
  // An empty section is skipped completely. Otherwise the heading is bolded, each "\n"-separated
  // line becomes its own paragraph, and a blank paragraph follows.
  auto section = [&rtf](const char* heading, const QString& paragraphs) {
    if (paragraphs.isEmpty()) return;
    rtf += QStringLiteral("\\b ") + Latin1(heading) + QStringLiteral("\\b0\\par\n");
    for (const QString& p : paragraphs.split(QLatin1Char('\n'))) rtf += topic_rtf::rtfText(p) + QStringLiteral("\\par\n");
    rtf += QStringLiteral("\\par\n");
  };
  if (impression.isEmpty()) {
    rtf += topic_rtf::rtfText(findings) + QStringLiteral("\\par\n");
  } else {
    section("FINDINGS:", findings);
    section("IMPRESSION:", impression);
  }
  // This closing brace balances the one that opened the header group.
  return rtf + QLatin1Char('}');
}

}  // namespace server
