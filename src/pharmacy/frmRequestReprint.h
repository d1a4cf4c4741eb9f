#pragma once
// "REQUEST FORM REPRINTING": the medicine ("PH") or supply ("CS") request
// transactions of the chart's admission, newest first, and the items of the
// one the nurse chose (a click, or the arrow keys standing on it:
// controls::ChosenRow); Reprint validates a user and prints that transaction's
// request form again as a "DUPLICATE COPY". The form printed is always the one
// whose items are on screen: reading the list again, or a transaction without
// items, empties the detail list and shows no transaction chosen, and Reprint
// then asks for a selection.
//
// Opened modally by the pharmacy and supplies menu (RevenueID, then Load).

#include <QDialog>
#include <QPointer>
#include <QString>

#include "chart/frmFinal.h"

class QPushButton;
class QGroupBox;

namespace controls {
class ChosenRow;
class FlexGrid;
}  // namespace controls

namespace pharmacy {
// The reprint window on the chart's admission for "PH" or "CS", modal; unloaded when it closes.
void OpenRequestReprint(frmFinal& chart, const QString& revenueId);
}  // namespace pharmacy

class frmRequestReprint : public QDialog {
  Q_OBJECT
 public:
  frmRequestReprint();

  QString RevenueID;
  // Lays both lists out and reads the transactions.
  void Load(frmFinal& chart);

  QGroupBox* fraPerTransaction;
  QGroupBox* fraDetailed;
  controls::FlexGrid* mshPerTransaction;
  controls::FlexGrid* mshDetailed;
  QPushButton* cmdPrint;
  QPushButton* cmdClose;

  // The transaction whose items the detail list shows ("" when none).
  QString ShownTransaction() const { return shown_; }

  void mshPerTransaction_Click();
  void cmdPrint_Click();

 private:
  void readTransactions();
  void clearDetails();
  void layOutTransactions();

  QPointer<frmFinal> chart_;
  QString shown_;
  // The transaction she chose in mshPerTransaction.
  controls::ChosenRow* chosen_;
};
