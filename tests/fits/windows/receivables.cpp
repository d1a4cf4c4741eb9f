// The receivable update: the search with its coloured rows, and the window
// with a patient's header loaded.
#include <QLineEdit>
#include <QPushButton>

#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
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

FITS_WINDOW(frmRecievable) {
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

}  // namespace fits_receivables
