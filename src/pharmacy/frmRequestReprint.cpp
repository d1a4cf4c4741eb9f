/*
 * Lists the request transactions of one revenue for the chart's patient id and shows the items of
 * the chosen one, so that its request form can be printed again. Both lists come from the same
 * stored procedure; its third argument selects the transaction list (1) or one transaction's items
 * (0). ChosenRow tracks the chosen transaction by the hidden fifth column and clears the item list
 * when none is chosen. shown_ links the two lists: it is set only when items were read, emptied
 * along with them, and Reprint prints only that transaction. Load must follow setting RevenueID.
 */
#include "pharmacy/frmRequestReprint.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "core/modGlobals.h"
#include "core/validateduser.h"
#include "pharmacy/requestlines.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace pharmacy {

namespace frmrequestreprint {
namespace {

// The format strings name the header cells. The transaction list's hidden fifth column is added
// after its format, in layOutTransactions.
const QString kTransactionsFormat =
    QStringLiteral("<# |<Date/Time Requested |<Requesting Nurse    |<No. of Items  ");
const QString kDetailsFormat =
    QStringLiteral("<# |<Code |<Description    |<Frequency   |<Quantity  |<Remarks");

// Widths go to columns 0, 1, 2 and so on, in order. A width of 0 hides a column, as with the "#"
// column 0.
void setReprintWidths(controls::FlexGrid* grid, std::initializer_list<int> widths) {
  int c = 0;
  for (int w : widths) grid->setColWidth(c++, w);
}

}  // namespace
}  // namespace frmrequestreprint

// RevenueID must be set before Load, which reads it both to fetch and to lay out. The single
// instance is unloaded after the modal run.
void OpenRequestReprint(frmFinal& chart, const QString& revenueId) {
  frmRequestReprint& w = forms::Form<frmRequestReprint>::instance();
  w.RevenueID = revenueId;
  w.Load(chart);
  forms::ShowModal(w);
  forms::Form<frmRequestReprint>::unload();
}

}  // namespace pharmacy

using namespace pharmacy;
using namespace pharmacy::frmrequestreprint;

frmRequestReprint::frmRequestReprint() {
  setObjectName(QStringLiteral("frmRequestReprint"));
  setWindowTitle(QStringLiteral("REQUEST FORM REPRINTING"));
  fraPerTransaction =
      forms::Frame(this, QStringLiteral("fraPerTransaction"), QStringLiteral("List of Requests (per transaction)"));
  mshPerTransaction = forms::Make<controls::FlexGrid>(fraPerTransaction, QStringLiteral("mshPerTransaction"));
  fraDetailed = forms::Frame(this, QStringLiteral("fraDetailed"), QStringLiteral("Detailed list"));
  mshDetailed = forms::Make<controls::FlexGrid>(fraDetailed, QStringLiteral("mshDetailed"));
  (new QVBoxLayout(fraPerTransaction))->addWidget(mshPerTransaction);
  (new QVBoxLayout(fraDetailed))->addWidget(mshDetailed);
  cmdPrint = forms::Button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Reprint"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraPerTransaction, 1);
  layout->addWidget(fraDetailed, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addLayout(forms::ButtonRow({cmdPrint, cmdClose}));
  layout->addLayout(buttons);
  resize(forms::TwipsToPixels(12200), forms::TwipsToPixels(7600));

  // A transaction is known by its number (column 4); none chosen, no items shown.
  chosen_ = new controls::ChosenRow(*mshPerTransaction, [this] { clearDetails(); }, {4});
  forms::On(mshPerTransaction, &controls::FlexGrid::Click, this, [this] { mshPerTransaction_Click(); });
  forms::On(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
}

void frmRequestReprint::layOutTransactions() {
  // The chosen transaction is forgotten before the grid is cleared, so ChosenRow never refers to a
  // row that no longer holds it.
  chosen_->Forget();
  mshPerTransaction->Clear();
  // The format covers four columns. The fifth, added after it with width 0, carries the
  // transaction number out of sight; both ChosenRow and the item query read it.
  mshPerTransaction->setCols(4);
  mshPerTransaction->setFormatString(kTransactionsFormat);
  mshPerTransaction->setRows(2);
  mshPerTransaction->setCols(5);
  setReprintWidths(mshPerTransaction, {0, 4000, 4000, 1200, 0});
}

void frmRequestReprint::clearDetails() {
  // Emptying shown_ is what makes Reprint refuse until a transaction's items are read again.
  shown_.clear();
  mshDetailed->Clear();
  mshDetailed->setCols(6);
  mshDetailed->setFormatString(kDetailsFormat);
  mshDetailed->setRows(2);
  // Column 3 (Frequency) is hidden for central supply by giving it width 0.
  setReprintWidths(mshDetailed, {0, 1000, 5000, RevenueID == QLatin1String("CS") ? 0 : 1300, 1500, 2000});
}

void frmRequestReprint::Load(frmFinal& chart) {
  chart_ = &chart;
  layOutTransactions();
  clearDetails();
  // Only the read is trapped; the grids are already laid out empty if it fails.
  forms::Trapped([this] { readTransactions(); });
}

void frmRequestReprint::readTransactions() {
  // A list read again shows no transaction's items until one is clicked.
  clearDetails();
  layOutTransactions();
  // The final argument 1 asks for the transaction list of this revenue and patient id.
  auto rs = modGlobals::Conn().Execute(QStringLiteral("STATION..GetRequestByRevenueID ") + ado::Quote(RevenueID) +
                                       QLatin1Char(',') + ado::Quote(chart_->txtId->text()) +
                                       QStringLiteral(", 1"));
  // An empty result leaves the blank two-row layout. The widths are set again after the data is
  // bound.
  if (!rs->Eof()) {
    mshPerTransaction->setDataSource(*rs);
    setReprintWidths(mshPerTransaction, {0, 4000, 4000, 1200, 0});
  }
  rs->Close();
}

void frmRequestReprint::mshPerTransaction_Click() {
  // The transaction clicked, or the one the keys left her on.
  if (!chosen_->Choose()) return;
  const int row = mshPerTransaction->Row();
  // Row 0 is the header.
  if (row < 1) return;
  const QString transaction = mshPerTransaction->TextMatrix(row, 4);
  clearDetails();
  // A row without a transaction number, such as the blank row of an empty list, shows no items.
  if (transaction.isEmpty()) return;
  try {
    // Argument 0 with the transaction number asks for that transaction's items.
    auto rs = modGlobals::Conn().Execute(QStringLiteral("STATION..GetRequestByRevenueID ") + ado::Quote(RevenueID) +
                                         QLatin1Char(',') + ado::Quote(chart_->txtId->text()) +
                                         QStringLiteral(", 0,") + ado::Quote(transaction));
    if (!rs->Eof()) {
      mshDetailed->setDataSource(*rs);
      setReprintWidths(mshDetailed, {0, 1000, 5000, RevenueID == QLatin1String("CS") ? 0 : 1300, 1500, 2000});
      // shown_ is set only once items have arrived, so a transaction without items stays
      // unavailable to Reprint.
      shown_ = transaction;
    }
    rs->Close();
  } catch (const std::exception&) {
    // The items could not be read: none are shown, so none can be reprinted.
  }
}

void frmRequestReprint::cmdPrint_Click() {
  forms::Trapped([this] {
    // Both must hold: a transaction's items are on screen, and the detail row the cursor stands on
    // has a code.
    if (shown_.isEmpty() || mshDetailed->TextMatrix(mshDetailed->Row(), 1).isEmpty()) {
      forms::MsgBox(QStringLiteral("Please select request transaction to reprint."), forms::vbInformation,
                    QStringLiteral("Notification"));
      return;
    }
    // A user must validate first; cancelling leaves everything as it was.
    if (!core::ValidatedUser({})) return;
    PrintRequestFormOf(*chart_, RevenueID,
                       RevenueID == QLatin1String("PH") ? QStringLiteral("PHARMACY REQUEST FORM")
                                                        : QStringLiteral("CENTRAL SUPPLIES REQUEST FORM"),
                       shown_);
    // Reading the list again clears the items and shown_, so each reprint needs a fresh choice.
    readTransactions();
  });
}
