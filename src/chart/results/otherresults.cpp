/*
 * Loads and handles four department pages of the results tab: rehabilitation therapy, nuclear
 * medicine, pulmonary and neurology. Each load clears the page's particulars and calls
 * LoadDepartmentGrid with a column table and a STATION procedure call built from the admission in
 * txtId. Each row click copies the clicked row's cells into the page's text boxes or value labels,
 * and the nuclear and pulmonary pages share readRowClick. The pulmonary grid adds a hidden
 * form-type column that decides whether Print opens the ABG report, and neurology uses a ChosenRow
 * to keep its Print button in step with her choice. LayOutOtherResultPages rebuilds the page
 * layouts, and WireOtherResults connects the signals once per chart.
 */
#include "chart/results/otherresults.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/results/heartstation.h"
#include "core/clsSettings.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/textarea.h"
#include "platform/forms/toolkit.h"

namespace chart {

// Its own namespace: a library's sources are compiled together in batches.
namespace other_results {
namespace {

// Entry k lands in grid column k+1. So result, INITIALEVALUATION and Endorsement sit in columns 5
// to 7, which TherapyRowClick copies into txtPT 0 to 2; keep the order.
const QVector<ResultColumn> kTherapyColumns = {
    {QStringLiteral("REF. NO"), QStringLiteral("REF. NO "), 1000},
    {QStringLiteral("REQ. NO"), QStringLiteral("REQ. NO "), 1000},
    {QStringLiteral("EXAM. NAME"), QStringLiteral("EXAM. NAME "), 2500},
    {QStringLiteral("RESULT DATE"), QStringLiteral("RESULT DATE "), 1200},
    {QStringLiteral("result"), QStringLiteral("RESULT "), 2000},
    {QStringLiteral("INITIALEVALUATION"), QStringLiteral("INITIALEVALUATION "), 2000},
    {QStringLiteral("Endorsement"), QStringLiteral("ENDORSEMENT "), 2000},
};

// Shared by the nuclear and pulmonary grids. readRowClick reads these by grid column (trans. no.
// in 1, exam in 2, dates in 3 and 4, doctor's names in 5 to 7, interpretation in 8), so reordering
// breaks both pages.
const QVector<ResultColumn> kReadColumns = {
    {QStringLiteral("TRANS. NO."), QStringLiteral("Trans. No "), 1000},
    {QStringLiteral("EXAM. NAME"), QStringLiteral("Exam. Name               "), 3000},
    {QStringLiteral("TRANS. DATE"), QStringLiteral("Trans. Date        "), 2000},
    {QStringLiteral("RESULT DATE"), QStringLiteral("Result Date       "), 2000},
    {QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. Lastname "), 1500},
    {QStringLiteral("DR. FIRSTNAME"), QStringLiteral("DR. Firstname "), 1500},
    {QStringLiteral("Dr. MiddleName"), QStringLiteral("DR. Middlename "), 1500},
    {QStringLiteral("Interpretation"), QStringLiteral("Interpretation"), 1500},
};

// The pulmonary grid: the nuclear grid's columns and the form type, written
// only when results may be printed. The format string has no heading for it.
QVector<ResultColumn> pulmonaryColumns(bool withFormType) {
  QVector<ResultColumn> columns = kReadColumns;
  // The entry is appended in both cases, so the grid always has a column 9; only its field name
  // depends on printing.
  columns.append({withFormType ? QStringLiteral("FormType") : QString(), QString(), 0});
  return columns;
}

// PrintNeurologyResult reads Section from grid column 6 and takes File Number in column 7 as the
// report key.
const QVector<ResultColumn> kNeurologyColumns = {
    {QStringLiteral("Code"), QStringLiteral("Exam. No  "), 1000},
    {QStringLiteral("Description"), QStringLiteral("Exam. Name               "), 3000},
    {QStringLiteral("Request Date/Time"), QStringLiteral("Trans. Date        "), 2000},
    {QStringLiteral("Charge Slip"), QStringLiteral("Charge Slip"), 1000},
    {QStringLiteral("Request No."), QStringLiteral("Request No."), 1000},
    {QStringLiteral("Section"), QStringLiteral("Section"), 1000},
    {QStringLiteral("File Number"), QStringLiteral("File Number"), 1000},
};

// The procedure name, a space, and the admission text quoted by ado::Quote. For example,
// "STATION..Nurse_GetPT" followed by the quoted txtId.
QString call(const char* procedure, frmFinal& chart) {
  return QLatin1String(procedure) + QLatin1Char(' ') + ado::Quote(chart.txtId->text());
}

// The nuclear and pulmonary row click over the page's labels and box.
void readRowClick(const controls::FlexGrid& grid, forms::ControlArray<QLabel>& labels, QTextEdit& box) {
  // Everything is blanked first. A grid that holds only its heading row therefore leaves the page
  // empty.
  for (int element = 5; element <= 9; ++element) labels[element]->clear();
  box.clear();
  if (grid.Rows() == 1) return;
  const int row = grid.Row();
  labels[5]->setText(grid.TextMatrix(row, 1));
  labels[6]->setText(grid.TextMatrix(row, 3));
  labels[7]->setText(grid.TextMatrix(row, 4));
  labels[8]->setText(grid.TextMatrix(row, 2));
  // The doctor label joins last name, " , ", first name, a space and middle name. For example,
  // cells L, F and M give "L , F M".
  labels[9]->setText(grid.TextMatrix(row, 5) + QStringLiteral(" , ") + grid.TextMatrix(row, 6) + QLatin1Char(' ') +
                     grid.TextMatrix(row, 7));
  box.setPlainText(grid.TextMatrix(row, 8));
}

// Report files live in the Reports folder under the program folder, joined with backslashes.
QString reportPath(const char* file) {
  return modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\") + QLatin1String(file);
}

}  // namespace
}  // namespace other_results

void LoadTherapyResults(frmFinal& chart) {
  using namespace other_results;
  // The boxes are cleared before the load, so a failed load leaves no particulars of an earlier
  // row.
  for (int i = 0; i < 3; ++i) chart.txtPT[i]->clear();
  LoadDepartmentGrid(*chart.mshflexPT, kTherapyColumns, call("STATION..Nurse_GetPT", chart));
}

void LoadNuclearResults(frmFinal& chart) {
  using namespace other_results;
  for (int element = 5; element <= 9; ++element) chart.lblNuclearInfo[element]->clear();
  chart.txtNucInterp->clear();
  LoadDepartmentGrid(*chart.mshflexNuclear, kReadColumns, call("STATION..Nurse_GetNuclear", chart));
}

void LoadPulmonaryResults(frmFinal& chart) {
  using namespace other_results;
  for (int element = 5; element <= 9; ++element) chart.lblPulmoInfo[element]->clear();
  chart.txtPulmoInterpretation->clear();
  // Settings may be absent; in that case the form type is not requested, as when printing is
  // disabled.
  const QVector<ResultColumn> columns = pulmonaryColumns(modGlobals::Settings && modGlobals::Settings->EnablePulmoResultPrint());
  controls::FlexGrid& grid = *chart.mshflexPulmo;
  // The nuclear grid's headings: column 9 has none.
  LoadDepartmentGrid(grid, columns, call("STATION..Nurse_GetPulmo", chart), ResultFormatString(kReadColumns));
  // The form type is kept, not shown.
  grid.setColWidth(9, 0);
}

void LoadNeurologyResults(frmFinal& chart) {
  using namespace other_results;
  // Only a load without records turns Print off here. Otherwise Print follows her choice, which
  // the grid load finds again or ends.
  if (!LoadDepartmentGrid(*chart.mshflexNeuro, kNeurologyColumns, call("STATION..Nurse_GetNeuro", chart)))
    chart.cmdNeuro[1]->setEnabled(false);
}

void TherapyRowClick(frmFinal& chart) {
  for (int i = 0; i < 3; ++i) chart.txtPT[i]->clear();
  const controls::FlexGrid& grid = *chart.mshflexPT;
  // The current row is read without a bound check. On an empty list, the blank row fills the boxes
  // with empty text.
  const int row = grid.Row();
  for (int i = 0; i < 3; ++i) chart.txtPT[i]->setText(grid.TextMatrix(row, 5 + i));
}

void NuclearRowClick(frmFinal& chart) {
  other_results::readRowClick(*chart.mshflexNuclear, chart.lblNuclearInfo, *chart.txtNucInterp);
}

void PulmonaryRowClick(frmFinal& chart) {
  other_results::readRowClick(*chart.mshflexPulmo, chart.lblPulmoInfo, *chart.txtPulmoInterpretation);
}

void NeurologyRowClick(frmFinal& chart) {
  // The examination clicked, or the one the keys left her on; none on the heading or below the last.
  if (controls::ChosenRow::Of(*chart.mshflexNeuro)->Choose()) chart.cmdNeuro[1]->setEnabled(true);
}

void PrintNeurologyResult(frmFinal& chart) {
  using namespace other_results;
  const controls::FlexGrid& grid = *chart.mshflexNeuro;
  const int row = grid.Row();
  // Section "A" prints the EEG report by file number. Any other section, including an empty one,
  // prints EMG-NCV with its two subreports, which also take the hospital number from txtPno.
  const QString section = grid.TextMatrix(row, 6).trimmed();
  const QString key = grid.TextMatrix(row, 7).trimmed();
  if (section == QLatin1String("A")) {
    modGlobals::OpenReport(reportPath("EEGReport.Rpt"), {key});
  } else {
    modGlobals::OpenReport(reportPath("EMG-NCVReport.Rpt"), {key});
    const QVariantList values{key, chart.txtPno->text().trimmed()};
    modGlobals::OpenSubReport(QStringLiteral("NCVDataReport"), values);
    modGlobals::OpenSubReport(QStringLiteral("EMGDataReport"), values);
  }
  // Shows whichever report was opened above, modeless, under a fixed caption.
  modGlobals::ShowReport(false, QStringLiteral("Neurology Results Viewing"), false, false);
}

void PrintPulmonaryResult(frmFinal& chart) {
  using namespace other_results;
  const controls::FlexGrid& grid = *chart.mshflexPulmo;
  const int row = grid.Row();
  // Cols() is checked first so column 9 is never read when it is missing. Only a form type of
  // exactly "A" prints.
  if (grid.Cols() <= 9 || grid.TextMatrix(row, 9) != QLatin1String("A")) return;
  // The ABG report takes the row's transaction number (column 1), then the hospital number and
  // address from modGlobals.
  modGlobals::OpenReport(reportPath("ABGResult.Rpt"), {grid.TextMatrix(row, 1), modGlobals::HospNum.trimmed(),
                                                       modGlobals::HospitalAddress.trimmed()});
  modGlobals::ShowReport(false, QStringLiteral("ABG RESULT"), false, false);
}

void NuclearButtonClick(frmFinal& chart, int index) {
  // Only Refresh (0) is handled, and its errors go to the caller.
  if (index == 0) LoadNuclearResults(chart);
}

void PulmonaryButtonClick(frmFinal& chart, int index) {
  // Trapped reports errors of Refresh (0) and Print (2) here; other indices do nothing.
  forms::Trapped([&chart, index] {
    if (index == 0)
      LoadPulmonaryResults(chart);
    else if (index == 2)
      PrintPulmonaryResult(chart);
  });
}

void NeurologyButtonClick(frmFinal& chart, int index) {
  // Refresh is 0 and Print is 1. Errors of either are reported by Trapped.
  forms::Trapped([&chart, index] {
    if (index == 0)
      LoadNeurologyResults(chart);
    else if (index == 1)
      PrintNeurologyResult(chart);
  });
}

void LayOutOtherResultPages(frmFinal& chart) {
  using forms::Label;
  // Names and date-times wider than the designed widths read whole, and every column is in sight where they allow.
  for (controls::FlexGrid* grid : {chart.mshflexPT, chart.mshflexNuclear, chart.mshflexPulmo, chart.mshflexNeuro}) {
    grid->setFitCellsToText(true);
    // Fitting follows setFitCellsToText, so the widths take the widened cells into account.
    controls::FitColumnsToGrid(*grid);
  }
  // Rehabilitation medicine in quarters: the list upper left, "Result" upper
  // right, "Endorsement" lower left, "Initial Evaluation" lower right.
  {
    QWidget* page = chart.mshflexPT->parentWidget();
    // The page's layout must be a QVBoxLayout. The list is taken out and put back inside the new
    // quarters, which are inserted at position 0 so the page's other widgets stay below.
    auto* v = qobject_cast<QVBoxLayout*>(page->layout());
    v->removeWidget(chart.mshflexPT);
    auto* quarters = new QGridLayout;
    auto* list = new QVBoxLayout;
    chart.lblPT = Label(page, QStringLiteral("List of Examinations"), QStringLiteral("lblPT"));
    list->addWidget(chart.lblPT);
    list->addWidget(chart.mshflexPT);
    quarters->addLayout(list, 0, 0);
    const char* const captions[3] = {"Result", "Initial Evaluation", "Endorsement"};
    // Each entry is (row, column) in the quarters, so txtPT 0 to 2 keep the order TherapyRowClick
    // fills them in: Result, Initial Evaluation, Endorsement.
    const int places[3][2] = {{0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 3; ++i) {
      QGroupBox* frame = chart.fraPT.add(i, forms::Frame(page, QString(), QLatin1String(captions[i])));
      auto* inside = new QVBoxLayout(frame);
      auto* box = chart.txtPT.add(i, new controls::TextArea(frame));
      box->setReadOnly(true);
      inside->addWidget(box);
      quarters->addWidget(frame, places[i][0], places[i][1]);
    }
    // Equal stretch on both rows and both columns gives four even quarters.
    quarters->setRowStretch(0, 1);
    quarters->setRowStretch(1, 1);
    quarters->setColumnStretch(0, 1);
    quarters->setColumnStretch(1, 1);
    v->insertLayout(0, quarters, 1);
  }
  // Nuclear medicine: the particulars across the top, the interpretation on
  // the left, the list on the right, the buttons below.
  {
    QWidget* page = chart.mshflexNuclear->parentWidget();
    auto* v = qobject_cast<QVBoxLayout*>(page->layout());
    v->removeWidget(chart.mshflexNuclear);
    v->removeWidget(chart.txtNucInterp);
    auto* particulars = new QGridLayout;
    // The value elements 5 to 9 are the labels readRowClick fills, laid out on three rows.
    AddInfoLabels(chart.lblNuclearInfo, page, particulars,
                  {{0, "Trans. No.", 5}, {2, "Trans. Date", 6}, {4, "Result Date", 7}, {1, "Exam. Name", 8},
                   {3, "Attending Dr.", 9}},
                  3);
    auto* sides = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // lblHead elements 6 and 7 are created here as the headings of the two sides.
    left->addWidget(chart.lblHead.add(6, Label(page, QStringLiteral("Interpretation"))));
    chart.fraInterpretation = forms::Frame(page, QStringLiteral("fraInterpretation"));
    auto* inside = new QVBoxLayout(chart.fraInterpretation);
    inside->addWidget(chart.txtNucInterp);
    left->addWidget(chart.fraInterpretation);
    auto* right = new QVBoxLayout;
    right->addWidget(chart.lblHead.add(7, Label(page, QStringLiteral("List of Examinations"))));
    right->addWidget(chart.mshflexNuclear);
    sides->addLayout(left, 1);
    sides->addLayout(right, 1);
    v->insertLayout(0, particulars);
    v->insertLayout(1, sides, 1);
  }
  // Pulmonary: the particulars across the top of the sides the chart made.
  {
    // Only the particulars are added on this page; the grid and the interpretation keep their
    // place in the chart's layout.
    QWidget* page = chart.mshflexPulmo->parentWidget();
    auto* v = qobject_cast<QVBoxLayout*>(page->layout());
    auto* particulars = new QGridLayout;
    AddInfoLabels(chart.lblPulmoInfo, page, particulars,
                  {{0, "Trans. No.", 5}, {1, "Trans. Date", 6}, {2, "Result Date", 7}, {3, "Exam Name", 8},
                   {4, "Doctor", 9}},
                  3);
    v->insertLayout(0, particulars);
  }
}

void WireOtherResults(frmFinal& chart) {
  // A dynamic property on the chart marks it as wired, so a second call connects nothing.
  static const char* const kWired = "otherResultsWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  forms::On(chart.mshflexPT, &controls::FlexGrid::Click, &chart, [&chart] { TherapyRowClick(chart); });
  forms::On(chart.mshflexNuclear, &controls::FlexGrid::Click, &chart, [&chart] { NuclearRowClick(chart); });
  forms::On(chart.mshflexPulmo, &controls::FlexGrid::Click, &chart, [&chart] { PulmonaryRowClick(chart); });
  // Print acts on the examination she chose.
  new controls::ChosenRow(*chart.mshflexNeuro, [&chart] { chart.cmdNeuro[1]->setEnabled(false); });
  forms::On(chart.mshflexNeuro, &controls::FlexGrid::Click, &chart, [&chart] { NeurologyRowClick(chart); });
  // The nuclear page's Refresh has no trap of its own: the chart's reports its error.
  forms::On(chart.cmdNuclear[0], &QPushButton::clicked, &chart, [&chart] { NuclearButtonClick(chart, 0); });
  // Only pulmonary buttons 0 (Refresh) and 2 (Print) are connected.
  for (int index : {0, 2})
    QObject::connect(chart.cmdPulmo[index], &QPushButton::clicked, &chart,
                     [&chart, index] { PulmonaryButtonClick(chart, index); });
  // Neurology buttons 0 (Refresh) and 1 (Print) are connected, each with its index captured by
  // value.
  for (int index : {0, 1})
    QObject::connect(chart.cmdNeuro[index], &QPushButton::clicked, &chart,
                     [&chart, index] { NeurologyButtonClick(chart, index); });
}

}  // namespace chart
