// User rights: the test of a right, the rights editor, the user picker and the
// administrator password window.

#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/userrights.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "support/windows.h"
#include "support/workstation.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace {

// Each case is traced through RightsTextHolds. A code holds only when it appears whole and is
// followed by a bar. "2" fails in "1|3|22|" because "22" is not "2", and "3" fails in "1|3"
// because no bar follows it. The code and each entry are compared after trimming, so " 3 " holds
// in "1|3|22|" and "4" holds in " 4 |". A leading bar does no harm: "3" holds in "|1|3|22", but
// the final "22" there has no bar and fails.
TEST(RightsText, WholeCodesEachFollowedByABar) {
  const struct {
    const char* text;
    const char* code;
    bool holds;
  } cases[] = {
      {"1|3|22|", "1", true},   {"1|3|22|", "3", true},  {"1|3|22|", "22", true}, {"1|3|22|", "2", false},
      {"1|3|22|", "29", false}, {"1|3", "1", true},      {"1|3", "3", false},     {"1", "1", false},
      {"", "1", false},         {"1|3|22|", " 3 ", true}, {"|1|3|22", "22", false}, {"|1|3|22", "3", true},
      {"22|", "2", false},      {" 4 |", "4", true},
  };
  // The streamed text names the failing pair, so a broken case can be found without counting rows
  // in the table.
  for (const auto& c : cases) {
    EXPECT_EQ(core::RightsTextHolds(QString::fromLatin1(c.text), QString::fromLatin1(c.code)), c.holds)
        << '"' << c.text << "\" holds \"" << c.code << '"';
  }
}

class RightsTest : public LoggedInTest {
 protected:
  // The delete comes first so the employee is left with exactly one rights row, whatever the demo
  // data or an earlier step stored.
  void setRights(const QString& employee, const QString& rights) {
    conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
                  {employee, rights});
  }
  // The rights text is read straight from the table, so the tests check what was stored rather
  // than what the editor shows.
  QString rightsOf(const QString& employee) {
    return scalar(QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ") +
                  ado::Quote(employee))
        .toString();
  }
};

TEST_F(RightsTest, HasUserRightTestsTheRightEmployee) {
  startLog();
  // The row with an empty employee ID sits beside the real one. It shows that an empty employee
  // argument does not fall through to that row, because right "18" is granted only through 1001's
  // row.
  setRights(QStringLiteral("1001"), QStringLiteral("1|18|22|"));
  setRights(QStringLiteral(""), QStringLiteral("20|"));
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("18"), QString()));      // the logged-in nurse
  EXPECT_FALSE(core::HasUserRight(QStringLiteral("2"), QString()));      // "2" is not a prefix match of "22"
  // The blanks around the ID are trimmed before the lookup, so this reads 1001's row.
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("22"), QStringLiteral(" 1001 ")));
  // Supervisor 2001's right "29" comes from the demo data; nothing in this test stores it.
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("29"), QStringLiteral("2001")));  // the supervisor, given
  // Employee 3001 has no rights row here, and a missing row means no right.
  EXPECT_FALSE(core::HasUserRight(QStringLiteral("1"), QStringLiteral("3001")));  // no rights row at all
  // Right "20" always looks up the employee given, even when empty.
  setRights(QStringLiteral("1001"), QStringLiteral("20|"));
  setRights(QStringLiteral(""), QStringLiteral(""));
  // With right "20" the empty ID is looked up as given, so the empty row with empty rights is read
  // and the logged-in nurse's row is not.
  EXPECT_FALSE(core::HasUserRight(QStringLiteral("20"), QString()));
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("20"), QStringLiteral("1001")));
  // The logged statement shows the employee ID quoted into the lookup for this call.
  EXPECT_EQ(statements().last(), "SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = '1001'");
}

TEST_F(RightsTest, AnEmployeeIdWithAnApostropheIsData) {
  setRights(QStringLiteral("O'NEIL"), QStringLiteral("4|"));
  // The apostrophe is part of the ID, so the lookup still finds the row stored under that name.
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("4"), QStringLiteral("O'NEIL")));
  // A quote-bearing ID is compared as plain text. Because no stored ID equals it, the lookup finds
  // no row and grants nothing.
  EXPECT_FALSE(core::HasUserRight(QStringLiteral("4"), QStringLiteral("x' OR '1'='1")));
}

TEST_F(RightsTest, EditorLoadsTicksSavesAndReloadsAnEmployeesRights) {
  startLog();
  setRights(QStringLiteral("3001"), QStringLiteral("1|10|"));
  auto& w = forms::Form<frmUserRights>::instance();
  EXPECT_EQ(w.windowTitle(), "Add/ Edit User Rights ");
  // Only active rights are offered, each as description, 120 blanks and code.
  ASSERT_EQ(w.lstRights->ListCount(), 19);
  // Each list item ends with 120 blanks and then the code. ItemCode relies on that layout to take
  // the code back out of the item text.
  EXPECT_TRUE(w.lstRights->List(0).endsWith(QString(120, QLatin1Char(' ')) + QStringLiteral("1")));
  // Both the rights frame and Save stay disabled until an employee is chosen, so nothing can be
  // ticked or saved for nobody.
  EXPECT_FALSE(w.Frame2->isEnabled());
  EXPECT_FALSE(w.cmdSave->isEnabled());

  w.txtEmployeeID->setText(QStringLiteral("3001"));
  w.cmdSearch->click();
  ASSERT_TRUE(w.grdUsers->isEnabled());
  // Row 0 of the grid is the header row, so found employees start at row 1, and column 1 holds the
  // employee code.
  EXPECT_EQ(w.grdUsers->TextMatrix(0, 1).trimmed(), "Employee Code");
  EXPECT_EQ(w.grdUsers->TextMatrix(1, 1), "3001");
  w.grdUsers->setRow(1);
  // Choosing loads the stored rights "1|10|" as ticks, so the ticked codes come back in list
  // order.
  w.ChooseEmployee();
  EXPECT_EQ(w.txtEmployeeID->text(), "3001");
  EXPECT_FALSE(w.txtEmployee->text().isEmpty());
  EXPECT_TRUE(w.Frame2->isEnabled());
  QStringList ticked;
  for (int i = 0; i < w.lstRights->ListCount(); ++i)
    if (w.lstRights->Selected(i)) ticked << frmUserRights::ItemCode(w.lstRights->List(i));
  EXPECT_EQ(ticked, (QStringList{QStringLiteral("1"), QStringLiteral("10")}));

  // Tick 22 as well, and save: every ticked code is found again.
  for (int i = 0; i < w.lstRights->ListCount(); ++i)
    if (frmUserRights::ItemCode(w.lstRights->List(i)) == QLatin1String("22")) w.lstRights->setSelected(i, true);
  script().expectMessage(QStringLiteral("User rights updated."), QStringLiteral("Notification"), forms::vbInformation,
                         forms::vbOK);
  // Save writes the ticked codes in list order, each followed by a bar, so "1|10|" plus 22 becomes
  // "1|10|22|".
  w.cmdSave->click();
  EXPECT_EQ(rightsOf(QStringLiteral("3001")), "1|10|22|");
  EXPECT_TRUE(core::HasUserRight(QStringLiteral("22"), QStringLiteral("3001")));
  // The stored procedure receives the employee, the rights text and the logged-in user 1001 as the
  // one who saved them.
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..spNurse_SaveUserRights '3001','1|10|22|','1001'")));
}

// Another administrator saves the same employee's rights at the moment this
// editor saves: nothing is written over them, she is told who saved them and
// when, and her ticks stay on screen.
TEST_F(RightsTest, RightsSavedAtAnotherWorkstationMeanwhileAreNotWrittenOver) {
  // The clock is fixed so that the time of the other save, shown in the message, is known in
  // advance.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));
  setRights(QStringLiteral("3001"), QStringLiteral("1|10|"));
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("3001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  w.chkSelectAll->setChecked(true);
  // The other workstation's save runs on its own connection while Save is being handled, so the
  // editor finds the rights changed since it loaded them.
  testsupport::OtherWorkstation other(*station, [](ado::Connection& there) {
    there.Execute(QStringLiteral("STATION..spNurse_SaveUserRights '3001','1|2|','2001'"));
  });
  script().expectMessage(QStringLiteral("The list of rights of this user was changed at another workstation by "
                                        "AQUINO, ROSARIO (2001) on 05/04/2026 03:07:09 PM since it was opened here. "
                                        "Nothing was saved: your ticks are still on screen. Choose the user again to "
                                        "see the rights as they are now."),
                         QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  w.cmdSave->click();
  // Waiting for the other workstation to finish keeps its connection from outliving the checks
  // below.
  other.finish();
  EXPECT_TRUE(script().verifyDone());
  // The other workstation's "1|2|" survives, which shows the editor wrote nothing.
  EXPECT_EQ(rightsOf(QStringLiteral("3001")), "1|2|");
  // Select-all ticked every item before the click, and every tick is still there after it.
  for (int i = 0; i < w.lstRights->ListCount(); ++i) EXPECT_TRUE(w.lstRights->Selected(i)) << i;
  // Save stays enabled, so the user can save again once she has chosen the employee again.
  EXPECT_TRUE(w.cmdSave->isEnabled());
}

// The search box stays a search box: what is typed there after the choice does
// not change whose rights are saved.
TEST_F(RightsTest, TheRightsSavedAreTheChosenEmployeesWhateverIsTypedInTheSearchBox) {
  startLog();
  setRights(QStringLiteral("3001"), QStringLiteral("1|10|"));
  // The supervisor's stored rights are read first so the test can show that the save leaves them
  // unchanged.
  const QString supervisor = rightsOf(QStringLiteral("2001"));
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("3001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  // This is typed after the choice. The save still goes to 3001, the employee chosen, and not to
  // the ID now in the search box.
  w.txtEmployeeID->setText(QStringLiteral("2001"));
  script().expectMessage(QStringLiteral("User rights updated."), QStringLiteral("Notification"), forms::vbInformation,
                         forms::vbOK);
  w.cmdSave->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(rightsOf(QStringLiteral("3001")), "1|10|");
  EXPECT_EQ(rightsOf(QStringLiteral("2001")), supervisor);
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..spNurse_SaveUserRights '3001','1|10|','1001'")));
}

TEST_F(RightsTest, ChoosingAnotherEmployeeClearsThePreviousTicks) {
  setRights(QStringLiteral("3001"), QStringLiteral("1|10|"));
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("2001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  int supervisorTicks = 0;
  for (int i = 0; i < w.lstRights->ListCount(); ++i) supervisorTicks += w.lstRights->Selected(i);
  // Supervisor 2001 holds every one of the 19 offered rights in the demo data.
  EXPECT_EQ(supervisorTicks, 19);

  w.txtEmployeeID->setText(QStringLiteral("3001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  int ticks = 0;
  for (int i = 0; i < w.lstRights->ListCount(); ++i) ticks += w.lstRights->Selected(i);
  // Only 3001's two stored rights are ticked, so none of the supervisor's 19 ticks carried over.
  EXPECT_EQ(ticks, 2);

  // Select all, then unselect all clears every tick, loaded ones too.
  w.chkSelectAll->setChecked(true);
  // Clearing select-all also clears ticks that came from the stored rights, not only those it set
  // itself.
  w.chkSelectAll->setChecked(false);
  for (int i = 0; i < w.lstRights->ListCount(); ++i) EXPECT_FALSE(w.lstRights->Selected(i));
}

TEST_F(RightsTest, ASearchThatFindsNobodyLeavesTheGridEmptyAndDisabled) {
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("nobody by this name"));
  w.cmdSearch->click();
  // With no rows found, the grid and its frame are disabled, so no leftover row can be chosen.
  EXPECT_FALSE(w.grdUsers->isEnabled());
  EXPECT_FALSE(w.fmeUsers->isEnabled());
  // ChooseEmployee is called directly, as a double-click would call it. With no rows it fills
  // nothing in and leaves Save off.
  w.ChooseEmployee();  // a double-click there chooses nobody
  EXPECT_TRUE(w.txtEmployee->text().isEmpty());
  EXPECT_FALSE(w.cmdSave->isEnabled());
}

TEST_F(RightsTest, RightsThatCannotBeReadAreReportedAndCannotBeSavedOver) {
  startLog();
  setRights(QStringLiteral("3001"), QStringLiteral("1|10|"));
  auto& w = forms::Form<frmUserRights>::instance();
  // Found by the search and chosen from its first row.
  auto choose = [&w](const QString& employee) {
    w.txtEmployeeID->setText(employee);
    w.cmdSearch->click();
    w.grdUsers->setRow(1);
    w.ChooseEmployee();
  };
  // Choosing 2001 first enables Save. The test then shows that a failed read switches it off
  // again.
  choose(QStringLiteral("2001"));
  ASSERT_TRUE(w.cmdSave->isEnabled());

  // Renaming the column makes the rights read fail, while the search for the employee still works.
  conn->Execute(QStringLiteral("ALTER TABLE STATION.tbNurseUserRights RENAME COLUMN EmployeeRights TO Unreadable"));
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   forms::vbInformation, forms::vbOK);
  choose(QStringLiteral("3001"));
  EXPECT_FALSE(w.cmdSave->isEnabled());
  EXPECT_FALSE(w.Frame2->isEnabled());
  // Clicking a disabled button does nothing, so no save statement may appear in the log.
  w.cmdSave->click();  // a disabled button saves nothing
  // The column is named back before the check, so the stored text can be read again.
  conn->Execute(QStringLiteral("ALTER TABLE STATION.tbNurseUserRights RENAME COLUMN Unreadable TO EmployeeRights"));
  EXPECT_EQ(rightsOf(QStringLiteral("3001")), "1|10|");
  EXPECT_FALSE(statements().join(QLatin1Char('\n')).contains(QStringLiteral("spNurse_SaveUserRights")));
}

TEST_F(RightsTest, ASaveThatFailsIsReportedAndNotConfirmed) {
  auto& w = forms::Form<frmUserRights>::instance();
  w.txtEmployeeID->setText(QStringLiteral("3001"));
  w.cmdSearch->click();
  w.grdUsers->setRow(1);
  w.ChooseEmployee();
  // With the table gone, the save itself fails after the employee was chosen successfully.
  conn->Execute(QStringLiteral("DROP TABLE STATION.tbNurseUserRights"));
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   forms::vbOK);
  w.cmdSave->click();
  // Exactly one message is shown: the error. No "User rights updated." follows it.
  EXPECT_EQ(script().messages().size(), 1);
}

TEST_F(RightsTest, UserPickerLeavesTheChosenUser) {
  // The stale value shows that the picker overwrites the shared selection rather than leaving an
  // older one in place.
  g::SelectedUserCode = QStringLiteral("stale");
  auto& w = forms::Form<frmUser>::instance();
  // The script runs when frmUser is shown modally, acting the way a user would inside the dialog.
  script().onModal(QStringLiteral("frmUser"), [](QWidget& win) {
    auto& picker = static_cast<frmUser&>(win);
    picker.txtEmployeeID->setText(QStringLiteral("2001"));
    picker.cmdSearch->click();
    picker.grdUsers->setRow(1);
    // A double-click on a found row chooses that user and closes the picker, so ShowModal returns.
    Q_EMIT picker.grdUsers->DblClick();
  });
  forms::ShowModal(w);
  EXPECT_EQ(g::SelectedUserCode, "2001");
  EXPECT_FALSE(g::SelectedUserName.isEmpty());
}

TEST_F(RightsTest, AdministratorPasswordOpensTheEditorOrRefuses) {
  startLog();
  auto& w = forms::Form<frmAccessCode>::instance();
  w.show();
  // A wrong password is met with this message and the box is cleared for another try.
  script().expectMessage(QStringLiteral("Invalid Password"), QString(), forms::vbCritical, forms::vbOK);
  w.txtAccessCode->setText(QStringLiteral("guess"));
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtAccessCode);
  EXPECT_TRUE(w.txtAccessCode->text().isEmpty());

  bool editorShown = false;
  // The editor is closed as soon as it opens modally, so the Enter below returns.
  script().onModal(QStringLiteral("frmUserRights"), [&](QWidget& editor) {
    editorShown = true;
    editor.close();
  });
  w.txtAccessCode->setText(QStringLiteral("admin-pacu"));
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtAccessCode);
  EXPECT_TRUE(editorShown);
  // The password typed is never part of any statement sent to the server.
  for (const QString& s : statements()) EXPECT_FALSE(s.contains(QStringLiteral("admin-pacu")));
}

// '%' and '_' typed in the search are characters to find, not wildcards.
TEST_F(RightsTest, PercentAndUnderscoreInTheSearchAreData) {
  // Each pair of last names differs only where the search has '_' or '%', so a wildcard would find
  // both names of a pair.
  const char* users[][2] = {{"7001", "DELA_CRUZ"}, {"7002", "DELAXCRUZ"}, {"7003", "HUNDRED%"}, {"7004", "HUNDREDS"}};
  for (const auto& u : users)
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, Status) VALUES "
                                 "(?, ?, 'TEST', 'A')"),
                  {QString::fromLatin1(u[0]), QString::fromLatin1(u[1])});
  auto& w = forms::Form<frmUserRights>::instance();
  const struct {
    const char* typed;
    const char* found;
  } searches[] = {{"A_C", "7001"}, {"D%", "7003"}, {"DELA", "7001;7002"}};
  for (const auto& s : searches) {
    w.txtEmployeeID->setText(QString::fromLatin1(s.typed));
    w.cmdSearch->click();
    QStringList found;
    // Found rows start at 1 because row 0 is the header.
    for (int r = 1; r < w.grdUsers->Rows(); ++r) found << w.grdUsers->TextMatrix(r, 1);
    EXPECT_EQ(found.join(QLatin1Char(';')), QString::fromLatin1(s.found)) << s.typed;
  }
}

}  // namespace
