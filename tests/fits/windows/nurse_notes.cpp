// The chart's nurse's notes tab on an admission with notes: the entry page
// with a note being typed, and the past notes page with a long note shown.
#include <QPushButton>
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"

namespace nurse_notes_fits {

frmFinal& notesTab(fits::Session& session, int page) {
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  // Reached as a nurse reaches it, so the tab loads its list.
  chart.tabSSTab1->setCurrentIndex(4);
  chart.SSNotebookNotes->setCurrentIndex(page);
  return chart;
}

}  // namespace nurse_notes_fits

FITS_WINDOW(frmFinal_NurseNotes_Entry) {
  frmFinal& chart = nurse_notes_fits::notesTab(session, 0);
  chart.txtNotesEntry->setText(QStringLiteral("Awake and oriented; dressing dry and intact."));
  return &chart;
}

FITS_WINDOW(frmFinal_NurseNotes_Past) {
  frmFinal& chart = nurse_notes_fits::notesTab(session, 1);
  // The demo's long note: the first of the admission's, the oldest, is last in the list.
  chart.mshflexPrevNotes->setRow(chart.mshflexPrevNotes->Rows() - 1);
  Q_EMIT chart.mshflexPrevNotes->Click();
  return &chart;
}

FITS_WINDOW(frmReportViewer_NursesNotes) {
  frmFinal& chart = nurse_notes_fits::notesTab(session, 1);
  chart.mshflexPrevNotes->setRow(chart.mshflexPrevNotes->Rows() - 1);
  Q_EMIT chart.mshflexPrevNotes->Click();
  chart.cmdNotesPrint->click();
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}
