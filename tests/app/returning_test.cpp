// The station's windows together in the main window, as the nurse meets them:
// whichever window she closes, she is back in the window that opened it (the
// chart, Post Charges, the pharmacy menu), not in the patient list, and Esc
// closes a report viewer.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "assessment/frmClinicalAssessmentRemarks.h"
#include "chargeentry/chargeslipprint.h"
#include "chargeentry/frmPSIReading.h"
#include "charges/chargewindow.h"
#include "chart/actions.h"
#include "chart/frmRequestingDoctor.h"
#include "core/mainwindows.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "shell/mainmenus.h"

namespace returning_test {
namespace {

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room

// The main window with the patient list, as the station starts.
class ReturningTest : public apptest::InMainWindow {};

TEST_F(ReturningTest, ClosingAWorkWindowOfTheChartReturnsToTheChart) {
  struct Case {
    const char* name;
    QString admission;
    // Opens the window from the chart and closes it as the nurse does.
    std::function<void(frmFinal&)> workAndClose;
  };
  const Case cases[] = {
      {"a report viewer, closed with Esc", kPatient,
       [this](frmFinal&) {
         modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\Vital Signs.rpt"),
                                {kPatient, "", "", kPatient, "", "", "", ""});
         modGlobals::ShowReport(false, QStringLiteral("VITAL SIGNS"), false, false);
         core::ReportWindow* v = viewer();
         ASSERT_TRUE(atWork(v));
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         forms::FlushUnloaded();
         EXPECT_EQ(viewer(), nullptr) << "Esc closed the viewer";
       }},
      {"Post Charges, by its close box", kPatient,
       [this](frmFinal& chart) {
         chart::PostCharges(chart);
         frmCharge* w = forms::Form<frmCharge>::loaded();
         ASSERT_TRUE(atWork(w));
         w->parentWidget()->close();
         EXPECT_FALSE(forms::Form<frmCharge>::isLoaded());
       }},
      {"the cash assessment, by its Close button", kCashPatient,
       [this](frmFinal& chart) {
         chart::OpenCashAssessment(chart);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_TRUE(atWork(w));
         script().expectMessage(QStringLiteral("Are you sure to leave Cash Assessment?"),
                                QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
         w->Command1(2)->click();
         EXPECT_FALSE(forms::Form<frmCashAssessment>::isLoaded());
       }},
      {"the clinical assessment, a window of its own", kPatient,
       [this](frmFinal& chart) {
         chart::cmdNextPatient_Click(chart, 10);
         frmAssessmentClinical* w = forms::Form<frmAssessmentClinical>::loaded();
         ASSERT_TRUE(atWork(w));
         w->close();
         EXPECT_FALSE(forms::Form<frmAssessmentClinical>::isLoaded());
       }},
      {"the discharge order, modal", kPatient,
       [this](frmFinal& chart) {
         script().onModal(QStringLiteral("frmHBPS"), [this](QWidget& w) {
           EXPECT_TRUE(atWork(&w));
           w.close();
         });
         ASSERT_TRUE(forms::Open(chart::windows::frmHBPS, chart, chart::HandOver{}));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frmFinal& chart = chartAtWork(c.admission);
    c.workAndClose(chart);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(atWork(&chart));
  }
}

// Every message box and dialog a modeless window opens hands the nurse back
// to that window, each box standing on screen for a moment as it does for
// her: the clinical assessment, a window of its own, stays in front of the
// chart after the portable machine's question and the remarks, and its slip
// closes back to it; behind it all along the main window keeps the chart, not
// the patient list.
TEST_F(ReturningTest, EachModelessWindowGetsTheFocusBackFromItsDialogs) {
  setHospital(QStringLiteral("IsAllowClinicalAssessmentWithoutValidation"), 1);
  setHospital(QStringLiteral("isstat"), 1);
  setHospital(QStringLiteral("AllowZeroOnHand"), 0);
  script().setShowsMessageBoxes(true);
  auto type = [](charges::EntryWindowParts& w, const QString& text) {
    w.txtEntry->setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
  };
  const QString stat = QStringLiteral("Is it Stat/Holiday?");
  const QString confirmation = QStringLiteral("Confirmation");

  // The chart's own question.
  frmFinal& chart = chartAtWork(kPatient);
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), confirmation, forms::vbQuestion,
                         forms::vbNo);
  chart.cmdExit->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(atWork(&chart)) << "after the chart's close question";

  // Post Charges: an oxygen line's question, its reading dialog, Stat/Holiday.
  chart::PostCharges(chart);
  frmCharge* charges = forms::Form<frmCharge>::loaded();
  ASSERT_TRUE(atWork(charges));
  type(*charges, QStringLiteral("OX"));
  type(*charges, QStringLiteral("OX01"));
  script().expectMessage(QStringLiteral("Is this a PSI Oxygen?"), confirmation, forms::vbQuestion, forms::vbYes);
  script().onModal(QStringLiteral("frmPSIReading"), [this](QWidget& d) {
    EXPECT_TRUE(atWork(&d));
    static_cast<frmPSIReading&>(d).lblExit_Click(0);
  });
  script().expectMessage(stat, confirmation, forms::vbQuestion, forms::Script::kEnter);
  type(*charges, QStringLiteral("1"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(atWork(charges)) << "Post Charges after the oxygen reading";
  script().expectMessage(QStringLiteral("Are you sure to leave Post Charges?"), confirmation, forms::vbQuestion,
                         forms::vbYes);
  charges->Command1(2)->click();
  EXPECT_TRUE(atWork(&chart));

  // The clinical assessment, a window of its own over the main window.
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  chart::cmdNextPatient_Click(chart, 10);
  frmAssessmentClinical* clinical = forms::Form<frmAssessmentClinical>::loaded();
  ASSERT_TRUE(atWork(clinical));
  EXPECT_TRUE(chartBehind(chart)) << "behind the assessment as it opens";
  script().expectMessage(QStringLiteral("Use Portable Machine?"), QStringLiteral("Message"), forms::vbInformation,
                         forms::vbYes);
  script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [this, &chart](QWidget& d) {
    EXPECT_TRUE(atWork(&d));
    EXPECT_TRUE(chartBehind(chart)) << "behind the remarks";
    static_cast<frmClinicalAssessmentRemarks&>(d).cmdOption->click();
  });
  type(*clinical, QStringLiteral("XR"));
  type(*clinical, QStringLiteral("CXPA"));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(atWork(clinical)) << "the assessment after the question and the remarks";
  EXPECT_TRUE(chartBehind(chart)) << "behind the assessment after the question and the remarks";
  script().expectMessage(stat, confirmation, forms::vbQuestion, forms::Script::kEnter);
  type(*clinical, QStringLiteral("1"));
  EXPECT_TRUE(atWork(clinical)) << "the assessment after Stat/Holiday";
  EXPECT_TRUE(chartBehind(chart)) << "behind the assessment after Stat/Holiday";
  // Exit with the line asks; No keeps her there.
  script().expectMessage(QStringLiteral("Are you sure to leave Clinical Assessment?"), confirmation, forms::vbQuestion,
                         forms::vbNo);
  clinical->Command1(2)->click();
  EXPECT_TRUE(atWork(clinical)) << "the assessment after its exit question";
  EXPECT_TRUE(chartBehind(chart)) << "behind the assessment after its exit question";
  // Saved: the validation, then the slip in the main window, brought forward; closed, the assessment again.
  script().onModal(QStringLiteral("frmRequestingDoctor"), [this, &chart](QWidget& d) {
    EXPECT_TRUE(atWork(&d));
    EXPECT_TRUE(chartBehind(chart)) << "behind the requesting doctor";
    static_cast<frmRequestingDoctor&>(d).close();
  });
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  clinical->Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  core::ReportWindow* slip = viewer();
  ASSERT_TRUE(atWork(slip));
  EXPECT_EQ(forms::Opener(slip), clinical);
  slip->parentWidget()->close();
  EXPECT_TRUE(atWork(clinical)) << "the assessment after its slip";
  EXPECT_TRUE(chartBehind(chart)) << "behind the assessment after its slip";
  clinical->Command1(2)->click();
  EXPECT_FALSE(forms::Form<frmAssessmentClinical>::isLoaded());
  EXPECT_TRUE(atWork(&chart));

  // The cash assessment: Stat/Holiday, the save's question, the validation and the slip.
  script().expectMessage(QStringLiteral("Do you want to close the current window?"), confirmation, forms::vbQuestion,
                         forms::vbYes);
  chart.cmdExit->click();
  frmFinal& cashChart = chartAtWork(kCashPatient);
  chart::OpenCashAssessment(cashChart);
  frmCashAssessment* cash = forms::Form<frmCashAssessment>::loaded();
  ASSERT_TRUE(atWork(cash));
  type(*cash, QStringLiteral("RR"));
  type(*cash, QStringLiteral("RR01"));
  script().expectMessage(stat, confirmation, forms::vbQuestion, forms::vbNo);
  type(*cash, QStringLiteral("1"));
  EXPECT_TRUE(atWork(cash)) << "the cash assessment after Stat/Holiday";
  script().expectMessageContaining(QStringLiteral("Please verify"), QStringLiteral("Important Message"),
                                   forms::vbInformation, forms::vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  cash->Command1(0)->click();
  EXPECT_TRUE(script().verifyDone());
  slip = viewer();
  ASSERT_TRUE(atWork(slip));
  slip->parentWidget()->close();
  EXPECT_TRUE(atWork(cash)) << "the cash assessment after its slip";
}

TEST_F(ReturningTest, TheSlipsViewerReturnsToPostChargesAndPostChargesToTheChart) {
  frmFinal& chart = chartAtWork(kPatient);
  chart::PostCharges(chart);
  frmCharge* charges = forms::Form<frmCharge>::loaded();
  ASSERT_TRUE(atWork(charges));
  modGlobals::RRNoPreprinted = true;  // the slip prints on blank paper without asking
  charges::PrintChargeSlip(*charges, {QStringLiteral("C123R"), modGlobals::ServerDateTime, QStringLiteral("1001"),
                                      QStringLiteral("NAVARRO, CLARISSA"), true, QString()});
  core::ReportWindow* slip = viewer();
  ASSERT_TRUE(atWork(slip));
  EXPECT_EQ(forms::Opener(slip), charges);
  slip->parentWidget()->close();
  EXPECT_TRUE(atWork(charges));
  script().expectMessage(QStringLiteral("Are you sure to leave Post Charges?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbYes);
  charges->Command1(2)->click();
  EXPECT_TRUE(atWork(&chart));
}

TEST_F(ReturningTest, ThePharmacyMenusWindowsReturnToTheMenuAndTheMenuToTheChart) {
  setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1);
  frmFinal& chart = chartAtWork(kPatient);
  QStringList worked;
  script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
    auto& menu = static_cast<frmPharmacyRequest&>(w);
    EXPECT_TRUE(atWork(&menu));
    // The medicine request, then the returns: each closed, the menu again.
    for (const auto& [button, window] :
         {std::pair{1, QStringLiteral("frmPHEntry")}, std::pair{3, QStringLiteral("frmReturn")}}) {
      script().onModal(window, [&](QWidget& opened) {
        if (atWork(&opened)) worked << opened.objectName();
        opened.close();
      });
      menu.cmdRequest[button]->click();
      EXPECT_TRUE(atWork(&menu)) << window.toStdString();
    }
    menu.cmdRequest[2]->click();
  });
  chart::HandOver pharmacy;
  pharmacy.revenue = QStringLiteral("PH");
  ASSERT_TRUE(forms::Open(chart::windows::frmPharmacyRequest, chart, pharmacy));
  EXPECT_EQ(worked, (QStringList{"frmPHEntry", "frmReturn"}));
  EXPECT_TRUE(atWork(&chart));
}

}  // namespace
}  // namespace returning_test
