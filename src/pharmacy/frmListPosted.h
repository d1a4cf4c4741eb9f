#pragma once
// "List of Posted Medicines" / "List of Posted Supplies": what was posted to
// one admission from the pharmacy or the central supply (issues, revoked
// charges, returns) with the totals, and the reprint of a return's credit
// memo. Opened by the returns window's List of Posted button, which sets the
// mode and the admission; the list is read once, when the window loads.
//
// The grid (flexMSHList) shows the drug data component's list field by field:
// column 1 the reference (the credit memo of a return), 5 the kind ("ISSUED",
// "ADJUSTED", "Returned"), 7 the amount, 13 a note shown as the tool tip of
// the row under the mouse. A click on a "Returned" row enables Reprint CM (as
// the arrow keys leaving her on it do), which reprints the memo of the row
// the nurse chose (a click, her keys), never of a row the list's reading made
// current; only her row shows as chosen, and the window read again (opened
// again) shows none and waits for a new choice.
//
// The find box and the Print List and Drug Profile buttons are hidden: the
// window only ever lists the admission it was opened for.

#include <QString>
#include <QWidget>

#include "platform/ado/ado.h"
#include "platform/forms/vb.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class ChosenRow;
class FlexGrid;
}

namespace pharmacy {
// The totals of a posted list as ShowTotals adds them: "ISSUED" rows (any
// case) are posted, "ADJUSTED" adjusted, any other kind returned; amounts
// may carry thousands separators.
struct PostedTotals {
  double Posted = 0, Returned = 0, Adjusted = 0;
  double Total() const { return Posted - Adjusted - Returned; }
};
void AddPostedRow(PostedTotals& totals, const QString& kind, const QString& amount);
}  // namespace pharmacy

class frmListPosted : public QWidget {
  Q_OBJECT
 public:
  frmListPosted();
  ~frmListPosted() override;

  void setIsCSRMode(bool on) { isCSRMode_ = on; }
  QString IDNum;

  ado::RecordsetPtr PostedList;
  double TotalPosted = 0, TotalReturned = 0, TotalAdjusted = 0;

  forms::ControlArray<QLabel> lblPatInfo{QStringLiteral("lblPatInfo")};
  QGroupBox* fraList;
  controls::FlexGrid* flexMSHList;
  QPushButton* cmdPrint;
  QPushButton* cmdClose;
  QLabel *lblTotalPosted, *lblTotalReturn, *lblAdjusted, *lblTotal, *lblDiscount;
  QLineEdit* txtFind;
  QPushButton* cmdFind;
  QPushButton* cdmPrintPosted;
  QPushButton* cmdDrugProfile;
  QCheckBox* chkSenior;

  void Form_Load();
  void cmdFind_Click();
  void FormatListGrid();
  void ClearPatientInfo();
  void ShowTotals();
  void SetSelectionColors(controls::FlexGrid* Grid, bool Active);
  void ReprintSlip(const QString& AdmissionNumber, const QString& RefNum, int SlipKind);
  void flexMSHList_Click();
  void flexMSHList_MouseMove();
  void cmdPrint_Click();
  void cdmPrintPosted_Click();
  void cmdDrugProfile_Click();
  void cmdClose_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isCSRMode_ = false;
  controls::ChosenRow* chosen_;
};

namespace pharmacy {
// The returns window's List of Posted: the list of that admission in central
// supply (true) or pharmacy mode, shown modally.
void ShowListPosted(bool isCSRMode, const QString& IDNum);
}  // namespace pharmacy
