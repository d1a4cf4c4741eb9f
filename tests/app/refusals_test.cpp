// Every entry grid's refusals, met as the nurse meets them in the main
// window: she types a line key by key, the refusal stands on screen for a
// moment and she presses OK (or No, where it asks), and her next keys reach
// the line's cell: the edit box is open over it with the focus, what it
// holds chosen, so that the key she types next replaces it. Never the focus
// lost in another list of the window, where her keys do nothing.

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "chargeentry/chargeentrygrid.h"
#include "charges/frmCharge.h"
#include "chart/actions.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/msgbox.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

namespace refusals_test {
namespace {

namespace col = charges::col;

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room
const QString kLatePatient = QStringLiteral("900511");  // discharged, his late charges taken in Receivable Update
const QString kNotification = QStringLiteral("Notification");
const QString kWhole = QStringLiteral("You are only allowed to enter whole number for quantity.");

// The grid she types in and where its box is to wait after the refusal.
struct Cell {
  controls::GridEditor* box = nullptr;
  controls::FlexGrid* grid = nullptr;
  int row = 0;
  int col = 0;
};

// One refusal: the window opened as she opens it and her line typed up to
// the refused keys, the refusal answered; then `check` while the window is
// still open.
struct Refusal {
  const char* name;
  std::function<void(frmFinal& chart, const std::function<void(const Cell&)>& check)> walk;
  QString admission = kPatient;
};

class RefusalsTest : public apptest::InMainWindow {
 protected:
  void SetUp() override {
    InMainWindow::SetUp();
    setHospital(QStringLiteral("AllowZeroOnHand"), 0);
    setHospital(QStringLiteral("IsAllowClinicalAssessmentWithoutValidation"), 1);
    showAmounts(true, true);
    // Every message box stands on screen for a moment, as hers does.
    script().setShowsMessageBoxes(true);
  }

  // Keys typed where the focus is, then Enter.
  static void typed(const QString& keys) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing has the focus";
    QTest::keyClicks(focus, keys);
    QTest::keyClick(focus, Qt::Key_Return);
  }
  // Lines typed key by key into the box that has the focus.
  static void lines(std::initializer_list<const char*> entries) {
    for (const char* e : entries) typed(QString::fromLatin1(e));
  }
  void told(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(text, title, icon, answer);
  }

  // Receivable Update as its menu opens it, him picked through Search Patient.
  frmRecievable* receivableWithHim() { return receivableWith(kLatePatient); }

  // Walks each refusal from a chart freshly opened: after it, the box is
  // open over the line's cell with the focus and what it holds chosen, and
  // the key she types next is in it.
  void walkAll(std::initializer_list<Refusal> refusals) {
    for (const Refusal& r : refusals) {
      SCOPED_TRACE(r.name);
      frmFinal& chart = chartAtWork(r.admission);
      r.walk(chart, [this](const Cell& at) {
        EXPECT_TRUE(script().verifyDone());
        EXPECT_TRUE(focusOn(at.box));
        EXPECT_TRUE(at.box->isVisible()) << "the box is hidden";
        EXPECT_EQ(std::make_pair(at.grid->Row(), at.grid->Col()), std::make_pair(at.row, at.col));
        if (QApplication::focusWidget() != at.box) return;
        QTest::keyClick(at.box, Qt::Key_7);
        EXPECT_EQ(at.box->text(), QStringLiteral("7")) << "her key did not replace what the box held";
      });
      EXPECT_TRUE(script().verifyDone());
      leaveTheChart();
    }
  }
};

// The entry grid of a window of the chart: Post Charges, the cash and the clinical assessment.
Cell entryOf(charges::EntryWindowParts& w, int row, int column) { return {w.txtEntry, w.mshflexEntry, row, column}; }

TEST_F(RefusalsTest, AfterEveryRefusalHerNextKeysReachTheLinesCell) {
  const QString zero = QStringLiteral("Quantity should be greater than zero(0)!");
  walkAll({
      {"Post Charges: a quantity of 1.5",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
         frmCharge* w = forms::Form<frmCharge>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03"});
         told(kWhole, kNotification, forms::vbInformation);
         typed(QStringLiteral("1.5"));
         check(entryOf(*w, 1, col::Quantity));
       }},
      {"Post Charges: a unit price below the rate",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
         frmCharge* w = forms::Form<frmCharge>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03", "2"});
         told(QStringLiteral("Unit Price should be greater >= ") + w->mshflexEntry->TextMatrix(1, col::ItemRate),
              QString(), 0);
         typed(QStringLiteral("1"));
         check(entryOf(*w, 1, col::UnitPrice));
       }},
      {"Cash Assessment: a quantity of 1.5",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03"});
         told(kWhole, kNotification, forms::vbInformation);
         typed(QStringLiteral("1.5"));
         check(entryOf(*w, 1, col::Quantity));
       },
       kCashPatient},
      {"Cash Assessment: a quantity of 0",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03"});
         told(QStringLiteral("Quantity should be greater than Zero(0)."), kNotification, forms::vbInformation);
         typed(QStringLiteral("0"));
         check(entryOf(*w, 1, col::Quantity));
       },
       kCashPatient},
      {"Cash Assessment: a unit price of 0",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03", "2"});
         told(QStringLiteral("Quantity should be greater than zero(0)."), kNotification, forms::vbInformation);
         typed(QStringLiteral("0"));
         check(entryOf(*w, 1, col::UnitPrice));
       },
       kCashPatient},
      {"Cash Assessment: the line's department changed, and No to emptying the line",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"RR", "RR03"});
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
         ASSERT_EQ(w->mshflexEntry->Col(), int(col::Dept));
         script().expectMessageContaining(QStringLiteral("Are you sure you want to continue?"),
                                          QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbNo);
         typed(QStringLiteral("PH"));
         EXPECT_EQ(w->mshflexEntry->TextMatrix(1, col::Dept), QStringLiteral("RR"));
         check(entryOf(*w, 1, col::Dept));
       },
       kCashPatient},
      {"Clinical Assessment: a quantity of 1.5",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         chart::cmdNextPatient_Click(chart, 10);
         frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"PH", "101"});
         told(kWhole, kNotification, forms::vbInformation);
         typed(QStringLiteral("1.5"));
         check(entryOf(*w, 1, col::Quantity));
       },
       kCashPatient},
      {"Clinical Assessment: a quantity of 0",
       [this, zero](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         chart::cmdNextPatient_Click(chart, 10);
         frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
         ASSERT_TRUE(atWork(w));
         lines({"PH", "101"});
         told(zero, kNotification, forms::vbInformation);
         typed(QStringLiteral("0"));
         check(entryOf(*w, 1, col::Quantity));
       },
       kCashPatient},
      {"Receivable Update: a quantity of 1.5",
       [this](frmFinal&, const std::function<void(const Cell&)>& check) {
         frmRecievable* w = receivableWithHim();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(focusOn(w->txtEntry));
         lines({"RR", "RR03"});
         told(kWhole, kNotification, forms::vbInformation);
         typed(QStringLiteral("1.5"));
         check(entryOf(*w, 1, col::Quantity));
       }},
      {"Receivable Update: a quantity of 0",
       [this, zero](frmFinal&, const std::function<void(const Cell&)>& check) {
         frmRecievable* w = receivableWithHim();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(focusOn(w->txtEntry));
         lines({"RR", "RR03"});
         told(zero, kNotification, forms::vbInformation);
         typed(QStringLiteral("0"));
         check(entryOf(*w, 1, col::Quantity));
       }},
      {"Receivable Update: an amount below quantity times price",
       [this](frmFinal&, const std::function<void(const Cell&)>& check) {
         frmRecievable* w = receivableWithHim();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(focusOn(w->txtEntry));
         lines({"RR", "RR03", "2"});
         told(QStringLiteral("Total Amount should be greater than or equal to QTY * Unit Price!"), kNotification,
              forms::vbInformation);
         typed(QStringLiteral("1"));
         check(entryOf(*w, 1, col::Amount));
       }},
      {"Pharmacy Request Entry: a quantity of 1.5",
       [this](frmFinal& chart, const std::function<void(const Cell&)>& check) {
         script().onModal(QStringLiteral("frmPharmacyRequest"), [this, check](QWidget& menu) {
           script().onModal(QStringLiteral("frmPHEntry"), [this, check](QWidget& window) {
             auto& w = static_cast<frmPHEntry&>(window);
             ASSERT_TRUE(atWork(&w));
             lines({"101", "TID"});
             told(kWhole, kNotification, forms::vbInformation);
             typed(QStringLiteral("1.5"));
             check({w.txtEntry, w.mshflexEntry, 1, 4});
             w.hide();
           });
           static_cast<frmPharmacyRequest&>(menu).cmdRequest[1]->click();
           static_cast<frmPharmacyRequest&>(menu).cmdRequest[2]->click();
         });
         chart::HandOver pharmacy;
         pharmacy.revenue = QStringLiteral("PH");
         ASSERT_TRUE(forms::Open(chart::windows::frmPharmacyRequest, chart, pharmacy));
       }},
  });
}

}  // namespace
}  // namespace refusals_test
