#pragma once
// The typed request window: the nurse types an examination code (or the first
// letters of its name) into a grid for one section; each entry is found
// through the code search component, priced by the patient's room class,
// tested against the grid, the chart's basket, the request history and the
// laboratory profiles, and completed through the remarks dialog. Accept hands
// the rows to the chart's order basket and the profile members to the chart's
// profile list; Exit leaves both alone. The window writes nothing to the
// server.
//
//   frmRequest& w = forms::Form<frmRequest>::instance();
//   w.setWindowTitle(caption);
//   w.txtDept->setText(dept);
//   w.setDepartment(dept);
//   w.OrderBasket = chart.mshflexOrders;  ...           // what the chart hands over
//   forms::ShowModal(w);                                // Accept and Exit unload it
//
// `Department` decides the default exempt columns, the quantity step and the
// department first given to the remarks dialog; `txtDept` everything else
// (search kind, checks, profiles, the basket's DEPT).
//
// The window knows nothing of the chart: what it reads and fills there comes
// as the members below (requests/chartdialogs.cpp sets them). Without them the
// window still works on its own grids: no basket check, no hand-over.

#include <QDialog>
#include <QHash>
#include <QString>
#include <array>
#include <functional>

#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmRemarks;

namespace controls {
class CheckList;
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace requests {

// The entry grid's columns.
namespace reqcol {
enum : int {
  Code = 1,
  Description = 2,
  Qty = 3,
  Amount = 4,
  Section = 5,
  Stat = 6,
  Remarks = 7,
  Specimen = 8,
  Transplant = 9,
  Dialysis = 10,
  AMPickUp = 11,
  Portable = 12,
  Reason = 13,
};
}  // namespace reqcol

// The entry grid's heading (38 blanks after DESCRIPTION) and the profile list's.
inline const QString kRequestEntryFormat =
    QStringLiteral(" |<CODE|<DESCRIPTION                                      |<QTY|<AMOUNT|<SECTION|STAT|<REMARKS");
inline const QString kRequestProfileFormat =
    QStringLiteral(" |<ExamID|<ExamName                         |<ProfileID|<ProfileName                      ");

// The exempt columns of a section: QTY editable for the sections that take a
// quantity, the STAT column added as the fifth entry when `statBypass`.
std::array<int, 8> DefaultExemptColumns(const QString& department, bool statBypass);
// After a laboratory, x-ray or ultrasound exam: QTY editable when its maximum
// quantity is above 1; the STAT entry (the fifth) kept as it was.
void SetExemptByMaximum(std::array<int, 8>& exempt, double maximum);

// What Enter on QTY makes of the typed text: the quantity to store, or the
// message that refuses it. `maximum` 0: no upper limit.
struct QuantityCheck {
  int quantity = 0;    // > 0 when accepted
  QString message;     // the refusal, empty when accepted
};
QuantityCheck CheckQuantity(const QString& typed, double maximum);

}  // namespace requests

class frmRequest : public QDialog {
  Q_OBJECT
 public:
  frmRequest();

  QString Department() const { return department_; }
  void setDepartment(const QString& department);

  QLineEdit* txtDept;
  controls::FlexGrid* mshflexEntry;
  controls::GridEditor* txtEntry;
  QGroupBox* fraMessage;
  QLabel* lblMessage;
  controls::FlexGrid* mshflexProfileList;
  QGroupBox* fraReq;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // 0 Accept, 1 Exit, 2 Delete

  // --- What the chart hands over ---------------------------------------------------
  // The chart's order basket (DEPT in column 1, CODE in column 2).
  controls::FlexGrid* OrderBasket = nullptr;
  // The chart's profile list (ExamID, ExamName, ProfileID, ProfileName).
  controls::FlexGrid* ChartProfileList = nullptr;
  // The chart's laboratory list: a basket row a profile takes out goes back there unchecked.
  controls::CheckList* LaboratoryList = nullptr;
  // The chart's admission (its txtId).
  QString AdmissionNumber;
  // Sets the remarks dialog up for the chart (its admission, its caption's
  // tags) before the window sets the exam and shows it. Unset: no admission.
  std::function<void(frmRemarks&)> PrepareRemarks;

  // --- Row routines ---------------------------------------------------------------
  void PutTextBox(int Col, int Row);
  bool ExcemptCol(int Col) const;
  bool CompleteRow(int Row) const;
  void AddRow(int Row);
  // The code in another row of the grid (the last row and the current row not compared).
  bool Check_Code(const QString& Code) const;
  // The section and code already in the chart's basket.
  bool Check_OrderList(const QString& Code) const;
  // F3: the first row's columns 1 to 12 emptied, any other row removed; the
  // box to the last row's CODE. A profile row's members leave the profile list.
  void DeleteRow(int Row);
  // Anything in columns 1 to 13 of the row (blanks aside).
  bool QualifiedRow(int Row) const;
  // The window's profile members appended to the chart's profile list.
  void Copy_ProfileList();
  // 0 Accept, 1 Exit, 2 Delete.
  void cmdOption_Click(int Index);

  // What AMOUNT held when the code step ended for the row's code.
  QString UnitRate(int Row) const;

  // The exempt-column list; the first six entries are consulted.
  std::array<int, 8> ExcemptCols{};
  std::array<int, 8> ColMaxLength{0, 10, 45, 2, 6, 3, 1, 100};

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Form_Load();
  void Form_Activate();
  bool onEnter(int row, int col, const QString& text);
  bool CodeStep(int row, const QString& typed);
  bool QtyStep(int row, const QString& typed);
  bool StatStep(int row, const QString& typed);
  void emptyRow(int row);
  bool laboratoryProfileRules(int row, const QString& code, bool isProfile);
  bool remarks(int row, const QString& code);
  void removeRow(int row);

  QString department_;
  bool statBypass_ = false;
  bool lostToModal_ = false;
  QHash<QString, QString> unitRates_;  // by trimmed code: a code is in one row only
};
