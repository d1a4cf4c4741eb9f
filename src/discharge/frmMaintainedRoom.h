#pragma once
// The maintained room of the current patient (the room he keeps while he
// stays in the recovery room): "Change Maintained Room" puts another room in
// its place, "Revoke/Cancel Maintained Room" (frmCancelMaintainedRoom.h) ends
// it. The main window's "Maintained Room" menu opens them modally for the
// patient chosen in the patient list:
//
//   forms::ShowModal(forms::Form<frmMaintainedRoom>::instance());   // loads as it is shown
//   forms::Form<frmMaintainedRoom>::unload();
//
// Save and Revoke/Cancel act on the maintained room the window shows: with
// none kept (at the load, or after a revocation's reload) they are off.
// A failing load, change or revocation is reported and the window stays open.
// Neither writes when the maintained room was changed, revoked or released at
// another workstation since the window showed it: the nurse is told who did
// it and when, and the window stays open. Exit, Esc and the close box close
// it at once: the typed room is checked only when she leaves it for another
// control, on Enter and at the save.

#include <QString>

#include "core/storedrecord.h"
#include "discharge/modaldialog.h"
#include "platform/forms/vb.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace discharge {

// Both windows: the patient header lblInfo(0) to (7), the buttons
// cmdOption(0) and (1), and the admission the header names.
class MaintainedRoomWindow : public ModalDialog {
 public:
  // (0) to (3) the captions, (4) to (7) the patient's name, admission
  // date-time, hospital number and admission number.
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  forms::ControlArray<QLabel> lblMaintainedRoom{QStringLiteral("lblMaintainedRoom")};
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};

 protected:
  // Builds the header and the buttons around the window's own rows.
  MaintainedRoomWindow(const QString& name, const QString& caption, const QString& action);
  // Fills the header from the current patient, read again by the patient
  // search component when it holds another admission.
  void LoadHeader();
  // The admission the header names, trimmed: what every call sends.
  QString admissionNumber() const;
  // A value label on white.
  QLabel* valueLabel(int index, QWidget* parent);
  // The window's own rows, between the header and the buttons.
  QGridLayout* rows;
  // The maintained room as the window's load read it.
  core::StoredRecord shown;
  // Inside the change's or revocation's transaction: throws
  // core::ChangedMeanwhile, ending in `afterwards`, when the server no longer
  // holds the maintained room as the window showed it.
  void checkShown(const QString& afterwards) const;
};

}  // namespace discharge

class frmMaintainedRoom : public discharge::MaintainedRoomWindow {
  Q_OBJECT
 public:
  frmMaintainedRoom();

  // (0) "Maintained Rm.", (1) "Station Name", (2) the station's name.
  QLineEdit* txtRoom;
  QPushButton* cmdRoom;

  // The room last accepted in the window: its station code and rate ("" and 0 until one is).
  const QString& StationCode() const { return station_; }
  double RoomRate() const { return rate_; }

  // Event handlers, as the window's controls run them.
  void Form_Load() override;
  void LoadCurrentMaintainedRoom();
  void cmdRoom_Click();
  // The typed room's validation (on leaving the box and on Enter): false keeps the focus in the box.
  bool txtRoom_Validate();
  void cmdOption_Click(int Index);

 private:
  bool takeRoom(bool found);
  QString oldRoom_, station_, accepted_;
  double rate_ = 0;
};
