// The vital-signs tab with a day of readings (a reading every 15 minutes on
// 900101), the height and weight window over the chart, and the printed sheet
// of those readings, for looking at:
//   xvfb-run -a -s "-screen 0 1600x1000x24" build/tests/chart/vitalsigns_screenshot /tmp/vitals
// writes /tmp/vitals-tab.png, /tmp/vitals-htwt.png and /tmp/vitals-sheet.pdf.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "chart/profile/frmHtWt.h"
#include "chart/windows.h"
#include "platform/forms/look.h"
#include "chart_screenshot.h"
#include "server/generator.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::UseStationLook();
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/vitals");
  chartshot::Station station([](ado::Connection& conn) {
    conn.Execute(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns WHERE IDNum = '900101'"));
    server::GeneratorOptions day;
    day.vitalSignsPerAdmission = 96;
    server::GenerateVitalSigns(conn, {QStringLiteral("900101")}, day);
  });
  if (!station.loggedIn()) return 1;
  chart::RegisterHeightAndWeightWindow();
  auto& script = forms::Script::instance();
  // The chart as the main window's work area holds it on a 1600x1000 screen.
  frmFinal& chart = station.openChart(QRect(0, 0, 1600, 920));
  chart.tabSSTab1->setCurrentIndex(3);
  chart.txtBloodPressure[0]->setText(QStringLiteral("120"));
  chart.txtBloodPressure[1]->setText(QStringLiteral("80"));
  chart.txtTemperature->setText(QStringLiteral("37.2"));
  QApplication::processEvents();
  station.save(chart.grab(), out + QStringLiteral("-tab.png"));

  script.onModal(QStringLiteral("frmHtWt"), [&](QWidget& w) {
    auto& window = static_cast<frmHtWt&>(w);
    window.adjustSize();
    window.move(600, 300);
    QApplication::processEvents();
    station.save(window.grab(), out + QStringLiteral("-htwt.png"));
    window.cmdOption[1]->click();
  });
  forms::Open(chart::windows::frmHtWt, chart, chart::HandOver{});

  chart.cmdPrintVitalSigns->click();
  station.savePrinted(out + QStringLiteral("-sheet.pdf"));
  return station.failures();
}
