/*
 * Runs the chart's heart station page: the admission's heart examinations, six labels for the
 * chosen one, and printing its report templates. LoadHeartResults clears the labels and refills
 * mshflexHeart from STATION..Nurse_GetHrt through LoadDepartmentGrid. A click copies the chosen
 * row into the labels and enables Print. A double-click on an "E" or "R" row reads its readings
 * with sp_hrtsearchresult and writes a copy through Nurse_addecg_rep or Nurse_addpulmo_rep. Print
 * finds the row's form letter in kForms; with no letter it prints every examination of the
 * package. LayOutHeartPage puts the labels' frame above the list, and WireHeartStation connects
 * the handlers once per chart.
 */
#include "chart/results/heartstation.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/format.h"
#include "platform/forms/toolkit.h"

namespace chart {

// Its own namespace: a library's sources are compiled together in batches.
namespace heart_page {
namespace {

// Columns 1 to 7; column 8 comes from the format string's closing separator
// and is written by no record.
const QVector<ResultColumn> kColumns = {
    {QStringLiteral("Request No."), QStringLiteral("Trans. No "), 1000},
    {QStringLiteral("EXAMINATION NAME"), QStringLiteral("Exam. Name               "), 3000},
    {QStringLiteral("TRANS. DATE"), QStringLiteral("Trans. Date        "), 2000},
    {QStringLiteral("RESULT DATE"), QStringLiteral("Result Date       "), 2000},
    {QStringLiteral("Form"), QStringLiteral("FORM "), 1000},
    {QStringLiteral("ATTN. DOCTOR"), QStringLiteral("ATTN. DOCTOR             "), 4000},
    {QStringLiteral("CARDIOLOGIST"), QStringLiteral("CARDIOLOGIST             "), 4000},
};
// Column 8 holds the code the double-click tests for "E" or "R", and Print reads the first data
// row's code there.
constexpr int kCodeColumn = 8;

// Indexes into chart.lblHEart, 6 to 11. They match the value indexes that LayOutHeartPage gives
// AddInfoLabels.
enum HeartLabel { RequestLabel = 6, TransDateLabel, ResultDateLabel, ExamLabel, DoctorLabel, CardiologistLabel };

// A form letter with up to two templates and their captions (a nullptr ends the list), and which
// value list the templates take.
struct FormRow {
  const char* letter;
  const char* templates[2];
  const char* captions[2];
  HeartForm::Values values;
};
// C and F print the same templates, and so do H and M. HeartFormOf takes the first row whose
// letter matches.
const FormRow kForms[] = {
    {"A", {"Exam_2DEcho_Adult.rpt", nullptr}, {"Echocardiographic Report", nullptr}, HeartForm::Echo},
    {"B", {"AbdominalAorta2.rpt", nullptr}, {"Abdominal Aorta Examination", nullptr}, HeartForm::Key},
    {"C", {"Carotid.rpt", "Carotid2.rpt"}, {"Carotid Examination", "Carotid Examination"}, HeartForm::Key},
    {"D",
     {"ArterialLower.rpt", "ArterialLower2.rpt"},
     {"Arterial Lower Evaluation", "Arterial Duplex Scan"},
     HeartForm::Key},
    {"E", {"ArterialUpper.rpt", "ArterialUpper2.rpt"}, {"Arterial Evaluation", "Arterial Duplex Scan"}, HeartForm::Key},
    {"F", {"Carotid.rpt", "Carotid2.rpt"}, {"Carotid Examination", "Carotid Examination"}, HeartForm::Key},
    {"G", {"RenalArtery.rpt", nullptr}, {"Renal Artery Duplex Scan", nullptr}, HeartForm::Key},
    {"H", {"Transcranial.rpt", nullptr}, {"Transcranial Ultrasonography", nullptr}, HeartForm::Key},
    {"I", {"ResultECG.rpt", nullptr}, {"ECG Examination", nullptr}, HeartForm::Key},
    {"J", {"Exam_Hemodynamic.rpt", nullptr}, {"Hemodynamic Cardiovascular Laboratory", nullptr}, HeartForm::Hemodynamic},
    {"K", {"VenousUpper.rpt", nullptr}, {"Venous Upper Examination", nullptr}, HeartForm::Key},
    {"L", {"VenousLower.rpt", nullptr}, {"VenousLower", nullptr}, HeartForm::Key},
    {"M", {"Transcranial.rpt", nullptr}, {"Transcranial Ultrasonography", nullptr}, HeartForm::Key},
};

QString heartLabel(frmFinal& chart, int element) { return chart.lblHEart[element]->text(); }

// The values a form's templates take, for the result with request number `key`.
QVariantList valuesOf(frmFinal& chart, HeartForm::Values values, const QString& key) {
  // Echo passes 15 values, Hemodynamic 4 and Key only the request number.
  switch (values) {
    case HeartForm::Echo:
      // One order for the single and the package print: the template's fields.
      return {modGlobals::HospitalAddress,
              key,
              chart.PatientName,
              modGlobals::PatientCompleteAddress,
              chart.txtAge->text(),
              chart.txtSex->text(),
              heartLabel(chart, DoctorLabel),
              QString(),
              QString(),
              QString(),
              QString(),
              chart.txtRoom->text(),
              QString(),
              QString(),
              key};
    case HeartForm::Hemodynamic:
      return {key, chart.PatientName, heartLabel(chart, DoctorLabel), heartLabel(chart, CardiologistLabel)};
    case HeartForm::Key:
      break;
  }
  return {key};
}

// Each template of the form in a viewer of its own, in order.
// Each template shown counts in `shown`, also when a later one fails.
void printForm(frmFinal& chart, const HeartForm& form, const QString& key, int& shown) {
  const QVariantList values = valuesOf(chart, form.values, key);
  for (int i = 0; i < form.templates.size(); ++i) {
    // The template path is the program folder, then \Reports\, then the file name. Each template
    // is opened and shown before the next one.
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\") + form.templates[i], values);
    modGlobals::ShowReport(false, form.captions[i], false, false);
    ++shown;
  }
}

// A copy's value: quoted, then the separator that follows it in the call.
QString copyCall(const char* procedure, const QStringList& values, const QMap<int, QString>& separators) {
  // The separator written before value i+1 is separators[i+1], or "," when none is given. With
  // three values and {{1, ", "}} the call reads: procedure Quote(a), Quote(b),Quote(c).
  QString call = QLatin1String(procedure) + QLatin1Char(' ');
  for (int i = 0; i < values.size(); ++i) {
    call += ado::Quote(values[i]);
    if (i + 1 < values.size()) call += separators.value(i + 1, QStringLiteral(","));
  }
  return call;
}

}  // namespace
}  // namespace heart_page

// Lays the grid out by `columns`, applies `format` when given, and fills it from `call`. It
// returns whether the call gave any row, and an empty result leaves the grid disabled.
bool LoadDepartmentGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns, const QString& call,
                        const QString& format) {
  bool any = false;
  RefillResultGrid(grid, [&] {
    PrepareResultGrid(grid, columns);
    if (!format.isEmpty()) {
      grid.setFormatString(format);
      grid.setColWidth(0, 1);
      // Column c+1 is the 1-twip column 0 plus its addend. With kColumns, Request No. is 1001
      // twips and EXAMINATION NAME is 3001.
      for (int c = 0; c < columns.size(); ++c) grid.setColWidth(c + 1, grid.ColWidth(0) + columns[c].widthAddend);
    }
    ado::Recordset rs;
    rs.Open(call, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    any = !rs.Eof();
    grid.setEnabled(any);
    if (any) FillResultGrid(grid, columns, rs);
    rs.Close();
  });
  return any;
}

// Pairs are placed column by column in `rows` rows. With six pairs in three rows, the fourth pair
// (n = 3) goes to row 0, grid columns 2 and 3. Captions are added at p.caption and values at
// p.value.
void AddInfoLabels(forms::ControlArray<QLabel>& labels, QWidget* parent, QGridLayout* into,
                   std::initializer_list<InfoPair> pairs, int rows) {
  int n = 0;
  for (const InfoPair& p : pairs) {
    const int row = n % rows;
    const int column = 2 * (n / rows);
    ++n;
    QLabel* caption = labels.add(p.caption, forms::Label(parent, QLatin1String(p.text)));
    QLabel* value = labels.add(p.value, forms::Label(parent, QString()));
    // A value shows as plain text even if it looks like markup, and the mouse can select it to
    // copy.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setAutoFillBackground(true);
    QPalette palette = value->palette();
    palette.setColor(QPalette::Window, Qt::white);
    value->setPalette(palette);
    forms::ValueBox(value);
    value->setMinimumWidth(forms::TwipsToPixels(2500));
    value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    into->addWidget(caption, row, column, Qt::AlignRight | Qt::AlignVCenter);
    into->addWidget(value, row, column + 1);
    into->setColumnStretch(column + 1, 1);
  }
}

void LoadHeartResults(frmFinal& chart) {
  using namespace heart_page;
  // Clearing labels 6 to 11 stops a reload from leaving an examination that is no longer chosen on
  // show.
  for (int element = RequestLabel; element <= CardiologistLabel; ++element) chart.lblHEart[element]->clear();
  // The closing separator gives the grid its unheaded column 8.
  LoadDepartmentGrid(*chart.mshflexHeart, kColumns, QStringLiteral("STATION..Nurse_GetHrt ") + ado::Quote(chart.txtId->text()),
                     ResultFormatString(kColumns) + QLatin1Char('|'));
}

void HeartRowClick(frmFinal& chart) {
  using namespace heart_page;
  // The examination clicked, or the one the keys left her on; none on the heading or below the last.
  if (!controls::ChosenRow::Of(*chart.mshflexHeart)->Choose()) return;
  // The labels are cleared first, so a row with fewer texts leaves nothing of the one before.
  for (int element = RequestLabel; element <= CardiologistLabel; ++element) chart.lblHEart[element]->clear();
  const controls::FlexGrid& grid = *chart.mshflexHeart;
  const int row = grid.Row();
  // Grid columns map to labels: 1 request, 3 transaction date, 4 result date, 2 exam, 6 doctor, 7
  // cardiologist. Column 5, the form letter, is not shown.
  chart.lblHEart[RequestLabel]->setText(grid.TextMatrix(row, 1));
  chart.lblHEart[TransDateLabel]->setText(grid.TextMatrix(row, 3));
  chart.lblHEart[ResultDateLabel]->setText(grid.TextMatrix(row, 4));
  chart.lblHEart[ExamLabel]->setText(grid.TextMatrix(row, 2));
  chart.lblHEart[DoctorLabel]->setText(grid.TextMatrix(row, 6));
  chart.lblHEart[CardiologistLabel]->setText(grid.TextMatrix(row, 7));
  chart.cmdExitResultE[2]->setEnabled(true);
}

void HeartDoubleClick(frmFinal& chart) {
  using namespace heart_page;
  // Errors from the query or the copy are reported inside forms::Trapped.
  forms::Trapped([&chart] {
    const controls::FlexGrid& grid = *chart.mshflexHeart;
    // The examination under the pointer, whatever row the list's reading left current.
    if (!controls::ChosenRow::Of(grid)->ChooseDoubleClicked()) return;
    const int row = grid.Row();
    // A grid with fewer than nine columns has no code, so the double-click does nothing.
    if (grid.Cols() <= kCodeColumn) return;
    const QString code = grid.TextMatrix(row, kCodeColumn).trimmed();
    // Only "E" and "R" examinations have a copy to write; any other code is ignored.
    if (code != QLatin1String("E") && code != QLatin1String("R")) return;
    ado::Connection& conn = modGlobals::Conn();
    ado::Recordset rs;
    rs.Open(QStringLiteral("sp_hrtsearchresult ") + ado::Quote(code) + QLatin1Char(',') +
                ado::Quote(grid.TextMatrix(row, 1).trimmed()),
            conn, ado::adOpenDynamic, ado::adLockOptimistic);
    // With no readings for the examination, no copy is written.
    if (rs.Eof()) {
      rs.Close();
      return;
    }
    // A reading as the report copies it: its text and one blank.
    auto field = [&rs](const char* name) {
      return forms::VbText(rs.Fields(QLatin1String(name)).Value()) + QLatin1Char(' ');
    };
    const QString resultDate = grid.TextMatrix(row, 4);
    if (code == QLatin1String("E")) {
      // Twenty-one values for the ECG copy, with ", " before values 1 and 11 and "," elsewhere.
      const QStringList values{field("rhythm"),
                               field("atrial"),
                               field("ventric"),
                               field("pwave"),
                               field("pr_inter"),
                               field("qrs"),
                               field("st_seg"),
                               field("twave"),
                               field("qt_inter"),
                               field("interpret"),
                               chart.PatientName,
                               chart.txtId->text(),
                               chart.txtAge->text(),
                               resultDate,
                               field("ExamTime"),
                               chart.txtRoom->text(),
                               heartLabel(chart, DoctorLabel),
                               heartLabel(chart, CardiologistLabel),
                               field("ResidentID"),
                               field("bp"),
                               field("WT")};
      conn.Execute(copyCall("Nurse_addecg_rep", values, {{1, QStringLiteral(", ")}, {11, QStringLiteral(", ")}}));
    } else {
      // Value 3 names a column the grid does not have: it goes empty.
      const QStringList values{chart.PatientName,
                               chart.txtAge->text(),
                               QString(),
                               chart.txtRoom->text(),
                               chart.txtSex->text(),
                               heartLabel(chart, DoctorLabel),
                               field("Transtime"),
                               field("Height"),
                               resultDate,
                               field("result"),
                               heartLabel(chart, CardiologistLabel),
                               chart.txtId->text()};
      // Twelve values for this copy, with ",  " before values 1, 4 and 8 and "," elsewhere.
      conn.Execute(copyCall("Nurse_addpulmo_rep", values,
                            {{1, QStringLiteral(",  ")}, {4, QStringLiteral(",  ")}, {8, QStringLiteral(",  ")}}));
    }
    rs.Close();
  });
}

// Returns nullopt for a letter of no form. The templates stop at the first nullptr. Letter G
// printed singly for client VORN swaps its template for RenalArtery1.rpt unless the first data
// row's code is D11; package prints never swap.
std::optional<HeartForm> HeartFormOf(const QString& letter, bool single, const QString& clientName,
                                     const QString& firstRowCode) {
  using namespace heart_page;
  for (const FormRow& f : kForms) {
    if (letter != QLatin1String(f.letter)) continue;
    HeartForm form;
    form.values = f.values;
    for (int i = 0; i < 2 && f.templates[i]; ++i) {
      form.templates << QLatin1String(f.templates[i]);
      form.captions << QLatin1String(f.captions[i]);
    }
    if (letter == QLatin1String("G") && single && clientName == QLatin1String("VORN") &&
        firstRowCode != QLatin1String("D11"))
      form.templates[0] = QStringLiteral("RenalArtery1.rpt");
    return form;
  }
  return std::nullopt;
}

void PrintHeartResult(frmFinal& chart) {
  using namespace heart_page;
  const controls::FlexGrid& grid = *chart.mshflexHeart;
  const int row = grid.Row();
  const QString letter = grid.TextMatrix(row, 5).trimmed();
  const QString key = grid.TextMatrix(row, 1).trimmed();
  int printed = 0;
  if (letter.isEmpty()) {
    // An empty form letter marks a package, whose examinations are printed one by one.
    printed = PrintHeartPackage(chart, chart.txtId->text(), key);
  } else {
    // An empty code when the grid has no data row or no code column, so the VORN swap then
    // applies.
    const QString firstRowCode = grid.Rows() > 1 && grid.Cols() > kCodeColumn ? grid.TextMatrix(1, kCodeColumn) : QString();
    if (auto form = HeartFormOf(letter, true, modGlobals::ClientName, firstRowCode))
      printForm(chart, *form, key, printed);
  }
  // Printed: her line stays hers, and View prints it again. Nothing printed
  // (a letter of no form, a package without examinations): View waits for her next choice.
  if (printed > 0)
    controls::ChosenRow::Of(grid)->Acted();
  else
    controls::ChosenRow::Of(grid)->Forget();
}

// Prints each package examination by its FormType and REQUESTNUM and skips letters of no form.
// Errors are trapped here, and the count shown up to the error is returned.
int PrintHeartPackage(frmFinal& chart, const QString& IDNum, const QString& RequestNum) {
  using namespace heart_page;
  int printed = 0;
  forms::Trapped([&] {
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"),
                          {IDNum.trimmed(), RequestNum.trimmed()}),
            modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
      const QString letter = forms::VbText(rs.Fields(QStringLiteral("FormType")).Value()).trimmed();
      const QString key = forms::VbText(rs.Fields(QStringLiteral("REQUESTNUM")).Value()).trimmed();
      if (auto form = HeartFormOf(letter, false, modGlobals::ClientName, QString()))
        printForm(chart, *form, key, printed);
    }
    rs.Close();
  });
  return printed;
}

// Button 1 refreshes and button 2 prints; errors from either are reported here.
void HeartButtonClick(frmFinal& chart, int index) {
  forms::Trapped([&chart, index] {
    if (index == 1) {
      LoadHeartResults(chart);
      // Refreshed, the list waits for her next choice.
      controls::ChosenRow::Of(*chart.mshflexHeart)->Forget();
    } else if (index == 2) {
      PrintHeartResult(chart);
    }
  });
}

void LayOutHeartPage(frmFinal& chart) {
  // The frame goes in at position 0 of the page's vertical layout and the heading at 1, so the
  // list stays below both.
  QWidget* page = chart.mshflexHeart->parentWidget();
  auto* v = qobject_cast<QVBoxLayout*>(page->layout());
  // Names and date-times wider than the designed widths read whole.
  chart.mshflexHeart->setFitCellsToText(true);
  controls::FitColumnsToGrid(*chart.mshflexHeart);
  chart.fraHeart = forms::Frame(page, QStringLiteral("fraHeart"));
  auto* particulars = new QGridLayout(chart.fraHeart);
  // Six pairs in three rows give two caption-and-value column pairs. Value labels 6 to 11 match
  // HeartLabel.
  AddInfoLabels(chart.lblHEart, chart.fraHeart, particulars,
                {{0, "Request No.", 6},
                 {1, "Exam Date", 7},
                 {2, "Result Date", 8},
                 {3, "Exam Name", 9},
                 {4, "Attending Doctor", 10},
                 {5, "Cardiologist", 11}},
                3);
  v->insertWidget(0, chart.fraHeart);
  v->insertWidget(1, chart.lblHead.add(8, forms::Label(page, QStringLiteral("List of Examinations"))));
}

void WireHeartStation(frmFinal& chart) {
  // The property marks the chart as wired, so a second call connects nothing more.
  static const char* const kWired = "heartStationWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  // Print acts on the examination she chose.
  new controls::ChosenRow(*chart.mshflexHeart, [&chart] { chart.cmdExitResultE[2]->setEnabled(false); });
  forms::On(chart.mshflexHeart, &controls::FlexGrid::Click, &chart, [&chart] { HeartRowClick(chart); });
  QObject::connect(chart.mshflexHeart, &controls::FlexGrid::DblClick, &chart, [&chart] { HeartDoubleClick(chart); });
  // Only buttons 1 (Refresh) and 2 (Print) are connected here.
  for (int index : {1, 2})
    QObject::connect(chart.cmdExitResultE[index], &QPushButton::clicked, &chart,
                     [&chart, index] { HeartButtonClick(chart, index); });
}

}  // namespace chart
