// The medicine request window's save, close and request form: the complete
// rows written as request lines of the validated user in one transaction
// (under the STAT cash-basis bypass each followed by its audit line), then
// the pharmacy request form.

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/ordersave.h"
#include "chart/windows.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/validation.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/requestentrygrid.h"
#include "pharmacy/requestlines.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

using namespace pharmacy;

namespace phentry_save {
namespace {

// Title of every notice box the save shows when it refuses.
const QString kNotice = QStringLiteral("Notification");

}  // namespace
}  // namespace phentry_save

// Checks run in order: the chart still open, the request gates for PH, a description in the first
// row, then dosage and quantity on each described row. Only after all of them pass is the
// requesting doctor asked and the user validated. Returns true only once the lines are written,
// the form is printed when PrintPHCSRequest is set, and the window is closed.
bool frmPHEntry::SaveRequests() {
  if (!chart_) return false;
  frmFinal& chart = *chart_;
  const QString id = chart.txtId->text();
  if (!RequestGatesPass(chart, QStringLiteral("PH"))) return false;
  // Only row 1 is looked at here: an empty first description counts as no request at all.
  if (entry_->Cell(1, phcol::Description).isEmpty()) {
    forms::MsgBox(QStringLiteral("Please enter medicines to request."), forms::vbInformation, phentry_save::kNotice);
    return false;
  }
  for (int r = 1; r < mshflexEntry->Rows(); ++r) {
    const QString description = entry_->Cell(r, phcol::Description);
    if (description.isEmpty()) continue;
    // A dosage of only spaces counts as missing; the quantity is only checked for being empty.
    if (entry_->Cell(r, phcol::Dosage).trimmed().isEmpty()) {
      forms::MsgBox(QStringLiteral("Please provide dosage for ") + description + QLatin1Char('.'), forms::vbInformation,
                    phentry_save::kNotice);
      return false;
    }
    if (entry_->Cell(r, phcol::Quantity).isEmpty()) {
      forms::MsgBox(QStringLiteral("Please enter quantity to request for ") + description + QLatin1Char('.'),
                    forms::vbInformation, phentry_save::kNotice);
      txtEntry->dismiss();
      return false;
    }
  }
  chart::AskRequestingDoctor(chart);
  if (!ValidateRequestingUser()) return false;

  QList<RequestRow> rows;
  for (int r = 1; r < mshflexEntry->Rows(); ++r) {
    // A described row missing any cell of the layout's completeColumns is left out here rather
    // than refused.
    if (!entry_->CompleteRow(r)) continue;
    RequestRow row;
    row.code = entry_->Cell(r, phcol::Code);
    row.amount = entry_->Cell(r, phcol::Amount);
    row.quantity = entry_->Cell(r, phcol::Quantity);
    row.dosage = entry_->Cell(r, phcol::Dosage);
    row.remarks = entry_->Cell(r, phcol::Remarks);
    row.description = entry_->Cell(r, phcol::Description);
    row.generic = entry_->Cell(r, phcol::Generic).trimmed();
    // Under the bypass every line goes with STAT "Y", whatever its Stat cell holds.
    row.stat = modGlobals::StatBypassCashBasis ? QStringLiteral("Y") : entry_->Cell(r, phcol::Stat).trimmed();
    rows << row;
  }
  // When this returns false the window stays open with its rows, and nothing is printed.
  if (!WriteRequestLines(chart, QStringLiteral("PH"), rows, modGlobals::StatBypassCashBasis,
                         [&] { return chart::MedicineRequestCashBasis(chart, way_); }))
    return false;
  if (modGlobals::PrintPHCSRequest) PrintRequestForm();
  close();
  return true;
}

void frmPHEntry::PrintRequestForm() {
  if (chart_) PrintRequestFormOf(*chart_, QStringLiteral("PH"), QStringLiteral("PHARMACY REQUEST FORM"));
}

// Returns true when closing should be refused: row 1 has a description and she answers anything
// but Yes. With row 1 empty, nothing is asked.
bool frmPHEntry::keepRows() {
  return !entry_->Cell(1, phcol::Description).isEmpty() &&
         forms::MsgBox(QStringLiteral("You will lose entered requests. Do you want to close the window?"),
                       forms::vbYesNo | forms::vbExclamation, QStringLiteral("Confirmation")) != forms::vbYes;
}

void frmPHEntry::closeWindow() {
  if (!keepRows()) close();
}

void frmPHEntry::keyPressEvent(QKeyEvent* event) {
  // Escape is kept from QDialog's own handling and goes to cmdMedOption_Click with index 1, the
  // Close button as LayOutRequestWindow lays it out.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    cmdMedOption_Click(1);
    return;
  }
  QDialog::keyPressEvent(event);
}

void frmPHEntry::closeEvent(QCloseEvent* event) {
  // Only a close she starts from the window frame asks keepRows. A close() from code passes
  // unasked, whether after a save or from closeWindow, which has already asked.
  if (event->spontaneous() && keepRows()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}
