// "Is it Stat/Holiday?" as each window that charges a line asks it: the same
// question with the same default, so a nurse who presses Enter by habit
// adds no surcharge in any of them.

#include <QLineEdit>
#include <functional>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/register.h"
#include "charges/charges_fixture.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/keys.h"

namespace statholiday_test {
namespace {

namespace col = charges::col;

// Fixture on the charge tests that opens each of the three charging windows and types a quantity
// into its first line.
class StatHolidayTest : public chargetest::ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    assessment::RegisterWindows();
    setHospital(QStringLiteral("IsAllowClinicalAssessmentWithoutValidation"), 1);
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    // Set before each test: with these settings the stat/holiday question is expected in all three
    // windows below.
    setHospital(QStringLiteral("isstat"), 1);
  }

 public:
  // The three windows, each open on a patient it charges.
  charges::EntryWindowParts* postCharges() {
    openCharge(QStringLiteral("900101"));
    return forms::Form<frmCharge>::loaded();
  }
  charges::EntryWindowParts* cashAssessment() {
    // The form from the previous loop pass is unloaded and flushed, so each call opens a fresh
    // window on the patient.
    forms::Form<frmCashAssessment>::unload();
    forms::FlushUnloaded();
    chart::OpenCashAssessment(open(QStringLiteral("900103")));
    return forms::Form<frmCashAssessment>::loaded();
  }
  charges::EntryWindowParts* clinicalAssessment() {
    forms::Form<frmAssessmentClinical>::unload();
    forms::FlushUnloaded();
    chart::cmdNextPatient_Click(open(QStringLiteral("900101")), 10);
    return forms::Form<frmAssessmentClinical>::loaded();
  }

  // A line of the department priced 185, its quantity 1 typed and Enter pressed.
  void enterQuantity(charges::EntryWindowParts& w, const QString& dept) {
    // Row 1 is filled with a priced line, and then the quantity cell is opened for editing. It is
    // the Enter in txtEntry that raises the question.
    charges::ChargeEntryGrid& e = w.Entry();
    e.SetCell(1, col::Dept, dept);
    e.SetCell(1, col::Code, QStringLiteral("ITEM1"));
    e.SetCell(1, col::Description, QStringLiteral("SERVICE"));
    e.SetCell(1, col::Quantity, QStringLiteral("1"));
    e.SetCell(1, col::UnitPrice, QStringLiteral("185"));
    e.SetCell(1, col::ItemRate, QStringLiteral("185"));
    e.SetCell(1, col::Amount, QStringLiteral("185"));
    w.mshflexEntry->setCurrentCell(1, col::Quantity);
    e.EnterCell();
    w.txtEntry->setText(QStringLiteral("1"));
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
  }
};

// Three windows by three answers gives nine runs; each run reopens its window.
TEST_F(StatHolidayTest, EnterAnswersNoInEveryWindowThatAsks) {
  const struct {
    const char* window;
    std::function<charges::EntryWindowParts*(StatHolidayTest&)> open;
    const char* dept;
  } windows[] = {
      {"Post Charges", [](StatHolidayTest& t) { return t.postCharges(); }, "RR"},
      {"the cash assessment", [](StatHolidayTest& t) { return t.cashAssessment(); }, "RR"},
      {"the clinical assessment", [](StatHolidayTest& t) { return t.clinicalAssessment(); }, "XR"},
  };
  const struct {
    int answer;
    const char* amount;
  } answers[] = {{forms::Script::kEnter, "185"}, {forms::vbNo, "185"}, {forms::vbYes, "240.5"}};
  for (const auto& w : windows) {
    for (const auto& a : answers) {
      SCOPED_TRACE(testing::Message() << w.window << ", answered " << a.answer);
      charges::EntryWindowParts* window = w.open(*this);
      ASSERT_NE(window, nullptr);
      // Queued before enterQuantity, since the question comes during the Enter that it sends.
      script().expectMessage(QStringLiteral("Is it Stat/Holiday?"), QStringLiteral("Confirmation"), forms::vbQuestion,
                             a.answer);
      enterQuantity(*window, QString::fromLatin1(w.dept));
      EXPECT_TRUE(script().verifyDone());
      EXPECT_EQ(window->mshflexEntry->TextMatrix(1, col::Amount), QString::fromLatin1(a.amount));
      // The unit price stays 185 for every answer; only the amount carries the surcharge.
      EXPECT_EQ(window->mshflexEntry->TextMatrix(1, col::UnitPrice), QStringLiteral("185"));
    }
  }
}

}  // namespace
}  // namespace statholiday_test
