#pragma once
// The patient a window names on screen (its header's admission and hospital
// numbers), for what the main window's patient items print from the window
// she works in: the Patient's Ledger and the request status are of the
// patient she sees named, whatever window named another before it.
//
//   class frmFinal : public QWidget, public core::NamesPatient { ... };
//   const core::PatientNumbers p = core::PatientInFront();

#include <QString>

namespace core {

struct PatientNumbers {
  QString IDNum, HospNum;
};

// A window that names a patient: the chart, the windows built on the entry grid.
class NamesPatient {
 public:
  virtual ~NamesPatient() = default;
  // The numbers it shows; an empty admission number while it names nobody.
  virtual PatientNumbers NamedPatient() const = 0;
};

// The patient named by the window she works in (forms::ActiveForm) when it
// names one; otherwise the current patient, the line chosen in the patient
// list (IDNum, HospNum).
PatientNumbers PatientInFront();

}  // namespace core
