// The rights editor with an employee chosen, the user picker after a search,
// and the administrator's access code window.
#include <QLineEdit>
#include <QPushButton>

#include "core/userrights.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmUserRights) {
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("2001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  return &w;
}

FITS_WINDOW(frmUserRights_Search) {
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("A"));
  w.cmdSearch->click();
  return &w;
}

FITS_WINDOW(frmUser) {
  auto& w = forms::Form<frmUser>::instance();
  w.show();
  w.txtEmployeeID->setText(QStringLiteral("A"));
  w.cmdSearch->click();
  return &w;
}

FITS_WINDOW(frmAccessCode) { return &forms::Form<frmAccessCode>::instance(); }
