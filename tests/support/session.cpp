#include "session.h"

#include "core/modGlobals.h"

namespace testsupport {

void SessionTest::SetUp() {
  StationTest::SetUp();
  modGlobals::Reset();
  loginAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::StationName = QStringLiteral("RECOVERY ROOM");
  modGlobals::LoadSettings();
  clearLog();
}

void SessionTest::loginAs(const QString& userId, const QString& code) {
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

void SessionTest::TearDown() {
  modGlobals::Reset();
  session.reset();
  StationTest::TearDown();
}

QStringList SessionTest::statements() const { return conn->log().entries(); }

void SessionTest::clearLog() { conn->log().clear(); }

}  // namespace testsupport
