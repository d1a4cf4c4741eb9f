#include "discharge/windows.h"

#include <QLabel>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "discharge/frmCancelMaintainedRoom.h"
#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmMaintainedRoom.h"
#include "discharge/frmNotificationforHemodialysis.h"
#include "discharge/frmPostDiet.h"
#include "discharge/frmRRStay.h"
#include "platform/forms/forms.h"
#include "shell/mainmenus.h"

namespace discharge {

namespace windows_file {
namespace {

// Shows a window of the main window modally; it unloads when it closes.
template <class W>
void ShowModalOnce() {
  forms::ShowModal(forms::Form<W>::instance());
  forms::Form<W>::unload();
}

}  // namespace
}  // namespace windows_file

void RegisterWindows() {
  shell::DischargeWindowOpeners& openers = shell::DischargeWindows();
  openers.DischargeNotice = &ShowDischargeNotice;
  openers.ClearPatient = &ShowClearPatient;
  openers.DischargeComm = &ShowDischargeComm;
  shell::MenuWindows().RRStay = &ShowRRStay;
  shell::MenuWindows().MaintainedRoom = [] { windows_file::ShowModalOnce<frmMaintainedRoom>(); };
  shell::MenuWindows().CancelMaintainedRoom = [] { windows_file::ShowModalOnce<frmCancelMaintainedRoom>(); };
  chart::SetOpener(QStringLiteral("frmHBPS"), [](frmFinal& chart) {
    frmHBPS& order = forms::Form<frmHBPS>::instance();
    order.Chart = &chart;
    forms::ShowModal(order);
    forms::Form<frmHBPS>::unload();
  });
  chart::SetOpener(QStringLiteral("frmDischargeMenu"), [](frmFinal& chart, const chart::HandOver& handOver) {
    frmDischargeMenu& transfer = forms::Form<frmDischargeMenu>::instance();
    transfer.Chart = &chart;
    transfer.txtAdmDate->setText(handOver.admissionDate);
    transfer.txtADMTime->setText(handOver.admissionTime);
    forms::ShowModal(transfer);
    forms::Form<frmDischargeMenu>::unload();
  });
  chart::SetOpener(QStringLiteral("frmPostDiet"), [](frmFinal& chart) {
    frmPostDiet& diet = forms::Form<frmPostDiet>::instance();
    diet.Chart = &chart;
    forms::ShowModal(diet);
    forms::Form<frmPostDiet>::unload();
  });
  chart::SetOpener(QStringLiteral("frmNotificationforHemodialysis"), [](frmFinal& chart) {
    frmNotificationforHemodialysis& notification = forms::Form<frmNotificationforHemodialysis>::instance();
    notification.IDNum = chart.txtId->text();
    notification.HospNum = chart.txtPno->text();
    forms::ShowModal(notification);
    forms::Form<frmNotificationforHemodialysis>::unload();
  });
}

void ShowDischargeComm() { windows_file::ShowModalOnce<frmDischargeComm>(); }

shell::DischargeNoticeChoice ShowDischargeNotice() {
  forms::ShowModal(forms::Form<frmDischargeNotice>::instance());
  forms::Form<frmDischargeNotice>::unload();
  return {frmDischargeNotice::Valid(), frmDischargeNotice::IDNum()};
}

void ShowClearPatient(const QString& idNum) {
  frmClearPatient& clearance = forms::Form<frmClearPatient>::instance();
  clearance.IDNum = idNum;
  forms::ShowModal(clearance);
  forms::Form<frmClearPatient>::unload();
}

void ShowRRStay(const QString& idNum, const QString& heading) {
  frmRRStay& stay = forms::Form<frmRRStay>::instance();
  stay.IDNum = idNum;
  stay.lblHeading(0)->setText(heading);
  forms::ShowModal(stay);
  forms::Form<frmRRStay>::unload();
}

}  // namespace discharge
