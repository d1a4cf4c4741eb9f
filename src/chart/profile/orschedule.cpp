// The operating-room schedule tab. The shell loads the rooms and empties the
// entry on every visit of the tab (after the right test).

#include "chart/profile/orschedule.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/profile/components.h"
#include "chart/profile/frmScheduleRequestStatus.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "platform/controls/dayview.h"
#include "platform/controls/fieldtyping.h"
#include "platform/controls/pickers.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace chart {

// Its own namespace: the chart's files are compiled together.
namespace orschedule {
namespace {

// A null column becomes an empty string, so a room, description or category the server leaves
// empty still reaches the day view as text.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Every message in this file passes through here. The title defaults to "Notification", and the
// icon is one of forms' vb constants.
void notify(const QString& text, int icon, const QString& title = QStringLiteral("Notification")) {
  forms::MsgBox(text, icon, title);
}

// The server's time as the tab last read it; read now when nothing has read it yet.
QDateTime serverTime() {
  // After the first reading, the cached value is reused. The month check therefore compares
  // against the time last read, which ResetScheduleEntry and the save in this file refresh.
  if (!modGlobals::ServerDateTime.isValid()) modGlobals::GetServerDate();
  return modGlobals::ServerDateTime;
}

// A moment to the second, as the operation's time is compared with the server's.
QDateTime toTheSecond(const QDateTime& t) {
  // Only the fraction of the second is dropped: 10:15:30.900 becomes 10:15:30. A start must then
  // lie after that whole second.
  return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute(), t.time().second()));
}

// Only 0 selects the surgeon's boxes; any other value selects the anesthesiologist's. The picture
// buttons and key handlers pass 0 and 1.
forms::ControlArray<QLineEdit>& doctorBoxes(frmFinal& chart, int which) {
  return which == 0 ? chart.txtSurgeon : chart.txtAnesthesiologist;
}

}  // namespace
}  // namespace orschedule

// --- Rules -------------------------------------------------------------------------

MonthCheck CheckScheduleMonth(const QDate& shown, const QDate& server) {
  // Months are counted as year times 12 plus month, so a year boundary needs no special case. Year
  // 10, month 12 gives 132, and year 11, month 1 gives 133, so the shown month is LastMonth.
  const int a = shown.year() * 12 + shown.month();
  const int b = server.year() * 12 + server.month();
  // Only the month counts: any day of the current month is ThisMonth, days already past included.
  if (a < b) return MonthCheck::LastMonth;
  if (a > b) return MonthCheck::NextMonth;
  return MonthCheck::ThisMonth;
}

QStringList StartingHours() {
  QStringList hours;
  // Hours 1 to 23 only, so midnight is never offered in the list. The pattern matches
  // StartingHourOf, so a computed start can be found among these entries.
  for (int h = 1; h < 24; ++h) hours << forms::Format(QTime(h, 0), QStringLiteral("h:00:00 AM/PM"));
  return hours;
}

// The minutes and seconds in the pattern are literal zeros, so 14:37 gives the same text as 14:00.
QString StartingHourOf(const QDateTime& moment) { return forms::Format(moment, QStringLiteral("h:00:00 AM/PM")); }

// The hour is truncated and then one hour added. A server time of 14:37:12 gives 15:00. Any time
// after 23:00 rolls to midnight of the next day, an hour StartingHours does not list.
QDateTime FirstStartAfter(const QDateTime& server) {
  // The save refuses a start no later than the server's time, its own hour included.
  return QDateTime(server.date(), QTime(server.time().hour(), 0)).addSecs(3600);
}

// The date pattern ends in a space, which separates it from the hour text exactly as the nurse
// picked or typed it.
QString OperationDateTimeText(const QDate& date, const QString& startingHour) {
  return forms::Format(date, QStringLiteral("mm/dd/yyyy ")) + startingHour;
}

QDateTime OperationMoment(const QDate& date, const QString& startingHour) {
  // An empty hour or an invalid date yields an invalid QDateTime, which the save refuses as an
  // invalid time.
  const QString hour = startingHour.trimmed();
  if (hour.isEmpty() || !date.isValid()) return {};
  const QDateTime time = forms::ToDateTime(hour);
  // A time of day alone falls on the runtime's day zero; anything else is no starting hour.
  if (!time.isValid() || time.date() != QDate(1899, 12, 30)) return {};
  // The parsed time, seconds included, is laid on the chosen date. "2:30:15 PM" typed field by
  // field is kept to the second.
  return QDateTime(date, time.time());
}

QString RequestSummary(const QString& patient, const QString& procedure, const QString& surgeon,
                       const QString& anesthesiologist) {
  // The second value sent with the request. An empty anesthesiologist still leaves its label,
  // ending in " : ".
  return QStringLiteral("Patient Name :") + patient + QStringLiteral(" Procedure :") + procedure +
         QStringLiteral(" Surgeon:") + surgeon + QStringLiteral(" Anesthesiologist :") + anesthesiologist +
         QStringLiteral(" ");
}

QString DoctorLookupName(const QString& lastName, const QString& firstName) {
  // "Last, First", both trimmed. An empty first name leaves the trailing ", ".
  return lastName.trimmed() + QStringLiteral(", ") + firstName.trimmed();
}

// --- The tab ----------------------------------------------------------------------

void LoadORRooms(frmFinal& chart) {
  // ClearRooms follows the room query's Open, so a query that fails on opening leaves the rooms
  // already shown.
  forms::Trapped([&chart] {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SCHEDULE..sp_List_ORRooms "), modGlobals::Conn(), ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    chart.Schedule1->ClearRooms();
    // The rooms are added in the order the procedure returns them.
    for (; !rs.Eof(); rs.MoveNext()) chart.Schedule1->AddRoom(orschedule::textOf(rs.value(QStringLiteral("Room Name"))), 0);
    rs.Close();
    rs.Open(QStringLiteral("Select * from SCHEDULE..tbORApplication"), modGlobals::Conn(), ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    // Only the first row of tbORApplication is read. When the table is empty, the day view keeps
    // its current start, length and increment.
    if (!rs.Eof()) {
      chart.Schedule1->setDayStart(forms::ToDateTime(rs.value(QStringLiteral("StartTime"))));
      chart.Schedule1->setDayLength(rs.value(QStringLiteral("DayLength")).toInt());
      chart.Schedule1->setScheduleIncrement(rs.value(QStringLiteral("ScheduleIncrement")).toInt());
    }
    rs.Close();
  });
}

// Not trapped here: a failure reaches the caller after ClearItems, leaving the day view empty or
// only partly filled.
void LoadORSchedule(frmFinal& chart) {
  controls::DayView& view = *chart.Schedule1;
  view.ClearItems(0);
  const QDate day = chart.MonthView1->selectedDate();
  view.setDay(day);
  ado::Recordset rs;
  // The selected day, formatted with a trailing space, is the procedure's only argument.
  rs.Open(ado::ProcCall(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"),
                        {forms::Format(day, QStringLiteral("mm/dd/yyyy "))}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  for (; !rs.Eof(); rs.MoveNext()) {
    // Each row is placed on the selected day, with its room, start, length, description and
    // category.
    view.AddItem(QString(), day, orschedule::textOf(rs.value(QStringLiteral("RoomName"))),
                 forms::ToDateTime(rs.value(QStringLiteral("StartTime"))), rs.value(QStringLiteral("Length")).toInt(),
                 orschedule::textOf(rs.value(QStringLiteral("Description"))), orschedule::textOf(rs.value(QStringLiteral("CategoryName"))), 0);
  }
  rs.Close();
}

void ResetScheduleEntry(frmFinal& chart) {
  // Read now: a time read hours ago (the chart open since the morning) would
  // offer a start the save refuses and a day already gone.
  modGlobals::GetServerDate();
  // Example: server time 14:37 on day D. The picker allows D to D+6 and holds D at 15:00, and the
  // box shows "3:00:00 PM".
  const QDateTime server = modGlobals::ServerDateTime;
  const QDateTime start = FirstStartAfter(server);
  controls::DatePicker& date = *chart.dtpSchedule[0];
  // The range is set before the value. The start, even when rolled to the next day, lies within
  // it.
  date.setMinDate(server);
  date.setMaxDate(server.addDays(6));
  date.setValue(start);
  chart.cboStartTime->setCurrentText(StartingHourOf(start));
  chart.txtScheduleRemarks->clear();
  // The day view follows the month view's selected day, not the entry's date.
  LoadORSchedule(chart);
  // Both boxes of each look-up are emptied, the read-only code boxes included. A later save then
  // needs a fresh pick.
  for (auto* array : {&chart.txtOperation, &chart.txtSurgeon, &chart.txtAnesthesiologist}) {
    for (const auto& [index, box] : array->elements()) box->clear();
  }
}

// The cached server time is used here. A chart left open past a month's end compares against the
// month last read.
void MonthView1_DateClick(frmFinal& chart) {
  const QDateTime server = orschedule::serverTime();
  switch (CheckScheduleMonth(chart.MonthView1->selectedDate(), server.date())) {
    case MonthCheck::LastMonth:
      // This handler does not reload the day view; it only moves the month view back to the
      // server's day.
      orschedule::notify(QStringLiteral("Can't view last month's schedule."), forms::vbInformation);
      chart.MonthView1->setSelectedDate(server.date());
      return;
    case MonthCheck::NextMonth:
      orschedule::notify(QStringLiteral("Can't view next month's schedule."), forms::vbInformation);
      chart.MonthView1->setSelectedDate(server.date());
      return;
    case MonthCheck::ThisMonth:
      // Any day of this month resets the whole entry, discarding whatever request was being typed.
      // The entry's date still starts from the server's day, not the clicked one.
      ResetScheduleEntry(chart);
      return;
  }
}

void Schedule1_SelectionChange(frmFinal& chart, int& value) {
  const controls::DayViewItem item = chart.Schedule1->SelectedItem();
  // A selection whose item has no text is handed back through HandBack with the event's value, and
  // the details panel stays as it was.
  if (item.Text.isEmpty()) {
    chart.Schedule1->HandBack(value);
    return;
  }
  // These indices match the boxes buildScheduleTab creates: room [2], and day [5], start [2],
  // length [3], details [4] of txtDuration.
  chart.txtScheduleRoom[2]->setText(item.RoomName);
  chart.txtDuration[5]->setText(forms::VbText(item.Day));
  chart.txtDuration[2]->setText(forms::VbText(item.Start));
  chart.txtDuration[3]->setText(QString::number(item.Length));
  chart.txtDuration[4]->setText(item.Text);
  // The panel stays shown until cmdSaveSchedule 2 or 3 hides it.
  chart.pictSchedule->show();
}

void LookUpProcedure(frmFinal& chart) {
  // The search component is shared, so the section is set on every look-up and remains set
  // afterwards. The text typed in the name box is the search. When no pick is made, both boxes
  // keep their text.
  CodeSearchComponent& search = SharedCodeSearch();
  search.OtherSectionID = QStringLiteral("OR");
  if (!search.SearchListing(chart.txtOperation[1]->text(), codesearch::OtherRevenue)) return;
  chart.txtOperation[0]->setText(search.OtherRevenueRecord.ResultCode);
  chart.txtOperation[1]->setText(search.OtherRevenueRecord.OtherRevenue);
}

// Returns whether a doctor was picked; DoctorKeyPress relies on this.
bool LookUpDoctor(frmFinal& chart, int which) {
  forms::ControlArray<QLineEdit>& boxes = orschedule::doctorBoxes(chart, which);
  CodeSearchComponent& search = SharedCodeSearch();
  if (!search.SearchListing(boxes[1]->text(), codesearch::Doctors)) return false;
  boxes[0]->setText(search.DoctorRecord.ResultCode);
  boxes[1]->setText(DoctorLookupName(search.DoctorRecord.Lastname, search.DoctorRecord.FirstName));
  return true;
}

void ProcedureKeyPress(frmFinal& chart, int& KeyAscii) {
  // Enter starts the look-up, but KeyAscii is left as it was, unlike in the doctor boxes.
  if (KeyAscii == forms::vbKeyReturn) LookUpProcedure(chart);
}

void DoctorKeyPress(frmFinal& chart, int which, int& KeyAscii) {
  if (KeyAscii != forms::vbKeyReturn) {
    // Any other key goes through the shared filter's AllUppers, which may change KeyAscii before
    // the box receives it.
    SharedKeyFilter().AllUppers(KeyAscii);
    return;
  }
  // When nothing is picked, the Enter keeps its value. After a pick it is swallowed and a Tab sent
  // from the name box to move the focus on.
  if (!LookUpDoctor(chart, which)) return;
  KeyAscii = 0;
  forms::SendKeys(QStringLiteral("{TAB}"), orschedule::doctorBoxes(chart, which)[1]);
}

void SaveScheduleRequest(frmFinal& chart) {
  // The cleared-department check comes before any field is looked at.
  if (core::CheckClearedDepartment(chart.txtId->text(), QStringLiteral("OR"))) {
    orschedule::notify(QStringLiteral("Patient is already cleared. OR schedule may not proceed."), forms::vbCritical,
           QStringLiteral("Notification!"));
    return;
  }
  // Only the procedure and surgeon codes are required. These read-only boxes are filled only by a
  // pick, and the anesthesiologist is optional.
  if (chart.txtOperation[0]->text().isEmpty() || chart.txtSurgeon[0]->text().isEmpty()) {
    forms::MsgBox(QStringLiteral("Can't Save Incomplete Data! Please enter procedure and assigned surgeon."));
    return;
  }
  {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SCHEDULE..sp_Get_TransactionDate"), modGlobals::Conn(), ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    // ServerDateTime changes only when the procedure returns a row; otherwise the last reading is
    // compared.
    if (!rs.Eof()) modGlobals::ServerDateTime = forms::ToDateTime(rs.value(QStringLiteral("Tdate")));
    rs.Close();
  }
  const QDate date = chart.dtpSchedule[0]->Value().date();
  const QString hour = chart.cboStartTime->currentText();
  const QDateTime moment = OperationMoment(date, hour);
  // Example: with the server at 14:37:12 and today picked, "2:00:00 PM" gives 14:00, which is
  // refused, while "3:00:00 PM" is accepted. A start equal to the server's second is refused as
  // well.
  if (!moment.isValid() || moment <= orschedule::toTheSecond(modGlobals::ServerDateTime)) {
    orschedule::notify(QStringLiteral("Invalid Time of Operation"), forms::vbCritical);
    // Not Save again: the time she mends (the date cannot lie before today).
    chart.cboStartTime->setFocus();
    return;
  }
  // The validation comes after every check, so a refused request never asks for a user.
  // ValidatedUserID is read below.
  if (!core::ValidatedUser(
          {.right = core::UserRightCode::ScheduleOperation, .refusal = core::Refusal::ScheduleOperation}))
    return;

  const QString when = OperationDateTimeText(date, hour);
  // The order is fixed by the procedure: the time, the summary, the time again, the admission, the
  // user, the three codes, txtPno, the station and the remarks, eleven values in all.
  QVariantList values{when,
                      RequestSummary(chart.PatientName, chart.txtOperation[1]->text(),
                                     chart.txtSurgeon[1]->text(), chart.txtAnesthesiologist[1]->text()),
                      when,
                      chart.txtId->text(),
                      modGlobals::ValidatedUserID,
                      chart.txtOperation[0]->text(),
                      chart.txtSurgeon[0]->text(),
                      chart.txtAnesthesiologist[0]->text(),
                      chart.txtPno->text(),
                      modGlobals::StationCode,
                      chart.txtScheduleRemarks->text()};
  // Fourteen nulls fill parameters 12 to 25, and the procedure name follows as the 26th.
  for (int i = 12; i <= 25; ++i) values << QVariant();
  values << chart.txtOperation[1]->text();
  {
    // A failure leaves nothing behind and the request as the nurse typed it.
    ado::Transaction transaction(modGlobals::Conn());
    modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), values));
    transaction.Commit();
  }
  orschedule::notify(QStringLiteral("Schedule Data Successfully Saved!"), forms::vbInformation);
  // Success only: the entry is reset with a fresh server reading, and the day view is reloaded.
  ResetScheduleEntry(chart);
}

void cmdSaveSchedule_Click(frmFinal& chart, int index) {
  // The indices are the ones buildScheduleTab gives the buttons. Any index outside 0 to 3 does
  // nothing.
  switch (index) {
    case 0:
      SaveScheduleRequest(chart);
      break;
    case 1:
      chart.cmdExit_Click();
      break;
    // The details panel's own Exit hides only the panel, leaving the tab open.
    case 2:
      chart.pictSchedule->hide();
      break;
    case 3:
      chart.pictSchedule->hide();
      ShowScheduleRequestList();
      break;
    default:
      break;
  }
}

void WireORSchedule(frmFinal& chart) {
  // Every handler captures the chart by reference and is connected with the chart as context.
  chart.cmdSaveSchedule.onEach(&QPushButton::clicked, &chart,
                               [&chart](int Index) { cmdSaveSchedule_Click(chart, Index); });
  forms::On(chart.MonthView1, &controls::MonthView::DateClick, &chart, [&chart] { MonthView1_DateClick(chart); });
  forms::On(chart.Schedule1, &controls::DayView::SelectionChange, &chart,
            [&chart](int& value) { Schedule1_SelectionChange(chart, value); });
  forms::On(chart.cmdProcedure, &QToolButton::clicked, &chart, [&chart] { LookUpProcedure(chart); });
  forms::On(chart.Command1, &QToolButton::clicked, &chart, [&chart] { LookUpDoctor(chart, 0); });
  forms::On(chart.Command2, &QToolButton::clicked, &chart, [&chart] { LookUpDoctor(chart, 1); });
  forms::On(forms::KeyEvents::of(chart.txtOperation[1]), &forms::KeyEvents::KeyPress, &chart,
            [&chart](int& KeyAscii) { ProcedureKeyPress(chart, KeyAscii); });
  // Only the name boxes, [1], get key handlers. The index is captured by value, so each lambda
  // keeps its own.
  for (int which : {0, 1}) {
    forms::On(forms::KeyEvents::of(orschedule::doctorBoxes(chart, which)[1]), &forms::KeyEvents::KeyPress, &chart,
              [&chart, which](int& KeyAscii) { DoctorKeyPress(chart, which, KeyAscii); });
  }
}

}  // namespace chart

namespace chart::orschedule {
namespace {

QToolButton* pictureButton(QWidget* parent, const QString& name, const QString& tip) {
  // Icon only, with the tip as its text for the user. Strong focus lets Tab reach it.
  auto* b = forms::Make<QToolButton>(parent, name);
  b->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogContentsView));
  b->setToolButtonStyle(Qt::ToolButtonIconOnly);
  b->setToolTip(tip);
  b->setFocusPolicy(Qt::StrongFocus);
  return b;
}

}  // namespace
}  // namespace chart::orschedule

QWidget* frmFinal::buildScheduleTab() {
  using forms::Label;
  auto* page = new QWidget;
  auto* h = new QHBoxLayout(page);

  auto* left = new QVBoxLayout;
  // The button array gets indices 3, 0, 1 and 2 across the tab; cmdSaveSchedule_Click's switch
  // depends on them.
  cmdSaveSchedule.add(3, forms::Button(page, {}, QStringLiteral("List of Requests Entered")));
  cmdSaveSchedule[3]->setMinimumHeight(forms::TwipsToPixels(420));
  left->addWidget(cmdSaveSchedule[3]);
  fraMonth = forms::Frame(page, QStringLiteral("fraMonth"));
  auto* mv = new QVBoxLayout(fraMonth);
  MonthView1 = forms::Make<controls::MonthView>(fraMonth, QStringLiteral("MonthView1"));
  mv->addWidget(MonthView1);
  left->addWidget(fraMonth);

  fraSchedule = forms::Frame(page, QStringLiteral("fraSchedule"), QStringLiteral("Request for Operation Schedule"));
  auto* g = new QGridLayout(fraSchedule);
  g->setVerticalSpacing(4);
  auto label = [&](int index, const QString& caption, int row) {
    g->addWidget(lblSchedule.add(index, Label(fraSchedule, caption)), row, 0, Qt::AlignLeft | Qt::AlignVCenter);
  };
  label(1, QStringLiteral("Schedule Date:"), 0);
  dtpSchedule.add(0, forms::Make<controls::DatePicker>(fraSchedule));
  g->addWidget(dtpSchedule[0], 0, 1);
  label(2, QStringLiteral("Starting Time :"), 1);
  cboStartTime = forms::Make<QComboBox>(fraSchedule, QStringLiteral("cboStartTime"));
  cboStartTime->setEditable(true);
  // Typed times are never added to the list of hours.
  cboStartTime->setInsertPolicy(QComboBox::NoInsert);
  cboStartTime->addItems(chart::StartingHours());
  // Twelve of the 23 hours show at once.
  cboStartTime->setMaxVisibleItems(12);
  // An hour of the list, or a time she types field by field as in a time
  // picker: never a text the save cannot read as a time.
  controls::TypeTimeByFields(cboStartTime, QStringLiteral("h:mm:ss tt"));
  g->addWidget(cboStartTime, 1, 1);

  // A look-up: the code (filled by the pick), the name typed or picked, the picture button.
  auto lookUp = [&](forms::ControlArray<QLineEdit>& boxes, QToolButton*& button, const QString& buttonName,
                    const QString& tip, int row) {
    boxes.add(0, forms::Make<QLineEdit>(fraSchedule));
    boxes.add(1, forms::Make<QLineEdit>(fraSchedule));
    boxes[0]->setReadOnly(true);
    // The code box is as wide as six W's plus a margin, and the name box takes the rest of the
    // line.
    boxes[0]->setFixedWidth(boxes[0]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
    button = chart::orschedule::pictureButton(fraSchedule, buttonName, tip);
    auto* line = new QHBoxLayout;
    line->setSpacing(3);
    line->addWidget(boxes[0]);
    line->addWidget(boxes[1], 1);
    line->addWidget(button);
    g->addLayout(line, row, 1);
  };
  label(4, QStringLiteral("Procedure:"), 2);
  lookUp(txtOperation, cmdProcedure, QStringLiteral("cmdProcedure"), QStringLiteral("Search procedures"), 2);
  label(5, QStringLiteral("Surgeon"), 3);
  lookUp(txtSurgeon, Command1, QStringLiteral("Command1"), QStringLiteral("Search surgeons"), 3);
  label(6, QStringLiteral("Anesthesiologist"), 4);
  lookUp(txtAnesthesiologist, Command2, QStringLiteral("Command2"), QStringLiteral("Search anesthesiologists"), 4);
  label(0, QStringLiteral("Remarks"), 5);
  txtScheduleRemarks = forms::TextBox(fraSchedule, QStringLiteral("txtScheduleRemarks"));
  g->addWidget(txtScheduleRemarks, 5, 1);
  cmdSaveSchedule.add(0, forms::Button(fraSchedule, {}, QStringLiteral("Save")));
  cmdSaveSchedule.add(1, forms::Button(fraSchedule, {}, QStringLiteral("Exit")));
  g->addLayout(forms::ButtonRow({cmdSaveSchedule[0], cmdSaveSchedule[1]}), 6, 0, 1, 2);
  g->setColumnStretch(1, 1);
  left->addWidget(fraSchedule);
  left->addStretch();

  Frame12 = forms::Frame(page, QStringLiteral("Frame12"));
  auto* fv = new QVBoxLayout(Frame12);
  fv->setContentsMargins(2, 2, 2, 2);
  Schedule1 = forms::Make<controls::DayView>(Frame12, QStringLiteral("Schedule1"));
  QFont general(QStringLiteral("Courier New"));
  general.setPointSizeF(8.25);
  QFont times(QStringLiteral("Arial"));
  times.setPointSizeF(12);
  times.setBold(true);
  QFont header(QStringLiteral("Arial"));
  header.setPointSizeF(10);
  Schedule1->setGeneralFont(general);
  Schedule1->setTimeFont(times);
  Schedule1->setHeaderFont(header);
  // The design's two rooms, until the tab is entered.
  Schedule1->AddRoom(QStringLiteral("Room 1"), 0);
  Schedule1->AddRoom(QStringLiteral("Room 2"), 0);
  fv->addWidget(Schedule1, 1);

  // The case panel, under the day view when a case is chosen: the day stays in sight beside it.
  pictSchedule = forms::Panel(Frame12, QStringLiteral("pictSchedule"));
  auto* pg = new QGridLayout(pictSchedule);
  pg->setVerticalSpacing(3);
  txtScheduleRoom.add(2, forms::Make<QLineEdit>(pictSchedule))->setReadOnly(true);
  // The height of a one-line edit, so the single-line text areas line up with the room box.
  const int boxHeight = txtScheduleRoom[2]->sizeHint().height();
  for (int i : {5, 2, 3, 4}) {
    controls::TextArea* box = txtDuration.add(i, forms::Make<controls::TextArea>(pictSchedule));
    box->setReadOnly(true);
    if (i != 4) {
      box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      box->setLineWrapMode(QPlainTextEdit::NoWrap);
      box->setFixedHeight(boxHeight);
    } else {
      // The details box spans rows 1 and 2. It is at least three lines high, or two box heights
      // plus the spacing, whichever is taller.
      box->setFixedHeight(std::max(box->heightForLines(3), 2 * boxHeight + pg->verticalSpacing()));
    }
  }
  // Room and day, then start and length; the details beside them.
  const QFontMetrics metrics = txtScheduleRoom[2]->fontMetrics();
  // Each minimum width is measured from a sample text of the widest expected value, plus a margin.
  txtScheduleRoom[2]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("OB-GYN OR 10")) + 12);
  txtDuration[5]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("12/31/2026")) + 12);
  txtDuration[2]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("12/31/2026 12:00:00 AM")) + 12);
  txtDuration[3]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("0000")) + 12);
  pg->addWidget(forms::Bold(Label(pictSchedule, QStringLiteral("Scheduled Details"))), 0, 0, 1, 4);
  const std::tuple<QString, QWidget*, int, int> details[] = {
      {QStringLiteral("Room"), txtScheduleRoom[2], 1, 0},
      {QStringLiteral("Schedule Date"), txtDuration[5], 1, 2},
      {QStringLiteral("Starting Time"), txtDuration[2], 2, 0},
      {QStringLiteral("Length/Duration"), txtDuration[3], 2, 2},
  };
  for (const auto& [caption, box, row, column] : details) {
    pg->addWidget(Label(pictSchedule, caption), row, column, Qt::AlignLeft | Qt::AlignVCenter);
    pg->addWidget(box, row, column + 1);
  }
  cmdSaveSchedule.add(2, forms::Button(pictSchedule, {}, QStringLiteral("Exit")));
  auto* top = new QHBoxLayout;
  top->addWidget(Label(pictSchedule, QStringLiteral("Details")), 0, Qt::AlignLeft | Qt::AlignBottom);
  top->addStretch(1);
  top->addWidget(cmdSaveSchedule[2]);
  pg->addLayout(top, 0, 4);
  // The details box sits in column 4, beside the room, day, start and length pairs.
  pg->addWidget(txtDuration[4], 1, 4, 2, 1);
  pg->setColumnStretch(1, 2);
  pg->setColumnStretch(3, 1);
  pg->setColumnStretch(4, 3);
  fv->addWidget(pictSchedule);
  pictSchedule->hide();

  auto* leftColumn = new QWidget(page);
  leftColumn->setLayout(left);
  left->setContentsMargins(0, 0, 0, 0);
  // No wider than the month and the request need: the rest is the day's.
  leftColumn->setFixedWidth(std::max(fraMonth->sizeHint().width(), fraSchedule->sizeHint().width()));
  h->addWidget(leftColumn);
  h->addWidget(Frame12, 1);
  return page;
}

// Trapping happens inside chart::LoadORRooms itself, so the wrapper needs none.
void frmFinal::LoadORRooms() { chart::LoadORRooms(*this); }

// Only this member traps the reset. The date click and the save call chart::ResetScheduleEntry
// directly, so their failures reach their own callers.
void frmFinal::ResetScheduleEntry() {
  // The tab stays usable when the day cannot be read: the failure is told.
  forms::Trapped([this] { chart::ResetScheduleEntry(*this); });
}
