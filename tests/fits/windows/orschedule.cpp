// The chart's operating-room schedule tab on a busy day, with the panel of a
// case shown under the day view, and the station's list of requests, full and empty.
#include <QTabWidget>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/frmScheduleRequestStatus.h"
#include "fits/fits.h"
#include "platform/controls/dayview.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmFinal_ORSchedulePanel) {
  // A full day in every room, whatever day of the week the demo's today is:
  // the demo's own cases of the day give way to these.
  const QDate today = forms::ToDateTime(session.Text(QStringLiteral("SELECT GETDATE()"))).date();
  session.Exec(QStringLiteral("DELETE FROM SCHEDULE..tbORSchedule WHERE StartTime >= ? AND StartTime < ?"),
               {QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0))});
  const struct {
    const char* room;
    int hour, minute, length;
    const char* text;
    const char* category;
  } cases[] = {
      {"OR1", 7, 0, 90, "APPENDECTOMY - DR. SANTOS", "Elective"},
      {"OR1", 9, 0, 150, "OPEN CHOLECYSTECTOMY - DR. REYES", "Elective"},
      {"OR1", 13, 0, 60, "HERNIORRHAPHY - DR. SANTOS", "Elective"},
      {"OR2", 7, 30, 180, "LAPAROSCOPIC CHOLECYSTECTOMY - DR. CRUZ", "Elective"},
      {"OR2", 14, 0, 120, "MODIFIED RADICAL MASTECTOMY - DR. CRUZ", "Elective"},
      {"OR3", 8, 0, 30, "EXCISION OF SEBACEOUS CYST", "Minor"},
      {"OR3", 9, 0, 30, "INCISION AND DRAINAGE", ""},
      {"OR3", 15, 30, 60, "WOUND DEBRIDEMENT", "Minor"},
      {"OR4", 7, 0, 120, "CESAREAN SECTION - DR. VILLANUEVA", "Urgent"},
      {"OR4", 10, 0, 180, "TOTAL ABDOMINAL HYSTERECTOMY", "Elective"},
  };
  for (const auto& c : cases) {
    session.Exec(QStringLiteral("INSERT INTO SCHEDULE..tbORSchedule (RoomID, StartTime, Length, Description, "
                                "CategoryName) VALUES (?, ?, ?, ?, ?)"),
                 {QString::fromLatin1(c.room), QDateTime(today, QTime(c.hour, c.minute)), c.length,
                  QString::fromLatin1(c.text), *c.category ? QVariant(QString::fromLatin1(c.category)) : QVariant()});
  }
  session.SelectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  chart.show();
  chart.tabSSTab1->setCurrentIndex(7);
  fits::Settle();
  // The longest case of the day, its panel shown.
  controls::DayView& view = *chart.Schedule1;
  int longest = -1;
  for (int i = 0; i < view.Items().size(); ++i) {
    if (longest < 0 || view.Items()[i].Text.size() > view.Items()[longest].Text.size()) longest = i;
  }
  if (longest >= 0) view.ClickAt(view.ItemRect(longest).center());
  return &chart;
}

FITS_WINDOW(frmScheduleRequestStatus) {
  auto& list = forms::Form<frmScheduleRequestStatus>::instance();
  list.Form_Load();
  return &list;
}

// No request on the station's list.
FITS_STATE(frmScheduleRequestStatus_Empty) {
  session.Exec(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleRequest"));
  auto& list = forms::Form<frmScheduleRequestStatus>::instance();
  list.Form_Load();
  return &list;
}
