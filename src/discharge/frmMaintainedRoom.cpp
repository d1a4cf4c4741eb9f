/*
 * Shows the current patient's maintained room and saves a new one. MaintainedRoomWindow builds the
 * shared layout: a header with four captions (lblInfo 0–3) and their values (4–7), a `rows` grid
 * for the subclass, and an action button (0) and Exit (1). frmMaintainedRoom loads the header,
 * reads the stored room into `shown`, and lets the nurse choose a room through the search button,
 * Enter, or by leaving the box. The choice is saved in one transaction, and only after checkShown
 * finds the stored room unchanged.
 */
#include "discharge/frmMaintainedRoom.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/lookups_room.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "discharge/shared.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/leave.h"
#include "platform/forms/toolkit.h"

namespace discharge {

MaintainedRoomWindow::MaintainedRoomWindow(const QString& name, const QString& caption, const QString& action) {
  setObjectName(name);
  setWindowTitle(caption);
  setModal(true);

  auto* header = forms::Panel(this, QStringLiteral("fraPatient"));
  auto* h = new QGridLayout(header);
  // Caption i sits beside value label i + 4, so lblInfo(4)–(7) hold the name, admission date,
  // hospital number and admission number.
  const char* const captions[4] = {"PATIENT NAME", "ADM DATE", "HOSP. #", "ADM. #"};
  for (int i = 0; i < 4; ++i) {
    h->addWidget(lblInfo.add(i, forms::Bold(forms::Label(header, QString::fromLatin1(captions[i])))), i, 0);
    h->addWidget(valueLabel(i + 4, header), i, 1);
  }
  h->setColumnStretch(1, 1);

  cmdOption.add(0, forms::Button(this, {}, action));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("&Exit")));
  forms::WayOut(cmdOption(1));

  rows = new QGridLayout;
  rows->setColumnStretch(1, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(header);
  outer->addLayout(rows);
  outer->addLayout(forms::ButtonRow({cmdOption(0), cmdOption(1)}));
  setMinimumWidth(460);
}

// A white framed panel about 34 average characters wide, stored under `index` in lblInfo.
QLabel* MaintainedRoomWindow::valueLabel(int index, QWidget* parent) {
  QLabel* label = lblInfo.add(index, forms::Label(parent, QString()));
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, Qt::white);
  p.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(p);
  label->setFrameShape(QFrame::StyledPanel);
  label->setMinimumWidth(label->fontMetrics().averageCharWidth() * 34);
  return label;
}

void MaintainedRoomWindow::LoadHeader() {
  PatientSearchComponent& search = core::SharedPatientSearch();
  const QString id = modGlobals::IDNum.trimmed();
  // The shared search is asked again only when it holds a different admission (compared without
  // case). An empty IDNum leaves it holding whatever it had.
  if (!id.isEmpty() && search.Admission.IDNumber.compare(id, Qt::CaseInsensitive) != 0) search.ValidateAdmission(id);
  const patientsearch::AdmissionRecord& admission = search.Admission;
  lblInfo(4)->setText(modGlobals::PatientName);
  // An admission with no valid date shows an empty box.
  lblInfo(5)->setText(admission.AdmissionDate.isValid()
                          ? forms::Format(admission.AdmissionDate, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))
                          : QString());
  lblInfo(6)->setText(admission.HospitalNumber);
  lblInfo(7)->setText(admission.IDNumber);
}

// Read from the header, so LoadHeader must run before anything that uses the admission number.
QString MaintainedRoomWindow::admissionNumber() const { return lblInfo(7)->text().trimmed(); }

// `shown` is what ReadMaintainedRoom recorded; `afterwards` is the text the nurse is told when the
// stored room differs.
void MaintainedRoomWindow::checkShown(const QString& afterwards) const {
  shown.CheckUnchanged(modGlobals::Conn(), QStringLiteral("The maintained room of this patient"), afterwards);
}

}  // namespace discharge

frmMaintainedRoom::frmMaintainedRoom()
    : MaintainedRoomWindow(QStringLiteral("frmMaintainedRoom"), QStringLiteral("Change Maintained Room"),
                           QStringLiteral("&Save")) {
  rows->addWidget(lblMaintainedRoom.add(0, forms::Label(this, QStringLiteral("Maintained Rm."))), 0, 0);
  txtRoom = forms::TextBox(this, QStringLiteral("txtRoom"));
  cmdRoom = forms::Button(this, QStringLiteral("cmdRoom"), QString());
  cmdRoom->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdRoom->setToolTip(QStringLiteral("Search Room"));
  auto* line = new QHBoxLayout;
  line->addWidget(txtRoom, 1);
  line->addWidget(cmdRoom);
  rows->addLayout(line, 0, 1);
  rows->addWidget(lblMaintainedRoom.add(1, forms::Label(this, QStringLiteral("Station Name"))), 1, 0);
  rows->addWidget(lblMaintainedRoom.add(2, forms::Label(this, QString())), 1, 1);

  forms::On(cmdRoom, &QPushButton::clicked, this, [this] { cmdRoom_Click(); });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
  connect(forms::KeyEvents::of(txtRoom), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Enter is swallowed; a room that fails validation puts the focus back in the box.
    KeyAscii = 0;
    forms::Trapped([this] {
      if (!txtRoom_Validate()) txtRoom->setFocus();
    });
  });
  // Leaving the room for another control checks it (a room accepted as it
  // stands is not asked for again); Exit closes the window unchecked.
  forms::OnLeave(txtRoom, this, [this] { return txtRoom->text() == accepted_ || txtRoom_Validate(); });
}

void frmMaintainedRoom::Form_Load() {
  // The header comes first: LoadCurrentMaintainedRoom reads the admission number from it.
  LoadHeader();
  LoadCurrentMaintainedRoom();
}

void frmMaintainedRoom::LoadCurrentMaintainedRoom() {
  // Passing `shown` records the room as read, which checkShown later compares inside the save.
  const std::optional<modGlobals::MaintainedRoom> kept = modGlobals::ReadMaintainedRoom(admissionNumber(), &shown);
  // Only a maintained room the window shows is changed: with none kept there is nothing to save over.
  cmdOption(0)->setEnabled(kept.has_value());
  if (!kept) return;
  // accepted_ is not set here, so the loaded room is validated the first time the box is left or
  // Save is clicked; station_ and rate_ are set only by that validation.
  txtRoom->setText(kept->OldRoomID);
  oldRoom_ = kept->OldRoomID;
  lblMaintainedRoom(2)->setText(kept->Station);
}

bool frmMaintainedRoom::takeRoom(bool found) {
  // A failed search leaves the box, the station and the accepted text as they were.
  if (!found) return false;
  const patientsearch::RoomInfo& room = core::SharedPatientSearch().Room;
  txtRoom->setText(room.RoomID);
  lblMaintainedRoom(2)->setText(room.Station.Description);
  station_ = room.Station.Code;
  // Kept to the cent, whatever the amount.
  rate_ = room.RoomRate;
  accepted_ = txtRoom->text();
  return true;
}

// Searches with an empty text, whatever the box holds.
void frmMaintainedRoom::cmdRoom_Click() { takeRoom(core::SharedPatientSearch().ValidateRoom(QString())); }

bool frmMaintainedRoom::txtRoom_Validate() {
  return takeRoom(core::SharedPatientSearch().ValidateRoom(txtRoom->text()));
}

void frmMaintainedRoom::cmdOption_Click(int Index) {
  if (Index == 1) {
    forms::Unload(this);
    return;
  }
  // The room shown is the one sent: what was typed last is validated first.
  if (txtRoom->text() != accepted_ && !txtRoom_Validate()) {
    txtRoom->setFocus();
    return;
  }
  const bool changed = core::SaveOrReload(
      [&] {
        ado::Transaction change(modGlobals::Conn());
        checkShown(
            QStringLiteral("Nothing was saved: the room you chose is still on screen. Close this window and "
                           "open it again to see the maintained room as it is now."));
        // oldRoom_ is the room as loaded, not the last one chosen.
        modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Change_Maintained_Room"),
                                                 {admissionNumber(), txtRoom->text().trimmed(), station_.trimmed(),
                                                  rate_, discharge::EmployeeCode(), oldRoom_}));
        change.Commit();
      },
      // The room she chose stays in the box.
      [] {});
  if (!changed) return;
  forms::MsgBox(QStringLiteral("Maintained Room Successfully Updated!"), forms::vbOKOnly, QStringLiteral("Message"));
  forms::Unload(this);
}
