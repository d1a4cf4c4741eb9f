// Shows each list of the drug and result components on the demo station and
// saves a picture of it (<folder>/<window>-<n>.png), for a person to look at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" components_screenshot /tmp/shots [data folder]
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

#include "components/druglist.h"
#include "components/issuedmedicines.h"
#include "components/labresultviewer.h"
#include "components/picklist.h"
#include "platform/engine/engine.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "server/server.h"

// Opens a demo station's data with the embedded engine, from the folder given second or else a
// temporary one, and publishes that connection. It then opens the drug, issued-medicine and
// lab-result lists. Before any list opens, the form script is made active and three hooks are set
// for each of the three window names. Each time a list shows one of those windows modally, its
// hook shows the window, lets it paint, saves it as a PNG in the output folder, prints the path
// and closes it.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/components");
  QDir().mkpath(out);
  QTemporaryDir temp;
  // The temporary folder lives until main returns, so data created in it stays for the whole run;
  // it is used only when no data folder is given.
  const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();
  server::Install(engine::Registry::global());
  engine::EnsureDataFolder(folder);
  ado::ConnectionPtr conn = engine::OpenEmbedded(folder);
  components::PublishConnection(conn);

  auto& script = forms::Script::instance();
  script.setActive(true);
  // Script failures go to stderr with a prefix, so they stand apart from the saved file paths
  // printed to stdout.
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });
  int shot = 0;
  // Shows the window as the nurse would see it, saves it, then closes it without a pick.
  auto keep = [&](QWidget& w) {
    w.show();
    w.raise();
    // Ten rounds of events 20 ms apart, about 200 ms in all, let the window lay out and paint
    // before it is grabbed.
    for (int i = 0; i < 10; ++i) {
      QApplication::processEvents();
      QThread::msleep(20);
    }
    // One counter serves every window, so numbers keep rising across names and no file is
    // overwritten within a run; the first picture is named after that window's object name with
    // -1.png.
    const QString file = QDir(out).filePath(QStringLiteral("%1-%2.png").arg(w.objectName()).arg(++shot));
    w.grab().save(file, "png");
    std::printf("%s\n", qPrintable(file));
    w.close();
  };
  for (const char* name : {"frmDrugList", "frmIssuedMedicines", "frmLabResultViewer"}) {
    for (int i = 0; i < 3; ++i) script.onModal(QString::fromLatin1(name), keep);
  }

  DrugListComponent drugs;
  drugs.InitConnection(conn->ConnectionString);
  drugs.ShowList(QStringLiteral("o"), false);
  GenericDrugListComponent generics;
  generics.InitConnection(conn->ConnectionString);
  generics.ShowList(QStringLiteral("cef"), false);
  DrugListComponent supplies;
  supplies.DrugsORCSR = false;
  supplies.ShowList(QString(), false, QStringLiteral("21"));

  IssuedMedicinesComponent issued;
  issued.InitConnection(conn->ConnectionString);
  issued.ListIssuedbyDrugs(QStringLiteral("900101"), QStringLiteral("List of Issued Medicines"));
  QLabel name(QStringLiteral(" DEMO PATIENT"));
  issued.DrugsORCSR = false;
  issued.ShowList(QStringLiteral("900101"), QStringLiteral("CS260061"), &name);

  LabResultViewerComponent viewer;
  viewer.sqlconnection = conn;
  viewer.IDNumber = QStringLiteral("900101");
  viewer.CSnumber = QStringLiteral("L260101");
  viewer.HospitalNumber = QStringLiteral("900001");
  viewer.PatientName = QStringLiteral("DEMO PATIENT");
  viewer.RoomNumber = QStringLiteral("RR-01");
  viewer.Age = QStringLiteral("48");
  viewer.Sex = QStringLiteral("M");
  viewer.StationID = QStringLiteral("RR");
  viewer.UserID = QStringLiteral("1001");
  viewer.Show_Results();
  return 0;
}
