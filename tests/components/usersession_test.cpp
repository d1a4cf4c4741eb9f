#include "components/usersession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>

#include "platform/forms/msgbox.h"
#include "platform/forms/script.h"
#include "platform/security/encryption.h"
#include "server/server.h"
#include "support/support.h"

namespace {

using forms::Script;

// Every entry of a folder with its content, to show that nothing was made or changed in it.
QMap<QString, QByteArray> folderEntries(const QString& folder) {
  QMap<QString, QByteArray> entries;
  for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    QFile f(e.filePath());
    entries.insert(e.fileName(), e.isDir()                     ? QByteArray("folder")
                                 : f.open(QIODevice::ReadOnly) ? f.readAll()
                                                               : QByteArray("unreadable"));
  }
  return entries;
}

class UserSessionTest : public testsupport::StationTest {
 protected:
  void SetUp() override {
    StationTest::SetUp();
    Script::instance().reset();
    session.settingsFile = settingsDir.filePath(QStringLiteral("login.ini"));
    session.defaultDataFolder = station->folder();
  }
  void TearDown() override {
    Script::instance().verifyDone();
    Script::instance().reset();
    session.Logout();
    StationTest::TearDown();
  }

  LoginServer embedded() const {
    LoginServer s;
    s.dataFolder = station->folder();
    return s;
  }

  // Fills the login window as the nurse would and presses a button.
  static void fillLogin(QWidget& w, const QString& user, const QString& code, const QString& button = "cmdOK",
                        const QString& odbc = QString()) {
    w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
    w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(code);
    if (!odbc.isNull()) {
      w.findChild<QRadioButton*>(QStringLiteral("optServer_1"))->setChecked(true);
      w.findChild<QLineEdit*>(QStringLiteral("txtConnectionString"))->setText(odbc);
    }
    w.findChild<QPushButton*>(button)->click();
  }

  QString settingsText() const {
    QFile f(session.settingsFile);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
  }

  QTemporaryDir settingsDir;
  UserSessionComponent session;
};

TEST_F(UserSessionTest, DemoNurseLogsIn) {
  QString message;
  ASSERT_TRUE(session.Login(QStringLiteral(" 1001 "), QStringLiteral("nurse"), embedded(), &message))
      << message.toStdString();
  EXPECT_TRUE(session.Connected);
  EXPECT_EQ(session.EmployeeCode, QStringLiteral("1001"));
  EXPECT_EQ(session.EmployeeName, QStringLiteral("NAVARRO, CLARISSA DIAZ"));
  EXPECT_EQ(session.Initial, QStringLiteral("CDN"));
  EXPECT_EQ(session.ServerName, QStringLiteral("(embedded)"));
  EXPECT_EQ(session.Database, station->folder());
  EXPECT_TRUE(session.UserID.isEmpty());
  EXPECT_TRUE(session.ServerPassword.isEmpty());
  ASSERT_TRUE(session.sqlconnection);
  EXPECT_EQ(session.sqlconnection->State(), ado::adStateOpen);
}

TEST_F(UserSessionTest, TheLoginsStationComesFromTheUsersRecord) {
  // The supervisor is given every station: a login to all stations.
  conn->Execute(QStringLiteral("UPDATE STATION..tbNurseUsers SET StationID = 'ALL' WHERE EmployeeID = '2001'"));
  const struct {
    const char* user;
    const char* code;
    const char* station;
  } cases[] = {{"1001", "nurse", "RR"}, {"2001", "super", "ALL"}};
  for (const auto& c : cases) {
    QString message;
    ASSERT_TRUE(session.Login(QString::fromLatin1(c.user), QString::fromLatin1(c.code), embedded(), &message))
        << message.toStdString();
    EXPECT_EQ(session.Station, QString::fromLatin1(c.station)) << c.user;
  }
  session.Logout();
  EXPECT_TRUE(session.Station.isEmpty());
  EXPECT_FALSE(session.Login(QStringLiteral("1001"), QStringLiteral("wrong"), embedded()));
  EXPECT_TRUE(session.Station.isEmpty());
}

TEST_F(UserSessionTest, TheLoginWindowOpensInTheMiddleOfTheScreen) {
  frmLogin w;
  w.show();
  const QRect screen = w.screen()->availableGeometry();
  EXPECT_LE((w.frameGeometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(UserSessionTest, RefusalsAndWhatTheyLeave) {
  struct Case {
    const char* user;
    const char* code;
  } cases[] = {
      {"1001", "wrong"},             // wrong code
      {"1001", "NURSE"},             // codes keep their case
      {"1001", ""},                  // no code at all is still checked and refused
      {"9999", "nurse"},             // unknown user
      {"4001", "ward"},              // a ward nurse without access to the recovery room
      {"1001' OR '1'='1", "nurse"},  // typed quotes stay data
      {"1001'; DELETE FROM STATION..tbNurseUsers; --", "x"},
      {"", "nurse"},
  };
  for (const Case& c : cases) {
    QString message;
    EXPECT_FALSE(session.Login(QString::fromUtf8(c.user), QString::fromUtf8(c.code), embedded(), &message)) << c.user;
    EXPECT_FALSE(session.Connected) << c.user;
    EXPECT_EQ(session.lastOutcome, UserSessionComponent::LoginOutcome::Refused) << c.user;
    EXPECT_FALSE(message.isEmpty());
    EXPECT_TRUE(session.EmployeeCode.isEmpty());
    EXPECT_FALSE(session.sqlconnection);
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseUsers WHERE EmployeeID = '1001'")).toInt(), 1);
}

TEST_F(UserSessionTest, ACodeOutsideTheCodePageIsRefusedAndStoredCodesKeepWorking) {
  // A code stored with accents and a euro sign is one the code page holds.
  conn->Execute(QStringLiteral("UPDATE STATION..tbNurseUsers SET AccessCode = ? WHERE EmployeeID = '3001'"),
                {modEncryption::ScrambleForStorage(QStringLiteral("Grüße€"))});
  struct Case {
    const char* user;
    const char* code;
    bool unusable;  // refused before anything is opened, with its own message
    bool accepted;
  } cases[] = {
      {"1001", "ключ", true, false},  {"1001", "nurseк", true, false},
      {"1001", "????", false, false},  // what "ключ" used to be taken for: an ordinary wrong code
      {"1001", "nurse", false, true}, {"3001", "Grüße€", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    QString message;
    EXPECT_EQ(session.Login(QString::fromUtf8(c.user), QString::fromUtf8(c.code), embedded(), &message), c.accepted);
    EXPECT_EQ(session.Connected, c.accepted);
    EXPECT_EQ(message == modEncryption::UnusableCodeMessage(), c.unusable);
    if (c.unusable) {
      EXPECT_FALSE(session.sqlconnection);
      EXPECT_FALSE(QFile::exists(session.settingsFile)) << "nothing remembered";
    }
  }

  // The login window refuses it where it was typed and takes the code again.
  session.Logout();
  auto& s = Script::instance();
  s.expectMessage(modEncryption::UnusableCodeMessage(), QStringLiteral("Login"), forms::vbExclamation, forms::vbOK);
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    fillLogin(w, "1001", QStringLiteral("ключ"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->text().isEmpty());
    fillLogin(w, "1001", "nurse");
  });
  EXPECT_TRUE(session.ShowMain());
  EXPECT_EQ(session.EmployeeCode, QStringLiteral("1001"));
}

TEST_F(UserSessionTest, TheAccessCodeNeverReachesTheLog) {
  ado::StatementLog::onWhenMade = true;
  const bool loggedIn = session.Login(QStringLiteral("1001"), QStringLiteral("nurse"), embedded());
  ado::StatementLog::onWhenMade = false;
  ASSERT_TRUE(loggedIn);
  const QString scrambled = modEncryption::ScrambleAccessCode(QStringLiteral("nurse"));
  const QStringList log = session.sqlconnection->log().entries();
  ASSERT_FALSE(log.isEmpty());
  bool sawCheck = false;
  for (const QString& entry : log) {
    EXPECT_FALSE(entry.contains(scrambled)) << entry.toStdString();
    EXPECT_FALSE(entry.contains(QStringLiteral("nurse"))) << entry.toStdString();
    if (entry.contains(QStringLiteral("sp_Check_User_Department_Access"))) {
      sawCheck = true;
      EXPECT_EQ(entry, QStringLiteral("Station..sp_Check_User_Department_Access '1001','*****','PACU'"));
    }
  }
  EXPECT_TRUE(sawCheck);
  // Once the check is over, the log no longer hides that text.
  session.sqlconnection->Execute(QStringLiteral("SELECT ") + ado::Quote(scrambled) + QStringLiteral(" AS x"));
  EXPECT_TRUE(session.sqlconnection->log().entries().last().contains(scrambled));
}

TEST_F(UserSessionTest, WindowRetriesAfterAWrongCodeAndRemembersUserNotCode) {
  auto& s = Script::instance();
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) { fillLogin(w, "1001", "wrong"); });
  s.expectMessageContaining(QStringLiteral("not valid"), QStringLiteral("Login"), forms::vbExclamation, forms::vbOK);
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    // The window keeps the user ID and empties the code for the second try.
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->text(), QStringLiteral("1001"));
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->text().isEmpty());
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->echoMode(), QLineEdit::Password);
    fillLogin(w, "1001", "nurse");
  });
  EXPECT_TRUE(session.ShowMain());
  EXPECT_TRUE(session.Connected);
  EXPECT_EQ(session.EmployeeCode, QStringLiteral("1001"));

  const QString saved = settingsText();
  EXPECT_TRUE(saved.contains(QStringLiteral("1001")));
  EXPECT_FALSE(saved.contains(QStringLiteral("nurse")));
  EXPECT_FALSE(saved.contains(modEncryption::ScrambleAccessCode(QStringLiteral("nurse"))));

  // The next start offers the same user and server.
  UserSessionComponent next;
  next.settingsFile = session.settingsFile;
  EXPECT_EQ(next.rememberedUserId(), QStringLiteral("1001"));
  EXPECT_EQ(next.rememberedServer().kind, LoginServer::Embedded);
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->text(), QStringLiteral("1001"));
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("optServer_0"))->isChecked());
    fillLogin(w, "1001", "", "cmdCancel");
  });
  EXPECT_FALSE(next.ShowMain());
}

TEST_F(UserSessionTest, GivingUpLeavesConnectedFalse) {
  Script::instance().onModal(QStringLiteral("frmLogin"),
                             [](QWidget& w) { fillLogin(w, "1001", "nurse", "cmdCancel"); });
  EXPECT_FALSE(session.ShowMain());
  EXPECT_FALSE(session.Connected);
  EXPECT_FALSE(session.sqlconnection);
  EXPECT_FALSE(QFile::exists(session.settingsFile));
}

TEST_F(UserSessionTest, UnreachableServerIsExplainedNotACrash) {
  auto& s = Script::instance();
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtServerPassword"))->setText(QStringLiteral("s3cret"));
    fillLogin(w, "1001", "nurse", "cmdOK", "DRIVER={No Such Driver For Tests};SERVER=nowhere;UID=nurse_app");
  });
  s.expectMessageContaining(QStringLiteral("Cannot connect to the database server."), QStringLiteral("Login"),
                            forms::vbCritical, forms::vbOK);
  s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) { fillLogin(w, "1001", "nurse", "cmdCancel"); });
  EXPECT_FALSE(session.ShowMain());
  EXPECT_FALSE(session.Connected);
  ASSERT_FALSE(s.messages().isEmpty());
  EXPECT_FALSE(s.messages().first().text.contains(QStringLiteral("s3cret")));
  EXPECT_FALSE(QFile::exists(session.settingsFile));
}

// A data folder that held a station and lost its data file (deleted, or
// emptied) is refused at log-in: the nurse is told which file is missing or
// empty and how to start afresh, and nothing is made in the folder. A new
// folder, absent or empty, gets the demo station.
TEST_F(UserSessionTest, AUsedFolderThatLostItsDataFileIsRefusedAtLogin) {
  // The files a program leaves when it is killed: the lock, the write-ahead log and its index.
  const QString lock = QStringLiteral("server.lock"), wal = QStringLiteral("server.db-wal"),
                shm = QStringLiteral("server.db-shm");
  struct Case {
    const char* name;
    bool emptied;      // the data file is there with 0 bytes (else it is gone)
    QStringList left;  // what stays beside it
    const char* says;
  } const cases[] = {
      {"missing", false, {lock, wal, shm}, "is missing"},
      {"0 bytes", true, {lock}, "is empty"},
      {"missing, its log left", false, {wal}, "is missing"},
      {"missing, only its lock left", false, {lock}, "is missing"},
  };
  scalar(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseUsers"));  // the station's log and index stand
  auto& s = Script::instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir used;
    for (const QString& name : c.left)
      ASSERT_TRUE(QFile::copy(QDir(station->folder()).filePath(name), used.filePath(name)));
    if (c.emptied) QFile(used.filePath(QStringLiteral("server.db"))).open(QIODevice::WriteOnly);
    const QMap<QString, QByteArray> before = folderEntries(used.path());
    s.reset();
    s.onModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
      w.findChild<QLineEdit*>(QStringLiteral("txtDataFolder"))->setText(used.path());
      fillLogin(w, "1001", "nurse");
    });
    s.expectMessageContaining(QStringLiteral("Cannot open the data folder %1.").arg(used.path()),
                              QStringLiteral("Login"), forms::vbCritical, forms::vbOK);
    s.onModal(QStringLiteral("frmLogin"), [](QWidget& w) { fillLogin(w, "1001", "nurse", "cmdCancel"); });
    EXPECT_FALSE(session.ShowMain());
    EXPECT_FALSE(session.Connected);
    ASSERT_EQ(s.messages().size(), 1);
    const QString shown = s.messages().first().text;
    EXPECT_TRUE(shown.contains(used.filePath(QStringLiteral("server.db")) + QLatin1Char(' ') + QLatin1String(c.says)))
        << shown.toStdString();
    for (const QString& name : c.left) EXPECT_TRUE(shown.contains(name)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("To start afresh with the demo station, close the program and delete the folder %1.")
            .arg(used.path())))
        << shown.toStdString();
    EXPECT_EQ(folderEntries(used.path()), before);
    EXPECT_TRUE(s.verifyDone());
  }
}

TEST_F(UserSessionTest, ANewFolderGetsTheDemoStationAtLogin) {
  QTemporaryDir parent;
  QDir(parent.path()).mkpath(QStringLiteral("empty"));
  for (const QString& folder :
       {parent.filePath(QStringLiteral("absent/data")), parent.filePath(QStringLiteral("empty"))}) {
    SCOPED_TRACE(folder.toStdString());
    auto& s = Script::instance();
    s.onModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
      w.findChild<QLineEdit*>(QStringLiteral("txtDataFolder"))->setText(folder);
      fillLogin(w, "1001", "nurse");
    });
    ASSERT_TRUE(session.ShowMain());
    EXPECT_TRUE(session.Connected);
    EXPECT_EQ(session.Database, folder);
    EXPECT_EQ(session.EmployeeName, QStringLiteral("NAVARRO, CLARISSA DIAZ"));
    EXPECT_TRUE(s.messages().isEmpty());
    EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QStringLiteral("server.db"))).size() > 0);
    session.Logout();
  }
}

// The folder RRS_DATA_DIR names is the one the empty Data folder box shows,
// and the one a login with the box left empty opens.
TEST_F(UserSessionTest, TheEmptyDataFolderBoxShowsTheFolderInUse) {
  const QByteArray before = qgetenv("RRS_DATA_DIR");
  qputenv("RRS_DATA_DIR", QFile::encodeName(station->folder()));
  session.defaultDataFolder = server::DefaultDataFolder();  // as the program starts
  if (before.isNull())
    qunsetenv("RRS_DATA_DIR");
  else
    qputenv("RRS_DATA_DIR", before);
  ASSERT_EQ(session.defaultDataFolder, station->folder());

  QString shown, tip, typed;
  Script::instance().onModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
    const auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtDataFolder"));
    typed = box->text();
    shown = box->placeholderText();
    tip = box->toolTip();
    fillLogin(w, "1001", "nurse");
  });
  ASSERT_TRUE(session.ShowMain());
  EXPECT_EQ(typed, QString());
  EXPECT_EQ(shown, QDir::toNativeSeparators(station->folder()));
  EXPECT_TRUE(tip.contains(QDir::toNativeSeparators(station->folder()))) << tip.toStdString();
  EXPECT_EQ(session.Database, station->folder()) << "the folder shown is the folder opened";
}

// A folder typed at one login is filled in at the next, unless the program is
// started on a folder named by RRS_DATA_DIR: that one is then shown and
// opened, and the typed one waits for a start that names none.
TEST_F(UserSessionTest, AFolderNamedAtStartIsTheOneOpenedAndTheTypedOneServesWhenNoneIsNamed) {
  QTemporaryDir parent;
  const QString typed = parent.filePath(QStringLiteral("typed"));
  const QString named = station->folder();
  // The component as the program sets it at start, RRS_DATA_DIR naming `folder` (empty: unset).
  auto start = [this, &parent](const QString& folder) {
    const QByteArray before = qgetenv("RRS_DATA_DIR");
    const bool had = qEnvironmentVariableIsSet("RRS_DATA_DIR");
    if (folder.isEmpty())
      qunsetenv("RRS_DATA_DIR");
    else
      qputenv("RRS_DATA_DIR", QFile::encodeName(folder));
    session.defaultDataFolder =
        folder.isEmpty() ? parent.filePath(QStringLiteral("default")) : server::DefaultDataFolder();
    session.defaultDataFolderNamed = !server::NamedDataFolder().isEmpty();
    if (had)
      qputenv("RRS_DATA_DIR", before);
    else
      qunsetenv("RRS_DATA_DIR");
  };
  // Logs in through the window, typing `folder` into Data folder unless it is
  // null: what the box showed when the window opened, and the folder opened.
  auto login = [this](const QString& folder) {
    QString shown;
    Script::instance().onModal(QStringLiteral("frmLogin"), [&](QWidget& w) {
      auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtDataFolder"));
      shown = box->text().isEmpty() ? QStringLiteral("(empty) ") + box->placeholderText() : box->text();
      if (!folder.isNull()) box->setText(folder);
      fillLogin(w, "1001", "nurse");
    });
    EXPECT_TRUE(session.ShowMain());
    EXPECT_TRUE(Script::instance().verifyDone());
    const QStringList out{shown, session.Database};
    session.Logout();
    return out;
  };

  start(QString());
  login(typed);
  ASSERT_EQ(session.rememberedServer().dataFolder, typed);

  struct Case {
    const char* name;
    QString namedAtStart;
    QStringList shownAndOpened;
  };
  const Case cases[] = {
      {"named", named, {QStringLiteral("(empty) ") + QDir::toNativeSeparators(named), named}},
      // The start on the named folder forgot nothing.
      {"none named", QString(), {typed, typed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.namedAtStart);
    EXPECT_EQ(login(QString()), c.shownAndOpened);
    EXPECT_EQ(session.rememberedServer().dataFolder, typed);
  }

  // A folder typed while one is named is hers: opened, remembered, and filled in when none is named.
  start(named);
  EXPECT_EQ(login(named).value(1), named);
  start(QString());
  EXPECT_EQ(login(QString()), (QStringList{named, named}));
}

TEST_F(UserSessionTest, UnreachableServerWithoutTheWindow) {
  LoginServer odbc;
  odbc.kind = LoginServer::Odbc;
  odbc.connectionString = QStringLiteral("DRIVER={No Such Driver For Tests};PWD={pa;ss}");
  QString message;
  EXPECT_FALSE(session.Login(QStringLiteral("1001"), QStringLiteral("nurse"), odbc, &message));
  EXPECT_EQ(session.lastOutcome, UserSessionComponent::LoginOutcome::Unreachable);
  EXPECT_FALSE(message.contains(QStringLiteral("pa;ss")));
  EXPECT_FALSE(session.Connected);
}

TEST_F(UserSessionTest, UserSettingsNeedTheCodeAgainAndTheSupervisoryRight) {
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID IN ('1001','2001')"));
  conn->Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) "
                     "VALUES ('2001', '1|22|29|'), ('1001', '1|2|3|')"));
  struct Case {
    const char* user;
    const char* code;
    const char* codeAgain;
    bool allowed;
  } cases[] = {
      {"2001", "super", "super", true},
      {"2001", "super", "wrong", false},
      {"1001", "nurse", "nurse", false},  // a nurse without right 29
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(session.Login(QString::fromLatin1(c.user), QString::fromLatin1(c.code), embedded()));
    EXPECT_EQ(session.checkusersettings(QString::fromLatin1(c.codeAgain)), c.allowed) << c.user << c.codeAgain;
  }

  ASSERT_TRUE(session.Login(QStringLiteral("2001"), QStringLiteral("super"), embedded()));
  auto& s = Script::instance();
  s.onModal(QStringLiteral("frmUserSettingsAccess"), [](QWidget& w) {
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    box->setText(QStringLiteral("super"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
  EXPECT_TRUE(session.checkusersettings());
  s.onModal(QStringLiteral("frmUserSettingsAccess"),
            [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click(); });
  EXPECT_FALSE(session.checkusersettings());

  // A code the scrambling cannot hold is never checked, so never taken for another.
  session.sqlconnection->log().enabled = true;
  EXPECT_FALSE(session.checkusersettings(QStringLiteral("ключ")));
  EXPECT_TRUE(session.sqlconnection->log().entries().isEmpty());

  session.Logout();
  EXPECT_FALSE(session.checkusersettings(QStringLiteral("super")));
}

TEST(UserSessionConnectionString, PasswordIsSplitOffAndPutBack) {
  struct Case {
    const char* in;
    const char* without;
    const char* password;
    const char* user;
  } cases[] = {
      {"DSN=hospital;UID=app;PWD=secret", "DSN=hospital;UID=app", "secret", "app"},
      {"Driver={FreeTDS};Server=db1;pwd={a;b}}c};Database=PATIENT_DATA",
       "Driver={FreeTDS};Server=db1;Database=PATIENT_DATA", "a;b}c", ""},
      {"DSN=x;Password=p w;User=u", "DSN=x;User=u", "p w", "u"},
      {"DSN=x", "DSN=x", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    const auto split = usersession::SplitPassword(QString::fromLatin1(c.in));
    EXPECT_EQ(split.withoutPassword, QString::fromLatin1(c.without)) << c.in;
    EXPECT_EQ(split.password, QString::fromLatin1(c.password)) << c.in;
    EXPECT_EQ(split.user, QString::fromLatin1(c.user)) << c.in;
    const QString back = usersession::WithPassword(split.withoutPassword, split.password);
    EXPECT_EQ(usersession::SplitPassword(back).password, split.password) << c.in;
  }
}

}  // namespace
