// The administered-medicines window for the demo patient with several
// medicines, one chosen (its postings, administrations and order date shown)
// and a quantity typed; with a medicine the pharmacy has not issued yet
// chosen (Save off, saying why); and for a patient without medicines.
#include "pharmacy/frmAdministeredMeds.h"

#include <QLineEdit>

#include "fits/fits.h"
#include "pharmacy/medicinelist_standin.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace fits_administeredmeds {
namespace {

frmAdministeredMeds& open(const QString& admission) {
  pharmacytest::EnsureMedicineListRefresh();
  frmAdministeredMeds& w = forms::Form<frmAdministeredMeds>::instance();
  w.AdmissionNumber = admission;
  w.DateAdmitted = QDate::currentDate().addDays(-2);
  w.show();
  return w;
}

void choose(frmAdministeredMeds& w, const QString& medicine) {
  for (int r = 1; r < w.mshflexList->Rows(); ++r) {
    if (w.mshflexList->TextMatrix(r, 2) != medicine) continue;
    w.mshflexList->setCurrentCell(r, 1);
    w.mshflexList_Click();
  }
}

}  // namespace

FITS_WINDOW(frmAdministeredMeds) {
  frmAdministeredMeds& w = open(QStringLiteral("900102"));
  choose(w, QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"));
  w.txtQuantity->setText(QStringLiteral("1.5"));
  return &w;
}

FITS_STATE(frmAdministeredMeds_NotIssued) {
  session.Exec(QStringLiteral(
      "INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, Dosage, "
      "QtyRequested, QtyAdministered, QtyFromPatient) "
      "VALUES ('PH269999', '900101', '000110', 'MORPHINE 10 MG/ML AMPULE', '5 MG IV Q4H PRN', 2, 0, 0)"));
  frmAdministeredMeds& w = open(QStringLiteral("900101"));
  choose(w, QStringLiteral("MORPHINE 10 MG/ML AMPULE"));
  return &w;
}

FITS_STATE(frmAdministeredMeds_Empty) { return &open(QStringLiteral("900104")); }

}  // namespace fits_administeredmeds
