// The chart's vital-signs tab: the range rules, the entry's keys, the list of
// an admission's readings, the save under the validated user and the printed
// sheet.

#include "chart/profile/vitalsigns.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "chart/requeststatus.h"
#include "chart_fixture.h"
#include "components/nurserequest.h"
#include "core/validation.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "support/focusdrawn.h"

namespace vitalsigns_test {
namespace {

using chart::VitalBox;
using charttest::ChartTest;
using controls::FlexGrid;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// --- The rules on their own ---------------------------------------------------------------

TEST(VitalRulesTest, ValueIsTheLeadingNumberOfTheBox) {
  // VitalValue reads the leading number of the box's text and stops at the first character that
  // cannot extend it. For example, "120/80" gives 120, "1.2.3" gives 1.2, "3'7" gives 3, a leading
  // blank is skipped so " 98" gives 98, and text with no leading number, such as "" or "/80",
  // gives 0.
  const struct {
    const char* text;
    double value;
  } cases[] = {{"", 0},     {"120", 120}, {"36.5", 36.5}, {"120/80", 120}, {"1.2.3", 1.2},
               {" 98", 98}, {".5", 0.5},  {"/80", 0},     {"42.", 42},     {"3'7", 3}};
  // Streaming the text names the failing case in the message, because the loop would otherwise
  // report every failure at the same line.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(chart::VitalValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Every text is first turned into a number by VitalValue, the same way the tab reads it, so
// "120/80" is judged as 120 and an empty box as 0.
TEST(VitalRulesTest, RangeQuestionsByBoxAndValue) {
  const QString correct = QStringLiteral("Is this Entry Correct?");
  const QString confirmation = QStringLiteral("Confirmation");
  // Each range includes its bounds: systolic 70 to 200, diastolic 50 to 150, temperature 37 to 42
  // and pulse 50 to 110. For example, "69.9" asks because 69.9 < 70. An empty systolic, diastolic,
  // temperature or pulse box asks because it counts as 0, while an empty respiratory box (0) does
  // not ask. Only 101 asks for respiration.
  const struct {
    VitalBox box;
    const char* text;
    bool asks;
  } cases[] = {
      // Bounds pass, one step outside asks; an empty box counts as 0.
      {VitalBox::Systolic, "70", false},        {VitalBox::Systolic, "200", false},
      {VitalBox::Systolic, "69", true},         {VitalBox::Systolic, "201", true},
      {VitalBox::Systolic, "", true},           {VitalBox::Systolic, "120/80", false},
      {VitalBox::Systolic, "69.9", true},       {VitalBox::Diastolic, "50", false},
      {VitalBox::Diastolic, "150", false},      {VitalBox::Diastolic, "49", true},
      {VitalBox::Diastolic, "151", true},       {VitalBox::Diastolic, "", true},
      {VitalBox::Temperature, "37", false},     {VitalBox::Temperature, "42", false},
      {VitalBox::Temperature, "36.9", true},    {VitalBox::Temperature, "42.1", true},
      {VitalBox::Temperature, "37.5", false},   {VitalBox::Temperature, "", true},
      {VitalBox::RespiratoryRate, "", false},   {VitalBox::RespiratoryRate, "100", false},
      {VitalBox::RespiratoryRate, "101", true}, {VitalBox::PulseRate, "50", false},
      {VitalBox::PulseRate, "110", false},      {VitalBox::PulseRate, "49", true},
      {VitalBox::PulseRate, "111", true},       {VitalBox::PulseRate, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.box) << " '" << c.text << "'");
    // A RangeQuestion carries the text and title to show, and asks() tells whether it asks at all.
    const chart::RangeQuestion q = chart::OutOfRangeQuestion(c.box, chart::VitalValue(QString::fromLatin1(c.text)));
    EXPECT_EQ(q.asks(), c.asks);
    // The wording is checked only for the cases that ask.
    if (!c.asks) continue;
    // The temperature question differs from the others: it has a blank before the "?" and the
    // title "Message", where the others use "Confirmation".
    if (c.box == VitalBox::Temperature) {
      EXPECT_EQ(q.text, "Is this Entry Correct ?");
      EXPECT_EQ(q.title, "Message");
    } else {
      EXPECT_EQ(q.text, correct);
      EXPECT_EQ(q.title, confirmation);
    }
  }
  // The comparison is strict: 80 < 90 is below, while an equal pair such as 90/90 is not.
  EXPECT_TRUE(chart::SystolicBelowDiastolic(80, 90));
  EXPECT_FALSE(chart::SystolicBelowDiastolic(90, 90));
  EXPECT_FALSE(chart::SystolicBelowDiastolic(120, 80));
}

// A number here means digits with at most one point, and blanks around it are allowed (" 98 "). An
// empty or blank text, a point on its own, a slash, a sign, an exponent or a second point is
// refused. So "1.2." and "120/" fail even though VitalValue reads a number from them.
TEST(VitalRulesTest, ABoxHoldsANumberOnlyWithDigitsAndOnePointAtMost) {
  for (const char* text : {"37", "37.5", "120", " 98 ", ".5", "42.", "0"})
    EXPECT_TRUE(chart::IsVitalNumber(QString::fromLatin1(text))) << text;
  for (const char* text : {"1.2.", "1.2.3", "37/5", "120/", "/80", ".", "..", "", " ", "37'5", "1;8", "1e2", "-5"})
    EXPECT_FALSE(chart::IsVitalNumber(QString::fromLatin1(text))) << text;
}

// The key filter accepts the slash along with the digits and the point, which is what lets "120/"
// be typed into the systolic box. IsVitalNumber still refuses that text at Save. Backspace (8) and
// Tab (9) also pass, while Enter (13), Esc (27), the blank, signs, letters and punctuation are
// dropped.
TEST(VitalRulesTest, NumericBoxesTakeOnlyTheCharactersOfANumber) {
  for (int key : std::initializer_list<int>{0, 8, 9, '.', '/', '0', '5', '9'})
    EXPECT_TRUE(chart::NumericEntryKey(key)) << key;
  for (int key : std::initializer_list<int>{13, 27, ' ', '\'', ',', '-', '+', 'A', 'e', ':', 22})
    EXPECT_FALSE(chart::NumericEntryKey(key)) << key;
}

// --- The tab -----------------------------------------------------------------------------

const QString kAdmission = QStringLiteral("900101");
// This is the wording of every range question except the temperature one, which ends in " ?".
const QString kCorrect = QStringLiteral("Is this Entry Correct?");

// The chart of 900101 on the vital-signs tab, with the readings each test states
// (the demo ones are removed first).
class VitalSignsTest : public ChartTest {
 protected:
  // The fixed clock makes saves stamp 2026-05-04 15:00:00, as the later stored() rows show.
  // Clearing the table leaves only the readings each test adds.
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
    exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
  }
  void TearDown() override {
    ChartTest::TearDown();
    // The component made for the chart would keep this station's connection alive.
    modGlobals::NurseRequest.reset();
    components::WithdrawConnections();
  }

  void add(const QString& admission, const QVariant& when, const QString& bp, const QString& temp, const QString& pulse,
           const QString& resp, const QString& user) {
    // `when` is a QVariant, so passing an empty QVariant stores a reading that has no time.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNum, ReadingDate, BloodPressure, Temperature, "
                        "PulseRate, RespiratoryRate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         {admission, when, bp, temp, pulse, resp, user});
  }

  // The chart shown on the tab, as a nurse reaches it.
  frmFinal& tab(const QString& admission = kAdmission) {
    // Showing and activating the chart lets focus and key events work. Index 3 is the vital-signs
    // tab, as the tab-text check shows. Clearing the log keeps the opening's statements out of
    // each test's counts.
    frmFinal& f = open(admission);
    f.show();
    f.activateWindow();
    f.tabSSTab1->setCurrentIndex(3);
    clearLog();
    return f;
  }
  // The list is the grid at the chart::VitalSignsList slot of mshflexProcessed.
  FlexGrid& list() { return *chartWindow().mshflexProcessed[chart::VitalSignsList]; }
  // Column 0 is skipped, so a 7-column grid yields the six shown texts.
  static QStringList row(const FlexGrid& g, int r) {
    QStringList out;
    for (int c = 1; c < g.Cols(); ++c) out << g.TextMatrix(r, c);
    return out;
  }
  // chart::VitalSignBox maps each VitalBox to its line edit on the chart.
  QLineEdit* box(VitalBox b) { return chart::VitalSignBox(chartWindow(), b); }
  // setText bypasses both the key filter and the Enter checks, so any text can be staged this way,
  // including texts the keys could not produce.
  void fill(const QString& sys, const QString& dia, const QString& temp, const QString& resp, const QString& pulse) {
    box(VitalBox::Systolic)->setText(sys);
    box(VitalBox::Diastolic)->setText(dia);
    box(VitalBox::Temperature)->setText(temp);
    box(VitalBox::RespiratoryRate)->setText(resp);
    box(VitalBox::PulseRate)->setText(pulse);
  }
  // The texts come in tab order, so a cleared entry compares equal to QStringList(5, QString()).
  QStringList boxes() {
    QStringList out;
    for (VitalBox b : {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::RespiratoryRate,
                       VitalBox::PulseRate})
      out << box(b)->text();
    return out;
  }
  // The handler runs later, when the validation dialog comes up modally, so it captures by value.
  // It must be registered before the click that opens the dialog. At that moment PostOrCancel() is
  // expected to be 0.
  void validateAs(const QString& user, const QString& code) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      EXPECT_EQ(d.PostOrCancel(), 0);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.cmdOK->click();
    });
  }
  // Esc closes the validation dialog without a user.
  void giveUpValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  }
  QStringList stored() {
    QStringList out;
    // Ordering by TransNum returns rows in the order they were inserted.
    ado::RecordsetPtr rs = conn->Execute(
        QStringLiteral("SELECT IDNum, ReadingDate, BloodPressure, Temperature, PulseRate, RespiratoryRate, UserID "
                       "FROM STATION..tbNurseVitalSigns ORDER BY TransNum"));
    for (; !rs->Eof(); rs->MoveNext()) {
      QStringList fields;
      for (int i = 0; i < rs->FieldCount(); ++i) {
        const QVariant v = rs->Fields(i).Value();
        // Dates are formatted down to the second so that rows compare without depending on the
        // locale. A null field becomes empty text, which is how rows such as "120/|38|||2001" come
        // about.
        fields << (v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                                                      : v.toString());
      }
      out << fields.join(QLatin1Char('|'));
    }
    return out;
  }
  // Every heading and value of the list shows whole in its column.
  void expectTextsFit() {
    // Widths are stored in twips and are converted to pixels before being compared with the font's
    // horizontalAdvance. Headings are trimmed first because they are padded with trailing blanks.
    FlexGrid& g = list();
    const QFontMetrics cells(g.view()->font());
    const QFontMetrics headings(g.view()->horizontalHeader()->font());
    for (int c = 1; c < g.Cols(); ++c) {
      const int width = forms::TwipsToPixels(g.ColWidth(c));
      EXPECT_LE(headings.horizontalAdvance(g.TextMatrix(0, c).trimmed()), width) << c;
      for (int r = 1; r < g.Rows(); ++r)
        EXPECT_LE(cells.horizontalAdvance(g.TextMatrix(r, c)), width) << g.TextMatrix(r, c).toStdString();
    }
  }
  // Counts the statements containing the load procedure's name, which is how often the list was
  // read.
  static int listLoads(const QStringList& log) {
    return int(log.filter(QStringLiteral("STATION..Nurse_GetVitalSigns")).size());
  }
};

TEST_F(VitalSignsTest, TabHoldsTheEntryFrameTheListAndTheButtonsInTheirStates) {
  frmFinal& f = tab();
  // The '&' marks the mnemonic letter of the tab's caption.
  EXPECT_EQ(f.tabSSTab1->tabText(3), "Vita&L Signs");
  EXPECT_EQ(f.fraVitalSigns->title(), "Vital Signs Data Entry:");
  // Temperature allows 4 characters, enough for "37.5", and every other box allows 3.
  const struct {
    VitalBox box;
    const char* name;
    int maxLength;
  } boxes[] = {{VitalBox::Systolic, "txtBloodPressure_0", 3},
               {VitalBox::Diastolic, "txtBloodPressure_1", 3},
               {VitalBox::Temperature, "txtTemperature", 4},
               {VitalBox::RespiratoryRate, "txtRespiratoryrate", 3},
               {VitalBox::PulseRate, "txtPulserate", 3}};
  for (const auto& b : boxes) {
    EXPECT_EQ(box(b.box)->objectName(), b.name);
    EXPECT_EQ(box(b.box)->maxLength(), b.maxLength) << b.name;
    EXPECT_TRUE(f.fraVitalSigns->isAncestorOf(box(b.box))) << b.name;
    EXPECT_TRUE(box(b.box)->isEnabled()) << b.name;
  }
  // The tab order: systolic, diastolic, temperature, respiratory rate, pulse rate, then Save.
  QWidget* w = box(VitalBox::Systolic);
  // Walks the focus chain from the systolic box and skips widgets that take no focus, such as
  // labels and frames, so each step lands on the next widget that Tab would reach.
  for (QWidget* next : {static_cast<QWidget*>(box(VitalBox::Diastolic)), static_cast<QWidget*>(f.txtTemperature),
                        static_cast<QWidget*>(f.txtRespiratoryrate), static_cast<QWidget*>(f.txtPulserate),
                        static_cast<QWidget*>(f.cmdSaveVitalSign)}) {
    // The do-while always advances at least once before the check, so the walk never stays on the
    // current widget.
    do w = w->nextInFocusChain();
    while (w->focusPolicy() == Qt::NoFocus);
    EXPECT_EQ(w, next) << next->objectName().toStdString();
  }
  EXPECT_FALSE(child<QLabel>(QStringLiteral("imgVitalSigns"))->pixmap().isNull());
  EXPECT_EQ(f.cmdSaveVitalSign->text(), "&Save");
  EXPECT_EQ(f.cmdPrintVitalSigns->text(), "Print &Vital Signs");
  EXPECT_EQ(f.cmdVitalExit[0]->text(), "&Exit");
  EXPECT_EQ(f.cmdVitalExit[1]->text(), "&Refresh");
  EXPECT_EQ(child<QPushButton>(QStringLiteral("cmdVitalExit_1")), f.cmdVitalExit[1]);
  EXPECT_TRUE(f.cmdSaveVitalSign->isEnabled());
  // With no readings there is nothing to print, so Print starts disabled.
  EXPECT_FALSE(f.cmdPrintVitalSigns->isEnabled());

  // Without readings: the headings, one empty row, the widths.
  ASSERT_EQ(list().Cols(), 7);
  // An empty list still keeps one blank row under the headings, so it has 2 rows and not 1.
  ASSERT_EQ(list().Rows(), 2);
  EXPECT_EQ(row(list(), 0), (QStringList{"Date / Time         ", "Blood Pressure        ", "Temperature ",
                                         "Respiratory Rate", "Pulse Rate ", "Encoder"}));
  EXPECT_EQ(row(list(), 1), QStringList(6, QString()));
  for (int c = 1; c < 7; ++c) EXPECT_EQ(list().ColAlignment(c), controls::flexAlignLeftCenter) << c;
  // The designed widths, then as wide as the headings need on this desktop.
  const QList<int> designed{1, 1901, 1201, 1051, 1251, 951, 751};
  // On load the columns may be widened past the designed widths so the headings fit this desktop's
  // font, hence GE rather than EQ.
  for (int c = 0; c < 7; ++c) EXPECT_GE(list().ColWidth(c), designed[c]) << c;
  expectTextsFit();
  // Called on its own, PrepareVitalSignsList puts back exactly the designed widths.
  chart::PrepareVitalSignsList(list());
  QList<int> widths;
  for (int c = 0; c < 7; ++c) widths << list().ColWidth(c);
  EXPECT_EQ(widths, designed);
}

TEST_F(VitalSignsTest, ListShowsTheAdmissionsReadingsOldestFirstOnEveryVisit) {
  startLog();
  // Readings are inserted out of time order, and one belongs to 900105, to show that the list
  // sorts by time and filters by admission.
  add(kAdmission, QStringLiteral("2026-05-04 14:15:00"), "132/84", "36.5", "98", "20", "2001");
  add(kAdmission, QStringLiteral("2026-05-04 14:00:00"), "150/95", "35.8", "118", "24", "1001");
  add(QStringLiteral("900105"), QStringLiteral("2026-05-04 14:05:00"), "210/120", "38.2", "108", "22", "1001");
  add(kAdmission, QStringLiteral("2026-05-04 14:30:00"), "120/", "37.0", "84", "18", "1001");
  // Opening without tab() keeps the log, so the load made by switching to the tab is recorded.
  frmFinal& f = open(kAdmission);
  f.tabSSTab1->setCurrentIndex(3);
  ASSERT_EQ(list().Rows(), 4);
  // The list shows respiration before pulse, the reverse of the add() order. For example, 24 and
  // 118 come from pulse 118 and respiration 24. Times show as M/d/yyyy h:mm:ss AM/PM.
  EXPECT_EQ(row(list(), 1), (QStringList{"5/4/2026 2:00:00 PM", "150/95", "35.8", "24", "118", "1001"}));
  EXPECT_EQ(row(list(), 2), (QStringList{"5/4/2026 2:15:00 PM", "132/84", "36.5", "20", "98", "2001"}));
  EXPECT_EQ(row(list(), 3), (QStringList{"5/4/2026 2:30:00 PM", "120/", "37.0", "18", "84", "1001"}));
  EXPECT_TRUE(f.cmdPrintVitalSigns->isEnabled());
  expectTextsFit();

  // Leaving and coming back reads them again, and empties what was typed.
  f.tabSSTab1->setCurrentIndex(0);
  fill("1", "2", "3", "4", "5");
  add(kAdmission, QStringLiteral("2026-05-04 14:45:00"), "118/76", "37.2", "80", "16", "2001");
  clearLog();
  f.tabSSTab1->setCurrentIndex(3);
  // Coming back issues exactly one load, with the admission quoted.
  EXPECT_EQ(statements(), QStringList{"STATION..Nurse_GetVitalSigns '900101'"});
  EXPECT_EQ(list().Rows(), 5);
  EXPECT_EQ(boxes(), QStringList(5, QString()));

  // Another admission shows only its own; one without readings leaves the list empty.
  f.txtId->setText(QStringLiteral("900105"));
  f.cmdVitalExit[1]->click();
  ASSERT_EQ(list().Rows(), 2);
  EXPECT_EQ(row(list(), 1), (QStringList{"5/4/2026 2:05:00 PM", "210/120", "38.2", "22", "108", "1001"}));
  // 900103 has no readings, so the list falls back to headings plus one blank row, and Print goes
  // back to disabled.
  f.txtId->setText(QStringLiteral("900103"));
  f.cmdVitalExit[1]->click();
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(row(list(), 1), QStringList(6, QString()));
  EXPECT_FALSE(f.cmdPrintVitalSigns->isEnabled());
}

TEST_F(VitalSignsTest, EveryReadingHasARowOfItsOwnEvenWithoutATime) {
  // Two readings with no time must stay as two separate rows with an empty date text, rather than
  // merging.
  add(kAdmission, QVariant(), "110/70", "36.8", "76", "16", "1001");
  add(kAdmission, QVariant(), "112/72", "37.0", "74", "16", "1001");
  add(kAdmission, QStringLiteral("2026-05-04 14:00:00"), "114/74", "37.1", "72", "16", "2001");
  tab();
  ASSERT_EQ(list().Rows(), 4);
  EXPECT_EQ(row(list(), 1), (QStringList{"", "110/70", "36.8", "16", "76", "1001"}));
  EXPECT_EQ(row(list(), 2), (QStringList{"", "112/72", "37.0", "16", "74", "1001"}));
  // Here the two untimed readings come before the timed one.
  EXPECT_EQ(row(list(), 3).value(1), "114/74");
}

TEST_F(VitalSignsTest, AFailingLoadIsToldAndTheTabStaysUsable) {
  frmFinal& f = tab();
  fill("120", "80", "37", "18", "80");
  // Terminating the request component makes the next load fail, and the failure is reported with
  // the notification text.
  modGlobals::NurseRequest->Class_Terminate();
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  f.cmdVitalExit[1]->click();
  EXPECT_TRUE(script().verifyDone());
  // After the failed load the list keeps its empty shape and Print stays disabled.
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_FALSE(f.cmdPrintVitalSigns->isEnabled());
  // Typing and the range checks still work.
  box(VitalBox::Systolic)->setFocus();
  // 120 lies within the systolic range, so the focus moving on shows the key handling still runs
  // after a failed load.
  forms::SendKeys(QStringLiteral("120~"), box(VitalBox::Systolic));
  EXPECT_EQ(f.focusWidget(), box(VitalBox::Diastolic));
}

TEST_F(VitalSignsTest, EnterChecksTheBoxsRangeAndMovesOnOnlyWhenTheValueStands) {
  startLog();
  // The systolic value matters when the diastolic box is checked, because the diastolic is
  // compared with it. When toSave is set, focus is ignored and the Save button is expected
  // instead.
  struct Case {
    const char* name;
    VitalBox box;
    const char* systolic;  // in the systolic box beforehand (when checking another box)
    const char* value;
    QList<std::pair<QString, int>> messages;  // text and answer, in order
    VitalBox focus;
    bool toSave = false;  // the focus went on to "&Save"
  };
  const QString invalid = QStringLiteral("INVALID ENTRY!");
  // Outcomes after a question: No in the diastolic box sends focus to the systolic box, while No
  // elsewhere keeps the box. A diastolic above the systolic gives INVALID ENTRY and also returns
  // to the systolic box. "120/" counts as 120, so 80 passes. The 160 case answers Yes to the range
  // question and then fails the comparison, since 160 > 120. Pulse moves on to Save when it
  // stands.
  const Case cases[] = {
      {"systolic in range", VitalBox::Systolic, "", "120", {}, VitalBox::Diastolic},
      {"systolic on the bound", VitalBox::Systolic, "", "200", {}, VitalBox::Diastolic},
      {"empty systolic, No", VitalBox::Systolic, "", "", {{kCorrect, vbNo}}, VitalBox::Systolic},
      {"high systolic, Yes", VitalBox::Systolic, "", "201", {{kCorrect, vbYes}}, VitalBox::Diastolic},
      {"low diastolic, No goes to the systolic",
       VitalBox::Diastolic,
       "120",
       "49",
       {{kCorrect, vbNo}},
       VitalBox::Systolic},
      {"diastolic above the systolic", VitalBox::Diastolic, "80", "90", {{invalid, vbOK}}, VitalBox::Systolic},
      {"diastolic equal to the systolic", VitalBox::Diastolic, "90", "90", {}, VitalBox::Temperature},
      {"high diastolic, Yes, then above the systolic",
       VitalBox::Diastolic,
       "120",
       "160",
       {{kCorrect, vbYes}, {invalid, vbOK}},
       VitalBox::Systolic},
      {"a slash ends the systolic", VitalBox::Diastolic, "120/", "80", {}, VitalBox::Temperature},
      {"low temperature, No",
       VitalBox::Temperature,
       "",
       "36.9",
       {{"Is this Entry Correct ?", vbNo}},
       VitalBox::Temperature},
      {"low temperature, Yes",
       VitalBox::Temperature,
       "",
       "36.9",
       {{"Is this Entry Correct ?", vbYes}},
       VitalBox::RespiratoryRate},
      {"temperature in range", VitalBox::Temperature, "", "37.5", {}, VitalBox::RespiratoryRate},
      {"empty respiration passes", VitalBox::RespiratoryRate, "", "", {}, VitalBox::PulseRate},
      {"fast respiration, No", VitalBox::RespiratoryRate, "", "101", {{kCorrect, vbNo}}, VitalBox::RespiratoryRate},
      {"pulse on the bound", VitalBox::PulseRate, "", "110", {}, VitalBox::PulseRate, true},
      {"fast pulse, Yes", VitalBox::PulseRate, "", "111", {{kCorrect, vbYes}}, VitalBox::PulseRate, true},
      {"slow pulse, No", VitalBox::PulseRate, "", "49", {{kCorrect, vbNo}}, VitalBox::PulseRate},
  };
  frmFinal& f = tab();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every other box is cleared on each pass, so one case's values cannot leak into the next
    // check.
    fill(QString::fromLatin1(c.systolic), QString(), QString(), QString(), QString());
    box(c.box)->setText(QString::fromLatin1(c.value));
    // Expectations are queued in the order the messages must appear.
    for (const auto& [text, answer] : c.messages) {
      // INVALID ENTRY uses the application title and style 0. Its style is checked again after the
      // loop.
      if (text == invalid)
        script().expectMessage(text, forms::AppTitle(), 0, answer);
      else
        script().expectMessage(text, text.endsWith(QLatin1String(" ?")) ? QStringLiteral("Message") : "Confirmation",
                               vbQuestion, answer);
    }
    box(c.box)->setFocus();
    forms::SendKeys(QStringLiteral("{ENTER}"), box(c.box));
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(f.focusWidget(), c.toSave ? static_cast<QWidget*>(f.cmdSaveVitalSign) : box(c.focus))
        << (f.focusWidget() ? f.focusWidget()->objectName().toStdString() : "none");
    // Enter itself types nothing.
    EXPECT_EQ(box(c.box)->text(), QString::fromLatin1(c.value));
  }
  // Every INVALID ENTRY message shown must offer only OK.
  for (const forms::ShownMessage& m : script().messages())
    if (m.text == invalid) EXPECT_EQ(m.style, forms::vbOKOnly);
  // Every Enter check is made on the client, so the log must stay empty.
  EXPECT_TRUE(statements().isEmpty()) << "no check reaches the server";
}

TEST_F(VitalSignsTest, EnterOnSavePressesIt) {
  frmFinal& f = tab();
  // Counting the rows before the save makes the check independent of rows left over.
  const qsizetype before = stored().size();
  fill(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("37.5"), QStringLiteral("18"), QString());
  // The validation handler is registered before Enter reaches Save, since Save opens the dialog.
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  // Enter in the last box moves on to Save, and Enter there saves.
  box(VitalBox::PulseRate)->setText(QStringLiteral("88"));
  box(VitalBox::PulseRate)->setFocus();
  forms::SendKeys(QStringLiteral("{ENTER}"), box(VitalBox::PulseRate));
  ASSERT_EQ(f.focusWidget(), f.cmdSaveVitalSign);
  forms::SendKeys(QStringLiteral("{ENTER}"), f.cmdSaveVitalSign);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(stored().size(), before + 1);
  // A successful save empties all five boxes.
  EXPECT_EQ(boxes(), QStringList(5, QString()));
}

TEST_F(VitalSignsTest, BoxesTakeOnlyTheCharactersOfANumber) {
  frmFinal& f = tab();
  const struct {
    VitalBox box;
    const char* typed;
    const char* shown;
  } cases[] = {{VitalBox::Systolic, "1a2'0", "120"},
               {VitalBox::Diastolic, "8-0,", "80"},
               {VitalBox::Temperature, "3 7.x5", "37.5"},
               {VitalBox::RespiratoryRate, "1/8", "1/8"},
               {VitalBox::PulseRate, "+9e0", "90"}};
  for (const auto& c : cases) {
    box(c.box)->setFocus();
    forms::SendKeys(QString::fromLatin1(c.typed), box(c.box));
    EXPECT_EQ(box(c.box)->text(), c.shown) << c.typed;
  }
  // Tab still moves on from a box.
  box(VitalBox::Systolic)->setFocus();
  // Tab must still move the focus, even though the filter drops other control keys.
  forms::SendKeys(QStringLiteral("{TAB}"), box(VitalBox::Systolic));
  EXPECT_EQ(f.focusWidget(), box(VitalBox::Diastolic));
}

TEST_F(VitalSignsTest, SaveSendsTheReadingUnderTheValidatedUserAtTheServersTimeAndReloads) {
  startLog();
  struct Case {
    const char* name;
    QStringList typed;  // systolic, diastolic, temperature, respiration, pulse
    QString call;
    QString stored;
    QStringList listed;
  };
  // Arguments go id, time, blood pressure, temperature, pulse, respiration, user. Blood pressure
  // is systolic + "/" + diastolic, so an empty diastolic sends "120/". Empty optional boxes go as
  // ''. Blanks around typed values (" 80", "18 ") are dropped before sending.
  const Case cases[] = {
      {"a whole reading",
       {"120", " 80", "37.5", "18", "88"},
       "STATION..Nurse_UpdateVitalSigns '900101','05/04/2026 03:42:07 PM','120/80','37.5','88','18','2001'",
       "900101|2026-05-04 15:42:07|120/80|37.5|88|18|2001",
       {"5/4/2026 3:42:07 PM", "120/80", "37.5", "18", "88", "2001"}},
      {"only the required boxes",
       {"120", "", "38", "", ""},
       "STATION..Nurse_UpdateVitalSigns '900101','05/04/2026 03:42:07 PM','120/','38','','','2001'",
       "900101|2026-05-04 15:42:07|120/|38|||2001",
       {"5/4/2026 3:42:07 PM", "120/", "38", "", "", "2001"}},
      {"blanks around a pasted number are not kept",
       {"120", "80", " 37", "18 ", " 88"},
       "STATION..Nurse_UpdateVitalSigns '900101','05/04/2026 03:42:07 PM','120/80','37','88','18','2001'",
       "900101|2026-05-04 15:42:07|120/80|37|88|18|2001",
       {"5/4/2026 3:42:07 PM", "120/80", "37", "18", "88", "2001"}},
  };
  frmFinal& f = tab();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptying the table on each pass leaves stored() with just this case's row.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
    fill(c.typed[0], c.typed[1], c.typed[2], c.typed[3], c.typed[4]);
    // The clock is set for the save and moved to 16:00 right after, so a stored 15:42:07 proves
    // the time came from the GETDATE read during the save.
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 42, 7)));
    validateAs(QStringLiteral("2001"), QStringLiteral("super"));
    // Clearing the log after staging means only the save's own statements are examined.
    clearLog();
    f.cmdSaveVitalSign->click();
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(16, 0)));

    const QStringList log = statements();
    const qsizetype call = log.indexOf(c.call);
    // Requiring at least index 2 keeps log[call - 2] inside the list.
    ASSERT_GE(call, 2) << log.join(QLatin1Char('\n')).toStdString();
    // The order is: read the server time, open the transaction, call the procedure, commit.
    EXPECT_EQ(log[call - 2], "select GETDATE() AS Tdate");
    EXPECT_EQ(log[call - 1], "BEGIN TRANSACTION");
    EXPECT_EQ(log.value(call + 1), "COMMIT TRANSACTION");
    // Exactly one reload must follow the call.
    EXPECT_EQ(listLoads(log.mid(call)), 1);
    EXPECT_EQ(stored(), QStringList{c.stored});
    EXPECT_EQ(boxes(), QStringList(5, QString()));
    EXPECT_EQ(f.focusWidget(), box(VitalBox::Systolic));
    ASSERT_EQ(list().Rows(), 2);
    EXPECT_EQ(row(list(), 1), c.listed);
    EXPECT_TRUE(f.cmdPrintVitalSigns->isEnabled());
  }
  // No message may appear across all three saves.
  EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(VitalSignsTest, SaveNeedsSystolicTemperatureAndAValidatedUser) {
  startLog();
  frmFinal& f = tab();
  // A missing systolic stops the save, and so does a temperature that is only a blank, since
  // blanks are not kept. In both cases the boxes stay as typed.
  const QString incomplete = QStringLiteral("Can't save incomplete Vital Signs.");
  // A missing required value: told, nothing asked or sent.
  for (const QStringList& typed :
       {QStringList{"", "80", "37", "18", "80"}, QStringList{"120", "80", " ", "18", "80"}}) {
    fill(typed[0], typed[1], typed[2], typed[3], typed[4]);
    script().expectMessage(incomplete, QStringLiteral("Notification"), vbInformation, vbOK);
    f.cmdSaveVitalSign->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(boxes(), typed);
  }
  // The validation given up or refused: nothing saved, the reading kept; the validation is asked once.
  fill("120", "80", "37", "18", "80");
  // Giving up with Esc saves nothing and shows no message. A wrong access code then gives the
  // unauthorized message.
  giveUpValidation();
  f.cmdSaveVitalSign->click();
  EXPECT_TRUE(script().verifyDone());
  script().expectMessage(core::UnauthorizedUserMessage(), QStringLiteral("Notification"), vbInformation, vbOK);
  validateAs(QStringLiteral("1001"), QStringLiteral("wrong"));
  f.cmdSaveVitalSign->click();
  EXPECT_TRUE(script().verifyDone());
  // One dialog per click makes two, so each click asked for validation once.
  EXPECT_EQ(script().modalWindows().size(), 2);
  EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_UpdateVitalSigns")).isEmpty());
  // The transaction never starts when validation fails.
  EXPECT_TRUE(statements().filter(QStringLiteral("TRANSACTION")).isEmpty());
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(boxes(), (QStringList{"120", "80", "37", "18", "80"}));
}

// Her keys as she types a reading: each box's text, then Tab to the next (an
// empty text leaves the box as it is).
void typeWithTabs(frmFinal& f, const QStringList& texts) {
  // Each text goes into whatever box currently has the focus, so the Tab presses decide where the
  // next text lands.
  f.txtBloodPressure[0]->setFocus();
  for (const QString& text : texts) {
    QWidget* box = f.focusWidget();
    if (!text.isEmpty()) forms::SendKeys(text, box);
    QTest::keyClick(box, Qt::Key_Tab);
  }
}

// Enter on Save, where Tab from the last box takes her.
void pressSave(frmFinal& f) {
  // Tab from the pulse box is the way a nurse reaches Save. Return is then pressed on the button
  // itself.
  if (f.focusWidget() != f.cmdSaveVitalSign) {
    f.txtPulserate->setFocus();
    QTest::keyClick(f.txtPulserate, Qt::Key_Tab);
  }
  ASSERT_EQ(f.focusWidget(), f.cmdSaveVitalSign);
  QTest::keyClick(f.cmdSaveVitalSign, Qt::Key_Return);
}

TEST_F(VitalSignsTest, SaveRefusesABoxThatHoldsNoNumberAndLeavesHerKeysInIt) {
  startLog();
  const struct {
    const char* name;
    QStringList typed;  // by keys, Tab after each box
    VitalBox refused;
    const char* message;
  } cases[] = {
      {"a second point in the temperature",
       {"12", "999", "1.2.3", "", "100"},
       VitalBox::Temperature,
       "The temperature is not a number."},
      {"a slash in the temperature", {"120", "80", "37/5", "18", "80"}, VitalBox::Temperature,
       "The temperature is not a number."},
      {"a point alone for the pulse", {"120", "80", "37", "18", "."}, VitalBox::PulseRate,
       "The pulse rate is not a number."},
      {"a slash in the respiratory rate", {"120", "80", "37", "1/8", "80"}, VitalBox::RespiratoryRate,
       "The respiratory rate is not a number."},
      {"a slash in the systolic box", {"12/", "80", "37", "18", "80"}, VitalBox::Systolic,
       "The systolic blood pressure is not a number."},
      {"a point alone for the diastolic", {"120", ".", "37", "18", "80"}, VitalBox::Diastolic,
       "The diastolic blood pressure is not a number."},
  };
  frmFinal& f = tab();
  // Each message stands on screen and goes, as hers does, handing the focus back as it goes.
  script().setShowsMessageBoxes(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fill({}, {}, {}, {}, {});
    // Tab passes every box unasked.
    typeWithTabs(f, c.typed);
    EXPECT_TRUE(script().messages().isEmpty());
    script().expectMessage(QString::fromLatin1(c.message), QStringLiteral("Notification"), vbInformation, vbOK);
    pressSave(f);
    EXPECT_TRUE(script().verifyDone());
    // A refused box stops the save before validation is asked.
    EXPECT_TRUE(script().modalWindows().isEmpty()) << "no sign-in";
    EXPECT_EQ(f.focusWidget(), box(c.refused));
    EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_UpdateVitalSigns")).isEmpty());
    EXPECT_TRUE(stored().isEmpty());
    // Her next keys replace what the box held.
    forms::SendKeys(QStringLiteral("9"), f.focusWidget());
    EXPECT_EQ(box(c.refused)->text(), "9");
    // The script is reset so that expectations and messages do not carry into the next case.
    script().reset();
  }
  // The first such box in the tab order is named first; Enter refuses it too.
  fill(QStringLiteral("120"), QStringLiteral("80"), QStringLiteral("3/7"), QStringLiteral("1.8."), QString());
  script().expectMessage(QStringLiteral("The temperature is not a number."), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  f.txtTemperature->setFocus();
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtTemperature);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(f.focusWidget(), f.txtTemperature);
}

TEST_F(VitalSignsTest, SaveAsksWhatEnterDidNotAndNotWhatSheConfirmed) {
  frmFinal& f = tab();
  script().setShowsMessageBoxes(true);
  const QString temperatureQuestion = QStringLiteral("Is this Entry Correct ?");
  // Every box left by Tab: the systolic and the diastolic lie outside their ranges.
  typeWithTabs(f, {"12", "999", "37", "", "100"});
  EXPECT_TRUE(script().messages().isEmpty());
  script().expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  // No to the first question stops at the systolic box, and validation is never reached.
  EXPECT_EQ(f.focusWidget(), box(VitalBox::Systolic));
  EXPECT_TRUE(script().modalWindows().isEmpty());
  EXPECT_TRUE(stored().isEmpty());

  // Yes to the systolic, No to the diastolic: she is left in the diastolic box.
  script().expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  script().expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(f.focusWidget(), box(VitalBox::Diastolic));
  EXPECT_TRUE(stored().isEmpty());

  // The systolic she confirmed is not asked again; the diastolic is, and Yes saves.
  script().expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  // The save stamps the SetUp clock's 15:00:00. The stored "12/999" shows it went through with the
  // diastolic above the systolic.
  EXPECT_EQ(stored(), QStringList{"900101|2026-05-04 15:00:00|12/999|37|100||1001"});
  EXPECT_EQ(boxes(), QStringList(5, QString()));

  // A temperature confirmed on Enter is not asked at Save; one changed after it is.
  script().reset();
  // Two Tabs leave the focus in the temperature box, where 36 (below 37) is typed and confirmed
  // with Enter.
  typeWithTabs(f, {"120", "80"});
  forms::SendKeys(QStringLiteral("36"), f.txtTemperature);
  script().expectMessage(temperatureQuestion, QStringLiteral("Message"), vbQuestion, vbYes);
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtTemperature);
  EXPECT_TRUE(script().verifyDone());
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(stored().size(), 2);
  EXPECT_EQ(stored().value(1), "900101|2026-05-04 15:00:00|120/80|36|||1001");

  // The same confirmed temperature is edited after its Yes, so Save asks again. No keeps the focus
  // there and adds no row.
  script().reset();
  typeWithTabs(f, {"120", "80"});
  forms::SendKeys(QStringLiteral("36"), f.txtTemperature);
  script().expectMessage(temperatureQuestion, QStringLiteral("Message"), vbQuestion, vbYes);
  forms::SendKeys(QStringLiteral("{ENTER}"), f.txtTemperature);
  f.txtTemperature->setFocus();
  forms::SendKeys(QStringLiteral("{BACKSPACE}5"), f.txtTemperature);
  script().expectMessage(temperatureQuestion, QStringLiteral("Message"), vbQuestion, vbNo);
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(f.focusWidget(), f.txtTemperature);
  EXPECT_EQ(stored().size(), 2);

  // A reading inside every range saves at once.
  script().reset();
  // Leftover texts are cleared before typing a reading that lies inside every range.
  fill({}, {}, {}, {}, {});
  typeWithTabs(f, {"120", "80", "37.5", "18", "88"});
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_EQ(stored().size(), 3);
}

// Two values left by Tab outside their ranges: each question at Save comes up
// with her keys in the box it asks about, its text chosen, as Enter there
// would have asked it; no box asked before still looks chosen.
TEST_F(VitalSignsTest, EachQuestionAtSaveComesUpWithHerKeysInTheBoxItMeans) {
  frmFinal& f = tab();
  // Waiting for activation makes the focus checks reflect real window focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // Each question stands on screen over the chart as hers does, and goes.
  script().setShowsMessageBoxes(true);
  const VitalBox all[] = {VitalBox::Systolic, VitalBox::Diastolic, VitalBox::Temperature, VitalBox::RespiratoryRate,
                          VitalBox::PulseRate};
  // Only `b` looks chosen, all of it.
  auto onlyChosen = [&](VitalBox b) {
    EXPECT_EQ(box(b)->selectedText(), box(b)->text()) << "her next key is to replace the value asked about";
    for (VitalBox other : all)
      if (other != b) EXPECT_FALSE(box(other)->hasSelectedText()) << "a box asked before still looks chosen";
  };
  // Her keys in the box, as the question comes up.
  auto herKeysIn = [&](VitalBox b) {
    // b is captured by value because the closure runs later, when the message shows, after this
    // call has returned.
    return [&, b] {
      EXPECT_EQ(f.focusWidget(), box(b));
      onlyChosen(b);
    };
  };
  // Systolic 11 or 12 and pulse 250 or 260 lie outside their ranges. The values between them pass.
  typeWithTabs(f, {"12", "80", "37", "", "250"});
  ASSERT_TRUE(script().messages().isEmpty());

  // No to the second: she is left in the pulse-rate box, its frame drawn, nothing saved.
  script()
      .expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbYes)
      .whenShown(herKeysIn(VitalBox::Systolic));
  script()
      .expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbNo)
      .whenShown(herKeysIn(VitalBox::PulseRate));
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(f.focusWidget(), box(VitalBox::PulseRate));
  onlyChosen(VitalBox::PulseRate);
  // Waiting for the chart to be active again makes QApplication::focusWidget reflect the chart
  // once the boxes have closed.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(QApplication::focusWidget(), box(VitalBox::PulseRate));
  EXPECT_TRUE(testsupport::DrawsItsFocusFrame(*box(VitalBox::PulseRate)));
  EXPECT_TRUE(script().modalWindows().isEmpty());
  EXPECT_TRUE(stored().isEmpty());

  // Another reading, Yes to each question: her keys go from box to box, then
  // back to Save as she signs in, no box left looking chosen.
  script().reset();
  fill({}, {}, {}, {}, {});
  typeWithTabs(f, {"11", "80", "37", "", "260"});
  script()
      .expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbYes)
      .whenShown(herKeysIn(VitalBox::Systolic));
  script()
      .expectMessage(kCorrect, QStringLiteral("Confirmation"), vbQuestion, vbYes)
      .whenShown(herKeysIn(VitalBox::PulseRate));
  // By the time validation comes up the focus is back on Save and no box is selected.
  script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QWidget& w) {
    EXPECT_EQ(f.focusWidget(), f.cmdSaveVitalSign);
    for (VitalBox b : all) EXPECT_FALSE(box(b)->hasSelectedText());
    auto& d = static_cast<frmTransaction_UserValidation&>(w);
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
  pressSave(f);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(stored(), QStringList{"900101|2026-05-04 15:00:00|11/80|37|260||1001"});
}

TEST_F(VitalSignsTest, AFailureInsideTheSaveLeavesNoReadingAndTheBoxesFilled) {
  startLog();
  frmFinal& f = tab();
  // The insert into the table fails with the given text until serverWell() restores normal
  // service.
  failAfter("INSERT", "STATION.tbNurseVitalSigns", "disk full while saving");
  fill("120", "80", "37", "18", "80");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSaveVitalSign->click();
  serverWell();

  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while saving"))) << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QLatin1String("Please notify your IT department.")))
      << reportedError.toStdString();
  // Checked together with a rollback being the last statement and no reload following it.
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(statements().last(), "ROLLBACK TRANSACTION");
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(boxes(), (QStringList{"120", "80", "37", "18", "80"}));
  EXPECT_EQ(listLoads(statements()), 0);

  // A retry once the server is well again saves the kept reading.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSaveVitalSign->click();
  EXPECT_EQ(stored().size(), 1);
  EXPECT_EQ(list().TextMatrix(1, 2), "120/80");
}

TEST_F(VitalSignsTest, ExitLeavesTheChartAndRefreshReloads) {
  startLog();
  frmFinal& f = tab();
  add(kAdmission, QStringLiteral("2026-05-04 14:00:00"), "150/95", "35.8", "118", "24", "1001");
  fill("1", "2", "3", "4", "5");
  // Refresh reloads the list and also empties the typed boxes.
  f.cmdVitalExit[1]->click();
  EXPECT_EQ(listLoads(statements()), 1);
  EXPECT_EQ(list().TextMatrix(1, 2), "150/95");
  EXPECT_EQ(boxes(), QStringList(5, QString()));
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), QStringLiteral("Confirmation"),
                         vbQuestion, vbNo);
  // Exit asks before closing, and No leaves the chart loaded.
  f.cmdVitalExit[0]->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());
}

// --- Printing ----------------------------------------------------------------------------

class VitalSignsPrintTest : public VitalSignsTest {
 protected:
  QList<report::ReportView*> viewers() {
    QList<report::ReportView*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      // Only visible windows named frmReportViewer count, and each must carry the report's title.
      if (w->objectName() != QLatin1String("frmReportViewer") || !w->isVisible()) continue;
      EXPECT_EQ(w->windowTitle(), QStringLiteral("Vital Signs"));
      if (auto* view = w->findChild<report::ReportView*>()) found << view;
    }
    return found;
  }
};

TEST_F(VitalSignsPrintTest, PrintShowsTheAdmissionsReadingsWithTheHeadersEightValues) {
  // Readings are added out of time order, with one for 900105, to check sorting and filtering on
  // the printed sheet.
  add(kAdmission, QStringLiteral("2026-05-04 14:30:00"), "120/", "37.0", "84", "18", "1001");
  add(kAdmission, QStringLiteral("2026-05-04 14:00:00"), "150/95", "35.8", "118", "24", "1001");
  add(kAdmission, QStringLiteral("2026-05-04 14:15:00"), "132/84", "36.5", "98", "20", "2001");
  add(QStringLiteral("900105"), QStringLiteral("2026-05-04 14:05:00"), "210/120", "38.2", "108", "22", "1001");
  frmFinal& f = tab();
  // Header texts that do not move with the day the station was made.
  f.txtDateAdmitted->setText(QStringLiteral("5/2/2026 8:00:00 AM"));
  f.txtAge->setText(QStringLiteral("65"));
  f.cmdPrintVitalSigns->click();
  const auto shown = viewers();
  ASSERT_EQ(shown.size(), 1);
  report::ReportView* view = shown[0];
  EXPECT_FALSE(view->groupTreeVisible());
  const report::ReportPtr r = view->report();
  EXPECT_TRUE(r->path().endsWith(QLatin1String("Vital Signs.rpt"))) << r->path().toStdString();
  QStringList values;
  for (const report::ParameterField& p : r->ParameterFields()) values << p.value.toString();
  // Eight parameters in this order. The admission id appears twice.
  EXPECT_EQ(values, (QStringList{"900101", "DELA CRUZ, JUAN SANTOS", "5/2/2026 8:00:00 AM", "900101", "900001", "RR-01",
                                 "M", "65"}));

  // The sheet: the heading, the patient's lines and the admission's readings in time order.
  r->setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(15, 5)));
  const QString text = r->renderText();
  const QString refPath = testsupport::SourceDir() + QStringLiteral("/tests/chart/ref/Vital Signs.txt");
  // With this variable set, the reference is rewritten from this run, and the comparison below
  // then matches it.
  if (qEnvironmentVariableIsSet("RRS_UPDATE_REFERENCE")) {
    QFile out(refPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
  }
  const QString pdfDir = qEnvironmentVariable("RRS_REPORT_PDF_DIR");
  // Writes a PDF only when a folder is named and can be created.
  if (!pdfDir.isEmpty() && QDir().mkpath(pdfDir))
    r->renderPdf(QDir(pdfDir).filePath(QStringLiteral("Vital Signs.pdf")));
  QFile ref(refPath);
  ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << refPath.toStdString();
  EXPECT_EQ(text.toStdString(), QString::fromUtf8(ref.readAll()).toStdString());
  // By time, 150/95 at 14:00 comes before 132/84 at 14:15, which comes before 120/ at 14:30.
  const qsizetype first = text.indexOf(QStringLiteral("150/95"));
  EXPECT_GT(first, 0);
  EXPECT_LT(first, text.indexOf(QStringLiteral("132/84")));
  EXPECT_LT(text.indexOf(QStringLiteral("132/84")), text.indexOf(QStringLiteral("120/ ")));
  // The other admission's reading must not appear on the sheet.
  EXPECT_FALSE(text.contains(QStringLiteral("210/120")));
}

TEST_F(VitalSignsPrintTest, AMissingTemplateIsReported) {
  add(kAdmission, QStringLiteral("2026-05-04 14:00:00"), "150/95", "35.8", "118", "24", "1001");
  frmFinal& f = tab();
  // Pointing the program folder at a missing path makes loading the report template fail. That is
  // reported, and no viewer stays open.
  modGlobals::SetProgramFolder(QStringLiteral("/nowhere"));
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  f.cmdPrintVitalSigns->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(viewers().isEmpty());
}

}  // namespace

}  // namespace vitalsigns_test
