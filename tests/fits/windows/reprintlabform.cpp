// The list of an admission's laboratory requests for a reprint of the request
// form (900104: two print groups, STAT and routine), and the notice shown
// while a request form prints.
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmReprintLabForm.h"

FITS_WINDOW(frmReprintLabForm) {
  frmReprintLabForm& w = forms::Form<frmReprintLabForm>::instance();
  w.setPxName(QStringLiteral("LOPEZ, CARMELITA DIMAANO"));
  w.setSetIDNum(QStringLiteral("900104"));
  return &w;
}

FITS_WINDOW(frmPrintRequestForm) { return &forms::Form<frmPrintRequestForm>::instance(); }
