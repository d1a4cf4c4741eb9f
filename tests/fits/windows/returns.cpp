// The returns window with three rows entered (the longest demo names) and the
// box open on Qty. Returned of the third, and with none; the list of what was
// posted, and of an admission with nothing posted.
#include <QLabel>

#include "core/modGlobals.h"
#include "fits/fits.h"
#include "pharmacy/frmListPosted.h"
#include "pharmacy/frmReturn.h"
#include "pharmacy/returns_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace fits_returns {
namespace {

frmReturn& opened(const QString& admission, bool csr) {
  returnstest::MakeReturnComponents(modGlobals::ConnPtr());
  frmReturn& w = forms::Form<frmReturn>::instance();
  w.setIsCSRMode(csr);
  w.PatientID = admission;
  w.ReturnOrAdjustment = 1;
  w.Form_Load();
  return w;
}

frmReturn* returnsWindow(fits::Session& session, bool csr) {
  frmReturn& w = opened(QStringLiteral("900101"), csr);
  struct Row {
    const char *slip, *code, *name, *issued, *returned, *stock, *amount, *remarks;
  };
  const Row rows[] = {
      {"PH260101", "000103", "ZINACEF 750 MG VIAL", "2", "2", "58", "840.00", "DISCONTINUED BY DOCTOR"},
      {"PH260118", "000113", "LACTATED RINGER'S 1 L BOTTLE", "2", "1", "138", "165.00", ""},
      {"PH260118", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "2", "", "46", "", ""},
  };
  int r = 1;
  for (const Row& row : rows) {
    const char* cells[] = {row.slip, row.code, row.name, row.issued, row.returned, row.stock, row.amount, row.remarks};
    for (int c = 0; c < 8; ++c) w.flexMSEntry->setTextMatrix(r, c, QString::fromLatin1(cells[c]));
    ++r;
  }
  w.lblPatInfo(6)->setText(QStringLiteral(" 1005.00"));
  w.flexMSEntry->setCurrentCell(3, returns::col::QtyReturned);
  // The rows are not kept: the window unloads without asking.
  session.AtEnd([] {
    if (frmReturn* open = forms::Form<frmReturn>::loaded()) open->ClearEntries();
  });
  return &w;
}

}  // namespace

FITS_WINDOW(frmReturn) { return returnsWindow(session, false); }
FITS_WINDOW(frmReturn_Supplies) { return returnsWindow(session, true); }
// Nothing entered, for an admission without issued medicines.
FITS_STATE(frmReturn_Empty) { return &opened(QStringLiteral("900104"), false); }

}  // namespace fits_returns

namespace fits_posted_list {
namespace {

frmListPosted* postedList(bool csr, const QString& admission = QStringLiteral("900101")) {
  returnstest::MakeReturnComponents(modGlobals::ConnPtr());
  frmListPosted& w = forms::Form<frmListPosted>::instance();
  w.setIsCSRMode(csr);
  w.IDNum = admission;
  w.Form_Load();
  return &w;
}

}  // namespace

FITS_WINDOW(frmListPosted) { return postedList(false); }
FITS_WINDOW(frmListPosted_Supplies) { return postedList(true); }
// An admission with nothing posted.
FITS_STATE(frmListPosted_Empty) { return postedList(false, QStringLiteral("900104")); }

}  // namespace fits_posted_list
