#pragma once
// "Post Returned Medicines" / "Post Returned Supplies": the nurse gives back
// medicines or supplies issued to the chart's patient on charge slips. One
// entry row per item: the item is picked from what the patient may still
// return (the look-up button beside Code, or Enter there), the row is filled
// from the drug data component and the issue, the quantity returned is typed
// (or counted with the spinner) and checked against what was issued, and the
// amount follows. Post validates the user, posts every ready row under one
// credit memo and prints the memo (returnposting.h). A posting refused
// because a row asks for more than now remains of its issue leaves the entry
// showing what remains.
//
// Opened only from the pharmacy and supplies menu (ShowReturns below), which
// sets the mode and the admission number; without a patient the window opens
// inert (blank header, grid disabled: only List of Posted and Close work).
//
// The grid (flexMSEntry, columns by returns::col): 0 Charge Slip, 1 Code,
// 2 Product Description, 3 Qty. Issued, 4 Qty. Returned, 5 Stock, 6 Amount,
// 7 Remarks/Reason; hidden 8 selling price, 10 unit amount of the issue
// (9 and 11 stay blank). The floating box txtEntry opens only on Code (with
// the look-up button cmdEntry), Qty. Returned (with the spinner UpDown) and
// Remarks/Reason. The keyboard cycle of a row is Code, Qty. Returned, then
// Code of the next row; Remarks/Reason is reached with the mouse and is not
// sent with the posting. Tab and Shift+Tab go from the box (or the grid) to the
// buttons below it and round, the box no stop of its own; the grid reached so
// opens its current cell. Alt+L, the letter of the frame "&List of Requests",
// takes her there too; List of Posted has no letter and is reached by Tab.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "platform/forms/openers.h"
#include "platform/forms/vb.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls {
class FlexGrid;
class UpDown;
}  // namespace controls

namespace returns {

namespace col {
enum : int {
  ChargeSlip = 0,
  Code = 1,
  Description = 2,
  QtyIssued = 3,
  QtyReturned = 4,
  Stock = 5,
  Amount = 6,
  Remarks = 7,
  SellingPrice = 8,
  UnitAmount = 10,
};
}  // namespace col

inline constexpr int kEntryRows = 31;  // the heading row and 30 entry rows
inline constexpr int kEntryCols = 12;

// The spinner of Qty. Returned: up gives the box's value rounded to a whole
// number (halves to the even one) plus one; down, while that rounded value is
// above 0, the value less one (so 2.5 gives 1.5); else nothing changes. The
// box holds five characters, so up stops at 99999.
QString SpinUp(const QString& box);
QString SpinDown(const QString& box);

// The key filter of the box by column: Code takes no key (its code comes only
// from the lists); Qty. Returned and Amount take digits, one point and
// Backspace (a point is dropped where `kept`, the box's text less what the key
// replaces, already holds one: the cell holds the number the amount and the
// posting read); the other columns take every key upper-cased. The character
// code to type, 0 to drop it.
int FilterKey(int column, int keyAscii, const QString& kept = QString());
// Pasted text through the same filter, key by key.
QString FilterText(int column, const QString& text);

// The Amount of a row: the unit amount times the quantity returned, with two
// decimals; nothing while no quantity is typed (a pick on a new row).
QString ReturnedAmount(const QString& unitAmount, const QString& quantity);

// The widths in twips of the twelve entry columns for a grid W twips wide:
// one unit is a sixteenth of W, kept so that the visible columns fill W.
QVector<int> EntryColumnWidths(int gridTwips);

}  // namespace returns

class frmReturn : public QWidget {
  Q_OBJECT
 public:
  frmReturn();
  ~frmReturn() override;

  // Set by the opener before Form_Load.
  void setIsCSRMode(bool on) { isCSRMode_ = on; }
  bool IsCSRMode() const { return isCSRMode_; }
  QString PatientID;
  int ReturnOrAdjustment = 0;
  int InorOut = 0;

  QGroupBox* Frame1;  // "Patient Information"
  forms::ControlArray<QLabel> lblPatInfo{QStringLiteral("lblPatInfo")};
  forms::ControlArray<QLabel> Label1{QStringLiteral("Label1")};
  QGroupBox* fraList;  // "&List of Requests"
  controls::FlexGrid* flexMSEntry;
  QLineEdit* txtEntry;
  QToolButton* cmdEntry;
  controls::UpDown* UpDown;
  controls::FlexGrid* mshflexReturnDrugs;  // the posting list, never shown
  QPushButton* cmdClearRow;
  QPushButton* cmdPosted;
  QPushButton* cmdSave;
  QPushButton* cmdPrintSave;
  QPushButton* cmdClose;

  // Sets the window up for PatientID: captions, grids, header, the credit
  // memo number. A failing look-up is reported and leaves the window inert.
  void Form_Load();

  // The row rules.
  bool IsRowEmpty(int Row) const;
  bool IsRowReady(int Row) const;
  bool HasEntries() const;
  QString GetTotalAmount() const;
  void BuildPostingList();
  void ClearEntries();
  bool ExcemptCol(int Col) const;
  int FindItemRow(const QString& code, const QString& chargeSlip) const;
  QString GetActualAmount(const QString& chargeSlip, const QString& itemCode) const;
  void PutTextBox(int Row, int Col, int kind, int maxLength);

  // The handlers (public: the tests drive them as the nurse's keys and clicks do).
  void flexMSEntry_Click();
  void flexMSEntry_EnterCell();
  void flexMSEntry_GotFocus();
  void flexMSEntry_KeyDown(int& KeyCode, int Shift);
  void flexMSEntry_Scroll();
  void txtEntry_KeyDown(int& KeyCode, int Shift);
  void txtEntry_KeyPress(int& KeyAscii);
  void txtEntry_DblClick();
  void cmdEntry_Click();
  void UpDown_DownClick();
  void UpDown_UpClick();
  void cmdClearRow_Click();
  void cmdClose_Click();
  void cmdPosted_Click();
  // Post: validation, the posting of every ready row, the credit memo slip.
  void cmdPrintSave_Click();
  // The hidden Save: the posting without validation or print.
  void cmdSave_Click();
  // Posts the rows of the posting list under one credit memo number. False
  // when the posting was refused: a row asked for more than remains of its
  // issue (another station returned some meanwhile); nothing was posted.
  bool PostReturnedItems();

  // Writes the credit memo label; a changed caption clears the entry.
  void setCreditMemoCaption(const QString& caption);

  bool PostingStarted = false;
  bool ReturnsPosted = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openCurrentCell();
  void hideEditors();
  void focusGrid();
  void lookUp();
  void accept();
  void fillRow(int row, const QString& code, const QString& pickSlip);
  void reloadRemaining();
  void refuseOverReturns(const QStringList& refused);
  void applyEnables();
  void setHeader(int index, const QString& value);
  void clearHeader();
  int columnRoom();
  void formatPostingList();
  QString kind() const;
  QString stockLocation() const;
  QString creditCode() const;

  bool isCSRMode_ = false;
  bool ClickOnFocus = false;
  bool MoveNextCol = false, MovePrevCol = false, MoveRowUp = false, MoveRowDown = false, MovePageUp = false,
       MovePageDown = false;
  bool MovedUp = false, MovedDown = false;
  int EditorKind[returns::kEntryCols] = {};
  int EditorMaxLength[returns::kEntryCols] = {};
  QList<int> ExcemptCols;
  bool quietFocus_ = false;  // the grid takes the focus back from the box: no moves run
};

namespace pharmacy {

// The returns button of the pharmacy and supplies menu: the window in central
// supply (true) or pharmacy mode on that admission, shown modally.
void ShowReturns(bool isCSRMode, const QString& PatientID);

namespace windows {
// The list of what was posted to an admission (List of Posted); set by the
// window that lists them. Until then the button opens nothing.
inline constexpr forms::OpenerKey<void(bool isCSRMode, const QString& IDNum)> frmListPosted{"frmListPosted"};
}  // namespace windows

}  // namespace pharmacy
