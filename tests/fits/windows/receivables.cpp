// The receivable update: the search before a search and with its coloured
// rows, and the window with a patient's header loaded, empty and with a line
// of each kind.
#include <QLineEdit>
#include <QPushButton>

#include "charges/charge_components.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/frmDoctorsFee.h"
#include "chargeentry/frmPSIReading.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

namespace fits_receivables {
namespace {

// Searches the demo patients whose names start with "ZA": plain, billed and cash-basis rows.
frmSearchRecievable& searched() {
  frmSearchRecievable& search = forms::Form<frmSearchRecievable>::instance();
  search.txtSearch(0)->setText(QStringLiteral("ZA"));
  search.SearchPatients();
  return search;
}

}  // namespace

FITS_WINDOW(frmSearchRecievable) { return &searched(); }

// Before a search.
FITS_STATE(frmSearchRecievable_Empty) { return &forms::Form<frmSearchRecievable>::instance(); }

// The receivable window with the header of 900511, picked through its search.
frmRecievable* withPatient(fits::Session& session) {
  receivables::OpenRecievable();
  frmRecievable* w = forms::Form<frmRecievable>::loaded();
  session.script().onModal(QStringLiteral("frmSearchRecievable"), [](QWidget&) {
    frmSearchRecievable& search = searched();
    for (int r = 1; r < search.mshflexList->Rows(); ++r) {
      if (search.mshflexList->TextMatrix(r, 2) != QLatin1String("900511")) continue;
      search.mshflexList->setRow(r);
      search.PickPatient();
    }
  });
  w->Command1(3)->click();
  return w;
}

void enter(frmRecievable& w, const QString& text) {
  w.txtEntry->setText(text);
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
}

// Enter over the rest of the line as priced, until the box waits on the next line's department.
void finishLine(frmRecievable& w) {
  for (int i = 0; i < 4 && w.mshflexEntry->Col() != charges::col::Dept; ++i)
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
}

FITS_WINDOW(frmRecievable) { return withPatient(session); }

// A medicine, a doctor's fee picked from his fees, a service and oxygen charged by its reading.
FITS_WINDOW(frmRecievable_Lines) {
  chargetest::MakeChargeComponents(modGlobals::ConnPtr());
  session.AtEnd([] { components::WithdrawConnections(); });
  frmRecievable* w = withPatient(session);
  if (!w) return nullptr;
  w->show();
  enter(*w, QStringLiteral("PH"));
  enter(*w, QStringLiteral("106"));
  finishLine(*w);
  enter(*w, QStringLiteral("MD"));
  session.script().onModal(QStringLiteral("frmDoctorsFee"), [](QWidget& fee) {
    auto& picker = static_cast<frmDoctorsFee&>(fee);
    picker.mshFlexDoctorsFee->setRow(1);
    picker.mshFlexDoctorsFee_DblClick();
  });
  enter(*w, QStringLiteral("D0001"));
  finishLine(*w);
  enter(*w, QStringLiteral("RR"));
  enter(*w, QStringLiteral("RR03"));
  finishLine(*w);
  enter(*w, QStringLiteral("OX"));
  enter(*w, QStringLiteral("OX01"));
  session.script().expectMessage(QStringLiteral("Is this a PSI Oxygen?"), QStringLiteral("Message"), forms::vbYes);
  session.script().onModal(QStringLiteral("frmPSIReading"), [](QWidget& dialog) {
    auto& psi = static_cast<frmPSIReading&>(dialog);
    psi.txtTank->setText(QStringLiteral("1004"));
    forms::SendKeys(QStringLiteral("{ENTER}"), psi.txtTank);
    psi.txtInitialReading->setText(QStringLiteral("1250"));
    psi.txtLastReading->setText(QStringLiteral("1000"));
    psi.lblExit_Click(1);
  });
  enter(*w, QStringLiteral("1"));
  finishLine(*w);
  return w;
}

}  // namespace fits_receivables
