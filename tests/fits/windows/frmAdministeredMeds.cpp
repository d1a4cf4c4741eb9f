// The administered-medicines window for the demo patient with several
// medicines, one chosen (its postings, administrations and order date shown)
// and a quantity typed.
#include "pharmacy/frmAdministeredMeds.h"

#include <QLineEdit>

#include "fits/fits.h"
#include "pharmacy/medicinelist_standin.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmAdministeredMeds) {
  pharmacytest::EnsureMedicineListRefresh();
  frmAdministeredMeds& w = forms::Form<frmAdministeredMeds>::instance();
  w.AdmissionNumber = QStringLiteral("900102");
  w.DateAdmitted = QDate::currentDate().addDays(-2);
  w.show();
  for (int r = 1; r < w.mshflexList->Rows(); ++r) {
    if (w.mshflexList->TextMatrix(r, 2) != QLatin1String("ZOFRAN 4 MG/2 ML AMPULE")) continue;
    w.mshflexList->setCurrentCell(r, 1);
    w.mshflexList_Click();
  }
  w.txtQuantity->setText(QStringLiteral("1.5"));
  return &w;
}
