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
// same; an unload by the program closes the window for good.

#include <QDialog>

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
  };

  controls::CheckList* list() const { return list_; }
  QLineEdit* departmentBox() const { return deptBox_; }
  QPushButton* exitButton() const { return exit_; }

  // Close: every entry of the chart's lstListOthers whose text, trimmed, is
  // the department box's, trimmed, is taken out and the box's text added
  // again (unchecked, at its place); then the window hides.
  void Exit_Click();

 protected:
  explicit ExamPickList(const Design& design);
  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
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
