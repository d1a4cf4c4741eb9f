/*
 * Handles the main window's menu items and the toolbar's report menu, and connects them to the
 * actions by object name. Most handlers run inside forms::Trapped and read shared modGlobals
 * values such as station, hospital, report dates and current patient. Most then open a report
 * template under the program folder through ViewReport. Some first ask for dates through
 * frmReport, check a user right, or run a stored procedure before the report opens. WireMainMenus
 * finds actions by name and skips any it cannot find, so it must run after the menus exist; a
 * property on the window stops it from connecting twice.
 */
#include "shell/mainmenus.h"

#include <QAction>
#include <QMainWindow>
#include <QVariant>

#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/frmReport.h"
#include "core/lookups_charge.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "core/namedpatient.h"
#include "core/patientnumber.h"
#include "core/patientstay.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/userrights.h"
#include "core/validateduser.h"
#include "platform/controls/bars.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "shell/frmInfo.h"

namespace shell {

namespace {

// The title of every message box these handlers show.
const QString kNotification = QStringLiteral("Notification");

using forms::Trapped;

// Shows the report date dialog under `caption`; true when the nurse chose dates.
bool AskReportDates(const QString& caption) {
  // The dialog hands back its dates only through modGlobals::ReportDateFrom and ReportDateTo; the
  // result is true when either one is non-empty, so a single date is enough to go on.
  frmReport& dialog = forms::Form<frmReport>::instance();
  dialog.setWindowTitle(caption);
  forms::ShowModal(dialog);
  return !modGlobals::ReportDateFrom.isEmpty() || !modGlobals::ReportDateTo.isEmpty();
}

// Opens the template at `path` under the program folder with `params` and
// shows it in a viewer of its own.
void ViewReport(const QString& path, const QVariantList& params, const QString& caption, bool groupTree = false) {
  // `path` is joined straight onto the program folder, so every caller's path starts with a
  // backslash.
  modGlobals::OpenReport(modGlobals::ProgramFolder() + path, params);
  modGlobals::ShowReport(groupTree, caption, false, false);
}

// Returns false quietly when the user holds the right; otherwise it shows `refusal` and returns
// true, so callers stop.
bool RightRefused(const QString& right, const QString& refusal) {
  if (core::HasUserRight(right, QString())) return false;
  forms::MsgBox(refusal, forms::vbInformation, kNotification);
  return true;
}

void IncomeReport(const QString& right, const QString& refusal, const QString& path, const QString& caption) {
  using namespace modGlobals;
  // The right is checked before the date dialog, so a refused user is never asked for dates.
  if (RightRefused(right, refusal)) return;
  if (!AskReportDates(QStringLiteral("Enter Report Date for Income Report"))) return;
  ViewReport(path, {ReportDateFrom, ReportDateTo, StationCode, IsShowAmount}, caption);
}

// Null when the window has no action of that name; every caller checks before use.
QAction* Item(QMainWindow& main, const char* name) { return main.findChild<QAction*>(QString::fromLatin1(name)); }

}  // namespace

namespace menus {

void mnuAudit_Click() {
  Trapped([] {
    using namespace modGlobals;
    // With both dates empty the audit report is not opened.
    if (!AskReportDates(QStringLiteral("Enter Report Date for Audit Report"))) return;
    ViewReport(QStringLiteral("\\Reports\\Audit_report.RPT"),
               {ReportDateFrom, ReportDateTo, HospitalName, HospitalAddress, QStringLiteral("ICU AUDIT REPORT")},
               QString());
  });
}

void mnuMonthly_Click() {
  Trapped([] {
    using namespace modGlobals;
    if (!AskReportDates(QStringLiteral("Enter Report Date for Monthly Report"))) return;
    ViewReport(QStringLiteral("\\Reports\\Monthly_Report.RPT"),
               {HospitalName, HospitalAddress, QStringLiteral("MONTHLY ICU REPORT"), ReportDateFrom, ReportDateTo},
               QString());
  });
}

void mnuDiet_Click() {
  Trapped([] {
    using namespace modGlobals;
    // Asks for no dates: the diet list takes only the station and the trimmed hospital and station
    // names.
    ViewReport(QStringLiteral("\\Reports\\Diet_List.Rpt"),
               {StationCode, HospitalName.trimmed(), HospitalAddress.trimmed(),
                StationName.trimmed() + QStringLiteral(" - Diet List")},
               QStringLiteral("Diet List"));
  });
}

void mnuCensus_Click() {
  Trapped([] {
    using namespace modGlobals;
    // The census is always of the server's day as it is now: the time last
    // read may be from before midnight.
    GetServerDate();
    // The procedure runs before the template opens and gets the server date year-first; the report
    // itself is given the same date month-first.
    Conn().Execute(ado::ProcCall(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                 {forms::Format(ServerDateTime, QStringLiteral("yyyy/mm/dd")), StationCode.trimmed()}));
    // Looked for directly in the program folder, not in Reports.
    ViewReport(QStringLiteral("\\CensusByStation_WJD.rpt"),
               {forms::Format(ServerDateTime, QStringLiteral("mm/dd/yyyy"))},
               QStringLiteral("Census Report by Station"));
  });
}

void mnuDischarge_Click() {
  Trapped([] {
    using namespace modGlobals;
    // The list is always of the server's day as it is now (see the census).
    GetServerDate();
    // Unlike the census, this procedure takes the station first and then the date.
    Conn().Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_dischargeList"),
                                 {StationCode.trimmed(), forms::Format(ServerDateTime, QStringLiteral("MM/DD/YYYY"))}));
    ViewReport(QStringLiteral("\\Reports\\NurseDischargeReport.rpt"),
               {StationName.trimmed(), HospitalName.trimmed(), HospitalAddress.trimmed()},
               QStringLiteral("Discharged List"));
  });
}

void mnuDetailed_Click() {
  Trapped([] {
    IncomeReport(core::UserRightCode::DetailedIncomeReport, core::Refusal::DetailedIncomeDot,
                 QStringLiteral("\\Reports\\Nurse_Station_Income_Detailed.RPT"),
                 QStringLiteral("Income Report (Detailed)"));
  });
}

void mnuSummary_Click() {
  Trapped([] {
    IncomeReport(core::UserRightCode::SummaryIncomeReport, core::Refusal::SummaryIncomeDot,
                 QStringLiteral("\\Reports\\Nurse_Station_Income_Summary.RPT"),
                 QStringLiteral("Income Report (Summary)"));
  });
}

void mnuLedger_Click() {
  Trapped([] {
    using namespace modGlobals;
    // Every value and every line of one patient: the one named where she
    // prints from, read whole for his numbers, never the shared values that
    // another window may have written since.
    const core::PatientNumbers p = core::PatientInFront();
    // An empty ID number skips the search entirely, and the nurse is told no records were found.
    const QString idNum = p.IDNum.trimmed();
    const QString hospNum = p.HospNum.trimmed();
    core::PatientStay stay;
    if (!idNum.isEmpty()) {
      // A component of its own: the program's stays on the patient the other windows serve.
      PatientSearchComponent search;
      search.InitConnection(ConnPtr(), MTSServerName);
      // The stay is read as an in-patient stay unless the ID number is an out-patient number.
      stay = core::ReadPatientStay(search, hospNum, idNum, !core::IsOutPatientNumber(idNum));
    }
    if (!stay.found) {
      forms::MsgBox(QStringLiteral("No records found."), forms::vbInformation, kNotification);
      return;
    }
    // The template takes sixteen values in this fixed order; the hospital and ID numbers appear
    // twice, and the third value is an empty string.
    ViewReport(QStringLiteral("\\Reports\\Patient_Ledger.RPT"),
               {HospitalName, HospitalAddress, QString(), QStringLiteral("PATIENT'S NURSERY LEDGER"), stay.patientName,
                stay.patientAddress, stay.accountNum, stay.company, idNum, hospNum, stay.admissionDate,
                stay.dischargeDate, stay.roomID, hospNum, idNum, QStringLiteral("NIC")},
               QString());
  });
}

void mnuStayLogbook_Click() {
  Trapped([] {
    using namespace modGlobals;
    // Both the dialog caption and the report caption carry the station's own label.
    if (!AskReportDates(QStringLiteral("Enter Report Date for ") + StationLabel + QStringLiteral(" Stay Logbook")))
      return;
    ViewReport(QStringLiteral("\\Reports\\RRStayLogbook.RPT"), {ReportDateFrom, ReportDateTo},
               StationLabel + QStringLiteral(" Stay Logbook"));
  });
}

void mnuDischargeNoticeStatus_Click() {
  Trapped([] {
    ViewReport(QStringLiteral("\\Reports\\PatientDischargeNoticeStatus.RPT"), {modGlobals::StationCode},
               QStringLiteral("Patient Discharge Notice Status"));
  });
}

void mnuRS_Click() {
  Trapped([] {
    // The only report here opened with its group tree, filtered by the current patient's trimmed
    // ID number.
    ViewReport(QStringLiteral("\\Reports\\List_of_RequestOrders.Rpt"), {core::PatientInFront().IDNum.trimmed()},
               QString(), true);
  });
}

void mnuChargeSlip_Click() {
  Trapped([] {
    // A cancelled validation leaves no validated user, who holds no right.
    if (!core::ValidatedUser({.right = core::UserRightCode::ChargeSlipSetting,
                              .refusal = core::Refusal::ChargeSlipSetting,
                              .refusalTitle = kNotification,
                              .testNobody = true}))
      return;
    // The setting window opens first; the next slip number is read again only afterwards.
    forms::Open(core::mainwindows::frmChargeSlipVerification);
    // The setting may have moved the counter: the toolbar shows the number the next slip now gets.
    core::GetNextChargeSlip();
  });
}

void mnuUser_Click() {
  Trapped([] {
    // With no user session nothing happens and no message is shown.
    UserSessionComponent* session = modGlobals::UserSession.get();
    if (!session) return;
    // A failed first check shows "Invalid Password" and allows exactly one more try; a second
    // failure returns without a further message.
    bool allowed = session->checkusersettings();
    if (!allowed) {
      forms::MsgBox(QStringLiteral("Invalid Password"), forms::vbCritical, kNotification);
      // A second chance: when it succeeds the editor opens after all.
      allowed = session->checkusersettings();
    }
    if (!allowed) return;
    forms::ShowModal(forms::Form<frmUserRights>::instance());
  });
}

void mnuStayEntry_Click() {
  Trapped([] {
    using namespace modGlobals;
    // Reads the shared IDNum, not PatientInFront(), and refuses when it is blank.
    if (IDNum.trimmed().isEmpty()) {
      forms::MsgBox(QStringLiteral("Please select a patient."), forms::vbInformation, kNotification);
      return;
    }
    forms::Open(core::mainwindows::frmRRStay, IDNum, QStringLiteral("Stay Time - ") + PatientName);
  });
}

void mnuInfo_Click() {
  Trapped([] { ShowPatientInfo(); });
}

void mnuRecvbles_Click(QMainWindow& main) {
  Trapped([&main] {
    // Set before the right check, so it stays true even when the user is refused.
    modGlobals::AllowReportPrint = true;
    if (!core::HasUserRight(core::UserRightCode::ReceivableUpdate, QString())) {
      forms::MsgBox(core::Refusal::ReceivableEntry, forms::vbInformation, kNotification);
      return;
    }
    // Info, Ledger and Request list are disabled before the receivables window opens; nothing in
    // this file enables them again.
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) {
      if (QAction* item = Item(main, name)) item->setEnabled(false);
    }
    forms::Open(core::mainwindows::frmRecievable);
  });
}

void mnuChange_Click() {
  Trapped([] { forms::Open(core::mainwindows::frmMaintainedRoom); });
}

void mnuCancel_Click() {
  Trapped([] { forms::Open(core::mainwindows::frmCancelMaintainedRoom); });
}

}  // namespace menus

void WireMainMenus(QMainWindow& main) {
  // A dynamic property on the window records the wiring, so a second call returns at once instead
  // of connecting every handler twice.
  static const char* const kWired = "rrsMainMenusWired";
  if (main.property(kWired).toBool()) return;
  main.setProperty(kWired, true);

  // An action name that is not found is skipped without notice; the connection's context is the
  // main window, so it ends with it.
  auto on = [&main](const char* name, void (*handler)()) {
    if (QAction* item = Item(main, name)) QObject::connect(item, &QAction::triggered, &main, [handler] { handler(); });
  };
  on("mnuAudit", &menus::mnuAudit_Click);
  on("mnuMonthly", &menus::mnuMonthly_Click);
  on("mnuDiet", &menus::mnuDiet_Click);
  on("mnuCensus", &menus::mnuCensus_Click);
  on("mnuDischarge", &menus::mnuDischarge_Click);
  on("mnuDetailed", &menus::mnuDetailed_Click);
  on("mnuSummary", &menus::mnuSummary_Click);
  on("mnuLedger", &menus::mnuLedger_Click);
  on("mnuStayLogbook", &menus::mnuStayLogbook_Click);
  on("mnuDischargeNoticeStatus", &menus::mnuDischargeNoticeStatus_Click);
  on("mnuRS", &menus::mnuRS_Click);
  on("mnuChargeSlip", &menus::mnuChargeSlip_Click);
  on("mnuUser", &menus::mnuUser_Click);
  on("mnuStayEntry", &menus::mnuStayEntry_Click);
  on("mnuInfo", &menus::mnuInfo_Click);
  on("mnuChange", &menus::mnuChange_Click);
  on("mnuCancel", &menus::mnuCancel_Click);
  // Connected on its own because this handler needs the main window to disable other items.
  if (QAction* item = Item(main, "mnuRecvbles"))
    QObject::connect(item, &QAction::triggered, &main, [&main] { menus::mnuRecvbles_Click(main); });

  // The toolbar's report menu runs the five report items the menu bar hides.
  if (auto* toolbar = main.findChild<controls::ToolBar*>(QStringLiteral("Toolbar1"))) {
    // Only the button-menu key counts, matched exactly; a key not listed here does nothing.
    QObject::connect(toolbar, &controls::ToolBar::ButtonMenuClick, &main, [](const QString&, const QString& key) {
      if (key == QLatin1String("Audit")) {
        menus::mnuAudit_Click();
      } else if (key == QLatin1String("Month")) {
        menus::mnuMonthly_Click();
      } else if (key == QLatin1String("Diet")) {
        menus::mnuDiet_Click();
      } else if (key == QLatin1String("Census")) {
        menus::mnuCensus_Click();
      } else if (key == QLatin1String("Discharge")) {
        menus::mnuDischarge_Click();
      }
    });
  }

  // Items whose window another subsystem has not built yet stay disabled.
  const std::pair<const char*, bool> built[] = {
      {"mnuChargeSlip", forms::IsSet(core::mainwindows::frmChargeSlipVerification)},
      {"mnuStayEntry", forms::IsSet(core::mainwindows::frmRRStay)},
      {"mnuChange", forms::IsSet(core::mainwindows::frmMaintainedRoom)},
      {"mnuCancel", forms::IsSet(core::mainwindows::frmCancelMaintainedRoom)},
      {"mnuRecvbles", forms::IsSet(core::mainwindows::frmRecievable)},
  };
  // Items whose window is missing are disabled; items whose window is set are left in whatever
  // state they already have.
  for (const auto& [name, present] : built) {
    if (present) continue;
    if (QAction* item = Item(main, name)) item->setEnabled(false);
  }
}

}  // namespace shell
