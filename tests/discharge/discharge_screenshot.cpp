// Saves pictures of the discharge windows as a nurse sees them on the demo
// station: the notice list (open and cleared notices), a cleared notice, and a
// stay with its exit, as <prefix>-notices.png, <prefix>-cleared.png and
// <prefix>-stay.png:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/discharge/discharge_screenshot /tmp/discharge
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "components/usersession.h"
#include "core/modGlobals.h"
#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/frmRRStay.h"
#include "discharge/windows.h"
#include "platform/controls/listview.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/look.h"
#include "server/server.h"

namespace {

// Reads the first column of the first row as text through the global connection; no rows gives an
// empty string.
QString First(const QString& sql) {
  auto rs = modGlobals::Conn().Execute(sql);
  return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
}

bool Save(QWidget& w, const QString& file) {
  // grab() renders the widget into a pixmap; the printed line names the file and size whether or
  // not the save worked.
  const bool saved = w.grab().save(file, "png");
  std::printf("%s %s (%dx%d)\n", saved ? "saved" : "could not save", qPrintable(file), w.width(), w.height());
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString prefix = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/discharge");
  // The embedded server's data and login.ini go in this folder, which is removed when main
  // returns.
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

  // Each window is opened as the main window opens it (a real modal loop);
  // once it is on screen its picture is taken and it is closed as a nurse would.
  bool ok = true;
  // Each act runs 600 ms later from the event loop, so it must be queued just before the Show call
  // whose modal loop it is meant to find running.
  auto whenShown = [](std::function<void()> act) { QTimer::singleShot(600, [act] { act(); }); };
  whenShown([&] {
    auto* list = forms::Form<frmDischargeNotice>::loaded();
    if (!list) return;
    // Save runs before ok is tested, so every picture is tried even after one has failed.
    ok = Save(*list, prefix + QStringLiteral("-notices.png")) && ok;
    std::printf("notices listed: %d\n", list->lvwRequest->ListItemCount());
    // Rows whose small icon is "clear" are selected before Select is clicked, so the choice is a
    // cleared notice.
    for (int r = 0; r < list->lvwRequest->ListItemCount(); ++r)
      if (list->lvwRequest->SmallIcon(r) == QLatin1String("clear")) list->lvwRequest->setSelectedItem(r);
    list->cmdSelect->click();
  });
  const core::DischargeNoticeChoice choice = discharge::ShowDischargeNotice();
  std::printf("chosen: %s %s\n", choice.Valid ? "valid" : "none", qPrintable(choice.IDNum));
  // No chosen notice makes the run exit with 1.
  ok = choice.Valid && ok;

  whenShown([&] {
    auto* clearance = forms::Form<frmClearPatient>::loaded();
    if (!clearance) return;
    ok = Save(*clearance, prefix + QStringLiteral("-cleared.png")) && ok;
    clearance->cmdIgnore->click();
  });
  discharge::ShowClearPatient(choice.IDNum);

  // The newest stay that is not cancelled, has no previous stay and has an exit; the id is empty
  // if there is none.
  const QString id =
      First(QStringLiteral("SELECT S.IDnum FROM STATION..tbRRStay S WHERE S.CancelDateTime IS NULL "
                           "AND ifnull(S.Previous,0) = 0 AND S.ExitDateTime IS NOT NULL "
                           "ORDER BY S.EntryDateTime DESC"));
  // The id is quoted into this SQL text rather than bound; with a null middle name the result ends
  // in a space.
  const QString name =
      First(QStringLiteral("SELECT M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName,'') "
                           "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                           "WHERE P.IDNum = ") +
            ado::Quote(id));
  whenShown([&] {
    auto* stay = forms::Form<frmRRStay>::loaded();
    if (!stay) return;
    ok = Save(*stay, prefix + QStringLiteral("-stay.png")) && ok;
    stay->lblHeading_Click(3);
  });
  // trimmed() drops the trailing space the name query leaves when the middle name is null.
  discharge::ShowRRStay(id, QStringLiteral("Stay Time - ") + name.trimmed());
  // Prints yes only when none of the three windows is still loaded; this does not change the exit
  // code.
  std::printf("all closed: %s\n", forms::Form<frmDischargeNotice>::isLoaded() ||
                                          forms::Form<frmClearPatient>::isLoaded() || forms::Form<frmRRStay>::isLoaded()
                                      ? "no"
                                      : "yes");
  forms::FlushUnloaded();
  modGlobals::UserSession.reset();
  // 0 only when every picture was saved and a notice was chosen.
  return ok ? 0 : 1;
}
