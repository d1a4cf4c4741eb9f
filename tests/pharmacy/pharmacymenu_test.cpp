// The pharmacy and supplies menu: its layout in both departments, the
// returns button by its setting, the request gates in order, the cash-basis
// paths with the STAT bypass and its supervisor, the other buttons' openers,
// and how the chart reaches it (buttons 1 and 2) and the request window (F6).

#include <QApplication>
#include <QDialog>
#include <QTest>

#include "chart/actions.h"
#include "pharmacy/frmReturn.h"
#include "pharmacy_fixture.h"
#include "support/focusdrawn.h"

namespace pharmacymenu_test {
namespace {

using forms::vbExclamation;
using forms::vbInformation;
using pharmacytest::PharmacyTest;

// The warning every cash-basis path here expects first, shown with the exclamation icon and
// answered OK.
const QString kCashBasis = QStringLiteral(
    "The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing Officer. Please "
    "advise the patient/watcher to see the Billing staff immediately for further instructions.");
// The STAT offer, expected only after IsAllowByPassClinicalDepartmentCashBasis is set to 1.
// Answered Yes, it leads to the supervisor dialog; answered No, the request ends. The text is
// compared through expectMessage, not expectMessageContaining, so each character stands as
// written, the \n\r pairs included.
const QString kOffer = QStringLiteral(
    "Note: You can by pass the cash basis condition if the request is really a 'STAT'.\n\rProvided that you will enter "
    "the reason for the STAT request and a Supervisor Log-in.\n\r\n\rDo you want to proceed?");
// Asked after the supervisor dialog is refused: No ends the request with the bypass off, Yes
// brings the supervisor dialog back once more.
const QString kNotContinue = QStringLiteral(
    "Selected transaction will not continue! \r\nAre you sure you want to by pass the cash basis condition if the "
    "request is really a 'STAT'?");

// Adds the pharmacy and supplies menu, opened on a chart, and scripted answers for the modal
// windows the menu opens.
class MenuTest : public PharmacyTest {
 protected:
  // revenue is "PH" for the pharmacy or "CS" for the supplies. chartWindow is kept so a test can
  // read the chart's patient name, as the discharge-notice message needs.
  frmPharmacyRequest& openMenu(const QString& revenue, const QString& admission = QStringLiteral("900101")) {
    chartWindow = &open(admission);
    frmPharmacyRequest& w = forms::Form<frmPharmacyRequest>::instance();
    w.SetRevenue(revenue);
    w.Load(*chartWindow);
    w.show();
    return w;
  }
  // The request window as it opens from the menu: the bypass flag seen while it is open.
  void entryOpens(bool* bypass, int* opened) {
    // The handler records StatBypassCashBasis while the request window is open, because the tests
    // expect the flag to be false again once the menu gets control back.
    script().onModal(QStringLiteral("frmPHEntry"), [bypass, opened](QWidget& w) {
      // Counts the openings, so a test can show the request window never opened (opened stays 0)
      // or opened exactly once.
      ++*opened;
      *bypass = modGlobals::StatBypassCashBasis;
      // Closing the window ends the modal call, so request() returns to the test.
      w.close();
    });
  }
  // An empty userId refuses the supervisor dialog. Any other value leaves the user ID and remarks
  // in the globals and accepts the dialog, as a granted supervisor would.
  void supervisor(const QString& userId) {
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [userId](QWidget& w) {
      auto& dialog = static_cast<QDialog&>(w);
      if (userId.isEmpty()) {
        dialog.reject();
        return;
      }
      modGlobals::SupervisorUserID = userId;
      modGlobals::ValidationRemarks = QStringLiteral("Allowed ");
      dialog.accept();
    });
  }
  // cmdRequest[1] is the Request Entry button, the label the layout test checks.
  void request(frmPharmacyRequest& w) { w.cmdRequest[1]->click(); }
};

TEST_F(MenuTest, BothDepartmentsWithAndWithoutTheRequestForm) {
  struct Case {
    const char* revenue;
    int printForm;
    int allowReturns;
    const char* heading;
    const char* returns;
    // The last three values are in twips: the window height, then the tops of Close (button 2) and
    // Reprint (button 4).
    int height, closeTop, reprintTop;
  };
  // PH has no request form and returns allowed, so Reprint (2100) sits below Close (1560). CS
  // prints the form and has returns off, so Reprint moves up to 1560, Close goes down to 2100, and
  // the window grows from 2205 to 2760.
  for (const Case& c : {Case{"PH", 0, 1, "Pharmacy Menu", "Post Returned Medicines", 2205, 1560, 2100},
                        Case{"CS", 1, 0, "Supplies Menu", "Post Returned Supplies", 2760, 2100, 1560}}) {
    SCOPED_TRACE(c.revenue);
    setNursing(QStringLiteral("PrintPHCSRequest"), c.printForm);
    setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), c.allowReturns);
    frmPharmacyRequest& w = openMenu(QString::fromLatin1(c.revenue));
    EXPECT_EQ(w.lblPharmacy->text(), QString::fromLatin1(c.heading));
    EXPECT_EQ(w.cmdRequest[1]->text(), QStringLiteral("Request Entry"));
    EXPECT_EQ(w.cmdRequest[3]->text(), QString::fromLatin1(c.returns));
    EXPECT_EQ(w.cmdRequest[4]->text(), QStringLiteral("Reprint Request Forms"));
    // Button 0 is hidden and disabled in both departments.
    EXPECT_TRUE(w.cmdRequest[0]->isHidden());
    EXPECT_FALSE(w.cmdRequest[0]->isEnabled());
    EXPECT_EQ(w.cmdRequest[3]->isEnabled(), c.allowReturns == 1);
    EXPECT_EQ(w.HeightTwips, c.height);
    EXPECT_EQ(w.TopTwips(2), c.closeTop);
    EXPECT_EQ(w.TopTwips(4), c.reprintTop);
    // The twips layout must reach the widget: Close's pixel y is the converted closeTop.
    EXPECT_EQ(w.cmdRequest[2]->y(), forms::TwipsToPixels(c.closeTop));
    // Without the form the reprint button lies below the window's visible area.
    EXPECT_EQ(w.cmdRequest[4]->y() >= w.height(), c.printForm == 0);
    EXPECT_EQ(w.cmdRequest[4]->isHidden(), c.printForm == 0);
    // Close stays inside the window in both layouts.
    EXPECT_LE(w.cmdRequest[2]->geometry().bottom(), w.height());
    // The setting is read again at every activation.
    setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1 - c.allowReturns);
    w.Form_Activate();
    EXPECT_EQ(w.cmdRequest[3]->isEnabled(), c.allowReturns == 0);
    w.cmdRequest[2]->click();
    // Close unloads the menu, so the next case opens a new one.
    EXPECT_FALSE(forms::Form<frmPharmacyRequest>::isLoaded());
  }
}

TEST_F(MenuTest, TheRequestGatesInOrder) {
  // Closed account first.
  frmPharmacyRequest* w = &openMenu(QStringLiteral("PH"), QStringLiteral("900104"));
  // Admission 900104 has a closed account. The message is matched by its opening words, because
  // more text follows them.
  script().expectMessageContaining(QStringLiteral("The patient's account has already been closed."),
                                   QStringLiteral("Notification"), vbExclamation, forms::vbOK);
  request(*w);
  script().verifyDone();
  // Unloaded so that the next openMenu builds a new menu on another chart.
  forms::Form<frmPharmacyRequest>::unload();

  // Cleared by the pharmacy, before the discharge notice and the cash basis.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                      "VALUES ('900103', 'PH', '2026-01-01 10:00:00', '1001')"));
  setNursing(QStringLiteral("NoRequestingAfterFinalNotice"), 1);
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNum, RecordStatus) VALUES ('900103', 'F')"));
  w = &openMenu(QStringLiteral("PH"), QStringLiteral("900103"));
  expect(QStringLiteral("Patient is already cleared by (Pharmacy Department). If you have requests to make, notify "
                        "the Billing staff immediately for further instructions."),
         vbInformation);
  request(*w);
  script().verifyDone();
  // Removing the clearance lets the next gate, the final discharge notice, answer on the same
  // menu. Its text carries the patient name from the chart.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900103'"));
  script().expectMessage(QStringLiteral("Final discharge order was already sent for ") + chartWindow->txtPatient->text() +
                             QStringLiteral(".\r\n\r\nYou have to revoke the discharge order to send additional "
                                            "requests."),
                         QStringLiteral("Notification"), forms::vbCritical, forms::vbOK);
  request(*w);
  script().verifyDone();
  forms::Form<frmPharmacyRequest>::unload();

  // A patient whose pharmacy charges are not on cash basis: the request window, no bypass.
  w = &openMenu(QStringLiteral("PH"));
  // bypass starts true, so reading false proves the request window saw the flag off.
  bool bypass = true;
  int opened = 0;
  entryOpens(&bypass, &opened);
  request(*w);
  script().verifyDone();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(bypass);
  // The menu stays loaded after the request window closes.
  EXPECT_TRUE(forms::Form<frmPharmacyRequest>::isLoaded());
}

TEST_F(MenuTest, TheCashBasisPathsAndTheStatBypass) {
  bool bypass = false;
  int opened = 0;
  // The bypass not allowed: the message alone.
  frmPharmacyRequest& w = openMenu(QStringLiteral("PH"), QStringLiteral("900103"));
  // Set beforehand to show that the refused request leaves the flag false.
  modGlobals::StatBypassCashBasis = true;
  expect(kCashBasis, vbExclamation);
  request(w);
  script().verifyDone();
  EXPECT_FALSE(modGlobals::StatBypassCashBasis);

  setHospital(QStringLiteral("IsAllowByPassClinicalDepartmentCashBasis"), 1);
  // The offer declined.
  expect(kCashBasis, vbExclamation);
  expect(kOffer, vbInformation, forms::vbNo, QStringLiteral("Confirmation"));
  request(w);
  script().verifyDone();
  // A supervisor refused, then No.
  expect(kCashBasis, vbExclamation);
  expect(kOffer, vbInformation, forms::vbYes, QStringLiteral("Confirmation"));
  // The supervisor handlers are registered in the order the dialog should appear: here one
  // refusal, answered No afterwards.
  supervisor(QString());
  expect(kNotContinue, vbInformation, forms::vbNo, QStringLiteral("Confirmation"));
  request(w);
  script().verifyDone();
  EXPECT_FALSE(modGlobals::StatBypassCashBasis);
  EXPECT_EQ(opened, 0);
  // Refused, Yes, then granted: the window opens under the bypass.
  modGlobals::ValidatedUserID = QStringLiteral("1001");
  expect(kCashBasis, vbExclamation);
  expect(kOffer, vbInformation, forms::vbYes, QStringLiteral("Confirmation"));
  supervisor(QString());
  expect(kNotContinue, vbInformation, forms::vbYes, QStringLiteral("Confirmation"));
  // The second supervisor dialog, reached by the Yes, is granted to user 2001.
  supervisor(QStringLiteral("2001"));
  entryOpens(&bypass, &opened);
  request(w);
  script().verifyDone();
  EXPECT_EQ(opened, 1);
  // The flag is true while the request window is open and back to false once it closes.
  EXPECT_TRUE(bypass);
  EXPECT_FALSE(modGlobals::StatBypassCashBasis);
  EXPECT_EQ(modGlobals::ValidatedUserID, QStringLiteral("2001"));
}

TEST_F(MenuTest, F6OpensTheRequestWindowForACashBasisPatientWhereTheMenuDoesNot) {
  // With RRAllowRequestPersonalPx on, F6 on the cash-basis patient 900103 opens the request window
  // directly, without the message or the bypass. The menu on the same chart still stops at the
  // cash-basis warning, and opened stays 1.
  setFlag(QStringLiteral("RRAllowRequestPersonalPx"), true);
  frmFinal& chart = open(QStringLiteral("900103"));
  bool bypass = true;
  int opened = 0;
  entryOpens(&bypass, &opened);
  chart::PharmacyRequest(chart);
  script().verifyDone();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(bypass);
  frmPharmacyRequest& w = openMenu(QStringLiteral("PH"), QStringLiteral("900103"));
  expect(kCashBasis, vbExclamation);
  request(w);
  script().verifyDone();
  EXPECT_EQ(opened, 1);
}

TEST_F(MenuTest, TheOtherButtonsReachTheirWindowsThroughTheirOpeners) {
  struct Seen {
    QString window, patient, revenue;
    bool csr = false;
    int mode = 0;
  } seen;
  // Openers replace the real windows. Each click overwrites seen with the arguments its opener
  // received.
  forms::Set(pharmacy::windows::frmReturn, [&seen](frmFinal&, bool csr, const QString& patient, int mode) {
    seen = {QStringLiteral("frmReturn"), patient, QString(), csr, mode};
  });
  forms::Set(pharmacy::windows::frmRequestReprint, [&seen](frmFinal&, const QString& revenue) {
    seen = {QStringLiteral("frmRequestReprint"), QString(), revenue};
  });
  setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1);
  for (const char* revenue : {"PH", "CS"}) {
    SCOPED_TRACE(revenue);
    const bool supplies = QString::fromLatin1(revenue) == QLatin1String("CS");
    frmPharmacyRequest& w = openMenu(QString::fromLatin1(revenue));
    // The returns button passes the chart's admission, csr true only for CS, and mode 1.
    w.cmdRequest[3]->click();
    EXPECT_EQ(seen.window, QStringLiteral("frmReturn"));
    EXPECT_EQ(seen.patient, QStringLiteral("900101"));
    EXPECT_EQ(seen.csr, supplies);
    EXPECT_EQ(seen.mode, 1);
    w.cmdRequest[4]->click();
    EXPECT_EQ(seen.window, QStringLiteral("frmRequestReprint"));
    EXPECT_EQ(seen.revenue, QString::fromLatin1(revenue));
    forms::Form<frmPharmacyRequest>::unload();
  }
  // The supplies' request button runs the chart's CSR, which opens the supply request.
  int supplyRequests = 0;
  // For CS, Request Entry reaches the supply request's opener and not the request window.
  forms::Set(chart::windows::frmCSREntry, [&supplyRequests](frmFinal&, const chart::HandOver&) { ++supplyRequests; });
  frmPharmacyRequest& w = openMenu(QStringLiteral("CS"));
  request(w);
  EXPECT_EQ(supplyRequests, 1);
  // Keys not set: nothing opens.
  forms::Set(pharmacy::windows::frmReturn, nullptr);
  forms::Set(pharmacy::windows::frmRequestReprint, nullptr);
  w.cmdRequest[3]->click();
  w.cmdRequest[4]->click();
  EXPECT_TRUE(forms::Form<frmPharmacyRequest>::isLoaded());
}

TEST_F(MenuTest, TheReturnsButtonOpensTheReturnsWindowOnTheChartsAdmission) {
  setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1);
  for (const char* revenue : {"PH", "CS"}) {
    SCOPED_TRACE(revenue);
    const bool supplies = QString::fromLatin1(revenue) == QLatin1String("CS");
    frmPharmacyRequest& w = openMenu(QString::fromLatin1(revenue), QStringLiteral("900102"));
    bool opened = false;
    // No opener is set here, so the real returns window opens. Its Close asks for confirmation,
    // which must be answered Yes to end the modal.
    script().onModal(QStringLiteral("frmReturn"), [&](QWidget& window) {
      auto& returns = static_cast<frmReturn&>(window);
      opened = true;
      EXPECT_EQ(returns.IsCSRMode(), supplies);
      EXPECT_EQ(returns.PatientID, QStringLiteral("900102"));
      EXPECT_EQ(returns.ReturnOrAdjustment, 1);
      script().expectMessage(QStringLiteral("Are you sure to leave this window?"), QStringLiteral("Confirmation"),
                             forms::vbYesNo | forms::vbQuestion, forms::vbYes);
      returns.cmdClose->click();
    });
    w.cmdRequest[3]->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(opened);
    forms::Form<frmPharmacyRequest>::unload();
    // Unloaded windows are flushed before the next department's menu opens on the same chart.
    forms::FlushUnloaded();
  }
}

TEST_F(MenuTest, ChartButtonsOneAndTwoOpenTheMenuOnTheirDepartment) {
  frmFinal& chart = open(QStringLiteral("900101"));
  for (int button : {1, 2}) {
    SCOPED_TRACE(button);
    QString revenue, heading;
    script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
      auto& menu = static_cast<frmPharmacyRequest&>(w);
      revenue = menu.Revenue();
      heading = menu.lblPharmacy->text();
      // Close ends the modal menu, so cmdNextPatient_Click returns and the captured values can be
      // checked.
      menu.cmdRequest[2]->click();
    });
    chart::cmdNextPatient_Click(chart, button);
    script().verifyDone();
    EXPECT_EQ(revenue, button == 1 ? QStringLiteral("PH") : QStringLiteral("CS"));
    EXPECT_EQ(heading, button == 1 ? QStringLiteral("Pharmacy Menu") : QStringLiteral("Supplies Menu"));
  }
}

// Opened by her Enter on the chart's Pharmacy button, the menu shows at once
// which button her keys are on; Tab goes down the buttons in the order she
// sees them, the reprint button moved above Close where the request form is
// printed, and round to Request Entry again.
TEST_F(MenuTest, OpenedByKeysItShowsItsFocusAndTabGoesDownTheButtonsAsSeen) {
  setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1);
  frmFinal& chart = open(QStringLiteral("900101"));
  for (const int printForm : {0, 1}) {
    SCOPED_TRACE(printForm ? "the request form printed" : "no request form");
    setNursing(QStringLiteral("PrintPHCSRequest"), printForm);
    QString first;
    bool framed = false;
    QStringList walked;
    script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
      auto& menu = static_cast<frmPharmacyRequest&>(w);
      // Pending events run first so the focus is settled before it is read.
      QApplication::processEvents();
      auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
      ASSERT_NE(focus, nullptr);
      first = focus->text();
      framed = testsupport::DrawsItsFocus(*focus);
      // Three Tabs without the form (returns, Close, back to Request Entry), four with it because
      // Reprint is visible above Close. The last Tab must wrap round.
      for (int i = 0; i < (printForm ? 4 : 3); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* on = qobject_cast<QPushButton*>(QApplication::focusWidget());
        walked << (on ? on->text() : QStringLiteral("no button"));
      }
      menu.cmdRequest[2]->click();
    });
    chart.activateWindow();
    chart.cmdNextPatient[1]->setFocus();
    // Enter on the chart's first button opens the menu modally, as the nurse's keys would.
    QTest::keyClick(chart.cmdNextPatient[1], Qt::Key_Return);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(first, QStringLiteral("Request Entry"));
    EXPECT_TRUE(framed) << "no button drawn with the focus as the menu opened";
    EXPECT_EQ(walked, printForm ? (QStringList{"Post Returned Medicines", "Reprint Request Forms", "Close",
                                               "Request Entry"})
                                : (QStringList{"Post Returned Medicines", "Close", "Request Entry"}));
    forms::FlushUnloaded();
  }
}

// Opened again, the menu starts clean: its focus on Request Entry, whichever
// button she used the last time she had it open and however she closed it.
TEST_F(MenuTest, OpenedAgainItStartsOnRequestEntry) {
  setHospital(QStringLiteral("IsAllowPostReturnMedicinesInRR"), 1);
  frmFinal& chart = open(QStringLiteral("900101"));
  // Sends the key to whichever widget holds the focus at that moment.
  const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  QStringList opened;
  // The first opening leaves the focus on the returns button, then Esc closes the menu. This is
  // the state the second opening must not inherit.
  script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget&) {
    QApplication::processEvents();
    auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
    opened << (focus ? focus->text() : QStringLiteral("no button"));
    // Tab to the returns, Enter; the returns closed, Esc closes the menu.
    script().onModal(QStringLiteral("frmReturn"), [](QWidget& w) { w.close(); });
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    key(Qt::Key_Escape);
  });
  // The second opening, through the supplies button, records its focus and closes with Close.
  script().onModal(QStringLiteral("frmPharmacyRequest"), [&](QWidget& w) {
    QApplication::processEvents();
    auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
    opened << (focus ? focus->text() : QStringLiteral("no button"));
    static_cast<frmPharmacyRequest&>(w).cmdRequest[2]->click();
  });
  chart.activateWindow();
  chart.cmdNextPatient[1]->setFocus();
  QTest::keyClick(chart.cmdNextPatient[1], Qt::Key_Return);
  forms::FlushUnloaded();
  chart.cmdNextPatient[2]->setFocus();
  QTest::keyClick(chart.cmdNextPatient[2], Qt::Key_Return);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(opened, (QStringList{"Request Entry", "Request Entry"}));
}

}  // namespace
}  // namespace pharmacymenu_test
