// The main window's start-up and shutdown, its discharge watch and notice
// count, and the components it creates, on a fresh demo station.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "chart/chart_fixture.h"
#include "chart/windows.h"
#include "components/chargesliplist.h"
#include "components/codesearch.h"
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/icdsearch.h"
#include "components/issuedmedicines.h"
#include "components/keypress.h"
#include "components/labresultviewer.h"
#include "components/nurserequest.h"
#include "components/nurseresults.h"
#include "components/patientrecord.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "platform/agent/agent.h"
#include "platform/controls/bars.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "platform/forms/vb.h"
#include "platform/forms/widgets.h"
#include "shell/componentregistry.h"
#include "shell/frmSearch.h"
#include "shell/frmSplash.h"
#include "shell/mdiOrMenu.h"
#include "support/support.h"

namespace {

using forms::Script;
using shell::ComponentRegistry;
namespace id = shell::classid;

// Joins RRS_VERSION_MAJOR, RRS_VERSION_MINOR and RRS_VERSION_PATCH as "major.minor.patch". The
// title cases below append this, so their expected titles follow whatever version the build
// defines.
QString version() {
  return QStringLiteral("%1.%2.%3").arg(RRS_VERSION_MAJOR).arg(RRS_VERSION_MINOR).arg(RRS_VERSION_PATCH);
}

// Fixture for every main-window test. Each test starts with cleared globals, an empty
// modal/message script and the default component registry. Its start options point at the test
// assets and at this test's own station folder.
class MainWindowTest : public testsupport::StationTest {
 protected:
  // StationTest::SetUp must run first, because `station` is read below for the data folder, the
  // login settings and the lock file. The start options must be set before any Form_Load, which
  // reads them.
  void SetUp() override {
    StationTest::SetUp();
    modGlobals::Reset();
    Script::instance().reset();
    ComponentRegistry::instance().RestoreDefaults();
    StartOptions o;
    o.programFolder = testsupport::SourceDir() + QStringLiteral("/assets/mainwindow");
    o.characterFolder = testsupport::SourceDir() + QStringLiteral("/assets/characters");
    o.dataFolder = station->folder();
    o.loginSettingsFile = station->folder() + QStringLiteral("/login.ini");
    // The lock file sits in the station's folder, so each test's instance lock is its own. The
    // lock tests reach the same path through StartOptionsInUse.
    o.instanceLockFile = station->folder() + QStringLiteral("/rrstation.lock");
    mdiOrMenu::SetStartOptions(o);
  }

  // verifyDone runs first, so expectations left unconsumed by the test are reported before
  // unloading can raise further windows. Then the main window (only if still loaded) and any
  // remaining forms are unloaded and flushed. The script, registry, globals and start options are
  // then reset in reverse of SetUp, with the base teardown last.
  void TearDown() override {
    Script::instance().verifyDone();
    if (forms::Form<mdiOrMenu>::isLoaded()) forms::Form<mdiOrMenu>::unload();
    forms::UnloadAllForms();
    // Unloaded forms only leave the loaded set once flushed; the tests below likewise flush before
    // checking isLoaded.
    forms::FlushUnloaded();
    Script::instance().reset();
    ComponentRegistry::instance().RestoreDefaults();
    modGlobals::Reset();
    mdiOrMenu::SetStartOptions({});
    StationTest::TearDown();
  }

  // Queues a handler for the next frmLogin shown modally: it types the user ID and access code,
  // then clicks `button`. Passing cmdCancel makes the login fail. The handler only runs when the
  // login opens, so it must be queued before Form_Load.
  static void scriptLogin(const QString& user, const QString& code, const QString& button = QStringLiteral("cmdOK")) {
    Script::instance().onModal(QStringLiteral("frmLogin"), [user, code, button](QWidget& w) {
      w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
      w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(code);
      w.findChild<QPushButton*>(button)->click();
    });
  }

  // Every test reaches the one main window through the form registry's instance.
  mdiOrMenu& window() { return forms::Form<mdiOrMenu>::instance(); }

  // Scripts the login, then runs the main window's load and returns its result. The result is
  // false when the instance lock is held, the login is cancelled, or a component cannot be created
  // or connected. The default user 1001 with code "nurse" is the one the tests expect to hold full
  // rights.
  bool startUp(const QString& user = QStringLiteral("1001"), const QString& code = QStringLiteral("nurse")) {
    scriptLogin(user, code);
    return window().Form_Load();
  }

  // The start-up timer's tick: the splash (which closes itself), the patient list, "genie".
  void runStartTimer() {
    // The splash is shown modally from inside the main tick, so its handler must be queued first.
    // The handler fires the splash's own tick, which closes it and lets the main tick go on.
    Script::instance().onModal(QStringLiteral("frmSplash"),
                               [](QWidget& w) { static_cast<frmSplash&>(w).Timer1_Timer(); });
    window().Timer1_Timer();
  }

  // The statements of the program's own connection from the last startServerLog() on.
  QStringList serverLog() const {
    // Reads the log of the session's own connection, not the fixture's `conn`, so it needs
    // UserSession, which exists only after a successful start.
    const ado::StatementLog& log = modGlobals::UserSession->sqlconnection->log();
    // A non-fatal failure: the entries are still returned, so the caller's own checks go on and
    // report too.
    if (!log.enabled) ADD_FAILURE() << "the program's statement log is read but was not started";
    return log.entries();
  }
  // Clearing drops everything logged before, so later indexOf and count see only the statements
  // sent from this point on.
  void startServerLog() {
    ado::StatementLog& log = modGlobals::UserSession->sqlconnection->log();
    log.clear();
    log.enabled = true;
  }
  // Counts exact, whole-string matches, so a statement must be spelled as sent, trailing spaces
  // included.
  int count(const QString& statement) const { return int(serverLog().count(statement)); }

  // Written through the fixture's connection before startUp, so the load's read of tbNurseSetup
  // sees it. The bound values follow the placeholders: value first, field second.
  void setNurseSetup(const char* field, const char* value) {
    conn->Execute(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = ?"),
                  {QString::fromLatin1(value), QString::fromLatin1(field)});
  }
  // Sets the flag on every row of tbHospitalInfo, as 1 or 0.
  void setBygeneric(bool on) {
    conn->Execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Bygeneric = ?"), {on ? 1 : 0});
  }
  // The one patient ready for discharge, with its bill good up to `goodUpTo` (none when invalid).
  void readyForDischarge(const QDateTime& goodUpTo) {
    // Every notice is deleted first, so afterwards exactly one patient (900101, status P) or none
    // is ready. The notice date is one hour before the good-up-to time; for example, good up to
    // 10:00:50 gives a notice at 09:00:50.
    conn->Execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
    if (!goodUpTo.isValid()) return;
    conn->Execute(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, "
                                 "BillUpTo) VALUES ('900101', 'P', ?, ?)"),
                  {engine::StoreDateTime(goodUpTo.addSecs(-3600)), engine::StoreDateTime(goodUpTo)});
  }

  // The exact statement the discharge watch sends for station RR, compared as text against the
  // program's log.
  static QString dischargeWatchCall() { return QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge 'RR'"); }
  // The trailing space is part of the statement as sent; count() and the log comparisons need it.
  static QString noticeCountCall() { return QStringLiteral("STATION..spRR_LoadDischargeNoticeCount "); }
};

// --- Start-up ----------------------------------------------------------------------------

TEST_F(MainWindowTest, StartUpLogsInAndSetsTheStationUp) {
  // A server date unlike the workstation's, so the date panel shows which one it read.
  engine::Clock::set(QDateTime(QDate(2031, 2, 14), QTime(9, 30, 0)));
  // Its statements from the login's first on.
  ado::StatementLog::onWhenMade = true;
  // Logging is switched on for connections as they are made, so the session's connection records
  // the login's own statements. It is switched off right after, so later connections in this
  // process do not log.
  const bool started = startUp();
  ado::StatementLog::onWhenMade = false;
  // Asserted only after the flag is reset, so a failed start cannot leave logging on for the tests
  // that follow.
  ASSERT_TRUE(started);
  mdiOrMenu& w = window();

  // The login is the only modal window the start-up opens.
  EXPECT_EQ(Script::instance().modalWindows(), QStringList{QStringLiteral("frmLogin")});
  EXPECT_TRUE(modGlobals::UserSession->Connected);
  EXPECT_EQ(modGlobals::UserSession->PasswordDeptCode, QStringLiteral("PACU"));
  EXPECT_EQ(modGlobals::UserSession->hwndParentForm, &w);
  EXPECT_TRUE(modGlobals::ComponentsReady);
  EXPECT_TRUE(modGlobals::AllowReportPrint);
  EXPECT_EQ(modGlobals::StationCode, QStringLiteral("RR"));
  EXPECT_EQ(modGlobals::StationName, QStringLiteral("RECOVERY ROOM"));
  EXPECT_EQ(modGlobals::ServerDateTime, QDateTime(QDate(2031, 2, 14), QTime(9, 30, 0)));
  EXPECT_EQ(modGlobals::HospitalName, QStringLiteral("SAINT ELSEWHERE GENERAL HOSPITAL"));

  ado::Connection& c = *modGlobals::UserSession->sqlconnection;
  EXPECT_EQ(c.CommandTimeout(), 120);
  EXPECT_EQ(c.CursorLocation, ado::adUseClient);

  // The login's check, then the server time, then the settings, in that order.
  const QStringList log = serverLog();
  // indexOf gives -1 for a statement never sent. ASSERT_GT(date, 0) therefore also requires
  // something logged before the time query (the login's check). A missing later statement (-1)
  // makes the matching EXPECT_LT fail.
  const qsizetype date = log.indexOf(QStringLiteral("select GETDATE() AS Tdate"));
  const qsizetype hospital = log.indexOf(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo"));
  const qsizetype nursing = log.indexOf(QStringLiteral("Select * from STATION..tbNursing_Settings"));
  const qsizetype setup = log.indexOf(QStringLiteral("select * from STATION..tbNurseSetup"));
  // On failure, the whole log is printed to show what was sent instead.
  ASSERT_GT(date, 0) << log.join(QLatin1Char('\n')).toStdString();
  EXPECT_LT(date, hospital);
  EXPECT_LT(hospital, nursing);
  EXPECT_LT(nursing, setup);

  EXPECT_TRUE(w.BackgroundLoaded());
  // Panels are numbered from 1, so 8 panels run from Panels(1) to Panels(8).
  EXPECT_EQ(w.StbEr->PanelCount(), 8);
  EXPECT_EQ(w.StbEr->Panels(1)->text(), QStringLiteral("USER'S INITIAL "));
  EXPECT_EQ(w.StbEr->Panels(2)->text(), modGlobals::UserSession->Initial);
  EXPECT_FALSE(w.StbEr->Panels(2)->text().isEmpty());
  EXPECT_EQ(w.StbEr->Panels(3)->text(), modGlobals::UserSession->EmployeeName);
  EXPECT_FALSE(w.StbEr->Panels(3)->text().isEmpty());
  // The date panel's tooltip is the server date in long form, taken from the clock set above
  // rather than from the workstation.
  EXPECT_EQ(w.StbEr->Panels(7)->toolTip(), QStringLiteral("Friday, February 14, 2031"));
  EXPECT_EQ(w.StbEr->Panels(8)->text(), QStringLiteral("Server Name : (embedded)"));
  // Looking the panel up by its key "servername" returns the same panel object as index 8.
  EXPECT_EQ(w.StbEr->Panels(QStringLiteral("servername")), w.StbEr->Panels(8));

  // Timers: the start-up timer and the discharge watch run, the blink and the notice count wait.
  EXPECT_TRUE(w.Timer1->isActive());
  // Intervals are in milliseconds: the start-up timer ticks every second and the discharge watch
  // every ten seconds.
  EXPECT_EQ(w.Timer1->interval(), 1000);
  EXPECT_TRUE(w.tmrChkDischarge->isActive());
  EXPECT_EQ(w.tmrChkDischarge->interval(), 10000);
  EXPECT_FALSE(w.tmrDischarge->isActive());
  EXPECT_FALSE(w.tmrNotice->isActive());
  // "merlin" exists from the load; "genie" only comes with the start-up timer's tick (see
  // runStartTimer), so it is still null here.
  EXPECT_NE(w.Merlin(), nullptr);
  EXPECT_EQ(w.Genie(), nullptr);
  EXPECT_FALSE(modGlobals::GenieLoaded);
  EXPECT_TRUE(forms::MainWindow() == &w);
}

// RRChangeNamePACU "0" or "1" switches the title, the logbook menu caption and the splash's PACU
// button. The station code and name stay RR / RECOVERY ROOM in both modes.
TEST_F(MainWindowTest, TitleMenuCaptionAndSplashFollowTheStationMode) {
  struct Case {
    const char* flag;
    QString title;
    QString logbook;
    bool splashButton;
  };
  const Case cases[] = {
      {"0", QStringLiteral("Brisa Tolvane - Recovery Room ") + version(), QStringLiteral("RR Stay Logbook"), false},
      {"1", QStringLiteral("Brisa Tolvane - PACU ") + version(), QStringLiteral("PACU Stay Logbook"), true},
  };
  for (const Case& c : cases) {
    // Each case's failures carry its flag.
    SCOPED_TRACE(c.flag);
    // Set before startUp, since the settings are read once during the load.
    setNurseSetup("RRChangeNamePACU", c.flag);
    ASSERT_TRUE(startUp());
    mdiOrMenu& w = window();
    EXPECT_EQ(w.windowTitle(), c.title);
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("mnuStayLogbook"))->text(), c.logbook);
    EXPECT_EQ(modGlobals::StationCode, QStringLiteral("RR"));
    EXPECT_EQ(modGlobals::StationName, QStringLiteral("RECOVERY ROOM"));
    // Queued before Timer1_Timer shows the splash. The handler checks the splash's caption and
    // button, then fires the splash's own tick to close it.
    Script::instance().onModal(QStringLiteral("frmSplash"), [&c](QWidget& s) {
      EXPECT_EQ(s.windowTitle(), QStringLiteral("Brisa Tolvane"));
      auto* pacu = s.findChild<QPushButton*>(QStringLiteral("cmdPACU"));
      EXPECT_EQ(pacu->text(), QStringLiteral("BRISA PACU"));
      // isVisibleTo(&s) asks whether the button would show with the splash, independent of whether
      // anything is on screen in the test.
      EXPECT_EQ(pacu->isVisibleTo(&s), c.splashButton);
      static_cast<frmSplash&>(s).Timer1_Timer();
    });
    w.Timer1_Timer();
    // After the tick, the splash is either unloaded or at least hidden.
    EXPECT_FALSE(forms::Form<frmSplash>::isLoaded() && forms::Form<frmSplash>::loaded()->isVisible());
    // Each case ends with the window unloaded, flushed and the script reset. The next case's
    // startUp then loads afresh and reads the new flag.
    forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    Script::instance().reset();
  }
}

// The test takes the instance lock itself, as a first copy would. The load must then show the
// notice and fail before any login opens.
TEST_F(MainWindowTest, ASecondCopyIsRefusedAndTheFirstKeepsRunning) {
  QLockFile first(mdiOrMenu::StartOptionsInUse().instanceLockFile);
  // tryLock(0) does not wait, so the test cannot hang on a stale lock.
  ASSERT_TRUE(first.tryLock(0));
  // The expected box text, title, style and the answer given, in that order.
  Script::instance().expectMessage(QStringLiteral("Program is already loaded."), QStringLiteral("Notification"),
                                   forms::vbInformation, forms::vbOK);
  EXPECT_FALSE(window().Form_Load());
  EXPECT_TRUE(Script::instance().modalWindows().isEmpty());  // no login
  EXPECT_FALSE(modGlobals::UserSession);
  EXPECT_FALSE(modGlobals::ComponentsReady);
  // Flushed so the refused main window's unload is complete before isLoaded is checked.
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<mdiOrMenu>::isLoaded());
  // The refused start neither took over nor removed the first copy's lock.
  EXPECT_TRUE(first.isLocked());

  // Once the first copy has ended, a new one starts.
  first.unlock();
  EXPECT_TRUE(startUp());
}

// A start on a data folder named to it (RRS_DATA_DIR) logs in to that folder,
// not to the one an earlier login typed and the login remembers.
TEST_F(MainWindowTest, AStartOnANamedDataFolderLogsInToItWhateverTheLoginRemembers) {
  // A second folder, standing for the data folder a previous login typed.
  QTemporaryDir elsewhere;
  {
    // In its own scope, this session logs in to `elsewhere` through the same login settings file
    // the program uses, so that file remembers `elsewhere`. The session is gone before the program
    // starts.
    UserSessionComponent earlier;
    earlier.settingsFile = mdiOrMenu::StartOptionsInUse().loginSettingsFile;
    LoginServer typed;
    typed.dataFolder = elsewhere.path();
    ASSERT_TRUE(earlier.Login(QStringLiteral("1001"), QStringLiteral("nurse"), typed));
  }
  StartOptions named = mdiOrMenu::StartOptionsInUse();
  // Marks the data folder as named at start. With this set, the session must use station->folder()
  // even though the settings remember `elsewhere`.
  named.dataFolderNamed = true;
  mdiOrMenu::SetStartOptions(named);
  ASSERT_TRUE(startUp());
  EXPECT_EQ(modGlobals::UserSession->Database, station->folder());
}

TEST_F(MainWindowTest, AFailedLoginEndsTheProgramWithoutComponents) {
  // Cancel stands for a failed login; the program answers with a box that has an empty title and
  // style 0.
  scriptLogin(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("cmdCancel"));
  Script::instance().expectMessage(QStringLiteral("Connection Failed"), QString(), 0, forms::vbOK);
  EXPECT_FALSE(window().Form_Load());
  EXPECT_FALSE(modGlobals::ComponentsReady);
  EXPECT_FALSE(modGlobals::UserSession);
  // No component is made after a failed login.
  EXPECT_FALSE(modGlobals::PatientSearch);
  EXPECT_FALSE(modGlobals::DrugData);
  EXPECT_FALSE(modGlobals::NurseResults);
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<mdiOrMenu>::isLoaded());
  // The ended copy holds no lock.
  QLockFile next(mdiOrMenu::StartOptionsInUse().instanceLockFile);
  EXPECT_TRUE(next.tryLock(0));
}

TEST_F(MainWindowTest, AComponentThatCannotBeCreatedEndsTheStartUp) {
  // Each identifier is unregistered in turn. UserSession is made before the login and the others
  // after it, which is why the login only opens in the other cases.
  const QString cases[] = {id::UserSession, id::Drug, id::KeyPress, id::PatientRecord};
  for (const QString& missing : cases) {
    SCOPED_TRACE(missing.toStdString());
    // Restored first, so exactly one class is missing in each case.
    ComponentRegistry::instance().RestoreDefaults();
    ComponentRegistry::instance().Unregister(missing);
    // A login is scripted only when the session exists to show it; otherwise the handler would
    // stay unconsumed.
    if (missing != id::UserSession) scriptLogin(QStringLiteral("1001"), QStringLiteral("nurse"));
    Script::instance().expectMessage(
        QStringLiteral("Cannot create object ") + missing + QStringLiteral(". Register this DLL."),
        QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
    EXPECT_FALSE(window().Form_Load());
    // Confirms the expected box was shown and any login handler consumed.
    EXPECT_TRUE(Script::instance().verifyDone());
    // The login opens, and ComponentsReady ends true, in each case except the missing session.
    EXPECT_EQ(Script::instance().modalWindows().contains(QStringLiteral("frmLogin")), missing != id::UserSession);
    EXPECT_EQ(modGlobals::ComponentsReady, missing != id::UserSession);
    // Whatever was made before is released with the window.
    EXPECT_FALSE(modGlobals::UserSession);
    EXPECT_FALSE(modGlobals::DrugListByMode);
    EXPECT_FALSE(modGlobals::ChargeSlipList);
    EXPECT_FALSE(modGlobals::PatientRecord);
    forms::FlushUnloaded();
    EXPECT_FALSE(forms::Form<mdiOrMenu>::isLoaded());
    // Globals and script are reset per case, as TearDown would do, so the next case starts clean.
    modGlobals::Reset();
    Script::instance().reset();
  }
}

// --- The components and their connection chain ------------------------------------------

// Components that note their connection calls and can be told to refuse.
struct Chain {
  QStringList calls;
  QString refuse;  // the class identifier whose call returns false
  // Holds every drug list made, in order, so the test can inspect them after the window has
  // released its own references.
  std::vector<std::shared_ptr<DrugListComponent>> drugLists;
};

// Mixin over a component base that notes its connection calls into a shared Chain under its class
// identifier.
template <class Base>
struct Noting : Base {
  Noting(Chain* chain, QString classId) : chain_(chain), id_(std::move(classId)) {}
  // The identifier is recorded before deciding, so a refused call still appears in `calls`. `&&`
  // short-circuits, so a refused component never reaches ConnectTo.
  bool note(const QString& cs) {
    chain_->calls << id_;
    return id_ != chain_->refuse && this->ConnectTo(cs);
  }
  // A raw pointer: the Chain must outlive every component made from it. In the test it is a loop
  // local, and the window is unloaded within the same iteration.
  Chain* chain_;
  QString id_;
};
// Drug data connects through InitConnect.
struct NotingDrug : Noting<DrugComponent> {
  using Noting::Noting;
  bool InitConnect(const QString& cs) override { return note(cs); }
};
// After noting, the list also runs its own InitConnection; when refused it returns false without
// doing so.
struct NotingDrugList : Noting<DrugListComponent> {
  using Noting::Noting;
  bool InitConnection(const QString& cs) override {
    if (!note(cs)) return false;
    return DrugListComponent::InitConnection(cs);
  }
};
// The patient record connects through InitConnect, like drug data.
struct NotingPatientRecord : Noting<PatientRecordComponent> {
  using Noting::Noting;
  bool InitConnect(const QString& cs) override { return note(cs); }
};
// Issued medicines connect through InitConnection.
struct NotingIssued : Noting<IssuedMedicinesComponent> {
  using Noting::Noting;
  bool InitConnection(const QString& cs) override { return note(cs); }
};
// Charge slips connect through InitConnection, the last of the five classes in the chain.
struct NotingChargeSlips : Noting<ChargeSlipListComponent> {
  using Noting::Noting;
  bool InitConnection(const QString& cs) override { return note(cs); }
};

// Replaces the registry's makers for the five classes in the connection chain with noting
// versions. Each lambda captures `chain` by reference, so every Create must happen while it is
// alive.
void registerNoting(Chain& chain) {
  auto& r = ComponentRegistry::instance();
  r.Register<DrugComponent>(id::Drug, [&chain] { return std::make_shared<NotingDrug>(&chain, id::Drug); });
  // One maker type serves both list identifiers. Each list records the identifier it was asked
  // for, so `calls` shows which list connected.
  for (const QString& list : {id::DrugList, id::GenericDrugList}) {
    r.Register<DrugListComponent>(list, [&chain, list] {
      auto made = std::make_shared<NotingDrugList>(&chain, list);
      // Lists are kept in the order they were made: the by-mode list first, then the supply list.
      chain.drugLists.push_back(made);
      return made;
    });
  }
  r.Register<PatientRecordComponent>(
      id::PatientRecord, [&chain] { return std::make_shared<NotingPatientRecord>(&chain, id::PatientRecord); });
  r.Register<IssuedMedicinesComponent>(
      id::IssuedMedicines, [&chain] { return std::make_shared<NotingIssued>(&chain, id::IssuedMedicines); });
  r.Register<ChargeSlipListComponent>(
      id::ChargeSlipList, [&chain] { return std::make_shared<NotingChargeSlips>(&chain, id::ChargeSlipList); });
}

// After a full start, every component works on the very session connection object, not on a copy
// or a second connection.
TEST_F(MainWindowTest, EveryComponentIsCreatedAndWorksOnTheOneConnection) {
  ASSERT_TRUE(startUp());
  using namespace modGlobals;
  const ado::ConnectionPtr shared = UserSession->sqlconnection;
  EXPECT_EQ(PatientSearch->connection(), shared);
  EXPECT_EQ(PatientSearch->MTSServerName(), QStringLiteral("APPSERVER"));
  EXPECT_EQ(DrugData->connection(), shared);
  EXPECT_EQ(DrugListByMode->connection(), shared);
  // Without Bygeneric, the by-mode list is not the generic class.
  EXPECT_EQ(dynamic_cast<GenericDrugListComponent*>(DrugListByMode.get()), nullptr);
  EXPECT_EQ(PatientRecord->connection(), shared);
  EXPECT_EQ(IssuedMedicines->connection(), shared);
  EXPECT_EQ(ChargeSlipList->connection(), shared);
  // Without Bygeneric the supply list has no connection of its own and works on the first list's.
  EXPECT_NE(SupplyList, DrugListByMode);
  EXPECT_EQ(SupplyList->connection(), nullptr);
  EXPECT_EQ(SupplyList->ListConnection(), shared);
  // Only the by-mode list has DrugsORCSR set; the supply list's is false.
  EXPECT_FALSE(SupplyList->DrugsORCSR);
  EXPECT_TRUE(DrugListByMode->DrugsORCSR);
  EXPECT_EQ(IcdSearch->ActiveConnection, shared);
  EXPECT_EQ(CodeSearch->Connection, shared);
  EXPECT_EQ(CodeSearch->MTS_Server, QStringLiteral("APPSERVER"));
  EXPECT_TRUE(CodeSearch->SearchMode);
  EXPECT_TRUE(CodeSearch->ClassesReady());
  EXPECT_EQ(CodeSearch->CompanyName, QStringLiteral("SAINT ELSEWHERE GENERAL HOSPITAL"));
  // Two key filters are made, and they are distinct objects.
  ASSERT_TRUE(KeyFilter && KeyFilter2);
  EXPECT_NE(KeyFilter, KeyFilter2);
  EXPECT_TRUE(LabResultViewer && NurseRequest && NurseResults && ConfinementResults && Confinement);
}

TEST_F(MainWindowTest, TheConnectionChainStopsAtAComponentThatCannotConnect) {
  const QString drug = id::Drug, list = id::DrugList, generic = id::GenericDrugList, record = id::PatientRecord,
                issued = id::IssuedMedicines, slips = id::ChargeSlipList;
  struct Case {
    bool bygeneric;
    QString refuse;
    QStringList calls;
  };
  // The expected calls for each case are as follows. Without Bygeneric, the supply list makes no
  // call: drug, list, record, issued, slips. With it, the generic list comes second and the plain
  // list connects last. A refusal stops the chain at that class; refusing "issued" leaves "slips"
  // uncalled. Refusing the list under Bygeneric fails at the final call, so all five before it
  // ran.
  const Case cases[] = {
      {false, QString(), {drug, list, record, issued, slips}},
      {true, QString(), {drug, generic, record, issued, slips, list}},
      {false, drug, {drug}},
      {false, issued, {drug, list, record, issued}},
      {true, list, {drug, generic, record, issued, slips, list}},
  };
  for (const Case& c : cases) {
    // Each failure names the case's Bygeneric value and the refused class.
    SCOPED_TRACE((QStringLiteral("Bygeneric %1, refusing %2").arg(c.bygeneric).arg(c.refuse)).toStdString());
    Chain chain;
    chain.refuse = c.refuse;
    // Defaults come back before the noting makers replace their five classes.
    ComponentRegistry::instance().RestoreDefaults();
    registerNoting(chain);
    setBygeneric(c.bygeneric);
    // The box is expected only when a class refuses; its style is vbCritical.
    if (!c.refuse.isEmpty())
      Script::instance().expectMessage(QStringLiteral("Cannot connect ") + c.refuse +
                                           QStringLiteral(" to the server. The program cannot start without it."),
                                       QStringLiteral("Notification"), forms::vbCritical, forms::vbOK);
    EXPECT_EQ(startUp(), c.refuse.isEmpty());
    EXPECT_TRUE(Script::instance().verifyDone());
    EXPECT_EQ(chain.calls, c.calls);
    // The lists in the order made: the list by mode, then the supply list.
    ASSERT_EQ(chain.drugLists.size(), 2u);
    const auto& supply = chain.drugLists[1];
    // The supply list's DrugsORCSR is expected true only when a refusal ended the start, and false
    // after a full start.
    EXPECT_EQ(supply->DrugsORCSR, !c.refuse.isEmpty());
    if (c.refuse.isEmpty()) {
      // Only under Bygeneric does the supply list get its own connection; ListConnection is set
      // either way.
      EXPECT_EQ(supply->connection() != nullptr, c.bygeneric);
      EXPECT_TRUE(supply->ListConnection());
    }
    // A refused start has already unloaded the window, hence the check.
    if (forms::Form<mdiOrMenu>::isLoaded()) forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    Script::instance().reset();
    modGlobals::Reset();
  }
}

// The connection is never opened. InitConnect fails when it is not published, and still fails once
// it is published but closed. Published connections are withdrawn before and after, so no other
// test sees one.
TEST(SharedConnections, AComponentFindsOnlyAnOpenPublishedConnection) {
  auto conn = std::make_shared<ado::Connection>();
  conn->ConnectionString = QStringLiteral("Provider=Embedded;Data Source=/x");
  components::WithdrawConnections();
  DrugComponent drug;
  // Not published, and published but closed: neither is a connection to work on.
  EXPECT_FALSE(drug.InitConnect(conn->ConnectionString));
  components::PublishConnection(conn);
  EXPECT_FALSE(drug.InitConnect(conn->ConnectionString));
  EXPECT_FALSE(drug.IsConnected());
  components::WithdrawConnections();
}

// Sixteen classes are registered by default.
TEST(ComponentRegistryTest, MakesEachClassAndRefusesWhatItCannotMake) {
  auto& r = ComponentRegistry::instance();
  r.RestoreDefaults();
  EXPECT_EQ(r.ClassIds().size(), 16);
  EXPECT_TRUE(r.Create<UserSessionComponent>(QStringLiteral("usersessioncomponent")));
  auto generic = r.Create<DrugListComponent>(id::GenericDrugList);
  EXPECT_NE(dynamic_cast<GenericDrugListComponent*>(generic.get()), nullptr);
  // An identifier nobody registered, a class asked for as another type, a maker that fails.
  EXPECT_FALSE(r.Create<DrugComponent>(QStringLiteral("NoSuchComponent")));
  EXPECT_FALSE(r.Create<DrugComponent>(id::ChargeSlipList));
  r.Register<DrugComponent>(id::Drug, []() -> std::shared_ptr<DrugComponent> { throw std::runtime_error("no"); });
  EXPECT_FALSE(r.Create<DrugComponent>(id::Drug));
  r.Unregister(id::KeyPress);
  EXPECT_FALSE(r.IsRegistered(id::KeyPress));
  // RestoreDefaults brings back both the replaced Drug maker and the unregistered KeyPress.
  r.RestoreDefaults();
  EXPECT_TRUE(r.Create<DrugComponent>(id::Drug));
  EXPECT_TRUE(r.Create<KeyPressComponent>(id::KeyPress));
}

// --- Shutdown ------------------------------------------------------------------------------

struct Terminations {
  // The names of the components whose Class_Terminate ran, in call order.
  QStringList calls;
};
// Wraps a component so that its Class_Terminate records its name before running the base's.
template <class Base>
struct NotingEnd : Base {
  NotingEnd(Terminations* t, QString name) : t_(t), name_(std::move(name)) {}
  void Class_Terminate() override {
    t_->calls << name_;
    Base::Class_Terminate();
  }
  Terminations* t_;
  QString name_;
};

// Four nurse-activity components are swapped for recording versions. The test checks that shutdown
// terminates them in a set order and that every owner lets go.
TEST_F(MainWindowTest, ShutdownTerminatesReleasesAndUnloads) {
  Terminations t;
  // weak_ptr, so the test keeps nothing alive; expiry proves every owner released its reference.
  std::vector<std::weak_ptr<components::ConnectedComponent>> ended;
  auto& r = ComponentRegistry::instance();
  r.Register<NurseResultsComponent>(id::NurseResults, [&] {
    auto c = std::make_shared<NotingEnd<NurseResultsComponent>>(&t, QStringLiteral("NurseResults"));
    ended.push_back(c);
    return c;
  });
  r.Register<NurseRequestComponent>(id::NurseRequest, [&] {
    auto c = std::make_shared<NotingEnd<NurseRequestComponent>>(&t, QStringLiteral("NurseRequest"));
    ended.push_back(c);
    return c;
  });
  r.Register<ConfinementResultsComponent>(id::ConfinementResults, [&] {
    auto c = std::make_shared<NotingEnd<ConfinementResultsComponent>>(&t, QStringLiteral("ConfinementResults"));
    ended.push_back(c);
    return c;
  });
  r.Register<ConfinementComponent>(id::Confinement, [&] {
    auto c = std::make_shared<NotingEnd<ConfinementComponent>>(&t, QStringLiteral("Confinement"));
    ended.push_back(c);
    return c;
  });
  ASSERT_TRUE(startUp());
  runStartTimer();
  ASSERT_TRUE(modGlobals::GenieLoaded);
  // Weak references to the session, its connection and two components, checked for expiry after
  // the exit.
  std::weak_ptr<UserSessionComponent> session = modGlobals::UserSession;
  std::weak_ptr<ado::Connection> connection = modGlobals::UserSession->sqlconnection;
  std::weak_ptr<DrugComponent> drug = modGlobals::DrugData;
  std::weak_ptr<PatientSearchComponent> search = modGlobals::PatientSearch;
  // A work window open at exit goes with the program.
  QPointer<QWidget> other = &forms::Form<frmSplash>::instance();

  mdiOrMenu& w = window();
  w.mnuExitApps->trigger();
  // Termination order is NurseResults, NurseRequest, Confinement, ConfinementResults. This is not
  // the registration order above, where ConfinementResults is registered before Confinement.
  EXPECT_EQ(t.calls, (QStringList{QStringLiteral("NurseResults"), QStringLiteral("NurseRequest"),
                                  QStringLiteral("Confinement"), QStringLiteral("ConfinementResults")}));
  // The agent's log shows "genie" being unloaded, whatever the case of the entry.
  EXPECT_TRUE(w.Agent1->Log().contains(QStringLiteral("Unload genie"), Qt::CaseInsensitive));
  EXPECT_FALSE(modGlobals::GenieLoaded);
  // Every timer of the window is stopped by the exit.
  EXPECT_FALSE(w.Timer1->isActive() || w.tmrChkDischarge->isActive() || w.tmrNotice->isActive());
  forms::FlushUnloaded();
  EXPECT_FALSE(forms::Form<mdiOrMenu>::isLoaded());
  // QPointer turns null once the widget is deleted, so null means the splash went with the
  // program.
  EXPECT_TRUE(other.isNull());
  EXPECT_TRUE(forms::LoadedForms().isEmpty());
  EXPECT_TRUE(session.expired());
  EXPECT_TRUE(connection.expired());
  EXPECT_TRUE(drug.expired());
  EXPECT_TRUE(search.expired());
  for (const auto& c : ended) EXPECT_TRUE(c.expired());
  using namespace modGlobals;
  EXPECT_FALSE(DrugListByMode || SupplyList || KeyFilter || KeyFilter2 || CodeSearch || IcdSearch || LabResultViewer ||
               ChargeSlipList || IssuedMedicines || PatientRecord);
  // The lock is released, so the next copy could start.
  QLockFile next(mdiOrMenu::StartOptionsInUse().instanceLockFile);
  EXPECT_TRUE(next.tryLock(0));
}

// A nurse-activity component that runs `atEnd` when the shutdown tells it to end its work.
template <class Base>
struct EndingWith : Base {
  // A component whose Class_Terminate first runs `atEnd`, while the component is still whole, and
  // then the base's.
  explicit EndingWith(std::function<void()> atEnd) : atEnd_(std::move(atEnd)) {}
  void Class_Terminate() override {
    atEnd_();
    Base::Class_Terminate();
  }
  std::function<void()> atEnd_;
};

// Exit Application while every timer of the program runs: the start-up
// timer, the discharge watch and its blink, the notice count, the next slip's
// refresh and the chart's header timer. Each is stopped before the shutdown
// lets go of the connection; fired all the same while the shutdown runs and
// again once it has let the connection go, none reaches the server, opens a
// window or shows a box ("The program is not connected to the server.").
TEST_F(MainWindowTest, NoTimerReachesTheServerOrShowsABoxOnceTheShutdownHasBegun) {
  // Empty until set below. The guard in the lambda avoids calling an empty std::function, which
  // would throw.
  std::function<void()> duringShutdown;
  ComponentRegistry::instance().Register<NurseRequestComponent>(id::NurseRequest, [&duringShutdown] {
    return std::make_shared<EndingWith<NurseRequestComponent>>([&duringShutdown] {
      if (duringShutdown) duringShutdown();
    });
  });
  ASSERT_TRUE(startUp());
  runStartTimer();
  mdiOrMenu& w = window();
  charttest::SelectPatient(*conn, QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  // QPointer, so a timer deleted with its window reads as null and is skipped by the loops below.
  const QList<QPointer<QTimer>> timers{w.Timer1,    w.tmrChkDischarge, w.tmrDischarge,
                                       w.tmrNotice, w.tmrChargeSlip,   chart.Timer1};
  // Every timer is started, to stand for a program with all of them running at exit.
  for (const QPointer<QTimer>& t : timers) t->start();
  // This shared reference keeps the connection, and its log, readable after the session has
  // released it.
  const std::shared_ptr<ado::Connection> server = modGlobals::UserSession->sqlconnection;
  server->log().enabled = true;
  QStringList failures;
  // Failures the script reports (such as an unexpected box or window) are collected here instead,
  // and checked at the end.
  Script::instance().setFailureHook([&failures](const QString& f) { failures << f; });

  // Each call first requires that no timer is still active. It then notes how many statements,
  // boxes and windows there were, restarts every timer at interval 0, and spins the event loop so
  // each fires. Nothing new may reach the server, show a box or open a window.
  auto fire = [&](const QString& when) {
    QStringList running;
    for (const QPointer<QTimer>& t : timers)
      if (t && t->isActive()) running << t->objectName();
    EXPECT_TRUE(running.isEmpty()) << when.toStdString() << ", still running: " << running.join(u' ').toStdString();
    const qsizetype sent = server->log().entries().size();
    const qsizetype boxes = Script::instance().messages().size();
    const qsizetype windows = Script::instance().modalWindows().size();
    for (const QPointer<QTimer>& t : timers)
      if (t) t->start(0);
    // Several passes, so that ticks and anything they post are all delivered before the counts are
    // compared.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // mid(sent) keeps only what the fired timers sent.
    EXPECT_EQ(server->log().entries().mid(sent), QStringList()) << when.toStdString();
    EXPECT_EQ(Script::instance().messages().size(), boxes) << when.toStdString();
    EXPECT_EQ(Script::instance().modalWindows().mid(windows), QStringList()) << when.toStdString();
  };
  // This runs inside NurseRequest's Class_Terminate, so the first check happens while the shutdown
  // is under way.
  duringShutdown = [&] { fire(QStringLiteral("while the shutdown runs")); };
  w.mnuExitApps->trigger();
  // The exit released the session before returning.
  EXPECT_TRUE(modGlobals::UserSession == nullptr);
  fire(QStringLiteral("once the shutdown has let the connection go"));
  Script::instance().setFailureHook({});
  EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// Exit Application with requests in the chart's basket: asked, the nurse
// sends them, and they reach the server, for the windows go while the
// connection is still there.
TEST_F(MainWindowTest, RequestsTheNurseSendsAsTheProgramClosesReachTheServer) {
  ASSERT_TRUE(startUp());
  runStartTimer();
  // The program folder is pointed at the sources for this test only and cleared again after the
  // exit.
  modGlobals::SetProgramFolder(testsupport::SourceDir());
  const QString admission = QStringLiteral("900101");
  // Old rows for the admission are removed, so the single FBS row counted at the end comes from
  // this exit.
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {admission});
  // The requesting-doctor window is replaced by a function that sets the doctor's code and name
  // without any dialog.
  forms::Set(chart::windows::frmRequestingDoctor, [](frmFinal&, const chart::HandOver&) {
    modGlobals::RequestingDoctorCode = QStringLiteral("D01");
    modGlobals::RequestingDoctorName = QStringLiteral("DR. BRAVO");
  });
  charttest::SelectPatient(*conn, admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  // The chart's header tick is run by hand, as the timer would.
  chart.Timer1_Timer();
  controls::FlexGrid& basket = *chart.mshflexOrders;
  const char* cells[] = {"LB", "FBS", "FASTING BLOOD SUGAR", "1", "250.00", "CHEM", "N", "", "SER"};
  // The first eight cells fill columns 1 to 8 of row 1; the ninth goes to column 12.
  for (int c = 0; c < 8; ++c) basket.setTextMatrix(1, c + 1, QString::fromUtf8(cells[c]));
  basket.setTextMatrix(1, 12, QString::fromUtf8(cells[8]));
  ASSERT_TRUE(chart.HasUnsentRequests());
  // The exit's question is answered with its first option, the send choice the test relies on.
  Script::instance().onModal(QStringLiteral("frmMessage"),
                             [](QWidget& m) { m.findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click(); });
  // The nurse's credentials are typed into the validation window and confirmed.
  Script::instance().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& v) {
    v.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QStringLiteral("1001"));
    v.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(QStringLiteral("nurse"));
    v.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  window().mnuExitApps->trigger();
  forms::Set(chart::windows::frmRequestingDoctor, nullptr);
  modGlobals::SetProgramFolder(QString());
  // Exactly one FBS request reached the table, so the send ran before the connection was released.
  EXPECT_EQ(conn->Execute(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                                         "ItemID = 'FBS'"),
                          {admission})
                ->Fields(0)
                .Value()
                .toInt(),
            1);
}

// With the watch stopped before the start-up tick, "genie" is never loaded. After the window
// unloads, the agent's log holds only merlin's load, with no genie load or unload.
TEST_F(MainWindowTest, WithTheWatchOffGenieIsNeitherLoadedNorUnloaded) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  w.tmrChkDischarge->stop();
  runStartTimer();
  EXPECT_FALSE(w.Timer1->isActive());
  // The last modal was the splash, so the tick ran to its end.
  EXPECT_EQ(Script::instance().modalWindows().last(), QStringLiteral("frmSplash"));
  EXPECT_FALSE(modGlobals::GenieLoaded);
  EXPECT_EQ(w.Genie(), nullptr);
  forms::Form<mdiOrMenu>::unload();
  EXPECT_EQ(w.Agent1->Log(), QStringList{QStringLiteral("Load merlin")});
}

// --- While the program runs ------------------------------------------------------------------

TEST_F(MainWindowTest, ActivationShowsTheNextChargeSlipAndKeepsItWhenThereIsNone) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  // lblCS[0] carries the caption and lblCS[1] the number.
  EXPECT_EQ(w.lblCS[0]->text(), QStringLiteral("Next Charge Slip #"));
  conn->Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = 4321"));
  startServerLog();
  w.Form_Activate();
  EXPECT_EQ(w.lblCS[1]->text(), QStringLiteral("4321"));
  ASSERT_FALSE(serverLog().isEmpty());
  // The first statement the activation sends reads the counter.
  EXPECT_EQ(serverLog().first(), QStringLiteral("Select ChargeSlip from STATION..tbRRChargeSlip"));
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbRRChargeSlip"));
  // With no row left, the activation leaves the last number shown (4321) rather than clearing it.
  w.Form_Activate();
  EXPECT_EQ(w.lblCS[1]->text(), QStringLiteral("4321"));
}

// From the start the label shows the number the station's next slip gets,
// past the numbers that already carry postings (the demo's next three do),
// and it follows slips drawn on another workstation without the window
// being activated.
TEST_F(MainWindowTest, TheNextChargeSlipShownIsTheOneTheNextSlipGets) {
  // The counter as stored before the start. The demo's next three numbers already carry postings,
  // so the label starts three past it; a counter of 100 shows 103.
  const int counter =
      conn->Execute(QStringLiteral("SELECT Chargeslip FROM STATION..tbRRChargeSlip"))->Fields(0).Value().toInt();
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  EXPECT_EQ(w.lblCS[1]->text(), QString::number(counter + 3));
  EXPECT_TRUE(w.tmrChargeSlip->isActive());
  // Another workstation draws the next slip and posts under it.
  auto other = station->connect();
  // The other workstation moves the counter to counter+4 and posts under slip counter+3. With a
  // counter of 100, that is 104 stored and a posting referenced "C103R"; the tick then shows 104.
  other->Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET Chargeslip = ?"), {counter + 4});
  other->Execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, ItemID, Amount) VALUES "
                                "('900102', ?, 'RR03', 150)"),
                 {QStringLiteral("C%1R").arg(counter + 3)});
  // The refresh tick is called directly; it follows the change without any activation.
  w.tmrChargeSlip_Timer();
  EXPECT_EQ(w.lblCS[1]->text(), QString::number(counter + 4));
}

TEST(RefitToWorkArea, NarrowsThenLowersOnlyWhatDoesNotFit) {
  // The work area: 1280 wide and 690 high, starting 30 down.
  const QRect work(0, 30, 1280, 690);
  struct Case {
    QRect window, expected;
  };
  // A window that fits is left alone. One that is too wide takes the full width at x 0; for
  // example, 1600 at x 100 becomes 1280 at x 0, with y and height kept. One that is too tall takes
  // the full height at y 30. The last case needs both.
  const Case cases[] = {
      {QRect(100, 100, 800, 500), QRect(100, 100, 800, 500)},
      {QRect(100, 100, 1600, 500), QRect(0, 100, 1280, 500)},
      {QRect(100, 100, 800, 900), QRect(100, 30, 800, 690)},
      {QRect(-50, 0, 1920, 1080), QRect(0, 30, 1280, 690)},
  };
  // Any failure also prints the input window's width.
  for (const Case& c : cases) EXPECT_EQ(shell::RefitToWorkArea(c.window, work), c.expected) << c.window.width();
}

TEST(DischargeRules, MinuteBoundariesIgnoreSeconds) {
  const QDate d(2030, 5, 6);
  struct Case {
    QDateTime from, to;
    qint64 minutes;
  };
  // Only minute boundaries count, seconds are ignored. 10:00:50 to 10:20:10 gives 20, and 10:00:10
  // to 10:19:50 gives 19. An earlier end gives a negative count (-30). One second across midnight
  // crosses one boundary.
  const Case cases[] = {
      {QDateTime(d, QTime(10, 0, 50)), QDateTime(d, QTime(10, 20, 10)), 20},
      {QDateTime(d, QTime(10, 0, 10)), QDateTime(d, QTime(10, 19, 50)), 19},
      {QDateTime(d, QTime(10, 30, 0)), QDateTime(d, QTime(10, 0, 59)), -30},
      {QDateTime(d, QTime(23, 59, 59)), QDateTime(d.addDays(1), QTime(0, 0, 0)), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::MinuteBoundaries(c.from, c.to), c.minutes);
  // An invalid start gives 0.
  EXPECT_FALSE(shell::MinuteBoundaries(QDateTime(), QDateTime(d, QTime(1, 0))));
}

TEST_F(MainWindowTest, TheDischargeButtonBlinksThroughTwelveColours) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  QList<quint32> seen;
  // Thirteen ticks; the button's colour after each is converted to the integer form compared
  // below.
  for (int i = 0; i < 13; ++i) {
    w.tmrDischarge_Timer();
    seen << forms::ToVbColor(w.cmdDischarge->palette().color(QPalette::Button));
  }
  // Twelve colours, then the thirteenth tick repeats the first.
  const QList<quint32> expected = {0xC0C0FF, 0x8080FF, 0xFF, 0xC0,     0x80,     0x40,    0x40,
                                   0x80,     0xC0,     0xFF, 0x8080FF, 0xC0C0FF, 0xC0C0FF};
  EXPECT_EQ(seen, expected);
  // After thirteen ticks the step is back at 1, and the blink ticks every 50 ms.
  EXPECT_EQ(w.BlinkStep, 1);
  EXPECT_EQ(w.tmrDischarge->interval(), 50);
}

TEST_F(MainWindowTest, GenieAnnouncesOnceTwentyMinutesHavePassed) {
  const QDate today(2030, 5, 6);
  struct Case {
    QTime goodUpTo, server;
    bool speaks;
  };
  // The rows, traced through MinuteBoundaries, give 20 (speaks), 19 (silent) and -30 (silent). The
  // announcement comes at 20 boundaries, not at 20 full minutes.
  const Case cases[] = {
      {QTime(10, 0, 50), QTime(10, 20, 10), true},
      {QTime(10, 0, 10), QTime(10, 19, 50), false},
      {QTime(10, 30, 0), QTime(10, 0, 0), false},  // still good for half an hour
  };
  ASSERT_TRUE(startUp());
  runStartTimer();
  mdiOrMenu& w = window();
  agent::Character* genie = w.Genie();
  ASSERT_NE(genie, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server.toString().toStdString());
    // The row replaces the previous case's notice, so only this good-up-to time applies.
    readyForDischarge(QDateTime(today, c.goodUpTo));
    // The watch reads the server time from this clock, as ServerDateTime shows below.
    engine::Clock::set(QDateTime(today, c.server));
    // Cleared so that only this tick's calls are compared.
    genie->ClearLog();
    startServerLog();
    w.tmrChkDischarge_Timer();
    EXPECT_EQ(serverLog().first(), dischargeWatchCall());
    // The button shows and blinks in every case; only "genie"'s log differs.
    EXPECT_TRUE(w.DischargeButtonShown());
    EXPECT_TRUE(w.tmrDischarge->isActive());
    EXPECT_EQ(modGlobals::ServerDateTime, QDateTime(today, c.server));
    const QStringList announcement = {QStringLiteral("Show"), QStringLiteral("Play announce"),
                                      QStringLiteral("Speak There are available patients ready to be discharge."),
                                      QStringLiteral("Speak  Double click me to view the list!")};
    EXPECT_EQ(genie->Log(), c.speaks ? announcement : QStringList());
    if (c.speaks) {
      // The announcement is given in language 1033.
      EXPECT_EQ(genie->LanguageID(), 1033);
      // While the rule holds, every tick announces again.
      w.tmrChkDischarge_Timer();
      EXPECT_EQ(genie->Log().count(QStringLiteral("Play announce")), 2);
    }
  }

  // No patient ready: the button goes, the blink stops where it was, "genie" stops and hides.
  w.tmrDischarge_Timer();
  w.tmrDischarge_Timer();
  readyForDischarge(QDateTime());
  genie->ClearLog();
  w.tmrChkDischarge_Timer();
  EXPECT_FALSE(w.DischargeButtonShown());
  EXPECT_FALSE(w.tmrDischarge->isActive());
  EXPECT_EQ(w.BlinkStep, 2);
  EXPECT_EQ(genie->Log(), (QStringList{QStringLiteral("Stop"), QStringLiteral("Hide")}));
  EXPECT_FALSE(genie->Visible());
}

TEST_F(MainWindowTest, MerlinTellsOfWaitingNoticesAtEachCount) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  agent::Character* merlin = w.Merlin();
  ASSERT_NE(merlin, nullptr);
  struct Case {
    int notices;
    QStringList log;
  };
  // Zero notices make "merlin" stop and hide, one makes him show and announce, and a return to
  // zero hides him again.
  const Case cases[] = {
      {0, {QStringLiteral("Stop"), QStringLiteral("Hide")}},
      {1,
       {QStringLiteral("Show"), QStringLiteral("Play announce"), QStringLiteral("Speak You have discharge notice.")}},
      {0, {QStringLiteral("Stop"), QStringLiteral("Hide")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices);
    // A current time means the notice counts as waiting; an invalid time leaves none.
    readyForDischarge(c.notices ? QDateTime::currentDateTime() : QDateTime());
    merlin->ClearLog();
    startServerLog();
    w.tmrNotice_Timer();
    // Each tick sends only the count, and the count timer keeps running at 60 s.
    EXPECT_EQ(serverLog(), QStringList{noticeCountCall()});
    EXPECT_EQ(merlin->Log(), c.log);
    EXPECT_EQ(merlin->Visible(), c.notices > 0);
    EXPECT_TRUE(w.tmrNotice->isActive());
    EXPECT_EQ(w.tmrNotice->interval(), 60000);
  }
}

TEST_F(MainWindowTest, WithoutRightFourNoDischargeWindowOpens) {
  // This user lacks the right both entry points check, so each shows a box and opens nothing.
  ASSERT_TRUE(startUp(QStringLiteral("3001"), QStringLiteral("guest")));
  mdiOrMenu& w = window();
  int opened = 0;
  // The discharge window's opener is replaced by a counter, which must stay at 0.
  forms::ReplaceOpener comm(core::mainwindows::frmDischargeComm, [&] { ++opened; });
  auto& s = Script::instance();
  // The two entry points show differently capitalised texts, and each is expected as written.
  s.expectMessage(QStringLiteral("You have no user rights to Discharge Patients."), QStringLiteral("Notification"),
                  forms::vbInformation, forms::vbOK);
  w.cmdDischarge_Click();
  s.expectMessage(QStringLiteral("You have no user rights to discharge patients."), QStringLiteral("Notification"),
                  forms::vbInformation, forms::vbOK);
  w.Agent1_DblClick(QStringLiteral("genie"));
  EXPECT_EQ(opened, 0);
  // A refusal does not stop the discharge watch.
  EXPECT_TRUE(w.tmrChkDischarge->isActive());
  // A name that is no character of the program does nothing.
  w.Agent1_DblClick(QStringLiteral("clippy"));
}

TEST_F(MainWindowTest, TheDischargeWindowFromTheButtonAndFromGenie) {
  ASSERT_TRUE(startUp());
  runStartTimer();
  mdiOrMenu& w = window();
  struct Seen {
    bool watchRunning;
    bool genieVisible;
  };
  QList<Seen> seen;
  // Records, at the moment the window would open, whether the watch runs and whether "genie"
  // shows.
  forms::ReplaceOpener comm(core::mainwindows::frmDischargeComm, [&] {
    seen << Seen{w.tmrChkDischarge->isActive(), w.Genie()->Visible()};
  });

  // The button leaves the watch running; afterwards the current admission is read again, if there is one.
  for (const QString& id : {QString(), QStringLiteral("900101")}) {
    // With no current admission, and then with one, the button leaves the watch running and sends
    // no watch call. The admission read afterwards matches IDNum.
    modGlobals::IDNum = id;
    startServerLog();
    w.cmdDischarge_Click();
    EXPECT_TRUE(seen.last().watchRunning);
    EXPECT_EQ(modGlobals::PatientSearch->Admission.IDNumber, id);
    EXPECT_EQ(count(dischargeWatchCall()), 0);
  }
  ASSERT_EQ(seen.size(), 2);

  // "genie" pauses the watch while the window is open, then runs it (twice with a current patient).
  struct Case {
    QString idNum;
    int watchRuns;
  };
  // Opened from "genie", the watch runs once afterwards without a current patient, and twice with
  // one.
  const Case cases[] = {{QString(), 1}, {QStringLiteral("900101"), 2}};
  for (const Case& c : cases) {
    modGlobals::IDNum = c.idNum;
    // "genie" is shown first, so its hiding while the window is open can be seen.
    w.Genie()->Show();
    startServerLog();
    // The capitalised name is handled like the lower-case one used elsewhere.
    w.Agent1_DblClick(QStringLiteral("Genie"));
    EXPECT_FALSE(seen.last().watchRunning);
    EXPECT_FALSE(seen.last().genieVisible);
    EXPECT_TRUE(w.tmrChkDischarge->isActive());
    EXPECT_EQ(count(dischargeWatchCall()), c.watchRuns);
    if (!c.idNum.isEmpty()) EXPECT_EQ(modGlobals::PatientSearch->Admission.IDNumber, c.idNum);
  }
  EXPECT_EQ(seen.size(), 4);
}

TEST_F(MainWindowTest, TheNoticeListPausesTheCountAndOpensTheClearance) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  struct Case {
    core::DischargeNoticeChoice choice;
    QStringList cleared;
  };
  // Closing the list without a choice clears nobody; choosing 900102 opens the clearance for that
  // admission.
  const Case cases[] = {
      {{false, QString()}, {}},
      {{true, QStringLiteral("900102")}, {QStringLiteral("900102")}},
  };
  for (const Case& c : cases) {
    QStringList cleared;
    bool countRunning = true;
    bool merlinVisible = true;
    w.Merlin()->Show();
    // Records whether the count runs and "merlin" shows while the list is open, then returns the
    // case's choice.
    forms::ReplaceOpener notices(core::mainwindows::frmDischargeNotice, [&] {
      countRunning = w.tmrNotice->isActive();
      merlinVisible = w.Merlin()->Visible();
      return c.choice;
    });
    forms::ReplaceOpener clearance(core::mainwindows::frmClearPatient, [&](const QString& id) { cleared << id; });
    startServerLog();
    // The merlin double-click and the menu item are the same list.
    w.Agent1_DblClick(QStringLiteral("merlin"));
    EXPECT_FALSE(countRunning);
    EXPECT_FALSE(merlinVisible);
    EXPECT_EQ(cleared, c.cleared);
    // Once the list closes, the count runs once and its timer runs again.
    EXPECT_EQ(serverLog(), QStringList{noticeCountCall()});
    EXPECT_TRUE(w.tmrNotice->isActive());
  }
  int opened = 0;
  // A second opener counts how often the menu item opens the list: exactly once.
  forms::ReplaceOpener notices(core::mainwindows::frmDischargeNotice, [&] {
    ++opened;
    return core::DischargeNoticeChoice{};
  });
  w.findChild<QAction*>(QStringLiteral("mnuListDischargeNotice"))->trigger();
  EXPECT_EQ(opened, 1);
}

// --- Menus and toolbar --------------------------------------------------------------------------

TEST_F(MainWindowTest, MenusAndToolbarCarryTheirNamesCaptionsAndStartStates) {
  // No startUp here, so the states checked are those the window has before any load.
  mdiOrMenu& w = window();
  struct Item {
    const char* name;
    const char* caption;
    bool visible, enabled;
  };
  const Item items[] = {
      {"mnuFile", "&File", true, true},
      {"mnuOpen", "&Open", true, true},
      {"mnuChargeSlip", "Charge Slip Setting", true, false},  // its window comes with a later subsystem
      {"mnuUser", "User Settings", true, true},
      {"mnuReports", "R&eports", true, true},
      {"mnuAudit", "Audit Report", false, false},
      {"mnuMonthly", "Monthly Report", false, false},
      {"mnuDiet", "Diet List", false, false},
      {"mnuCensus", "Census Report", false, false},
      {"mnuDischarge", "Discharges for the Day", false, false},
      {"mnuDetailed", "Income Report (Detailed)", true, true},
      {"mnuSummary", "Income Report (Summary)", true, true},
      {"mnuLedger", "Patient's Ledger", true, false},
      {"mnuStayLogbook", "RR Stay Logbook", true, true},
      {"mnuInquiry", "&Inquiry", true, true},
      {"mnuDischargeNoticeStatus", "Patient Discharge Notice Status", true, true},
      {"mnuStayEntry", "Patient Stay Entry", true, false},  // its window comes with a later subsystem
      {"mnuInfo", "Personal Info", true, false},
      {"mnuRS", "Request Status", true, false},
      {"mnuRecvbles", "&Receivable Update", true, false},  // its window comes with a later subsystem
      {"mnuMaintained", "&Maintained Room", true, false},
      {"mnuChange", "Change Maintained Room", true, false},  // its window comes with a later subsystem
      {"mnuCancel", "Cancel Maintained Room", true, false},  // its window comes with a later subsystem
      {"mnuWindow", "&Window", true, true},
      {"mnuExit", "&Exit", true, true},
      {"mnuExitApps", "Exit Application", true, true},
      {"mnuListDischargeNotice", "&List Discharge Notices", true, true},
  };
  for (const Item& i : items) {
    SCOPED_TRACE(i.name);
    const QList<QAction*> found = w.findChildren<QAction*>(QString::fromLatin1(i.name));
    // Each name must belong to exactly one action.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->text(), QString::fromUtf8(i.caption));
    EXPECT_EQ(found[0]->isVisible(), i.visible);
    EXPECT_EQ(found[0]->isEnabled(), i.enabled);
  }

  struct Button {
    const char* key;
    const char* caption;
    const char* tip;
    QStringList menu;
  };
  const Button buttons[] = {
      {"Open", "Patient List", "Patient List", {}},
      {"Report",
       "View Reports",
       "Reports",
       {QStringLiteral("Audit:Audit Report"), QStringLiteral("Month:Monthly Report"), QStringLiteral("Diet:Diet List"),
        QStringLiteral("Census:Census Report"), QStringLiteral("Discharge:Discharges For the Day")}},
      {"Exit", "Exit Application", "Exit Application", {QStringLiteral("Exit:Exit Application")}},
      {"Build", "Build Nursery Packages", "Build Nursery Package", {}},
  };
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.key);
    // Toolbar buttons are looked up by key. Captions are trimmed before comparison, and each
    // drop-down entry is written as "objectName:text".
    QToolButton* button = w.Toolbar1->Buttons(QString::fromLatin1(b.key));
    EXPECT_EQ(button->text().trimmed(), QString::fromLatin1(b.caption));
    EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
    QStringList menu;
    if (button->menu())
      for (QAction* a : button->menu()->actions()) menu << a->objectName() + QLatin1Char(':') + a->text();
    EXPECT_EQ(menu, b.menu);
  }
  EXPECT_EQ(w.cmdDischarge->toolTip(), QStringLiteral("There are available Patient(s) ready to be Discharge!"));
  // The discharge button is hidden until the watch finds a patient.
  EXPECT_FALSE(w.DischargeButtonShown());
  EXPECT_TRUE(w.findChild<QObject*>(QStringLiteral("ProgressBar1")));
  EXPECT_TRUE(w.findChild<QObject*>(QStringLiteral("Picture2")));
}

TEST_F(MainWindowTest, TheProgressBarTakesNoRoomUntilUsedAndTheCharactersStandClearOfEveryWindow) {
  // A bill good up to an hour ago is well past twenty minute boundaries, so the watch makes
  // "genie" speak.
  readyForDischarge(QDateTime::currentDateTime().addSecs(-3600));
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  w.resize(1600, 1000);
  w.show();
  runStartTimer();
  EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));
  // While hidden, the bar's holder asks for less than 10 px of width; shown, at least 180.
  EXPECT_LT(w.ProgressBar1->parentWidget()->sizeHint().width(), 10);
  w.ProgressBar1->show();
  EXPECT_TRUE(w.ProgressBar1->isVisibleTo(&w));
  EXPECT_GE(w.ProgressBar1->parentWidget()->sizeHint().width(), 180);
  // The patient list's load hides it again.
  ASSERT_TRUE(forms::Form<frmSearch>::isLoaded());
  // Clicking the patient list's Command2 loads it, and that hides the bar again.
  forms::Form<frmSearch>::loaded()->Command2->click();
  EXPECT_FALSE(w.ProgressBar1->isVisibleTo(&w));

  // Both characters speak; neither they nor their balloons reach into the work area.
  w.tmrChkDischarge_Timer();
  w.mnuListDischargeNotice_Click();
  agent::Character* genie = w.Genie();
  agent::Character* merlin = w.Merlin();
  ASSERT_TRUE(genie && merlin);
  // The MDI area and the characters' strip, both in screen coordinates, for comparison with each
  // character.
  const QRect work(w.mdiArea->mapToGlobal(QPoint(0, 0)), w.mdiArea->size());
  const QRect stage(w.fraCharacters->mapToGlobal(QPoint(0, 0)), w.fraCharacters->size());
  auto onScreen = [](const QWidget* c) { return QRect(c->mapToGlobal(QPoint(0, 0)), c->size()); };
  for (agent::Character* c : {genie, merlin}) {
    // Stopped and shown again, so the balloon is out at once rather than after an animation.
    c->Stop();
    c->Show();
    c->Speak(QStringLiteral("There are available patients ready to be discharge."));
    ASSERT_FALSE(c->BalloonText().isEmpty());
    EXPECT_FALSE(onScreen(c).intersects(work)) << c->Name().toStdString();
    EXPECT_TRUE(stage.contains(onScreen(c))) << c->Name().toStdString();
  }
  // The two characters do not overlap each other.
  EXPECT_FALSE(onScreen(genie).intersects(onScreen(merlin)));
  // A window moved or resized takes them along.
  w.resize(1400, 900);
  const QRect moved(w.fraCharacters->mapToGlobal(QPoint(0, 0)), w.fraCharacters->size());
  EXPECT_TRUE(moved.contains(onScreen(merlin)));
}

// A window inside the main window larger than its area (the chart or the
// patient list opened while the main window was maximised, then the main
// window restored smaller) is not cut: the area scrolls, and every part of
// that window, its right-hand and bottom edges too, can be brought into
// sight. A window inside that fits makes no scroll bar.
TEST_F(MainWindowTest, TheAreaScrollsToAllOfAWindowInsideLargerThanIt) {
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  // Maximised first, so the patient list opens at the large size before the window is restored.
  forms::MaximizeOnScreen(w);
  w.show();
  runStartTimer();
  ASSERT_TRUE(forms::Form<frmSearch>::isLoaded());
  auto* sub = qobject_cast<QMdiSubWindow*>(forms::Form<frmSearch>::loaded()->parentWidget());
  ASSERT_TRUE(sub);
  w.showNormal();
  const QWidget* viewport = w.mdiArea->viewport();
  // The patient list's sub-window is made 300 px wider and 200 px taller than the visible area.
  sub->setGeometry(QRect(QPoint(0, 0), viewport->size() + QSize(300, 200)));
  QApplication::processEvents();
  QScrollBar* across = w.mdiArea->horizontalScrollBar();
  QScrollBar* down = w.mdiArea->verticalScrollBar();
  EXPECT_TRUE(across->isVisible());
  // Scrolled fully right and down, its right and bottom edges lie inside the viewport.
  across->setValue(across->maximum());
  down->setValue(down->maximum());
  EXPECT_LE(sub->geometry().right(), viewport->rect().right());
  EXPECT_LE(sub->geometry().bottom(), viewport->rect().bottom());
  // Scrolled back, its top-left corner is in sight again.
  across->setValue(across->minimum());
  down->setValue(down->minimum());
  EXPECT_GE(sub->x(), 0);
  EXPECT_GE(sub->y(), 0);
  // Once it is 100 px smaller than the viewport each way, neither scroll bar shows.
  sub->setGeometry(QRect(QPoint(0, 0), viewport->size() - QSize(100, 100)));
  QApplication::processEvents();
  EXPECT_FALSE(across->isVisible());
  EXPECT_FALSE(down->isVisible());
}

// The characters are part of the main window, in its strip: not windows of
// their own kept on top, so a dialog, a report viewer or a work window opened
// over the strip comes over them, and its controls are neither hidden by a
// character nor lose their clicks to one.
TEST_F(MainWindowTest, TheCharactersStandInTheMainWindowsStripUnderEveryOtherWindow) {
  readyForDischarge(QDateTime::currentDateTime().addSecs(-3600));
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  w.resize(1366, 728);
  w.show();
  runStartTimer();
  w.tmrChkDischarge_Timer();
  w.mnuListDischargeNotice_Click();
  for (agent::Character* c : {w.Genie(), w.Merlin()}) {
    ASSERT_TRUE(c);
    SCOPED_TRACE(c->Name().toStdString());
    EXPECT_TRUE(c->isVisible());
    // Each character is a child widget of the strip, not a top-level window, and has no
    // stay-on-top flag.
    EXPECT_FALSE(c->isWindow());
    EXPECT_EQ(c->window(), &w);
    EXPECT_EQ(c->parentWidget(), w.fraCharacters);
    EXPECT_FALSE(c->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.fraCharacters->rect().contains(c->geometry()));
    // Speaking and dragged about, it stays whole in the strip.
    c->Speak(QStringLiteral("There are available patients ready to be discharge."));
    // Moved far outside, it is kept inside the strip: its position plus its frame size still fits
    // there.
    c->MoveTo(QPoint(-500, 5000));
    EXPECT_TRUE(w.fraCharacters->rect().contains(QRect(c->Position(), c->File().frameSize)));
  }
  // Closing the main window takes them with it, and the control lets them go.
  forms::Form<mdiOrMenu>::unload();
  forms::FlushUnloaded();
}

// The characters' strip takes its room from the MDI area only while a
// character is on show: with none, the MDI area has the main window's whole
// width; as one shows the strip comes at once, and the character, balloon and
// all, stands on it clear of every control of the main window and of the
// windows in its area; when the last one hides, the room goes back.
TEST_F(MainWindowTest, TheCharactersStripTakesRoomOnlyWhileACharacterShowsAndCoversNoControl) {
  readyForDischarge(QDateTime::currentDateTime().addSecs(-3600));
  ASSERT_TRUE(startUp());
  mdiOrMenu& w = window();
  forms::MaximizeOnScreen(w);
  w.show();
  runStartTimer();
  QApplication::processEvents();
  ASSERT_TRUE(forms::Form<frmSearch>::isLoaded());
  agent::Character* merlin = w.Merlin();
  agent::Character* genie = w.Genie();
  ASSERT_TRUE(merlin && genie);
  const QWidget* work = w.centralWidget();

  auto onScreen = [](const QWidget* c) { return QRect(c->mapToGlobal(QPoint(0, 0)), c->size()); };
  // Where a control shows: as far as each widget holding it shows it (a
  // window in the MDI area is cut at the area's edge).
  auto inSight = [&](const QWidget* control) {
    // A control's visible part is its own screen rectangle, cut by each ancestor up to the main
    // window.
    QRect r = onScreen(control);
    for (const QWidget* p = control->parentWidget(); p && p != &w; p = p->parentWidget()) r &= onScreen(p);
    return r;
  };
  // The controls on show that a character could cover: every widget of the
  // main window (the windows in its area too) but the strip, what holds it,
  // and what stands on it.
  auto covered = [&](const agent::Character* c) {
    QStringList under;
    // Every visible, non-window widget is checked, except the strip, its ancestors and its
    // descendants. The returned string names each control the character overlaps, falling back to
    // the class name; empty means none.
    for (const QWidget* control : w.findChildren<QWidget*>()) {
      if (!control->isVisible() || control->isWindow() || control == w.fraCharacters ||
          control->isAncestorOf(w.fraCharacters) || w.fraCharacters->isAncestorOf(control))
        continue;
      if (inSight(control).intersects(onScreen(c)))
        under << (control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                  : control->objectName());
    }
    return under.join(QStringLiteral(", ")).toStdString();
  };
  auto noneShown = [&](const char* when) {
    SCOPED_TRACE(when);
    // With no character shown, the strip is hidden and the MDI area fills the whole central
    // widget.
    EXPECT_FALSE(w.fraCharacters->isVisible());
    EXPECT_EQ(w.mdiArea->geometry(), work->rect());
  };
  auto shown = [&](agent::Character* c) {
    SCOPED_TRACE(c->Name().toStdString());
    ASSERT_TRUE(c->isVisible());
    // Its balloon out at once, as it is once the announcement has played.
    c->Stop();
    c->Speak(QStringLiteral("There are available patients ready to be discharge."));
    EXPECT_TRUE(w.fraCharacters->isVisible());
    // A shown character brings the 260 px strip, taken off the MDI area's width, and must cover no
    // control.
    EXPECT_EQ(w.fraCharacters->width(), 260);
    EXPECT_EQ(w.mdiArea->width(), work->width() - 260);
    EXPECT_FALSE(c->BalloonText().isEmpty());
    EXPECT_TRUE(onScreen(w.fraCharacters).contains(onScreen(c)));
    EXPECT_EQ(covered(c), "");
  };

  noneShown("after the start-up");
  // The notice count finds a notice: "merlin" speaks.
  w.tmrNotice_Timer();
  shown(merlin);
  // The discharge watch finds a patient past his time: "genie" speaks too.
  w.tmrChkDischarge_Timer();
  shown(genie);
  shown(merlin);
  EXPECT_FALSE(onScreen(genie).intersects(onScreen(merlin)));

  // No notice waits: "merlin" goes, "genie" keeps the strip.
  conn->Execute(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET ClearDate = ?"),
                {engine::StoreDateTime(QDateTime::currentDateTime())});
  w.tmrNotice_Timer();
  EXPECT_FALSE(merlin->isVisible());
  shown(genie);
  // No patient waits: "genie" goes, and the strip with it.
  readyForDischarge(QDateTime());
  w.tmrChkDischarge_Timer();
  EXPECT_FALSE(genie->isVisible());
  noneShown("once both have hidden");

  // Restored, the main window lends none of its narrower width to the strip either.
  w.showNormal();
  QApplication::processEvents();
  // Restored to a smaller size, the window still gives the strip no room until a character shows.
  noneShown("restored");
  readyForDischarge(QDateTime::currentDateTime().addSecs(-3600));
  w.tmrNotice_Timer();
  shown(merlin);
}

// --- The server's side of the watches ------------------------------------------------------------

TEST_F(MainWindowTest, TheServerListsReadyPatientsAndCountsWaitingNotices) {
  const QDateTime now = QDateTime::currentDateTime();
  conn->Execute(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
  struct Notice {
    const char* id;
    const char* status;
    int goodUpToMinutesAgo;
    bool cleared;
  };
  // 900104 is discharged already; 900103's notice is only saved, 900105's cleared.
  const Notice notices[] = {
      {"900101", "P", 10, false}, {"900102", "P", 40, false}, {"900103", "S", 50, false},
      {"900104", "P", 60, false}, {"900105", "F", 5, true},
  };
  for (const Notice& n : notices) {
    conn->Execute(
        QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, BillUpTo, "
                       "ClearDate) VALUES (?, ?, ?, ?, ?)"),
        {QString::fromLatin1(n.id), QString::fromLatin1(n.status), engine::StoreDateTime(now.addSecs(-7200)),
         engine::StoreDateTime(now.addSecs(-60 * n.goodUpToMinutesAgo)),
         n.cleared ? QVariant(engine::StoreDateTime(now)) : QVariant()});
  }
  auto rs = conn->Execute(dischargeWatchCall());
  QStringList fields;
  for (int i = 0; i < rs->FieldCount(); ++i) fields << rs->Fields(i).Name();
  // The watch returns these eight columns, in this order.
  EXPECT_EQ(fields,
            (QStringList{QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("Patient Name"),
                         QStringLiteral("Notice Date"), QStringLiteral("Good Up To"), QStringLiteral("AdmissionDate"),
                         QStringLiteral("RoomID"), QStringLiteral("AttendingDr")}));
  QStringList ids;
  for (; !rs->Eof(); rs->MoveNext()) ids << rs->Fields(0).Value().toString();
  // Only 900101 and 900102 are listed, the one good up to 40 minutes ago ahead of the one good up
  // to 10 minutes ago.
  EXPECT_EQ(ids, (QStringList{QStringLiteral("900102"), QStringLiteral("900101")}));
  // For another station code, the same procedure returns no rows.
  EXPECT_EQ(conn->Execute(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge '3F'"))->Eof(), true);

  // Waiting: sent or printed, not cleared, patient still in.
  EXPECT_EQ(scalar(noticeCountCall()).toInt(), 2);
}

// Every spelling of a data folder finds the same previous-instance lock, so
// a second copy started with a trailing slash is refused like any other.
TEST(InstanceLock, OneLockPerDataFolderHoweverItIsSpelled) {
  QTemporaryDir parent;
  // The real folder, and a symbolic link to it beside it.
  const QString folder = QDir(parent.path()).filePath(QStringLiteral("data"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString link = QDir(parent.path()).filePath(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(folder, link));
  const QString lock = shell::InstanceLockFile(folder);
  // The lock sits in the canonical parent of the data folder. The parent's path is made canonical
  // here too, because the temporary path may itself pass through a link.
  EXPECT_EQ(lock, QDir(QFileInfo(parent.path()).canonicalFilePath()).filePath(QStringLiteral("rrstation.lock")));
  // Trailing slashes, a dot, a step up and back, and the link: each spelling must resolve to the
  // same lock file.
  for (const QString& spelled :
       {folder + QStringLiteral("/"), folder + QStringLiteral("//"), folder + QStringLiteral("/."),
        folder + QStringLiteral("/../data/"), link, link + QStringLiteral("/")})
    EXPECT_EQ(shell::InstanceLockFile(spelled), lock) << spelled.toStdString();
  QLockFile first(lock);
  ASSERT_TRUE(first.tryLock(0));
  // A trailing-slash spelling gets the same lock file, which the first holder already has, so it
  // is refused.
  QLockFile second(shell::InstanceLockFile(folder + QStringLiteral("/")));
  EXPECT_FALSE(second.tryLock(0));
}

}  // namespace
