#pragma once
// The chart of an in-patient admission on screen, as the patient list opens
// it, for the benchmarks of the chart's tabs.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "components/patientsearch.h"
#include "components/usersession.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "platform/forms/forms.h"

namespace benchsupport {

// Opens the chart of `admission` on its first tab, header loaded, at 1500x950, painted: inside the
// main window's area when the benchmark set one (forms::SetMdiArea), as the program opens it, the area
// grown to hold it; else as a window of its own.
inline frmFinal& OpenInPatientChart(UserSessionComponent& session, const QString& admission) {
  modGlobals::IDNum = admission;
  modGlobals::HospNum =
      session.sqlconnection
          ->Execute(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission})
          ->value(QStringLiteral("HospNum"))
          .toString();
  modGlobals::PatientType = QStringLiteral("I");
  core::SharedPatientSearch().ValidatePatient(modGlobals::HospNum);
  core::SharedPatientSearch().ValidateAdmission(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& f = forms::Form<frmFinal>::instance();
  f.Timer1_Timer();
  if (auto* frame = qobject_cast<QMdiSubWindow*>(f.parentWidget()); frame && forms::MdiArea()) {
    QMdiArea& area = *forms::MdiArea();
    frame->resize(frame->size() + QSize(1500, 950) - f.size());
    area.resize(area.size() + (frame->size() - area.viewport()->size()).expandedTo(QSize(0, 0)));
    frame->move(0, 0);
  } else {
    f.resize(1500, 950);
  }
  f.show();
  QApplication::processEvents();
  return f;
}

}  // namespace benchsupport
