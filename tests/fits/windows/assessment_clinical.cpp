// The clinical assessment's remarks and specimen dialog, with and without its
// specimen list, and the clinical window with lines of several departments.
#include <QLineEdit>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmClinicalAssessmentRemarks.h"
#include "assessment/register.h"
#include "chargeentry/chargeentrygrid.h"
#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/windows.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace fits_assessment_clinical {
namespace {

// Hands back the dialog instance from forms::Form with its department and exam set; each call
// overwrites the pair left by the call before.
frmClinicalAssessmentRemarks& remarks(const char* dept, const char* exam) {
  frmClinicalAssessmentRemarks& r = forms::Form<frmClinicalAssessmentRemarks>::instance();
  r.DeptID = QString::fromLatin1(dept);
  r.ExamID = QString::fromLatin1(exam);
  return r;
}

}  // namespace

// The three dialog states below differ only in the department and exam passed to remarks().
FITS_WINDOW(frmClinicalAssessmentRemarks_SpecimenList) { return &remarks("LB", "GSTN"); }

FITS_WINDOW(frmClinicalAssessmentRemarks_OneSpecimen) { return &remarks("LB", "CBC"); }

FITS_WINDOW(frmClinicalAssessmentRemarks_Remarks) { return &remarks("XR", "CXPA"); }

FITS_WINDOW(frmAssessmentClinical_Departments) {
  assessment::RegisterWindows();
  // Registering the windows and queueing the openers' clearing come before the chart opens, so
  // anything opened from here is cleared when the session ends.
  session.AtEnd([] { forms::ClearOpeners(); });
  session.SelectPatient(QStringLiteral("900103"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart::cmdNextPatient_Click(chart, 10);
  frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
  charges::ChargeEntryGrid& e = w->Entry();
  const char* const rows[][7] = {{"LB", "RBS", "RANDOM BLOOD SUGAR", "1", "150", "150", "CAP"},
                                 {"XR", "CXAP", "CHEST AP (PORTABLE)", "1", "650", "650", ""},
                                 {"PH", "000101", "BIOGESIC", "10", "6.5", "65", ""},
                                 {"MD", "D0001", "DELA CRUZ, JUAN", "1", "1500", "1500", ""}};
  // Rows 1 to 4 take each entry's first six cells into columns 1 to 6, and its seventh goes to the
  // specimen column, which is empty for the last three entries.
  for (int r = 1; r <= 4; ++r) {
    for (int c = 0; c < 6; ++c) e.SetCell(r, c + 1, QString::fromLatin1(rows[r - 1][c]));
    e.SetCell(r, assessment::clinical_col::Specimen, QString::fromLatin1(rows[r - 1][6]));
    e.AddRow(r);
  }
  // The text box is put on the grid's last row, Rows() - 1, after the four rows have been added.
  e.PutTextBox(charges::col::Dept, w->mshflexEntry->Rows() - 1);
  return w;
}

}  // namespace fits_assessment_clinical
