#pragma once
// The chart: the work window of one patient, opened from the patient list.
// A header with the admission's data, the main tabs (send requests, request
// status, results, vital signs, nurse's notes, profile, clinical summary,
// operating-room schedule), the action buttons on the right and the back
// button. Other windows read and write its header boxes directly: while it is
// open it holds the current patient's displayed data.
//
// The header is not loaded while the chart opens: Timer1 (1 ms) loads it once
// the window is on screen, and any window may start Timer1 to reload it.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "core/namedpatient.h"
#include "core/storedrecord.h"
#include "platform/controls/textarea.h"
#include "platform/forms/vb.h"

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;

namespace controls {
class CheckList;
class DatePicker;
class DayView;
class FlexGrid;
class ImageList;
class MonthView;
}  // namespace controls

class frmFinal : public QWidget, public core::NamesPatient {
  Q_OBJECT

 public:
  frmFinal();
  ~frmFinal() override;

  // The patient its header shows (txtId, txtPno).
  core::PatientNumbers NamedPatient() const override;

  // --- Header ----------------------------------------------------------------
  QFrame* fraHeader;
  QLineEdit* txtPatient;
  QLineEdit* txtId;
  QLineEdit* txtDob;
  QLineEdit* txtAge;
  QLineEdit* txtSex;
  // Two guarantors' names joined run on over two lines: a box of its own kind.
  QLabel* txtPxAccount;
  QLineEdit* txtDoctor2;
  QLineEdit* txtPno;
  QLineEdit* txtStatus;
  QLineEdit* txtHt;
  QLineEdit* txtBloodType;
  QLineEdit* txtDiagnosis;
  QLineEdit* txtDateAdmitted;
  QLineEdit* txtRoom;
  QLineEdit* txtAdiet;
  QLineEdit* txtWt;
  // Filled and read like the others but never seen.
  QLineEdit* txtDoctor1;
  QLineEdit* txtDateDischarged;
  QLineEdit* txtDoctor3;
  // Element 0 "PHIC TYPE ", element 1 the membership text.
  forms::ControlArray<QLabel> lblPhilhealth{QStringLiteral("lblPhilhealth")};
  // The boxes only show the patient, and no key changes them. His name as
  // the header load composed it from his record: what prints or saves the
  // name (request forms, result prints, the statement, the discharge order,
  // what the chart hands its work windows) takes it from here, never from
  // txtPatient's text. His numbers are txtId and txtPno, which only the
  // patient list's opening writes.
  QString PatientName;

  // --- Tabs -------------------------------------------------------------------
  QTabWidget* tabSSTab1;
  QTabWidget* tabSSTab2;

  // Send requests (tab 0).
  QGroupBox* fraCommon;
  controls::CheckList* lstListLaboratory;
  controls::CheckList* lstListXray;
  controls::CheckList* lstListUltra;
  controls::CheckList* lstListOthers;
  QPushButton* cmdLabMore;
  QPushButton* cmdXrayMore;
  QPushButton* cmdUltraMore;
  controls::FlexGrid* mshflexOrders;  // the order basket
  QLabel* lblOrders;                  // the basket's caption
  controls::FlexGrid* mshflexProfileList;
  QPushButton* cmdDelete;
  // The exam code and the answer of the basket look-up (orderentry.h).
  QString CurrentExamCode;
  bool ExamInOrders = false;
  // The text of the item last clicked in the laboratory, x-ray or ultrasound list (examordering.h).
  QString CurrentItemText;
  QPushButton* cmdSave;
  // Set by the save's room-move test (chart/ordersave.h): the patient is no longer in txtRoom.
  bool PatientTransferred = false;

  // Request status (tab 1). Element 3 is the vital-signs list of tab 3.
  forms::ControlArray<controls::FlexGrid> mshflexProcessed{QStringLiteral("mshflexProcessed")};
  controls::FlexGrid* mshflexReports;
  controls::ImageList* imgListReports;  // the reports list's icons
  QGroupBox* fraList;
  controls::FlexGrid* mshflexList;
  QLineEdit* txtMessage;
  forms::ControlArray<QLabel> imgPendingRequest{QStringLiteral("imgPendingRequest")};
  forms::ControlArray<QLabel> lblPendingRequest{QStringLiteral("lblPendingRequest")};
  forms::ControlArray<QPushButton> cmdView{QStringLiteral("cmdView")};  // "Refresh", "&Exit"

  // Results (tab 2).
  controls::FlexGrid* mshflexXray;
  controls::FlexGrid* mshflexUltra;
  controls::FlexGrid* mshflexCT;
  controls::FlexGrid* mshflexLab;
  controls::FlexGrid* mshflexLabTabular;
  controls::FlexGrid* mshflexHeart;
  controls::FlexGrid* mshflexPT;
  controls::FlexGrid* mshflexNuclear;
  controls::FlexGrid* mshflexPulmo;
  controls::FlexGrid* mshflexNeuro;
  QTextEdit* txtXrayInterp;
  QTextEdit* txtUltraInterp;
  QTextEdit* txtCTInterp;
  QTextEdit* txtNucInterp;
  QTextEdit* txtPulmoInterpretation;
  QGroupBox* fraPulmo;
  forms::ControlArray<QLabel> lblHead{
      QStringLiteral("lblHead")};  // elements 10 ("List of Examinations") and 11 ("Interpretation")
  forms::ControlArray<QPushButton> cmdResultX{QStringLiteral("cmdResultX")};  // "Refresh", "Exit", "View"
  forms::ControlArray<QPushButton> cmdResultU{QStringLiteral("cmdResultU")};
  forms::ControlArray<QPushButton> cmdCtexit{QStringLiteral("cmdCtexit")};
  // The radiology pages' captions and values (chart/results/radiology.h).
  forms::ControlArray<QLabel> lblXrayInfo{QStringLiteral("lblXrayInfo")};
  QPushButton* cmdTabular;
  // The laboratory page (chart/results/laboratory.h): "View Result Per Exam",
  // "View Result Per ChargeSlip"; "Exit", "Refresh".
  forms::ControlArray<QPushButton> cmdLabView{QStringLiteral("cmdLabView")};
  forms::ControlArray<QPushButton> cmdExitResultL{QStringLiteral("cmdExitResultL")};
  // The charge slip and request number of the list line last clicked; a
  // line is selected from its click until the list is loaded again.
  QString SelectedLabReference;
  QString SelectedLabRequest;
  bool LabLineSelected = false;
  forms::ControlArray<QPushButton> cmdExitResultE{QStringLiteral("cmdExitResultE")};  // "Exit", "Refresh", "View"
  forms::ControlArray<QPushButton> cmdNuclear{QStringLiteral("cmdNuclear")};          // "Refresh", "&Exit"
  forms::ControlArray<QPushButton> cmdPulmo{QStringLiteral("cmdPulmo")};              // "Refresh", "Exit", "View"
  forms::ControlArray<QPushButton> cmdNeuro{QStringLiteral("cmdNeuro")};              // "Refresh", "View", "Exit"
  // Heart station: the selected result's captions (0 to 5) and values (6 to 11) in fraHeart.
  QGroupBox* fraHeart;
  forms::ControlArray<QLabel> lblHEart{QStringLiteral("lblHEart")};
  // Rehabilitation medicine: the list's heading and the clicked result's "Result",
  // "Initial Evaluation" and "Endorsement", each box in the frame of its index.
  QLabel* lblPT;
  forms::ControlArray<QGroupBox> fraPT{QStringLiteral("fraPT")};
  forms::ControlArray<controls::TextArea> txtPT{QStringLiteral("txtPT")};
  // Nuclear and pulmonary: captions 0 to 4, values 5 to 9.
  forms::ControlArray<QLabel> lblNuclearInfo{QStringLiteral("lblNuclearInfo")};
  QGroupBox* fraInterpretation;
  forms::ControlArray<QLabel> lblPulmoInfo{QStringLiteral("lblPulmoInfo")};

  // Vital signs (tab 3); its list is mshflexProcessed(3). The boxes stand in
  // the frame "Vital Signs Data Entry:".
  QGroupBox* fraVitalSigns;
  forms::ControlArray<QLineEdit> txtBloodPressure{QStringLiteral("txtBloodPressure")};  // (0) systolic, (1) diastolic
  QLineEdit* txtTemperature;
  QLineEdit* txtRespiratoryrate;
  QLineEdit* txtPulserate;
  QLabel* imgVitalSigns;
  QPushButton* cmdSaveVitalSign;
  QPushButton* cmdPrintVitalSigns;
  forms::ControlArray<QPushButton> cmdVitalExit{QStringLiteral("cmdVitalExit")};  // "&Exit", "&Refresh"
  // The text of each box (in tab order) whose value outside its plausible
  // range she confirmed with Enter, so Save does not ask it again; emptied
  // with the boxes.
  QString VitalConfirmed[5];

  // Nurse's notes (tab 4): the notebook's pages "Notes Entry" (date, time,
  // shift and text of a new note) and "Past Notes" (the admission's notes and
  // the one clicked); Exit beside the notebook (profile/notes.h).
  QTabWidget* SSNotebookNotes;
  // (0) date and (1) time of a new note, (2) date and (3) time of the note shown.
  forms::ControlArray<controls::DatePicker> dtpNotes{QStringLiteral("dtpNotes")};
  forms::ControlArray<QComboBox> cboShift{QStringLiteral("cboShift")};  // (0) new note, (1) note shown
  controls::TextArea* txtNotesEntry;
  controls::FlexGrid* mshflexPrevNotes;
  controls::TextArea* txtPrevNotes;
  // (4) to (7) the entry page's captions, (8) to (12) the past page's, (13) the shown note's author.
  forms::ControlArray<QLabel> lblInfo{QStringLiteral("lblInfo")};
  forms::ControlArray<QPushButton> cmdSaveNotes{QStringLiteral("cmdSaveNotes")};  // "Save", "Edit", "Update"
  QPushButton* cmdNotesPrint;
  QPushButton* cmdNotesExit;
  // The number of the note the Past Notes page shows; empty when none.
  QString NoteShown;

  // Patient profile (tab 5): the inner notebook's pages "Admitting
  // Information" and "Physical Examination"; the four admission boxes are
  // filled by the header load. The code lists hold the stored codes of the
  // check-box arrays (profile/profile.h).
  QTabWidget* tabPatientProfile;
  forms::ControlArray<QCheckBox> chkAllergy{QStringLiteral("chkAllergy")};  // 12
  forms::ControlArray<QCheckBox> chkPH{QStringLiteral("chkPH")};            // 18, past history
  forms::ControlArray<QCheckBox> chkFH{QStringLiteral("chkFH")};            // 8, family history
  forms::ControlArray<QCheckBox> chkPSH{QStringLiteral("chkPSH")};          // 3, personal and social history
  QStringList AllergyCodes;
  QStringList PastHistoryCodes;
  QStringList FamilyHistoryCodes;
  QStringList SocialHistoryCodes;
  controls::TextArea* txtAllergyOthers;
  controls::TextArea* txtFMOthers;
  controls::TextArea* txtBriefHistory;
  controls::TextArea* txtSkin;
  controls::TextArea* txtHeadNeck;
  controls::TextArea* txtThorax;
  controls::TextArea* txtAbdomen;
  controls::TextArea* txtExtremeties;
  controls::TextArea* txtLympNodes;
  controls::TextArea* txtGenitalia;
  controls::TextArea* txtRectal;
  controls::TextArea* txtNeurological;
  controls::TextArea* txtOtherPE;
  controls::TextArea* txtADMDiagnosis;
  controls::TextArea* txtChiefComplaints;
  controls::TextArea* txtImpression;
  QLineEdit* txtMannerOfAdmission;
  QPushButton* cmdProfileRefresh;
  QPushButton* cmdSaveprofile;
  QPushButton* cmdUpdate;
  QPushButton* cmdEXitProfile;
  QPushButton* cmdViewSummary;

  // What the saves of the notes and profile tabs and of the height and weight
  // window write back, as it was loaded (core/storedrecord.h): the note the
  // Past Notes page shows; the patient's allergies, the admission's nurse
  // profile and history as the profile page read them; the admission's
  // diagnosis and chief complaint, height and weight as the header shows them.
  // A save finding the server holds otherwise writes nothing.
  core::StoredRecord NoteRecord;
  core::StoredRecord ProfileAllergyRecord;
  core::StoredRecord ProfileRecord;
  core::StoredRecord ProfileHistoryRecord;
  core::StoredRecord AdmissionTextsRecord;
  core::StoredRecord HeightWeightRecord;

  // Clinical summary (tab 6).
  controls::FlexGrid* mshflexClin;
  QTextEdit* rtbClinical;
  forms::ControlArray<QPushButton> cmdClinical{QStringLiteral("cmdClinical")};  // "&View", "Exit"
  // The personal information (captions 0 to 8, values 9 and 12 to 18) and the
  // summary's heading (10); the admission list's frame; the tab's picture.
  QGroupBox* Frame1;
  forms::ControlArray<QLabel> lblClinHEad{QStringLiteral("lblClinHEad")};
  QGroupBox* Frame4;
  QLabel* Image1;
  forms::ControlArray<QPushButton> cmdClinicalOption{QStringLiteral("cmdClinicalOption")};  // "Refresh", "Print"
  // The admission of the row last picked in the list: Print prints its summary.
  QString SummaryIDNum;

  // Operating-room schedule (tab 7): the day shown (MonthView1), the request
  // (fraSchedule), the day's cases by room (Schedule1) and the case panel
  // under them (pictSchedule).
  QGroupBox* fraMonth;
  controls::MonthView* MonthView1;
  QGroupBox* fraSchedule;
  forms::ControlArray<QLabel> lblSchedule{QStringLiteral("lblSchedule")};
  forms::ControlArray<controls::DatePicker> dtpSchedule{QStringLiteral("dtpSchedule")};  // (0) the date
  QComboBox* cboStartTime;
  // (0) the code, (1) the name the nurse types and the look-up fills.
  forms::ControlArray<QLineEdit> txtOperation{QStringLiteral("txtOperation")};
  forms::ControlArray<QLineEdit> txtSurgeon{QStringLiteral("txtSurgeon")};
  forms::ControlArray<QLineEdit> txtAnesthesiologist{QStringLiteral("txtAnesthesiologist")};
  QToolButton* cmdProcedure;
  QToolButton* Command1;  // the surgeon's look-up
  QToolButton* Command2;  // the anaesthesiologist's look-up
  QLineEdit* txtScheduleRemarks;
  // (0) "Save", (1) "Exit", (2) the panel's "Exit", (3) "List of Requests Entered".
  forms::ControlArray<QPushButton> cmdSaveSchedule{QStringLiteral("cmdSaveSchedule")};
  QGroupBox* Frame12;
  controls::DayView* Schedule1;
  QFrame* pictSchedule;
  forms::ControlArray<QLineEdit> txtScheduleRoom{QStringLiteral("txtScheduleRoom")};  // (2)
  // (5) day, (2) start, (3) length, (4) details.
  forms::ControlArray<controls::TextArea> txtDuration{QStringLiteral("txtDuration")};

  // --- Right column, meter, timer ---------------------------------------------
  // Action buttons by design index; there is no element 8.
  forms::ControlArray<QPushButton> cmdNextPatient{QStringLiteral("cmdNextPatient")};
  QPushButton* cmdExit;
  QFrame* pctMeter;
  QLabel* lblMeter;
  QProgressBar* ProgressBarMeter;
  QTimer* Timer1;

  QString Caption() const { return windowTitle(); }
  void setCaption(const QString& caption) { setWindowTitle(caption); }

  // --- Operations other windows call ------------------------------------------
  // Fills the header from the admission (or out-patient visit) in txtId, then
  // reloads the request status lists, the caption tags and the department
  // request availability. Errors reach the caller.
  void LoadChartHeader();
  // Enables the department lists and the pharmacy, central-supply and
  // clinical-assessment buttons by the patient's cash basis and the settings.
  void EnableDepartmentRequests();
  // The caption: its base text (set at load) with the patient's tags.
  void GetPatientTags();
  // Rebuilds the order-entry side: basket, profile grid, exam lists.
  void Form_Initialize();
  void CSR();
  void Get_CanPenProc();
  void Get_VitalSigns();
  void Get_HeartResults();
  void Get_PTResults();
  void Get_NuclearResults();

  // The header timer's tick: loads the header, then shows the X-ray results tab.
  void Timer1_Timer();
  // Settings-driven layout; runs whenever the chart becomes the active window.
  void Form_Activate();
  // The back button: asks about unsent requests, then whether to close.
  void cmdExit_Click();
  // True when the order basket holds requests not yet sent.
  bool HasUnsentRequests() const;
  // The focus on the first control of the current tab that takes it (the
  // first exam list of "Send Requests"), as the chart opens.
  void FocusFirstTask();
  // The caption as the load set it, before any tags.
  QString captionBase() const { return captionBase_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void buildHeader();
  // What a header box needs beside its text: its frame, the two pixels it keeps on each side and two to spare.
  int headerBoxMargin() const;
  // Widens a header box (or its column) that is narrower than the text it now shows.
  void fitHeaderToTexts();
  QWidget* buildRightColumn();
  void buildTabs();
  QWidget* buildSendRequestsTab();
  QWidget* buildRequestStatusTab();
  QWidget* buildResultsTab();
  QWidget* buildVitalSignsTab();
  QWidget* buildNotesTab();
  QWidget* buildProfileTab();
  QWidget* buildSummaryTab();
  QWidget* buildScheduleTab();
  void wireHandlers();

  void Form_Load();
  void Form_KeyDown(int& KeyCode, int Shift);
  void tabSSTab1_Click();
  void tabSSTab2_Click();
  void cmdNextPatient_Click(int index);
  void cmdSave_Click();
  // An exit button of a tab: the back button, unless the header's name
  // starts with a blank (no patient loaded).
  void exitFromTab();
  void StatementOfAccount();
  void PharmacyRequest();
  void unloadPickLists(bool withNeurology);
  void askAboutUnsentRequests();

  // Loaders of the tabs' contents.
  void LoadXrayResults();
  void LoadUltrasoundResults();
  void LoadCTResults();
  void LoadLabResults();
  void LoadPulmonaryResults();
  void LoadNeurologyResults();
  void LoadNurseNotes();
  void LoadPatientProfile();
  void LoadClinicalSummary();
  void LoadORRooms();
  void ResetScheduleEntry();

  QString captionBase_;
  bool closingFromBackButton_ = false;
  QMdiSubWindow* watchedSubWindow_ = nullptr;
};
