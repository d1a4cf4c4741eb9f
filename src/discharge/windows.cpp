/*
 * Binds the discharge windows to the keys by which the main window and the chart open them.
 * RegisterWindows stores one opener per key. Each opener takes the form's instance and fills in
 * what the window needs from the caller or the chart. It then shows the window modally and unloads
 * it once it closes. The main window's openers take plain values, while the chart's openers
 * receive the chart itself and its hand-over.
 */
#include "discharge/windows.h"

#include <QLabel>

#include "chart/frmFinal.h"
#include "chart/windows.h"
#include "core/mainwindows.h"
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

namespace discharge {

namespace windows_file {
namespace {

// Shows a window of the main window modally; it unloads when it closes.
template <class W>
void ShowModalOnce() {
  // Unload follows ShowModal, so it runs only after the window has closed.
  forms::ShowModal(forms::Form<W>::instance());
  forms::Form<W>::unload();
}

}  // namespace
}  // namespace windows_file

void RegisterWindows() {
  forms::Set(core::mainwindows::frmDischargeNotice, &ShowDischargeNotice);
  forms::Set(core::mainwindows::frmClearPatient, &ShowClearPatient);
  forms::Set(core::mainwindows::frmDischargeComm, &ShowDischargeComm);
  forms::Set(core::mainwindows::frmRRStay, &ShowRRStay);
  forms::Set(core::mainwindows::frmMaintainedRoom, [] { windows_file::ShowModalOnce<frmMaintainedRoom>(); });
  forms::Set(core::mainwindows::frmCancelMaintainedRoom,
             [] { windows_file::ShowModalOnce<frmCancelMaintainedRoom>(); });
  // The window gets a pointer to the chart passed in by reference. The window is unloaded before
  // the lambda returns, so the pointer is not kept past this call.
  forms::Set(chart::windows::frmHBPS, [](frmFinal& chart, const chart::HandOver&) {
    frmHBPS& order = forms::Form<frmHBPS>::instance();
    order.Chart = &chart;
    forms::ShowModal(order);
    forms::Form<frmHBPS>::unload();
  });
  forms::Set(chart::windows::frmDischargeMenu, [](frmFinal& chart, const chart::HandOver& handOver) {
    frmDischargeMenu& transfer = forms::Form<frmDischargeMenu>::instance();
    transfer.Chart = &chart;
    // Of the chart's windows, only the room transfer takes the hand-over, as its admission date
    // and time texts.
    transfer.txtAdmDate->setText(handOver.admissionDate);
    transfer.txtADMTime->setText(handOver.admissionTime);
    forms::ShowModal(transfer);
    forms::Form<frmDischargeMenu>::unload();
  });
  forms::Set(chart::windows::frmPostDiet, [](frmFinal& chart, const chart::HandOver&) {
    frmPostDiet& diet = forms::Form<frmPostDiet>::instance();
    diet.Chart = &chart;
    forms::ShowModal(diet);
    forms::Form<frmPostDiet>::unload();
  });
  forms::Set(chart::windows::frmNotificationforHemodialysis, [](frmFinal& chart, const chart::HandOver&) {
    frmNotificationforHemodialysis& notification = forms::Form<frmNotificationforHemodialysis>::instance();
    // The hemodialysis notification gets the chart's id and patient number as texts instead of a
    // pointer to the chart.
    notification.IDNum = chart.txtId->text();
    notification.HospNum = chart.txtPno->text();
    forms::ShowModal(notification);
    forms::Form<frmNotificationforHemodialysis>::unload();
  });
}

void ShowDischargeComm() { windows_file::ShowModalOnce<frmDischargeComm>(); }

core::DischargeNoticeChoice ShowDischargeNotice() {
  forms::ShowModal(forms::Form<frmDischargeNotice>::instance());
  forms::Form<frmDischargeNotice>::unload();
  // Valid() and IDNum() are read after the unload through static functions, so the choice is still
  // returned once the instance is gone.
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
  // The caller's heading goes into the first heading label before the window is shown.
  stay.lblHeading(0)->setText(heading);
  forms::ShowModal(stay);
  forms::Form<frmRRStay>::unload();
}

}  // namespace discharge
