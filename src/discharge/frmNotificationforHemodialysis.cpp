/*
 * Builds and runs the hemodialysis notification window. The constructor lays out the patient
 * header, the treatment fields, the buttons, the hidden request list and a floating dialyzer pick
 * panel, and wires each control to its handler. Form_Load sets defaults from the server clock,
 * fills the dialyzer list and the header, and starts in the compact layout. Saving first looks for
 * a pending notification of the admission, then sends every field, mostly as hidden codes and
 * option indexes, to one stored procedure. The request list goes through a ChosenRow that keeps
 * the nurse's pick across reloads, and a double-click revokes inside a transaction that reads the
 * request again first.
 */
#include "discharge/frmNotificationforHemodialysis.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "components/codesearch.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "discharge/shared.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace discharge {

QString HemodialysisClassification(const QString& patientClass) {
  // The comparison is exact and case-sensitive, so "p", " P" or an empty class all give the
  // service wording.
  return patientClass == QLatin1String("P") ? QStringLiteral("P-ay Patient") : QStringLiteral("S-ervice Patient");
}

}  // namespace discharge

namespace hemodialysis_file {
namespace {

// Captions of lblInfo(0) to (8), in the header's order; the loop in the constructor reads exactly
// nine of them, as it does kDataWidth.
const char* const kInfo[] = {"Lastname", "Firstname", "Middlename", "BirthDate",     "Age",
                             "Sex",      "Ward No.",  "Room No.",   "Classification"};
// The room each header value needs, in characters.
const int kDataWidth[] = {26, 26, 26, 12, 12, 12, 12, 12, 16};
// Only the captions are shown: the notification carries the chosen button's index, so reordering
// this list changes the code sent for each access type.
const char* const kAccessTypes[] = {"AVF", "AVS", "FC", "GRAFT", "JC", "SC"};
// As with the access types, the position here, not the text, is what the save sends.
const char* const kDialysates[] = {"Na", "K", "Glucose", "Ca", "KCL"};
// The request list's column widths in twips; column 0 stays out of sight.
const int kListWidths[] = {0, 1000, 1000, 2500, 2000, 2000, 1000, 1000, 1500, 1500, 1000};

// The room the request list leaves at the window's sides, in twips.
constexpr int kLeft = 1485;

controls::DatePicker* Picker(QWidget* parent, const QString& format, bool calendar) {
  auto* picker = forms::Make<controls::DatePicker>(parent);
  picker->setCustomFormat(format);
  picker->setCalendarPopup(calendar);
  // Sized for the widest text either format can show, plus room for the arrow or spin buttons.
  picker->setMinimumWidth(picker->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000 AM")) + 40);
  return picker;
}

// A group of option buttons in a titled frame, `perRow` to a row.
QGroupBox* Options(QWidget* parent, const QString& title, forms::ControlArray<QRadioButton>& array,
                   std::initializer_list<const char*> captions, int perRow) {
  // The QButtonGroup makes the buttons exclusive within this frame only, so each call forms its
  // own independent choice.
  auto* frame = forms::Frame(parent, {}, title);
  auto* grid = new QGridLayout(frame);
  auto* group = new QButtonGroup(frame);
  int i = 0;
  for (const char* caption : captions) {
    QRadioButton* option = array.add(i, forms::Make<QRadioButton>(frame));
    option->setText(QString::fromLatin1(caption));
    group->addButton(option, i);
    // Fills row by row: with perRow 2, option 3 lands on row 1, column 1.
    grid->addWidget(option, i / perRow, i % perRow);
    ++i;
  }
  return frame;
}

// The index of the chosen option as text; empty when none is chosen.
QString Chosen(const forms::ControlArray<QRadioButton>& options) {
  // Walks the array's elements and returns the first checked one; within a group at most one is
  // checked, so with optDialysate(2) on the result is "2".
  for (const auto& [index, option] : options.elements())
    if (option->isChecked()) return QString::number(index);
  return QString();
}

// A name box with its search button after it; the code box beside them is hidden.
QHBoxLayout* SearchRow(QWidget* parent, forms::ControlArray<QLineEdit>& boxes, QPushButton*& button,
                       const QString& buttonName) {
  // Box 0 takes the typed name; box 1 only ever receives a code from a pick, and its text is what
  // the save sends.
  boxes.add(0, forms::TextBox(parent, {}));
  boxes.add(1, forms::TextBox(parent, {}))->setVisible(false);
  button = forms::Button(parent, buttonName, QStringLiteral("..."));
  // Keeps the button just wide enough for its three dots plus 24 pixels of margin, so the name box
  // takes the rest of the row.
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  row->addWidget(boxes(0), 1);
  row->addWidget(button);
  return row;
}

// Enter in `box` runs `search`.
void OnEnter(QLineEdit* box, QObject* context, std::function<void()> search) {
  // Zeroing KeyAscii swallows the Enter, so only the search acts on it; every other key reaches
  // the box unchanged.
  forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, context, [search](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    search();
  });
}

// Inside the revocation's transaction, after the question: the notification
// must still be pending as the server now holds it. The unit may have taken
// it, or another workstation revoked it, since the list was read.
void RequireStillPending(ado::Connection& conn, const QString& number, bool listedPending) {
  // Reads by request number alone, inside the caller's transaction, so the answer reflects the
  // server at this moment rather than the list.
  ado::RecordsetPtr rs = conn.Execute(
      QStringLiteral("SELECT recordstatus, UpdatedOn FROM HEMODIALYSIS..tbHemo_Communication WHERE RequestNum = ?"),
      {number});
  QString change;
  // No row at all means the request was removed since it was listed.
  if (rs->Eof()) {
    change = QStringLiteral("This notification is no longer on the server; there is nothing left to revoke.");
  } else {
    const QString status = forms::VbText(rs->value(QStringLiteral("recordstatus"))).trimmed().toUpper();
    const QString when = core::ByWhomAndWhen(conn, {}, forms::ToDateTime(rs->value(QStringLiteral("UpdatedOn"))));
    // An empty status stays silent and lets the revocation go on; "R" means revoked, and any other
    // non-empty status means the unit has taken it.
    if (status == QLatin1String("R"))
      change = QStringLiteral("This notification was already revoked") +
               (listedPending ? QStringLiteral(" at another workstation") : QString()) + when + QLatin1Char('.');
    else if (!status.isEmpty())
      change = QStringLiteral("The hemodialysis unit already processed this notification") + when +
               QStringLiteral("; it can no longer be revoked.");
  }
  // Closed before the throw so the recordset does not stay open while the transaction unwinds.
  rs->Close();
  if (!change.isEmpty()) throw core::ChangedMeanwhile(change);
}

}  // namespace
}  // namespace hemodialysis_file

frmNotificationforHemodialysis::frmNotificationforHemodialysis() {
  using namespace hemodialysis_file;
  setObjectName(QStringLiteral("frmNotificationforHemodialysis"));
  setWindowTitle(QStringLiteral("Notification for Hemodialysis"));
  setModal(true);

  // The patient.
  fraHemodialysis = forms::Frame(this, QStringLiteral("fraHemodialysis"));
  // Three pairs to a row: entry i has its caption at column (i % 3) * 2 and its value beside it,
  // so Age (4) sits on row 1, columns 2 and 3.
  auto* header = new QGridLayout(fraHemodialysis);
  for (int i = 0; i < 9; ++i) {
    QLabel* caption = lblInfo.add(i, forms::Label(fraHemodialysis, QString::fromLatin1(kInfo[i])));
    QLabel* value = lblData.add(i, forms::Bold(forms::Label(fraHemodialysis, {})));
    value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Three quarters of an 'M' per character: with a 10-pixel 'M', a name field of 26 characters
    // is at least 195 pixels wide.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QLatin1Char('M')) * kDataWidth[i] * 3 / 4);
    header->addWidget(caption, i / 3, (i % 3) * 2, Qt::AlignRight);
    header->addWidget(value, i / 3, (i % 3) * 2 + 1);
  }
  // Only the value columns stretch; the captions keep their natural width.
  for (int c : {1, 3, 5}) header->setColumnStretch(c, 1);

  // The treatment.
  auto* left = new QGridLayout;
  // Both pickers are created here with no value; Form_Load gives them the server's date and a time
  // an hour on.
  dtpHemo.add(0, Picker(this, QStringLiteral("MM/dd/yyyy"), true));
  forms::AddLabelled(left, 0, 0, QStringLiteral("Hemodialysis Date"), dtpHemo(0));
  dtpHemo.add(1, Picker(this, QStringLiteral("hh:mm:ss tt"), false));
  forms::AddLabelled(left, 1, 0, QStringLiteral("Hemodialysis Time"), dtpHemo(1));
  txtDuration = forms::LabelledBox(this, left, 2, 0, QStringLiteral("Duration"), QStringLiteral("txtDuration"));
  left->addWidget(
      Options(this, QStringLiteral("Type of Access"), optAccessType,
              {kAccessTypes[0], kAccessTypes[1], kAccessTypes[2], kAccessTypes[3], kAccessTypes[4], kAccessTypes[5]},
              6),
      3, 0, 1, 2);
  left->addWidget(forms::Label(this, QStringLiteral("Dialyzer")), 4, 0, Qt::AlignRight);
  left->addLayout(SearchRow(this, txtDialyzer, cmdDialyzer, QStringLiteral("cmdDialyzer")), 4, 1);
  left->addWidget(forms::Label(this, QStringLiteral("Consultant")), 5, 0, Qt::AlignRight);
  left->addLayout(SearchRow(this, txtConsultant, cmdConsultant, QStringLiteral("cmdConsultant")), 5, 1);
  left->addWidget(forms::Label(this, QStringLiteral("Resident")), 6, 0, Qt::AlignRight);
  left->addLayout(SearchRow(this, txtResident, cmdResident, QStringLiteral("cmdResident")), 6, 1);
  // The diagnosis is prefilled by LoadPatientData from the admission and can be edited before
  // sending.
  txtDiagnosis = discharge::TextArea(this, QStringLiteral("txtDiagnosis"), 3);
  forms::AddLabelled(left, 7, 0, QStringLiteral("Diagnosis"), txtDiagnosis)
      ->setAlignment(Qt::AlignRight | Qt::AlignTop);
  left->setColumnStretch(1, 1);

  auto* right = new QGridLayout;
  right->addWidget(Options(this, QStringLiteral("Dialyzate"), optDialysate,
                           {kDialysates[0], kDialysates[1], kDialysates[2], kDialysates[3], kDialysates[4]}, 5),
                   0, 0, 1, 2);
  txtHeparin = forms::LabelledBox(this, right, 1, 0, QStringLiteral("Heparin"), QStringLiteral("txtHeparin"));
  txtPS = forms::LabelledBox(this, right, 2, 0, QStringLiteral("Protamine Sulfate"), QStringLiteral("txtPS"));
  txtOthers = discharge::TextArea(this, QStringLiteral("txtOthers"), 4);
  forms::AddLabelled(right, 3, 0, QStringLiteral("Others"), txtOthers)->setAlignment(Qt::AlignRight | Qt::AlignTop);
  right->addWidget(Options(this, QStringLiteral("Transaction Type"), optTransaction, {"Cash", "Charge"}, 2), 4, 0, 1,
                   2);
  right->setRowStretch(5, 1);
  right->setColumnStretch(1, 1);

  auto* treatment = new QHBoxLayout;
  treatment->addLayout(left, 1);
  treatment->addSpacing(12);
  treatment->addLayout(right, 1);

  // Index 0 saves and index 1 exits, as cmdOption_Click dispatches them.
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("Save && Send Notification to Hemo")));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("Exit")));
  cmdList = forms::Button(this, QStringLiteral("cmdList"), QStringLiteral("List of Request Entered"));

  // The station's requests, below the compact window's edge.
  fraList = forms::Frame(this, QStringLiteral("fraList"), QStringLiteral("List of Notification for Hemodialysis"));
  // Column widths come from kListWidths on each fill; the grid sizes its cells to their text and
  // selects whole rows.
  mshflexLsitHemodialysis = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("mshflexLsitHemodialysis"));
  controls::FitColumnsToGrid(*mshflexLsitHemodialysis);
  mshflexLsitHemodialysis->setFitCellsToText(true);
  mshflexLsitHemodialysis->setSelectionMode(controls::flexSelectionByRow);
  // 2400 twips of height; the dialyzer pick panel is capped at the same height.
  mshflexLsitHemodialysis->setFixedHeight(forms::TwipsToPixels(2400));
  (new QVBoxLayout(fraList))->addWidget(mshflexLsitHemodialysis);
  // Starts hidden; ShowList is the only place that shows or hides it.
  fraList->setVisible(false);

  auto* outer = new QVBoxLayout(this);
  // A fixed-size constraint makes the window take its layout's size, so showing the list or
  // widening the grid resizes the window itself.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->addWidget(fraHemodialysis);
  outer->addLayout(treatment);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdList);
  buttons->addStretch(1);
  buttons->addWidget(cmdOption(0));
  buttons->addWidget(cmdOption(1));
  outer->addLayout(buttons);
  outer->addWidget(fraList);

  // The dialyzer pick list lies over the window under the dialyzer box while it is shown.
  Picture6 = forms::Make<QFrame>(this, QStringLiteral("Picture6"));
  Picture6->setFrameStyle(QFrame::Box | QFrame::Plain);
  // Kept out of the layout so it can be placed over other controls by cmdDialyzer_Click.
  forms::FloatOver(Picture6);
  mshflexDialyzer = forms::Make<controls::FlexGrid>(Picture6, QStringLiteral("mshflexDialyzer"));
  mshflexDialyzer->setFitCellsToText(true);
  mshflexDialyzer->setSelectionMode(controls::flexSelectionByRow);
  auto* pick = new QVBoxLayout(Picture6);
  pick->setContentsMargins(1, 1, 1, 1);
  pick->addWidget(mshflexDialyzer);
  Picture6->setVisible(false);

  // Each button reports its own index, which cmdOption_Click receives.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
  forms::On(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
  forms::On(cmdDialyzer, &QPushButton::clicked, this, [this] { cmdDialyzer_Click(); });
  OnEnter(txtDialyzer(0), this, [this] { cmdDialyzer_Click(); });
  forms::On(mshflexDialyzer, &controls::FlexGrid::Click, this, [this] { mshflexDialyzer_Click(); });
  forms::On(mshflexDialyzer, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    // Enter in the pick list chooses the current row, as a click does.
    if (KeyAscii == forms::vbKeyReturn) mshflexDialyzer_Click();
  });
  forms::On(cmdConsultant, &QPushButton::clicked, this, [this] { cmdConsultant_Click(); });
  OnEnter(txtConsultant(0), this, [this] { cmdConsultant_Click(); });
  forms::On(cmdResident, &QPushButton::clicked, this, [this] { cmdResident_Click(); });
  OnEnter(txtResident(0), this, [this] { cmdResident_Click(); });
  // A request is known by its number (column 2); the list has no buttons of its own to turn off.
  chosenRequest_ = new controls::ChosenRow(*mshflexLsitHemodialysis, [] {}, {2});
  forms::On(mshflexLsitHemodialysis, &controls::FlexGrid::Click, this, [this] { chosenRequest_->Choose(); });
  forms::On(mshflexLsitHemodialysis, &controls::FlexGrid::DblClick, this,
            [this] { mshflexLsitHemodialysis_DblClick(); });
  // Application-wide, so the pick panel closes however the focus leaves it, including by mouse
  // clicks on other controls.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void frmNotificationforHemodialysis::Form_Load() {
  using namespace modGlobals;
  // Refreshes modGlobals::ServerDateTime, so the defaults follow the server's clock and not the
  // workstation's.
  GetServerDate();
  const QDateTime now = ServerDateTime;
  // No treatment date before the server's today can be picked.
  dtpHemo(0)->setMinDate(now.date());
  dtpHemo(0)->setValue(QDateTime(now.date(), QTime(0, 0)));
  // The time box holds a time of day: an hour on from 11:30 PM is 12:30 AM, the date stays.
  const QTime later = now.time().addSecs(3600);
  // Rebuilt from hour, minute and second so only whole seconds reach the picker.
  dtpHemo(1)->setValue(QDateTime(QDate::currentDate(), QTime(later.hour(), later.minute(), later.second())));
  // One option is checked in each group, so Chosen gives an index rather than empty text at the
  // save.
  optAccessType(0)->setChecked(true);
  optDialysate(0)->setChecked(true);
  optTransaction(0)->setChecked(true);
  // Runs with whatever the dialyzer box holds at load, which sets the pick list's first contents.
  LoadDialyzerList();
  LoadPatientData(IDNum);
  ShowList(false);
}

void frmNotificationforHemodialysis::LoadPatientData(const QString& id) {
  PatientSearchComponent& search = core::SharedPatientSearch();
  // Refreshed first so a stale admission held by the shared component is not validated against the
  // new number.
  search.Admission.Refresh();
  // Only a known admission fills the header; otherwise the header and diagnosis are not touched.
  if (search.ValidateAdmission(id.trimmed())) {
    const patientsearch::AdmissionRecord& admission = search.Admission;
    lblData(0)->setText(admission.Patient.Lastname.trimmed());
    lblData(1)->setText(admission.Patient.FirstName.trimmed());
    lblData(2)->setText(admission.Patient.MiddleName.trimmed());
    lblData(3)->setText(admission.Patient.BirthDate.isValid()
                            ? forms::Format(admission.Patient.BirthDate, QStringLiteral("mm/dd/yyyy"))
                            : QString());
    lblData(5)->setText(admission.Patient.Sex == QLatin1String("M") ? QStringLiteral("MALE")
                                                                    : QStringLiteral("FEMALE"));
    lblData(6)->setText(admission.Room.Station.Code);
    lblData(7)->setText(admission.Room.RoomID);
    txtDiagnosis->setPlainText(admission.History.AdmittingDiagnosis);
    // The age comes as text from the admission record and is shown as it is.
    lblData(4)->setText(admission.Age);
  }
  ado::Recordset rs;
  // Read for any admission number, known or not; a patient without a row leaves the classification
  // as it was.
  rs.Open(QStringLiteral("select isnull(patientclass,'') as PatientClass from PATIENT_DATA..tbPatient2 where idnum =") +
              ado::Quote(id.trimmed()),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  if (!rs.Eof())
    lblData(8)->setText(discharge::HemodialysisClassification(forms::VbText(rs.value(QStringLiteral("PatientClass")))));
  rs.Close();
}

void frmNotificationforHemodialysis::LoadDialyzerList() {
  controls::FlexGrid& grid = *mshflexDialyzer;
  // Painting is off while the grid is rebuilt, and turned back on both after success and before a
  // failure is passed up.
  grid.setRedraw(false);
  grid.Clear();
  grid.setRows(2);
  grid.setCols(3);
  // Column 0 is a one-twip spacer, column 1 the code and column 2 the description that a pick
  // copies into the name box.
  grid.setFormatString(QStringLiteral(" |<Code  |<Description"));
  grid.setColWidth(0, 1);
  grid.setColWidth(1, 600);
  grid.setColWidth(2, 2500);
  try {
    // What the nurse typed is the start of a description; %, _ and [ in it are plain characters.
    ado::RecordsetPtr rs = modGlobals::Conn().Execute(
        QStringLiteral("Select DialyzerID AS Code,Description from HEMODIALYSIS..tbHemoDialyzer  where description "
                       "like ?") +
            QLatin1String(ado::kLikeEscape) + QStringLiteral("  Order by Description"),
        {ado::LikeStartsWith(txtDialyzer(0)->text())});
    // The recordset's rows fill the grid, so the query's column order, code then description, must
    // match the format string.
    grid.setDataSource(*rs);
    rs->Close();
  } catch (...) {
    grid.setRedraw(true);
    throw;
  }
  grid.setRedraw(true);
}

void frmNotificationforHemodialysis::cmdDialyzer_Click() {
  LoadDialyzerList();
  // Under the dialyzer box, as wide as the list needs; lifted where the window ends first.
  const QPoint at = txtDialyzer(0)->mapTo(this, QPoint(0, txtDialyzer(0)->height()));
  // As wide as the two visible columns need (3100 twips plus 24 pixels), but no narrower than the
  // box and no wider than the window; with 15 twips to a pixel that is about 230 pixels.
  const QSize size(std::min(std::max(forms::TwipsToPixels(600 + 2500) + 24, txtDialyzer(0)->width()), width()),
                   std::min(forms::TwipsToPixels(2400), height()));
  // Clamped so the panel's right and bottom edges stay inside the window: a box whose bottom is 40
  // pixels above the window's edge lifts a 160-pixel panel by 120.
  Picture6->setGeometry(std::min(at.x(), width() - size.width()), std::min(at.y(), height() - size.height()),
                        size.width(), size.height());
  Picture6->raise();
  Picture6->show();
  // Focus goes to the list so Enter or a click picks; moving it elsewhere closes the panel through
  // FocusMoved.
  mshflexDialyzer->setFocus();
}

void frmNotificationforHemodialysis::mshflexDialyzer_Click() {
  const controls::FlexGrid& grid = *mshflexDialyzer;
  // A click on the heading row picks nothing and leaves the panel open.
  if (grid.Row() < grid.FixedRows()) return;
  txtDialyzer(0)->setText(grid.TextMatrix(grid.Row(), 2));
  // The hidden box takes the code, which is what the save sends for the dialyzer.
  txtDialyzer(1)->setText(grid.TextMatrix(grid.Row(), 1));
  Picture6->hide();
}

void frmNotificationforHemodialysis::FocusMoved(QWidget* now) {
  if (!Picture6->isVisible()) return;
  // Focus within the panel or its grid keeps it open; a null widget, when the application loses
  // focus, closes it.
  if (now && (now == Picture6 || Picture6->isAncestorOf(now))) return;
  Picture6->hide();
}

void frmNotificationforHemodialysis::SearchDoctor(const forms::ControlArray<QLineEdit>& boxes) {
  CodeSearchComponent& codes = discharge::Codes();
  // A search that ends without a pick leaves both boxes as they were.
  if (!codes.SearchListing(boxes(0)->text(), codesearch::Doctors)) return;
  boxes(1)->setText(codes.DoctorRecord.ResultCode);
  // The hidden box gets the doctor's code first; the shown box is rewritten as "Lastname,
  // FirstName", both names trimmed.
  boxes(0)->setText(codes.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                    codes.DoctorRecord.FirstName.trimmed());
}

void frmNotificationforHemodialysis::cmdConsultant_Click() { SearchDoctor(txtConsultant); }
void frmNotificationforHemodialysis::cmdResident_Click() { SearchDoctor(txtResident); }

bool frmNotificationforHemodialysis::CheckPendingNotification(const QString& id) {
  ado::Recordset rs;
  // Any notification of the admission whose status is null or empty counts as pending, whoever
  // sent it.
  rs.Open(QStringLiteral("Select * from  HEMODIALYSIS..tbHemo_Communication where idnum =") + ado::Quote(id.trimmed()) +
              QStringLiteral(" and isnull(recordstatus,'') =''"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  const bool pending = !rs.Eof();
  if (pending) {
    // Only the first pending row's Transdate is shown.
    forms::MsgBox(QStringLiteral("A Notification is already been sent to HEMODIALYSIS at ") +
                      forms::VbText(rs.value(QStringLiteral("Transdate"))).trimmed() +
                      QStringLiteral("  and it is Pending...."),
                  forms::vbOKOnly, QStringLiteral("Message "));
  }
  rs.Close();
  return pending;
}

void frmNotificationforHemodialysis::cmdOption_Click(int Index) {
  // Indexes other than 0 and 1 do nothing.
  if (Index == 0) {
    SendNotification();
  } else if (Index == 1) {
    forms::Unload(this);
  }
}

void frmNotificationforHemodialysis::SendNotification() {
  using namespace modGlobals;
  // One pending notification per admission: a second is refused before anything is written.
  if (CheckPendingNotification(IDNum)) return;
  const QString access = hemodialysis_file::Chosen(optAccessType);
  const QString dialysate = hemodialysis_file::Chosen(optDialysate);
  GetServerDate();
  // The send stamp is the freshly read server time; the classification goes as its first letter
  // ("P" or "S"), the dialyzer and doctors as their hidden codes, and the transaction type as "0"
  // for Cash, "1" for Charge.
  Conn().Execute(ado::ProcCall(
      QStringLiteral("HEMODIALYSIS..sp_Save_Hemodialysis_Request"),
      {HospNum, IDNum, forms::Format(ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")), lblData(6)->text(),
       lblData(7)->text(), lblData(8)->text().left(1),
       discharge::DateTimeText(dtpHemo(0)->Value(), dtpHemo(1)->Value()), txtDuration->text(), access,
       txtDialyzer(1)->text(), txtConsultant(1)->text(), txtResident(1)->text(), txtDiagnosis->toPlainText(), dialysate,
       txtHeparin->text(), txtOthers->toPlainText(), txtPS->text(),
       optTransaction(0)->isChecked() ? QStringLiteral("0") : QStringLiteral("1"), QStringLiteral("I")}));
  forms::MsgBox(QStringLiteral("Data Successfully Saved!"), forms::vbOKOnly, QStringLiteral("Message"));
  // The window closes only after a successful send; a failing call leaves before the message.
  forms::Unload(this);
}

void frmNotificationforHemodialysis::ShowList(bool shown) {
  // The flag is what cmdList_Click toggles on, so it must change together with the frame's
  // visibility.
  listShown_ = shown;
  // The window stands centred, as every dialog does, also as the list makes it taller.
  fraList->setVisible(shown);
}

void frmNotificationforHemodialysis::cmdList_Click() {
  // A second press hides the list without reading it again.
  if (listShown_) {
    ShowList(false);
    return;
  }
  ShowList(true);
  // Each time the list is opened it is read again from the server.
  LoadRequestList();
}

void frmNotificationforHemodialysis::LoadRequestList() {
  // Refill wraps the fill so the request chosen by its number in column 2 stays current if it is
  // still listed.
  chosenRequest_->Refill([this] { FillRequestList(); });
}

void frmNotificationforHemodialysis::FillRequestList() {
  controls::FlexGrid& grid = *mshflexLsitHemodialysis;
  grid.Clear();
  grid.setRows(2);
  grid.setCols(11);
  // Fixed widths for eleven columns, 14500 twips in all, with column 0 at zero width.
  for (int c = 0; c < 11; ++c) grid.setColWidth(c, hemodialysis_file::kListWidths[c]);
  ado::RecordsetPtr rs = modGlobals::Conn().Execute(
      ado::ProcCall(QStringLiteral("HEMODIALYSIS..sp_Get_Hemodialysis_Request"), {modGlobals::StationCode}));
  grid.setDataSource(*rs);
  rs->Close();
  // Nothing listed: one blank row nobody can revoke.
  if (grid.Rows() <= grid.FixedRows()) {
    // Two rows keep the heading plus one blank row, and the disabled grid makes the double-click
    // handler ignore it.
    grid.setRows(2);
    grid.setEnabled(false);
  } else {
    grid.setEnabled(true);
  }
  // The window widens to show every column, as far as the screen lets it.
  const QTableView* view = grid.view();
  // The header's full length plus a vertical scroll bar, both frame edges and 4 pixels: the width
  // at which no column is cut off.
  const int needed =
      view->horizontalHeader()->length() + view->verticalScrollBar()->sizeHint().width() + 2 * view->frameWidth() + 4;
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  // Capped at the screen's usable width less kLeft and 60 pixels: on a 1366-pixel screen at 15
  // twips to a pixel, 1366 - 99 - 60 = 1207; with no screen known the cap is the needed width
  // itself.
  const int room =
      shown ? shown->availableGeometry().width() - forms::TwipsToPixels(hemodialysis_file::kLeft) - 60 : needed;
  grid.setMinimumWidth(std::min(needed, room));
}

void frmNotificationforHemodialysis::mshflexLsitHemodialysis_DblClick() {
  controls::FlexGrid& grid = *mshflexLsitHemodialysis;
  // The request double-clicked, whatever row a reload left current; none on the heading or below the last.
  if (!grid.isEnabled() || !chosenRequest_->ChooseDoubleClicked()) return;
  if (forms::MsgBox(QStringLiteral("Are you sure you want to revoke this request?"), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Message")) != forms::vbYes)
    return;
  // The number is read from the row ChooseDoubleClicked just made current, not from any earlier
  // selection.
  const QString number = grid.TextMatrix(grid.Row(), 2).trimmed();
  // Pending when the list was read: a change since is another workstation's, or the unit's.
  const bool listedPending = grid.TextMatrix(grid.Row(), 10).trimmed() == QLatin1String("Pending");
  ado::Connection& conn = modGlobals::Conn();
  const bool revoked = core::SaveOrReload(
      [&] {
        // The check and the revocation share one transaction, so nothing is written unless the
        // request was still pending when read.
        ado::Transaction revoke(conn);
        hemodialysis_file::RequireStillPending(conn, number, listedPending);
        conn.Execute(ado::ProcCall(QStringLiteral("HEMODIALYSIS..sp_Revoke_Hemodialysis_Request"), {number}));
        // Reached only when RequireStillPending did not throw and the procedure call succeeded.
        revoke.Commit();
      },
      [this] {
        // Runs when the revocation fails or finds the request changed: the choice is dropped and
        // the list is read again.
        chosenRequest_->Forget();
        LoadRequestList();
      });
  if (!revoked) return;
  forms::MsgBox(QStringLiteral("Request Successfully Revoked!"), forms::vbOKOnly);
  // The revoked request is forgotten before the reload so no row of the new list is taken as
  // chosen by mistake.
  chosenRequest_->Forget();
  LoadRequestList();
}
