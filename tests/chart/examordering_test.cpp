// Ordering from the chart's laboratory, x-ray and ultrasound lists: the gate
// of a click with each refusal's text, icon and title and the mark and basket
// kept in step, a complete pick (columns 1 to 17, the price), Esc, the
// laboratory profiles, unchecking, a failing server call; and the three
// buttons that open the typed request window, for in- and out-patients.

#include <sqlite3.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "chart/examordering.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "orderentry_fixture.h"
#include "platform/controls/textarea.h"
#include "platform/engine/engine.h"
#include "platform/forms/msgbox.h"
#include "requests/chartdialogs.h"
#include "requests/frmRemarks.h"

namespace examordering_test {
namespace {

namespace g = modGlobals;
using charttest::OrderEntryTest;
using controls::CheckList;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// Wraps a Latin-1 C string as a QString. The case tables hold const char*, so every expected text
// passes through here before it is compared with the form's QStrings.
QString L(const char* text) { return QString::fromLatin1(text); }

// The two window titles the refusals use. Which one a refusal carries differs by list and by gate,
// so the list table keeps a title per refusal.
const QString kMessage = QStringLiteral("Message");
const QString kNotification = QStringLiteral("Notification");

// What the three lists differ in.
struct ListCase {
  // Object name of the exam CheckList on the chart, looked up through chart::ExamList.
  const char* list;
  // Department code the chart passes to its server calls and writes to column 1 of a basket row,
  // e.g. "LB" for the laboratory.
  const char* dept;
  const char* code;  // an exam of the list the demo admission may order
  const char* flag;  // its cash-basis column
  // Exact refusal text when the user lacks the ordering right; rightTitle is its window title.
  const char* right;
  const char* rightTitle;
  // Title of the department-clearance refusal. For the x-ray row it differs from rightTitle, so it
  // cannot be shared.
  const char* clearedTitle;
  const char* department;  // as the clearance names it
  // Full cash-basis refusal text, compared exactly. Its spelling and punctuation must match the
  // chart's text character for character; cashTitle is its window title.
  const char* cash;
  const char* cashTitle;
  // Title of the "already in the Orders List" refusal, which is checked once the gates have
  // passed.
  const char* inOrdersTitle;
};

// One row per list, in the order laboratory, x-ray, ultrasound. Tests that pick kLists[0] mean the
// laboratory row, and the loops order their checks by this order.
const ListCase kLists[] = {
    {"lstListLaboratory", "LB", "CBC", "OkeyLab", "Sorry, you don't have access right to Request Laboratory Exams!",
     "Notification", "Notification", "Laboratory",
     "The patient's account has been placed under cash basis for ( Laboratory Charges ) by the Billing Officer. "
     "Please advice the patient/watcher to see the Billing staff immediately for further instructions.",
     "Message", "Message"},
    {"lstListXray", "XR", "CXPA", "OkeyXray", "Sorry, you don't have access right to Request Xray Exams!",
     "Notification", "Message", "Xray",
     "The patient's account has been placed under cash basis for ( Xray Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions.",
     "Notification", "Notification"},
    {"lstListUltra", "US", "UAB", "OkeyUltra", "Sorry you don't have access right to Request Ultrasound Exams.",
     "Message", "Message", "Ultrasound",
     "The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions.",
     "Notification", "Notification"},
};

// Exact closed-account text on the list path. The button test matches a shorter prefix with
// expectMessageContaining, because that text has no space before the period.
const QString kAccountClosed = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.....");

// Builds the department-clearance refusal with the department name inside the parentheses; "Xray"
// gives "(Xray Department)".
QString clearedText(const char* department) {
  return QStringLiteral("Patient is already cleared by (%1 Department). If you have requests to make, notify the "
                        "Billing staff immediately for further instructions.")
      .arg(L(department));
}

// Base fixture for the exam lists. It opens charts through OrderEntryTest, registers the chart
// dialogs and pins the engine clock, so that checks comparing stored times with the clock give the
// same answer on every run.
class ExamOrderingTest : public OrderEntryTest {
 protected:
  void SetUp() override {
    OrderEntryTest::SetUp();
    requests::RegisterChartDialogs();
    // The pinned morning pairs with the ProcessDate that processedToday writes on the same day.
    // The "processed today" question depends on the two staying in step.
    engine::Clock::set(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
  }
  void TearDown() override {
    OrderEntryTest::TearDown();
    // Resets the clock after the base teardown so that later suites see the real time again.
    engine::Clock::reset();
  }

  // Opens the chart, then sets the global room class to "B". The price column is then read from
  // RateB; a test wanting another class changes the global after this call, as the ultrasound pick
  // with "Z" does.
  frmFinal& chartOf(const QString& admission) {
    frmFinal& f = open(admission);
    g::RoomClassID = QStringLiteral("B");
    return f;
  }
  CheckList& list(frmFinal& f, const char* name) { return *chart::ExamList(f, L(name)); }
  // Searches the list row by row for the row whose ExamItem code matches. If none matches it
  // records a non-fatal failure and returns -1.
  int item(frmFinal& f, const char* listName, const char* code) {
    CheckList& l = list(f, listName);
    for (int i = 0; i < l.ListCount(); ++i)
      if (core::ExamItemOf(l, i).Code == L(code)) return i;
    ADD_FAILURE() << "no " << code << " in " << listName;
    return -1;
  }
  // Reads the row's check mark (Selected), not which line is current.
  bool isChecked(frmFinal& f, const char* listName, const char* code) {
    return list(f, listName).Selected(item(f, listName, code));
  }
  // Clicks the exam's row as a user would, running the chart's click handling. Clicking a checked
  // exam again is how these tests uncheck it. Any message or modal the click raises must be
  // scripted before this call.
  void click(frmFinal& f, const char* listName, const char* code) {
    list(f, listName).clickItem(item(f, listName, code));
  }

  // The nurse in the remarks dialog: what it was set up with, then Enter
  // (after `fill`) or Esc.
  struct Seen {
    // DeptID and ExamID as the chart set them on frmRemarks before showing it.
    QString dept, exam;
    // Whether cmdSpecimen was enabled when the dialog opened; the x-ray pick expects it off.
    bool specimenEnabled = true;
  };
  // Scripts the next frmRemarks modal and must be called before the click that opens it. The
  // script records the dialog's setup into seen, writes a default reason, lets fill change fields,
  // then presses Command1 to accept.
  void enterRemarks(Seen* seen = nullptr, std::function<void(frmRemarks&)> fill = {}) {
    script().onModal(QStringLiteral("frmRemarks"), [seen, fill](QWidget& w) {
      auto& r = static_cast<frmRemarks&>(w);
      // The snapshot is taken before fill runs, so it shows the dialog as the chart prepared it.
      if (seen) *seen = {r.DeptID, r.ExamID, r.cmdSpecimen->isEnabled()};
      // The station asks a reason of every radiology request.
      r.txtReason->setText(QStringLiteral("post-operative check"));
      // fill runs after the default reason is written, so a test's own reason, such as "bleeding",
      // replaces it.
      if (fill) fill(r);
      r.Command1_Click();
    });
  }
  // Scripts the remarks dialog to be cancelled, which is the Esc path.
  void escapeRemarks() {
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Cancel(); });
  }
  // A complete pick of an exam, the remarks accepted as they come.
  void pickExam(frmFinal& f, const char* listName, const char* code) {
    // Order matters: the handler is registered, then the click opens the dialog, then verifyDone
    // confirms that every scripted modal and message was used.
    enterRemarks();
    click(f, listName, code);
    ASSERT_TRUE(script().verifyDone()) << code;
  }
  // Reads the expected price from the seeded exam table for the room class letter, so the expected
  // amount follows the data. For example letter "B", table tbCoLabExam and key LabexamID give
  // SELECT RateB FROM BUILD_FILE..tbCoLabExam WHERE LabexamID = ?.
  QString rate(const char* table, const char* key, const char* code, const char* letter = "B") {
    return text(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..%2 WHERE %3 = ?").arg(L(letter), L(table), L(key)),
                {L(code)});
  }
  // Inserts a clearance row for the department, dated before the pinned clock. That row alone
  // makes the chart refuse picks and unchecks for the department; deleting it lifts the refusal.
  void clear(const char* dept, const char* admission = "900101") {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                        "VALUES (?, ?, '2026-05-04 08:00:00', '2001')"),
         {L(admission), L(dept)});
  }
  // Inserts a communication-file row for the exam with status 'X' and a ProcessDate on the pinned
  // day. The request number is "T" plus the code, e.g. "TKUB". The chart's repeat question quotes
  // that process time.
  void processedToday(const char* dept, const char* code, const char* admission = "900101") {
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, RevenueID, ItemID, "
                        "Quantity, RequestDate, StationID, RecordStatus, ProcessDate) VALUES "
                        "(?, '900001', ?, ?, ?, 1, '2026-05-05 07:00:00', 'RR', 'X', '2026-05-05 08:30:00')"),
         {QStringLiteral("T") + L(code), L(admission), L(dept), L(code)});
  }
  // Lists the profile grid from row 1 onward as "column 1/column 3", i.e. member and profile code.
  // An emptied grid still has one blank row, which reads as "/".
  QStringList profileRows(frmFinal& f) {
    QStringList rows;
    for (int r = 1; r < f.mshflexProfileList->Rows(); ++r)
      rows << f.mshflexProfileList->TextMatrix(r, 1) + QLatin1Char('/') + f.mshflexProfileList->TextMatrix(r, 3);
    return rows;
  }
};

TEST_F(ExamOrderingTest, ACompletePickWritesTheBasketRowAndTheNextIsAppended) {
  startLog();
  frmFinal& f = chartOf(QStringLiteral("900101"));
  // Clearing the log after the chart opens leaves statements() holding only what the pick sent.
  clearLog();
  Seen seen;
  // The values set here appear in the basket row below: the remarks in column 8 and the reason in
  // column 17.
  enterRemarks(&seen, [](frmRemarks& r) {
    r.Option1[1]->setChecked(true);
    r.txtRemarks->setText(QStringLiteral("after the transfusion"));
    r.txtReason->setText(QStringLiteral("bleeding"));
  });
  click(f, "lstListLaboratory", "CBC");
  ASSERT_TRUE(script().verifyDone());
  EXPECT_EQ(seen.dept, QStringLiteral("LB"));
  EXPECT_EQ(seen.exam, QStringLiteral("CBC"));
  const int index = item(f, "lstListLaboratory", "CBC");
  const QString itemText = list(f, "lstListLaboratory").List(index);
  // Expected columns 1 to 17 of the first basket row in order: department, code, name, quantity,
  // the price with a leading space, columns 6 and 7, remarks, list name, the item's text, its
  // index in the list, column 12, three zeros, an empty column 16 and the reason.
  const QStringList row1{QStringLiteral("LB"),
                         QStringLiteral("CBC"),
                         QStringLiteral("Complete blood count"),
                         QStringLiteral("1"),
                         QLatin1Char(' ') + rate("tbCoLabExam", "LabexamID", "CBC"),
                         QStringLiteral("HE"),
                         QStringLiteral("Y"),
                         QStringLiteral("after the transfusion"),
                         QStringLiteral("lstListLaboratory"),
                         itemText,
                         QString::number(index),
                         QStringLiteral("WB"),
                         QStringLiteral("0"),
                         QStringLiteral("0"),
                         QStringLiteral("0"),
                         QString(),
                         QStringLiteral("bleeding")};
  // row1 is zero-based, so grid column c is compared with row1[c - 1].
  for (int c = 1; c <= 17; ++c) EXPECT_EQ(f.mshflexOrders->TextMatrix(1, c), row1[c - 1]) << "column " << c;
  EXPECT_TRUE(isChecked(f, "lstListLaboratory", "CBC"));
  // The chart keeps the last pick's item text and exam code in these members.
  EXPECT_EQ(f.CurrentItemText, itemText);
  EXPECT_EQ(f.CurrentExamCode, QStringLiteral("CBC"));
  // Each of the four server calls must have been sent with these exact arguments; the amount call
  // carries the department, the room class "B" and the code.
  const QStringList sent = statements();
  for (const char* call : {"STATION..Nurse_CheckExamStatus '900101','CBC','LB'",
                           "STATION..Nurse_CheckExam_Posted '900101','CBC','LB'",
                           "STATION..sp_Nurse_Get_ProfileList 'CBC'", "STATION..Nurse_GetExamAmount 'LB','B','CBC'"})
    EXPECT_TRUE(sent.contains(L(call))) << call;

  // An x-ray exam with the portable machine: row 2, column 16 written, no section.
  enterRemarks(&seen, [](frmRemarks& r) { r.chkPortable->setChecked(true); });
  click(f, "lstListXray", "CXPA");
  ASSERT_TRUE(script().verifyDone());
  EXPECT_EQ(seen.dept, QStringLiteral("XR"));
  // For x-ray the chart hands the dialog no exam code and disables its specimen button.
  EXPECT_TRUE(seen.exam.isEmpty());
  EXPECT_FALSE(seen.specimenEnabled);
  // Rows 0 to 2: the x-ray pick is appended after the laboratory row, not written over it.
  ASSERT_EQ(f.mshflexOrders->Rows(), 3);
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 2), QStringLiteral("CXPA"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 5), QLatin1Char(' ') + rate("tbCoXrayExam", "XrayexamID", "CXPA"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 6), QString());
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 7), QStringLiteral("N"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 9), QStringLiteral("lstListXray"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 12), QStringLiteral("0"));
  // Column 16 is "1" because chkPortable was checked; the ultrasound pick below, without it,
  // writes "0".
  EXPECT_EQ(f.mshflexOrders->TextMatrix(2, 16), QStringLiteral("1"));

  // A room class without a price: the row is written with an empty amount.
  g::RoomClassID = QStringLiteral("Z");
  // A missing price does not block the pick: column 5 stays empty instead of " 0", and no message
  // is shown.
  pickExam(f, "lstListUltra", "UAB");
  EXPECT_EQ(f.mshflexOrders->TextMatrix(3, 2), QStringLiteral("UAB"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(3, 5), QString());
  EXPECT_EQ(f.mshflexOrders->TextMatrix(3, 16), QStringLiteral("0"));
  EXPECT_TRUE(script().messages().isEmpty());
}

// ExamAmountText gives a non-negative amount a leading space, a negative one none, and a null
// value an empty text. For example 125.5 gives " 125.5", -20 gives "-20", and QVariant() gives "".
TEST_F(ExamOrderingTest, ThePriceText) {
  const struct {
    QVariant amount;
    const char* text;
  } cases[] = {{350, " 350"}, {125.5, " 125.5"}, {0, " 0"}, {-20, "-20"}, {QVariant(), ""}};
  for (const auto& c : cases) EXPECT_EQ(chart::ExamAmountText(c.amount), L(c.text)) << c.text;
}

TEST_F(ExamOrderingTest, EachRefusalOfEachListWithItsMessageAndTheMarkTakenOff) {
  // Each pass opens a fresh chart and unloads it at the end, so no pick or mark carries over
  // between lists.
  for (const ListCase& d : kLists) {
    SCOPED_TRACE(d.list);
    frmFinal& f = chartOf(QStringLiteral("900101"));
    // A refusal must leave the grid's row count unchanged and row 1 empty.
    const int rowsBefore = f.mshflexOrders->Rows();
    // Scripts one message with its text, title and icon, answered OK, then clicks. It checks that
    // the message was shown, the mark came off and nothing reached the basket.
    auto refused = [&](const QString& text, int icon, const QString& title) {
      script().expectMessage(text, title, icon, vbOK);
      click(f, d.list, d.code);
      EXPECT_TRUE(script().verifyDone()) << text.toStdString();
      EXPECT_FALSE(isChecked(f, d.list, d.code)) << text.toStdString();
      EXPECT_EQ(f.mshflexOrders->Rows(), rowsBefore);
      EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
    };
    // The gate's order: each refusal stands while the later ones would refuse too.
    clear(d.dept);
    // All three refusing conditions are set together: a clearance, a billing date for a closed
    // account, and a null cash flag. Each one is then lifted in turn, so every refusal is shown
    // while the later ones would still refuse.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 09:00:00' "
                        "WHERE IDNum = '900101'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = NULL WHERE IDNum = '900101'").arg(L(d.flag)));
    // With all three conditions in place, the clearance refusal is the one shown.
    refused(clearedText(d.department), vbInformation, L(d.clearedTitle));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
    refused(kAccountClosed, vbExclamation, kMessage);  // the closed account's mark comes off too
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
    refused(L(d.cash), vbExclamation, L(d.cashTitle));  // a Null flag is cash basis
    // A flag of 0 refuses just as a null does.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = 0 WHERE IDNum = '900101'").arg(L(d.flag)));
    refused(L(d.cash), vbExclamation, L(d.cashTitle));
    // With the flag at 1 every gate passes, leaving only the basket check.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = 1 WHERE IDNum = '900101'").arg(L(d.flag)));

    // Already in the basket: a typed row of the same department and code.
    charttest::Typed(f, L(d.dept), L(d.code), QStringLiteral("TYPED"));
    // The typed row has the same department and code, so the click passes the gates and is refused
    // by the basket check with this list's title.
    script().expectMessage(QStringLiteral("Examination is already in the Orders List!"), L(d.inOrdersTitle),
                           vbExclamation, vbOK);
    click(f, d.list, d.code);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_FALSE(isChecked(f, d.list, d.code));
    // Only the typed row stays in the basket; the refused click adds nothing.
    EXPECT_EQ(basketRows(f), QStringList{L(d.dept) + QLatin1Char(':') + L(d.code)});
    // The unsent picks are forgotten and the form is unloaded and flushed, so the next pass
    // reopens the chart from scratch.
    charttest::ForgetUnsentPicks();
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
  }

  // Logs in as another user and deletes their rights rows. The loop above left every flag at 1
  // with no clearance and no billing date, so the missing right is the only refusal left.
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
  frmFinal& f = chartOf(QStringLiteral("900101"));
  for (const ListCase& d : kLists) {
    script().expectMessage(L(d.right), L(d.rightTitle), vbInformation, vbOK);
    click(f, d.list, d.code);
    EXPECT_TRUE(script().verifyDone()) << d.list;
    EXPECT_FALSE(isChecked(f, d.list, d.code)) << d.list;
  }
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
}

TEST_F(ExamOrderingTest, PendingAndProcessedTodayChecksComeBeforeTheBasket) {
  frmFinal& f = chartOf(QStringLiteral("900101"));
  // Potassium is pending for the demo admission.
  script().expectMessageContaining(QStringLiteral("The same exam had been requested at..."), QStringLiteral("Message "),
                                   vbOK);
  click(f, "lstListLaboratory", "K");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "K"));

  processedToday("XR", "KUB");
  const QString repeat = QStringLiteral(
      "This Request has been PROCCESSED TODAY AT 5/5/2026 8:30:00 AM! Do you wish to REPEAT it ?");
  // Answering No to the repeat question refuses the pick with the mark off.
  script().expectMessage(repeat, QStringLiteral("Message "), forms::vbYesNo | vbCritical, vbNo);
  click(f, "lstListXray", "KUB");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListXray", "KUB"));
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());

  // Yes orders it again: on to the basket test, which refuses a typed row of it.
  charttest::Typed(f, QStringLiteral("XR"), QStringLiteral("KUB"), QStringLiteral("KUB"));
  // Yes leads to the basket check, which finds the typed KUB row and refuses; the two scripted
  // messages are used in this order.
  script().expectMessage(repeat, QStringLiteral("Message "), forms::vbYesNo | vbCritical, vbYes);
  script().expectMessage(QStringLiteral("Examination is already in the Orders List!"), kNotification, vbExclamation,
                         vbOK);
  click(f, "lstListXray", "KUB");
  EXPECT_TRUE(script().verifyDone());
  // With the typed row forgotten, Yes to the repeat question and then the remarks complete the
  // pick.
  charttest::ForgetUnsentPicks();
  script().expectMessage(repeat, QStringLiteral("Message "), forms::vbYesNo | vbCritical, vbYes);
  pickExam(f, "lstListXray", "KUB");
  EXPECT_TRUE(isChecked(f, "lstListXray", "KUB"));
  EXPECT_EQ(basketRows(f), QStringList{"XR:KUB"});
}

TEST_F(ExamOrderingTest, EscapeTakesTheMarkOffAndUncheckingTakesTheRowOut) {
  startLog();
  frmFinal& f = chartOf(QStringLiteral("900101"));
  for (const ListCase& d : kLists) {
    // Esc in the remarks after each list's click: the mark comes off, the basket stays empty, and
    // the global RemarksCancelled reads false once the click returns.
    escapeRemarks();
    click(f, d.list, d.code);
    EXPECT_TRUE(script().verifyDone()) << d.list;
    EXPECT_FALSE(isChecked(f, d.list, d.code)) << d.list;
    EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty()) << d.list;
    EXPECT_FALSE(g::RemarksCancelled);
  }
  // A complete pick from each list, giving basket rows LB, XR, US in that order.
  for (const ListCase& d : kLists) pickExam(f, d.list, d.code);
  EXPECT_EQ(basketRows(f), (QStringList{"LB:CBC", "XR:CXPA", "US:UAB"}));

  // Unchecking while the department is cleared: refused, the mark back on, the row kept.
  clear("XR");
  // Unchecking passes through the clearance gate too. The refusal puts the mark back, and the XR
  // row stays in the basket.
  script().expectMessage(clearedText("Xray"), kMessage, vbInformation, vbOK);
  click(f, "lstListXray", "CXPA");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(isChecked(f, "lstListXray", "CXPA"));
  EXPECT_EQ(basketRows(f), (QStringList{"LB:CBC", "XR:CXPA", "US:UAB"}));

  // The log and the message count are reset here, so the two unchecks below can be shown to send
  // no GetExamAmount call and show no message.
  clearLog();
  const auto shown = script().messages().size();
  // Only XR is cleared, so these unchecks pass and take their rows out, leaving the XR row alone.
  click(f, "lstListUltra", "UAB");
  click(f, "lstListLaboratory", "CBC");
  EXPECT_FALSE(isChecked(f, "lstListUltra", "UAB"));
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "CBC"));
  EXPECT_EQ(basketRows(f), QStringList{"XR:CXPA"});
  EXPECT_EQ(script().messages().size(), shown);
  EXPECT_TRUE(statements().filter(QStringLiteral("GetExamAmount")).isEmpty());
}

// Her keys in a list: Down onto an exam, Space ticks it and the remarks
// open; Esc there takes the tick off and leaves her on that exam, drawn as
// her line, so that her next Down goes on to the exam after it.
TEST_F(ExamOrderingTest, EscInTheRemarksLeavesHerOnTheExamSheTicked) {
  frmFinal& f = chartOf(QStringLiteral("900101"));
  for (const ListCase& d : kLists) {
    SCOPED_TRACE(d.list);
    CheckList& l = list(f, d.list);
    // Enough rows for the two Downs and the Down after the tick.
    ASSERT_GE(l.ListCount(), 4);
    l.setFocus();
    QTest::keyClick(&l, Qt::Key_Down);
    QTest::keyClick(&l, Qt::Key_Down);
    const int at = l.ListIndex();
    ASSERT_GE(at, 0);
    const QString ticked = l.List(at);
    // Esc is sent as a key to the dialog's focused widget, not through Cancel, so the dialog's own
    // key handling is what runs.
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) {
      QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_Escape);
    });
    QTest::keyClick(&l, Qt::Key_Space);
    ASSERT_TRUE(script().verifyDone()) << "Space opened no remarks";
    // The current line stays on the ticked exam. Selected(at) reads the check mark, while the
    // item's isSelected reads the highlight; here the first is off and the second is on.
    EXPECT_EQ(l.ListIndex(), at) << "her line is the exam she ticked";
    EXPECT_EQ(l.Text(), ticked);
    EXPECT_FALSE(l.Selected(at)) << "the tick is off";
    ASSERT_NE(l.currentItem(), nullptr);
    EXPECT_TRUE(l.currentItem()->isSelected()) << "drawn as her line";
    EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
    // One Down moves to the row after the ticked exam, at + 1, and not back to where the list
    // started.
    QTest::keyClick(&l, Qt::Key_Down);
    EXPECT_EQ(l.ListIndex(), at + 1) << "Down goes on from her exam";
  }
}

TEST_F(ExamOrderingTest, LaboratoryProfiles) {
  frmFinal& f = chartOf(QStringLiteral("900101"));
  const QString electrolytes = QStringLiteral("ELECTROLYTES (NA, K, CL)");
  // NA, CBC and CL are picked singly first; ELEC, by its title, is a profile holding NA, K and CL.
  pickExam(f, "lstListLaboratory", "NA");
  pickExam(f, "lstListLaboratory", "CBC");
  pickExam(f, "lstListLaboratory", "CL");

  // The profile over two of three rows: one warning, both single exams out and unchecked.
  script().expectMessage(QStringLiteral("The Exam SODIUM in the ORDER LIST is included in this Profile(") +
                             electrolytes + ")",
                         kMessage, vbExclamation, vbOK);
  // Picking ELEC shows one warning naming the first member it finds in the basket, sodium. It then
  // takes out and unchecks both the NA and CL rows, keeps CBC as row 1 and appends ELEC.
  pickExam(f, "lstListLaboratory", "ELEC");
  EXPECT_EQ(basketRows(f), (QStringList{"LB:CBC", "LB:ELEC"}));
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "NA"));
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "CL"));
  EXPECT_TRUE(isChecked(f, "lstListLaboratory", "ELEC"));
  // Every row's INDEX still names its own item.
  for (int r = 1; r < f.mshflexOrders->Rows(); ++r)
    EXPECT_EQ(f.lstListLaboratory->List(f.mshflexOrders->TextMatrix(r, 11).toInt()),
              f.mshflexOrders->TextMatrix(r, 10));

  // A member of a profile in the basket is refused.
  script().expectMessage(QStringLiteral("This Exam CHLORIDE is included in this Profile(") + electrolytes + ")",
                         kMessage, vbExclamation, vbOK);
  // With ELEC in the basket, CL is now refused with a different message, "This Exam … is
  // included", and stays unchecked.
  click(f, "lstListLaboratory", "CL");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "CL"));

  // Esc on a second profile forgets its members again: sodium is refused for
  // the profile in the basket only.
  escapeRemarks();
  // After Esc on RFT, the profile grid must hold only ELEC's members, in the order NA, K, CL.
  click(f, "lstListLaboratory", "RFT");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "RFT"));
  EXPECT_EQ(profileRows(f), (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));

  // Unchecking the profile takes its members and its row out; its exams may be picked again.
  click(f, "lstListLaboratory", "ELEC");
  // Unchecking ELEC empties the profile grid down to its one blank row.
  EXPECT_EQ(profileRows(f), QStringList{"/"});
  EXPECT_EQ(basketRows(f), QStringList{"LB:CBC"});
  // CL passes now that no profile in the basket holds it.
  pickExam(f, "lstListLaboratory", "CL");
  EXPECT_EQ(basketRows(f), (QStringList{"LB:CBC", "LB:CL"}));
}

TEST_F(ExamOrderingTest, AProfileOverTheOnlyBasketRowTakesRowOne) {
  // Admission 900105 starts with an empty basket, so SGOT becomes the only row.
  frmFinal& f = chartOf(QStringLiteral("900105"));
  pickExam(f, "lstListLaboratory", "SGOT");
  script().expectMessageContaining(QStringLiteral("The Exam SGOT (AST) in the ORDER LIST"), kMessage, vbExclamation,
                                   vbOK);
  // LFT takes out the SGOT row and lands in row 1, not row 2. Its index column names LFT's own
  // item in the list.
  pickExam(f, "lstListLaboratory", "LFT");
  EXPECT_EQ(basketRows(f), QStringList{"LB:LFT"});
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "SGOT"));
  EXPECT_EQ(f.mshflexOrders->TextMatrix(1, 11).toInt(), item(f, "lstListLaboratory", "LFT"));
}

// Failing server calls are made by altering the embedded SQLite tables beneath the chart.
TEST_F(ExamOrderingTest, AFailingServerCallIsReportedAndTheMarkPutRight) {
  frmFinal& f = chartOf(QStringLiteral("900101"));
  pickExam(f, "lstListXray", "CXPA");
  // The embedded backend exposes the raw session. Its table names are quoted as "database.table".
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), "ALTER TABLE \"BUILD_FILE.tbCoLabProfile\" RENAME TO gone",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // With the profile table renamed, ELEC's profile lookup fails. The chart reports the failure,
  // the mark comes off, and the XR row is untouched.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), kNotification, vbInformation,
                                   vbOK);
  click(f, "lstListLaboratory", "ELEC");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "ELEC"));
  EXPECT_EQ(basketRows(f), QStringList{"XR:CXPA"});

  // Unchecking that fails leaves the mark on, beside its row.
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), "DROP TABLE \"STATION.tbNurseDepartmentClearance\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // With the clearance table dropped, the clearance check on unchecking fails. The mark stays on
  // and the XR row stays in the basket.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), kNotification, vbInformation,
                                   vbOK);
  click(f, "lstListXray", "CXPA");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(isChecked(f, "lstListXray", "CXPA"));
  EXPECT_EQ(basketRows(f), QStringList{"XR:CXPA"});
}

TEST_F(ExamOrderingTest, AnOutPatientChartReadsItsOwnVisit) {
  // The search component last held an admission with the laboratory on cash basis.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = '900104'"));
  // After 900104 is selected, the chart of 900201B must read its own flags from tbOutPatient. The
  // laboratory list stays enabled and the first pick passes.
  selectPatient(QStringLiteral("900104"));
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'B' WHERE IDNum = '900201B'"));
  frmFinal& f = chartOf(QStringLiteral("900201B"));
  ASSERT_TRUE(f.lstListLaboratory->isEnabled());
  // OkeyLab 1 with no billing date lets the pick through.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OkeyLab = 1, BillingDate = NULL WHERE IDNum = '900201B'"));
  pickExam(f, "lstListLaboratory", "CBC");
  EXPECT_EQ(basketRows(f), QStringList{"LB:CBC"});
  // Setting the visit's own OkeyLab to 0 refuses the next pick with the laboratory cash text under
  // the title kMessage.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OkeyLab = 0 WHERE IDNum = '900201B'"));
  script().expectMessage(L(kLists[0].cash), kMessage, vbExclamation, vbOK);
  click(f, "lstListLaboratory", "ESR");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, "lstListLaboratory", "ESR"));
}

// --- The buttons ------------------------------------------------------------------------

struct ButtonCase {
  // Object name of the chart button, found by findChild in press.
  const char* button;
  const char* dept;
  const char* flag;
  // Caption the button must hand to the request window.
  const char* caption;
  const char* right;
  const char* department;
  // Cash-basis text of the button path. It differs from the list texts in spelling and final
  // punctuation, so each button keeps its own.
  const char* cash;
};

// One row per button, in the order laboratory, x-ray, ultrasound; kButtons[0] and kButtons[1]
// below are the laboratory and x-ray buttons.
const ButtonCase kButtons[] = {
    {"cmdLabMore", "LB", "OkeyLab", "Laboratory Request Entry",
     "Sorry, you don't have access right to Request Laboratory Exams!", "Laboratory",
     "The patient's account has been placed under cash basis for ( Laboratory Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions"},
    {"cmdXrayMore", "XR", "OkeyXray", "Xray Request Entry", "Sorry, you don't have access right to Request Xray Exams!",
     "Xray",
     "The patient's account has been placed under cash basis for ( Xray Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
    {"cmdUltraMore", "US", "OkeyUltra", "Ultrasound Request Entry",
     "Sorry, you don't have access right to Request Ultrasound Exams!", "Ultrasound",
     "The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
};

// Replaces frmRequest with a recorder, so each opening is captured as a HandOver in requested
// instead of showing a window.
class RequestButtonsTest : public ExamOrderingTest {
 protected:
  void SetUp() override {
    ExamOrderingTest::SetUp();
    forms::Set(chart::windows::frmRequest, [this](frmFinal&, const chart::HandOver& h) { requested.push_back(h); });
  }
  // The setting lives in the nursing settings row.
  void finalNoticeRule(bool on) {
    // Writes the setting, then reloads settings. The assertion confirms the global took the new
    // value before any button is pressed.
    exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET NoRequestingAfterFinalNotice = ?"), {on ? 1 : 0});
    g::LoadSettings();
    ASSERT_EQ(g::NoRequestingAfterFinalNotice, on);
  }
  void press(frmFinal& f, const char* button) {
    QPushButton* b = f.findChild<QPushButton*>(L(button));
    // A disabled button's click would do nothing and pass for a refusal, so press checks that it
    // is enabled first.
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
  }
  // Each button opens the typed request window (true) or is refused with its message.
  void expectOpens(frmFinal& f, const ButtonCase& b) {
    // Exactly one handover must be recorded per press, carrying the caption, the department and
    // the modal flag.
    requested.clear();
    press(f, b.button);
    ASSERT_EQ(requested.size(), 1u) << b.button;
    EXPECT_EQ(requested[0].caption, L(b.caption));
    EXPECT_EQ(requested[0].department, L(b.dept));
    EXPECT_TRUE(requested[0].modal);
  }
  void expectRefused(frmFinal& f, const ButtonCase& b, const QString& text, int icon) {
    requested.clear();
    // Every button refusal uses the title kNotification; only the text and icon vary.
    script().expectMessage(text, kNotification, icon, vbOK);
    press(f, b.button);
    EXPECT_TRUE(script().verifyDone()) << b.button;
    EXPECT_TRUE(requested.empty()) << b.button;
  }
  std::vector<chart::HandOver> requested;
};

TEST_F(RequestButtonsTest, InPatientGatesInTheirOrder) {
  frmFinal& f = chartOf(QStringLiteral("900101"));
  for (const ButtonCase& b : kButtons) expectOpens(f, b);

  // The notice text takes the patient name from the chart's txtPatient box.
  const QString notice = QStringLiteral("Final discharge order was already sent for ") + f.txtPatient->text() +
                         QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional requests.");
  // A discharge notice with status 'F' for this admission.
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900101', 'F')"));
  finalNoticeRule(false);
  for (const ButtonCase& b : kButtons) expectOpens(f, b);  // the setting off: no test
  finalNoticeRule(true);
  // With the rule on, the final notice refuses even though each cash flag is set to 0, so the
  // notice check comes before cash basis.
  for (const ButtonCase& b : kButtons) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = 0 WHERE IDNum = '900101'").arg(L(b.flag)));
    expectRefused(f, b, notice, vbCritical);
  }
  // Status 'P' no longer blocks. The clearance now refuses each button, still ahead of the cash
  // flags at 0.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'P' WHERE IDNUM = '900101'"));
  for (const ButtonCase& b : kButtons) {
    clear(b.dept);
    expectRefused(f, b, clearedText(b.department), vbInformation);
  }
  exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
  // With the clearance removed and status 'R', each cash flag of 0 refuses with its button's cash
  // text.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'R' WHERE IDNUM = '900101'"));
  for (const ButtonCase& b : kButtons) expectRefused(f, b, L(b.cash), vbExclamation);
  // A null laboratory flag refuses as 0 does, while x-ray at 1 opens again.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = NULL, OkeyXray = 1, OkeyUltra = 1 "
                      "WHERE IDNum = '900101'"));
  expectRefused(f, kButtons[0], L(kButtons[0].cash), vbExclamation);
  expectOpens(f, kButtons[1]);

  // A closed account: CheckAccountClosed's own message.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 09:00:00' WHERE IDNum = '900101'"));
  // A billing date closes the account. Each button is then refused by prefix, with the icon
  // Exclamation under Notification.
  for (const ButtonCase& b : kButtons) {
    requested.clear();
    script().expectMessageContaining(QStringLiteral("The patient's account has already been closed."), kNotification,
                                     vbExclamation, vbOK);
    press(f, b.button);
    EXPECT_TRUE(script().verifyDone()) << b.button;
    EXPECT_TRUE(requested.empty());
  }
}

TEST_F(RequestButtonsTest, OutPatientsAreNeverRefusedForCashBasis) {
  // A visit of a guaranteed rate class: its requests are not held back as a personal cash patient's.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'B' WHERE IDNum = '900201B'"));
  frmFinal& f = chartOf(QStringLiteral("900201B"));
  // The flags are 0 or NULL and there is no billing date, yet every button opens while the rule is
  // off. The only refusal comes once the rule is on and an 'F' notice exists.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET OkeyLab = 0, OkeyXray = NULL, OkeyUltra = 0, "
                      "BillingDate = NULL WHERE IDNum = '900201B'"));
  finalNoticeRule(false);
  for (const ButtonCase& b : kButtons) expectOpens(f, b);
  finalNoticeRule(true);
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS) VALUES ('900201B', 'F')"));
  for (const ButtonCase& b : kButtons)
    expectRefused(f, b,
                  QStringLiteral("Final discharge order was already sent for ") + f.txtPatient->text() +
                      QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional requests."),
                  vbCritical);
}

TEST_F(RequestButtonsTest, WithoutTheRightNothingOpens) {
  // Logs in as another user and deletes their rights rows. Every button is then refused with its
  // right text and the icon Information, and nothing opens.
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
  frmFinal& f = chartOf(QStringLiteral("900101"));
  for (const ButtonCase& b : kButtons) expectRefused(f, b, L(b.right), vbInformation);
}

}  // namespace
}  // namespace examordering_test
