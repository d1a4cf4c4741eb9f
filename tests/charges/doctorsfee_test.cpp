// The doctor's fee picker: its two statements, the fees by description, a
// pick by double click or Enter, a showing closed without a pick, and the
// fee kept from one showing to the next.

#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "chargeentry/frmDoctorsFee.h"
#include "charges_fixture.h"

namespace doctorsfee_test {
namespace {

using chargetest::ChargeTest;

// Each test starts from the charge fixture's database plus seven fee rows. T001 has three active
// fees above zero, one withdrawn fee and one of zero. T002 has only a withdrawn fee and a zero
// one, so no fee can be picked for it.
class DoctorsFeeTest : public ChargeTest {
 protected:
  void SetUp() override {
    // The base SetUp runs first because the inserts below need the fixture's connection and
    // tables.
    ChargeTest::SetUp();
    // Fees in no order of their own; one withdrawn, one of nothing.
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES "
                       "('T001', 'WOUND CARE', 800, 1), ('T001', 'ANESTHESIA VISIT', 2500.5, 1), "
                       "('T001', 'CONSULTATION', 1200, 1), ('T001', 'BLOCK (WITHDRAWN)', 3000, 0), "
                       "('T001', 'COURTESY', 0, 1), ('T002', 'ONLY OLD FEE', 900, 0), ('T002', 'NOTHING', 0, 1)"));
    // The log is cleared so that the seeding INSERT is never among the statements a test checks.
    clearLog();
  }
  // The picker is one shared form instance, so DoctorCode, DoctorName and SelectedDoctorFee carry
  // over from one ShowModal to the next within a test.
  frmDoctorsFee& fee() { return forms::Form<frmDoctorsFee>::instance(); }
  // Reads the fee rows as the user sees them: row 0 is the heading, column 1 holds the description
  // and column 2 the amount, joined as "DESCRIPTION|amount". Column 0 has width 0 and is left out.
  QStringList listed() {
    QStringList rows;
    for (int r = 1; r < fee().mshFlexDoctorsFee->Rows(); ++r)
      rows << fee().mshFlexDoctorsFee->TextMatrix(r, 1) + QLatin1Char('|') + fee().mshFlexDoctorsFee->TextMatrix(r, 2);
    return rows;
  }
};

// SearchRecord only asks whether an active fee above zero exists; it neither loads the grid nor
// shows the form.
TEST_F(DoctorsFeeTest, SearchRecordAsksTheServerOnlyForActiveFeesAboveNothing) {
  startLog();
  // The spaces around the code are trimmed away in the statement, which reads 'T001'.
  fee().DoctorCode = QStringLiteral(" T001 ");
  EXPECT_TRUE(fee().SearchRecord());
  EXPECT_EQ(statements(), QStringList{"Select 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID ='T001' and Status = 1 "
                                      "and Amount >0"});
  EXPECT_FALSE(fee().isVisible()) << "asking opens nothing";
  fee().DoctorCode = QStringLiteral("T002");
  // T002's only rows are a withdrawn fee and one of zero, so both filters in the statement exclude
  // them.
  EXPECT_FALSE(fee().SearchRecord());
  fee().DoctorCode = QStringLiteral("NOBODY");
  EXPECT_FALSE(fee().SearchRecord());
  // The apostrophe is doubled inside the SQL literal, as the last statement shows ('O''NEIL').
  fee().DoctorCode = QStringLiteral("O'NEIL");
  EXPECT_FALSE(fee().SearchRecord());
  EXPECT_EQ(statements().last(), QStringLiteral("Select 1 from BUILD_FILE..tbCoDoctorBill Where DoctorID ='O''NEIL' "
                                                "and Status = 1 and Amount >0"));
}

TEST_F(DoctorsFeeTest, TheFeesAreListedByDescriptionAndEnterPicksAsADoubleClickDoes) {
  startLog();
  // Before any pick has been made in this test, the kept fee is 0.
  EXPECT_EQ(fee().SelectedDoctorFee, 0);
  fee().DoctorCode = QStringLiteral("T001 ");
  fee().DoctorName = QStringLiteral("SANTOS, MARIA");
  QStringList rows;
  QString heading;
  // The callback runs while the picker is shown modally. The grid and heading are read inside it,
  // because once ShowModal returns the form is hidden.
  script().onModal(QStringLiteral("frmDoctorsFee"), [&](QWidget&) {
    rows = listed();
    heading = fee().lblDoctor->text();
    EXPECT_TRUE(fee().mshFlexDoctorsFee->isEnabled());
    EXPECT_EQ(fee().mshFlexDoctorsFee->ColWidth(0), 0);
    EXPECT_EQ(fee().mshFlexDoctorsFee->ColWidth(1), 4000);
    EXPECT_EQ(fee().mshFlexDoctorsFee->ColWidth(2), 1000);
    // In description order row 2 is CONSULTATION, so Enter must pick 1200.
    fee().mshFlexDoctorsFee->setRow(2);
    forms::SendKeys(QStringLiteral("{ENTER}"), fee().mshFlexDoctorsFee->view());
  });
  forms::ShowModal(fee());
  // Sorted by description, and the withdrawn BLOCK and the zero COURTESY are filtered out by the
  // statement checked below.
  EXPECT_EQ(rows, (QStringList{"ANESTHESIA VISIT|2500.5", "CONSULTATION|1200", "WOUND CARE|800"}));
  EXPECT_EQ(heading, QStringLiteral("List of Professional Fees of SANTOS, MARIA"));
  EXPECT_TRUE(fee().Picked());
  // Enter on the current row picks its amount and closes the picker, just as a double click does.
  EXPECT_EQ(fee().SelectedDoctorFee, 1200);
  EXPECT_FALSE(fee().isVisible());
  EXPECT_TRUE(statements().contains(QStringLiteral(
      "Select Description,Amount from BUILD_FILE..tbCoDoctorBill Where DoctorID ='T001' and Status = 1 and "
      "Amount >0 Order By Description")));

  // A double click on the first fee.
  script().onModal(QStringLiteral("frmDoctorsFee"), [&](QWidget&) {
    // Row 1 is ANESTHESIA VISIT, so the double click signal leads to 2500.5.
    fee().mshFlexDoctorsFee->setRow(1);
    Q_EMIT fee().mshFlexDoctorsFee->DblClick();
  });
  forms::ShowModal(fee());
  EXPECT_EQ(fee().SelectedDoctorFee, 2500.5);
}

TEST_F(DoctorsFeeTest, AnotherDoctorListsHisOwnFeesAndTheEarlierPickStaysUntilTheNext) {
  fee().DoctorCode = QStringLiteral("T001");
  script().onModal(QStringLiteral("frmDoctorsFee"), [&](QWidget&) {
    // Row 3 of T001's sorted list is WOUND CARE, so the handler called directly picks 800.
    fee().mshFlexDoctorsFee->setRow(3);
    fee().mshFlexDoctorsFee_DblClick();
  });
  forms::ShowModal(fee());
  ASSERT_EQ(fee().SelectedDoctorFee, 800);

  // The fees of a doctor who has none: the list is disabled with one blank
  // row; Close (or Esc) leaves without a pick.
  fee().DoctorCode = QStringLiteral("T002");
  fee().DoctorName = QStringLiteral("REYES, JOSE");
  QStringList rows;
  bool enabled = true;
  script().onModal(QStringLiteral("frmDoctorsFee"), [&](QWidget&) {
    rows = listed();
    enabled = fee().mshFlexDoctorsFee->isEnabled();
    // A double click on the single blank row neither picks a fee nor closes the form.
    fee().mshFlexDoctorsFee_DblClick();  // the blank row is no fee
    EXPECT_TRUE(fee().isVisible());
    fee().cmdClose->click();
  });
  forms::ShowModal(fee());
  // With no fees the grid still has one data row, whose two empty cells join to "|".
  EXPECT_EQ(rows, QStringList{QStringLiteral("|")});
  EXPECT_FALSE(enabled);
  EXPECT_FALSE(fee().Picked());
  // Closing without a pick leaves SelectedDoctorFee at the 800 of the earlier showing; only
  // Picked() tells that nothing was chosen this time.
  EXPECT_EQ(fee().SelectedDoctorFee, 800);
  // The heading names the doctor even when he has no fee to list.
  EXPECT_EQ(fee().lblDoctor->text(), QStringLiteral("List of Professional Fees of REYES, JOSE"));

  // Esc sent to the picker's own widget closes it without a pick, just as Close does, even though
  // T001 has fees to list.
  script().onModal(QStringLiteral("frmDoctorsFee"), [&](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  fee().DoctorCode = QStringLiteral("T001");
  forms::ShowModal(fee());
  EXPECT_FALSE(fee().Picked());
  EXPECT_FALSE(fee().isVisible());
  EXPECT_EQ(fee().SelectedDoctorFee, 800);
}

}  // namespace
}  // namespace doctorsfee_test
