// Saves pictures of the discharge windows as a nurse sees them on the demo
// station: the notice list (open and cleared notices), a cleared notice, and a
// stay with its exit, as <prefix>-notices.png, <prefix>-cleared.png and
// <prefix>-stay.png:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/discharge/discharge_screenshot /tmp/discharge
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>

#include "components/usersession.h"
#include "core/modGlobals.h"
#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/frmRRStay.h"
#include "platform/controls/listview.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "server/server.h"

namespace {

QString First(const QString& sql) {
  auto rs = modGlobals::Conn().Execute(sql);
  return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

bool Save(QWidget& w, const QString& file) {
  w.show();
  w.raise();
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  const bool saved = w.grab().save(file, "png");
  std::printf("%s %s (%dx%d)\n", saved ? "saved" : "could not save", qPrintable(file), w.width(), w.height());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/discharge");
  QTemporaryDir data;
  server::Install(engine::Registry::global());

  auto session = std::make_shared<UserSessionComponent>();
  LoginServer where;
  where.kind = LoginServer::Embedded;
  where.dataFolder = data.path();
  session->settingsFile = QDir(data.path()).filePath(QStringLiteral("login.ini"));
  QString message;
  if (!session->Login(QStringLiteral("1001"), QStringLiteral("nurse"), where, &message)) {
    std::fprintf(stderr, "login: %s\n", qPrintable(message));
    return 1;
  }
  modGlobals::UserSession = session;
  modGlobals::StationCode = QStringLiteral("RR");
  modGlobals::LoadSettings();

  bool ok = true;
  {
    frmDischargeNotice& list = forms::Form<frmDischargeNotice>::instance();
    list.lvwRequest->setSelectedItem(-1);
    ok = Save(list, prefix + QStringLiteral("-notices.png")) && ok;
    std::printf("notices listed: %d\n", list.lvwRequest->ListItemCount());
    forms::Form<frmDischargeNotice>::unload();
  }
  {
    frmClearPatient& clearance = forms::Form<frmClearPatient>::instance();
    clearance.IDNum = First(QStringLiteral("SELECT IDNUM FROM STATION..TBNURSEDISCHARGENOTICE WHERE ClearDate IS NOT "
                                           "NULL AND RECORDSTATUS IN ('F','P') ORDER BY IDNUM"));
    ok = Save(clearance, prefix + QStringLiteral("-cleared.png")) && ok;
    forms::Form<frmClearPatient>::unload();
  }
  {
    frmRRStay& stay = forms::Form<frmRRStay>::instance();
    const QString id = First(QStringLiteral("SELECT S.IDnum FROM STATION..tbRRStay S WHERE S.CancelDateTime IS NULL "
                                            "AND ifnull(S.Previous,0) = 0 AND S.ExitDateTime IS NOT NULL "
                                            "ORDER BY S.EntryDateTime DESC"));
    stay.IDNum = id;
    stay.lblHeading(0)->setText(
        QStringLiteral("Stay Time - ") +
        First(QStringLiteral("SELECT M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName,'') "
                             "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                             "WHERE P.IDNum = ") +
              ado::Quote(id)));
    ok = Save(stay, prefix + QStringLiteral("-stay.png")) && ok;
    forms::Form<frmRRStay>::unload();
  }
  forms::FlushUnloaded();
  modGlobals::UserSession.reset();
  return ok ? 0 : 1;
}
