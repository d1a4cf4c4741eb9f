// The receivable window: the header of a picked patient, the department list,
// the entry grid's layout by the settings, the initialisation, the keys the
// window takes, the list click, the "&Save" states and the closing that hands
// the shared patient back to the chart's.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopeGuard>
#include <QTest>
#include <vector>

#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "core/frmReportViewer.h"
#include "core/patientstay.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/listview.h"
#include "receivables_fixture.h"

namespace window_test {
namespace {

using forms::vbInformation;
using forms::vbOK;
using receivabletest::ReceivableTest;
namespace g = modGlobals;
namespace col = charges::col;

class WindowTest : public ReceivableTest {
 protected:
  // WindowTest adds helpers to ReceivableTest: one writes a hospital setting, two read the header
  // boxes, and one formats a server date the way the header shows it, so expected values compare
  // as plain text.
  void setHospital(const QString& column, const QVariant& value) {
    // There is no WHERE clause, so every row of tbHospitalInfo is updated. The column name is
    // spliced in with arg and only the value is bound, so column must be a bare column name. Tests
    // call this before open() so that the window reads the new value when it loads.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
  }
  // Returns the sixteen header boxes in a fixed order, so an empty header can be checked in one
  // line against QStringList(16, QString()). Each name must be a QLineEdit child of the window.
  QStringList header() {
    QStringList texts;
    for (const char* name : {"txtPatient", "txtId", "txtDob", "txtAge", "txtStatus", "txtDoctor1", "txtPno", "txtRoom",
                             "txtSex", "txtAdiet", "txtDoctor2", "txtDoctor3", "txtDateAdmitted", "txtDateDischarged",
                             "txtBloodType", "txtDiagnosis"})
      texts << window().findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    return texts;
  }
  QString box(const char* name) { return window().findChild<QLineEdit*>(QString::fromLatin1(name))->text(); }
  // Only the first field of the first row is used. An empty result gives an empty string, which
  // matches a blank date box, as with a missing discharge date.
  QString dateTime(const QString& sql) {
    auto rs = conn->Execute(sql);
    return rs->Eof() ? QString()
                     : forms::Format(rs->Fields(0).Value().toDateTime(), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"));
  }
};

// Opening through the menu empties the receivable hospital number and the slip flag. It shows a
// header with no patient and puts the entry box on the first department cell.
TEST_F(WindowTest, TheMenuOpensOneMaximisedWindowLaidOutForNoPatient) {
  // The window opens as an MDI child, so an area is installed and registered with forms. It is
  // unregistered at the end so that later tests do not open into it.
  auto* area = new QMdiArea;
  main_->setCentralWidget(area);
  forms::SetMdiArea(area);
  main_->show();
  shell::WireMainMenus(*main_);
  ASSERT_TRUE(item("mnuRecvbles")->isEnabled());
  // These values are planted before the trigger so the checks below can show that opening clears
  // them.
  g::RecvHospNum = QStringLiteral("900501");
  g::ChargeSlipReady = true;
  item("mnuRecvbles")->trigger();
  // The second trigger must reuse the loaded form: the count of loaded frmRecievable forms stays
  // at 1.
  item("mnuRecvbles")->trigger();
  int windows = 0;
  for (QWidget* w : forms::LoadedForms()) windows += qobject_cast<frmRecievable*>(w) ? 1 : 0;
  EXPECT_EQ(windows, 1);
  frmRecievable& w = window();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Recievable Update"));
  // The maximised state belongs to the QMdiSubWindow frame that is the window's parent, not to the
  // window itself.
  auto* frame = qobject_cast<QMdiSubWindow*>(w.parentWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isMaximized());

  EXPECT_EQ(g::RecvHospNum, QString());
  EXPECT_FALSE(g::ChargeSlipReady);
  // With no patient, Save, both option buttons and the posted list are disabled. Exit and Search
  // Patient stay enabled.
  EXPECT_EQ(header(), QStringList(16, QString()));
  EXPECT_FALSE(w.Command1(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  EXPECT_FALSE(w.mshflexList->isEnabled());
  EXPECT_FALSE(w.txtMessage->isVisible());
  // The label already holds its text while it is hidden.
  EXPECT_EQ(w.txtMessage->text(), QStringLiteral("No Charges Entered"));
  EXPECT_TRUE(w.Command1(2)->isEnabled());
  EXPECT_TRUE(w.Command1(3)->isEnabled());
  EXPECT_FALSE(w.mshflexPackageItems->isVisible());
  const QStringList captions{"&Save", "&View Packages", "E&xit", "Search Patient", "&Delete", "&Refresh"};
  // Index i of Command1 has caption i of this list. The Tab test and the close tests rely on this
  // mapping, for example 2 is Exit.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w.Command1(i)->text(), captions[i]);
  EXPECT_EQ(w.Frame1->title(), QStringLiteral("Department Codes"));
  EXPECT_EQ(w.fraList->title(), QStringLiteral("List of Charges Entered"));
  // The box waits on the first line's department, three characters long.
  EXPECT_TRUE(w.txtEntry->isVisible());
  // Row 1 is the first entry line; row 0 is the header row.
  EXPECT_EQ(w.mshflexEntry->Row(), 1);
  EXPECT_EQ(w.mshflexEntry->Col(), col::Dept);
  EXPECT_EQ(w.txtEntry->maxLength(), 3);
  forms::SetMdiArea(nullptr);
}

// Tab goes down the button column as she sees it: Search Patient, Delete,
// Save, View Packages, Exit (those she can press).
TEST_F(WindowTest, TabGoesDownTheButtonColumnInTheOrderSeen) {
  frmRecievable& w = open();
  std::vector<QPushButton*> seen;
  // The indices 3, 4, 0, 1, 2 follow the captions above in screen order. Disabled buttons are left
  // out because Tab skips them.
  for (int i : {3, 4, 0, 1, 2})
    if (w.Command1(i)->isEnabled()) seen.push_back(w.Command1(i));
  // At least three enabled buttons are needed for the walk to test any order at all.
  ASSERT_GE(seen.size(), 3u);
  // The window must be the active window, or setFocus and the Tab key do not move the focus inside
  // it.
  w.activateWindow();
  seen.front()->setFocus();
  for (size_t i = 1; i < seen.size(); ++i) {
    // Each Tab goes to whichever widget has the focus now, so one wrong step makes the later
    // expectations fail as well.
    QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w.focusWidget(), seen[i]) << seen[i]->text().toStdString();
  }
}

TEST_F(WindowTest, TheEntryGridIsLaidOutByIsShowAmount) {
  // Each pass unloads and flushes the window, so the next open() builds a fresh window that reads
  // the changed setting.
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "amounts shown" : "amounts hidden");
    setHospital(QStringLiteral("IsShowAmount"), shown ? 1 : 0);
    frmRecievable& w = open();
    const controls::FlexGrid& grid = *w.mshflexEntry;
    EXPECT_EQ(grid.FormatString(), charges::kEntryFormat);
    EXPECT_EQ(grid.Cols(), 16);
    // The grid has the header row plus one empty line. The line's number cell reads " 1", with a
    // leading space.
    EXPECT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, col::Number), QStringLiteral(" 1"));
    QList<int> widths;
    for (int c = 0; c < 16; ++c) widths << grid.ColWidth(c);
    // Widths are checked relative to column 0, so its own width is not fixed. For example, if
    // column 0 were 600, then columns 1 and 2 would each be 900.
    const int number = widths[0];
    EXPECT_EQ(widths.mid(1, 6),
              (QList<int>{number * 2 - 300, number * 2 - 300, 4000, 1000, shown ? 1000 : 0, shown ? 1000 : 0}));
    // Columns 7 to 10 are 1 wide and columns 11 to 15 are 0 wide, so they exist in the grid but
    // cannot be seen.
    EXPECT_EQ(widths.mid(7), (QList<int>{1, 1, 1, 1, 0, 0, 0, 0, 0}));
    // Loading the window also copies the setting into the global.
    EXPECT_EQ(g::IsShowAmount, shown);
    forms::Form<frmRecievable>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(WindowTest, TheApostropheNeverArrivesAndF3DeletesTheLineFromAnywhere) {
  frmRecievable& w = open();
  // The window is shown so that the sent keys reach its widgets.
  w.show();
  // The lowercase "p'h" arrives as "PH": letters are upper-cased and the apostrophe is dropped.
  forms::SendKeys(QStringLiteral("p'h"), w.txtEntry);
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("PH"));
  // Two lines entered; F3 typed in the department list removes the current one.
  controls::FlexGrid& grid = *w.mshflexEntry;
  for (int c : {col::Dept, col::Code, col::Description, col::Quantity, col::UnitPrice, col::Amount})
    grid.setTextMatrix(1, c, QStringLiteral("1"));
  grid.AddItem(QString());
  grid.setTextMatrix(2, col::Dept, QStringLiteral("PH"));
  grid.setRow(2);
  forms::SendKeys(QStringLiteral("{F3}"), w.lvwDepartments);
  EXPECT_EQ(grid.Rows(), 2);
  grid.setRow(1);
  forms::SendKeys(QStringLiteral("{F3}"), w.Command1(3));
  EXPECT_EQ(grid.Rows(), 2);
  EXPECT_EQ(grid.TextMatrix(1, col::Dept), QString()) << "the first line is emptied";
}

TEST_F(WindowTest, AClickOnThePostedListEnablesRevokeAndReprintByTheSetting) {
  for (bool print : {false, true}) {
    SCOPED_TRACE(print ? "slip printed" : "slip not printed");
    // This setting alone decides whether the click enables cmdOption(0). cmdOption(1) is expected
    // to be enabled and shown in both passes.
    setHospital(QStringLiteral("IsPrintChargeSlip"), print ? 1 : 0);
    frmRecievable& w = open();
    // A click reaches only a posted line: the list of a patient with late charges.
    pickIntoWindow(QStringLiteral("900551"));
    // The button is hidden first, so the check below shows that the click makes it visible again,
    // not only enabled.
    w.cmdOption(1)->hide();
    w.mshflexList->setRow(1);
    // The Click signal is emitted directly with row 1 made current, which stands for a mouse click
    // on that line.
    Q_EMIT w.mshflexList->Click();
    EXPECT_EQ(w.cmdOption(0)->isEnabled(), print);
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    EXPECT_FALSE(w.cmdOption(1)->isHidden());
    forms::Form<frmRecievable>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(WindowTest, TheDepartmentListHoldsTheChargingCodes) {
  frmRecievable& w = open();
  // The expected codes come from the same stored procedure, so the list is compared item by item
  // in the procedure's order.
  const QVector<chart::Department> codes = chart::ReadDepartments(QStringLiteral("STATION..sp_RR_ChargingCodes"));
  ASSERT_FALSE(codes.isEmpty());
  // This is an ASSERT so that the loop below never indexes past the end of either list.
  ASSERT_EQ(w.lvwDepartments->ListItemCount(), codes.size());
  for (int i = 0; i < codes.size(); ++i) {
    EXPECT_EQ(w.lvwDepartments->Text(i), codes[i].RevenueID);
    EXPECT_EQ(w.lvwDepartments->SubItem(i, 1), codes[i].ItemName);
  }
  EXPECT_EQ(w.lvwDepartments->ColumnHeaderText(0), QStringLiteral("Code"));
  EXPECT_EQ(w.lvwDepartments->ColumnHeaderText(1), QStringLiteral("Department"));
  // The initialisation after a save fills it afresh, never doubled.
  w.Form_Load();
  EXPECT_EQ(w.lvwDepartments->ListItemCount(), codes.size());
}

TEST_F(WindowTest, AnInPatientHeader) {
  frmRecievable& w = open();
  pickIntoWindow(QStringLiteral("900511"), QStringLiteral("ZAMORA"));
  // The room is read from tbPatient instead of being written into the test, so the expectation
  // follows the data.
  const QString room = text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '900511'"));
  // This lambda is called at once and gives the "LAST, FIRST" name of doctor D0001.
  const QString doctor = [this](const char* id) {
    return text(QStringLiteral("SELECT LastName || ', ' || FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
                {QString::fromLatin1(id)});
  }("D0001");
  EXPECT_EQ(box("txtPatient"), QStringLiteral("ZAMORA, BENITO RAMOS"));
  EXPECT_EQ(box("txtId"), QStringLiteral("900511"));
  EXPECT_EQ(box("txtPno"), QStringLiteral("900501"));
  EXPECT_EQ(box("txtDob"), QStringLiteral("7/9/1956"));
  EXPECT_EQ(box("txtSex"), QStringLiteral("M"));
  EXPECT_FALSE(box("txtAge").isEmpty());
  EXPECT_FALSE(box("txtStatus").isEmpty());
  EXPECT_EQ(box("txtRoom"), room);
  EXPECT_EQ(box("txtAdiet"), QStringLiteral("SOFT DIET"));
  EXPECT_EQ(box("txtBloodType"), QStringLiteral("O+"));
  EXPECT_EQ(box("txtDiagnosis"), QStringLiteral("CHRONIC CHOLECYSTITIS"));
  // Only the part before the first comma has to appear in the box, so the test does not fix how
  // the rest of the name is laid out.
  EXPECT_TRUE(box("txtDoctor1").contains(doctor.section(QLatin1Char(','), 0, 0))) << box("txtDoctor1").toStdString();
  EXPECT_FALSE(box("txtDoctor2").isEmpty());
  EXPECT_FALSE(box("txtDoctor3").isEmpty());
  // Both dates go through dateTime, so an empty DischargeDate expects an empty box.
  EXPECT_EQ(box("txtDateAdmitted"),
            dateTime(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '900511'")));
  EXPECT_EQ(box("txtDateDischarged"),
            dateTime(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '900511'")));
  EXPECT_EQ(g::RecvMembership, QStringLiteral("MEMBER - EMPLOYED"));
  EXPECT_EQ(g::RecvADMType, QStringLiteral("SURGICAL"));
  EXPECT_EQ(g::AccountNum, QStringLiteral("900501"));
  EXPECT_EQ(g::PatientCompleteAddress, QStringLiteral("8 Maharlika Road, Port Mira, RIVERSIDE"));
  EXPECT_TRUE(w.Command1(0)->isEnabled());
  // The values are, in order: the hospital number, the admission, the room class looked up for the
  // header's room, the room, the company, the membership and the admission type.
  const frmRecievable::PatientValues expected{
      QStringLiteral("900501"),
      QStringLiteral("900511"),
      text(QStringLiteral("SELECT RoomClassID FROM BUILD_FILE..tbCoRoom WHERE RoomID = ?"), {room}),
      room,
      QStringLiteral("PERSONAL"),
      QStringLiteral("MEMBER - EMPLOYED"),
      QStringLiteral("SURGICAL")};
  EXPECT_EQ(w.Patient, expected);
  // The patient list choosing another patient changes nothing the window keeps.
  charttest::SelectPatient(*conn, QStringLiteral("900201B"));
  g::RoomClassID = QStringLiteral("A");
  g::RoomID = QStringLiteral("OPD");
  EXPECT_EQ(w.Patient, expected);
  // Neither does the initialisation that ends a save.
  w.Form_Load();
  // Form_Load empties RecvMembership but leaves the window's patient values and its header as they
  // were.
  EXPECT_EQ(g::RecvMembership, QString());
  EXPECT_EQ(w.Patient, expected);
  EXPECT_EQ(box("txtId"), QStringLiteral("900511")) << "the header stays";
}

TEST_F(WindowTest, TheStayKindFollowsTheBEndingWhateverTheOption) {
  frmRecievable& w = open();
  // A visit loaded while "In Patient" is chosen, an admission while "Out Patient" is.
  search().optPatientType(0)->setChecked(true);
  g::RecvHospNum = QStringLiteral("900501");
  g::RecvIDNum = QStringLiteral("900521B");
  // LoadPatientInfo reads RecvHospNum and RecvIDNum, set just above, and returns true when the
  // header loads.
  ASSERT_TRUE(w.LoadPatientInfo());
  EXPECT_EQ(box("txtPatient"), QStringLiteral("ZAMORA, BENITO RAMOS"));
  EXPECT_EQ(box("txtId"), QStringLiteral("900521B"));
  EXPECT_EQ(box("txtRoom"), QStringLiteral("ER/OPD"));
  EXPECT_EQ(box("txtAdiet"), QString());
  EXPECT_EQ(box("txtBloodType"), QString());
  EXPECT_EQ(box("txtDiagnosis"), QString());
  EXPECT_EQ(g::RoomClassID, QStringLiteral("A"));
  EXPECT_EQ(g::RoomID, QStringLiteral("OPD"));
  EXPECT_EQ(box("txtDateDischarged"),
            dateTime(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbOutPatient WHERE IDNum = '900521B'")));

  // This is the reverse case: "Out Patient" is checked, and an admission with no B suffix still
  // loads from tbPatient with its diet.
  search().optPatientType(1)->setChecked(true);
  g::RecvHospNum = QStringLiteral("900504");
  g::RecvIDNum = QStringLiteral("900514");
  ASSERT_TRUE(w.LoadPatientInfo());
  EXPECT_EQ(box("txtRoom"), text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '900514'")));
  EXPECT_EQ(box("txtAdiet"), QStringLiteral("CLEAR LIQUID DIET"));
  // The admission has no membership row, so both the membership and the admission type are left
  // empty.
  EXPECT_EQ(g::RecvMembership, QString()) << "no membership row";
  EXPECT_EQ(g::RecvADMType, QString());
}

TEST_F(WindowTest, NoBirthDateAndADietEmptiedByALaterVisit) {
  frmRecievable& w = open();
  pickIntoWindow(QStringLiteral("900515"));
  // The expected name keeps its trailing space, so the box is compared without trimming.
  EXPECT_EQ(box("txtPatient"), QStringLiteral("ZAMBRANO, RODRIGO "));
  EXPECT_EQ(box("txtDob"), QString());
  // The company is compared with the name stored for account C0002.
  EXPECT_EQ(w.Patient.Company,
            text(QStringLiteral("SELECT COMPANY FROM BUILD_FILE..TBCOCOMPANY WHERE ACCOUNTNUM = 'C0002'")));
  // An admission with a diet is picked before a visit, so the empty diet box after the visit shows
  // the earlier value was cleared and not left behind.
  pickIntoWindow(QStringLiteral("900511"));
  EXPECT_EQ(box("txtAdiet"), QStringLiteral("SOFT DIET"));
  pickIntoWindow(QStringLiteral("900521B"));
  EXPECT_EQ(box("txtAdiet"), QString());
  // After the visit, the window's own values hold OPD's room class and room.
  EXPECT_EQ(w.Patient.RoomClassID, QStringLiteral("A"));
  EXPECT_EQ(w.Patient.RoomID, QStringLiteral("OPD"));
  EXPECT_EQ(w.Patient.IDNum, QStringLiteral("900521B"));
}

TEST_F(WindowTest, SaveFollowsWhetherTheHeaderFoundThePatient) {
  frmRecievable& w = open();
  // Closed without a pick: no header.
  searchPatient([] {});
  EXPECT_FALSE(w.Command1(0)->isEnabled());
  EXPECT_EQ(header(), QStringList(16, QString()));

  pickIntoWindow(QStringLiteral("900511"));
  EXPECT_TRUE(w.Command1(0)->isEnabled());

  // Refused (invoiced): the header and Save stay as they were.
  script().expectMessageContaining(QStringLiteral("already been invoiced"), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  pickIntoWindow(QStringLiteral("900513"));
  EXPECT_TRUE(w.Command1(0)->isEnabled());
  EXPECT_EQ(box("txtId"), QStringLiteral("900511"));

  // Picked, then gone from the server before the header loads.
  searchPatient([this] {
    find(2, QStringLiteral("900514"));
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = '900514'"));
    g::RecvHospNum = QStringLiteral("900504");
    g::RecvIDNum = QStringLiteral("900514");
  });
  EXPECT_FALSE(w.Command1(0)->isEnabled());
  EXPECT_EQ(box("txtId"), QString());
  EXPECT_EQ(w.Patient, frmRecievable::PatientValues{});

  // A header that fails to load is reported, empty, and Save disabled.
  pickIntoWindow(QStringLiteral("900511"));
  ASSERT_TRUE(w.Command1(0)->isEnabled());
  // Dropping the membership table makes the header load fail with this message. verifyDone
  // confirms that the message was shown, and the header ends empty with Save disabled.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  searchPatient([this] {
    find(2, QStringLiteral("900512"));
    pick(QStringLiteral("900512"));
    dropTable("PATIENT_DATA.tbPatientMembership");
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(w.Command1(0)->isEnabled());
  EXPECT_EQ(header(), QStringList(16, QString()));
  EXPECT_EQ(w.Patient, frmRecievable::PatientValues{});
}

// The shared patient values the receivable search writes, as one list.
QStringList Shared() {
  // The order here matches the `expected` list in the close test. There, PatientAddress and
  // PatientCompleteAddress are both filled from stay.patientAddress.
  return {g::RoomClassID, g::RoomID,        g::PatientName,  g::PatientAddress, g::PatientCompleteAddress,
          g::AccountNum,  g::AdmissionDate, g::DischargeDate};
}

TEST_F(WindowTest, ClosingHandsTheSharedPatientBackToTheChart) {
  const struct {
    const char* name;
    const char* before;  // the chart's patient when the window opens ("" none)
    const char* during;  // the patient list's choice while it is open (null: none)
  } cases[] = {
      {"chart in-patient", "900101", nullptr},
      {"chart visit", "900201B", nullptr},
      {"no chart patient", "", nullptr},
      {"chosen while open", "900101", "900103"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from no chart patient, so a patient from an earlier case cannot carry over.
    g::ClearCurrentPatient();
    const QString before = QString::fromLatin1(c.before);
    if (!before.isEmpty()) charttest::SelectPatient(*conn, before);
    // This is the chart patient the close must restore: the one selected before opening, or the
    // one chosen while the window was open.
    QString expectedId = before;
    frmRecievable& w = open();
    pickIntoWindow(QStringLiteral("900511"));
    if (c.during) {
      expectedId = QString::fromLatin1(c.during);
      charttest::SelectPatient(*conn, expectedId);
      // A second receivable pick after that choice must not change which patient the close gives
      // back.
      pickIntoWindow(QStringLiteral("900521B"));
    }
    ASSERT_EQ(g::PatientName, QStringLiteral("ZAMORA, BENITO RAMOS"));

    // What the chart's patient gives, read afresh.
    QStringList expected(8, QString());
    if (!expectedId.isEmpty()) {
      // Ids ending in B are visits, so ReadPatientStay is asked for an in-patient only when there
      // is no B.
      const bool visit = expectedId.endsWith(QLatin1Char('B'));
      const QString hosp = g::HospNum;
      const core::PatientStay stay = core::ReadPatientStay(core::SharedPatientSearch(), hosp, expectedId, !visit);
      ASSERT_TRUE(stay.found);
      expected = {stay.roomClassID,    stay.roomID,     stay.patientName,   stay.patientAddress,
                  stay.patientAddress, stay.accountNum, stay.admissionDate, stay.dischargeDate};
      // The component back on the receivable patient, as the header left it.
      core::SharedPatientSearch().ValidateAdmission(QStringLiteral("900511"));
    }
    // Command1(2) is Exit. FlushUnloaded runs before isLoaded so that it reports the finished
    // unload.
    w.Command1(2)->click();
    forms::FlushUnloaded();
    EXPECT_FALSE(forms::Form<frmRecievable>::isLoaded());
    // Closing also unloads the receivable search form.
    EXPECT_FALSE(forms::Form<frmSearchRecievable>::isLoaded());
    EXPECT_EQ(Shared(), expected);
    EXPECT_EQ(g::IDNum, expectedId);
    PatientSearchComponent& search = core::SharedPatientSearch();
    // The shared component must hold the chart's patient again: the out-patient id for a visit,
    // the admission id otherwise. With no chart patient, nothing is checked here.
    if (expectedId.endsWith(QLatin1Char('B')))
      EXPECT_EQ(search.PatientClass.clsOutPatient.IDNumber, expectedId);
    else if (!expectedId.isEmpty())
      EXPECT_EQ(search.Admission.IDNumber, expectedId);
    // After the close, the three chart menus are disabled in every case.
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) EXPECT_FALSE(item(name)->isEnabled()) << name;
  }
}

// The receivable pick leaves IDNum and HospNum on the chart's patient but
// enables the ledger: the ledger prints the picked patient's numbers beside
// the picked patient's name, and the chart's again once the window is closed.
TEST_F(WindowTest, TheLedgerPrintsThePatientTheWindowHolds) {
  shell::WireMainMenus(*main_);
  g::SetProgramFolder(testsupport::SourceDir());
  // The scope guard restores the folder when the test returns, including an early return from an
  // ASSERT.
  const auto restoreFolder = qScopeGuard([] { g::SetProgramFolder(QString()); });
  charttest::SelectPatient(*conn, QStringLiteral("900101"));
  const QString chartHosp = g::HospNum.trimmed();
  // The lambda enables and triggers the ledger. From any loaded report window with exactly 16
  // parameters it takes parameters 4, 8, 9, 13 and 14, then unloads that window. If there is no
  // such window, it returns an empty list.
  auto ledger = [this] {
    item("mnuLedger")->setEnabled(true);
    item("mnuLedger")->trigger();
    QStringList numbers;
    for (QWidget* w : forms::LoadedForms()) {
      if (auto* v = qobject_cast<core::ReportWindow*>(w)) {
        const auto& fields = v->report()->ParameterFields();
        if (fields.size() == 16)
          numbers = {fields[4].value.toString(), fields[8].value.toString(), fields[9].value.toString(),
                     fields[13].value.toString(), fields[14].value.toString()};
        forms::Unload(v);
      }
    }
    forms::FlushUnloaded();
    return numbers;
  };

  frmRecievable& w = open();
  pickIntoWindow(QStringLiteral("900511"));
  const QString hosp = g::RecvHospNum.trimmed();
  ASSERT_FALSE(hosp.isEmpty());
  // The pick leaves IDNum on the chart's patient.
  EXPECT_EQ(g::IDNum.trimmed(), QStringLiteral("900101"));
  // Parameter 4 is the name, 8 and 14 hold the admission, and 9 and 13 hold the hospital number.
  EXPECT_EQ(ledger(), (QStringList{QStringLiteral("ZAMORA, BENITO RAMOS"), QStringLiteral("900511"), hosp, hosp,
                                   QStringLiteral("900511")}));

  w.Command1(2)->click();
  forms::FlushUnloaded();
  EXPECT_TRUE(g::RecvIDNum.isEmpty());
  const QStringList chart = ledger();
  // This is an ASSERT so that chart[0] and mid(1) always read a full list of five.
  ASSERT_EQ(chart.size(), 5);
  // Only a difference from the picked name is required, so the chart patient's name is not fixed
  // here.
  EXPECT_NE(chart[0], QStringLiteral("ZAMORA, BENITO RAMOS"));
  EXPECT_EQ(chart.mid(1), (QStringList{QStringLiteral("900101"), chartHosp, chartHosp, QStringLiteral("900101")}));
}

}  // namespace
}  // namespace window_test
