// The chart's operating-room schedule on a station of 5,000 admissions more
// than the demo's, with six rooms, 40 cases on the day shown and 2,000 requests
// of this station: entering the tab (the right test, the rooms and grid, the
// reset and the day's cases, painted); a day click in the month view (the
// reset and that day's cases, painted); and the list of 2,000 requests opened
// (loaded, bound and laid out). Each the median of its runs, held to a
// nurse's budget: a page opened, a click's answer, a list opened.

#include <QApplication>
#include <QTabWidget>
#include <chrono>

#include "bench_chart_support.h"
#include "bench_support.h"
#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/profile/frmScheduleRequestStatus.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "platform/controls/dayview.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/forms/forms.h"

namespace {

constexpr int kAdmissions = 5000;
constexpr int kCasesADay = 40;
constexpr int kRequests = 2000;
constexpr int kScheduleTab = 7;

struct Station : benchsupport::LoggedInStation {
  QString admission;
  QDate today;

  Station() : LoggedInStation(benchsupport::LargeStation(47, kAdmissions, 200)) {
    ado::Connection& conn = *session->sqlconnection;
    today = engine::Clock::now().date();
    conn.Execute(QStringLiteral("DELETE FROM SCHEDULE..tbORSchedule"));
    for (const char* room : {"OR5", "OR6"}) {
      conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORRoom (RoomID, RoomName, SortOrder, Status) "
                                  "VALUES (?, ?, 9, 'A')"),
                   {QString::fromLatin1(room), QStringLiteral("ROOM ") + QString::fromLatin1(room)});
    }
    const QStringList rooms{"OR1", "OR2", "OR3", "OR4", "OR5", "OR6"};
    // 40 cases a day over the month around today, a case every 30 minutes or so in each room.
    ado::Transaction fill(conn);
    for (int d = -15; d <= 15; ++d) {
      const QDate day = today.addDays(d);
      for (int k = 0; k < kCasesADay; ++k) {
        const QTime start = QTime(7, 0).addSecs(60LL * ((k / 6) * 90 % 700));
        conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORSchedule (RoomID, StartTime, Length, Description, "
                                    "CategoryName) VALUES (?, ?, ?, ?, ?)"),
                     {rooms[k % 6], engine::StoreDateTime(QDateTime(day, start)), 60 + 15 * (k % 4),
                      QStringLiteral("CASE %1 - DR. SANTOS").arg(k + 1),
                      k % 5 == 0 ? QVariant() : QVariant(QStringLiteral("Elective"))});
      }
    }
    auto rs = conn.Execute(QStringLiteral("SELECT IDNum, HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum >= '500001' "
                                          "ORDER BY IDNum"));
    QStringList ids, patients;
    for (; !rs->Eof(); rs->MoveNext()) {
      ids << rs->Fields(0).Value().toString();
      patients << rs->Fields(1).Value().toString();
    }
    const char* const statuses[] = {"Pending", "Confirmed", "Revoked"};
    for (int r = 0; r < kRequests; ++r) {
      const int p = r % int(ids.size());
      conn.Execute(QStringLiteral("INSERT INTO SCHEDULE..tbORScheduleRequest (OperationDate, Summary, IDNum, HospNum, "
                                  "RequestedBy, ProcedureID, ProcedureName, SurgeonID, AnesthesiologistID, StationID, "
                                  "Remarks, Status, RequestDate) VALUES (?, '', ?, ?, '1001', 'OR01', 'APPENDECTOMY', "
                                  "'D0001', 'D0003', 'RR', 'NPO', ?, ?)"),
                   {engine::StoreDateTime(QDateTime(today.addDays(1 + r % 6), QTime(9, 0))), ids[p], patients[p],
                    QString::fromLatin1(statuses[r % 3]),
                    engine::StoreDateTime(QDateTime(today, QTime(6, 0)).addSecs(-60LL * r))});
    }
    fill.Commit();
    admission = ids.value(ids.size() / 2);
  }

  frmFinal& chart() { return benchsupport::OpenInPatientChart(*session, admission); }
};

double& enterMs() {
  static double ms = 0;
  return ms;
}
double& clickMs() {
  static double ms = 0;
  return ms;
}
double& listMs() {
  static double ms = 0;
  return ms;
}

void BM_ScheduleTabEnter(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    f.tabSSTab1->setCurrentIndex(0);
    QApplication::processEvents();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    f.tabSSTab1->setCurrentIndex(kScheduleTab);
    QApplication::processEvents();  // painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  if (f.Schedule1->Items().size() != kCasesADay || f.Schedule1->Rooms().size() != 6)
    state.SkipWithError("the day view does not show the day's cases in six rooms");
  state.counters["cases"] = f.Schedule1->Items().size();
  enterMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ScheduleTabEnter)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_ScheduleDayClick(benchmark::State& state) {
  Station station;
  frmFinal& f = station.chart();
  f.tabSSTab1->setCurrentIndex(kScheduleTab);
  QApplication::processEvents();
  // Days of this month other than today, in turn.
  QList<QDate> days;
  for (int d = 1; d <= station.today.daysInMonth(); ++d) {
    const QDate day(station.today.year(), station.today.month(), d);
    if (day != station.today && qAbs(day.daysTo(station.today)) <= 15) days << day;
  }
  std::vector<double> total;
  int runs = 0;
  for (auto _ : state) {
    const QDate day = days[runs % days.size()];
    const auto t0 = std::chrono::steady_clock::now();
    f.MonthView1->setSelectedDate(day);
    Q_EMIT f.MonthView1->DateClick(day);
    QApplication::processEvents();  // painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
  }
  if (f.Schedule1->Items().size() != kCasesADay) state.SkipWithError("a day click did not show the day's cases");
  clickMs() = benchsupport::Median(total);
}
BENCHMARK(BM_ScheduleDayClick)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RequestListOpen(benchmark::State& state) {
  Station station;
  std::vector<double> total;
  int runs = 0;
  int rows = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto& list = forms::Form<frmScheduleRequestStatus>::instance();
    list.show();  // loads
    QApplication::processEvents();  // laid out and painted
    total.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++runs;
    state.PauseTiming();
    rows = list.mshflexPending->Rows() - 1;
    forms::Unload(&list);
    forms::FlushUnloaded();
    state.ResumeTiming();
  }
  if (rows < kRequests) state.SkipWithError("the list does not hold the station's requests");
  state.counters["rows"] = rows;
  listMs() = benchsupport::Median(total);
}
BENCHMARK(BM_RequestListOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  return benchsupport::Run(argc, argv, [] {
    if (enterMs() > 0)
      // The chart's page she clicked to.
      benchsupport::PrintBudget(enterMs(), benchsupport::kWindowBudget, "schedule tab entered, %d cases in 6 rooms",
                                kCasesADay);
    // Her click on a day, whose cases she reads at once.
    if (clickMs() > 0) benchsupport::PrintBudget(clickMs(), benchsupport::kKeyBudget, "day click in the month view");
    // A list she opened.
    if (listMs() > 0)
      benchsupport::PrintBudget(listMs(), benchsupport::kWindowBudget, "list of %d requests opened", kRequests);
  });
}
