/*
 * SetUp clears the shared globals, logs the demo nurse in, then sets the station's code and name
 * before loading settings; TearDown clears the globals again before the station goes. loginAs
 * replaces the session and points conn at its connection, keeping whether the statement log was
 * on.
 */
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
}

void SessionTest::loginAs(const QString& userId, const QString& code) {
  // The log a test started goes on over the new user's connection.
  const bool logging = session && conn->log().enabled;
  session = std::make_shared<UserSessionComponent>();
  LoginServer server;
  server.kind = LoginServer::Embedded;
  server.dataFolder = station->folder();
  QString message;
  session->settingsFile = station->folder() + QStringLiteral("/login.ini");
  ASSERT_TRUE(session->Login(userId, code, server, &message)) << message.toStdString();
  modGlobals::UserSession = session;
  conn = session->sqlconnection;
  conn->log().enabled = logging;
}

void SessionTest::TearDown() {
  modGlobals::Reset();
  session.reset();
  StationTest::TearDown();
}

void SessionTest::startLog() {
  conn->log().clear();
  conn->log().enabled = true;
}

QStringList SessionTest::statements() const {
  // The entries are still returned, so the test runs on after this failure.
  if (!conn->log().enabled) ADD_FAILURE() << "the statement log is read but was not started (startLog())";
  return conn->log().entries();
}

void SessionTest::clearLog() { conn->log().clear(); }

}  // namespace testsupport
