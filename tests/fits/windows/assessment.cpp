// The cash and clinical assessment windows as the chart opens them: with
// lines entered and the admission's assessments listed; and the cash window
// of an out-patient with no assessment, "No Assessment Entered" over the list.
#include <QLineEdit>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace fits_assessment {
namespace {

frmFinal& chartOf(fits::Session& session, const QString& admission) {
  assessment::RegisterWindows();
  session.AtEnd([] { forms::ClearOpeners(); });
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return chart;
}

void lines(assessment::AssessmentFrame& w) {
  charges::ChargeEntryGrid& e = w.Entry();
  const char* const rows[][5] = {{"RR", "RR01", "RECOVERY ROOM FEE", "1", "1500"},
                                 {"LB", "CBC", "COMPLETE BLOOD COUNT", "1", "350"}};
  for (int r = 1; r <= 2; ++r) {
    for (int c = 0; c < 5; ++c) e.SetCell(r, c + 1, QString::fromLatin1(rows[r - 1][c]));
    e.SetCell(r, charges::col::Amount, QString::fromLatin1(rows[r - 1][4]));
    e.AddRow(r);
  }
  // The box waits on the new line, as after the nurse's Enter.
  e.PutTextBox(charges::col::Dept, w.mshflexEntry->Rows() - 1);
}

}  // namespace

FITS_WINDOW(frmCashAssessment) {
  chart::OpenCashAssessment(chartOf(session, QStringLiteral("900103")));
  frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
  lines(*w);
  return w;
}

// An out-patient with no assessment yet: the list's "No Assessment Entered".
FITS_STATE(frmCashAssessment_Empty) {
  chart::OpenCashAssessment(chartOf(session, QStringLiteral("900201B")));
  return forms::Form<frmCashAssessment>::loaded();
}

FITS_WINDOW(frmAssessmentClinical) {
  chart::cmdNextPatient_Click(chartOf(session, QStringLiteral("900101")), 10);
  frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
  lines(*w);
  return w;
}

}  // namespace fits_assessment
