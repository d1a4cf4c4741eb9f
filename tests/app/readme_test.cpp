// The README's table of demo patients by task, walked on the demo station:
// for each row the user it names logs in, the patient opens where the row
// says, and the task's gate lets the nurse through to where the task is done.
// A README that drifts from the demo fails here, and so does a demo that
// drifts from the README.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <iterator>
#include <vector>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "charges/charge_components.h"
#include "charges/frmCharge.h"
#include "charges/register.h"
#include "chart/frmRequestingDoctor.h"
#include "chart/orderentry_fixture.h"
#include "core/mainwindows.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/windows.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "pharmacy/register.h"
#include "platform/controls/listview.h"
#include "receivables/receivables_fixture.h"
#include "requests/frmRemarks.h"
#include "requests/register.h"
#include "server/generator.h"
#include "server/server.h"
#include "shell/mainmenus.h"
#include "shell/mdiOrMenu.h"

namespace readme_test {
namespace {

// The cells of every row of the README's table that follows `heading`, the
// header and the rule below it left out.
QList<QStringList> ReadmeTable(const QString& heading) {
  QFile file(testsupport::SourceDir() + QStringLiteral("/README.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QList<QStringList> rows;
  bool under = false;
  int seen = 0;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1Char('#'))) {
      if (under) break;
      under = line.trimmed() == heading;
      continue;
    }
    if (!under || !line.startsWith(QLatin1Char('|'))) continue;
    if (seen++ < 2) continue;
    QStringList cells = line.split(QLatin1Char('|'));
    cells = cells.mid(1, cells.size() - 2);
    for (QString& c : cells) c = c.trimmed();
    rows << cells;
  }
  return rows;
}

struct Row {
  QString task, admission, patient, how, user;
};

void PrintTo(const Row& row, std::ostream* os) {
  *os << row.task.toStdString() << ": " << row.admission.toStdString() << " as " << row.user.toStdString();
}

// The rows of the README's "Where to start"; a row of another shape keeps its
// whole text as its task, which no walk takes.
std::vector<Row> WhereToStart() {
  std::vector<Row> rows;
  for (const QStringList& cells : ReadmeTable(QStringLiteral("## Where to start"))) {
    if (cells.size() == 5)
      rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4]});
    else
      rows.push_back({cells.join(QLatin1Char('|'))});
  }
  return rows;
}

QString AccessCodeOf(const QString& user) {
  for (const server::DemoUser& u : server::DemoUsers())
    if (user == QLatin1String(u.employeeId)) return QLatin1String(u.accessCode);
  return {};
}

// The demo station with the windows of every task registered and the
// components they look items up with, as the main window leaves them.
class WhereToStartTest : public receivabletest::ReceivableTest, public ::testing::WithParamInterface<Row> {
 protected:
  void SetUp() override {
    ReceivableTest::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
    requests::RegisterWindows();
    charges::RegisterWindows();
    pharmacy::RegisterWindows();
    assessment::RegisterWindows();
    discharge::RegisterWindows();
  }
  void TearDown() override {
    charttest::ForgetUnsentPicks();
    for (const chart::PickList& p : chart::PickLists()) chart::SetPickListWindow(QString::fromLatin1(p.window), {});
    forms::ClearOpeners();
    components::WithdrawConnections();
    ReceivableTest::TearDown();
    modGlobals::SetProgramFolder(QString());
  }

  // The user logs in as the README says, with the components made on his connection.
  void logIn(const QString& user) {
    const QString code = AccessCodeOf(user);
    ASSERT_FALSE(code.isEmpty()) << "no demo user " << user.toStdString();
    loginAs(user, code);
    modGlobals::LoadSettings();
    ASSERT_TRUE(chargetest::MakeChargeComponents(conn));
  }

  // The chart of the admission as the patient list opens it.
  frmFinal& openChart(const QString& admission) {
    charttest::SelectPatient(*conn, admission);
    chart::OpenChart(chart::ChartTab::SendRequests);
    frmFinal& f = forms::Form<frmFinal>::instance();
    f.Timer1_Timer();
    return f;
  }
  // The next user validation answered by the user with his code.
  void validate(const QString& user) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [user](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(AccessCodeOf(user));
      d.cmdOK->click();
    });
  }
  // A button on the chart's right, pressed as the nurse presses it (a disabled one does nothing).
  static void press(frmFinal& f, int button) {
    EXPECT_TRUE(f.cmdNextPatient[button]->isEnabled()) << f.cmdNextPatient[button]->text().toStdString();
    f.cmdNextPatient[button]->click();
  }

  QString patientName(const QString& admission) {
    return text(QStringLiteral("SELECT trim(M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName, '')) "
                               "FROM %1 S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum WHERE S.IDNum = ?")
                    .arg(core::IsOutPatientNumber(admission) ? QStringLiteral("PATIENT_DATA..tbOutPatient")
                                                             : QStringLiteral("PATIENT_DATA..tbPatient")),
                {admission});
  }

  // --- The walks: each ends where the nurse does the task. ---
 public:
  // A common laboratory exam ticked on the Send Requests tab lands in the basket and is sent.
  void orderExams(const Row& row) {
    frmFinal& f = openChart(row.admission);
    controls::CheckList* list = chart::ExamList(f, QStringLiteral("lstListLaboratory"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isEnabled());
    int cbc = -1;
    for (int i = 0; i < list->ListCount() && cbc < 0; ++i)
      if (core::ExamItemOf(*list, i).Code == QLatin1String("CBC")) cbc = i;
    ASSERT_GE(cbc, 0);
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Command1_Click(); });
    list->clickItem(cbc);
    ASSERT_TRUE(script().verifyDone());
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, 2), QStringLiteral("CBC"));
    // Save: the user validates, the proposed requesting doctor is taken, the request reaches the laboratory.
    validate(row.user);
    script().onModal(QStringLiteral("frmRequestingDoctor"),
                     [](QWidget& w) { static_cast<frmRequestingDoctor&>(w).cmdOption->click(); });
    f.cmdSave->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(text(QStringLiteral("SELECT UserID FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? "
                                  "AND RevenueID = 'LB' AND ItemID = 'CBC' AND ifnull(RecordStatus, '') = ''"),
                   {row.admission}),
              row.user);
  }

  // A button of the chart opens the entry window with its departments listed.
  template <class Window>
  void entryWindowOpens(const Row& row, int button) {
    press(openChart(row.admission), button);
    Window* w = forms::Form<Window>::loaded();
    ASSERT_TRUE(w);
    EXPECT_GT(w->lvwDepartments->ListItemCount(), 0);
  }
  void postCharge(const Row& row) { entryWindowOpens<frmCharge>(row, 5); }
  void cashAssessment(const Row& row) { entryWindowOpens<frmCashAssessment>(row, 7); }
  void clinicalAssessment(const Row& row) { entryWindowOpens<frmAssessmentClinical>(row, 10); }

  // Pharmacy, then Request Entry: the medicine request window opens.
  void requestMedicine(const Row& row) {
    bool entry = false;
    script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
      auto& menu = static_cast<frmPharmacyRequest&>(w);
      script().onModal(QStringLiteral("frmPHEntry"), [&](QWidget& opened) {
        entry = true;
        opened.close();
      });
      menu.cmdRequest[1]->click();
      menu.cmdRequest[2]->click();
    });
    press(openChart(row.admission), 1);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(entry);
  }

  // The patient is on the list of the discharge button and is discharged, the row's user validating.
  void dischargePatient(const Row& row) {
    const QString diagnosis = text(
        QStringLiteral("SELECT FinalDiagnosis FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {row.admission});
    script().expectMessage(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"),
                           QStringLiteral("WARNING"), forms::vbCritical, forms::vbYes);
    validate(row.user);
    script().expectMessage(QStringLiteral("Patient Successfully Discharged !"), QString(), 0, forms::vbOK);
    script().onModal(QStringLiteral("frmDischargeComm"), [&, diagnosis](QWidget& w) {
      auto& list = static_cast<frmDischargeComm&>(w);
      int at = 0;
      for (int r = 1; r < list.mshFlexDcrList->Rows() && !at; ++r)
        if (list.mshFlexDcrList->TextMatrix(r, 1) == row.admission) at = r;
      ASSERT_GT(at, 0) << "not on the discharge list";
      list.mshFlexDcrList->setRow(at);
      list.mshFlexDcrList_DblClick();
      ASSERT_EQ(list.PickedAdmission(), row.admission);
      // The nurse copies the final diagnosis from the doctor's discharge order.
      if (list.txtFinalDiagnosis->toPlainText().trimmed().isEmpty()) list.txtFinalDiagnosis->setPlainText(diagnosis);
      QTest::mouseClick(list.lblExit(1), Qt::LeftButton, {}, list.lblExit(1)->rect().center());
      QTest::mouseClick(list.lblExit(0), Qt::LeftButton, {}, list.lblExit(0)->rect().center());
    });
    discharge::ShowDischargeComm();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_FALSE(
        text(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {row.admission})
            .isEmpty());
  }

  // Receivable Update, Search Patient, the patient picked: the window takes late charges for him.
  void lateCharge(const Row& row) {
    shell::WireMainMenus(*main_);
    item("mnuRecvbles")->trigger();
    ASSERT_TRUE(forms::Form<frmRecievable>::isLoaded());
    pickIntoWindow(row.admission);
    EXPECT_EQ(window().findChild<QLineEdit*>(QStringLiteral("txtId"))->text(), row.admission);
    EXPECT_TRUE(window().Command1(0)->isEnabled());
  }
};

// The tasks a row may name, by the words it begins with, and their walks.
const struct {
  const char* task;
  void (WhereToStartTest::*walk)(const Row&);
} kTasks[] = {
    {"order exams", &WhereToStartTest::orderExams},
    {"post a charge", &WhereToStartTest::postCharge},
    {"request a medicine", &WhereToStartTest::requestMedicine},
    {"enter a cash assessment", &WhereToStartTest::cashAssessment},
    {"enter a clinical assessment", &WhereToStartTest::clinicalAssessment},
    {"discharge a patient", &WhereToStartTest::dischargePatient},
    {"post a late charge", &WhereToStartTest::lateCharge},
};

TEST_P(WhereToStartTest, TheUserOpensThePatientAndTheTasksGateLetsHimThrough) {
  const Row& row = GetParam();
  const auto* task = std::find_if(std::begin(kTasks), std::end(kTasks),
                                  [&](const auto& t) { return row.task.startsWith(QLatin1String(t.task)); });
  ASSERT_NE(task, std::end(kTasks)) << "no walk for the task \"" << row.task.toStdString() << "\"";
  logIn(row.user);
  EXPECT_EQ(patientName(row.admission), row.patient);
  (this->*task->walk)(row);
}

INSTANTIATE_TEST_SUITE_P(Readme, WhereToStartTest, ::testing::ValuesIn(WhereToStart()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           QString name = QStringLiteral("%1_%2").arg(info.index).arg(info.param.admission);
                           return name.toStdString();
                         });

// Every task has its row, and the users' table gives the codes the demo users log in with.
TEST(ReadmeTest, NamesAPatientForEveryTaskAndTheDemoUsersCodes) {
  const std::vector<Row> rows = WhereToStart();
  for (const auto& task : kTasks) {
    bool named = false;
    for (const Row& row : rows) named = named || row.task.startsWith(QLatin1String(task.task));
    EXPECT_TRUE(named) << task.task;
  }
  QStringList listed;
  for (const QStringList& cells : ReadmeTable(QStringLiteral("## Logging in to the demo station")))
    if (cells.size() >= 2) listed << cells[0] + QLatin1Char('/') + cells[1];
  QStringList demo;
  for (const server::DemoUser& u : server::DemoUsers())
    demo << QLatin1String(u.employeeId) + QLatin1Char('/') + QLatin1String(u.accessCode);
  EXPECT_EQ(listed, demo);
}

// The text of the README's section under `heading`, up to the next heading of its level.
QString ReadmeSection(const QString& heading) {
  QFile file(testsupport::SourceDir() + QStringLiteral("/README.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  bool under = false;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("## ")) || line.startsWith(QLatin1String("# "))) {
      if (under) break;
      under = line.trimmed() == heading;
      continue;
    }
    if (under) lines << line;
  }
  return lines.join(QLatin1Char('\n'));
}

// Sets an environment variable for a scope, then puts back what it was.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), before_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
    if (value.isNull())
      qunsetenv(name);
    else
      qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, before_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  QByteArray before_;
  bool had_;
};

// What the README says of two copies on one computer holds: the refusal it
// quotes is the one a copy on a taken folder meets, the example's second copy,
// started on a folder of its own, runs beside the first, and the folder it
// then logs in to is the first one's.
TEST(ReadmeTest, TwoCopiesOnOneComputerRunAsItSays) {
  const QString section = ReadmeSection(QStringLiteral("## Two workstations on one data folder"));
  ASSERT_FALSE(section.isEmpty()) << "the README does not say how two workstations share a data folder";
  for (const char* said : {"\"Program is already loaded.\"", "`RRS_DATA_DIR`", "Data folder"})
    EXPECT_TRUE(section.contains(QLatin1String(said))) << said;
  static const QRegularExpression kFirst(QStringLiteral("^scripts/run\\s+# the first, on ~/(\\S+)"),
                                         QRegularExpression::MultilineOption);
  static const QRegularExpression kSecond(
      QStringLiteral("^RRS_DATA_DIR=(\\S+) scripts/run\\s+# the second;.*?\\(/home/<you>/(\\S+)\\) into Data folder"),
      QRegularExpression::MultilineOption | QRegularExpression::DotMatchesEverythingOption);
  const QRegularExpressionMatch first = kFirst.match(section), second = kSecond.match(section);
  ASSERT_TRUE(first.hasMatch()) << "no first copy in the example";
  ASSERT_TRUE(second.hasMatch()) << "no second copy in the example";
  EXPECT_EQ(second.captured(2), first.captured(1)) << "the second logs in to another folder than the first's";

  // The computer's folders, under a home of the test's own.
  QTemporaryDir root;
  const ScopedEnv home("HOME", QFile::encodeName(root.path()));
  const ScopedEnv data("XDG_DATA_HOME", QByteArray());
  QString firstFolder;
  {
    const ScopedEnv none("RRS_DATA_DIR", QByteArray());
    firstFolder = server::DefaultDataFolder();  // as the program starts without RRS_DATA_DIR
  }
  EXPECT_EQ(firstFolder, root.filePath(first.captured(1)));
  QString secondFolder;
  {
    const ScopedEnv named("RRS_DATA_DIR", QFile::encodeName(root.path() + second.captured(1)));
    secondFolder = server::DefaultDataFolder();
  }
  ASSERT_TRUE(QDir().mkpath(firstFolder));
  ASSERT_TRUE(QDir().mkpath(secondFolder));

  QLockFile running(shell::InstanceLockFile(firstFolder));
  ASSERT_TRUE(running.tryLock(0));
  QLockFile sameFolder(shell::InstanceLockFile(firstFolder));
  EXPECT_FALSE(sameFolder.tryLock(0)) << "a second copy on the first one's folder starts";
  QLockFile ownFolder(shell::InstanceLockFile(secondFolder));
  EXPECT_TRUE(ownFolder.tryLock(0)) << "the example's second copy is refused";
}

// The README's word on File > User Settings: the user it says to log in as
// and the code it says to type when the station asks.
struct UserSettingsAdvice {
  QString user, code;
};
UserSettingsAdvice ReadmeUserSettings() {
  QFile file(testsupport::SourceDir() + QStringLiteral("/README.md"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  static const QRegularExpression kAdvice(
      QStringLiteral("File > User Settings opens[^.]*?log in as (\\d+)[^.`]*`([^`\\s]+)`"));
  const QRegularExpressionMatch m = kAdvice.match(text);
  if (!m.hasMatch()) return {};
  return {m.captured(1), m.captured(2)};
}

class ReadmeUserSettingsTest : public receivabletest::ReceivableTest {
 protected:
  void SetUp() override {
    ReceivableTest::SetUp();
    QAction* user = main_->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("User Settings"));
    user->setObjectName(QStringLiteral("mnuUser"));
    shell::WireMainMenus(*main_);
  }
  // File > User Settings with `code` typed whenever the station asks for it:
  // whether the rights editor opened, and the messages shown on the way.
  bool openUserSettings(const QString& code, QStringList* messages) {
    for (int check = 0; check < 2; ++check) {
      script().onModal(QStringLiteral("frmUserSettingsAccess"), [code](QWidget& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(code);
        w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
      });
    }
    bool editor = false;
    script().onModal(QStringLiteral("frmUserRights"), [&editor](QWidget& w) {
      editor = true;
      w.close();
    });
    script().expectMessage(QStringLiteral("Invalid Password"), QStringLiteral("Notification"), forms::vbCritical,
                           forms::vbOK);
    item("mnuUser")->trigger();
    for (const forms::ShownMessage& m : script().messages()) *messages << m.text;
    script().reset();
    forms::FlushUnloaded();
    return editor;
  }
};

// A newcomer who does what the README says reaches the rights editor at the
// first try; the everyday nurse, typing her own right code, is refused.
TEST_F(ReadmeUserSettingsTest, TheUserItNamesOpensTheRightsEditorWithHisOwnCode) {
  const UserSettingsAdvice advice = ReadmeUserSettings();
  ASSERT_FALSE(advice.user.isEmpty()) << "the README does not say whom File > User Settings opens for";
  EXPECT_EQ(advice.code, AccessCodeOf(advice.user))
      << "the code the README gives is not " << advice.user.toStdString() << "'s";
  loginAs(advice.user, AccessCodeOf(advice.user));
  QStringList messages;
  EXPECT_TRUE(openUserSettings(advice.code, &messages));
  EXPECT_EQ(messages, QStringList());

  loginAs(QStringLiteral("1001"), AccessCodeOf(QStringLiteral("1001")));
  messages.clear();
  EXPECT_FALSE(openUserSettings(AccessCodeOf(QStringLiteral("1001")), &messages));
  EXPECT_EQ(messages, QStringList{QStringLiteral("Invalid Password")});
}

}  // namespace
}  // namespace readme_test
