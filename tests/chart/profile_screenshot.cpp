// The clinical summary of an earlier admission of 900101 (its medicines and
// results) and the nurse's notes tab just loaded and after a click on a note,
// for looking at:
//   xvfb-run -a -s "-screen 0 1366x768x24" build/tests/chart/profile_screenshot /tmp/profile
// writes /tmp/profile-summary.png, /tmp/profile-summary-medicines.png, /tmp/profile-notes-loaded.png,
// /tmp/profile-notes-clicked.png and the printed summary /tmp/profile-summary.pdf.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

#include "chart_screenshot.h"
#include "platform/forms/look.h"
#include "platform/controls/flexgrid.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/profile");
  chartshot::Station station;
  if (!station.loggedIn()) return 1;
  // The chart as the main window's work area holds it on a 1366x768 screen.
  frmFinal& chart = station.openChart(QRect(0, 0, 1366, 690));

  // The summary of 880314, the admission with medicines and every kind of result.
  chart.tabSSTab1->setCurrentIndex(6);
  controls::FlexGrid& admissions = *chart.mshflexClin;
  for (int r = 1; r < admissions.Rows(); ++r)
    if (admissions.TextMatrix(r, 1) == QLatin1String("880314")) admissions.setRow(r);
  Q_EMIT admissions.Click();
  chart.cmdClinical[0]->click();
  QApplication::processEvents();
  station.save(chart.grab(), out + QStringLiteral("-summary.png"));
  // Scrolled down to the medicines.
  QTextEdit& box = *chart.rtbClinical;
  box.find(QStringLiteral("Medications :"));
  QTextCursor at = box.textCursor();
  at.clearSelection();
  box.setTextCursor(at);
  box.verticalScrollBar()->setValue(box.cursorRect().top() + box.verticalScrollBar()->value() - 20);
  QApplication::processEvents();
  station.save(chart.grab(), out + QStringLiteral("-summary-medicines.png"));
  chart.cmdClinicalOption[1]->click();
  station.savePrinted(out + QStringLiteral("-summary.pdf"));

  // The notes: as the tab loads them, then with the second note clicked.
  chart.tabSSTab1->setCurrentIndex(4);
  chart.SSNotebookNotes->setCurrentIndex(1);
  QApplication::processEvents();
  station.save(chart.grab(), out + QStringLiteral("-notes-loaded.png"));
  chart.mshflexPrevNotes->setRow(2);
  Q_EMIT chart.mshflexPrevNotes->Click();
  QApplication::processEvents();
  station.save(chart.grab(), out + QStringLiteral("-notes-clicked.png"));

  return station.failures();
}
