#pragma once
// The package picker: the recovery room's packages, the items of the one the
// nurse clicks with their stock, and on "Accept " the included items written
// into the caller's entry grid, priced and marked with the package code. The
// charge window and the receivable update open it the same way:
//
//   frmListPackage& picker = forms::Form<frmListPackage>::instance();
//   picker.setSourceGrid(mshflexEntry);        // receives the package rows
//   picker.setPackageGrid(mshflexPackageItems); // held only
//   forms::ShowModal(picker);
//
// It writes only into SourceGrid, and only on an accepted "Accept ": the
// first included item fills an empty first line, every other one is a new
// line (number with a leading blank, unit price = amount ÷ quantity, the
// package code in column 15). Refusals come before any write: nothing
// included, mixing under DontMixPackages (only line 1 is looked at), the
// package already on the grid.
//
// Under AllowZeroOnHand an item of a stock-keeping department without stock
// is told and left out; such an item, and one whose quantity is not above
// 0, cannot be taken in. A click on an item toggles it in or out (not under
// NoPackageItemExclude, which also hides the picture column);
// HidePackageItemPrice hides the amounts. Each showing starts afresh, as the
// first: no package chosen, no items, her keys in the list of packages.
//
// The package is the one the nurse chose (controls::ChosenRow): a click on
// it, or the arrow keys standing on it, shows its items and turns "Accept "
// on, as a click does; until then no package shows as chosen.

#include <QDialog>
#include <QSet>
#include <QString>

#include "platform/forms/vb.h"

class QLabel;
class QPushButton;

namespace controls {
class ChosenRow;
class FlexGrid;
class ImageList;
}  // namespace controls

namespace charges {
// PackageItemState: an item taken, an item left out.
inline const QString kItemIncluded = QStringLiteral("1");
inline const QString kItemLeftOut = QStringLiteral("2");
// A package item's unit price as the entry grid takes it: amount ÷ quantity,
// up to 15 significant digits ("83.3333333333333").
QString PackageUnitPrice(double amount, double quantity);
}  // namespace charges

class frmListPackage : public QDialog {
  Q_OBJECT
 public:
  frmListPackage();

  controls::FlexGrid* SourceGrid() const { return sourceGrid_; }
  void setSourceGrid(controls::FlexGrid* grid) { sourceGrid_ = grid; }
  controls::FlexGrid* PackageGrid() const { return packageGrid_; }
  void setPackageGrid(controls::FlexGrid* grid) { packageGrid_ = grid; }

  QLabel* lblPSI;
  // (0) "LIST OF PACKAGES", (1) the chosen package, (2) "Gross: " and its amount.
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  controls::FlexGrid* mshflexPackage;
  controls::FlexGrid* mshflexPackageItems;
  controls::ImageList* ImageList1;
  forms::ControlArray<QLabel> lblMessage{QStringLiteral("lblMessage")};
  // (0) and (2) the legend pictures, (1) the exit picture; each closes the window.
  forms::ControlArray<QLabel> imgLegend{QStringLiteral("imgLegend")};
  // (0) "Close", (1) "Accept ".
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};

  void Form_Load();
  void mshflexPackage_Click();
  void LoadPackageItems(const QString& code);
  void mshflexPackageItems_Click();
  bool NoItemSelected() const;
  bool PackageAlreadyAdded(const QString& code) const;
  void cmdOption_Click(int Index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The item list laid out empty, with its headings.
  void layItems();
  void accept_();
  void drawState(int row);
  controls::FlexGrid* sourceGrid_ = nullptr;
  controls::FlexGrid* packageGrid_ = nullptr;
  int packageRow_ = 0;
  // The package she chose in mshflexPackage.
  controls::ChosenRow* chosen_;
  // Item rows that may not be taken in (no stock, no quantity).
  QSet<int> locked_;
};
