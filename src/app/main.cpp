#include "platform/engine/engine.h"
#include "server/server.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  server::Install(engine::Registry::global());
  const QString folder = server::DefaultDataFolder();
  const engine::DataFolderStatus status = engine::EnsureDataFolder(folder);
  QMainWindow w;
  w.setWindowTitle(QStringLiteral("Recovery Room Station"));
  w.setCentralWidget(new QLabel(QStringLiteral("Data folder: %1\n%2").arg(folder, status.message)));
  w.resize(800, 600);
  w.show();
  return app.exec();
}
