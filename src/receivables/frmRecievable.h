#pragma once
// "Recievable Update": late charges of a discharged patient whose account is
// not yet invoiced. The main window's receivable menu opens it (one instance,
// modeless, inside the main window). The window works on a patient of its
// own: "Search Patient" shows frmSearchRecievable, and a patient picked there
// fills the header (LoadPatientInfo) and enables "&Save".
//
// What the window prices, sends and prints about its patient (Patient) is
// taken at the pick and the header load and kept until the next pick, also
// after a save: the shared current patient belongs to the patient list, which
// may choose another patient while this window is open.
//
// Loading runs the initialisation (Form_Load, run again after every save):
// the receivable variables emptied, the settings read again, the entry grid
// laid out by IsShowAmount, the department list filled. The header, the list
// of posted charges and the buttons keep their state. F3 deletes the entry
// grid's current line from anywhere in the window; an apostrophe typed
// anywhere is dropped. Closing hands the shared current patient and the
// patient search component back to the chart's patient and unloads the search.

#include <QWidget>
#include <memory>

#include "chargeentry/entrywindow.h"

namespace receivables {
class ReceivableEntrySteps;
}

class frmRecievable : public QWidget, public charges::EntryWindowParts {
  Q_OBJECT
 public:
  frmRecievable();
  ~frmRecievable() override;

  // The patient of the header, as the pick and the header load found him.
  struct PatientValues {
    QString HospNum, IDNum, RoomClassID, RoomID, Company, Membership, ADMType;
    bool operator==(const PatientValues&) const = default;
  };
  PatientValues Patient;
  // His name as the header load composed it from his record: the slip prints
  // it, never txtPatient's text.
  QString PatientName;
  // The patient was picked among the search's in-patients (else its out-patients).
  bool PickedInPatient = false;

  // What Enter does in each column of the entry grid.
  receivables::ReceivableEntrySteps& EntrySteps() const { return *steps_; }

  // The header (the boxes: PatientHeaderBoxes). The rest of the window
  // (EntryWindowParts): Command1 is Save, View Packages, Exit, Search
  // Patient, Delete, Refresh; fraList the charges posted to the patient.
  charges::PatientHeader* frame3;
  // The entry grid's frame and the department list's.
  QGroupBox* fraCharges;
  QGroupBox* Frame1;
  // Handed to the package picker; never shown.
  controls::FlexGrid* mshflexPackageItems;

  // The initialisation.
  void Form_Load();
  // The header of the picked patient (RecvHospNum, RecvIDNum); true when the
  // admission or visit was found.
  bool LoadPatientInfo();
  void LoadChargingCodes();
  void Command1_Click(int Index);
  void mshflexList_Click();
  // Reloads the charges posted to the header's patient; Reprint and Revoke
  // wait for a line to be chosen again (a click, her arrow keys).
  void Get_Charges();
  // Cancels the line the nurse chose in the list (double click, Enter, Revoke).
  bool CancelCharge();
  // Reprints the slip of the line she chose (Reprint).
  void ReprintChargeSlip();
  void cmdOption_Click(int Index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void searchPatient();

  std::unique_ptr<receivables::ReceivableEntrySteps> steps_;
};

namespace receivables {

// The main window's opener: loads the window when it is not loaded and shows it.
void OpenRecievable();

}  // namespace receivables
