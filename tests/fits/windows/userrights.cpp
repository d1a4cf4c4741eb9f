// The rights editor with an employee chosen, the user picker after a search
// and after one that finds no one, and the administrator's access code window.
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

namespace fits_userrights {
namespace {

// The user picker after a search for `text`.
QWidget* usersFound(const QString& text) {
  auto& w = forms::Form<frmUser>::instance();
  w.show();
  w.txtEmployeeID->setText(text);
  w.cmdSearch->click();
  return &w;
}

}  // namespace
}  // namespace fits_userrights

FITS_WINDOW(frmUser) { return fits_userrights::usersFound(QStringLiteral("A")); }

FITS_WINDOW(frmAccessCode) { return &forms::Form<frmAccessCode>::instance(); }

// A search that finds no one.
FITS_STATE(frmUser_NoneFound) { return fits_userrights::usersFound(QStringLiteral("ZZZZ")); }
