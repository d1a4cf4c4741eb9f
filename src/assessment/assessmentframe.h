#pragma once
// The frame both assessment windows share: the patient header, the
// departments the nurse may assess for, the entry grid (the charge-entry grid
// engine, charges::ChargeEntryGrid, configured by the window), the prompt,
// the list of the admission's assessments with their status, and the buttons.
// frmCashAssessment and frmAssessmentClinical are this frame with their own
// Config: caption, grid columns and prompts, the status procedure, the texts
// of their buttons.
//
// The chart opens either window through the opener registered in
// assessment/register.cpp (OpenAssessment), which fills the header, the
// department list and lblDeptCode from the chart's hand-over and shows the
// window modelessly. The window then serves that admission: what it sends and
// prints about the patient (Patient) is taken when the opener fills it,
// never from the shared current patient later.
//
// Loading (the first reference) reloads the settings and lays out an empty
// grid; showing or activating the window reloads the status list
// (Get_Charges). F3 deletes the current line; Up and Down refuse a line that
// lacks what the column needs (MayMoveTo); an apostrophe typed anywhere is
// dropped. Save, Reprint and Revoke: assessment/assessmentsave.h.

#include <QHash>
#include <QStringList>
#include <QWidget>

#include "chargeentry/entrywindow.h"

namespace assessment {

class AssessmentFrame : public QWidget, public charges::EntryWindowParts {
  Q_OBJECT
 public:
  // What sets one window apart from the other.
  struct Config {
    QString objectName;
    QString caption;
    QString listCaption;
    // Columns of the entry grid and the prompts its columns show.
    int columns = 15;
    QHash<int, QString> prompts;
    // The status procedure and what follows the admission number in its call.
    QString statusProcedure;
    QVariantList statusArguments;
    // Width of each column of the status list (twips); column 5 (the amount)
    // only while amounts are shown.
    QList<int> listWidths;
    // The Delete button: the refusal on an empty line, the question and its title.
    QString deleteEmpty;
    QString deleteQuestion;
    QString deleteTitle;
    // The question Exit asks before the window goes ("": none); with
    // `exitAsksWithLinesOnly`, only while lines are entered, which would go with it.
    QString exitQuestion;
    bool exitAsksWithLinesOnly = false;
    // The clinical departments' window: its own texts, the requesting doctor, the lines' remarks.
    bool clinical = false;
  };

  ~AssessmentFrame() override;

  // The patient of the admission the window serves, as the opener found it.
  struct PatientValues {
    QString IDNum, HospNum, Name, PatientType, RoomClassID, Membership, ADMType, Guarantor, RoomID;
  };
  PatientValues Patient;
  // Takes the patient values from the header and the shared state (the opener, as it fills the window).
  void TakePatient();

  const Config& config() const { return config_; }

  // The patient header (the boxes: PatientHeaderBoxes), filled by the opener.
  // The rest of the window (EntryWindowParts): Command1 is Save, Ignore,
  // Exit, Refresh, Delete; fraList the admission's assessments with their status.
  charges::PatientHeader* fraHeader;
  QGroupBox* Frame1;
  QGroupBox* fraCharges;
  QPushButton* cmdCDF;

  // Empties the grid to one line and reloads the settings; the list waits for Get_Charges.
  virtual void Form_Load();
  // Reloads the status list of the admission in txtId; the line the nurse
  // chose stays chosen and current, or, gone, Reprint and Revoke go off.
  // Errors reach the caller.
  void Get_Charges();

  // A click on the status list (or her arrow keys in it): the line is her
  // choice, what Reprint, Revoke and Enter act on; it arms Reprint (with
  // IsPrintChargeSlip) and Revoke.
  void mshflexList_Click();
  // Command1(1): one empty line left.
  void Ignore();
  // Command1(2): the window unloads (after its question, where it asks one).
  void Exit();
  // Command1(4): the current line removed (line 1 of one emptied), the lines renumbered.
  void DeleteLine();
  // Shows the CDF figures of the window's admission (frmCdfViewing), modally.
  void cmdCDF_Click();

 protected:
  explicit AssessmentFrame(Config config);
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void activated();
  void FillList();

  Config config_;
  QWidget* watchedSubWindow_ = nullptr;
};

// Up and Down in the entry grid of either window: may the box go from
// `column` of the current line to the same column of `targetRow`? Not past the
// department column on a line without one, nor past the description on a line
// without an item, nor into the unit price unless the target line's
// department is "MD" or IsAllowEditAmount is set.
bool MayMoveTo(const charges::ChargeEntryGrid& entry, int targetRow, int column);

// The chart's opener of an assessment window: fills it from the hand-over
// and shows it modelessly (an MDI child, or a maximized window of its own).
// Open for another admission, the window unloads first; with lines entered
// it asks its exit question, and No leaves it as it is and opens nothing.
void OpenCashAssessment(const chart::HandOver& handOver);
void OpenClinicalAssessment(const chart::HandOver& handOver);

}  // namespace assessment
