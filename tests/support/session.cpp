#include "session.h"

#include "core/modGlobals.h"
#include "platform/forms/forms.h"

namespace testsupport {

void LoggedInTest::SetUp() {
  StationTest::SetUp();
  modGlobals::Reset();
  forms::Script::instance().reset();
  loginAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
  modGlobals::LoadSettings();
  clearLog();
}

void LoggedInTest::loginAs(const QString& userId, const QString& code) {
  session = std::make_shared<UserSessionComponent>();
  LoginServer server;
  server.kind = LoginServer::Embedded;
  server.dataFolder = station->folder();
  QString message;
  session->settingsFile = station->folder() + QStringLiteral("/login.ini");
  ASSERT_TRUE(session->Login(userId, code, server, &message)) << message.toStdString();
  modGlobals::UserSession = session;
  conn = session->sqlconnection;
}

void LoggedInTest::TearDown() {
  forms::Script::instance().verifyDone();
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  forms::Script::instance().reset();
  modGlobals::Reset();
  session.reset();
  StationTest::TearDown();
}

QStringList LoggedInTest::statements() const { return conn->log().entries(); }

void LoggedInTest::clearLog() { conn->log().clear(); }

}  // namespace testsupport
