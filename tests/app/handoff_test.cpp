// The flows that end in a sign-in, a supervisor's sign-in, a reason, a
// message or a slip, walked as the nurse walks them in the main window (with
// its toolbar, whose first button brings the patient list over the chart):
// where a flow turns off or hides the control she used while it holds the
// focus (Revoke once her line is done with, the pending list once it is
// empty, the returns window's entry as it loads again), the focus stays in
// her window, on the control she uses next, and her next key there does what
// she expects, never opening another window nor leaving the chart.

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "assessment/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "chart/requeststatus.h"
#include "core/validation.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmReturn.h"
#include "platform/controls/bars.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"

namespace handoff_test {
namespace {

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room
const QString kLatePatient = QStringLiteral("900511");  // discharged, his late charges posted in Receivable Update

// One flow: how she walks it from the chart, where the focus is to be at its
// end, and her next key there with what it is to do.
struct Flow {
  const char* name;
  // Walks the flow from the chart to its end and calls `end` while the window she works in is still open.
  std::function<void(frmFinal&, const std::function<void()>& end)> walk;
  std::function<QWidget*(frmFinal&)> focus;
  // Presses her next key and checks what it did.
  std::function<void(frmFinal&)> next;
  // The patient whose chart she opens.
  QString admission = kPatient;
};

class HandOffTest : public apptest::InMainWindow {
 protected:
  void SetUp() override {
    InMainWindow::SetUp();
    // The main window's toolbar as the station has it: Patient List first.
    auto* toolbar = new controls::ToolBar(&main);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    main.addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->AddButton(QStringLiteral("Open"), QStringLiteral("Patient List"), QString(), QIcon());
    QObject::connect(toolbar, &controls::ToolBar::ButtonClick, [](const QString& key) {
      if (key == QLatin1String("Open")) shell::OpenPatientList();
    });
    toolbar->show();
    // Every message box stands on screen for a moment, as hers does.
    script().setShowsMessageBoxes(true);
  }

  void supervisorSignsIn() {
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [](QWidget& w) {
      auto& d = static_cast<frmSupervisorAccessCode&>(w);
      d.txtUserID->setText(QStringLiteral("2001"));
      d.txtAccessCode->setText(QStringLiteral("super"));
      d.cmdOption(0)->click();
    });
  }

  // A service posted to the admission from the station, as a line of Post Charges' list.
  void posted(const QString& admission, const QString& slip, const QString& item, const QString& description,
              double amount) {
    exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                        "Quantity, Amount, TransDate, UserID) VALUES (?, ?, 'RR', ?, ?, 1, ?, GETDATE(), '1001')"),
         {admission, slip, item, description, amount});
  }
  // The admission's one pending request (the others of the demo gone).
  void onePendingRequest() {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = ?"), {kPatient});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, "
                        "Description, Quantity, RequestDate, UserID, StationID) "
                        "VALUES ('TP1', ?, 'LB', 'LB31', 'SERUM POTASSIUM', 1, GETDATE(), '1001', 'RR')"),
         {kPatient});
  }

  // Her posted line of `list` chosen by its slip, `revoke` clicked, her
  // sign-in and the supervisor's where the station asks for it (the question
  // answered as the caller expects it): the line is reversed.
  void revokeTheLine(controls::FlexGrid& list, QPushButton* revoke, const QString& slip) {
    clickCell(list, rowWith(list, slip), 3);
    validateToCancelAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("charged twice"));
    if (modGlobals::IsAllowSupervisorCodeForCancellationOfCharges) supervisorSignsIn();
    QTest::mouseClick(revoke, Qt::LeftButton);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RefNum = '%1'").arg(slip)).toInt(),
        2)
        << "the line was not reversed";
  }

  // An open assessment line of the cash patient, as the cash assessment lists it.
  void assessed() {
    exec(QStringLiteral("INSERT INTO STATION..tbRRAssessment (AssessNum, RevenueID, ItemID, Description, IDNum, "
                        "Clinical, StationID, AssessDate, Quantity, Amount, AssessmentStatus) VALUES ('RR910', 'LB', "
                        "'CBC', 'COMPLETE BLOOD COUNT', ?, 0, 'RR', GETDATE(), 1, 100, '')"),
         {kCashPatient});
  }
  // Her one note of the admission.
  void herNote() {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes WHERE IDNum = ?"), {kPatient});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, StationID, UserID, Transdate, Dayshift, Notes) "
                        "VALUES (?, 'RR', '1001', GETDATE(), '6AM-2PM', 'Bowel sounds presnt.')"),
         {kPatient});
  }

  // Walks each flow from a chart freshly opened.
  void walkAll(std::initializer_list<Flow> flows) {
    for (const Flow& f : flows) {
      SCOPED_TRACE(f.name);
      frmFinal& chart = chartAtWork(f.admission);
      f.walk(chart, [&] {
        EXPECT_TRUE(script().verifyDone());
        QWidget* expected = f.focus(chart);
        EXPECT_TRUE(focusOn(expected));
        if (QApplication::focusWidget() != expected) return;
        f.next(chart);
        settle();
        EXPECT_TRUE(script().verifyDone());
      });
      EXPECT_TRUE(script().verifyDone());
      leaveTheChart();
    }
  }

  // Everything but the main window and the patient list unloaded, as after each walk.
  void leaveTheChart() {
    script().reset();
    const QList<QWidget*> loaded = forms::LoadedForms();
    for (auto it = loaded.crbegin(); it != loaded.crend(); ++it)
      if (*it != &main && *it != forms::Form<frmSearch>::loaded()) forms::Unload(*it);
    forms::FlushUnloaded();
    settle();
  }
};

TEST_F(HandOffTest, AfterEachFlowTheFocusStaysInHerWindowOnTheControlSheUsesNext) {
  posted(kPatient, QStringLiteral("C500R"), QStringLiteral("RR01"), QStringLiteral("PATIENT'S RECOVERY ROOM USE"),
         2500);
  posted(kLatePatient, QStringLiteral("C600R"), QStringLiteral("RR01"), QStringLiteral("PATIENT'S RECOVERY ROOM USE"),
         2500);
  onePendingRequest();
  assessed();
  herNote();
  walkAll({
      {"Post Charges: a posted line chosen, Revoke, Yes, her sign-in and the supervisor's; the list, whose Enter "
       "revokes nothing more",
       [this](frmFinal& chart, const std::function<void()>& end) {
         QTest::mouseClick(chart.cmdNextPatient[5], Qt::LeftButton);
         frmCharge* w = forms::Form<frmCharge>::loaded();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(atWork(w));
         script().expectMessage(QStringLiteral("Are you sure you want to revoke PATIENT'S RECOVERY ROOM USE?"),
                                QString(), forms::vbQuestion, forms::vbYes);
         revokeTheLine(*w->mshflexList, w->cmdOption[1], QStringLiteral("C500R"));
         end();
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmCharge>::loaded()->mshflexList->view(); },
       [this](frmFinal&) {
         press(Qt::Key_Return);
         EXPECT_TRUE(atWork(forms::Form<frmCharge>::loaded()));
       }},
      {"Request Status: the last pending request double-clicked, Yes, her sign-in; the revoked list, where Space "
       "does nothing",
       [this](frmFinal& chart, const std::function<void()>& end) {
         clickTab(chart.tabSSTab1, 1);
         controls::FlexGrid& pending = *chart.mshflexProcessed[chart::PendingList];
         script().expectMessage(QStringLiteral("Are you sure you want to cancel SERUM POTASSIUM?"),
                                QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
         validateToCancelAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("doctor's order"));
         doubleClickCell(pending, rowWith(pending, QStringLiteral("SERUM POTASSIUM")), 1);
         EXPECT_FALSE(pending.isEnabled()) << "the pending list still holds a request";
         end();
       },
       [](frmFinal& chart) -> QWidget* { return chart.mshflexProcessed[chart::RevokedList]->view(); },
       [this](frmFinal& chart) {
         press(Qt::Key_Space);
         EXPECT_TRUE(atWork(&chart));
       }},
      {"Post Returned Medicines: a return entered, Post, her sign-in, the credit memo closed with Esc; the entry, "
       "whose Enter lists the medicines issued",
       [this](frmFinal&, const std::function<void()>& end) {
         script().onModal(QStringLiteral("frmReturn"), [this, end](QWidget& window) {
           auto& w = static_cast<frmReturn&>(window);
           ASSERT_TRUE(atWork(&w));
           clickCell(*w.flexMSEntry, 1, returns::col::Code);
           ASSERT_TRUE(w.txtEntry->isVisible()) << "no box on the code";
           script().onModal(QStringLiteral("frmIssuedMedicines"), [](QWidget& list) {
             auto& pick = static_cast<components::frmPickList&>(list);
             for (int r = 1; r < pick.grdList->Rows(); ++r) {
               if (pick.grdList->TextMatrix(r, 1) == QLatin1String("000103") &&
                   pick.grdList->TextMatrix(r, 3) == QLatin1String("PH260101")) {
                 pick.grdList->setCurrentCell(r, 1);
                 Q_EMIT pick.grdList->DblClick();
                 return;
               }
             }
             ADD_FAILURE() << "no issue of 000103 on PH260101";
             pick.cmdCancel->click();
           });
           QTest::keyClick(w.txtEntry, Qt::Key_Return);
           ASSERT_EQ(w.flexMSEntry->Col(), returns::col::QtyReturned);
           QTest::keyClicks(w.txtEntry, QStringLiteral("2"));
           QTest::keyClick(w.txtEntry, Qt::Key_Return);
           validateToCancelAs(QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("not given"));
           if (modGlobals::IsAllowSupervisorCodeForCancellationOfCharges) supervisorSignsIn();
           // The credit memo is her active window until she closes it.
           script().onModal(QStringLiteral("frmReportMedicationsheet"), [](QWidget& memo) {
             memo.activateWindow();
             EXPECT_TRUE(QTest::qWaitForWindowActive(&memo));
             QTest::keyClick(memo.focusWidget() ? memo.focusWidget() : &memo, Qt::Key_Escape);
           });
           QTest::mouseClick(w.cmdPrintSave, Qt::LeftButton);
           EXPECT_EQ(w.txtEntry->text(), QString());
           end();
           w.close();
         });
         pharmacy::ShowReturns(false, kPatient);
       },
       // The box of the entry, on the first row's code again.
       [](frmFinal&) -> QWidget* {
         frmReturn& w = *forms::Form<frmReturn>::loaded();
         EXPECT_EQ(w.flexMSEntry->Row(), 1);
         EXPECT_EQ(w.flexMSEntry->Col(), returns::col::Code);
         return w.txtEntry;
       },
       // Enter there lists what was issued, to pick the next return from.
       [this](frmFinal&) {
         script().onModal(QStringLiteral("frmIssuedMedicines"),
                          [](QWidget& list) { static_cast<components::frmPickList&>(list).cmdCancel->click(); });
         press(Qt::Key_Return);
       }},
      {"the cash assessment: an open line chosen, Revoke, Yes, the supervisor's sign-in; the list, whose Enter "
       "revokes nothing more",
       [this](frmFinal& chart, const std::function<void()>& end) {
         QTest::mouseClick(chart.cmdNextPatient[7], Qt::LeftButton);
         frmCashAssessment* w = forms::Form<frmCashAssessment>::loaded();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(atWork(w));
         clickCell(*w->mshflexList, rowWith(*w->mshflexList, QStringLiteral("COMPLETE BLOOD COUNT")), 3);
         script().expectMessage(QStringLiteral("Are you sure you want to revoke COMPLETE BLOOD COUNT?"),
                                QStringLiteral("Confirmation"), forms::vbYes);
         validateToCancelAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("wrong patient"));
         QTest::mouseClick(w->cmdOption[1], Qt::LeftButton);
         EXPECT_EQ(scalar(QStringLiteral("SELECT AssessmentStatus FROM STATION..tbRRAssessment WHERE AssessNum = "
                                         "'RR910'"))
                       .toString(),
                   QStringLiteral("REVOKED"));
         end();
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmCashAssessment>::loaded()->mshflexList->view(); },
       [this](frmFinal&) {
         press(Qt::Key_Return);
         EXPECT_TRUE(atWork(forms::Form<frmCashAssessment>::loaded()));
       },
       kCashPatient},
      {"Receivable Update: his late charge chosen, Revoke, Yes, her sign-in and the supervisor's; the list, whose "
       "Enter cancels nothing more",
       [this](frmFinal&, const std::function<void()>& end) {
         receivables::OpenRecievable();
         frmRecievable* w = forms::Form<frmRecievable>::loaded();
         ASSERT_NE(w, nullptr);
         ASSERT_TRUE(atWork(w));
         script().onModal(QStringLiteral("frmSearchRecievable"), [](QWidget& window) {
           auto& search = static_cast<frmSearchRecievable&>(window);
           QTest::mouseClick(search.txtSearch[2], Qt::LeftButton);
           QTest::keyClicks(search.txtSearch[2], kLatePatient);
           QTest::mouseClick(search.Command1, Qt::LeftButton);
           doubleClickCell(*search.mshflexList, rowWith(*search.mshflexList, kLatePatient), 2);
           if (search.isVisible()) search.hide();
         });
         QTest::mouseClick(w->Command1[3], Qt::LeftButton);
         ASSERT_TRUE(script().verifyDone());
         script().expectMessageContaining(QStringLiteral("Are you sure you want to Cancel"), QString(), forms::vbYes);
         revokeTheLine(*w->mshflexList, w->cmdOption[1], QStringLiteral("C600R"));
         end();
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmRecievable>::loaded()->mshflexList->view(); },
       [this](frmFinal&) {
         press(Qt::Key_Return);
         EXPECT_TRUE(atWork(forms::Form<frmRecievable>::loaded()));
       }},
      {"Nurses Notes: her past note picked, Edit, her sign-in, corrected, Update, the message; the past notes",
       [this](frmFinal& chart, const std::function<void()>& end) {
         clickTab(chart.tabSSTab1, 4);
         clickTab(chart.SSNotebookNotes, 1);
         clickCell(*chart.mshflexPrevNotes, 1, 1);
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         QTest::mouseClick(chart.cmdSaveNotes[1], Qt::LeftButton);
         QTest::mouseClick(chart.txtPrevNotes, Qt::LeftButton);
         QTest::keyClick(chart.txtPrevNotes, Qt::Key_End, Qt::ControlModifier);
         QTest::keyClicks(chart.txtPrevNotes, QStringLiteral(" on all four quadrants"));
         script().expectMessage(QStringLiteral("Nurses Notes Successfully Updated!"), QStringLiteral("Notification"),
                                forms::vbOK);
         QTest::mouseClick(chart.cmdSaveNotes[2], Qt::LeftButton);
         end();
       },
       [](frmFinal& chart) -> QWidget* { return chart.mshflexPrevNotes->view(); },
       [this](frmFinal& chart) {
         press(Qt::Key_Space);
         EXPECT_TRUE(atWork(&chart));
       }},
  });
}

}  // namespace
}  // namespace handoff_test
