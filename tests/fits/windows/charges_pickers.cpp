// The charge posting's small dialogs: the oxygen reading with a tank that
// continues, the package picker with a package chosen, the charge slip
// setting, and the CDF figures of a patient with a CDF.
#include <QLineEdit>

#include "charges/charge_components.h"
#include "chargeentry/frmCdfViewing.h"
#include "charges/frmChargeSlipVerification.h"
#include "chargeentry/frmListPackage.h"
#include "chargeentry/frmPSIReading.h"
#include "chargeentry/modCDF.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace fits_charges_pickers {
namespace {

// An entry grid of the charge window's shape with one oxygen line.
controls::FlexGrid* entryGrid(QWidget* owner) {
  auto* grid = new controls::FlexGrid(owner);
  grid->setCols(16);
  grid->setRows(2);
  grid->setFixedRows(1);
  grid->hide();
  return grid;
}

}  // namespace

FITS_WINDOW(frmPSIReading) {
  frmPSIReading& psi = forms::Form<frmPSIReading>::instance();
  psi.Code = QStringLiteral("OX01");
  psi.Description = QStringLiteral("OXYGEN, LARGE TANK, PER PSI");
  psi.Grid = entryGrid(&psi);
  psi.SelectedRow = 1;
  psi.show();
  psi.txtTank->setText(QStringLiteral("1001"));
  forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
  psi.txtLastReading->setText(QStringLiteral("1250"));
  forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtLastReading);
  return &psi;
}

FITS_WINDOW(frmListPackage) {
  frmListPackage& picker = forms::Form<frmListPackage>::instance();
  picker.setSourceGrid(entryGrid(&picker));
  picker.show();
  picker.mshflexPackage->setCurrentCell(2, 1);
  Q_EMIT picker.mshflexPackage->Click();
  return &picker;
}

FITS_WINDOW(frmChargeSlipVerification) {
  frmChargeSlipVerification& w = forms::Form<frmChargeSlipVerification>::instance();
  w.show();
  w.Form_Activate();
  return &w;
}

FITS_WINDOW(frmCdfViewing) {
  modCDF::Get_CDF(QStringLiteral("900101"), QStringLiteral("900001"));
  frmCdfViewing& w = forms::Form<frmCdfViewing>::instance();
  w.show();
  return &w;
}

}  // namespace fits_charges_pickers
