#pragma once
// The "Post Charges" window: the charges of one admission entered line by
// line in the entry grid (ChargeEntryGrid) before they are posted under a
// charge slip, with the charges already posted listed below.
//
// The chart's post-charges action opens it through the opener registered in
// charges/register.cpp, which hands it the chart's header, the station code
// and the departments the station charges to (chart::HandOver) and shows it
// modelessly. The window then serves that admission: what it sends and prints
// about the patient (Patient) is taken when the opener fills it, never from
// the shared current patient later. Filled for another admission while open,
// it asks before it lets lines entered go, then starts afresh (OpenCharge).
//
// Loading (the first reference) reloads the settings and lays out an empty
// grid. F3 deletes the current line; an apostrophe typed anywhere is dropped.

#include <QWidget>

#include "chargeentry/entrywindow.h"

namespace charges {
class ChargeItemSteps;
class QuantitySteps;
}  // namespace charges

class frmCharge : public QWidget, public charges::EntryWindowParts {
  Q_OBJECT
 public:
  frmCharge();
  ~frmCharge() override;

  // The patient of the admission the window serves, as the opener found it.
  struct PatientValues {
    QString IDNum, HospNum, Name, PatientType, Membership, ADMType, Guarantor, RoomID;
  };
  PatientValues Patient;
  // Takes the patient values from the shared state (the opener, as it fills the window).
  void TakePatient();

  // The steps of the entry grid's department and item columns.
  charges::ChargeItemSteps& Items() const { return *items_; }
  // The steps of its quantity and unit price columns.
  charges::QuantitySteps& Quantities() const { return *quantities_; }

  // Empties and lays out the entry grid; Reprint and Revoke wait for a line of the list.
  void InitEntryGrid();

  // The patient header (the boxes: PatientHeaderBoxes), filled by the opener.
  // The rest of the window (EntryWindowParts): Command1 is Save, View RR
  // Packages, Close, Refresh, Delete, Ignore All; fraList the charges posted
  // to the admission.
  charges::PatientHeader* fraHeader;
  QPushButton* cmdCDF;
  // Handed to the package picker; never shown.
  controls::FlexGrid* mshflexPackageItems;

  void Form_Load();
  // Reloads the list of the charges posted to the admission (chargeentry/chargelist.h).
  void Get_Charges();
  // The window shown or made active again: the posted list as the server holds it now.
  void Form_Activate();
  // "I", or "O" for an out-patient visit ("B"): set by a revocation before it is sent.
  QString AdmissionClass;
  // The end of the load, once the admission is known: the CDF figures of the
  // patient (modCDF::Get_CDF); cmdCDF only for a CDF with a balance.
  void LoadCDF();
  // Shows the CDF figures (frmCdfViewing), modally.
  void cmdCDF_Click();

 private:
  charges::ChargeItemSteps* items_;
  charges::QuantitySteps* quantities_;
};

namespace charges {

// The chart's opener of the window: fills it from the hand-over and shows it
// modelessly. Open for another admission with lines entered, the nurse is
// asked first; No leaves it as it is and opens nothing.
void OpenCharge(const chart::HandOver& handOver);

}  // namespace charges
