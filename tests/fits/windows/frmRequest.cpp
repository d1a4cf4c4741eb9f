// The typed request window of the laboratory with a profile, an exam and a
// row being typed.
#include "requests/frmRequest.h"

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "core/lookups_request.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"
#include "requests/chartdialogs.h"

FITS_WINDOW(frmRequest) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  // The chart is opened without its timer handler. The department LB goes both into txtDept and
  // through setDepartment before HandRequestWindow ties the window to the chart.
  frmRequest& w = forms::Form<frmRequest>::instance();
  w.setWindowTitle(QStringLiteral("Laboratory Request"));
  w.txtDept->setText(QStringLiteral("LB"));
  w.setDepartment(QStringLiteral("LB"));
  requests::HandRequestWindow(w, chart);
  controls::FlexGrid& e = *w.mshflexEntry;
  const QStringList rows[] = {
      {"ELEC", "ELECTROLYTES (NA, K, CL)", "1", "585", "CHEM", "N", ""},
      {"CBC", "COMPLETE BLOOD COUNT", "1", "315", "HE", "Y", "FASTING SINCE MIDNIGHT"},
  };
  // Four rows: rows 1 and 2 take the two entries, filling columns 1 through 7 through r+1 and c+1,
  // and row 3 stays blank for typing.
  e.setRows(4);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < rows[r].size(); ++c) e.setTextMatrix(r + 1, c + 1, rows[r][c]);
  core::LoadProfileExams(QStringLiteral("ELEC"), *w.mshflexProfileList);
  // The entry box is placed over row 3, column 1, and holds "LIPID" without Enter being sent, so
  // the row stays mid-typing.
  e.setCurrentCell(3, 1);
  w.txtEntry->place();
  w.txtEntry->setText(QStringLiteral("LIPID"));
  return &w;
}
