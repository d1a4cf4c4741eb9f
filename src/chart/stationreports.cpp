/*
 * Maps each row type of the station's reports list to a report. prepare runs what a type needs
 * first (a server procedure, the date dialog or a right check) and returns a ReportCall, and view
 * opens and shows it. A double-click and Enter on the list both go through
 * mshflexReports_DblClick, which reads the type from the current row. WireStationReports connects
 * all of this once per chart.
 */
#include "chart/stationreports.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantList>
#include <optional>

#include "chart/frmFinal.h"
#include "core/frmReport.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/forms.h"
#include "platform/forms/labelmouse.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace chart {

namespace stationreports {
namespace {

// What a report of the list opens once its preparation is done.
struct ReportCall {
  QString path;  // under the program folder
  // Handed to OpenReport in this order.
  QVariantList params;
  QString caption;
  // Passed as ShowReport's first argument; only type "3" sets it.
  bool groupTree = false;
};

// Opens the template with its values and shows it; the other two ShowReport flags are always false
// here.
void view(const ReportCall& call) {
  modGlobals::OpenReport(modGlobals::ProgramFolder() + call.path, call.params);
  modGlobals::ShowReport(call.groupTree, call.caption, false, false);
}

// Shows the report date dialog; a caption replaces the dialog's own.
void askDates(const QString& caption = QString()) {
  frmReport& dialog = forms::Form<frmReport>::instance();
  if (!caption.isEmpty()) dialog.setWindowTitle(caption);
  // Modal, so callers read ReportDateFrom and ReportDateTo only after the dialog has closed.
  forms::ShowModal(dialog);
}

// The income reports: the right, then the dates; false when either stops it.
bool incomeAllowed(const QString& right, const QString& refusal) {
  // The right is checked before the dialog, so a refused nurse is never asked for dates.
  if (!core::HasUserRight(right, QString())) {
    forms::MsgBox(refusal, forms::vbInformation, QStringLiteral("Message"));
    return false;
  }
  askDates(QStringLiteral("Enter Report Date for Income Report"));
  // Either date is enough here, unlike type "3", which needs both.
  return !modGlobals::ReportDateTo.trimmed().isEmpty() || !modGlobals::ReportDateFrom.trimmed().isEmpty();
}

// Runs what the type needs first and gives the report to open; nothing when
// the type is not one of the list's or the nurse stopped it.
std::optional<ReportCall> prepare(frmFinal& chart, const QString& type) {
  using namespace modGlobals;
  if (type == QLatin1String("0"))
    return ReportCall{QStringLiteral("\\Reports\\Diet_List.Rpt"),
                      {StationCode, HospitalName.trimmed(), HospitalAddress.trimmed(),
                       StationName.trimmed() + QStringLiteral(" - Diet List")},
                      QStringLiteral("Diet List")};
  if (type == QLatin1String("1")) {
    // Always the server's day as it is now: the time last read may be from before midnight.
    GetServerDate();
    // The procedure gets the day as yyyy/mm/dd with the station code; the report gets the same day
    // as mm/dd/yyyy.
    Conn().Execute(ado::ProcCall(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                 {forms::Format(ServerDateTime, QStringLiteral("yyyy/mm/dd")), StationCode}));
    return ReportCall{QStringLiteral("\\Reports\\CensusByStation_WJD.rpt"),
                      {forms::Format(ServerDateTime, QStringLiteral("mm/dd/yyyy"))},
                      QStringLiteral("Census Report by Station")};
  }
  if (type == QLatin1String("2")) {
    GetServerDate();
    // Prepares the day's discharge list for the trimmed station code before the report opens; a
    // failing call throws, and no report opens.
    Conn().Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_dischargeList"),
                                 {StationCode.trimmed(), forms::Format(ServerDateTime, QStringLiteral("MM/DD/YYYY"))}));
    return ReportCall{QStringLiteral("\\Reports\\NurseDischargeReport.rpt"),
                      {StationName.trimmed(), HospitalName.trimmed(), HospitalAddress.trimmed()},
                      QStringLiteral("Discharged List")};
  }
  if (type == QLatin1String("3")) {
    askDates();
    // Cancelling, or leaving either date blank, opens nothing.
    if (ReportDateTo.trimmed().isEmpty() || ReportDateFrom.trimmed().isEmpty()) return std::nullopt;
    return ReportCall{QStringLiteral("\\Reports\\List_Of_Proccess_Request_AllPatient.rpt"),
                      {ReportDateFrom, ReportDateTo, StationCode, StationName},
                      QStringLiteral("List of Request and Orders"), true};
  }
  // The admission number from txtId and IsShowAmount; the empty caption is handed to ShowReport as
  // it is.
  if (type == QLatin1String("4"))
    return ReportCall{QStringLiteral("\\Reports\\Posted Medicines.RPT"), {chart.txtId->text(), IsShowAmount}, {}};
  if (type == QLatin1String("5"))
    return ReportCall{QStringLiteral("\\Reports\\Posted Supplies.RPT"), {chart.txtId->text(), IsShowAmount}, {}};
  if (type == QLatin1String("6"))
    return ReportCall{QStringLiteral("\\Reports\\List_Of_Proccess_Request_New.rpt"),
                      {chart.txtId->text(), StationCode},
                      QStringLiteral("List of Processed Request")};
  if (type == QLatin1String("7"))
    return ReportCall{QStringLiteral("\\Reports\\PatientDischargeNoticeStatus.RPT"),
                      {StationCode},
                      QStringLiteral("Patient Discharge Notice Status")};
  if (type == QLatin1String("8")) {
    if (!incomeAllowed(core::UserRightCode::DetailedIncomeReport, core::Refusal::DetailedIncome)) return std::nullopt;
    return ReportCall{QStringLiteral("\\Reports\\Nurse_Station_Income_Detailed.RPT"),
                      {ReportDateFrom, ReportDateTo, StationCode, IsShowAmount},
                      QStringLiteral("Income Report (Detailed)")};
  }
  if (type == QLatin1String("9")) {
    if (!incomeAllowed(core::UserRightCode::SummaryIncomeReport, core::Refusal::SummaryIncome)) return std::nullopt;
    return ReportCall{QStringLiteral("\\Reports\\Nurse_Station_Income_Summary.RPT"),
                      {ReportDateFrom, ReportDateTo, StationCode, IsShowAmount},
                      QStringLiteral("Income Report (Summary)")};
  }
  // Any other type, an empty cell included, opens nothing and raises no error.
  return std::nullopt;
}

}  // namespace
}  // namespace stationreports

void mshflexReports_DblClick(frmFinal& chart) {
  // Everything runs inside forms::Trapped, so a throw from prepare or view stops here.
  forms::Trapped([&chart] {
    controls::FlexGrid& list = *chart.mshflexReports;
    // A double-click below the last report, or on the heading, opens none.
    if (auto* chosen = controls::ChosenRow::Of(list); chosen && !chosen->ChooseDoubleClicked()) return;
    // The type is column 1 of the grid's current row, trimmed, so "3 " opens type "3".
    const auto call = stationreports::prepare(chart, list.TextMatrix(list.Row(), 1).trimmed());
    if (call) stationreports::view(*call);
  });
}

void imgPendingRequest_Click(frmFinal& chart, int index) {
  Q_UNUSED(chart);
  forms::Trapped([index] {
    // Index 0 passes this station's code and the station caption; any other index passes an empty
    // code and the all-stations caption.
    const bool here = index == 0;
    stationreports::view({QStringLiteral("\\Reports\\List_Of_All_PendingRequest_ByAll_Station.Rpt"),
                          {here ? modGlobals::StationCode : QString()},
                          here ? QStringLiteral("List of All Pending Requests By Station")
                               : QStringLiteral("List of All Pending Requests By All Station")});
  });
}

void WireStationReports(frmFinal& chart) {
  // The flag is a dynamic property of the chart, so a second call returns before connecting
  // anything again.
  static const char* const kWired = "stationReportsWired";
  if (chart.property(kWired).toBool()) return;
  chart.setProperty(kWired, true);
  controls::FlexGrid& reports = *chart.mshflexReports;
  // The chart is the connection's context, so the connection ends when the chart is destroyed.
  QObject::connect(&reports, &controls::FlexGrid::DblClick, &chart, [&chart] { mshflexReports_DblClick(chart); });
  // The report she chose is drawn chosen, and Enter on it opens it as her
  // double-click does; the list hears Enter only on a report drawn chosen.
  // Its reports are known by their type and name.
  auto* chosen = new controls::ChosenRow(reports, [] {}, {1, 3});
  QObject::connect(&reports, &controls::FlexGrid::Click, chosen, [chosen] { chosen->Choose(); });
  QObject::connect(&reports, &controls::FlexGrid::KeyDown, &chart, [&chart](int& KeyCode, int Shift) {
    if (Shift != 0 || KeyCode != forms::vbKeyReturn) return;
    // Only Enter with no modifier is taken; KeyCode is set to 0 through its reference before the
    // report opens.
    KeyCode = 0;
    mshflexReports_DblClick(chart);
  });
  chart.imgPendingRequest[0]->setToolTip(QStringLiteral("View All Pending Request in current Station"));
  chart.imgPendingRequest[1]->setToolTip(QStringLiteral("View All Pending Request in All Station"));
  chart.lblPendingRequest[0]->setText(QStringLiteral("Pending Requests Current Station"));
  chart.lblPendingRequest[1]->setText(QStringLiteral("Pending Requests All Station"));
  // One LabelMouse, parented to the chart, watches both pictures and hands the watched index to
  // onClick.
  auto* mouse = new forms::LabelMouse(&chart);
  mouse->onClick = [&chart](int index) { imgPendingRequest_Click(chart, index); };
  for (int i = 0; i < 2; ++i) {
    chart.imgPendingRequest[i]->setCursor(Qt::PointingHandCursor);
    // Picture i is watched as index i, so picture 0 opens this station's list and picture 1 every
    // station's.
    mouse->watch(chart.imgPendingRequest[i], i);
  }
}

}  // namespace chart
