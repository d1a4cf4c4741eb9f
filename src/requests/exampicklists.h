#pragma once
// The department exam pick lists: seven windows of one design (audiometry,
// CT scan, heart station, nuclear medicine, physical therapy, pulmonary,
// neurology), each a sorted check list of the department's active exams in a
// fixed-pitch font, a department box and a Close button.
//
// The chart fills each list when it initialises its order entry (the window is
// loaded hidden then and stays loaded), writes the text of its department
// entry into the department box and shows the window modally when the nurse
// checks that entry (chart/orderentry.h). Close puts the entry back unchecked
// in the chart's list of other departments and hides the window, so its check
// marks stay with the basket rows they made until the chart refills the list.
// Esc and the title bar's close box (only the neurology window has one) do the
// same; an unload by the program (of the hidden window) closes it for good.
//
// Checking an exam runs the exam's part of the request gate (still pending,
// processed today and not to be repeated: the mark comes off again at once;
// already carried by a basket row: nothing more happens), then the remarks
// dialog (Esc drops the pick: the mark comes off), the price for the
// patient's room class (not for audiometry) and one basket row whose LIST,
// STRING and INDEX name the item, so the chart's removal of the row puts it
// back. Clearing the mark takes the row of the item's text out again. A
// failing server call is reported; the mark comes off and the basket stays
// as it was.
//
// The window works on the chart it was handed (HandChart; the registration
// hands the loaded chart each time the chart reaches the window): its txtId,
// its basket mshflexOrders and its lstListOthers.

#include <QDialog>
#include <QPointer>
#include <QString>

class frmFinal;
class QLineEdit;
class QPushButton;

namespace controls {
class CheckList;
}

class ExamPickList : public QDialog {
  Q_OBJECT

 public:
  // The names of one member of the family.
  struct Design {
    const char* window;   // "frmCTfile"
    const char* caption;  // "CT Scan Examinations"
    const char* list;     // "lstListCT"
    const char* exit;     // "cmdCtexit"
    const char* deptBox;  // "txtCtdept"
    bool closeBox;        // a close box in the title bar
    const char* dept;     // "CT": the gate's department and the remarks' DeptID
    bool audiometry;      // no price, AMOUNT left alone and STAT empty
  };

  controls::CheckList* list() const { return list_; }
  QLineEdit* departmentBox() const { return deptBox_; }
  QPushButton* exitButton() const { return exit_; }

  // Close: every entry of the chart's lstListOthers whose text, trimmed, is
  // the department box's, trimmed, is taken out and the box's text added
  // again (unchecked, at its place); then the window hides.
  void Exit_Click();

  // The click on the check list, on its current item as the click left it.
  void List_Click();
  // ItemInOrders: whether a basket row's STRING is ItemText, exactly.
  void IsInOrders();
  // Takes the first basket row whose STRING is ItemText out (the only row is
  // blanked); nothing when none.
  void RemoveFromOrders();

  // The chart the window reads and fills; nothing is done without one.
  void HandChart(frmFinal& chart);
  frmFinal* chart() const;
  const Design& design() const { return design_; }

  // The text of the item clicked last, as the list holds it.
  QString ItemText;
  bool ItemInOrders = false;

 protected:
  explicit ExamPickList(const Design& design);
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The pick that failed or was refused: its mark comes off again.
  void dropPick();
  void addToBasket(int index);

  const Design& design_;
  QPointer<frmFinal> chart_;
  controls::CheckList* list_;
  QLineEdit* deptBox_;
  QPushButton* exit_;
};

class frmAudio : public ExamPickList {
  Q_OBJECT
 public:
  frmAudio();
  controls::CheckList* lstListAudio;
  QLineEdit* txtAUDept;
  QPushButton* cmdAUexit;
};

class frmCTfile : public ExamPickList {
  Q_OBJECT
 public:
  frmCTfile();
  controls::CheckList* lstListCT;
  QLineEdit* txtCtdept;
  QPushButton* cmdCtexit;
};

class frmHeart : public ExamPickList {
  Q_OBJECT
 public:
  frmHeart();
  controls::CheckList* lstListHS;
  QLineEdit* txtHSDept;
  QPushButton* cmdHSexit;
};

class frmNuclear : public ExamPickList {
  Q_OBJECT
 public:
  frmNuclear();
  controls::CheckList* lstListNuclear;
  QLineEdit* txtNUDept;
  QPushButton* cmdNUexit;
};

class frmPTFile : public ExamPickList {
  Q_OBJECT
 public:
  frmPTFile();
  controls::CheckList* lstListPT;
  QLineEdit* txtPtDept;
  QPushButton* cmdPTExit;
};

class frmRTfile : public ExamPickList {
  Q_OBJECT
 public:
  frmRTfile();
  controls::CheckList* lstListRTS;
  QLineEdit* txtRTdept;
  QPushButton* cmdRTExit;
};

class frmNeuRoExams : public ExamPickList {
  Q_OBJECT
 public:
  frmNeuRoExams();
  controls::CheckList* lstListNeuro;
  QLineEdit* txtNEDept;
  QPushButton* cmdNEexit;
};

namespace requests {
// Registers the seven windows with the chart (chart::SetPickListWindow).
void RegisterPickLists();
}  // namespace requests
