// Another workstation logging in to a data folder: the login of the program
// (UserSessionComponent::Login, the demo nurse on the embedded server), run
// as a program of its own so that a test can start several at once on one
// folder, or kill one while it makes the station.
//
//   login_helper <data folder> [hold | stall]
//
// Logged in, it counts its login on the station (the charge slip counter goes
// up by one, so a test can tell that every login reached the same station),
// prints "logged in" and ends; with "hold" it stays logged in until its input
// closes. A refused login prints "refused: " and the message the nurse would
// read, and ends with 1.
//
// On the way it tells where it is, so that a test need not guess from the
// clock: "begin" when it first begins a transaction (on a folder without a
// station, the one that makes it, or waits for another program making it);
// and with "stall", "making" once the station's tables and demo rows stand in
// its transaction, uncommitted, where it then waits to be killed.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "components/usersession.h"
#include "server/server.h"

namespace {

void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <data folder> [hold | stall]\n", argv[0]);
    return 2;
  }
  const QByteArray mode = argc > 2 ? QByteArray(argv[2]) : QByteArray();
  engine::Registry& registry = engine::Registry::global();
  server::Install(registry);
  // A last demo step, added after the version is set, so the station made is
  // the same; it never ends.
  if (mode == "stall") {
    registry.addDemo([](ado::Connection&) {
      say("making");
      for (;;) QThread::sleep(1);
    });
  }
  bool begun = false;
  engine::SetBeginHook([&begun] {
    if (!begun) say("begin");
    begun = true;
  });

  // The login remembers the folder in settings of its own, not the user's.
  QTemporaryDir settings;
  UserSessionComponent session;
  session.settingsFile = settings.filePath(QStringLiteral("login.ini"));
  LoginServer folder;
  folder.dataFolder = QString::fromLocal8Bit(argv[1]);
  QString message;
  if (!session.Login(QStringLiteral("1001"), QStringLiteral("nurse"), folder, &message)) {
    std::printf("refused: %s\n", message.toLocal8Bit().constData());
    return 1;
  }
  try {
    session.sqlconnection->Execute(QStringLiteral("UPDATE STATION..tbRRChargeSlip SET ChargeSlip = ChargeSlip + 1"));
  } catch (const ado::Error& e) {
    std::printf("refused: %s\n", e.message().toLocal8Bit().constData());
    return 1;
  }
  say("logged in");
  if (mode == "hold") {
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
  }
  session.Logout();
  return 0;
}
