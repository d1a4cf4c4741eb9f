// The clinical summary tab. The shell loads it on the tab's first visit.

#include "chart/profile/summary.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>

#include "chart/frmFinal.h"
#include "chart/results/resultgrid.h"
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "components/connected.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

// The chart's own member hands over to chart::LoadClinicalSummary below, which does all the work
// on this chart's widgets.
void frmFinal::LoadClinicalSummary() { chart::LoadClinicalSummary(*this); }

namespace chart {

namespace summary_tab {
namespace {

// Runs end their lines with CR LF; AddChartText turns each pair into a single "\n" before
// inserting, so each one makes exactly one paragraph break.
const QString kCRLF = QStringLiteral("\r\n");

// A medicine's date as its row shows it (as the printed summary does), and
// the characters it stands in.
const QString kRxDateFormat = QStringLiteral("mm/dd/yyyy hh:mm AM/PM");
// The 7 leading blanks plus the 14 characters the heading gives "Rx Date", so a date is padded to
// 21. A formatted date of 19 characters gets 2 blanks. One longer than 21 comes back from PadText
// whole and pushes the rest of its row to the right.
constexpr int kRxDateWidth = 7 + 14;

// The list's columns: the record set's fields, the headings as the
// FormatString writes them and the widths (column 0, one twip, plus these).
const QVector<ResultColumn> kColumns = {
    {QStringLiteral("Admision No."), QStringLiteral("Admision No. "), 2500 - 1},
    {QStringLiteral("Admision Date/Time"), QStringLiteral("Admision Date/Time     "), 4000 - 1},
    {QStringLiteral("Discharged Date/Time"), QStringLiteral("Discharged Date/Time "), 4000 - 1},
    {QStringLiteral("Room"), QStringLiteral("Room No."), 1000 - 1},
};

// The captions of the personal information and the value label beside each.
struct PersonalRow {
  // Index in lblClinHEad of the caption label; BuildSummaryPage also uses it as the grid row, so
  // captions 1 to 8 sit under the heading in row 0.
  int caption;
  const char* text;
  // Index in lblClinHEad of the label that shows the value. LoadClinicalSummary fills these labels
  // in table order.
  int value;
};
// The order here must match the values array in LoadClinicalSummary, which is matched by position.
// The value indices leave 10 free for the "Clinical Summary" heading label.
const PersonalRow kPersonal[] = {
    {1, "ADDRESS :", 9},        {2, "BIRTH PLACE :", 12}, {3, "NATIONALITY :", 13}, {4, "RELIGION :", 14},
    {5, "CIVIL STATUS :", 15}, {6, "SPOUSE :", 16},      {7, "FATHER :", 17},      {8, "MOTHER :", 18},
};

// Any id whose trimmed text ends in 'B' or 'b' is taken as an out-patient visit, so " 123b "
// counts as one; every other id is treated as an admission.
bool isOutPatient(const QString& id) { return id.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive); }

// The shared connection's string, which every component call below is given.
QString connectionString() { return modGlobals::Conn().ConnectionString; }

// The tab's picture: a chart on a clipboard with a red cross.
QPixmap summaryPicture(int side) {
  // Every coordinate is a fraction of `side`, so the same drawing scales to any size; the
  // transparent fill lets the label's background show around it.
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  p.setPen(QPen(QColor(90, 60, 30), s / 40));
  p.setBrush(QColor(180, 130, 70));
  p.drawRoundedRect(QRectF(s * 0.16, s * 0.08, s * 0.68, s * 0.88), s * 0.05, s * 0.05);
  p.setPen(QPen(QColor(120, 120, 120), s / 60));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(s * 0.23, s * 0.18, s * 0.54, s * 0.72));
  p.setBrush(QColor(150, 150, 150));
  p.drawRoundedRect(QRectF(s * 0.36, s * 0.03, s * 0.28, s * 0.11), s * 0.03, s * 0.03);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 40));
  p.drawRect(QRectF(s * 0.44, s * 0.24, s * 0.12, s * 0.30));
  p.drawRect(QRectF(s * 0.35, s * 0.33, s * 0.30, s * 0.12));
  p.setPen(QPen(QColor(40, 60, 140), s / 50));
  // Four lines of "writing" on the paper; the fourth stops at 0.55 of the width instead of 0.71,
  // like the end of a paragraph.
  for (int i = 0; i < 4; ++i) {
    const qreal y = s * (0.62 + 0.07 * i);
    p.drawLine(QPointF(s * 0.29, y), QPointF(s * (i == 3 ? 0.55 : 0.71), y));
  }
  return picture;
}

// The bar shows AbsolutePosition / RecordCount * 100, so record 3 of 12 shows 25. A count of zero
// or below leaves the bar as it is and never divides by zero.
void setProgress(frmFinal& chart, const ado::Recordset& records) {
  const long count = records.RecordCount();
  if (count > 0) chart.ProgressBarMeter->setValue(int(double(records.AbsolutePosition()) / count * 100));
}

// A field of the current record as text; Null gives the empty text.
QString field(ado::Recordset& records, const QString& name) { return forms::VbText(records.Fields(name).Value()); }

// Writes the document. `add` appends one run.
class SummaryWriter {
 public:
  // Holds the chart by reference, so a writer must not outlive its chart.
  explicit SummaryWriter(frmFinal& chart) : chart_(chart) {}

  // Each run goes in at the text box's cursor, which AddChartText leaves after what it inserted,
  // so runs must be called in document order.
  void run(const QString& text, int size, const QString& face, const QColor& color, bool emphasis) {
    AddChartText(chart_, text, size, face, color, emphasis);
  }

  // A blank line, then the hospital name and address centred on an 80-column line by CentredText,
  // then the title after 62 blanks and a closing blank line.
  void heading() {
    run(kCRLF, 14, kArial, kSummaryBlue, false);
    run(CentredText(modGlobals::HospitalName) + kCRLF, 10, kCourier, kSummaryBlack, false);
    run(CentredText(modGlobals::HospitalAddress) + kCRLF, 10, kCourier, kSummaryBlack, false);
    run(QString(62, QLatin1Char(' ')) + QStringLiteral("Clinical Summary") + kCRLF, 14, kCorsiva, kSummaryBlue,
        false);
    run(kCRLF, 14, kArial, kSummaryBlue, false);
  }

  // Gathers the same fields from either an admission or an out-patient visit, so particulars
  // writes both kinds alike. `patient` must be set before particulars, which dereferences it.
  struct Stay {
    const patientsearch::PatientRecord* patient = nullptr;
    QString age, idNumber, hospitalNumber, room;
    QString attending, admitting, admittingDiagnosis, complaint, finalDiagnosis;
  };

  // Each line has three caption/value pairs. The first two values are padded to 15 and 10
  // characters so the third caption lines up in the fixed-pitch face; a longer value is not cut
  // and shifts the rest of its line.
  void particulars(const Stay& s, const QString& admitted, const QString& discharged) {
    const patientsearch::PatientRecord& p = *s.patient;
    auto label = [&](const QString& text) { run(text, 10, kCourier, kSummaryBlue, false); };
    auto value = [&](const QString& text) { run(text, 10, kCourier, kSummaryBlack, false); };
    auto line = [&](const char* first, const QString& v1, const char* second, const QString& v2, const char* third,
                    const QString& v3) {
      label(QString::fromLatin1(first));
      value(QStringLiteral(" ") + PadText(v1, 15, 1));
      label(QStringLiteral(" ") + QString::fromLatin1(second));
      value(QStringLiteral(" ") + PadText(v2, 10, 1));
      label(QStringLiteral(" ") + QString::fromLatin1(third));
      value(QStringLiteral(" ") + v3 + kCRLF);
    };
    // Any Sex other than exactly "M", the empty text included, is written as "Female".
    const QString sex = p.Sex == QLatin1String("M") ? QStringLiteral("Male") : QStringLiteral("Female");
    line("Lastname   :", p.Lastname, "Age         :", s.age, "Admission Number :", s.idNumber);
    line("Firstname  :", p.FirstName, "Sex         :", sex, "Hospital Number  :", s.hospitalNumber);
    line("Middlename :", p.MiddleName, "Civil Status:", p.CivilStatus.Description, "Room/Ward Number :", s.room);
    label(QStringLiteral("Birthdate  :"));
    // An invalid birth date goes through as a Null, which VbText turns into the empty text;
    // trailing blanks are then removed.
    QString birth = forms::VbText(p.BirthDate.isValid() ? QVariant(p.BirthDate) : QVariant());
    while (birth.endsWith(QLatin1Char(' '))) birth.chop(1);
    value(QStringLiteral(" ") + birth + kCRLF);

    run(QString(57, QLatin1Char('_')) + kCRLF, 14, kArial, kSummaryBlack, false);
    run(kCRLF, 14, kArial, kSummaryBlue, false);

    // The admitted and discharged texts come from grid columns 2 and 3 and are written as dates
    // only.
    const std::pair<const char*, QString> stay[] = {
        {"Date Admitted        :", forms::Format(admitted, QStringLiteral("mm/dd/yyyy"))},
        {"Date Discharged      :", forms::Format(discharged, QStringLiteral("mm/dd/yyyy"))},
        {"Attending Physician  :", s.attending},
        {"Admitting Doctor     :", s.admitting},
        {"Admitting Diagnosis  :", s.admittingDiagnosis},
        {"Chief Complaints     :", s.complaint},
        {"Final Diagnosis      :", s.finalDiagnosis},
    };
    // Bold blue Courier captions, each followed by its value after five blanks in 8-point Arial.
    for (const auto& [caption, v] : stay) {
      run(QString::fromLatin1(caption), 10, kCourier, kSummaryBlue, true);
      run(QString(5, QLatin1Char(' ')) + v + kCRLF, 8, kArial, kSummaryBlack, false);
    }
    run(kCRLF, 14, kArial, kSummaryBlue, true);
  }

  // The heading and column titles are written only when there is at least one row, but the
  // following line break is always written. The record set is closed at the end.
  void medicines(ado::Recordset& records) {
    if (!records.Eof()) {
      run(QStringLiteral("Medications :") + kCRLF, 10, kArial, kSummaryBlue, true);
      run(QString(7, QLatin1Char(' ')) + PadText(QStringLiteral("Rx Date"), 14, 1) + QString(3, QLatin1Char(' ')) +
              PadText(QStringLiteral("Brand Name"), 45, 1) + QString(5, QLatin1Char(' ')) +
              PadText(QStringLiteral("Dosage"), 25, 1) + QString(5, QLatin1Char(' ')) +
              PadText(QStringLiteral("Qty"), 5, 1),
          8, kCourier, kSummaryBlack, false);
    }
    run(kCRLF, 10, kArial, kSummaryBlue, true);
    while (!records.Eof()) {
      setProgress(chart_, records);
      const QVariant when = records.Fields(QStringLiteral("Transdate")).Value();
      // A row with a Null Transdate writes nothing, yet it still moves the progress bar and the
      // cursor on.
      if (!when.isNull()) {
        // The heading gives the date its 7 blanks and 14 characters, "Rx Date"
        // over the middle of it. A date written in one length that fits them
        // puts every later column under its heading, whatever the day or hour.
        run(PadText(forms::Format(when, kRxDateFormat), kRxDateWidth, 1) + QString(3, QLatin1Char(' ')) +
                PadText(field(records, QStringLiteral("Drug Name")), 45, 1) + QString(5, QLatin1Char(' ')) +
                PadText(field(records, QStringLiteral("Dosage")), 25, 1) + QString(5, QLatin1Char(' ')) +
                PadText(field(records, QStringLiteral("Quantity")), 5, 1) + QString(2, QLatin1Char(' ')) + kCRLF,
            8, kCourier, kSummaryBlack, false);
      }
      records.MoveNext();
    }
    records.Close();
    run(kCRLF, 14, kArial, kSummaryBlue, true);
  }

  // The caption is written only when the set has rows. Each row gives the examination and its
  // date, its interpretation and a blank line. `last` leaves out the closing 14-point break after
  // the final section.
  void examinations(ado::Recordset& records, const QString& caption, bool last) {
    if (!records.Eof()) run(caption + kCRLF, 10, kArial, kSummaryBlue, true);
    while (!records.Eof()) {
      setProgress(chart_, records);
      run(QString(10, QLatin1Char(' ')) + field(records, QStringLiteral("Examination")) + QStringLiteral(" ") +
              field(records, QStringLiteral("Exam. Date")) + kCRLF,
          8, kArial, kSummaryBlue, false);
      run(field(records, QStringLiteral("Interpretation")) + kCRLF, 8, kArial, kSummaryBlack, false);
      run(kCRLF, 8, kArial, kSummaryBlack, false);
      records.MoveNext();
    }
    records.Close();
    if (!last) run(kCRLF, 14, kArial, kSummaryBlue, true);
  }

 private:
  // The chart whose rtbClinical and progress bar every run writes to.
  frmFinal& chart_;
};

// Puts the patient search component back on the chart's own admission, or
// for an out-patient chart on its own visit, so the chart's later gates read
// that stay's flags.
void backToChartStay(frmFinal& chart) {
  // writeSummary points the shared component at the row that was clicked; this reopens the stay
  // named in the chart's own txtId.
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString id = chart.txtId->text();
  if (isOutPatient(id))
    search.PatientClass.clsOutPatient.OpenOutPatient(id, chart.txtPno->text());
  else
    search.ValidateAdmission(id);
}

// Writes the heading, the particulars of the grid's current row, the medicines and then the three
// kinds of examination, in that order, into rtbClinical.
void writeSummary(frmFinal& chart) {
  SummaryWriter w(chart);
  w.heading();

  controls::FlexGrid& grid = *chart.mshflexClin;
  const int row = grid.Row();
  // The admission number is read from column 1 of the grid's current row.
  const QString admission = grid.TextMatrix(row, 1);
  PatientSearchComponent& search = core::SharedPatientSearch();
  SummaryWriter::Stay stay;
  bool found = false;
  // Admissions go through ValidateAdmission. Visits go through OpenOutPatient with the chart's
  // patient number.
  if (!isOutPatient(admission)) {
    found = search.ValidateAdmission(admission);
    if (found) {
      const patientsearch::AdmissionRecord& a = search.Admission;
      stay.patient = &a.Patient;
      stay.age = a.Age;
      stay.idNumber = a.IDNumber;
      stay.hospitalNumber = a.HospitalNumber;
      stay.room = a.Room.Text();
      stay.attending = a.AttendingDoctor1.CompleteName;
      stay.admitting = a.AdmittingDoctor.CompleteName;
      stay.admittingDiagnosis = a.History.AdmittingDiagnosis;
      stay.complaint = a.History.ChiefComplaint;
      stay.finalDiagnosis = a.History.FinalDiagnosis;
    }
  } else {
    patientsearch::OutPatientRecord& visit = search.PatientClass.clsOutPatient;
    found = visit.OpenOutPatient(admission, chart.txtPno->text());
    if (found) {
      stay.patient = &visit.Patient;
      stay.age = visit.Patient.Age;
      stay.idNumber = visit.IDNumber;
      stay.hospitalNumber = visit.HospitalNumber;
      // A visit has no room, admitting doctor or admitting diagnosis; those are shown as "ER/OPD"
      // and as empty texts.
      stay.room = QStringLiteral("ER/OPD");
      stay.attending = visit.Doctor1.CompleteName;
      stay.complaint = visit.OPDHistory.ChiefComplaint;
      stay.finalDiagnosis = visit.OPDHistory.Diagnosis1.Description;
    }
  }
  // When the stay is not found, the particulars are skipped but the medicines and examinations are
  // still written.
  if (found) w.particulars(stay, grid.TextMatrix(row, 2), grid.TextMatrix(row, 3));

  // This procedure is run on the chart's own id before the kind "1" results are fetched.
  modGlobals::Conn().Execute(
      ado::ProcCall(QStringLiteral("STATION..Nurse_GetPostedMedicines"), {chart.txtId->text()}));
  ConfinementResultsComponent& results = ConfinementResultsOf();
  // Kind "1" holds the medicines; kinds "2" to "4" follow as examinations.
  w.medicines(*results.GetConfinementResults(connectionString(), admission, QStringLiteral("1")));
  const std::pair<const char*, const char*> sections[] = {
      {"Xray Examinations :", "2"}, {"Ultrasound Examinations :", "3"}, {"CT-Scan Examinations :", "4"}};
  // The `last` flag is true only for kind "4", so no trailing break follows the CT-Scan section.
  for (const auto& [caption, kind] : sections) {
    w.examinations(*results.GetConfinementResults(connectionString(), admission, QString::fromLatin1(kind)),
                   QString::fromLatin1(caption), QLatin1String(kind) == QLatin1String("4"));
  }
}

}  // namespace
}  // namespace summary_tab

// --- Text -----------------------------------------------------------------------------

QString PadText(const QString& text, int width, int alignment) {
  // Only alignment 1 (left) is handled; any other alignment gives the empty text.
  if (alignment != 1) return QString();
  // The text is trimmed, then padded on the right: "Qty" at width 5 gives "Qty  ".
  const QString t = text.trimmed();
  if (t.size() < width) return t + QString(width - t.size(), QLatin1Char(' '));
  // A trimmed text at or past the width comes back untouched and untrimmed: "  ab " at width 2
  // gives "  ab ".
  return text;
}

// Centres on an 80-column line. Length 21 gives 29.5, which rounds to 30; length 23 gives 28.5,
// which rounds to 28. A text longer than 80 would give a negative count and gets 0.
int CentringBlanks(int length) {
  // std::nearbyint rounds halves to the even number in the default rounding mode.
  const int blanks = int(std::nearbyint(40.0 - length / 2.0));
  return std::max(blanks, 0);
}

// The text is trimmed first so outer blanks do not count in its length.
QString CentredText(const QString& text) {
  const QString t = text.trimmed();
  return QString(CentringBlanks(int(t.size())), QLatin1Char(' ')) + t;
}

namespace summary_tab {
namespace {
// Whether `family`, asked for by its name alone, is shown in a font whose
// blanks and letters are equally wide.
bool showsFixedPitch(const QString& family) {
  // An empty family name is never taken as fixed pitch.
  if (family.isEmpty()) return false;
  const QFont font(family);
  // QFontInfo reports the font actually matched, not the one asked for, so a substituted
  // proportional face is caught here.
  if (!QFontInfo(font).fixedPitch()) return false;
  const QFontMetricsF metrics(font);
  const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
  // Padding with blanks lines columns up only when a blank is as wide as a narrow and a wide
  // letter, so all three advances must be equal.
  return metrics.horizontalAdvance(QLatin1Char('i')) == blank && metrics.horizontalAdvance(QLatin1Char('M')) == blank;
}
}  // namespace
}  // namespace summary_tab

// Tries the preferred family, then the family the system's fixed font resolves to, then the first
// family in database order that passes both checks. If none passes, the preferred name is returned
// unchanged.
QString FixedPitchFace(const QString& preferred) {
  using summary_tab::showsFixedPitch;
  if (showsFixedPitch(preferred)) return preferred;
  // The family the system's fixed font is really shown in: its own name may be
  // a generic one that the font configuration does not know either.
  const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
  if (showsFixedPitch(system)) return system;
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    if (QFontDatabase::isFixedPitch(family) && showsFixedPitch(family)) return family;
  return preferred;
}

// Worked out on the first call and kept for the rest of the process, so fonts installed later are
// not considered.
const QString& SummaryFixedFace() {
  static const QString face = FixedPitchFace(kCourier);
  return face;
}

// A kCourier run is given the face SummaryFixedFace found, plus monospace hints, so the padded
// columns line up. Other faces keep their names and get cursive or sans-serif hints.
void AddChartText(frmFinal& chart, const QString& text, int fontSize, const QString& fontName, const QColor& color,
                  bool emphasis, bool prepend) {
  QTextEdit& box = *chart.rtbClinical;
  QTextCharFormat format;
  format.setFontFamilies({fontName == kCourier ? SummaryFixedFace() : fontName});
  if (fontName == kCourier) {
    format.setFontFixedPitch(true);
    format.setFontStyleHint(QFont::Monospace);
  } else if (fontName == kCorsiva) {
    format.setFontStyleHint(QFont::Cursive);
  } else {
    format.setFontStyleHint(QFont::SansSerif);
  }
  format.setForeground(color);
  format.setFontPointSize(fontSize);
  format.setFontWeight(emphasis ? QFont::Bold : QFont::Normal);
  QTextCursor cursor = box.textCursor();
  // insertText replaces any selection, so the selected text is put back after the run, or before
  // it when `prepend` is set.
  const QString selected = cursor.selectedText();
  QString inserted = prepend ? text + selected : selected + text;
  // insertText turns "\n" into a paragraph break; a lone "\r" is left as it is.
  inserted.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  cursor.insertText(inserted, format);
  // Putting the moved cursor back on the box makes the next run append after this one.
  box.setTextCursor(cursor);
}

// --- Components ---------------------------------------------------------------------

namespace summary_tab {
namespace {
// Creates the component on first use. It reconnects whenever the component is not connected or
// holds a connection other than the global one, publishing the global connection first.
template <class Component>
Component& connected(std::shared_ptr<Component>& shared) {
  if (!shared) shared = std::make_shared<Component>();
  Component& component = *shared;
  if (!component.IsConnected() || component.connection() != modGlobals::ConnPtr()) {
    components::PublishConnection(modGlobals::ConnPtr());
    component.InitConnection(modGlobals::Conn().ConnectionString);
  }
  return component;
}
}  // namespace
}  // namespace summary_tab

// Both accessors share the global component pointers, so every caller gets the same connected
// instance.
ConfinementComponent& ConfinementOf() { return summary_tab::connected(modGlobals::Confinement); }
ConfinementResultsComponent& ConfinementResultsOf() { return summary_tab::connected(modGlobals::ConfinementResults); }

// --- The tab --------------------------------------------------------------------------

QWidget* BuildSummaryPage(frmFinal& chart) {
  using namespace summary_tab;
  // The page, with the picture, personal information and confinement list across the top, and the
  // summary text and buttons below.
  auto* page = new QWidget;
  auto* v = new QVBoxLayout(page);

  chart.Frame1 = forms::Frame(page, QStringLiteral("Frame1"));
  auto* info = new QGridLayout(chart.Frame1);
  info->setVerticalSpacing(2);
  // Index 0 is the bold heading, spanning both columns of row 0.
  chart.lblClinHEad.add(0, forms::Bold(forms::Label(chart.Frame1, QStringLiteral("PERSONAL INFORMATION"))));
  info->addWidget(chart.lblClinHEad[0], 0, 0, 1, 2);
  for (const PersonalRow& r : kPersonal) {
    QLabel* caption = chart.lblClinHEad.add(r.caption, forms::Label(chart.Frame1, QString::fromLatin1(r.text)));
    QLabel* value = chart.lblClinHEad.add(r.value, forms::Label(chart.Frame1, QString()));
    value->setWordWrap(true);
    value->setMinimumWidth(forms::TwipsToPixels(3600));
    info->addWidget(caption, r.caption, 0, Qt::AlignRight | Qt::AlignTop);
    info->addWidget(value, r.caption, 1, Qt::AlignTop);
  }
  info->setColumnStretch(1, 1);
  // Rows 0 to 8 hold labels; stretching row 9 keeps them packed at the top.
  info->setRowStretch(9, 1);

  chart.Frame4 = forms::Frame(page, QStringLiteral("Frame4"));
  auto* list = new QVBoxLayout(chart.Frame4);
  chart.mshflexClin = forms::Make<controls::FlexGrid>(chart.Frame4, QStringLiteral("mshflexClin"));
  // The grid is fitted first; PrepareResultGrid then sets the headings and widths from kColumns.
  controls::FitColumnsToGrid(*chart.mshflexClin);
  PrepareResultGrid(*chart.mshflexClin, kColumns);
  list->addWidget(chart.mshflexClin);

  chart.Image1 = forms::Label(page, QString(), QStringLiteral("Image1"));
  chart.Image1->setPixmap(summaryPicture(forms::TwipsToPixels(1200)));
  chart.Image1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

  auto* top = new QHBoxLayout;
  top->addWidget(chart.Image1);
  top->addWidget(chart.Frame1, 2);
  top->addWidget(chart.Frame4, 3);
  // The top row takes two parts of the height and the summary text three.
  v->addLayout(top, 2);

  chart.lblClinHEad.add(10, forms::Bold(forms::Label(page, QStringLiteral("Clinical Summary"))));
  v->addWidget(chart.lblClinHEad[10]);
  chart.rtbClinical = forms::Make<QTextEdit>(page, QStringLiteral("rtbClinical"));
  chart.rtbClinical->setReadOnly(true);
  // Read by her keys too: reached by Tab, it shows its caret, and the arrows and Page Down move it.
  chart.rtbClinical->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The padded columns depend on lines not wrapping.
  chart.rtbClinical->setLineWrapMode(QTextEdit::NoWrap);
  // Each View writes the whole document anew: nothing to undo.
  chart.rtbClinical->setUndoRedoEnabled(false);
  v->addWidget(chart.rtbClinical, 3);

  chart.cmdClinicalOption.add(0, forms::Button(page, {}, QStringLiteral("Refresh")));
  chart.cmdClinicalOption.add(1, forms::Button(page, {}, QStringLiteral("Print")));
  // Print stays disabled until a confinement row is chosen.
  chart.cmdClinicalOption[1]->setEnabled(false);
  chart.cmdClinical.add(0, forms::Button(page, {}, QStringLiteral("&View")));
  chart.cmdClinical.add(1, forms::Button(page, {}, QStringLiteral("Exit")));
  // The buttons are laid out in the order Print, Refresh, View, Exit.
  v->addLayout(forms::ButtonRow(
      {chart.cmdClinicalOption[1], chart.cmdClinicalOption[0], chart.cmdClinical[0], chart.cmdClinical[1]}));
  return page;
}

void LoadClinicalSummary(frmFinal& chart) {
  using namespace summary_tab;
  // Clears the previous summary before the list is read again.
  chart.rtbClinical->clear();
  controls::FlexGrid& grid = *chart.mshflexClin;
  // Read anew (its first visit, Refresh), the list holds no confinement of hers.
  if (controls::ChosenRow* chosen = controls::ChosenRow::Of(grid)) chosen->Forget();
  PrepareResultGrid(grid, kColumns);

  PatientSearchComponent& search = core::SharedPatientSearch();
  const bool visit = isOutPatient(chart.txtId->text());
  // Picks the visit's or the admission's patient by the chart's own id, then refreshes it before
  // its fields are read.
  patientsearch::PatientRecord& patient = visit ? search.PatientClass.clsOutPatient.Patient : search.Admission.Patient;
  patient.Refresh();
  const QString values[] = {patient.Address.CompleteAddress.trimmed(),
                            patient.BirthPlace,
                            patient.Nationality.Description,
                            patient.Religion.Description,
                            patient.CivilStatus.Description,
                            patient.Spouse.SpouseName,
                            patient.Father.FatherName,
                            patient.Mother.MotherName};
  // The values are matched to the kPersonal entries by position.
  for (int i = 0; i < int(std::size(kPersonal)); ++i) chart.lblClinHEad[kPersonal[i].value]->setText(values[i]);

  // An out-patient chart lists up to its own visit: the admission the search
  // component last held may be another stay's, even another patient's.
  const QDateTime until =
      visit ? search.PatientClass.clsOutPatient.AdmissionDate : search.Admission.AdmissionDate;
  ado::RecordsetPtr records = ConfinementOf().GetConfinementPeriod(connectionString(), chart.txtPno->text(), until);
  // With no confinement, the grid and View are disabled and the list and bar are left as
  // PrepareResultGrid left them.
  const bool any = !records->Eof();
  grid.setEnabled(any);
  chart.cmdClinical[0]->setEnabled(any);
  if (any) {
    FillResultGrid(grid, kColumns, *records);
    chart.ProgressBarMeter->setValue(100);
  }
  // The record set is closed whether or not it had rows.
  records->Close();
}

void ClinicalRowClick(frmFinal& chart) {
  // The confinement clicked, or the one the keys left her on; none on the heading or below the last.
  if (!controls::ChosenRow::Of(*chart.mshflexClin)->Choose()) return;
  // Print is disabled while SummaryIDNum is replaced, then enabled again for the new admission
  // taken from column 1.
  chart.cmdClinicalOption[1]->setEnabled(false);
  chart.SummaryIDNum.clear();
  chart.SummaryIDNum = chart.mshflexClin->TextMatrix(chart.mshflexClin->Row(), 1);
  chart.cmdClinicalOption[1]->setEnabled(true);
}

void BuildClinicalSummary(frmFinal& chart) {
  using namespace summary_tab;
  QTextEdit& box = *chart.rtbClinical;
  box.clear();
  // One edit of the document: laid out once, when the last run is in.
  QTextCursor edit(box.document());
  // Every run writeSummary adds falls inside this one edit block.
  edit.beginEditBlock();
  try {
    writeSummary(chart);
  } catch (...) {
    // The block is closed before rethrowing so the document is not left mid-edit.
    edit.endEditBlock();
    try {
      // The search component is put back on the chart's stay even after a failure, since
      // writeSummary may have moved it to another one.
      backToChartStay(chart);
    } catch (...) {
      // The first failure is the one the nurse is told about.
    }
    throw;
  }
  edit.endEditBlock();
  // Moves to the start so the heading is what shows first.
  box.moveCursor(QTextCursor::Start);
  backToChartStay(chart);
}

void ShowClinicalSummaryReport(const QString& admission) {
  // The report file is opened from the program folder with two parameters: the trimmed admission
  // and the hospital address.
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\Clinical_Summary.RPT"),
                         {admission.trimmed(), modGlobals::HospitalAddress});
  modGlobals::ShowReport(false, QStringLiteral("Clinical Summary"), false, false);
}

void ClinicalOptionClick(frmFinal& chart, int index) {
  forms::Trapped([&] {
    if (index == 0) {
      LoadClinicalSummary(chart);
      // Refresh forgets the chosen row, so Print is disabled until another is chosen.
      chart.cmdClinicalOption[1]->setEnabled(false);
    } else if (index == 1) {
      ShowClinicalSummaryReport(chart.SummaryIDNum);
      // Printed: her admission stays hers, and Print prints it again.
      controls::ChosenRow::Of(*chart.mshflexClin)->Acted();
    }
  });
}

void WireClinicalSummary(frmFinal& chart) {
  // Print acts on the confinement she chose.
  new controls::ChosenRow(*chart.mshflexClin, [&chart] { chart.cmdClinicalOption[1]->setEnabled(false); });
  forms::On(chart.mshflexClin, &controls::FlexGrid::Click, &chart, [&chart] { ClinicalRowClick(chart); });
  // Enter on the admission she chose shows its summary, as View does.
  forms::On(chart.mshflexClin, &controls::FlexGrid::KeyPress, &chart, [&chart](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Setting the key to 0 swallows Enter so the grid does nothing else with it.
    KeyAscii = 0;
    // Enter shows a summary only when a row is held and View is enabled.
    if (controls::ChosenRow::Of(*chart.mshflexClin)->Holds() && chart.cmdClinical[0]->isEnabled())
      BuildClinicalSummary(chart);
  });
  chart.cmdClinicalOption.onEach(&QPushButton::clicked, &chart,
                                 [&chart](int index) { ClinicalOptionClick(chart, index); });
  forms::On(chart.cmdClinical[0], &QPushButton::clicked, &chart, [&chart] { BuildClinicalSummary(chart); });
  // This button prints the chart's own admission from txtId, not the row chosen in the list.
  forms::On(chart.cmdViewSummary, &QPushButton::clicked, &chart,
            [&chart] { ShowClinicalSummaryReport(chart.txtId->text()); });
}

}  // namespace chart
