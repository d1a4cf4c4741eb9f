// Saves the code search's list (doctors; laboratory exams; the laboratory's
// whole list of services shown for a code nothing begins with, no row current)
// and the ICD look-up as a nurse sees them on the demo station:
//   xvfb-run -a -s "-screen 0 1600x1000x24" codesearch_screenshot /tmp/codesearch
// writes /tmp/codesearch-doctors.png, -laboratory.png, -nothing.png and -icd.png.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "components/codesearch.h"
#include "components/icdsearch.h"
#include "platform/engine/engine.h"
#include "platform/forms/look.h"
#include "platform/forms/script.h"
#include "server/server.h"

namespace {

// Shows the window, lets it paint, saves it, and closes it.
void snap(QWidget& w, const QString& file) {
  w.show();
  w.raise();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  if (!w.grab().save(file, "png")) std::fprintf(stderr, "could not save %s\n", qPrintable(file));
  std::printf("%s\n", qPrintable(file));
  static_cast<QDialog&>(w).reject();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/codesearch");
  QTemporaryDir temp;
  server::Install(engine::Registry::global());
  auto conn = engine::OpenEmbedded(temp.path());

  auto& script = forms::Script::instance();
  script.setActive(true);
  script.setFailureHook([](const QString& f) { std::fprintf(stderr, "script: %s\n", qPrintable(f)); });

  CodeSearchComponent search;
  search.Initialize_Classes();
  search.Connection = conn;
  script.onModal(QStringLiteral("frmCodeSearchList"),
                 [&](QWidget& w) { snap(w, out + QStringLiteral("-doctors.png")); });
  search.SearchListing(QString(), codesearch::Doctors);
  script.onModal(QStringLiteral("frmCodeSearchList"),
                 [&](QWidget& w) { snap(w, out + QStringLiteral("-laboratory.png")); });
  search.SearchListing(QString(), codesearch::LabExams);
  search.OtherSectionID = QStringLiteral("LB");
  script.onModal(QStringLiteral("frmCodeSearchList"),
                 [&](QWidget& w) { snap(w, out + QStringLiteral("-nothing.png")); });
  search.SearchListing(QStringLiteral("CBC"), codesearch::OtherRevenue);

  IcdCodeSearchComponent icd;
  icd.ActiveConnection = conn;
  script.onModal(QStringLiteral("frmICDCodeSearch"), [&](QWidget& w) {
    w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("fracture"));
    w.findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
    snap(w, out + QStringLiteral("-icd.png"));
  });
  icd.ValidateICDCode();
  return script.verifyDone() ? 0 : 1;
}
