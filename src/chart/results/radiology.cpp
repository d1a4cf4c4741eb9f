/*
 * Runs the X-ray, ultrasound and CT result pages from one table, kPages, whose entries hold each
 * page's grid, interpretation box and button array as member pointers, its lblXrayInfo element
 * numbers, its result kind and print section, and its report texts. Loading refills the page's
 * grid through the shared result-grid helpers inside the grid's ChosenRow, so the chosen
 * examination is looked for again after a refresh. A row click copies that row's grid columns into
 * the value labels and reads the full interpretation from the section's own result table. Printing
 * reads the print fields by request number and section, rewrites the user's print rows for the
 * admission in one transaction, then opens RadioResult.Rpt.
 */
#include "chart/results/radiology.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "chart/frmFinal.h"
#include "chart/results/resultgrid.h"
#include "components/nurseresults.h"
#include "components/usersession.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/richtext.h"
#include "platform/forms/toolkit.h"

namespace chart {

// Its own namespace: a library's sources are compiled together in batches.
namespace radiology_page {
namespace {

// What tells the three pages apart.
struct PageSpec {
  // Member pointers let one handler reach whichever page's controls the entry names, through
  // chart.*grid and the like.
  controls::FlexGrid* frmFinal::*grid;
  QTextEdit* frmFinal::*box;
  forms::ControlArray<QPushButton> frmFinal::*buttons;
  const char* kind;  // of the results component's list
  // CT is kind "3" but prints with section 2, so kind and section must be kept apart.
  int section;       // the print's section code (not the kind: CT is 2, ultrasound 3)
  const char* title;
  const char* caption;
  // Elements of lblXrayInfo in the order the page shows them: request number,
  // transaction date, result date, exam, number of films, doctor.
  int values[6];
  // Caption elements, paired by position with values: entry i of captions sits beside entry i of
  // values.
  int captions[6];
  const char* doctorCaption;
  // The interpretation's statement up to the request number.
  const char* interpretation;
};

// Indexed by RadiologyPage, so the entries must stay in the enum's order: X-ray 0, ultrasound 1,
// CT 2.
const PageSpec kPages[3] = {
    {&frmFinal::mshflexXray,
     &frmFinal::txtXrayInterp,
     &frmFinal::cmdResultX,
     "1",
     1,
     "X-RAY SECTION",
     "Xray Result",
     {6, 7, 8, 9, 10, 11},
     {0, 1, 2, 3, 4, 5},
     "Radiologist",
     "Select Interpretation From Radiology..tbXRResult Where Requestnum ="},
    {&frmFinal::mshflexUltra,
     &frmFinal::txtUltraInterp,
     &frmFinal::cmdResultU,
     "2",
     3,
     "ULTRASOUND SECTION",
     "ULTRASOUND Result",
     {17, 16, 15, 14, 13, 12},
     {23, 22, 21, 20, 19, 18},
     "Sonologist",
     "Select U.Interpretation From Radiology..tbUlResult U  Where U.Requestnum ="},
    {&frmFinal::mshflexCT,
     &frmFinal::txtCTInterp,
     &frmFinal::cmdCtexit,
     "3",
     2,
     "C.T. SCAN SECTION",
     "CTSCAN Result",
     {29, 28, 27, 26, 25, 24},
     {35, 34, 33, 32, 31, 30},
     "Radiologist",
     "Select Interpretation From Radiology..tbCTResult Where Requestnum ="},
};

// Positions within PageSpec::values; e.g. kPages[1].values[DoctorValue] is element 12, the
// ultrasound page's doctor label.
enum Value { RequestValue, TransDateValue, ResultDateValue, ExamValue, FilmsValue, DoctorValue };

// The result grids' columns: field, heading (its blanks are the designed widths), width.
const QVector<ResultColumn> kColumns = {
    {QStringLiteral("TRANS. NO"), QStringLiteral("Trans. No "), 1000},
    {QStringLiteral("EXAM. NAME"), QStringLiteral("Exam. Name               "), 3000},
    {QStringLiteral("TRANS. DATE"), QStringLiteral("Trans. Date        "), 2000},
    {QStringLiteral("RESULT DATE"), QStringLiteral("Result Date       "), 2000},
    {QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. Lastname "), 1500},
    {QStringLiteral("DR. FIRSTNAME"), QStringLiteral("DR. Firstname "), 1500},
    {QStringLiteral("Dr. MiddleName"), QStringLiteral("DR. Middlename "), 1500},
    // The report's opening words: the whole report shows in the page's box.
    {QStringLiteral("Interpretation"), QStringLiteral("Interpretation"), 1500, kInterpretationPreview},
};

// element is an index into lblXrayInfo as the table gives it, not a position 0 to 5.
QLabel* info(frmFinal& chart, int element) { return chart.lblXrayInfo[element]; }

// An empty code when no session is set, which then goes into the print's delete and call as an
// empty quoted value.
QString employeeCode() { return modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString(); }

// The print procedure's call: the 24 values quoted, value 21 always empty and
// written as the print has always sent it, blanks around it.
QString printCall(const QStringList& values) {
  QStringList quoted;
  for (const QString& v : values) quoted << ado::Quote(v);
  // Indices 0 to 19 are joined, index 20 (the empty 21st value) is skipped and a literal '' takes
  // its place, then indices 21 to 23 follow.
  return QStringLiteral("RADIOLOGY..SPRADIO_ResultPrint ") + quoted.mid(0, 20).join(QLatin1Char(',')) +
         QStringLiteral(", '', ") + quoted.mid(21).join(QLatin1Char(','));
}

}  // namespace
}  // namespace radiology_page

NurseResultsComponent& ResultsComponent() {
  using namespace radiology_page;
  // Made on first use when the main window has not made one.
  if (!modGlobals::NurseResults) modGlobals::NurseResults = std::make_shared<NurseResultsComponent>();
  NurseResultsComponent& component = *modGlobals::NurseResults;
  // Reconnects both when never connected and when the program's connection has been replaced since
  // the last init.
  if (!component.IsConnected() || component.connection() != modGlobals::ConnPtr()) {
    components::PublishConnection(modGlobals::ConnPtr());
    component.InitConnection(modGlobals::Conn().ConnectionString);
  }
  return component;
}

void LoadRadiologyResults(frmFinal& chart, RadiologyPage page) {
  using namespace radiology_page;
  const PageSpec& p = kPages[page];
  // Only the X-ray load clears the labels of all three pages; the other two leave every page's
  // labels untouched.
  if (page == XrayPage) {
    for (const PageSpec& each : kPages)
      for (int element : each.values) info(chart, element)->clear();
  }
  (chart.*p.box)->clear();
  controls::FlexGrid& grid = *(chart.*p.grid);
  // The preparation, read and fill all run inside the refill, so the ChosenRow sees the grid
  // before and after the new rows.
  RefillResultGrid(grid, [&] {
    PrepareResultGrid(grid, kColumns);
    ado::RecordsetPtr records =
        ResultsComponent().GetResults(modGlobals::Conn().ConnectionString, chart.txtId->text(), QLatin1String(p.kind));
    FillResultGrid(grid, kColumns, *records);
    records->Close();
  });
}

void RadiologyRowClick(frmFinal& chart, RadiologyPage page) {
  using namespace radiology_page;
  const PageSpec& p = kPages[page];
  for (Value v : {RequestValue, TransDateValue, ResultDateValue, ExamValue, DoctorValue})
    info(chart, p.values[v])->clear();
  QTextEdit& box = *(chart.*p.box);
  box.clear();
  controls::FlexGrid& grid = *(chart.*p.grid);
  // Element 2 of each page's buttons is View.
  QPushButton* view = (chart.*p.buttons)[2];
  // The examination clicked, or the one the keys left her on; none on the heading or below the last.
  if (!controls::ChosenRow::Of(grid)->Choose()) return;
  const int row = grid.Row();
  // An empty result list leaves the prepared grid at two rows with row 1 blank, so this catches a
  // page without results.
  if (grid.Rows() == 2 && grid.TextMatrix(row, 1).isEmpty()) {
    view->setEnabled(false);
    return;
  }
  // Grid columns are the kColumns entries shifted by one past the blank column 0: 1 request
  // number, 2 exam, 3 transaction date, 4 result date, 5 to 7 the doctor's last, first and middle
  // names.
  info(chart, p.values[RequestValue])->setText(grid.TextMatrix(row, 1));
  info(chart, p.values[TransDateValue])->setText(grid.TextMatrix(row, 3));
  info(chart, p.values[ResultDateValue])->setText(grid.TextMatrix(row, 4));
  info(chart, p.values[ExamValue])->setText(grid.TextMatrix(row, 2));
  info(chart, p.values[DoctorValue])
      ->setText(grid.TextMatrix(row, 5) + QStringLiteral(" , ") + grid.TextMatrix(row, 6) + QLatin1Char(' ') +
                grid.TextMatrix(row, 7));
  ado::Recordset rs;
  // The request number is trimmed before quoting, since grid text may carry padding.
  rs.Open(QLatin1String(p.interpretation) + ado::Quote(grid.TextMatrix(row, 1).trimmed()), modGlobals::Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  // Only the first record is used, and a request without one leaves the box empty while View is
  // still enabled.
  if (!rs.Eof()) forms::SetRichText(box, forms::VbText(rs.Fields(QStringLiteral("Interpretation")).Value()));
  rs.Close();
  view->setEnabled(true);
}

void PrintRadiologyResult(frmFinal& chart, RadiologyPage page) {
  using namespace radiology_page;
  const PageSpec& p = kPages[page];
  controls::FlexGrid& grid = *(chart.*p.grid);
  const int row = grid.Row();
  ado::Connection& conn = modGlobals::Conn();
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_RadiologyResults"),
                        {grid.TextMatrix(row, 1).trimmed(), p.section}),
          conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  // Kept after the recordset closes to decide whether the choice is kept or forgotten.
  const bool printed = !rs.Eof();
  if (printed) {
    // A field the section left empty prints empty.
    auto field = [&rs](const char* name) { return forms::VbText(rs.Fields(QLatin1String(name)).Value()); };
    const QString employee = employeeCode();
    const QStringList values{
        chart.PatientName,
        chart.txtPno->text(),
        chart.txtDoctor2->text(),
        grid.TextMatrix(row, 2),
        chart.txtStatus->text(),
        chart.txtAge->text(),
        chart.txtSex->text(),
        chart.txtId->text(),
        field("XrayNum"),
        chart.txtRoom->text(),
        grid.TextMatrix(row, 3),
        field("Interpretation"),
        grid.TextMatrix(row, 5) + QStringLiteral(", ") + grid.TextMatrix(row, 6) + QLatin1Char(' ') +
            grid.TextMatrix(row, 7),
        modGlobals::PatientAddress,
        field("TelNum"),
        field("XrayNum"),
        field("ControlNum"),
        employee,
        field("Radiologist2"),
        field("Remarks"),
        QString(),
        field("RadCode").trimmed(),
        field("Radiologist3"),
        field("Radiologist4"),
    };
    {
      // The old rows go only when the new one is written.
      ado::Transaction transaction(conn);
      // Removes every earlier print row of this user and admission, not only this result's, so the
      // report sees just the row written next.
      conn.Execute(QStringLiteral("DELETE RADIOLOGY..tbRadioResult WHERE UserID = ") + ado::Quote(employee) +
                   QStringLiteral(" and AdmNum = ") + ado::Quote(chart.txtId->text().trimmed()) + QLatin1Char(';'));
      conn.Execute(printCall(values));
      // Reached only when both statements succeed.
      transaction.Commit();
    }
    // The report receives the section title, the hospital's name and address, the user's code and
    // the admission number, each trimmed except the title.
    modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\RadioResult.Rpt"),
                           {QString::fromLatin1(p.title), modGlobals::HospitalName.trimmed(),
                            modGlobals::HospitalAddress.trimmed(), employee.trimmed(), chart.txtId->text().trimmed()});
    modGlobals::ShowReport(false, QLatin1String(p.caption), false, false);
  }
  rs.Close();
  // Printed: her line stays hers, and View prints it again. Nothing to print
  // (a result not released): View waits for her next choice.
  if (printed)
    controls::ChosenRow::Of(grid)->Acted();
  else
    controls::ChosenRow::Of(grid)->Forget();
}

void RadiologyButtonClick(frmFinal& chart, RadiologyPage page, int index) {
  using namespace radiology_page;
  forms::Trapped([&] {
    // Recomputed on every press, before any action, so a change in the user's rights shows on the
    // next press.
    modGlobals::AllowReportPrint = core::HasUserRight(core::UserRightCode::PrintResults, QString());
    switch (index) {
      case 0:
        LoadRadiologyResults(chart, page);
        break;
      case 1:
        chart.cmdExit_Click();
        break;
      // Index 2 prints, and so would any index past it.
      default:
        PrintRadiologyResult(chart, page);
        break;
    }
  });
}

void AddRadiologyDetails(frmFinal& chart, RadiologyPage page, QWidget* parent, QGridLayout* into) {
  using namespace radiology_page;
  const PageSpec& p = kPages[page];
  const QString captions[6] = {QStringLiteral("Trans. No."),   QStringLiteral("Trans.Date"),
                               QStringLiteral("Result Date"),  QStringLiteral("Exam Name"),
                               QStringLiteral("No. of Films"), QLatin1String(p.doctorCaption)};
  for (int i = 0; i < 6; ++i) {
    // The table gives the elements; e.g. the ultrasound page's first row adds caption 23 and value
    // 17.
    QLabel* caption = chart.lblXrayInfo.add(p.captions[i], forms::Label(parent, captions[i]));
    QLabel* value = chart.lblXrayInfo.add(p.values[i], forms::Label(parent, QString()));
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    value->setWordWrap(true);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    // The value column keeps at least 3000 twips and takes the row's spare width (stretch on
    // column 1 below).
    value->setMinimumWidth(forms::TwipsToPixels(3000));
    value->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    into->addWidget(caption, i, 0, Qt::AlignRight | Qt::AlignTop);
    into->addWidget(value, i, 1);
  }
  into->setColumnStretch(1, 1);
}

void WireRadiology(frmFinal& chart) {
  using namespace radiology_page;
  static const char* const kWired = "radiologyWired";
  // A chart property marks the wiring, so a second call returns before connecting anything twice.
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  for (RadiologyPage page : {XrayPage, UltrasoundPage, CTPage}) {
    const PageSpec& p = kPages[page];
    // Print acts on the examination she chose.
    QPushButton* print = (chart.*p.buttons)[2];
    // When her choice ends, that page's View goes off.
    new controls::ChosenRow(*(chart.*p.grid), [print] { print->setEnabled(false); });
    forms::On(chart.*p.grid, &controls::FlexGrid::Click, &chart, [&chart, page] { RadiologyRowClick(chart, page); });
    for (const auto& [index, button] : (chart.*p.buttons).elements()) {
      // A copy, since structured bindings cannot be captured by a C++17 lambda.
      const int i = index;
      QObject::connect(button, &QPushButton::clicked, &chart,
                       [&chart, page, i] { RadiologyButtonClick(chart, page, i); });
    }
  }
}

}  // namespace chart
