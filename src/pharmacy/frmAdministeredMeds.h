#pragma once
// What the nurses have given of each medicine requested for the chart's
// admission: the requests with requested and administered quantities; for
// the chosen one its pharmacy postings, one posting's inventory details and
// the administrations so far; the save of one administration, the update of
// the quantity the patient brought and of the doctor's order date, and the
// medication sheet.
//
//   frmAdministeredMeds& w = forms::Form<frmAdministeredMeds>::instance();
//   w.AdmissionNumber = chart.txtId->text();           // what the chart hands over
//   w.DateAdmitted = ...;                              // chart.txtDateAdmitted read as a date
//   forms::ShowModal(w);                               // the opening steps run as it shows
//
// Every read and call goes through the shared connection; a failure is shown
// with ShowErrorMessage and leaves the window open with what it held. Update
// writes both facts of the chosen medicine back, so it writes nothing over
// what another nurse stored since the medicine was chosen: it says who and
// when, keeps what the nurse entered and reads the list again.
//
// A medicine is chosen by her click on it, or by the arrow keys leaving her
// on it (controls::ChosenRow); the list shows it alone as chosen, and none
// when the window opens, whatever row is current.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <memory>

#include "core/storedrecord.h"
#include "platform/forms/vb.h"

class QCheckBox;
namespace ado {
struct ResultSet;
}
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace controls {
class ChosenRow;
class DatePicker;
class FlexGrid;
}  // namespace controls

namespace pharmacy {

// What Save may record: the quantity typed, or 0 when it is not a number
// ("1/2", ".", "", "abc"), checked against what was posted less what was
// administered. 0 means refused ("Invalid Quantity!").
double AdministrableQuantity(const QString& typed, double posted, double administered);

}  // namespace pharmacy

class frmAdministeredMeds : public QDialog {
  Q_OBJECT
 public:
  frmAdministeredMeds();

  // --- What the chart hands over -------------------------------------------------
  QString AdmissionNumber;  // the chart's txtId
  QDate DateAdmitted;       // the chart's txtDateAdmitted

  QGroupBox* Frame1;
  QPushButton* cmdPrintMedsSheet;
  QPushButton* cmdUpdate;
  QGroupBox* fraFromPx;
  QCheckBox* chkFromPx;
  QLineEdit* txtRecievedFromPx;
  QGroupBox* fraOrder;
  QCheckBox* chkOrder;
  controls::DatePicker* dtpOrder;
  forms::ControlArray<QLabel> lblMed{QStringLiteral("lblMed")};  // 1-3 captions, 4-7 values

  QGroupBox* fraDetails;
  controls::FlexGrid* mshflexDetails;
  QGroupBox* fraEntry;
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};  // 2 the user who administered
  controls::DatePicker* dtpADM;
  QToolButton* cmdUserSearch;
  QLineEdit* txtQuantity;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // 0 Save, 1 Exit

  // Why Save is off, shown while it is.
  QLabel* lblSaveNote;

  QGroupBox* fraList;
  controls::FlexGrid* mshflexList;

  QTabWidget* tabAdministered;
  QGroupBox* fraPostedMeds;
  controls::FlexGrid* mshflexMeds;
  QGroupBox* fraTrans;
  controls::FlexGrid* mshFlexTrans;

  QString ChosenIDNum;
  QString ChosenDrugCode;
  QString ChosenRequestNum;

  // --- Handlers --------------------------------------------------------------------
  // The opening steps: run as the window shows, after a save or an update and
  // when page 0 of the notebook is chosen again.
  void Form_Load();
  void mshflexList_Click();
  void mshflexMeds_Click();
  void tabAdministered_Click();
  void chkFromPx_Click();
  void chkOrder_Click();
  void cmdUserSearch_Click();
  void cmdOption_Click(int Index);
  void cmdUpdate_Click();
  void cmdPrintMedsSheet_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void LoadMedicinesList();
  // The list's rows read again (call 2), the chosen medicine found again by
  // its request number and marked; nothing else on screen changes. A medicine
  // no longer listed is chosen no more (DropChosenMedicine).
  void ReadMedicinesList();
  // No medicine chosen: its labels, postings and administrations emptied,
  // Update off; what the nurse typed stays.
  void DropChosenMedicine();
  void LoadItemTransactions(const QString& drugCode);
  void LoadAdministeredDetails();
  void ClearTransactionGrids();
  void resetTransGrid(bool loaded);
  bool validateUser(const QString& question);
  void setUpdateEnabled();
  // Save on, or off with the reason the nurse reads beside it.
  void setSaveEnabled(bool on, const QString& whyNot);
  static void markRow(controls::FlexGrid& grid, int row);

  bool loaded_ = false;
  QString storedFromPatient_;  // the chosen medicine's stored quantity from the patient
  std::shared_ptr<ado::ResultSet> listRows_;  // the list as its load read it
  // What the patient brought and the order date of the chosen medicine, as
  // the list read them: Update writes both back.
  core::StoredRecord chosen_;
  // The medicine she chose in mshflexList.
  controls::ChosenRow* chosenMedicine_;
};
