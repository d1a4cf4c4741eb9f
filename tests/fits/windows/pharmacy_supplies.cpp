// The supply request window with three rows entered and with none, and the
// request form reprint in both departments with a transaction open and for an
// admission without requests.
#include <QLineEdit>

#include "charges/charge_components.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "components/connected.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "fits/windows/pharmacy_chart.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmRequestReprint.h"
#include "pharmacy/register.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"

namespace fits_pharmacy_supplies {
namespace {


// Opens the reprint window for `revenue` on admission 900102, with PrintPHCSRequest set to 1
// first.
frmRequestReprint* reprintOf(fits::Session& session, const QString& revenue) {
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET PrintPHCSRequest = 1"));
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, QStringLiteral("900102"));
  frmRequestReprint& w = forms::Form<frmRequestReprint>::instance();
  // RevenueID must be set before Load, because Load is what reads the chart.
  w.RevenueID = revenue;
  w.Load(chart);
  // After the cell at row 2, column 1 is selected, the click handler is called directly so that
  // transaction's lines are shown.
  w.mshPerTransaction->setCurrentCell(2, 1);
  w.mshPerTransaction_Click();
  return &w;
}

}  // namespace
}  // namespace fits_pharmacy_supplies

using namespace fits_pharmacy_supplies;

FITS_WINDOW(frmCSREntry) {
  // IsShowAmount = 1 makes the amounts show on the rows entered below.
  modGlobals::ConnPtr()->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1"));
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, QStringLiteral("900101"));
  frmCSREntry& w = forms::Form<frmCSREntry>::instance();
  w.Load(chart);
  // Each row is four values, and Enter is sent after each one. Unlike the medicine rows, the
  // closing Y or N is part of the row itself. The second row's third value is empty.
  const char* rows[][4] = {
      {"501", "10", "FOR IV MEDICATIONS", "N"}, {"505", "1", "", "Y"}, {"503", "5", "STERILE", "N"}};
  for (const auto& r : rows)
    for (const char* text : r) {
      w.txtEntry->setText(QString::fromLatin1(text));
      forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
    }
  return &w;
}

// Same setup as frmRequestReprint_CS, only the revenue code differs.
FITS_WINDOW(frmRequestReprint_PH) { return reprintOf(session, QStringLiteral("PH")); }

FITS_WINDOW(frmRequestReprint_CS) { return reprintOf(session, QStringLiteral("CS")); }

// An admission without requests: nothing to reprint.
FITS_STATE(frmRequestReprint_Empty) {
  // Admission 900104, with RevenueID set to PH before Load. No row is clicked here.
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, QStringLiteral("900104"));
  frmRequestReprint& w = forms::Form<frmRequestReprint>::instance();
  w.RevenueID = QStringLiteral("PH");
  w.Load(chart);
  return &w;
}

// Opened, nothing entered yet.
FITS_STATE(frmCSREntry_Empty) {
  // Same admission as frmRequestReprint_Empty, with no values entered after Load.
  frmFinal& chart = fits_pharmacy::PharmacyChart(session, QStringLiteral("900104"));
  frmCSREntry& w = forms::Form<frmCSREntry>::instance();
  w.Load(chart);
  return &w;
}
