// The department pick lists not shown elsewhere, each with two exams checked
// as the chart's list of other departments leaves it.
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/orderentry_fixture.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "requests/exampicklists.h"

namespace fits_picklists {
namespace {

// Window must provide design().dept, departmentBox() and list(). The pick list is checked through
// the chart by that list's object name.
template <class Window>
Window* withPicks(fits::Session& session) {
  requests::RegisterPickLists();
  // At session end, unsent picks are forgotten and every registered pick list's window is reset.
  session.AtEnd([] {
    charttest::ForgetUnsentPicks();
    for (const chart::PickList& p : chart::PickLists()) chart::SetPickListWindow(QString::fromLatin1(p.window), {});
  });
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  Window& w = forms::Form<Window>::instance();
  const QString dept = QString::fromLatin1(w.design().dept);
  // The department box takes the text of the lstListOthers entry whose Dept matches the window's.
  // If several entries match, the last one wins. If none match, the box is left as it was.
  for (int i = 0; i < chart.lstListOthers->ListCount(); ++i) {
    if (core::ExamItemOf(*chart.lstListOthers, i).Dept == dept) w.departmentBox()->setText(chart.lstListOthers->List(i));
  }
  const QString list = w.list()->objectName();
  // Items 0 and 2 are picked, giving the two checked exams.
  charttest::Pick(chart, list, 0);
  charttest::Pick(chart, list, 2);
  return &w;
}

}  // namespace
}  // namespace fits_picklists

// Each window below uses the same setup, differing only in its department and list.
FITS_WINDOW(frmAudio) { return fits_picklists::withPicks<frmAudio>(session); }
FITS_WINDOW(frmHeart) { return fits_picklists::withPicks<frmHeart>(session); }
FITS_WINDOW(frmNuclear) { return fits_picklists::withPicks<frmNuclear>(session); }
FITS_WINDOW(frmPTFile) { return fits_picklists::withPicks<frmPTFile>(session); }
FITS_WINDOW(frmRTfile) { return fits_picklists::withPicks<frmRTfile>(session); }
