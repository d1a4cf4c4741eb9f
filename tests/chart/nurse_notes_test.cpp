// The chart's nurse's notes tab: the shift of an hour, the list of an
// admission's notes, the save under the validated user, a past note shown,
// its correction by its author, the printed note and the way out.

#include <sqlite3.h>

#include <QComboBox>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <algorithm>

#include "chart/profile/notes.h"
#include "chart_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/controls/textarea.h"
#include "platform/engine/engine.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/chosenlines.h"
#include "support/reference.h"
#include "support/typedfields.h"
#include "support/workstation.h"

namespace nurse_notes_test {
namespace {

using charttest::ChartTest;
using controls::FlexGrid;
using forms::vbCritical;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// --- The rules on their own ------------------------------------------------------------

TEST(NoteRulesTest, ShiftOfEveryBoundaryHour) {
  // The boundary hours count as part of the shift that ends at them: 14 is still 6AM-2PM and 22 is
  // still 2PM-10PM, while 23 and 0 to 5 are 10PM-6AM. Moving a shift edge by one hour would fail
  // at least one case.
  const struct {
    int hour;
    const char* shift;
  } cases[] = {{0, "10PM-6AM"},  {5, "10PM-6AM"},  {6, "6AM-2PM"},   {14, "6AM-2PM"},
               {15, "2PM-10PM"}, {22, "2PM-10PM"}, {23, "10PM-6AM"}, {12, "6AM-2PM"}};
  for (const auto& c : cases) EXPECT_EQ(chart::ShiftOfHour(c.hour), c.shift) << c.hour;
  // This order is also the item order of both shift combos, which the layout test checks against
  // it.
  EXPECT_EQ(chart::NoteShifts(), (QStringList{"6AM-2PM", "2PM-10PM", "10PM-6AM"}));
  // Each apostrophe becomes a backquote and double quotes are kept. The saved and corrected notes'
  // SQL texts below show the same swap.
  EXPECT_EQ(chart::NoteText(QStringLiteral("Patient's wife; \"calm\"'")), "Patient`s wife; \"calm\"`");
}

// --- The tab -----------------------------------------------------------------------------

const QString kAdmission = QStringLiteral("900101");
// The author's listed name is appended to this prefix when someone other than the author tries to
// edit a note.
const QString kNotFound = QStringLiteral("You are not allowed to edit this notes entered by: ");

// The chart of 900101 on the notes tab, with the notes each test states
// (the demo ones are removed first) and the server's clock at 3:42:07 PM.
class NurseNotesTest : public ChartTest {
 protected:
  // The pinned clock fixes GETDATE at 3:42:07 PM, so the entry picks up the 2PM-10PM shift.
  // Emptying the table leaves only the notes each test adds.
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 42, 7)));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
  }

  // A note as the server holds it; its number.
  qlonglong add(const QString& admission, const QString& when, const QString& shift, const QString& user,
                const QString& note) {
    // Every note is inserted for station RR. The highest TransNum read back afterwards is taken as
    // the number of the note just inserted.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, StationID, UserID, Transdate, Dayshift, Notes) "
                        "VALUES (?, 'RR', ?, ?, ?, ?)"),
         {admission, user, when, shift, note});
    return text(QStringLiteral("SELECT max(TransNum) FROM STATION..tbNurseNotes")).toLongLong();
  }
  // Showing and activating the window lets the focus and key tests reach its widgets. Index 4 is
  // the notes tab, and switching to it loads it; the log is cleared afterwards so a test sees only
  // its own statements.
  frmFinal& tab(const QString& admission = kAdmission) {
    frmFinal& f = open(admission);
    f.show();
    f.activateWindow();
    f.tabSSTab1->setCurrentIndex(4);
    clearLog();
    return f;
  }
  FlexGrid& list() { return *chartWindow().mshflexPrevNotes; }
  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    // Column 0 is skipped (its width is 1), so a row reads as date/time, shift, Entered By, user
    // ID and TransNum.
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  void click(int r) {
    // The current row is set before Click is emitted, as a mouse click on the row would do.
    list().setRow(r);
    Q_EMIT list().Click();
  }
  QStringList stored() {
    QStringList out;
    // Ordering by TransNum gives the insertion order. Date-times are formatted as yyyy-MM-dd
    // hh:mm:ss, so the comparisons do not depend on the locale.
    ado::RecordsetPtr rs = conn->Execute(QStringLiteral(
        "SELECT IDNum, StationID, UserID, Transdate, Dayshift, Notes FROM STATION..tbNurseNotes ORDER BY TransNum"));
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const QVariant v = rs->Fields(i).Value();
        fields << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                      : v.toString());
      }
      out << fields.join(QLatin1Char('|'));
    }
    return out;
  }
  // cmdSaveNotes is indexed: 0 is Save on the entry page, 1 is Edit and 2 is Update on the past
  // page.
  QPushButton* save() { return chartWindow().cmdSaveNotes[0]; }
  QPushButton* edit() { return chartWindow().cmdSaveNotes[1]; }
  QPushButton* update() { return chartWindow().cmdSaveNotes[2]; }
  QPushButton* print() { return chartWindow().cmdNotesPrint; }
  // Edit, Update, Print.
  QList<bool> buttons() { return {edit()->isEnabled(), update()->isEnabled(), print()->isEnabled()}; }
  // The shown note's date, time, shift and text boxes open for correction.
  bool openForCorrection() {
    // The past date picker's enabled state is the answer. The time, shift and text boxes are
    // expected to agree with it, and the text to be read-only exactly while closed, so a mismatch
    // fails the calling test at this point.
    frmFinal& f = chartWindow();
    const bool open = f.dtpNotes[2]->isEnabled();
    EXPECT_EQ(f.dtpNotes[3]->isEnabled(), open);
    EXPECT_EQ(f.cboShift[1]->isEnabled(), open);
    EXPECT_EQ(f.txtPrevNotes->isEnabled(), open);
    EXPECT_EQ(f.txtPrevNotes->isReadOnly(), !open);
    return open;
  }
  QString shown() {
    frmFinal& f = chartWindow();
    // The Entered By label (13) carries a leading blank before the name, which is why expected
    // strings read "| NAME".
    return QStringList{f.dtpNotes[2]->Value().toString(QStringLiteral("yyyy-MM-dd")),
                       f.dtpNotes[3]->Value().toString(QStringLiteral("hh:mm:ss")), f.cboShift[1]->currentText(),
                       f.lblInfo[13]->text(), f.txtPrevNotes->text()}
        .join(QLatin1Char('|'));
  }
  // The colour a row of the list is painted in: just inside its author's
  // cell, away from the current cell's focus frame.
  QColor painted(int r) {
    // Pending repaints must run before the grab. The pixel is taken one pixel inside the author
    // cell's top-left corner, where the current cell's focus frame is not drawn.
    QApplication::processEvents();
    const QRect cell = list().cellRect(r, 3);
    EXPECT_FALSE(cell.isEmpty()) << r;
    return list().grab().toImage().pixelColor(cell.topLeft() + QPoint(1, 1));
  }
  // Which rows look selected: painted otherwise than a row that is not.
  QList<int> looksSelected() {
    // Rows start at 1 to skip the header. A row counts as selected when its sampled colour differs
    // from the list's back colour.
    const QColor plain = list().BackColor();
    QList<int> rows;
    for (int r = 1; r < list().Rows(); ++r)
      if (painted(r) != plain) rows << r;
    return rows;
  }
  static int listLoads(const QStringList& log) {
    // Each list load logs one Nurse_GetNotes call, so this is the number of reloads in the slice
    // given.
    return int(log.filter(QStringLiteral("STATION..Nurse_GetNotes")).size());
  }
  void answerSaveQuestion(int answer) {
    // The question comes after the sign-in is given up; answer decides whether the save is tried
    // again.
    script().expectMessage(
        QStringLiteral("Unable to continue this transaction! \nAre you sure you want to save this Nurses Notes?"),
        QStringLiteral("Message"), vbInformation, answer);
  }
  void answerEditQuestion(int answer) {
    script().expectMessage(
        QStringLiteral("Unable to continue this transaction! \nAre you sure you want to Edit this Nurses Notes?"),
        QStringLiteral("Confirmation"), vbInformation, answer);
  }
  // Edits the note of `r` as `user`.
  void editAs(int r, const QString& user, const QString& code) {
    // The Edit click opens the queued validation, so the user and code are queued before the
    // button is pressed.
    click(r);
    validateAs(user, code);
    edit()->click();
  }
  // Her note of 10:00 AM, with a slip in it, under another's of the night
  // before, on the past notes page.
  frmFinal& pastNotesWithHerSlip() {
    // The author's later note sorts first, so her note is row 1 and the night note by user 2001 is
    // row 2.
    add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"), QStringLiteral("2001"),
        QStringLiteral("Slept at intervals."));
    add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
        QStringLiteral("Bowel sounds presnt."));
    frmFinal& f = tab();
    f.SSNotebookNotes->setCurrentIndex(1);
    return f;
  }
  // Her note shown, opened with Edit as hers and a correction typed at its
  // end: the text she has then.
  QString correctShownNote() {
    frmFinal& f = chartWindow();
    // The End key puts the cursor after the stored text, so the typed words are appended to it and
    // the result is the stored text plus " on all four quadrants".
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    edit()->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(openForCorrection());
    f.txtPrevNotes->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.txtPrevNotes, QStringLiteral(" on all four quadrants"));
    return f.txtPrevNotes->text();
  }
  // Renames the notes table away (true) and back, so every statement on it fails.
  void notesTableAway(bool away) {
    // The embedded backend stores STATION..tbNurseNotes as the SQLite table
    // "STATION.tbNurseNotes". Renaming it underneath makes each statement on the notes fail until
    // it is renamed back; an ASSERT here only leaves this helper.
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    const char* sql = away ? "ALTER TABLE \"STATION.tbNurseNotes\" RENAME TO \"STATION.tbNurseNotesAway\""
                           : "ALTER TABLE \"STATION.tbNurseNotesAway\" RENAME TO \"STATION.tbNurseNotes\"";
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
  }
};

// Checks the tab at creation, before any load: its pages, the label, picker and combo indexes on
// each page, and the three buttons of the past page together with Save, all of them disabled. Exit
// sits outside the notebook, so it serves both pages.
TEST_F(NurseNotesTest, TabHoldsBothPagesAndExitInTheirStatesAtCreation) {
  frmFinal& f = open(kAdmission);
  EXPECT_EQ(f.tabSSTab1->tabText(4), "&Nurses Notes");
  EXPECT_EQ(f.SSNotebookNotes->count(), 2);
  EXPECT_EQ(f.SSNotebookNotes->tabText(0), "Notes Entry");
  EXPECT_EQ(f.SSNotebookNotes->tabText(1), "Past Notes");
  const QWidget* entry = f.SSNotebookNotes->widget(0);
  const QWidget* past = f.SSNotebookNotes->widget(1);
  const struct {
    int index;
    const char* caption;
    const QWidget* page;
  } labels[] = {{4, "Date :", entry},      {5, "Time :", entry}, {6, "Shift :", entry}, {7, "Notes....", entry},
                {8, "Notes....", past},    {9, "Shift :", past}, {10, "Time :", past},  {11, "Date :", past},
                {12, "Entered By:", past}, {13, "", past}};
  for (const auto& l : labels) {
    EXPECT_EQ(f.lblInfo[l.index]->text(), l.caption) << l.index;
    // Looking the label up by object name confirms that each lblInfo index is the named widget.
    EXPECT_EQ(child<QLabel>(QStringLiteral("lblInfo_%1").arg(l.index)), f.lblInfo[l.index]);
    EXPECT_TRUE(l.page->isAncestorOf(f.lblInfo[l.index])) << l.index;
  }
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(entry->isAncestorOf(f.dtpNotes[i])) << i;
    EXPECT_TRUE(past->isAncestorOf(f.dtpNotes[i + 2])) << i;
    EXPECT_TRUE(f.dtpNotes[i]->isEnabled()) << i;
    QComboBox* shift = f.cboShift[i];
    EXPECT_EQ(shift->objectName(), QStringLiteral("cboShift_%1").arg(i));
    ASSERT_EQ(shift->count(), 3);
    EXPECT_EQ(QStringList({shift->itemText(0), shift->itemText(1), shift->itemText(2)}), chart::NoteShifts());
    // The past note's shift shows none until a note is shown.
    EXPECT_EQ(shift->currentText(), i == 0 ? "6AM-2PM" : "");
  }
  EXPECT_TRUE(f.cboShift[0]->isEnabled());
  EXPECT_TRUE(entry->isAncestorOf(f.txtNotesEntry));
  EXPECT_TRUE(f.txtNotesEntry->isEnabled());
  EXPECT_EQ(f.txtNotesEntry->MaxLength(), 0);
  EXPECT_TRUE(f.txtNotesEntry->text().isEmpty());
  EXPECT_TRUE(past->isAncestorOf(f.mshflexPrevNotes));
  EXPECT_FALSE(openForCorrection());
  const struct {
    QPushButton* button;
    const char* name;
    const char* caption;
    const QWidget* page;
  } buttonsOf[] = {{f.cmdSaveNotes[0], "cmdSaveNotes_0", "Save", entry},
                   {f.cmdSaveNotes[1], "cmdSaveNotes_1", "Edit", past},
                   {f.cmdSaveNotes[2], "cmdSaveNotes_2", "Update", past},
                   {f.cmdNotesPrint, "cmdNotesPrint", "Print", past}};
  for (const auto& b : buttonsOf) {
    EXPECT_EQ(b.button->objectName(), b.name);
    EXPECT_EQ(b.button->text(), b.caption);
    EXPECT_TRUE(b.page->isAncestorOf(b.button)) << b.name;
    EXPECT_FALSE(b.button->isEnabled()) << b.name;
  }
  EXPECT_EQ(f.cmdNotesExit->text(), "Exit");
  EXPECT_FALSE(f.SSNotebookNotes->isAncestorOf(f.cmdNotesExit));
}

TEST_F(NurseNotesTest, LoadPresetsTheEntryByTheServersClockAndListsTheNotesNewestFirst) {
  startLog();
  add(kAdmission, QStringLiteral("2026-05-03 09:15:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("First."));
  const qlonglong second = add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"),
                               QStringLiteral("2001"), QStringLiteral("Second."));
  add(QStringLiteral("900105"), QStringLiteral("2026-05-04 01:10:00"), QStringLiteral("10PM-6AM"),
      QStringLiteral("2001"), QStringLiteral("Not this admission."));
  add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("9999"),
      QStringLiteral("By a user no longer listed."));
  frmFinal& f = open(kAdmission);
  clearLog();
  f.tabSSTab1->setCurrentIndex(4);
  // Opening the tab sends exactly two statements, in order: the server clock, then the admission's
  // notes.
  EXPECT_EQ(statements(), (QStringList{"select GETDATE() AS Tdate", "STATION..Nurse_GetNotes '900101'"}));

  EXPECT_EQ(f.dtpNotes[0]->Value().date(), QDate(2026, 5, 4));
  EXPECT_EQ(f.dtpNotes[0]->text(), "05/04/2026");
  // The time picker shows the server's 15:42:07 as "03:42:07 PM", and hour 15 selects 2PM-10PM.
  EXPECT_EQ(f.dtpNotes[1]->Value().time(), QTime(15, 42, 7));
  EXPECT_EQ(f.dtpNotes[1]->text(), "03:42:07 PM");
  EXPECT_EQ(f.cboShift[0]->currentText(), "2PM-10PM");
  EXPECT_EQ(f.focusWidget(), f.txtNotesEntry);

  ASSERT_EQ(list().Cols(), 6);
  // Only this admission's three notes are listed below the header, newest first; the note of
  // 900105 is left out.
  ASSERT_EQ(list().Rows(), 4);
  EXPECT_EQ(row(list(), 0), (QStringList{"Date / Time", "Day Shift", "Entered By", "User ID", ""}));
  // The zero width hides the TransNum column, which the click and update code read to find a note.
  const QList<int> widths{1, 1700, 1000, 2500, 1000, 0};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(list().ColWidth(c), widths[c]) << c;
  // User 9999 has no listed name, so Entered By falls back to the user ID. That note's number was
  // not kept, so its last cell is compared with itself.
  EXPECT_EQ(row(list(), 1), (QStringList{"5/4/2026 10:00:00 AM", "6AM-2PM", "9999", "9999", row(list(), 1).last()}));
  EXPECT_EQ(row(list(), 2),
            (QStringList{"5/3/2026 11:30:00 PM", "10PM-6AM", "AQUINO, ROSARIO", "2001", QString::number(second)}));
  EXPECT_EQ(row(list(), 3).mid(0, 4), (QStringList{"5/3/2026 9:15:00 AM", "6AM-2PM", "NAVARRO, CLARISSA", "1001"}));
  EXPECT_TRUE(list().isEnabled());
  EXPECT_FALSE(edit()->isEnabled());

  // The shift follows the server's hour at every visit.
  const struct {
    int hour;
    const char* shift;
  } hours[] = {{14, "6AM-2PM"}, {22, "2PM-10PM"}, {23, "10PM-6AM"}, {0, "10PM-6AM"}, {5, "10PM-6AM"}, {6, "6AM-2PM"}};
  for (const auto& h : hours) {
    // At hh:59:59 each hour is at its last second: 14:59:59 is still 6AM-2PM, and 5:59:59 is still
    // 10PM-6AM. Leaving and re-entering the tab reads the clock again.
    engine::Clock::set(QDateTime(QDate(2026, 5, 5), QTime(h.hour, 59, 59)));
    f.tabSSTab1->setCurrentIndex(0);
    f.tabSSTab1->setCurrentIndex(4);
    EXPECT_EQ(f.cboShift[0]->currentText(), h.shift) << h.hour;
    EXPECT_EQ(f.dtpNotes[0]->Value().date(), QDate(2026, 5, 5));
  }
}

TEST_F(NurseNotesTest, AnAdmissionWithoutNotesLeavesTheListDisabledAndItsClickDoesNothing) {
  startLog();
  add(QStringLiteral("900105"), QStringLiteral("2026-05-04 01:10:00"), QStringLiteral("10PM-6AM"),
      QStringLiteral("2001"), QStringLiteral("Not this admission."));
  // An admission with no notes keeps one blank row under the header and a disabled list.
  frmFinal& f = tab(QStringLiteral("900102"));
  ASSERT_EQ(list().Rows(), 2);
  EXPECT_EQ(row(list(), 0).mid(0, 4), (QStringList{"Date / Time", "Day Shift", "Entered By", "User ID"}));
  EXPECT_EQ(row(list(), 1), QStringList(5, QString()));
  EXPECT_FALSE(list().isEnabled());
  const QString before = shown();
  clearLog();
  // A click on that blank row reads nothing and changes neither the fields nor the buttons.
  click(1);
  EXPECT_TRUE(statements().isEmpty());
  EXPECT_EQ(shown(), before);
  EXPECT_EQ(buttons(), (QList<bool>{false, false, false}));
  EXPECT_TRUE(f.lblInfo[13]->text().isEmpty());
}

TEST_F(NurseNotesTest, ATypedNoteSurvivesAChangeOfTabsWhileTheDateTimeAndShiftReset) {
  frmFinal& f = tab();
  f.txtNotesEntry->setText(QStringLiteral("Half-written note."));
  f.dtpNotes[0]->setValue(QDate(2026, 5, 1));
  f.cboShift[0]->setCurrentText(QStringLiteral("10PM-6AM"));
  // Leaving and returning reloads the date, time and shift from the clock but does not clear typed
  // text, so Save stays enabled.
  f.tabSSTab1->setCurrentIndex(3);
  f.tabSSTab1->setCurrentIndex(4);
  EXPECT_EQ(f.txtNotesEntry->text(), "Half-written note.");
  EXPECT_TRUE(save()->isEnabled());
  EXPECT_EQ(f.dtpNotes[0]->Value().date(), QDate(2026, 5, 4));
  EXPECT_EQ(f.cboShift[0]->currentText(), "2PM-10PM");
}

TEST_F(NurseNotesTest, SaveWritesTheNoteUnderTheValidatedUserAtThePickersTimeAndReloads) {
  startLog();
  frmFinal& f = tab();
  // Save starts disabled and is enabled only by a change to the entry text.
  EXPECT_FALSE(save()->isEnabled());
  f.txtNotesEntry->setText(QStringLiteral("Pain 3/10; it's \"better\" now.\nSecond paragraph."));
  EXPECT_TRUE(save()->isEnabled());
  f.dtpNotes[0]->setValue(QDate(2026, 5, 3));
  f.dtpNotes[1]->setTime(QTime(9, 5, 3));
  f.cboShift[0]->setCurrentText(QStringLiteral("6AM-2PM"));

  // No validation, then No: nothing is written.
  script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                   [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  answerSaveQuestion(vbNo);
  save()->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_SaveNursingNotes")).isEmpty());

  // Refused, Yes, then a user other than the one logged in.
  clearLog();
  // A wrong code brings the unauthorized-user notification, then the same question; Yes opens a
  // fresh sign-in, and 2001 signs in as another user than the one logged in.
  script().expectMessage(core::UnauthorizedUserMessage(), QStringLiteral("Notification"), vbInformation, vbOK);
  validateAs(QStringLiteral("1001"), QStringLiteral("wrong"));
  answerSaveQuestion(vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  save()->click();
  EXPECT_TRUE(script().verifyDone());
  // Three sign-in windows were opened: the one escaped, the one refused and the one accepted.
  EXPECT_EQ(script().modalWindows().size(), 3);

  // The date and time come from the pickers as MM/dd/yyyy hh:mm:ss AP, the apostrophe is a
  // backquote, the line break is kept, and the validated user and station RR come last.
  const QString call = QStringLiteral(
      "STATION..Nurse_SaveNursingNotes '900101','05/03/2026 09:05:03 AM','Pain 3/10; it`s \"better\" now.\nSecond "
      "paragraph.','6AM-2PM','2001','RR'");
  const QStringList log = statements();
  const qsizetype at = log.indexOf(call);
  // at must be at least 2 so the clock read and BEGIN TRANSACTION before it can be checked. COMMIT
  // follows it directly, and the list is reloaded once afterwards.
  ASSERT_GE(at, 2) << log.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(log[at - 2], "select GETDATE() AS Tdate");
  EXPECT_EQ(log[at - 1], "BEGIN TRANSACTION");
  EXPECT_EQ(log.value(at + 1), "COMMIT TRANSACTION");
  EXPECT_EQ(listLoads(log.mid(at)), 1);
  EXPECT_EQ(stored(), QStringList{"900101|RR|2001|2026-05-03 09:05:03|6AM-2PM|Pain 3/10; it`s \"better\" now.\nSecond "
                                  "paragraph."});

  // The entry is emptied (Save enabled again by the emptying), the list holds the note.
  EXPECT_TRUE(f.txtNotesEntry->text().isEmpty());
  // Emptying the entry counts as a change, which enables Save again although the text is empty.
  EXPECT_TRUE(save()->isEnabled());
  EXPECT_EQ(f.dtpNotes[0]->Value().date(), QDate(2026, 5, 4));
  ASSERT_EQ(list().Rows(), 2);
  EXPECT_EQ(row(list(), 1).mid(0, 4), (QStringList{"5/3/2026 9:05:03 AM", "6AM-2PM", "AQUINO, ROSARIO", "2001"}));
  EXPECT_TRUE(list().isEnabled());

  // Save on the emptied note: told, and Save disabled; nothing is asked or sent.
  clearLog();
  // The emptiness check runs before any sign-in: no statement is sent, no fourth sign-in window
  // appears, and Save is disabled.
  script().expectMessage(QStringLiteral("No data to save?"), QStringLiteral("Notification"), vbInformation, vbOK);
  save()->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(save()->isEnabled());
  EXPECT_TRUE(statements().isEmpty());
  EXPECT_EQ(script().modalWindows().size(), 3);
}

// A note of nothing but blanks and line breaks holds no words: Save
// refuses it as an empty one, asks no sign-in and writes nothing.
TEST_F(NurseNotesTest, ANoteOfOnlyBlanksAndLineBreaksIsRefusedAsAnEmptyOne) {
  startLog();
  frmFinal& f = tab();
  // Each string is typed key by key so that Save is enabled by real edits. A note whose trimmed
  // text is empty must be refused before any sign-in.
  for (const char* blanks : {" ", "   ", "\n", "\n\n", " \n  \n  "}) {
    SCOPED_TRACE(testing::Message() << '"' << blanks << '"');
    f.txtNotesEntry->clear();
    QTest::mouseClick(f.txtNotesEntry, Qt::LeftButton);
    for (const char c : std::string(blanks))
      QTest::keyClick(f.txtNotesEntry, c == '\n' ? Qt::Key_Return : Qt::Key_Space);
    ASSERT_TRUE(save()->isEnabled());
    ASSERT_FALSE(f.txtNotesEntry->text().isEmpty()) << "nothing was typed";
    ASSERT_TRUE(f.txtNotesEntry->text().trimmed().isEmpty());
    clearLog();
    script().expectMessage(QStringLiteral("No data to save?"), QStringLiteral("Notification"), vbInformation, vbOK);
    QTest::mouseClick(save(), Qt::LeftButton);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(script().modalWindows().isEmpty()) << "a sign-in was asked";
    EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_SaveNursingNotes")).isEmpty());
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(list().TextMatrix(1, 1), QString()) << "a note is listed";
    // The script is reset so one pass's leftover expectations or windows do not count in the next.
    script().reset();
  }
}

TEST_F(NurseNotesTest, AFailureInsideTheSaveLeavesNoNoteTheTextTypedAndSaveEnabled) {
  startLog();
  frmFinal& f = tab();
  // The insert into the notes table is made to fail with this text; serverWell ends that.
  failAfter("INSERT", "STATION.tbNurseNotes", "disk full while saving");
  f.txtNotesEntry->setText(QStringLiteral("Kept for another try."));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save()->click();
  serverWell();

  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while saving"))) << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QLatin1String("Please notify your IT department.")));
  // The error is reported with level 0 and the last statement is ROLLBACK, so the transaction is
  // closed by the time the nurse is told.
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(statements().last(), "ROLLBACK TRANSACTION");
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(f.txtNotesEntry->text(), "Kept for another try.");
  EXPECT_TRUE(save()->isEnabled());
  // No list reload follows a failed save, and the typed text stays for a retry.
  EXPECT_EQ(listLoads(statements()), 0);

  // The retry saves the kept note.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save()->click();
  EXPECT_EQ(stored().size(), 1);
  EXPECT_EQ(list().TextMatrix(1, 3), "NAVARRO, CLARISSA");
}

TEST_F(NurseNotesTest, AClickShowsThePastNoteAndOneDeletedMeanwhileOnlyDisablesPrint) {
  startLog();
  const qlonglong older = add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"),
                              QStringLiteral("2001"), QStringLiteral("Slept at intervals."));
  const qlonglong newer = add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"),
                              QStringLiteral("1001"), QStringLiteral("Bowel sounds present.\nClear liquids."));
  frmFinal& f = tab();
  f.SSNotebookNotes->setCurrentIndex(1);
  // Row 2 is the older note because the list is newest first. One select by TransNum reads it.
  click(2);
  EXPECT_EQ(statements(),
            QStringList{QStringLiteral("Select * from station..tbNurseNotes where transnum = %1").arg(older)});
  EXPECT_EQ(shown(), "2026-05-03|23:30:00|10PM-6AM| AQUINO, ROSARIO|Slept at intervals.");
  EXPECT_EQ(f.dtpNotes[2]->text(), "05/03/2026");
  EXPECT_EQ(f.dtpNotes[3]->text(), "11:30:00 PM");
  // Showing a note enables Edit and Print but not Update, and the boxes stay locked until Edit
  // succeeds.
  EXPECT_EQ(buttons(), (QList<bool>{true, false, true}));
  EXPECT_FALSE(openForCorrection());

  click(1);
  EXPECT_EQ(shown(), "2026-05-04|10:00:00|6AM-2PM| NAVARRO, CLARISSA|Bowel sounds present.\nClear liquids.");

  // Deleted by someone else meanwhile: the fields stay, Print and Edit go.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes WHERE TransNum = ?"), {older});
  click(2);
  EXPECT_EQ(shown(), "2026-05-04|10:00:00|6AM-2PM| AQUINO, ROSARIO|Bowel sounds present.\nClear liquids.");
  EXPECT_EQ(buttons(), (QList<bool>{false, false, false}));
  (void)newer;
}

TEST_F(NurseNotesTest, ARowLooksSelectedOnlyWhileItsNoteIsTheOneShown) {
  add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"), QStringLiteral("2001"),
      QStringLiteral("Slept at intervals."));
  add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Bowel sounds present."));
  frmFinal& f = tab();
  f.SSNotebookNotes->setCurrentIndex(1);
  const QString nothingShown = shown();
  // Loaded: no note shown, so no row marked, although row 1 is the current one.
  EXPECT_EQ(list().Row(), 1);
  EXPECT_EQ(looksSelected(), QList<int>{});
  EXPECT_TRUE(f.txtPrevNotes->text().isEmpty());
  EXPECT_EQ(buttons(), (QList<bool>{false, false, false}));

  // A click shows the row's note, its time and shift as the row lists them, and marks the row.
  click(2);
  EXPECT_EQ(looksSelected(), QList<int>{2});
  // The shown row is painted in the palette's highlight colour.
  EXPECT_EQ(painted(2), QApplication::palette().color(QPalette::Highlight));
  EXPECT_EQ(shown(), "2026-05-03|23:30:00|10PM-6AM| AQUINO, ROSARIO|Slept at intervals.");
  EXPECT_EQ(list().TextMatrix(2, 1), "5/3/2026 11:30:00 PM");
  EXPECT_EQ(list().TextMatrix(2, 2), f.cboShift[1]->currentText());
  EXPECT_NE(shown(), nothingShown);

  // A move by the keys shows nothing, so it marks nothing; a click on row 1 does.
  list().setRow(1);
  EXPECT_EQ(looksSelected(), QList<int>{});
  click(1);
  EXPECT_EQ(looksSelected(), QList<int>{1});
  EXPECT_EQ(f.txtPrevNotes->text(), "Bowel sounds present.");

  // Reloaded (another visit of the tab): the note shown keeps its row marked.
  f.tabSSTab1->setCurrentIndex(3);
  f.tabSSTab1->setCurrentIndex(4);
  EXPECT_EQ(looksSelected(), QList<int>{1});
}

// The past note's greyed date, time and shift boxes show nothing until a note
// is shown, and again once the note shown is gone from the list; the note's
// text, locked, is dark on a light face.
TEST_F(NurseNotesTest, ThePastNotesBoxesAreBlankUntilANoteIsShownAndItsTextReadsDarkOnLight) {
  const qlonglong note = add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"),
                             QStringLiteral("2001"), QStringLiteral("SLEPT AT INTERVALS. WOUND DRY AND INTACT."));
  frmFinal& f = tab();
  f.SSNotebookNotes->setCurrentIndex(1);
  auto boxes = [&f] { return QStringList{f.dtpNotes[2]->text(), f.dtpNotes[3]->text(), f.cboShift[1]->currentText()}; };
  // Once loaded, all three past boxes are empty text until a note is clicked.
  EXPECT_EQ(boxes(), QStringList(3, QString())) << "loaded, nothing shown yet";
  EXPECT_FALSE(openForCorrection());

  click(1);
  EXPECT_EQ(boxes(), (QStringList{"05/03/2026", "11:30:00 PM", "10PM-6AM"}));
  // Locked, the date, time and shift read dark too.
  for (QWidget* box : std::initializer_list<QWidget*>{f.dtpNotes[2], f.dtpNotes[3], f.cboShift[1]}) {
    ASSERT_FALSE(box->isEnabled());
    // Lightness under 90 on the disabled text colour keeps the locked values readable.
    EXPECT_LT(box->palette().color(QPalette::Disabled, QPalette::Text).lightness(), 90)
        << box->objectName().toStdString();
  }
  // The locked text: the darkest ink of its letters against the face around them.
  QApplication::processEvents();
  const QImage face = f.txtPrevNotes->viewport()->grab().toImage();
  int darkest = 255;
  // The darkest grey over the whole viewport stands for the ink of the letters.
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x) darkest = std::min(darkest, qGray(face.pixel(x, y)));
  EXPECT_LT(darkest, 90) << "the letters are dark";
  // The pixel 3 from the bottom-right corner is taken as the face, away from the short text drawn
  // at the top-left.
  EXPECT_GT(qGray(face.pixel(face.width() - 3, face.height() - 3)), 200) << "on a light face";

  // The note deleted elsewhere, the tab visited again: the boxes empty with the note.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes WHERE TransNum = ?"), {note});
  f.tabSSTab1->setCurrentIndex(3);
  f.tabSSTab1->setCurrentIndex(4);
  EXPECT_EQ(boxes(), QStringList(3, QString()));
  EXPECT_TRUE(f.txtPrevNotes->text().isEmpty());
}

TEST_F(NurseNotesTest, TheAuthorCorrectsANoteWithEditAndUpdate) {
  startLog();
  add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"), QStringLiteral("2001"),
      QStringLiteral("Slept at intervals."));
  const qlonglong mine = add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"),
                             QStringLiteral("1001"), QStringLiteral("Bowel sounds presnt."));
  frmFinal& f = tab();
  f.SSNotebookNotes->setCurrentIndex(1);
  click(1);
  // Gave up, then Yes and the author.
  giveUpValidation();
  answerEditQuestion(vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  clearLog();
  edit()->click();
  EXPECT_TRUE(script().verifyDone());
  // Edit's only statement on the notes checks the ownership of the shown note's TransNum with the
  // validated user ID.
  EXPECT_EQ(
      statements().filter(QStringLiteral("tbNurseNotes")),
      QStringList{
          QStringLiteral("Select 1 from Station..tbNurseNotes Where TransNum = %1 and UserID ='1001'").arg(mine)});
  EXPECT_TRUE(openForCorrection());
  EXPECT_EQ(buttons(), (QList<bool>{true, true, true}));
  // Edit only opens the boxes and writes nothing.
  EXPECT_EQ(stored().size(), 2);

  f.dtpNotes[2]->setValue(QDate(2026, 5, 4));
  f.dtpNotes[3]->setTime(QTime(11, 15, 0));
  f.cboShift[1]->setCurrentText(QStringLiteral("2PM-10PM"));
  f.txtPrevNotes->setText(QStringLiteral("Bowel sounds present; patient's \"fine\"."));
  clearLog();
  script().expectMessage(QStringLiteral("Nurses Notes Successfully Updated!"), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  update()->click();
  EXPECT_TRUE(script().verifyDone());
  // The procedure receives the shift, the date-time as MM/dd/yyyy hh:mm:ss AP, the text with its
  // apostrophe swapped, and the TransNum last.
  const QString call = QStringLiteral(
                           "STATION..sp_Nurse_Update_NurseNotes_New '2PM-10PM','05/04/2026 11:15:00 AM','Bowel "
                           "sounds present; patient`s \"fine\".',%1")
                           .arg(mine);
  const QStringList log = statements();
  // Update first repeats the ownership check against the user now validated.
  EXPECT_EQ(log.value(0),
            QStringLiteral("Select 1 from Station..tbNurseNotes Where TransNum = %1 and UserID ='1001'").arg(mine));
  const qsizetype at = log.indexOf(call);
  ASSERT_GE(at, 2) << log.join(QLatin1Char('\n')).toStdString();
  // Inside the transaction, the note is read again before it is written over.
  EXPECT_EQ(log[at - 2], "BEGIN TRANSACTION");
  EXPECT_EQ(log[at - 1], QStringLiteral("Select * from station..tbNurseNotes where transnum = %1").arg(mine));
  EXPECT_EQ(log.value(at + 1), "COMMIT TRANSACTION");
  // One reload follows the commit, which refreshes row 1 to the corrected date and shift.
  EXPECT_EQ(listLoads(log.mid(at)), 1);
  EXPECT_EQ(stored().value(1), "900101|RR|1001|2026-05-04 11:15:00|2PM-10PM|Bowel sounds present; patient`s \"fine\".");
  EXPECT_EQ(stored().value(0), "900101|RR|2001|2026-05-03 23:30:00|10PM-6AM|Slept at intervals.");
  // After the update the boxes lock, Edit and Update go off, and Print stays on for the note still
  // current.
  EXPECT_FALSE(openForCorrection());
  // The corrected note is still the one selected and shown; Print prints it.
  EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
  EXPECT_EQ(list().TextMatrix(list().Row(), 5), QString::number(mine));
  EXPECT_EQ(row(list(), 1).mid(0, 2), (QStringList{"5/4/2026 11:15:00 AM", "2PM-10PM"}));
}

// The note's date and hour typed as she types them: a click on a field,
// then digits, or "a" or "p" on AM/PM; the year shows its digits as typed
// until it has four. The new note and a correction are saved at what she typed.
TEST_F(NurseNotesTest, TheDateAndTimeOfANoteAreTypedByField) {
  startLog();
  const qlonglong mine = add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"),
                             QStringLiteral("1001"), QStringLiteral("Bowel sounds present."));
  // The window must be active for the typed keys to reach the picker fields.
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  const struct {
    int picker, field;
    const char* keys;
    const char* shown;
  } entry[] = {
      {0, 1, "03", "05/03/2026"},   {0, 2, "20", "05/03/20"},   {0, 2, "25", "05/03/2025"},
      {0, 2, "2026", "05/03/2026"}, {1, 0, "9", "09:42:07 PM"}, {1, 3, "a", "09:42:07 AM"},
      {1, 1, "5", "09:5:07 AM"},    {1, 3, "p", "09:05:07 PM"}, {1, 3, "x", "09:05:07 PM"},
  };
  for (const auto& t : entry) {
    testsupport::TypeInField(f.dtpNotes[t.picker], t.field, QString::fromLatin1(t.keys));
    EXPECT_EQ(f.dtpNotes[t.picker]->text(), QLatin1String(t.shown)) << t.keys;
  }
  f.txtNotesEntry->setText(QStringLiteral("Ambulated."));
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  clearLog();
  QTest::mouseClick(save(), Qt::LeftButton);
  // The typed time 09:05:07 PM is saved, but the shift stays the 2PM-10PM taken from the clock, so
  // typing the hour does not change the shift.
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_SaveNursingNotes")),
            QStringList{"STATION..Nurse_SaveNursingNotes '900101','05/03/2026 09:05:07 PM','Ambulated.','2PM-10PM',"
                        "'2001','RR'"});

  // Her own note corrected: its date and hour typed the same way.
  f.SSNotebookNotes->setCurrentIndex(1);
  // The new note changes row order, so her note is found by the TransNum in column 5.
  for (int r = 1; r < list().Rows(); ++r)
    if (list().TextMatrix(r, 5) == QString::number(mine)) click(r);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  edit()->click();
  ASSERT_TRUE(openForCorrection());
  testsupport::TypeInField(f.dtpNotes[2], 1, QStringLiteral("02"));
  testsupport::TypeInField(f.dtpNotes[3], 0, QStringLiteral("8"));
  testsupport::TypeInField(f.dtpNotes[3], 1, QStringLiteral("45"));
  EXPECT_EQ(f.dtpNotes[2]->text(), "05/02/2026");
  // Only the day, hour and minute were typed, so the seconds keep the stored :00 and the stored AM
  // is kept with the typed 8.
  EXPECT_EQ(f.dtpNotes[3]->text(), "08:45:00 AM");
  script().expectMessage(QStringLiteral("Nurses Notes Successfully Updated!"), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  QTest::mouseClick(update(), Qt::LeftButton);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(stored().contains(QStringLiteral("900101|RR|1001|2026-05-02 08:45:00|6AM-2PM|Bowel sounds present.")))
      << stored().join(QLatin1Char('\n')).toStdString();
}

// The note's date from its calendar, by her keys in the date's month:
// Alt+Down or F4 drops it on the day shown, Enter takes the day she went to
// and Esc takes nothing; the note is saved at the day taken.
TEST_F(NurseNotesTest, TheNotesDateIsChosenFromItsCalendarByKeys) {
  startLog();
  frmFinal& f = tab();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  controls::DatePicker* date = f.dtpNotes[0];
  // The picker is focused on field 0, the month, before the calendar keys.
  testsupport::TypeInField(date, 0);
  testsupport::PressKeys("Alt+↓");
  ASSERT_NE(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->text(), "05/04/2026") << "Alt+Down moves no month";
  // In the calendar, Up is a week back and Left a day back, so Enter takes the day eight days
  // before the shown one, in the previous month.
  testsupport::PressKeys("↑ ← Enter");
  EXPECT_EQ(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->text(), "04/26/2026");
  EXPECT_TRUE(date->hasFocus());
  // After Enter the focus returns to the picker with the month still selected.
  EXPECT_EQ(testsupport::TextOf(date)->selectedText(), "04") << "her keys on the month, where she was";

  // Esc closes the calendar without taking the day that PgDn and Right moved to.
  testsupport::PressKeys("F4 PgDn → Esc");
  EXPECT_EQ(date->DroppedCalendar(), nullptr);
  EXPECT_EQ(date->text(), "04/26/2026");
  EXPECT_EQ(testsupport::TextOf(date)->selectedText(), "04");

  f.txtNotesEntry->setText(QStringLiteral("Ambulated."));
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  clearLog();
  QTest::mouseClick(save(), Qt::LeftButton);
  const QStringList saved = statements().filter(QStringLiteral("Nurse_SaveNursingNotes"));
  ASSERT_EQ(saved.size(), 1);
  // The save carries the day chosen from the calendar, with the time taken from the clock.
  EXPECT_TRUE(saved.first().startsWith(QStringLiteral("STATION..Nurse_SaveNursingNotes '900101','04/26/2026 ")))
      << saved.first().toStdString();
}

TEST_F(NurseNotesTest, AnotherUserIsRefusedByTheAuthorsNameAndNothingIsWritten) {
  startLog();
  add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Bowel sounds present."));
  frmFinal& f = tab();
  click(1);
  // Another user's Edit is refused with the author's listed name and the critical icon, which
  // turns Edit off while Print stays on.
  script().expectMessage(kNotFound + QStringLiteral("NAVARRO, CLARISSA"), QStringLiteral("Notification"), vbCritical,
                         vbOK);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  edit()->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(buttons(), (QList<bool>{false, false, true}));
  EXPECT_FALSE(openForCorrection());
  EXPECT_TRUE(statements().filter(QStringLiteral("Update_NurseNotes")).isEmpty());

  // Update checks again: the author validated for Edit, then someone else for another action.
  click(1);
  editAs(1, QStringLiteral("1001"), QStringLiteral("nurse"));
  ASSERT_TRUE(update()->isEnabled());
  // The author passed Edit; then the validated user is replaced directly. Update checks ownership
  // again against the user validated now, refuses, and Edit goes off.
  modGlobals::ValidatedUserID = QStringLiteral("2001");
  f.txtPrevNotes->setText(QStringLiteral("Overwritten by someone else."));
  script().expectMessage(kNotFound + QStringLiteral("NAVARRO, CLARISSA"), QStringLiteral("Notification"), vbCritical,
                         vbOK);
  update()->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(edit()->isEnabled());
  EXPECT_EQ(stored(), QStringList{"900101|RR|1001|2026-05-04 10:00:00|6AM-2PM|Bowel sounds present."});
}

TEST_F(NurseNotesTest, AMoveToAnotherRowBetweenEditAndUpdateDisablesUpdate) {
  add(kAdmission, QStringLiteral("2026-05-03 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Older note."));
  add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Newer note."));
  frmFinal& f = tab();
  // Row 1 is the newer note, and its author opens it for correction.
  editAs(1, QStringLiteral("1001"), QStringLiteral("nurse"));
  ASSERT_TRUE(update()->isEnabled());
  // A click on another row shows it; the fields stay open but Update needs a new Edit.
  click(2);
  EXPECT_EQ(f.txtPrevNotes->text(), "Older note.");
  EXPECT_EQ(buttons(), (QList<bool>{true, false, true}));
  EXPECT_TRUE(openForCorrection());

  // A move by the keys shows nothing new: nothing may act on the note shown.
  editAs(2, QStringLiteral("1001"), QStringLiteral("nurse"));
  ASSERT_TRUE(update()->isEnabled());
  // setRow shows no note, so all three buttons go off, and moving back to the edited row does not
  // bring them back.
  list().setRow(1);
  EXPECT_EQ(buttons(), (QList<bool>{false, false, false}));
  list().setRow(2);
  EXPECT_EQ(buttons(), (QList<bool>{false, false, false}));
  EXPECT_EQ(stored().value(1), "900101|RR|1001|2026-05-04 10:00:00|6AM-2PM|Newer note.");
}

TEST_F(NurseNotesTest, AFailingUpdateLeavesTheNoteAsItWasAndOpenForCorrection) {
  startLog();
  const qlonglong mine = add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"),
                             QStringLiteral("1001"), QStringLiteral("Bowel sounds present."));
  frmFinal& f = tab();
  editAs(1, QStringLiteral("1001"), QStringLiteral("nurse"));
  f.txtPrevNotes->setText(QStringLiteral("Corrected text."));
  // The update of the notes table is made to fail. The rollback must leave the stored note, the
  // open boxes, all three buttons and the typed correction as they were.
  failAfter("UPDATE", "STATION.tbNurseNotes", "server went away");
  clearLog();
  update()->click();
  serverWell();
  EXPECT_TRUE(reportedError.contains(QLatin1String("server went away"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(statements().last(), "ROLLBACK TRANSACTION");
  EXPECT_EQ(stored(), QStringList{"900101|RR|1001|2026-05-04 10:00:00|6AM-2PM|Bowel sounds present."});
  EXPECT_TRUE(openForCorrection());
  EXPECT_EQ(buttons(), (QList<bool>{true, true, true}));
  EXPECT_EQ(f.txtPrevNotes->text(), "Corrected text.");

  // A note deleted meanwhile: the server refuses to update nothing.
  exec(QStringLiteral("UPDATE STATION..tbNurseNotes SET UserID = '1001'"));
  // Returns the server's error text, or an empty string when the call succeeds. TransNum + 100
  // names a note that was never inserted.
  auto err = [&]() -> QString {
    try {
      conn->Execute(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New '6AM-2PM','05/04/2026 10:00:00 AM','x',%1")
                        .arg(mine + 100));
    } catch (const ado::Error& e) {
      return e.message();
    }
    return {};
  }();
  EXPECT_TRUE(err.contains(QStringLiteral("does not exist"))) << err.toStdString();
}

// A correction to blanks and line breaks would leave the signed note without
// words: refused as a new note of blanks is, nothing read or written, the
// note still open for her correction with her keys in it.
TEST_F(NurseNotesTest, ACorrectionToOnlyBlanksIsRefusedAndTheNoteStaysAsItWas) {
  startLog();
  add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Bowel sounds present."));
  frmFinal& f = tab();
  editAs(1, QStringLiteral("1001"), QStringLiteral("nurse"));
  // The empty string is tried too. The refusal comes before any statement, not even the ownership
  // check.
  for (const char* blanks : {"", " ", "\n", " \n  \n "}) {
    SCOPED_TRACE(testing::Message() << '"' << blanks << '"');
    f.txtPrevNotes->setText(QString::fromLatin1(blanks));
    clearLog();
    script().expectMessage(QStringLiteral("No data to save?"), QStringLiteral("Notification"), vbInformation, vbOK);
    update()->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statements().filter(QStringLiteral("tbNurseNotes")).isEmpty()) << statements().join('\n').toStdString();
    EXPECT_EQ(stored(), QStringList{"900101|RR|1001|2026-05-04 10:00:00|6AM-2PM|Bowel sounds present."});
    EXPECT_TRUE(openForCorrection());
    EXPECT_EQ(buttons(), (QList<bool>{true, true, true}));
    // After the refusal the focus is back in the note's text for more typing.
    EXPECT_EQ(f.focusWidget(), f.txtPrevNotes) << "her keys go to the note";
    script().reset();
  }
}

// The author corrects the note at a second station, or it is deleted there,
// at the moment this correction is written: nothing is written over it, the
// nurse is told in plain words and her correction stays open on screen.
TEST_F(NurseNotesTest, ACorrectionIsNotWrittenOverANoteChangedOrDeletedAtAnotherWorkstation) {
  const QString kept = QStringLiteral(
      " since it was opened here. Nothing was saved: your correction is still on screen for you to copy. Click the "
      "note in the list to see it as it is now.");
  const struct {
    const char* what;
    const char* write;  // %1: the note's number
    QString told;
    QStringList stored;
  } cases[] = {
      {"corrected there",
       "STATION..sp_Nurse_Update_NurseNotes_New '6AM-2PM','05/04/2026 10:30:00 AM','Corrected at the other "
       "station.',%1",
       QStringLiteral("This nurse's note was changed at another workstation") + kept,
       {QStringLiteral("900101|RR|1001|2026-05-04 10:30:00|6AM-2PM|Corrected at the other station.")}},
      {"deleted there",
       "DELETE FROM STATION..tbNurseNotes WHERE TransNum = %1",
       QStringLiteral("This nurse's note was removed at another workstation") + kept,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an emptied table and a freshly opened tab with the author's note open
    // for correction.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
    const qlonglong note = add(kAdmission, QStringLiteral("2026-05-04 10:00:00"), QStringLiteral("6AM-2PM"),
                               QStringLiteral("1001"), QStringLiteral("Bowel sounds present."));
    frmFinal& f = tab();
    editAs(1, QStringLiteral("1001"), QStringLiteral("nurse"));
    ASSERT_TRUE(update()->isEnabled());
    f.txtPrevNotes->setText(QStringLiteral("A long correction she would not want to type again."));
    // The other station's write is set up before Update is clicked and finished after it, so the
    // two overlap. The stored row must then be the other station's result, not this correction.
    testsupport::OtherWorkstation other(
        *station, [&](ado::Connection& there) { there.Execute(QString::fromLatin1(c.write).arg(note)); });
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    update()->click();
    other.finish();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(stored(), c.stored);
    EXPECT_EQ(f.txtPrevNotes->text(), "A long correction she would not want to type again.");
    EXPECT_TRUE(openForCorrection());
    // The correction stays on screen and Update stays enabled, so she can try again after looking
    // at the note.
    EXPECT_TRUE(update()->isEnabled());
  }
}

TEST_F(NurseNotesTest, AFailingListIsToldAndTheTabStaysUsable) {
  frmFinal& f = tab();
  // With the table renamed, the list load on the revisit fails and the notification ends with the
  // IT-department line.
  notesTableAway(true);
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  f.tabSSTab1->setCurrentIndex(0);
  f.tabSSTab1->setCurrentIndex(4);
  EXPECT_TRUE(script().verifyDone());
  notesTableAway(false);
  // The failed load leaves the blank row under the header, yet the entry still took the clock's
  // shift.
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(f.cboShift[0]->currentText(), "2PM-10PM");
  f.txtNotesEntry->setText(QStringLiteral("Still writable."));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save()->click();
  EXPECT_EQ(stored().size(), 1);
  // After the table is back, a save reloads the list, which now holds the one saved note and is
  // enabled again.
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_TRUE(list().isEnabled());
}

TEST_F(NurseNotesTest, ASavedNoteKeepsTheShownNoteSelectedAsTheRowsMove) {
  const qlonglong older = add(kAdmission, QStringLiteral("2026-05-03 10:00:00"), QStringLiteral("6AM-2PM"),
                              QStringLiteral("2001"), QStringLiteral("Older note."));
  frmFinal& f = tab();
  // Row 1 is the older note until the save puts the new one above it.
  click(1);
  f.txtNotesEntry->setText(QStringLiteral("Newest note."));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  save()->click();
  ASSERT_EQ(list().Rows(), 3);
  EXPECT_EQ(list().TextMatrix(1, 4), "1001");
  // The current row moves with the shown note's TransNum to row 2, so its text and Print stay.
  EXPECT_EQ(list().Row(), 2);
  EXPECT_EQ(list().TextMatrix(2, 5), QString::number(older));
  EXPECT_EQ(f.txtPrevNotes->text(), "Older note.");
  EXPECT_TRUE(print()->isEnabled());
}

TEST_F(NurseNotesTest, ExitLeavesTheChartUnlessTheNameBeginsWithABlank) {
  frmFinal& f = tab();
  // A name that begins with a blank makes Exit do nothing: no question is asked and the chart
  // stays loaded.
  f.txtPatient->setText(QStringLiteral(" DELA CRUZ, JUAN"));
  f.cmdNotesExit->click();
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());
  f.txtPatient->setText(QStringLiteral("DELA CRUZ, JUAN"));
  // Otherwise Exit asks to close, and Yes unloads the chart.
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         vbQuestion, vbYes);
  f.cmdNotesExit->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
}

// --- Printing ----------------------------------------------------------------------------

class NurseNotesPrintTest : public NurseNotesTest {
 protected:
  QList<report::ReportView*> viewers() {
    QList<report::ReportView*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Only visible windows named frmReportViewer count, and each one must be titled "Nurses
      // Notes".
      if (w->objectName() != QLatin1String("frmReportViewer") || !w->isVisible()) continue;
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Nurses Notes"));
      if (auto* view = w->findChild<report::ReportView*>()) found << view;
    }
    return found;
  }
};

TEST_F(NurseNotesPrintTest, PrintShowsTheNoteWithThePatientAndItsTextOverPages) {
  QStringList paragraphs;
  // Forty long paragraphs make the one note run over pages.
  for (int p = 1; p <= 40; ++p)
    paragraphs << QStringLiteral(
                      "Paragraph %1: vital signs taken every 15 minutes and recorded; dressing dry and "
                      "intact; IVF infusing well at the left metacarpal vein; pain score 3/10 after "
                      "ketorolac 30 mg IV as ordered. Side rails up, call light within reach.")
                      .arg(p);
  const qlonglong note = add(kAdmission, QStringLiteral("2026-05-04 09:15:00"), QStringLiteral("6AM-2PM"),
                             QStringLiteral("1001"), paragraphs.join(QLatin1Char('\n')));
  add(kAdmission, QStringLiteral("2026-05-03 09:15:00"), QStringLiteral("6AM-2PM"), QStringLiteral("2001"),
      QStringLiteral("Another note."));
  frmFinal& f = tab();
  // The padded ID comes back trimmed as the first report parameter. The second is the shown note's
  // TransNum and the third the hospital address.
  f.txtId->setText(QStringLiteral(" 900101 "));
  click(1);
  f.cmdNotesPrint->click();
  const auto shownViewers = viewers();
  ASSERT_EQ(shownViewers.size(), 1);
  report::ReportView* view = shownViewers[0];
  EXPECT_FALSE(view->groupTreeVisible());
  const report::ReportPtr r = view->report();
  EXPECT_TRUE(r->path().endsWith(QLatin1String("NursesNotes.rpt"))) << r->path().toStdString();
  QVariantList values;
  for (const report::ParameterField& p : r->ParameterFields()) values << p.value;
  ASSERT_EQ(values.size(), 3);
  EXPECT_EQ(values[0].toString(), "900101");
  EXPECT_EQ(values[1].toLongLong(), note);
  EXPECT_EQ(values[2].toString(), modGlobals::HospitalAddress);

  // Fixing the print time keeps the rendered text comparable with the reference file.
  r->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(15, 45)));
  testsupport::CheckReference(*r, QStringLiteral("tests/chart/ref/NursesNotes.txt"));
  const QString text = r->renderText();
  EXPECT_TRUE(text.contains(QStringLiteral("DELA CRUZ, JUAN SANTOS")));
  EXPECT_TRUE(text.contains(QStringLiteral("NAVARRO, CLARISSA")));
  EXPECT_TRUE(text.contains(QStringLiteral("Paragraph 40:")));
  EXPECT_FALSE(text.contains(QStringLiteral("Another note.")));
  // Only the clicked note is printed, not the other one, and its text is printed to the last
  // paragraph; two or three pages are both accepted.
  EXPECT_TRUE(text.contains(QStringLiteral("of 2 ====")) || text.contains(QStringLiteral("of 3 ====")));
}

TEST_F(NurseNotesPrintTest, AMissingTemplateIsReported) {
  add(kAdmission, QStringLiteral("2026-05-04 09:15:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Note."));
  tab();
  click(1);
  // A program folder with no template makes Print report the error, and no viewer opens.
  modGlobals::SetProgramFolder(QStringLiteral("/nowhere"));
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  print()->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(viewers().isEmpty());
}

// The arrow keys show the note they leave her on as a click does, also where
// they cannot move: its row alone looks selected, and Print and Edit come on.
TEST_F(NurseNotesTest, TheArrowKeysShowTheNoteTheyLeaveHerOnAsAClickDoes) {
  add(kAdmission, QStringLiteral("2026-05-03 23:30:00"), QStringLiteral("10PM-6AM"), QStringLiteral("2001"),
      QStringLiteral("Slept at intervals."));
  add(kAdmission, QStringLiteral("2026-05-03 07:00:00"), QStringLiteral("6AM-2PM"), QStringLiteral("1001"),
      QStringLiteral("Bowel sounds present."));
  frmFinal& f = tab();
  f.SSNotebookNotes->setCurrentIndex(1);
  EXPECT_EQ(looksSelected(), QList<int>{});
  // Up on the first row cannot move, yet it shows that row's note just as a click would.
  QTest::keyClick(list().view(), Qt::Key_Up);
  EXPECT_EQ(looksSelected(), QList<int>{1});
  EXPECT_EQ(f.txtPrevNotes->text(), "Slept at intervals.");
  EXPECT_TRUE(f.cmdNotesPrint->isEnabled());
  QTest::keyClick(list().view(), Qt::Key_Down);
  EXPECT_EQ(looksSelected(), QList<int>{2});
  EXPECT_EQ(f.txtPrevNotes->text(), "Bowel sounds present.");
  // Down on the last row stays there and keeps its note shown and marked, with Print on.
  QTest::keyClick(list().view(), Qt::Key_Down);
  EXPECT_EQ(looksSelected(), QList<int>{2});
  EXPECT_TRUE(f.cmdNotesPrint->isEnabled());
}

// Where no note is shown, her keys start from the note framed as current
// (the first), which no key has shown yet. A key that leaves her on the
// note shown (along its line, past the end of the list) shows nothing anew:
// the correction she is typing stays, and Update with it.
TEST_F(NurseNotesTest, AKeyThatLeavesHerOnTheNoteShownKeepsHerCorrection) {
  frmFinal& f = pastNotesWithHerSlip();
  // The first row carries the current-cell frame while no note is shown, and none is marked yet.
  EXPECT_EQ(testsupport::FramedRows(list()), QList<int>{1}) << "no note shown: her keys are on the first";
  EXPECT_EQ(looksSelected(), QList<int>{});
  QTest::keyClick(list().view(), Qt::Key_Up);
  EXPECT_EQ(looksSelected(), QList<int>{1}) << "Up on the first note shows it";
  EXPECT_EQ(f.txtPrevNotes->text(), "Bowel sounds presnt.");

  const QString correction = correctShownNote();
  ASSERT_EQ(correction, "Bowel sounds presnt. on all four quadrants");
  // None of these keys takes her off row 1, so the note is not read again: the correction and
  // Update stay.
  for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home, Qt::Key_Up, Qt::Key_PageUp}) {
    SCOPED_TRACE(QTest::toString(key));
    QTest::keyClick(list().view(), key);
    EXPECT_EQ(list().Row(), 1);
    EXPECT_EQ(f.txtPrevNotes->text(), correction);
    EXPECT_TRUE(update()->isEnabled());
  }

  // A key that takes her to another note shows it, and Update waits for a new Edit.
  QTest::keyClick(list().view(), Qt::Key_Down);
  EXPECT_EQ(looksSelected(), QList<int>{2});
  EXPECT_EQ(f.txtPrevNotes->text(), "Slept at intervals.");
  EXPECT_FALSE(update()->isEnabled());
}

// A click on the empty part of the list below the last note, to give the
// list the focus, chooses no note: the correction she is typing stays, and
// Update with it; a double-click there does nothing either. A click on a
// note, her own included, shows it as stored.
TEST_F(NurseNotesTest, AClickBelowTheLastNoteKeepsHerCorrection) {
  startLog();
  frmFinal& f = pastNotesWithHerSlip();
  // A real mouse click on her note shows it, ready for Edit.
  testsupport::ClickCell(list(), 1, 3);
  ASSERT_EQ(f.txtPrevNotes->text(), "Bowel sounds presnt.");
  const QString correction = correctShownNote();
  ASSERT_EQ(correction, "Bowel sounds presnt. on all four quadrants");

  QWidget* viewport = list().view()->viewport();
  const QRect lastNote = list().cellRect(list().Rows() - 1, 3);
  // The point is near the bottom of the viewport, at the last note's horizontal centre, and the
  // assertion that follows makes sure it is at least 2 pixels below that row.
  const QPoint below(viewport->mapFrom(&list(), lastNote.center()).x(), viewport->height() - 2);
  ASSERT_GT(below.y(), viewport->mapFrom(&list(), lastNote.bottomLeft()).y() + 2);
  clearLog();
  // A click below the last row focuses the list but picks no row, so nothing is read and the
  // correction, Update and the mark on row 1 stay.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
  EXPECT_EQ(f.focusWidget(), list().view()) << "the list has the focus";
  EXPECT_EQ(f.txtPrevNotes->text(), correction);
  EXPECT_TRUE(update()->isEnabled());
  EXPECT_TRUE(openForCorrection());
  EXPECT_EQ(looksSelected(), QList<int>{1});
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
  EXPECT_EQ(f.txtPrevNotes->text(), correction);
  EXPECT_TRUE(update()->isEnabled());
  EXPECT_EQ(statements(), QStringList{}) << "nothing read over her correction";

  // Her own note clicked: shown as stored, and Update waits for a new Edit.
  testsupport::ClickCell(list(), 1, 3);
  EXPECT_EQ(f.txtPrevNotes->text(), "Bowel sounds presnt.");
  EXPECT_FALSE(update()->isEnabled());
  EXPECT_EQ(looksSelected(), QList<int>{1});
}

}  // namespace
}  // namespace nurse_notes_test
