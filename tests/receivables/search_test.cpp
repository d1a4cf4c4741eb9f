// The receivable search: the call each criterion sends, the keys the boxes
// take, the type switch, the colours of the found rows, and the pick with its
// refusals and the values it leaves in the shared state.

#include <QProgressBar>

#include "receivables_fixture.h"

namespace search_test {
namespace {

using forms::vbInformation;
using forms::vbOK;
using receivabletest::ReceivableTest;
namespace g = modGlobals;

// The fixed start of every receivable search statement; the patient type letter and the three
// criteria follow it as quoted literals, and the spacing is part of what the tests compare.
const QString kCall = QStringLiteral("STATION.. sp_Get_Recievable_NUPatient  ");

class SearchTest : public ReceivableTest {
 protected:
  void SetUp() override {
    ReceivableTest::SetUp();
    // Opening the window clears the statement log, so only statements sent after the window is up
    // are recorded.
    open();
  }
  // Keeps just the search statements, in the order they were sent, so other queries the search
  // sends (such as the cash-basis checks) never disturb the comparison.
  QStringList searchCalls() {
    QStringList calls;
    for (const QString& s : statements())
      if (s.startsWith(kCall)) calls << s;
    return calls;
  }
  // Starts at row 1 because row 0 holds the headings; when nothing is found the list still has one
  // blank row, so the result is {""} rather than empty.
  QStringList column(int c) {
    QStringList cells;
    for (int r = 1; r < list().Rows(); ++r) cells << list().TextMatrix(r, c);
    return cells;
  }
};

TEST_F(SearchTest, EachCriterionIsSentAloneAndTheListShowsWhatTheServerFound) {
  startLog();
  const struct {
    int box;
    const char* typed;
    bool inPatients;
    const char* call;
    QStringList admissions;
  } cases[] = {
      {0, "za", true, "'A','ZA','',''", {"900515", "900511", "900513", "900512", "900514"}},
      {1, "900501", true, "'A','','900501',''", {"900511"}},
      {2, "900513", true, "'A','','','900513'", {"900513"}},
      {0, "za", false, "'O','ZA','',''", {"900522B", "900521B", "900523B"}},
      {1, "900507", false, "'O','','900507',''", {"900522B"}},
      {0, "zq", true, "'A','ZQ','',''", {""}},
  };
  // Every box filled before: the one taking the focus empties the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    // The searched box starts empty and every other box holds "X". Taking the focus empties those
    // others, so a call such as box 1 with "900501" goes out as 'A','','900501','' and carries no
    // stale "X".
    for (int i = 0; i < 3; ++i) search().txtSearch(i)->setText(i == c.box ? QString() : QStringLiteral("X"));
    // Cleared after the boxes are filled, so searchCalls sees this case's statement alone.
    clearLog();
    find(c.box, QString::fromLatin1(c.typed), c.inPatients);
    EXPECT_EQ(searchCalls(), QStringList{kCall + QString::fromLatin1(c.call)});
    EXPECT_EQ(column(2), c.admissions);
    // The "zq" case finds nothing and leaves a single blank row, so the list must end up disabled.
    EXPECT_EQ(list().isEnabled(), !c.admissions.first().isEmpty()) << "nothing found: one blank row, disabled";
  }
  // The row as the server gives it: numbers, name, dates as text.
  find(1, QStringLiteral("900501"));
  // One hospital number can list a different admission number: 900501 finds admission 900511, so
  // column 1 and column 2 differ.
  EXPECT_EQ(list().TextMatrix(1, 1), QStringLiteral("900501"));
  EXPECT_EQ(list().TextMatrix(1, 3), QStringLiteral("ZAMORA, BENITO RAMOS"));
  // The discharge date must read exactly as the database's own text for it, with no reformatting
  // by the list.
  EXPECT_EQ(list().TextMatrix(1, 5), text(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient "
                                                          "WHERE IDNum = '900511'")));
  EXPECT_EQ(list().TextMatrix(1, 6), QString());
  // Once the search finishes, neither its progress bar nor its message is left showing.
  EXPECT_FALSE(search().ProgressBar1->isVisible());
  EXPECT_FALSE(search().lblMessage->isVisible());
}

TEST_F(SearchTest, CriteriaAreDataAndEnterSearchesWithEveryBoxEmpty) {
  startLog();
  // Pasted text (the keys never reach the box): %, _ and [ match only
  // themselves, an apostrophe is part of the name.
  const struct {
    const char* pasted;
    const char* found;
  } cases[] = {{"ZA%", ""}, {"Z_MORA", ""}, {"[Z]A", ""}, {"D'ANGELO", "900516"}};
  for (const auto& c : cases) {
    // setText skips the key filter, so characters the box would refuse while typing reach the
    // search unchanged.
    search().txtSearch(0)->setText(QString::fromLatin1(c.pasted));
    clearLog();
    search().Command1->click();
    // Each pasted %, _ and [ comes back with the single blank row, which shows they are matched
    // only as themselves and never as wildcards.
    EXPECT_EQ(column(2), QStringList{QString::fromLatin1(c.found)}) << c.pasted;
  }
  // Every pass cleared the log, so only the last click remains; its apostrophe arrives doubled
  // inside the quoted literal.
  EXPECT_EQ(searchCalls(), QStringList{kCall + QStringLiteral("'A','D''ANGELO','',''")});

  for (int i = 0; i < 3; ++i) search().txtSearch(i)->clear();
  // With all three boxes empty the Search button is disabled, yet Enter in a box still searches,
  // sending every criterion empty.
  EXPECT_FALSE(search().Command1->isEnabled());
  clearLog();
  forms::SendKeys(QStringLiteral("{ENTER}"), search().txtSearch(1));
  EXPECT_EQ(searchCalls(), QStringList{kCall + QStringLiteral("'A','','',''")});
  // The header and a handful of rows are not enough; the empty search must list every discharged
  // in-patient.
  EXPECT_TRUE(list().Rows() > 6) << "every discharged in-patient";
}

TEST_F(SearchTest, TheBoxesFilterTheirKeysAndSwitchTheSearchButton) {
  // Box 0 drops the apostrophe and the digits and upper-cases the rest: "d'a1n9g" becomes "DANG".
  type(0, QStringLiteral("d'a1n9g"));
  EXPECT_EQ(search().txtSearch(0)->text(), QStringLiteral("DANG"));
  EXPECT_TRUE(search().Command1->isEnabled());
  // Box 1 keeps letters and digits, leaves their case alone and drops the apostrophe: "90a'b"
  // becomes "90ab". Taking the focus also emptied box 0.
  type(1, QStringLiteral("90a'b"));
  EXPECT_EQ(search().txtSearch(0)->text(), QString());
  EXPECT_EQ(search().txtSearch(1)->text(), QStringLiteral("90ab"));
  // Box 2 drops the apostrophe: "9005'11" becomes "900511".
  type(2, QStringLiteral("9005'11"));
  EXPECT_EQ(search().txtSearch(1)->text(), QString());
  EXPECT_EQ(search().txtSearch(2)->text(), QStringLiteral("900511"));
  EXPECT_TRUE(search().Command1->isEnabled());
  // Six backspaces remove all six characters, and the empty box disables the button again.
  forms::SendKeys(QStringLiteral("{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}{BACKSPACE}"),
                  search().txtSearch(2));
  EXPECT_FALSE(search().Command1->isEnabled());
}

TEST_F(SearchTest, SwitchingThePatientTypeEmptiesTheListAndTheTypeFollowsTheNextSearch) {
  // "X" is a placeholder that no search could produce, so the next line shows that the in-patient
  // search writes "I".
  g::PatientType = QStringLiteral("X");
  find(0, QStringLiteral("ZA"));
  EXPECT_EQ(g::PatientType, QStringLiteral("I"));
  ASSERT_GT(list().Rows(), 2);
  // Switching the type clears the list at once but leaves the shared type alone; the type becomes
  // "O" only when the next search runs.
  search().optPatientType(1)->setChecked(true);
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(list().TextMatrix(1, 2), QString());
  EXPECT_FALSE(list().isEnabled());
  EXPECT_EQ(list().Cols(), 7);
  EXPECT_EQ(g::PatientType, QStringLiteral("I"));
  search().Command1->click();
  EXPECT_EQ(g::PatientType, QStringLiteral("O"));
  EXPECT_EQ(column(2).first(), QStringLiteral("900522B"));
}

TEST_F(SearchTest, RowsAreColouredByBillingAndCashBasis) {
  startLog();
  // 900512 is billed; on cash basis as well it stays blue.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyRR = 0 WHERE IDNum = '900512'"));
  const QColor blue(0, 0, 255), red(255, 0, 0), plain = forms::VbColor(forms::vbWindowText);
  const struct {
    const char* id;
    bool inPatient;
    QColor colour;
  } rows[] = {
      {"900511", true, plain},  {"900512", true, blue},    {"900513", true, blue},  {"900514", true, red},
      {"900515", true, plain},  {"900521B", false, plain}, {"900522B", false, red}, {"900523B", false, blue},
  };
  // The same last-name search runs once for in-patients and once for out-patients, checking only
  // the rows of that type.
  for (bool inPatients : {true, false}) {
    clearLog();
    find(0, QStringLiteral("ZA"), inPatients);
    QStringList checked;
    for (const QString& s : statements())
      if (s.startsWith(QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis"))) checked << s;
    QStringList expected;
    for (const auto& r : rows) {
      if (r.inPatient != inPatients) continue;
      const QString id = QString::fromLatin1(r.id);
      const int row = rowOf(id);
      ASSERT_GT(row, 0) << r.id;
      // All six data columns of a row carry the same colour, not just the first.
      for (int c = 1; c <= 6; ++c) EXPECT_EQ(list().cellForeColor(row, c), r.colour) << r.id << " column " << c;
      if (r.colour != blue)
        expected << QStringLiteral("Station..sp_Nurse_Check_Patient_If_CashBasis '%1','%2'")
                        .arg(id, inPatients ? QStringLiteral("I") : QStringLiteral("O"));
    }
    // Both lists are sorted, so the order of the check calls is not part of what is tested.
    std::sort(checked.begin(), checked.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(checked, expected) << "billed rows are not asked about";
  }
  EXPECT_EQ(receivables::RowColour(receivables::RowState::Billed), blue);
  // A billing text counts even with spaces around it; spaces alone do not count.
  EXPECT_TRUE(receivables::IsBilledRow(QStringLiteral(" 3/1/2026 ")));
  EXPECT_FALSE(receivables::IsBilledRow(QStringLiteral("  ")));
}

TEST_F(SearchTest, EveryRowIsShownAlsoWithoutAHospitalNumber) {
  // An empty hospital number on both the master record and its two admissions must not hide those
  // admissions from the list.
  exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES ('', 'ZUNIGA', 'X')"));
  for (const char* id : {"900591", "900592"}) {
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate) "
                        "VALUES (?, '', GETDATE(), GETDATE())"),
         {QString::fromLatin1(id)});
  }
  find(0, QStringLiteral("ZUNIGA"));
  // Three rows: the header and the two admissions, each with an empty column 1.
  EXPECT_EQ(list().Rows(), 3);
  QStringList ids = column(2);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (QStringList{"900591", "900592"}));
  EXPECT_EQ(column(1), (QStringList{"", ""}));
}

TEST_F(SearchTest, AFailingSearchIsReportedAndLeavesAnEmptyList) {
  find(0, QStringLiteral("ZA"));
  ASSERT_GT(list().Rows(), 2);
  // The search succeeded a moment ago; removing the table now makes the next search fail partway
  // through.
  dropTable("PATIENT_DATA.tbPatient2");
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  search().Command1->click();
  EXPECT_TRUE(script().verifyDone());
  // After the failure the list is reset to the header and one blank row, disabled, with redrawing
  // turned back on.
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(list().TextMatrix(1, 2), QString());
  EXPECT_FALSE(list().isEnabled());
  EXPECT_TRUE(list().Redraw());
  EXPECT_FALSE(search().ProgressBar1->isVisible());
}

// 900513 is an account that is already invoiced; picking it must show the message and change
// nothing.
TEST_F(SearchTest, AnInvoicedAccountIsRefused) {
  search().show();
  find(0, QStringLiteral("ZA"));
  script().expectMessage(QStringLiteral("Record indicates that the Patient's Account was already been invoiced ! \r\n"
                                        " Please contact Accounts Receivable Section."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  pick(QStringLiteral("900513"));
  EXPECT_TRUE(script().verifyDone());
  // The refusal happens before any receivable value is stored, and the search window stays open.
  EXPECT_EQ(g::RecvHospNum, QString());
  EXPECT_EQ(g::RecvIDNum, QString());
  EXPECT_TRUE(search().isVisible());
}

TEST_F(SearchTest, APickFillsTheReceivableAndPatientValues) {
  // The chart has its own selected patient, which a receivable pick must not replace.
  charttest::SelectPatient(*conn, QStringLiteral("900101"));
  // Disabled first so the test can see the pick enable the ledger and statement items but leave
  // the information item off.
  for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) item(name)->setEnabled(false);
  const struct {
    const char* id;
    const char* name;
    const char* roomClass;
    const char* room;
    const char* account;
    const char* company;
  } cases[] = {
      {"900511", "ZAMORA, BENITO RAMOS", nullptr, nullptr, "900501", "PERSONAL"},
      {"900512", "ZAMORA, LOURDES ABAD", nullptr, nullptr, "C0001", nullptr},
      {"900521B", "ZAMORA, BENITO RAMOS", "A", "OPD", "900501", "PERSONAL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const QString id = QString::fromLatin1(c.id);
    const bool visit = id.endsWith(QLatin1Char('B'));
    search().show();
    // Set to "OLD" so the test can see that every pick clears these two values.
    g::RecvMembership = QStringLiteral("OLD");
    g::RecvADMType = QStringLiteral("OLD");
    find(2, id, !visit);
    pick(id);
    EXPECT_FALSE(search().isVisible());
    EXPECT_EQ(g::RecvIDNum, id);
    // Searching by admission number lists a single row, so row 1 holds the picked patient's
    // hospital number.
    EXPECT_EQ(g::RecvHospNum, list().TextMatrix(1, 1));
    EXPECT_EQ(g::ListRow, 1);
    EXPECT_EQ(g::PatientListRow, 1);
    EXPECT_EQ(g::PatientName, QString::fromLatin1(c.name));
    EXPECT_EQ(g::PatientAddress, QStringLiteral("8 Maharlika Road, Port Mira, RIVERSIDE"));
    const QString stays = visit ? QStringLiteral("tbOutPatient") : QStringLiteral("tbPatient");
    // A visit gets the fixed room class "A" and room "OPD"; an admission takes its room and that
    // room's class from the database.
    EXPECT_EQ(g::RoomClassID, c.roomClass ? QString::fromLatin1(c.roomClass)
                                          : text(QStringLiteral("SELECT R.RoomClassID FROM PATIENT_DATA..tbPatient P "
                                                                "JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                                                "WHERE P.IDNum = ?"),
                                                 {id}));
    EXPECT_EQ(g::RoomID, c.room ? QString::fromLatin1(c.room)
                                : text(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id}));
    EXPECT_EQ(g::AdmissionDate,
              text(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..%1 WHERE IDNum = ?").arg(stays), {id}));
    EXPECT_EQ(g::DischargeDate,
              text(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..%1 WHERE IDNum = ?").arg(stays), {id}));
    EXPECT_EQ(g::AccountNum, QString::fromLatin1(c.account));
    EXPECT_EQ(g::RecvCompany,
              c.company ? QString::fromLatin1(c.company)
                        : text(QStringLiteral("SELECT COMPANY FROM BUILD_FILE..TBCOCOMPANY WHERE ACCOUNTNUM = 'C0001'")));
    EXPECT_EQ(g::RecvMembership, QString());
    EXPECT_EQ(g::RecvADMType, QString());
    // The chart's patient stays the chart's.
    EXPECT_EQ(g::IDNum, QStringLiteral("900101"));
    EXPECT_EQ(g::HospNum, QStringLiteral("900001"));
    // The type follows the last search, which for these cases matches the kind of the picked
    // patient.
    EXPECT_EQ(g::PatientType, visit ? QStringLiteral("O") : QStringLiteral("I")) << "the search's, not the pick's";
    EXPECT_FALSE(item("mnuInfo")->isEnabled());
    EXPECT_TRUE(item("mnuLedger")->isEnabled());
    EXPECT_TRUE(item("mnuRS")->isEnabled());
  }
}

TEST_F(SearchTest, EnterOnTheListPicksTheCurrentRow) {
  search().show();
  find(0, QStringLiteral("ZAMORA"));
  list().setRow(rowOf(QStringLiteral("900511")));
  // Pressing Enter on the list picks the current row, exactly as a double-click does.
  int key = forms::vbKeyReturn;
  Q_EMIT list().KeyDown(key, 0);
  EXPECT_EQ(g::RecvIDNum, QStringLiteral("900511"));
  EXPECT_FALSE(search().isVisible());
}

TEST_F(SearchTest, AVisitTheComponentCannotFindIsNotFound) {
  search().show();
  find(2, QStringLiteral("900521B"), false);
  // The row's hospital number no longer belongs to the visit.
  list().setTextMatrix(1, 1, QStringLiteral("900507"));
  // The message carries the program title and no icon, unlike the "Notification" messages.
  script().expectMessage(QStringLiteral("No Records Found!"), forms::AppTitle(), 0, vbOK);
  pick(QStringLiteral("900521B"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(search().isVisible());
  EXPECT_EQ(g::RecvHospNum, QString());
  EXPECT_EQ(g::RecvIDNum, QString());
}

TEST_F(SearchTest, CloseHidesAndKeepsTheSearchUnloadTakesThePatientItemsAway) {
  search().show();
  find(0, QStringLiteral("ZA"));
  // Close only hides the window: it stays loaded with its boxes and rows, so reopening shows the
  // last search.
  search().Command2->click();
  EXPECT_FALSE(search().isVisible());
  EXPECT_TRUE(forms::Form<frmSearchRecievable>::isLoaded());
  EXPECT_EQ(search().txtSearch(0)->text(), QStringLiteral("ZA"));
  EXPECT_GT(list().Rows(), 2);
  for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) item(name)->setEnabled(true);
  // Unloading, unlike Close, disables all three patient items even after they were enabled.
  forms::Form<frmSearchRecievable>::unload();
  for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS"}) EXPECT_FALSE(item(name)->isEnabled()) << name;
}

TEST(SearchColumns, WidthsComeFromTheListWidth) {
  const std::array<int, 7> widths = receivables::SearchColumnWidths();
  // The seven widths are fixed values that add up to 11595.
  EXPECT_EQ(widths, (std::array<int, 7>{300, 905, 905, 3620, 1955, 1955, 1955}));
}

}  // namespace
}  // namespace search_test
