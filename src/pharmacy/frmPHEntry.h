#pragma once
// "Pharmacy Request Entry": the medicines requested from the pharmacy for the
// chart's patient, one item per row of the request grid (RequestEntryGrid):
// code, description, dosage, quantity, amount, remarks and STAT. Entering a
// code looks the item up at the pharmacy ("20"), checks it (inactive, twice in
// the grid, pending, processed today, doses not yet administered, stock, high
// alert and refrigerated tags) and prices it (RequestPrice).
//
// Opened modally from the chart (F6) and from the pharmacy and supplies menu,
// which may open it under the STAT cash-basis bypass (StatBypassCashBasis):
// the STAT column is then skipped, new rows are STAT "Y" and Enter on the
// remarks ends the row. Load(chart) reads the settings afresh and lays the
// grid out; the window reads the chart's header boxes (txtId, txtPno, ...) as
// the patient and never changes them. A window opened again starts empty.
//
// Buttons cmdMedOption: 0 saves the complete rows as requests and prints the
// request form (SaveRequests), 1 closes (asking when rows were entered), 2
// (and F3) deletes the current row.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <optional>

#include "platform/forms/vb.h"

class QLabel;
class QPushButton;
#include "chart/actions.h"
#include "chart/frmFinal.h"

namespace controls {
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace pharmacy {

class RequestEntryGrid;

// The columns of a medicine request row.
namespace phcol {
enum : int {
  Number = 0,
  Code = 1,
  Description = 2,
  Dosage = 3,
  Quantity = 4,
  Amount = 5,
  Remarks = 6,
  Generic = 7,  // "1" requested by generic name, "0" brand (brand look-up), "" brand found in generic mode
  UnitPrice = 8,
  Stat = 9,
};
}  // namespace phcol

// What prices a brand item of the request grid.
struct PriceCase {
  bool isCompanyPrice = false;       // the setting IsCompanyPrice
  bool companyAccount = false;       // IsCompanyAccount of the admission
  std::optional<double> companyPrice;  // the item's company price row at "20", when there is one
  bool typed = true;                 // typed code (false: picked from the list)
  bool supplyRateBasePType = false;  // the setting SupplyRateBasePType
  QString admission;                 // the chart's admission number
  double priceIn = 0, priceOut = 0;  // the item's selling prices
};
// The company price of a company account (where the item has one); else, for
// a typed code under SupplyRateBasePType without company prices, the
// out-patient price for a registration ending in "B"; else the in-patient
// price. An item without a company price row is never priced by another item's.
double RequestPrice(const PriceCase& c);

// The tag banner of an item: "" when neither tag is set.
QString HighAlertBanner(bool highAlert, bool refrigerated);

// True when the admission is charged to another account than the patient's own (a company).
bool IsCompanyAccount(const QString& IDNum);

}  // namespace pharmacy

class frmPHEntry : public QDialog {
  Q_OBJECT
 public:
  frmPHEntry();
  ~frmPHEntry() override;

  // Opens on the chart's patient, reached `way` (the cash-basis gate its save
  // asks again): settings, grid, box on row 1 column 1.
  void Load(frmFinal& chart, chart::MedicineRequestWay way = chart::MedicineRequestWay::ChartKey);
  frmFinal* Chart() const { return chart_; }

  controls::FlexGrid* mshflexEntry;
  controls::GridEditor* txtEntry;
  QLabel* lblMessage;
  QLabel* lblNote;
  forms::ControlArray<QPushButton> cmdMedOption{QStringLiteral("cmdMedOption")};  // save, close, delete

  pharmacy::RequestEntryGrid& Entry() const { return *entry_; }

  // The company price last read.
  double LastCompanyPrice = 0;

  // True (after its message) when the item's earlier doses are not all
  // administered, or when the check itself failed (after the error).
  bool CheckUnusedMedClearance(const QString& Code);
  // The high-alert and refrigerated banner of the item in the box.
  void CheckHighAlertRefrigerated();

  void cmdMedOption_Click(int Index);
  // Saves the complete rows (one transaction); true when they were committed.
  bool SaveRequests();
  void PrintRequestForm();

 protected:
  // Esc and the window's close box ask as Close does; the program's own unloading does not.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // True when rows were entered and the nurse does not want to lose them.
  bool keepRows();
  bool CodeRule(int row, const QString& text);
  bool DosageRule(int row, const QString& text);
  bool QuantityRule(int row, const QString& text);
  bool StatRule(int row, const QString& text);
  // Refuses the item in the code column: the message, then the row dropped.
  bool refuse(const QString& message, int icon);
  void showWhole(const QString& code);
  // The stock at "20" of the row's own item; nullopt when its code names no stocked item.
  struct RowStock {
    double onHand = 0;
    QString name;
  };
  std::optional<RowStock> stockOfRow(int row);
  // A refused cell: the box emptied and laid over it again.
  void backTo(int row, int column);
  void deleteCurrentRow();
  void closeWindow();
  QString admission() const;

  QPointer<frmFinal> chart_;
  chart::MedicineRequestWay way_ = chart::MedicineRequestWay::ChartKey;
  pharmacy::RequestEntryGrid* entry_ = nullptr;
};
