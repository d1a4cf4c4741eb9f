// The receivable window with the late charges posted to its patient listed,
// a line chosen; the slip viewer after a late-charge save.
#include <QLineEdit>
#include <QPushButton>

#include "charges/charge_components.h"
#include "chargeentry/chargeentrygrid.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "core/validation.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

namespace fits_receivable_posted {

// The window with the patient of `admission` picked through its search.
frmRecievable* picked(fits::Session& session, const QString& admission) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  session.AtEnd([] { components::WithdrawConnections(); });
  receivables::OpenRecievable();
  frmRecievable* w = forms::Form<frmRecievable>::loaded();
  session.script().onModal(QStringLiteral("frmSearchRecievable"), [admission](QWidget&) {
    frmSearchRecievable& search = forms::Form<frmSearchRecievable>::instance();
    search.txtSearch(2)->setText(admission);
    search.SearchPatients();
    search.mshflexList->setRow(1);
    search.PickPatient();
  });
  w->Command1(3)->click();
  w->show();
  return w;
}

}  // namespace fits_receivable_posted

FITS_WINDOW(frmRecievable_SlipViewer) {
  frmRecievable* w = fits_receivable_posted::picked(session, QStringLiteral("900552"));
  modGlobals::IsPrintChargeSlip = true;
  modGlobals::RRNoPreprinted = true;
  charges::ChargeEntryGrid& e = w->Entry();
  const char* cells[] = {"RR", "RR01", "RECOVERY ROOM USE, FIRST 4 HOURS", "1", "2500", "2500"};
  for (int c = charges::col::Dept; c <= charges::col::Amount; ++c) e.SetCell(1, c, QString::fromLatin1(cells[c - 1]));
  session.script().expectMessage(
      QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department Code and "
                     "the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving this charge(s)?"),
      QStringLiteral("Important Message"), forms::vbYes);
  session.script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& dialog) {
    auto& d = static_cast<frmTransaction_UserValidation&>(dialog);
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
  w->Command1(0)->click();
  // Maximised in the MDI area, on top of the window it came from, as the program shows it.
  QWidget* viewer = session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
  return viewer;
}

FITS_WINDOW(frmRecievable_Posted) {
  frmRecievable* w = fits_receivable_posted::picked(session, QStringLiteral("900551"));
  w->mshflexList->setRow(3);
  w->mshflexList_Click();
  return w;
}
