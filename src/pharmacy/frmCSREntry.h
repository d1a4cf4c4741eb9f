#pragma once
// "Central Supply Request Entry": the supplies requested from the central
// supply ("21", department "CS") for the chart's patient, one item per row of
// the request grid (RequestEntryGrid): code, description, quantity, amount,
// remarks and STAT. The supply twin of frmPHEntry: no dosage, no generic
// names, no "00" code; every code is looked up alike, checked (inactive,
// twice in the grid, pending, processed today, stock) and priced.
//
// Opened modally by the chart's CSR (F7 and the supplies menu), never under
// the STAT cash-basis bypass. Load(chart) reads the settings afresh and lays
// the grid out; a window opened again starts empty.
//
// Buttons cmdMedOption: 0 saves the complete rows as requests and prints the
// supply request form, 1 closes (asking when rows were entered), 2 (and F3)
// deletes the current row.

#include <QDialog>
#include <QPointer>
#include <QString>

#include "chart/frmFinal.h"
#include "platform/forms/vb.h"

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace pharmacy {

class RequestEntryGrid;

// The columns of a supply request row.
namespace cscol {
enum : int {
  Number = 0,
  Code = 1,
  Description = 2,
  Dosage = 3,  // never filled
  Quantity = 4,
  Amount = 5,
  Remarks = 6,
  UnitPrice = 7,
  Stat = 8,
};
}  // namespace cscol

// The supply request window on the chart's patient, modal; unloaded when it closes.
void OpenCSREntry(frmFinal& chart);

}  // namespace pharmacy

class frmCSREntry : public QDialog {
  Q_OBJECT
 public:
  frmCSREntry();
  ~frmCSREntry() override;

  void Load(frmFinal& chart);

  controls::FlexGrid* mshflexEntry;
  controls::GridEditor* txtEntry;
  QLabel* lblMessage;
  QLabel* lblNote;
  forms::ControlArray<QPushButton> cmdMedOption{QStringLiteral("cmdMedOption")};  // save, close, delete

  pharmacy::RequestEntryGrid& Entry() const { return *entry_; }

  // The company price last read; a later item without a company price is not priced by it.
  double LastCompanyPrice = 0;

  void cmdMedOption_Click(int Index);
  // Saves the complete rows (one transaction); true when they were committed.
  bool SaveRequests();

 protected:
  // Esc and the close box ask as Close does; the program's own unloading does not.
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool keepRows();
  bool CodeRule(int row, const QString& text);
  bool QuantityRule(int row, const QString& text);
  bool StatRule(int row, const QString& text);
  bool refuse(const QString& message, int icon);
  double price(const QString& code);
  void backTo(int row, int column);
  void deleteCurrentRow();
  QString admission() const;

  QPointer<frmFinal> chart_;
  pharmacy::RequestEntryGrid* entry_ = nullptr;
};
