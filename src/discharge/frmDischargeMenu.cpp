/*
 * Builds the two-page transfer window, fills it from the chart on load and saves a room transfer.
 * Form_Load reads the server time, limits the time picker to that day, copies the old room and
 * station from the chart, leaves only page 1 enabled and then runs SSTab1_Click(0), which loads
 * any maintained room and locks the room boxes. The new room is validated on Enter, on leaving the
 * box and before a save; each acceptance is kept in acceptedRoom_ so an unchanged room is not
 * checked again. SaveNewRoom validates, asks, and then runs the recheck, the transfer and the
 * maintained-room release in one transaction, with ReloadAfterRefusal as the step for a refused
 * save.
 */
#include "discharge/frmDischargeMenu.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/requeststatus.h"
#include "components/nurserequest.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/lookups_room.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "discharge/shared.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/leave.h"
#include "platform/forms/toolkit.h"

namespace dischargemenu_file {
namespace {

const QString kMessage = QStringLiteral("Message");

// Makes the box read-only and hands it back, so it can wrap a LabelledBox call in one expression.
QLineEdit* Locked(QLineEdit* box) {
  box->setReadOnly(true);
  return box;
}

}  // namespace
}  // namespace dischargemenu_file

frmDischargeMenu::frmDischargeMenu() {
  setObjectName(QStringLiteral("frmDischargeMenu"));
  setWindowTitle(QStringLiteral("Discharges /Room Transfer"));
  setModal(true);

  SSTab1 = forms::Make<QTabWidget>(this, QStringLiteral("SSTab1"));

  auto* dischargePage = new QWidget;
  auto* d = new QGridLayout(dischargePage);
  txtAdmDate = dischargemenu_file::Locked(
      forms::LabelledBox(dischargePage, d, 0, 0, QStringLiteral("Admission Date"), QStringLiteral("txtAdmDate")));
  txtADMTime = dischargemenu_file::Locked(
      forms::LabelledBox(dischargePage, d, 1, 0, QStringLiteral("Admission Time"), QStringLiteral("txtADMTime")));
  d->addWidget(forms::Label(dischargePage, QStringLiteral("Patients are discharged from the discharge list.")), 2, 0, 1,
               2);
  d->setRowStretch(3, 1);
  SSTab1->addTab(dischargePage, QStringLiteral("Discharge Patient"));

  auto* transferPage = new QWidget;
  auto* t = new QGridLayout(transferPage);
  txtOldRoom = dischargemenu_file::Locked(
      forms::LabelledBox(transferPage, t, 0, 0, QStringLiteral("Old Room Number"), QStringLiteral("txtOldRoom")));
  txtOldStation = dischargemenu_file::Locked(
      forms::LabelledBox(transferPage, t, 1, 0, QStringLiteral("Old Station"), QStringLiteral("txtOldStation")));
  txtNewRoom =
      forms::LabelledBox(transferPage, t, 2, 0, QStringLiteral("New Room Number"), QStringLiteral("txtNewRoom"));
  txtNewStation =
      forms::LabelledBox(transferPage, t, 3, 0, QStringLiteral("New Station"), QStringLiteral("txtNewStation"));
  chkAdditionBeds = forms::Make<QCheckBox>(transferPage, QStringLiteral("chkAdditionBeds"));
  chkAdditionBeds->setText(QStringLiteral("Addition Beds"));
  t->addWidget(chkAdditionBeds, 4, 1);
  dtpTimeTransfer = forms::Make<controls::DatePicker>(transferPage, QStringLiteral("dtpTimeTransfer"));
  dtpTimeTransfer->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
  dtpTimeTransfer->setCalendarPopup(false);
  forms::AddLabelled(t, 5, 0, QStringLiteral("Time Transferrred  "), dtpTimeTransfer);
  for (QLineEdit* box : {txtOldRoom, txtOldStation, txtNewRoom, txtNewStation})
    box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 30);
  cmdTransfer.add(0, forms::Button(transferPage, {}, QStringLiteral("Save New Room")));
  cmdTransfer.add(1, forms::Button(transferPage, {}, QStringLiteral("Cancel")));
  t->addLayout(forms::ButtonRow({cmdTransfer(0), cmdTransfer(1)}), 6, 0, 1, 2);
  t->setRowStretch(7, 1);
  SSTab1->addTab(transferPage, QStringLiteral("Room Transfer"));

  (new QVBoxLayout(this))->addWidget(SSTab1);

  // currentChanged passes the new index, while SSTab1_Click expects the previous one; with two
  // pages the previous tab is the other page, so arriving on page 1 calls SSTab1_Click(0), the
  // only case it acts on.
  forms::On(SSTab1, &QTabWidget::currentChanged, this, [this](int index) { SSTab1_Click(index == 1 ? 0 : 1); });
  cmdTransfer.onEach(&QPushButton::clicked, this, [this](int Index) { cmdTransfer_Click(Index); });
  // The new room: Enter validates it (a refusal is left at that), every other key is typed in capitals.
  connect(forms::KeyEvents::of(txtNewRoom), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    // Enter is swallowed (KeyAscii set to 0) and runs the validation; the returned bool is not
    // used here.
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    forms::Trapped([this] { txtNewRoom_Validate(); });
  });
  discharge::UpperCaseKeys(txtNewRoom);
  // A kept room is no box to type in: what she types is answered with why.
  for (QLineEdit* box : {txtNewRoom, txtNewStation}) {
    connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, this, [this, box](int& KeyAscii) {
      // Acts only on a locked box of a kept room; control keys below 32 pass through except
      // Backspace, so Tab (9) still moves on while Backspace (8) or a letter gets the explanation.
      if (!box->isReadOnly() || keptRoom_.isEmpty() || (KeyAscii < 32 && KeyAscii != forms::vbKeyBack)) return;
      KeyAscii = 0;
      RefuseTypingOverKeptRoom();
    });
    connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyDown, this, [this, box](int& KeyCode, int) {
      // Delete arrives as a KeyDown, not as a KeyPress, so it is caught here separately.
      if (!box->isReadOnly() || keptRoom_.isEmpty() || KeyCode != forms::vbKeyDelete) return;
      KeyCode = 0;
      RefuseTypingOverKeptRoom();
    });
  }
  // Leaving the new room or the transfer time for another control checks it
  // (a room accepted as it stands is not asked for again); Cancel closes the
  // window unchecked.
  forms::OnLeave(txtNewRoom, this, [this] { return txtNewRoom->text() == acceptedRoom_ || txtNewRoom_Validate(); });
  forms::OnLeave(dtpTimeTransfer, this, [this] { return dtpTimeTransfer_Validate(); });
  forms::WayOut(cmdTransfer(1));

  forms::DiscardApostrophe(this);
}

// Empty when no chart is set; RecheckTransfer and the maintained-room lookup then work with "".
QString frmDischargeMenu::admissionNumber() const { return Chart ? Chart->txtId->text() : QString(); }

void frmDischargeMenu::Form_Load() {
  // Everything below reads the chart, so a missing chart stops the load before any control is
  // filled.
  if (!Chart) throw std::runtime_error("The room transfer needs the patient's chart.");
  modGlobals::GetServerDate();
  // A picker that shows only the time holds one day: the server's.
  const QDate today = modGlobals::ServerDateTime.date();
  // With the date part pinned to the server's day, the picked time always combines with today,
  // from 00:00:00 to 23:59:59.
  dtpTimeTransfer->setDateTimeRange(QDateTime(today, QTime(0, 0)), QDateTime(today, QTime(23, 59, 59)));
  dtpTimeTransfer->setValue(QDateTime(today, modGlobals::ServerDateTime.time()));
  // A global, reset at each load; SaveNewRoom sets it only after the nurse confirms, and sends it
  // to the procedure as "1" or "0".
  modGlobals::TransferFlag = false;
  txtOldRoom->setText(Chart->txtRoom->text());
  txtOldStation->setText(modGlobals::StationName);
  // Lower bound for the transfer time in dtpTimeTransfer_Validate; an invalid date-time means no
  // lower bound is checked.
  admitted_ = discharge::ReadChartStay(*Chart).AdmissionDate;
  {
    // Blocks currentChanged while the tabs are switched, so SSTab1_Click runs once, by the
    // explicit call after the block; tab 1 is enabled before it is made current, and tab 0 is
    // disabled only once it is no longer shown.
    const QSignalBlocker quiet(SSTab1);
    SSTab1->setTabEnabled(1, true);
    SSTab1->setCurrentIndex(1);
    SSTab1->setTabEnabled(0, false);
  }
  SSTab1_Click(0);
}

void frmDischargeMenu::SSTab1_Click(int PreviousTab) {
  // Runs only when page 1 has just been entered from another page and is still current.
  if (PreviousTab == 1 || SSTab1->currentIndex() != 1) return;
  // Focus goes to the new room first; if LoadMaintainedRoom then locks it, the next line moves
  // focus to the checkbox.
  txtNewRoom->setFocus();
  LoadMaintainedRoom();
  // The kept room cannot be typed over: she starts on the first control she can change.
  if (txtNewRoom->isReadOnly()) chkAdditionBeds->setFocus();
}

void frmDischargeMenu::LoadMaintainedRoom() {
  // Without a maintained room nothing changes: the boxes stay editable and keptRoom_ keeps its
  // value.
  const std::optional<modGlobals::MaintainedRoom> kept = modGlobals::ReadMaintainedRoom(admissionNumber());
  if (!kept) return;
  keptRoom_ = kept->OldRoomID.trimmed();
  txtNewRoom->setText(kept->OldRoomID);
  txtNewStation->setText(kept->Station);
  // All four boxes are locked; the key handlers refuse input only when a box is read-only and
  // keptRoom_ is not empty.
  for (QLineEdit* box : {txtOldRoom, txtOldStation, txtNewRoom, txtNewStation}) box->setReadOnly(true);
}

void frmDischargeMenu::RefuseTypingOverKeptRoom() {
  forms::MsgBox(QStringLiteral("Room %1 is this patient's maintained room: the transfer takes the patient back to "
                               "it, and another room cannot be typed in its place. To move the patient to another "
                               "room, change or cancel the maintained room first (Maintained Room menu).")
                    .arg(keptRoom_),
                forms::vbInformation, dischargemenu_file::kMessage);
}

// Returns false (focus stays) without a chart or when the search rejects the text; otherwise it
// fills the room, station and global NewRoomRate from the search and records the text as accepted.
bool frmDischargeMenu::txtNewRoom_Validate() {
  if (!Chart) return false;
  PatientSearchComponent& search = core::SharedPatientSearch();
  if (!search.ValidateRoom(txtNewRoom->text())) return false;
  txtNewRoom->setText(search.Room.RoomID);
  txtNewStation->setText(search.Room.Station.Description);
  modGlobals::NewRoomRate = search.Room.RoomRate;
  acceptedRoom_ = txtNewRoom->text();
  // Stations are compared trimmed and case-insensitively, so "ICU " and "icu" count as the same
  // station and need no pending-request check.
  if (search.Room.Station.Code.trimmed().compare(modGlobals::StationCode.trimmed(), Qt::CaseInsensitive) == 0)
    return true;
  // Another station's room: not while a department still has a request of the patient to process.
  Chart->Get_CanPenProc();
  if (Chart->mshflexProcessed(1)->TextMatrix(1, 1).isEmpty()) return true;
  forms::MsgBox(QStringLiteral("You can`t transfer this Patient to other stations at this time! There are still "
                               "pending requests.\n\r \n\rPlease verify to the department(s) concern to process your "
                               "pending request(s) of this patient."),
                forms::vbCritical, dischargemenu_file::kMessage);
  // The boxes and acceptedRoom_ are emptied and true is returned, so focus may leave; a save then
  // stops at the blank-room check.
  txtNewRoom->clear();
  txtNewStation->clear();
  acceptedRoom_.clear();
  return true;
}

// Builds the moment from the server's date and the picked hour, minute and second, dropping
// milliseconds; with the server at 14:30:00, a pick of 15:00:00 lies in the future and is refused,
// and with an admission today at 09:00 a pick of 08:00 is refused too.
bool frmDischargeMenu::dtpTimeTransfer_Validate() {
  using namespace modGlobals;
  GetServerDate();
  const QTime picked = dtpTimeTransfer->Value().time();
  const QDateTime moment(ServerDateTime.date(), QTime(picked.hour(), picked.minute(), picked.second()));
  if (moment <= ServerDateTime && (!admitted_.isValid() || moment >= admitted_)) return true;
  forms::MsgBox(QStringLiteral("Invalid Transfer Time !"), forms::vbCritical, dischargemenu_file::kMessage);
  // The server time is read again after the message box, which may have waited, so the picker is
  // reset to the current time.
  GetServerDate();
  dtpTimeTransfer->setValue(ServerDateTime);
  dtpTimeTransfer->setFocus();
  return false;
}

// Only 0 (save) and 1 (close) do anything; any other index is ignored.
void frmDischargeMenu::cmdTransfer_Click(int Index) {
  if (Index == 0)
    SaveNewRoom();
  else if (Index == 1)
    forms::Unload(this);
}

// Order of checks: a changed room, then the time, then a blank room, and only then the question;
// answering No closes the window instead of returning to it.
void frmDischargeMenu::SaveNewRoom() {
  using namespace modGlobals;
  // What the nurse typed last is checked before anything is asked.
  if (!txtNewRoom->text().trimmed().isEmpty() && txtNewRoom->text() != acceptedRoom_ && !txtNewRoom_Validate()) {
    txtNewRoom->setFocus();
    return;
  }
  if (!dtpTimeTransfer_Validate()) return;
  if (txtNewRoom->text().trimmed().isEmpty()) {
    forms::MsgBox(QStringLiteral("Can't Save a Blank New Room"), forms::vbOKOnly);
    // Not Save New Room again: the room she has yet to type.
    txtNewRoom->setFocus();
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you want to Transfer this patient ") + QStringLiteral(" to Room ") +
                        txtNewRoom->text(),
                    forms::vbYesNo | forms::vbQuestion) != forms::vbYes) {
    forms::Unload(this);
    return;
  }
  TransferFlag = true;
  const bool additionalBed = chkAdditionBeds->isChecked();
  // Halved once for an additional bed, however often the save is tried.
  const double rate = additionalBed ? NewRoomRate / 2 : NewRoomRate;
  // Read again so the date sent is the server's date at the save; it is joined to the picked time
  // as "mm/dd/yyyy" plus " hh:mm:ss AM/PM".
  GetServerDate();
  const QString id = admissionNumber();
  const QTime picked = dtpTimeTransfer->Value().time();
  const bool saved = core::SaveOrReload(
      [&] {
        // The recheck, the transfer and the release share this transaction; Commit is reached only
        // when none of them throws.
        ado::Transaction transfer(Conn());
        // Rechecked after the question and inside the transaction, so beds and requests are judged
        // as they stand at the save, not at validation.
        RecheckTransfer(id, additionalBed);
        Conn().Execute(ado::ProcCall(
            QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"),
            {id, txtNewRoom->text(),
             forms::Format(ServerDateTime, QStringLiteral("mm/dd/yyyy")) +
                 forms::Format(QDateTime(ServerDateTime.date(), picked), QStringLiteral(" hh:mm:ss AM/PM")),
             discharge::EmployeeCode(), rate, TransferFlag ? QStringLiteral("1") : QStringLiteral("0")}));
        // The release is written only when the admission still has a maintained room.
        if (ReadMaintainedRoom(id)) MarkMaintainedRoom(id, discharge::EmployeeCode(), QStringLiteral("R"));
        transfer.Commit();
      },
      [this] { ReloadAfterRefusal(); });
  // On a refused or failed save the window stays open with the rate unchanged.
  if (!saved) return;
  NewRoomRate = rate;
  forms::MsgBox(QStringLiteral("Patient Successfully Transfered to ") + txtNewRoom->text(), forms::vbOKOnly);
  // A local QPointer keeps the chart reachable once this window is unloaded, and is null if the
  // chart has been destroyed by then.
  QPointer<frmFinal> chart = Chart;
  forms::Unload(this);
  if (chart) forms::Unload(chart);
}

void frmDischargeMenu::RecheckTransfer(const QString& id, bool additionalBed) {
  const QString wanted = txtNewRoom->text().trimmed();
  bool found = false;
  // The trimmed text is searched again on the connection; a room missing now refuses the transfer.
  const patientsearch::RoomInfo room = patientsearch::FindRoom(modGlobals::Conn(), wanted, &found);
  if (!found)
    throw core::ChangedMeanwhile(
        QStringLiteral("Room %1 is no longer in the list of rooms. The patient was not transferred.").arg(wanted));
  // An additional bed is set up beside the room's own beds; the patient's own
  // room already counts him.
  const bool sameRoom = Chart && room.RoomID.compare(Chart->txtRoom->text().trimmed(), Qt::CaseInsensitive) == 0;
  // The bed check is skipped for an additional bed, for the patient's own current room and for a
  // room with no bed count; with Beds 2 and Occupied 2 another room is full and refused.
  if (!additionalBed && !sameRoom && room.Beds > 0 && room.Occupied >= room.Beds)
    throw core::ChangedMeanwhile(QStringLiteral("Room %1 has no free bed left: another patient has been moved into "
                                                "it. The patient was not transferred; choose another room.")
                                     .arg(room.RoomID));
  if (room.Station.Code.trimmed().compare(modGlobals::StationCode.trimmed(), Qt::CaseInsensitive) == 0) return;
  ado::RecordsetPtr pending =
      chart::RequestComponent().GetRequests(modGlobals::Conn().ConnectionString, id, QStringLiteral("2"));
  const bool any = pending->RecordCount() > 0;
  pending->Close();
  if (any)
    throw core::ChangedMeanwhile(
        QStringLiteral("A request of this patient is now pending at a department: the patient cannot be transferred "
                       "to another station until it is processed. The patient was not transferred."));
}

// The refused room's text and acceptance are cleared, so the next save needs a newly typed, newly
// validated room.
void frmDischargeMenu::ReloadAfterRefusal() {
  txtNewRoom->clear();
  txtNewStation->clear();
  acceptedRoom_.clear();
  // The room refused is gone: she types another.
  txtNewRoom->setFocus();
  // The chart's request lists are read again, so its pending-request check sees the current state.
  if (Chart) Chart->Get_CanPenProc();
}
