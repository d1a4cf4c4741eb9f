// The chart's list of other departments: the gate of a click (right,
// clearance, closed account, cash basis) with each message's text, icon and
// title, the window each department opens and what it is handed, and the
// entry put back unchecked; for an in-patient and an out-patient chart.

#include <sqlite3.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/modGlobals.h"
#include "core/rights.h"
#include "orderentry_fixture.h"
#include "platform/engine/engine.h"
#include "platform/forms/msgbox.h"

namespace otherdepartments_test {
namespace {

using charttest::OrderEntryTest;
using controls::CheckList;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;

QString L(const char* text) { return QString::fromLatin1(text); }
QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// Title expected on the closed-account, clearance and missing-right boxes. The cash-basis refusal
// is checked against the title "Notification" instead.
const QString kMessage = QStringLiteral("Message");
// Compared as the whole text of the box, so the space before the first period and the wording must
// stay exactly as written here.
const QString kAccountClosed = QStringLiteral(
    "The patient's account has already been closed . If you have charges to make, notify the Billing staff "
    "immediately for further instructions.");

// One department whose click opens its own modal pick-list window. The fields give its code in the
// list, the window's object name, its expected title, the line edit that must receive the entry's
// text, and the exit button that closes it. The last two give the cash-basis column and the
// refusal text that column triggers.
struct PickDepartment {
  const char* code;
  const char* window;
  const char* caption;
  const char* box;
  const char* exit;
  const char* flag;  // the admission's cash-basis column; nullptr: none tested
  // Null exactly when flag is null; the cash-basis test only reads it for rows that have a flag.
  const char* cashBasis;
};

// The order matters: the out-patient test takes the CT refusal text as element 1. NE comes last,
// without a flag, so every loop over this table also covers the one pick-list department that cash
// basis never refuses.
const PickDepartment kPickDepartments[] = {
    {"PT", "frmPTFile", "PTExaminations", "txtPtDept", "cmdPTExit", "OkeyPT",
     "The patient's account has been placed under cash basis for ( Physical Therapy Charges ) by the Billing "
     "Officer. Please advice the patient/watcher to see the Billing staff immediately for further instructions"},
    {"CT", "frmCTfile", "CT Scan Examinations", "txtCtdept", "cmdCtexit", "OkeyCT",
     "The patient's account has been placed under cash basis for ( CT Scan Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
    {"PA", "frmRTfile", "Pulmonary Examinations", "txtRTdept", "cmdRTExit", "OkeyRTS",
     "The patient's account has been placed under cash basis for ( Pulmonary Charges ) by the Billing Officer. "
     "Please advise the patient/watcher to see the Billing staff immediately for further instructions"},
    {"AU", "frmAudio", "Audiometry Examinations", "txtAUDept", "cmdAUexit", "OkeyAU",
     "The patient's account has been placed under cash basis for ( Audiometry Charges ) by the Credit & Collection "
     "Officer. Please refer to Credit & Collection Department for further instructions."},
    {"NU", "frmNuclear", "Nuclear Medicine Examinations", "txtNUDept", "cmdNUexit", "OkeyNU",
     "The patient's account has been placed under cash basis for ( Nuclear Charges ) by the Billing Officer. "
     "Please advice the patient/watcher to see the Billing staff immediately for further instructions"},
    {"HS", "frmHeart", "Heart Station Examinations", "txtHSDept", "cmdHSexit", "OkeyHS",
     "The patient's account has been placed under cash basis for ( Heart Station/Cardio Charges ) by the Billing "
     "Officer. Please advise the patient/watcher to see the Billing staff immediately for further instructions."},
    {"NE", "frmNeuRoExams", "Neurology Examinations", "txtNEDept", "cmdNEexit", nullptr, nullptr},
};

// Works on the chart of the list of other departments, lstListOthers, and finds entries by their
// department code rather than by position.
class OtherDepartmentsTest : public OrderEntryTest {
 protected:
  // The entry of a revenue code.
  int entry(frmFinal& f, const QString& code) {
    // A linear search that matches the Dept of each entry's exam item against the code. When
    // nothing matches it records a non-fatal failure and returns -1, so the caller goes on with
    // that index.
    for (int i = 0; i < f.lstListOthers->ListCount(); ++i)
      if (core::ExamItemOf(*f.lstListOthers, i).Dept == code) return i;
    ADD_FAILURE() << "no entry " << code.toStdString();
    return -1;
  }
  // Checked means selected in the check list. A click is what runs the gate; setting the selection
  // directly bypasses it.
  bool isChecked(frmFinal& f, const QString& code) { return f.lstListOthers->Selected(entry(f, code)); }
  // Acts as the user's click, so everything the chart does on a click (messages, windows,
  // unchecking) runs within this call.
  void click(frmFinal& f, const QString& code) { f.lstListOthers->clickItem(entry(f, code)); }

  void setFlag(const QString& table, const QString& id, const char* flag, const QVariant& value) {
    // The table and column are spliced into the statement text, and only the value and IDNum are
    // bound. Callers pass fixed names from this file only.
    exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE IDNum = ?").arg(table, L(flag)), {value, id});
  }
  // Sets every tested cash-basis column of admission 900101 to one value. NE is skipped because it
  // has no column.
  void setAdmissionFlags(const QVariant& value) {
    for (const PickDepartment& d : kPickDepartments)
      if (d.flag) setFlag(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("900101"), d.flag, value);
  }

  // A fake typed request window: what it was handed, in the order set.
  void registerRequestWindow() {
    // Stands in for the typed request window. It keeps each handover and counts the checked
    // entries at the moment the window opens, which proves the entry was still checked while it
    // was shown.
    forms::Set(chart::windows::frmRequest, [this](frmFinal& f, const chart::HandOver& h) {
      requested.push_back(h);
      checkedWhileOpen = f.lstListOthers->SelCount();
    });
  }
  // Cleared by each case that reads it, so its size counts the opens of one click.
  std::vector<chart::HandOver> requested;
  // -1 means the request window never opened.
  int checkedWhileOpen = -1;
};

TEST_F(OtherDepartmentsTest, EachPickListDepartmentOpensItsListWithTheEntryInItsBox) {
  frmFinal& f = open(QStringLiteral("900101"));
  for (const PickDepartment& d : kPickDepartments) {
    const QString code = L(d.code);
    const QString text = f.lstListOthers->List(entry(f, code));
    QString seenBox, seenCaption;
    bool checkedWhileShown = false;
    // Runs when the named window is shown modally. It captures the box text, the title and the
    // entry's check state, then presses the exit button so that the click returns.
    script().onModal(L(d.window), [&](QWidget& w) {
      seenBox = w.findChild<QLineEdit*>(L(d.box))->text();
      seenCaption = w.windowTitle();
      checkedWhileShown = isChecked(f, code);
      w.findChild<QPushButton*>(L(d.exit))->click();
    });
    click(f, code);
    // Fails if the scripted modal window was never shown.
    EXPECT_TRUE(script().verifyDone()) << d.code;
    EXPECT_EQ(seenBox, text) << d.code;
    EXPECT_EQ(seenCaption, L(d.caption)) << d.code;
    EXPECT_TRUE(checkedWhileShown) << d.code;
    // Its Close put the entry back, unchecked at its place, its data kept.
    EXPECT_FALSE(isChecked(f, code)) << d.code;
    EXPECT_EQ(f.lstListOthers->List(entry(f, code)), text) << d.code;
    // The pick-list window is looked up after its close: it must still exist, only hidden.
    QWidget* window = chart::PickListWindow(L(d.window));
    EXPECT_FALSE(window->isVisible()) << "hidden, still loaded: " << d.code;
  }
  // After every pick-list department has been opened and closed, no entry is left checked.
  EXPECT_EQ(f.lstListOthers->SelCount(), 0);
}

TEST_F(OtherDepartmentsTest, TypedDepartmentsOpenTheRequestWindowAndComeBackUnchecked) {
  registerRequestWindow();
  frmFinal& f = open(QStringLiteral("900101"));
  // MR's caption keeps 100 trailing blanks and is compared exactly.
  const struct {
    const char* code;
    QString caption;
  } cases[] = {
      {"MI", QStringLiteral("MRI Request Entry")},
      {"WC", QStringLiteral("Centre for Women Request Entry")},
      {"MR", QStringLiteral("MAGNETIC RESONANCE IMAGING") + blanks(100)},
  };
  for (const auto& c : cases) {
    // Cleared before each click, so a size of 1 proves a single handover per click.
    requested.clear();
    click(f, L(c.code));
    ASSERT_EQ(requested.size(), 1u) << c.code;
    EXPECT_EQ(requested[0].caption, c.caption) << c.code;
    EXPECT_EQ(requested[0].department, L(c.code)) << c.code;
    EXPECT_TRUE(requested[0].modal);
    // 1 means only the clicked entry was checked while the window was open.
    EXPECT_EQ(checkedWhileOpen, 1) << c.code;
    EXPECT_FALSE(isChecked(f, L(c.code))) << c.code;
  }
  EXPECT_TRUE(script().messages().isEmpty());

  // A code the table does not know is named by its entry, the blanks kept.
  const QString oxygen = core::OtherDepartmentItem(QStringLiteral("OXYGEN"), QStringLiteral("OX"));
  EXPECT_EQ(chart::RequestCaption(QStringLiteral("OX"), oxygen), QStringLiteral("OXYGEN") + blanks(100));
  EXPECT_EQ(chart::DepartmentTitle(QStringLiteral("OX"), oxygen), QStringLiteral("OXYGEN") + blanks(100));
  EXPECT_EQ(chart::DepartmentTitle(QStringLiteral("MI"), oxygen), QStringLiteral("MAGNETIC RESONANCE IMAGING"));
}

TEST_F(OtherDepartmentsTest, WithoutTheRequestWindowTheEntryComesBackAtOnce) {
  frmFinal& f = open(QStringLiteral("900101"));
  // No request window is registered in this test, so the click only unchecks the entry.
  click(f, QStringLiteral("WC"));
  EXPECT_FALSE(isChecked(f, QStringLiteral("WC")));
  EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(OtherDepartmentsTest, CashBasisRefusesAPickListButNeverNeurology) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Both 0 and NULL in the admission's column count as cash basis, so each pass repeats every
  // department.
  for (const QVariant& flag : {QVariant(0), QVariant()}) {
    setAdmissionFlags(flag);
    for (const PickDepartment& d : kPickDepartments) {
      const QString code = L(d.code);
      // Neurology has no cash-basis column, so it is expected to open its window under either
      // value.
      if (!d.flag) {
        script().onModal(L(d.window), [&](QWidget& w) { w.findChild<QPushButton*>(L(d.exit))->click(); });
      } else {
        // Expected as the exact text with the "Notification" title, the exclamation icon and a
        // lone OK button.
        script().expectMessage(L(d.cashBasis), QStringLiteral("Notification"), vbExclamation, vbOK);
      }
      click(f, code);
      EXPECT_TRUE(script().verifyDone()) << d.code;
      EXPECT_FALSE(isChecked(f, code)) << d.code;
      // The refusal went through the department box, which holds the entry.
      EXPECT_EQ(chart::PickListWindow(L(d.window))->findChild<QLineEdit*>(L(d.box))->text(),
                f.lstListOthers->List(entry(f, code)))
          << d.code;
    }
  }
}

TEST_F(OtherDepartmentsTest, AClearedDepartmentIsRefusedWithItsTitle) {
  registerRequestWindow();
  frmFinal& f = open(QStringLiteral("900101"));
  const struct {
    const char* code;
    const char* message;
  } cases[] = {
      {"CT",
       "Patient is already cleared by (CT-Scan  Department). If you have requests to make, notify the Billing staff "
       "immediately for further instructions....."},
      {"HS",
       "Patient is already cleared by (Heart Station Department). If you have requests to make, notify the Billing "
       "staff immediately for further instructions....."},
      {"MR",
       "Patient is already cleared by (MAGNETIC RESONANCE IMAGING Department). If you have requests to make, notify "
       "the Billing staff immediately for further instructions....."},
  };
  for (const auto& c : cases) {
    // One clearance row per case, each for its own code. Rows from earlier cases stay in place but
    // do not touch later codes.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                        "VALUES ('900101', ?, '2026-05-04 08:00:00', '2001')"),
         {L(c.code)});
    // The department is named by its title, so MR appears without its padding and CT as "CT-Scan"
    // with two spaces before "Department".
    script().expectMessage(L(c.message), kMessage, vbInformation, vbOK);
    click(f, L(c.code));
    EXPECT_TRUE(script().verifyDone()) << c.code;
    EXPECT_FALSE(isChecked(f, L(c.code))) << c.code;
  }
  // A cleared department is refused before its request window could open.
  EXPECT_TRUE(requested.empty());
}

TEST_F(OtherDepartmentsTest, AClosedAccountLeavesTheEntryCheckedUntilTheNextClick) {
  // Billing date is set before the chart opens, closing the in-patient account.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 09:00:00' WHERE IDNum = '900101'"));
  frmFinal& f = open(QStringLiteral("900101"));
  script().expectMessage(kAccountClosed, kMessage, vbExclamation, vbOK);
  click(f, QStringLiteral("CT"));
  // The first refusal leaves the entry checked.
  EXPECT_TRUE(isChecked(f, QStringLiteral("CT")));
  // The second click also shows the message, and only then is the entry unchecked.
  script().expectMessage(kAccountClosed, kMessage, vbExclamation, vbOK);
  click(f, QStringLiteral("CT"));
  EXPECT_FALSE(isChecked(f, QStringLiteral("CT")));
}

TEST_F(OtherDepartmentsTest, WithoutTheRightEveryClickIsRefused) {
  registerRequestWindow();
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  // The guest's rights are replaced with a set lacking the request-exams right. CT is clicked
  // twice so the refusal is shown on every click, not just the first.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = '3001'"));
  exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('3001', '3|10|')"));
  frmFinal& f = open(QStringLiteral("900101"));
  for (const char* code : {"CT", "MI", "CT"}) {
    script().expectMessage(core::Refusal::RequestExams, kMessage, vbInformation, vbOK);
    click(f, L(code));
    EXPECT_TRUE(script().verifyDone()) << code;
    EXPECT_FALSE(isChecked(f, L(code))) << code;
  }
  EXPECT_TRUE(requested.empty());
}

TEST_F(OtherDepartmentsTest, UncheckingAnEntryDoesNothingMore) {
  registerRequestWindow();
  frmFinal& f = open(QStringLiteral("900101"));
  for (const char* code : {"CT", "MI", "NE"}) {
    // The entry is pre-checked without a click and the log cleared, so only the unchecking click's
    // effects are observed.
    f.lstListOthers->setSelected(entry(f, L(code)), true);
    clearLog();
    click(f, L(code));
    EXPECT_FALSE(isChecked(f, L(code))) << code;
  }
  EXPECT_TRUE(requested.empty());
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_TRUE(script().modalWindows().isEmpty());
}

TEST_F(OtherDepartmentsTest, AnOutPatientChartReadsItsOwnVisit) {
  // The patient search component last held a billed admission with CT on cash
  // basis; the visit's own state decides.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyCT = 0 WHERE IDNum = '900104'"));
  selectPatient(QStringLiteral("900104"));
  frmFinal& f = open(QStringLiteral("900201B"));
  script().onModal(QStringLiteral("frmCTfile"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdCtexit"))->click(); });
  click(f, QStringLiteral("CT"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, QStringLiteral("CT")));

  // The visit's own flag, then its own billing date.
  setFlag(QStringLiteral("PATIENT_DATA..tbOutPatient"), QStringLiteral("900201B"), "OkeyCT", QVariant());
  script().expectMessage(L(kPickDepartments[1].cashBasis), QStringLiteral("Notification"), vbExclamation, vbOK);
  click(f, QStringLiteral("CT"));
  EXPECT_TRUE(script().verifyDone());
  // The visit's own billing date closes the account. As for an admission, the refusal leaves the
  // entry checked.
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET BillingDate = '2026-05-04 09:00:00' "
                     "WHERE IDNum = '900201B'"));
  script().expectMessage(kAccountClosed, kMessage, vbExclamation, vbOK);
  click(f, QStringLiteral("CT"));
  EXPECT_TRUE(isChecked(f, QStringLiteral("CT")));
}

TEST_F(OtherDepartmentsTest, AFailingServerCallIsReportedAndTheEntryPutBack) {
  frmFinal& f = open(QStringLiteral("900101"));
  // The embedded SQLite backend is reached to drop the clearance table below the engine. In the
  // SQLite store that table's name has a single dot.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), "DROP TABLE \"STATION.tbNurseDepartmentClearance\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Matches on part of the text only.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  click(f, QStringLiteral("CT"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(f, QStringLiteral("CT")));
  // The failure is reported before any department window opens.
  EXPECT_TRUE(script().modalWindows().isEmpty());
}

}  // namespace

}  // namespace otherdepartments_test
