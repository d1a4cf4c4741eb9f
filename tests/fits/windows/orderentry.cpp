// The chart's send-requests tab with a basket of picks from its lists, a pick
// list and a typed row, and a department pick list opened from the chart's list
// of other departments.
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/orderentry_fixture.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "requests/exampicklists.h"

namespace fits_orderentry {
namespace {

frmFinal& openChart(fits::Session& session) {
  requests::RegisterPickLists();
  session.AtEnd([] {
    charttest::ForgetUnsentPicks();
    for (const chart::PickList& p : chart::PickLists()) chart::SetPickListWindow(QString::fromLatin1(p.window), {});
  });
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return chart;
}

}  // namespace
}  // namespace fits_orderentry

FITS_WINDOW(frmFinal_Basket) {
  frmFinal& chart = fits_orderentry::openChart(session);
  charttest::Pick(chart, QStringLiteral("lstListLaboratory"), 3, QStringLiteral(" 350"));
  charttest::Pick(chart, QStringLiteral("lstListXray"), 1, QStringLiteral(" 450"));
  charttest::Pick(chart, QStringLiteral("lstListUltra"), 0, QStringLiteral(" 1800"));
  charttest::Pick(chart, QStringLiteral("lstListCT"), 1, QStringLiteral(" 4500"));
  charttest::Typed(chart, QStringLiteral("MI"), QStringLiteral("MI02"), QStringLiteral("MRI BRAIN WITH CONTRAST"));
  return &chart;
}

FITS_WINDOW(frmCTfile) {
  frmFinal& chart = fits_orderentry::openChart(session);
  // As the chart's list of other departments leaves it: the entry in its box, two exams picked.
  frmCTfile& ct = forms::Form<frmCTfile>::instance();
  for (int i = 0; i < chart.lstListOthers->ListCount(); ++i) {
    if (core::ExamItemOf(*chart.lstListOthers, i).Dept == QLatin1String("CT"))
      ct.txtCtdept->setText(chart.lstListOthers->List(i));
  }
  charttest::Pick(chart, QStringLiteral("lstListCT"), 0);
  charttest::Pick(chart, QStringLiteral("lstListCT"), 3);
  return &ct;
}

FITS_WINDOW(frmNeuRoExams) {
  fits_orderentry::openChart(session);
  return &forms::Form<frmNeuRoExams>::instance();
}
