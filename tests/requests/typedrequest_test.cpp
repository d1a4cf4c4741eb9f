// The typed request window opened from the chart: its layout and exempt
// columns, the quantity rule, the code step with its refusals and the
// laboratory profiles, Esc in the remarks dialog, Accept into the basket,
// Delete and F3.

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <cmath>

#include "chart/windows.h"
#include "components/codesearchlist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/vb.h"
#include "requests/chartdialogs.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "typedrequest_fixture.h"

namespace typedrequest_test {
namespace {

namespace g = modGlobals;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;
using forms::vbYes;

const QString kNotification = QStringLiteral("Notification");

// Each case checks the eight-slot array of exempt column numbers, zero-padded at the end. Every
// section listed exempts 2, 4 and 5. WC also exempts 3, which shifts 4 and 5 one slot right. The
// STAT bypass adds 6, always in the fifth slot (index 4), whether or not slot 4 (index 3) is
// filled.
TEST(TypedRequestRules, ExemptColumnsBySectionStatBypassAndMaximum) {
  struct Case {
    const char* dept;
    bool bypass;
    std::array<int, 8> exempt;
  };
  const Case cases[] = {
      {"LB", false, {2, 4, 5, 0, 0, 0, 0, 0}}, {"XR", false, {2, 4, 5, 0, 0, 0, 0, 0}},
      {"US", true, {2, 4, 5, 0, 6, 0, 0, 0}},  {"MI", false, {2, 4, 5, 0, 0, 0, 0, 0}},
      {"MR", false, {2, 4, 5, 0, 0, 0, 0, 0}}, {"CT", false, {2, 4, 5, 0, 0, 0, 0, 0}},
      {"WC", false, {2, 3, 4, 5, 0, 0, 0, 0}}, {"WC", true, {2, 3, 4, 5, 6, 0, 0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(requests::DefaultExemptColumns(QString::fromLatin1(c.dept), c.bypass), c.exempt) << c.dept << c.bypass;
  // Start from the XR default with the bypass on: {2, 4, 5, 0, 6, 0, 0, 0}.
  auto exempt = requests::DefaultExemptColumns(QStringLiteral("XR"), true);
  // A maximum of 1 inserts 3 after 2, pushing 4 and 5 right and filling index 3, so QTY joins the
  // exempt columns.
  requests::SetExemptByMaximum(exempt, 1);
  EXPECT_EQ(exempt, (std::array<int, 8>{2, 3, 4, 5, 6, 0, 0, 0}));
  // A maximum above 1 takes 3 out again, and the array returns exactly to the default shape,
  // including the zero at index 3.
  requests::SetExemptByMaximum(exempt, 5);
  EXPECT_EQ(exempt, (std::array<int, 8>{2, 4, 5, 0, 6, 0, 0, 0}));
}

// CheckQuantity returns the accepted quantity together with a refusal message; on every refusal
// the quantity is 0.
TEST(TypedRequestRules, QuantityIsAPositiveWholeNumberWithinTheMaximum) {
  const QString whole = QStringLiteral("You are only allowed to enter whole number for quantity.");
  const QString one = QStringLiteral("You can only enter one(1) as quantity for this procedure.");
  struct Case {
    const char* typed;
    double maximum;
    int quantity;
    QString message;
  };
  // Surrounding spaces are trimmed (" 5 " gives 5), and empty input falls under the range message.
  // A maximum of 1 has its own "one(1)" wording. Fractions and decimals are refused as not whole
  // before any range check. A maximum of 0 sets no upper bound, yet "0" is still refused, with the
  // whole-number message rather than the range one. The eleven-digit entry gets the range message.
  const Case cases[] = {
      {"2", 5, 2, {}},
      {" 5 ", 5, 5, {}},
      {"6", 5, 0, QStringLiteral("Quantity should be > 0 and <= 5!")},
      {"0", 5, 0, QStringLiteral("Quantity should be > 0 and <= 5!")},
      {"", 5, 0, QStringLiteral("Quantity should be > 0 and <= 5!")},
      {"2", 1, 0, one},
      {"1", 1, 1, {}},
      {"2/3", 5, 0, whole},
      {"1.5", 5, 0, whole},
      {"12", 0, 12, {}},  // a section without a maximum
      {"0", 0, 0, whole},
      {"99999999999", 5, 0, QStringLiteral("Quantity should be > 0 and <= 5!")},
  };
  for (const Case& c : cases) {
    const auto q = requests::CheckQuantity(QString::fromLatin1(c.typed), c.maximum);
    EXPECT_EQ(q.quantity, c.quantity) << c.typed;
    EXPECT_EQ(q.message, c.message) << c.typed;
  }
}

// Adds nothing to the shared fixture; it only gives the window tests their own test-suite name.
class TypedRequestTest : public typedrequesttest::TypedRequestFixture {};

TEST_F(TypedRequestTest, LayoutOnOpening) {
  openWindow(QStringLiteral("LB"), [](frmRequest& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Request"));
    EXPECT_EQ(w.txtDept->text(), QStringLiteral("LB"));
    EXPECT_EQ(w.Department(), QStringLiteral("LB"));
    // Fourteen columns; the two rows are the header plus one empty entry row.
    EXPECT_EQ(w.mshflexEntry->Cols(), 14);
    EXPECT_EQ(w.mshflexEntry->Rows(), 2);
    EXPECT_EQ(w.mshflexEntry->FormatString(), requests::kRequestEntryFormat);
    EXPECT_EQ(w.mshflexEntry->ColWidth(2), 4001);
    // Every column except 2 and 13 is sized in multiples of one thirteenth of the grid's width in
    // twips. For example, a 13000-twip grid gives a part of 1000, so column 5 is 1200 and column 7
    // is 3650. Columns 8 to 12 are zero wide.
    const int part = int(std::lround(forms::PixelsToTwips(w.mshflexEntry->width()) / 13.0));
    const int widths[] = {1, part, 4001, part, 1, part + 200, part, part + 2650, 0, 0, 0, 0, 0};
    for (int c = 0; c < 13; ++c) EXPECT_EQ(w.mshflexEntry->ColWidth(c), widths[c]) << c;
    EXPECT_EQ(w.mshflexEntry->ColWidth(13), 960) << "the reason keeps the grid's default width";
    EXPECT_FALSE(w.mshflexEntry->view()->isColumnHidden(13));
    EXPECT_EQ(w.mshflexProfileList->FormatString(), requests::kRequestProfileFormat);
    EXPECT_EQ(w.cmdOption[0]->text(), QStringLiteral("&Accept"));
    EXPECT_EQ(w.cmdOption[2]->text(), QStringLiteral("&Delete"));
    EXPECT_TRUE(w.txtEntry->isVisible());
    // The box lies over CODE of row 1, where the nurse types.
    const QRect cell = w.mshflexEntry->cellRect(1, 1);
    ASSERT_FALSE(cell.isNull());
    // The box is expected at the cell's rectangle translated from the grid's coordinates into its
    // viewport's, with the cell's size unchanged.
    EXPECT_EQ(w.txtEntry->geometry(),
              QRect(w.mshflexEntry->view()->viewport()->mapFrom(w.mshflexEntry, cell.topLeft()), cell.size()));
    EXPECT_EQ(w.mshflexEntry->Col(), 1);
    EXPECT_TRUE(w.lblMessage->text().startsWith(QStringLiteral("Type the Examination Code")));
    // Until an exam is accepted only CODE takes the box.
    EXPECT_FALSE(w.txtEntry->isEditable(1, 6));
    EXPECT_FALSE(w.txtEntry->isEditable(1, 7));
  });
}

TEST_F(TypedRequestTest, LaboratoryExamIsPricedCompletedAndAcceptedIntoTheBasket) {
  // The catalogue's B rate for NA, which the row and later the basket must both show as the
  // amount.
  const QString rateB =
      rate(QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabexamID"), QStringLiteral("NA"), "B");
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    // A two-line remark; column 7 below shows the line break turned into a space.
    enterRemarks([](frmRemarks& r) { r.txtRemarks->setText(QStringLiteral("fasting\nsince midnight")); });
    type(w, QStringLiteral("na"));
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("NA"));
    EXPECT_FALSE(cell(w, 1, 2).isEmpty());
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("1"));
    EXPECT_EQ(cell(w, 1, 4), rateB);
    EXPECT_EQ(cell(w, 1, 5), QStringLiteral("CHEM"));
    EXPECT_EQ(cell(w, 1, 6), QStringLiteral("N"));
    EXPECT_EQ(cell(w, 1, 7), QStringLiteral("fasting since midnight"));
    // Column 13 holds a text this test never types; the fixture supplies it as the request's
    // reason.
    EXPECT_EQ(cell(w, 1, 13), QStringLiteral("post-operative check"));
    EXPECT_EQ(w.mshflexEntry->Rows(), 3) << "a complete row adds the next";
    // NA's maximum is 1: QTY is exempt, Enter moves on to STAT.
    EXPECT_EQ(w.mshflexEntry->Col(), 6);
    type(w, QStringLiteral("y"));
    EXPECT_EQ(cell(w, 1, 6), QStringLiteral("Y"));
    EXPECT_EQ(w.mshflexEntry->Col(), 7);
    // Delete on the still-empty second row is refused with this notice rather than removing
    // anything.
    script().expectMessage(QStringLiteral("Row cannot be deleted because there are no entries yet."), kNotification,
                           vbInformation, vbOK);
    w.mshflexEntry->setCurrentCell(2, 1);
    w.cmdOption[2]->click();
    w.cmdOption[0]->click();
  });
  controls::FlexGrid& basket = *chart_->mshflexOrders;
  // One header row plus the single accepted exam. The entry grid's empty trailing row is not
  // handed over.
  ASSERT_EQ(basket.Rows(), 2);
  EXPECT_EQ(basket.TextMatrix(1, 1), QStringLiteral("LB"));
  EXPECT_EQ(basket.TextMatrix(1, 2), QStringLiteral("NA"));
  EXPECT_EQ(basket.TextMatrix(1, 5), rateB);
  EXPECT_EQ(basket.TextMatrix(1, 7), QStringLiteral("Y"));
  // Basket column 9 stays empty for typed rows, while columns 1, 2, 5, 7 and 17 take dept, code,
  // amount, STAT and reason.
  EXPECT_EQ(basket.TextMatrix(1, 9), QString()) << "typed rows name no list";
  EXPECT_EQ(basket.TextMatrix(1, 17), QStringLiteral("post-operative check"));
}

TEST_F(TypedRequestTest, RefusalsEmptyTheRow) {
  // K is placed in the chart's basket before the window opens, so typing it later meets the basket
  // refusal.
  charttest::Typed(*chart_, QStringLiteral("LB"), QStringLiteral("K"), QStringLiteral("POTASSIUM"));
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("NA"));
    ASSERT_EQ(w.mshflexEntry->Rows(), 3);
    // The same code in a later row.
    script().expectMessage(QStringLiteral("Can't Request the Same Examination!"), kNotification, vbExclamation, vbOK);
    w.mshflexEntry->setCurrentCell(2, 1);
    type(w, QStringLiteral("NA"));
    // A refused duplicate leaves code, description and the box all empty, not just the code.
    EXPECT_EQ(cell(w, 2, 1), QString());
    EXPECT_EQ(cell(w, 2, 2), QString());
    EXPECT_EQ(w.txtEntry->text(), QString());
    // Already in the chart's basket.
    script().expectMessage(QStringLiteral("Examination is already in the Orders List!"), kNotification, vbExclamation,
                           vbOK);
    type(w, QStringLiteral("K"));
    EXPECT_EQ(cell(w, 2, 1), QString());
    // Nothing found: the list says so; closed, nothing changes, the text stays.
    closeCodeSearchListSaying(
        QStringLiteral("No item of the List of Laboratory Examinations begins with \"ZZZQ\". "
                       "Every item of the list is shown below."));
    type(w, QStringLiteral("ZZZQ"));
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("ZZZQ"));
    EXPECT_EQ(cell(w, 2, 1), QString());
  });
}

// A code no laboratory exam begins with: the nurse reads so over the whole
// list of exams, narrows it as she types and picks hers.
TEST_F(TypedRequestTest, ATextNoExamBeginsWithShowsEveryExamSayingSo) {
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    // This handler runs when the search list opens modally during the type() call below, and it
    // picks the single match.
    script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& l) {
      auto& list = static_cast<frmCodeSearchList&>(l);
      EXPECT_TRUE(list.lblNotice->isVisible());
      EXPECT_EQ(list.lblNotice->text(), QStringLiteral("No item of the List of Laboratory Examinations begins with "
                                                       "\"SODUIM\". Every item of the list is shown below."));
      EXPECT_EQ(list.txtSearch->text(), QString());
      // More than ten rows proves the list falls back to the whole catalogue instead of an empty
      // result.
      EXPECT_GT(list.grdList->model()->rowCount(), 10);
      // Her own text answers now: the words about the old one go.
      list.txtSearch->setText(QStringLiteral("SODI"));
      EXPECT_FALSE(list.lblNotice->isVisible());
      EXPECT_EQ(list.grdList->model()->rowCount(), 1);
      list.cmdSelect->click();
    });
    enterRemarks();
    type(w, QStringLiteral("SODUIM"));
    // The picked exam, not the mistyped text, fills the row.
    EXPECT_EQ(cell(w, 1, 1), QStringLiteral("NA"));
    EXPECT_EQ(cell(w, 1, 2), QStringLiteral("SODIUM"));
    w.cmdOption[0]->click();
  });
  EXPECT_EQ(chart_->mshflexOrders->TextMatrix(1, 2), QStringLiteral("NA"));
}

TEST_F(TypedRequestTest, ProfileMembersFollowTheProfileRow) {
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("ELEC"));
    // Column 1 of the profile list holds the members of the profile just typed.
    EXPECT_EQ(column(*w.mshflexProfileList, 1), (QStringList{"NA", "K", "CL"}));
    // A member typed after its profile is refused with the profile's message.
    script().expectMessageContaining(QStringLiteral("NA"), QStringLiteral("Message"), vbOK);
    w.mshflexEntry->setCurrentCell(2, 1);
    type(w, QStringLiteral("NA"));
    EXPECT_EQ(cell(w, 2, 1), QString());
    // Typed again over itself: the members are not doubled.
    enterRemarks();
    w.mshflexEntry->setCurrentCell(1, 1);
    // ELEC is retyped over its own row; the list must still hold three members, so the old ones
    // are replaced rather than added to.
    type(w, QStringLiteral("ELEC"));
    EXPECT_EQ(column(*w.mshflexProfileList, 1), (QStringList{"NA", "K", "CL"}));
    // Esc on another profile drops it and its members.
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& r) { static_cast<frmRemarks&>(r).Cancel(); });
    w.mshflexEntry->setCurrentCell(2, 1);
    type(w, QStringLiteral("LFT"));
    // The cancel flag must not stay set after the step, or a later entry would be treated as
    // cancelled.
    EXPECT_FALSE(g::RemarksCancelled);
    EXPECT_EQ(cell(w, 2, 1), QString());
    // Column 3 records which profile owns each member; only ELEC's three remain.
    EXPECT_EQ(column(*w.mshflexProfileList, 3), (QStringList{"ELEC", "ELEC", "ELEC"}));
    // Delete on the profile row takes its members out.
    script().expectMessage(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, vbYes);
    w.mshflexEntry->setCurrentCell(1, 1);
    w.cmdOption[2]->click();
    // Deleting the profile row leaves the profile list as one empty row.
    EXPECT_EQ(column(*w.mshflexProfileList, 1), (QStringList{""}));
    w.cmdOption[0]->click();
  });
  // ELEC was deleted and LFT cancelled, so Accept passes nothing to either chart grid.
  EXPECT_EQ(chart_->mshflexOrders->TextMatrix(1, 1), QString()) << "nothing typed is left to hand over";
  EXPECT_EQ(chart_->mshflexProfileList->TextMatrix(1, 1), QString());
}

TEST_F(TypedRequestTest, AcceptHandsProfileMembersToTheChartAndF3EmptiesTheFirstRow) {
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("RFT"));
    enterRemarks();
    w.mshflexEntry->setCurrentCell(2, 1);
    type(w, QStringLiteral("SGPT"));
    // Header, RFT, SGPT and the trailing empty row.
    ASSERT_EQ(w.mshflexEntry->Rows(), 4);
    // F3 on a later row removes it; on the first empties columns 1 to 12.
    w.mshflexEntry->setCurrentCell(2, 1);
    forms::SendKeys(QStringLiteral("{F3}"), w.txtEntry);
    // F3 on row 2 removes the SGPT row itself, so the row count drops from four to three.
    EXPECT_EQ(w.mshflexEntry->Rows(), 3);
    EXPECT_EQ(column(*w.mshflexEntry, 1), (QStringList{"RFT", ""}));
    w.cmdOption[0]->click();
  });
  EXPECT_EQ(chart_->mshflexOrders->TextMatrix(1, 2), QStringLiteral("RFT"));
  // Accept copies RFT's members into the chart's profile list in their listed order.
  EXPECT_EQ(column(*chart_->mshflexProfileList, 1), (QStringList{"BUN", "CREA", "NA", "K"}));
}

TEST_F(TypedRequestTest, OtherSectionTakesAQuantityAndMultipliesTheAmount) {
  const QString rateB = rate(QStringLiteral("BUILD_FILE..TBCOOTHERREVENUE"), QStringLiteral("OTHERREVENUEID"),
                             QStringLiteral("MI01"), "B");
  openWindow(QStringLiteral("MI"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("MI01"));
    EXPECT_EQ(cell(w, 1, 4), rateB);
    // MI does not exempt column 3, so Enter after the code lands on QTY.
    ASSERT_EQ(w.mshflexEntry->Col(), 3);
    script().expectMessage(QStringLiteral("You are only allowed to enter whole number for quantity."), kNotification,
                           vbInformation, vbOK);
    // 1.5 is refused, and QTY keeps its previous value of 1.
    type(w, QStringLiteral("1.5"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("1"));
    type(w, QStringLiteral("2"));
    w.mshflexEntry->setCurrentCell(1, 3);
    type(w, QStringLiteral("3"));
    EXPECT_EQ(cell(w, 1, 3), QStringLiteral("3"));
    // The amount is the unit rate times 3, recomputed from the rate and not from the earlier
    // amount of rate times 2.
    EXPECT_EQ(cell(w, 1, 4), forms::VbText(forms::Val(rateB) * 3));
    // STAT other than Y or N is refused but the box moves on.
    script().expectMessage(QStringLiteral("Please enter Y (STAT) or N (Routine)."), kNotification, vbInformation, vbOK);
    // X is refused, but STAT keeps N and the box still moves on to REMARKS.
    type(w, QStringLiteral("X"));
    EXPECT_EQ(cell(w, 1, 6), QStringLiteral("N"));
    EXPECT_EQ(w.mshflexEntry->Col(), 7);
  });
}

}  // namespace
}  // namespace typedrequest_test
