// The receivable window with the late charges posted to its patient listed,
// a line chosen.
#include <QLineEdit>
#include <QPushButton>

#include "charges/charge_components.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

FITS_WINDOW(frmRecievable_Posted) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  session.AtEnd([] { components::WithdrawConnections(); });
  receivables::OpenRecievable();
  frmRecievable* w = forms::Form<frmRecievable>::loaded();
  session.script().onModal(QStringLiteral("frmSearchRecievable"), [](QWidget&) {
    frmSearchRecievable& search = forms::Form<frmSearchRecievable>::instance();
    search.txtSearch(2)->setText(QStringLiteral("900551"));
    search.SearchPatients();
    search.mshflexList->setRow(1);
    search.PickPatient();
  });
  w->Command1(3)->click();
  w->show();
  w->mshflexList->setRow(3);
  w->mshflexList_Click();
  return w;
}
