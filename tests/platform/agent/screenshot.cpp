// Shows "merlin" speaking over a plain window and saves the whole screen:
//   xvfb-run -a agent_screenshot /tmp/merlin.png
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <cstdio>

#include "platform/agent/agent.h"
#include "platform/forms/look.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/merlin.png");
  const QString folder =
      argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(RRS_SOURCE_DIR "/assets/characters");

  QLabel window(QStringLiteral("Recovery Room"));
  window.setAlignment(Qt::AlignCenter);
  window.setStyleSheet(QStringLiteral("background: #dfe6ee; font-size: 20px;"));
  window.resize(520, 360);
  window.move(40, 40);
  window.show();

  agent::Characters agents;
  try {
    agents.Load(QStringLiteral("merlin"), QDir(folder).filePath(QStringLiteral("merlin.acs")));
  } catch (const agent::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    return 1;
  }
  agent::Character* merlin = agents.Character(QStringLiteral("merlin"));
  // Over the window's corner, so the picture shows whether the window around the figure is see-through.
  merlin->MoveTo(window.geometry().bottomRight() - QPoint(130, 110));
  merlin->Show();
  merlin->Play(QStringLiteral("announce"));
  merlin->Speak(QStringLiteral("You have discharge notice."));

  // Once the animation has run and the balloon is up.
  QTimer::singleShot(2000, [&] {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = shot.save(out, "png");
    std::printf("%s %s (balloon: \"%s\")\n", saved ? "saved" : "could not save", qPrintable(out),
                qPrintable(merlin->BalloonText()));
    app.exit(saved ? 0 : 1);
  });
  return app.exec();
}
