/*
 * Runs the laboratory page. LoadLabResults lays out the list from kColumns, fills it with the
 * admission's results, colours each row by its section, and then has the shared tabular-format
 * object rebuild the table for the same admission. A click on the list goes through the grid's
 * ChosenRow and stores the line's charge slip and request number in the chart. It then sets
 * LabLineSelected, which LabViewClick needs before it hands them to the shared result viewer.
 * LabTabularToggle swaps the two grids, and a click or Enter on the table offers the graph report.
 * WireLaboratory connects all of this once per chart, and the ChosenRow callback clears the
 * selection when her choice ends.
 */
#include "chart/results/laboratory.h"

#include <QLineEdit>
#include <QPushButton>

#include "chart/frmFinal.h"
#include "chart/results/clsLaboratoryTabularFormat.h"
#include "chart/results/radiology.h"
#include "chart/results/resultgrid.h"
#include "components/labresultviewer.h"
#include "components/nurseresults.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

namespace chart {

namespace laboratory_page {
namespace {

// The list's columns: field, heading (its blanks are the designed widths), width.
const QVector<ResultColumn> kColumns = {
    {QStringLiteral("REQUESTNUM"), QStringLiteral("Request No."), 1000},
    {QStringLiteral("Resultdate"), QStringLiteral("Result Date/Time  "), 2000},
    {QStringLiteral("LabExamID"), QStringLiteral("Exam. Code  "), 1000},
    {QStringLiteral("LabExam"), QStringLiteral("Exam. Name               "), 4000},
    {QStringLiteral("SectionName"), QStringLiteral("Section Name             "), 2000},
    {QStringLiteral("Reference"), QStringLiteral("Reference"), 1000},
};
// Grid column numbers are one past each field's place in kColumns. REQUESTNUM (entry 0) is column
// 1, SectionName (entry 4) is column 5 and Reference (entry 5) is column 6; reordering kColumns
// means changing these.
constexpr int kRequestColumn = 1;
constexpr int kSectionColumn = 5;
constexpr int kReferenceColumn = 6;

// A section name and its row colour. LabSectionColor walks this table in order and takes the first
// exact match.
struct SectionColor {
  const char* name;
  QRgb rgb;
};
const SectionColor kSectionColors[] = {
    {"BLOOD CHEMISTRY", qRgb(255, 192, 192)}, {"HEMATOLOGY", qRgb(255, 128, 128)},
    {"SEROLOGY", qRgb(255, 128, 0)},          {"HISTOPATHOLOGY", qRgb(255, 255, 128)},
    {"MICBIOLOGY", qRgb(128, 255, 128)},      {"BLOOD BANK", qRgb(128, 255, 255)},
    {"VIROLOGY", qRgb(128, 128, 255)},        {"CLINICAL MICROSCOPY", qRgb(255, 128, 255)},
};

// The per-exam and per-charge-slip buttons are always enabled and disabled together.
void setViewButtons(frmFinal& chart, bool on) {
  chart.cmdLabView[0]->setEnabled(on);
  chart.cmdLabView[1]->setEnabled(on);
}

// One viewer is kept in modGlobals, made on the first View and reused afterwards, so each View
// overwrites every field LabViewClick sets on it.
LabResultViewerComponent& viewer() {
  if (!modGlobals::LabResultViewer) modGlobals::LabResultViewer = std::make_shared<LabResultViewerComponent>();
  return *modGlobals::LabResultViewer;
}

}  // namespace
}  // namespace laboratory_page

QColor LabSectionColor(const QString& sectionName) {
  using namespace laboratory_page;
  // Only surrounding blanks are ignored. The match below is exact and case-sensitive, so
  // "Hematology" gets no colour.
  const QString name = sectionName.trimmed();
  for (const SectionColor& s : kSectionColors)
    if (name == QLatin1String(s.name)) return QColor::fromRgb(s.rgb);
  // A default QColor is invalid, and LoadLabResults takes that as leaving the row's background
  // alone.
  return QColor();
}

void LoadLabResults(frmFinal& chart) {
  using namespace laboratory_page;
  // The selection is reset before anything is read. If the load then fails, View stays off and the
  // old SelectedLab values cannot be used, since LabLineSelected is false.
  setViewButtons(chart, false);
  chart.LabLineSelected = false;
  controls::FlexGrid& list = *chart.mshflexLab;
  // Read anew, the list holds no result of hers until she chooses one.
  if (controls::ChosenRow* chosen = controls::ChosenRow::Of(list)) chosen->Forget();
  PrepareResultGrid(list, kColumns);
  ado::RecordsetPtr records = ResultsComponent().GetResults(modGlobals::Conn().ConnectionString, chart.txtId->text(),
                                                            QStringLiteral("4"));
  // Enabled only when at least one record came back; this is read before the records are filled
  // in.
  list.setEnabled(!records->Eof());
  FillResultGrid(list, kColumns, *records);
  records->Close();
  {
    // Redraw is switched back on in the destructor, so an error while colouring still leaves the
    // grid repainting.
    struct Redraw {
      controls::FlexGrid& grid;
      ~Redraw() { grid.setRedraw(true); }
    } redraw{list};
    list.setRedraw(false);
    // Row 0 is the heading. On an empty list, row 1 is the blank row, whose empty section gets no
    // colour.
    for (int r = 1; r < list.Rows(); ++r) {
      const QColor color = LabSectionColor(list.TextMatrix(r, kSectionColumn));
      if (color.isValid()) list.setRowBackColor(r, color, 1);
    }
  }

  // The tabular object is shared and made once. Its AdmissionNumber must be set before
  // Load_Results fills the table.
  if (!modGlobals::LabTabularFormat) modGlobals::LabTabularFormat = std::make_shared<clsLaboratoryTabularFormat>();
  modGlobals::LabTabularFormat->AdmissionNumber = chart.txtId->text();
  controls::FlexGrid& table = *chart.mshflexLabTabular;
  modGlobals::LabTabularFormat->Load_Results(table);
  // Rows() > 2 is tested first, so TextMatrix(2, 0) is only read when row 2 exists. A table of two
  // rows, or one with an empty cell at row 2 column 0, leaves the button disabled.
  chart.cmdTabular->setEnabled(table.Rows() > 2 && table.Cols() > 0 && !table.TextMatrix(2, 0).isEmpty());
}

void LabListClick(frmFinal& chart) {
  using namespace laboratory_page;
  controls::FlexGrid& list = *chart.mshflexLab;
  // The result clicked, or the one the keys left her on; none on the heading or below the last.
  if (!controls::ChosenRow::Of(list)->Choose()) return;
  const int row = list.Row();
  if (row < 1 || row >= list.Rows()) return;
  // The blank row of a list without results is no line.
  if (list.Rows() == 2 && list.TextMatrix(row, kRequestColumn).isEmpty() &&
      list.TextMatrix(row, kReferenceColumn).isEmpty())
    return;
  // The viewer receives these trimmed values. LabLineSelected is set only after both are stored.
  chart.SelectedLabReference = list.TextMatrix(row, kReferenceColumn).trimmed();
  chart.SelectedLabRequest = list.TextMatrix(row, kRequestColumn).trimmed();
  chart.LabLineSelected = true;
  setViewButtons(chart, true);
}

void LabViewClick(frmFinal& chart, int index) {
  using namespace laboratory_page;
  // Without a selected line both buttons do nothing, even if they are enabled.
  if (!chart.LabLineSelected) return;
  const bool perExam = index == 0;
  LabResultViewerComponent& v = viewer();
  v.CSnumber = chart.SelectedLabReference;
  // Per exam (0) sends the request number and prints at once. Per charge slip (1) sends an empty
  // request with AutoPrint off, so the viewer works from the slip alone.
  v.REQUESTNUM = perExam ? chart.SelectedLabRequest : QString();
  v.AutoPrint = perExam;
  v.ViewMode = 0;
  v.sqlconnection = modGlobals::ConnPtr();
  v.HospitalNumber = chart.txtPno->text().trimmed();
  v.IDNumber = chart.txtId->text().trimmed();
  v.RoomNumber = chart.txtRoom->text().trimmed();
  v.PatientName = chart.PatientName;
  v.Age = chart.txtAge->text();
  v.Sex = chart.txtSex->text();
  v.Status = QString();
  // With no user session, UserID is left empty instead of failing.
  v.UserID = modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString();
  v.StationID = modGlobals::StationCode;
  v.Show_Results();
}

void LabTabularToggle(frmFinal& chart) {
  using namespace laboratory_page;
  // Whether the table is hidden decides which way the toggle goes.
  if (chart.mshflexLabTabular->isHidden()) {
    chart.mshflexLabTabular->show();
    chart.mshflexLab->hide();
    chart.cmdTabular->setText(QStringLiteral("View Complete List"));
    setViewButtons(chart, false);
  } else {
    chart.mshflexLabTabular->hide();
    chart.mshflexLab->show();
    chart.cmdTabular->setText(QStringLiteral("View Tabular Format"));
    // Back on the list, the buttons follow LabLineSelected, so a line chosen before switching to
    // the table can still be viewed.
    setViewButtons(chart, chart.LabLineSelected);
  }
}

void LabTabularClick(frmFinal& chart) {
  controls::FlexGrid& table = *chart.mshflexLabTabular;
  const int row = table.Row();
  // Needs at least three columns. The graph key is read from the last column and the exam test
  // from column 1.
  if (row < 1 || row >= table.Rows() || table.Cols() < 3) return;
  // A row with an empty column 1 is not an exam row and offers no graph.
  if (table.TextMatrix(row, 1).trimmed().isEmpty()) return;
  if (forms::MsgBox(QStringLiteral("View Graph?"), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  // The report takes the trimmed admission number and the row's last-column value, in that order.
  modGlobals::OpenReport(
      modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LaboratoryResult_InTabularFormat_Graph.rpt"),
      {chart.txtId->text().trimmed(), table.TextMatrix(row, table.Cols() - 1).trimmed()});
  modGlobals::ShowReport(false, QString(), false, false);
}

void WireLaboratory(frmFinal& chart) {
  // A dynamic property on the chart marks it as wired, so a second call returns before anything is
  // connected twice.
  static const char* const kWired = "laboratoryWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  // The View buttons act on the result she chose, and wait for her next choice once it is gone.
  new controls::ChosenRow(*chart.mshflexLab, [&chart] {
    laboratory_page::setViewButtons(chart, false);
    chart.LabLineSelected = false;
  });
  forms::On(chart.mshflexLab, &controls::FlexGrid::Click, &chart, [&chart] { LabListClick(chart); });
  forms::On(chart.mshflexLabTabular, &controls::FlexGrid::Click, &chart, [&chart] { LabTabularClick(chart); });
  // The table shows the line her click or her keys left her on as chosen, and
  // Enter on it asks for its graph as a click does.
  chart.mshflexLabTabular->setSelectionMode(controls::flexSelectionByRow);
  // She reads an exam's results along its line, a day to a column: End takes
  // her to its latest day shown and Home to its first, Ctrl with them to the
  // table's last and first line.
  chart.mshflexLabTabular->setReadAlongLines(true);
  forms::On(chart.mshflexLabTabular, &controls::FlexGrid::KeyPress, &chart, [&chart](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // KeyAscii is zeroed before the prompt so that the grid does not also act on Enter.
    KeyAscii = 0;
    LabTabularClick(chart);
  });
  forms::On(chart.cmdTabular, &QPushButton::clicked, &chart, [&chart] { LabTabularToggle(chart); });
  for (int i = 0; i < 2; ++i) {
    // i is captured by value, so each button keeps its own index after the loop ends.
    forms::On(chart.cmdLabView[i], &QPushButton::clicked, &chart, [&chart, i] { LabViewClick(chart, i); });
  }
  // Element 0 is Exit and element 1 is Refresh.
  forms::On(chart.cmdExitResultL[0], &QPushButton::clicked, &chart, [&chart] { chart.cmdExit_Click(); });
  forms::On(chart.cmdExitResultL[1], &QPushButton::clicked, &chart, [&chart] { LoadLabResults(chart); });
}

}  // namespace chart
