// The flows that end in a sign-in, a supervisor's sign-in, a reason, a
// message or a slip, walked as the nurse walks them in the main window (with
// its toolbar, whose first button brings the patient list over the chart):
// where a flow turns off or hides the control she used while it holds the
// focus (Revoke once her line is done with, the pending list once it is
// empty, the returns window's entry as it loads again, the rights editor's
// list of users once she chose one) or leaves it on a button she has no more
// use for (Save New Room after a room refused), the focus stays in her
// window, on the control she uses next, and her next key there does what she
// expects, never opening another window nor leaving the chart.

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "assessment/frmCashAssessment.h"
#include "chargeentry/chargeentrygrid.h"
#include "charges/frmCharge.h"
#include "chart/requeststatus.h"
#include "core/userrights.h"
#include "core/validation.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargeMenu.h"
#include "mainwindow_fixture.h"
#include "pharmacy/frmReturn.h"
#include "platform/controls/bars.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "shell/mainmenus.h"

namespace handoff_test {
namespace {

const QString kPatient = QStringLiteral("900101");
const QString kCashPatient = QStringLiteral("900103");  // on cash basis for the recovery room
const QString kLatePatient = QStringLiteral("900511");  // discharged, his late charges posted in Receivable Update
const QString kLeaving = QStringLiteral("900102");  // ready for discharge, no ward room kept for her
const QString kRoom = QStringLiteral("RR-20");      // a room of the station with two beds
const QString kVerify = QStringLiteral(
    "Please verify that the item(s) entered are true and correct. Especially the Department Code and the Item Code "
    "of the Procedure/Item.\n\rDo you want to proceed in saving this charge(s)?");

// The window of the flow, open over the chart.
template <class T>
T* modalWindow() {
  return qobject_cast<T*>(QApplication::activeModalWidget());
}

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

  // Receivable Update as its menu opens it, with him picked through Search Patient.
  frmRecievable* receivableWithHim() { return receivableWith(kLatePatient); }

  // The room transfer opened with the chart's button, the focus on the new
  // room as it opens; `use` walks it while it is open.
  void inRoomTransfer(frmFinal& chart, const std::function<void(frmDischargeMenu&)>& use) {
    script().onModal(QStringLiteral("frmDischargeMenu"), [this, use](QWidget& window) {
      auto& w = static_cast<frmDischargeMenu&>(window);
      ASSERT_TRUE(atWork(&w));
      ASSERT_TRUE(focusOn(w.txtNewRoom));
      use(w);
    });
    QTest::mouseClick(chart.cmdNextPatient[4], Qt::LeftButton);
  }
  // The chart opened again as she opens it: In Patient, her admission number
  // searched, Enter on her line of the patient list.
  frmFinal& chartFromTheList(const QString& admission) {
    leaveTheChart();
    return InMainWindow::chartFromTheList(admission);
  }
  // The room with `beds` beds, `occupied` of them taken.
  void roomBeds(int beds, int occupied) {
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Beds = ?, Occupied = ? WHERE RoomID = ?"),
         {beds, occupied, kRoom});
  }
  // The room typed where the focus is, and Enter: the room transfer takes it.
  void typeTheRoom() {
    QWidget* box = QApplication::focusWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, kRoom);
    press(Qt::Key_Return);
    frmDischargeMenu* w = modalWindow<frmDischargeMenu>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtNewRoom->text(), kRoom);
    EXPECT_FALSE(w->txtNewStation->text().isEmpty()) << "the room was not taken";
  }

  // File > User Settings with her access code typed again (a wrong one first
  // when `wrongFirst`); `use` walks the editor while it is open.
  void inRightsEditor(bool wrongFirst, const std::function<void(frmUserRights&)>& use) {
    auto typed = [](const char* code) {
      return [code](QWidget& w) {
        auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
        QTest::keyClicks(box, QString::fromLatin1(code));
        QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
      };
    };
    if (wrongFirst) {
      script().onModal(QStringLiteral("frmUserSettingsAccess"), typed("wrong"));
      script().expectMessage(QStringLiteral("Invalid Password"), QStringLiteral("Notification"), forms::vbCritical,
                             forms::vbOK);
    }
    script().onModal(QStringLiteral("frmUserSettingsAccess"), typed("super"));
    script().onModal(QStringLiteral("frmUserRights"), [this, use](QWidget& w) {
      ASSERT_TRUE(atWork(&w));
      use(static_cast<frmUserRights&>(w));
    });
    shell::menus::mnuUser_Click();
  }
  // The employee searched by his code and chosen from the list with Enter.
  void chooseEmployee(frmUserRights& w, const QString& id) {
    QTest::mouseClick(w.txtEmployeeID, Qt::LeftButton);
    QTest::keyClicks(w.txtEmployeeID, id);
    QTest::keyClick(w.txtEmployeeID, Qt::Key_Return);
    ASSERT_TRUE(focusOn(w.grdUsers->view())) << "the search listed nobody";
    press(Qt::Key_Return);
    EXPECT_EQ(w.txtEmployeeID->text(), id);
    EXPECT_TRUE(w.cmdSave->isEnabled()) << "he was not chosen";
  }
  static int ticks(const frmUserRights& w) {
    int n = 0;
    for (int i = 0; i < w.lstRights->ListCount(); ++i) n += w.lstRights->Selected(i) ? 1 : 0;
    return n;
  }
  // The control of the chart she left for the flow.
  QPointer<QWidget> left_;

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
};

TEST_F(HandOffTest, AfterEachFlowTheFocusStaysInHerWindowOnTheControlSheUsesNext) {
  posted(kPatient, QStringLiteral("C500R"), QStringLiteral("RR01"), QStringLiteral("PATIENT'S RECOVERY ROOM USE"),
         2500);
  posted(kLatePatient, QStringLiteral("C600R"), QStringLiteral("RR01"), QStringLiteral("PATIENT'S RECOVERY ROOM USE"),
         2500);
  onePendingRequest();
  assessed();
  herNote();
  roomBeds(2, 0);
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
         frmRecievable* w = receivableWithHim();
         ASSERT_NE(w, nullptr);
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
      {"Room Transfer: Save New Room with no room, the message; the new room, which takes the room she types",
       [this](frmFinal& chart, const std::function<void()>& end) {
         inRoomTransfer(chart, [this, end](frmDischargeMenu& w) {
           script().expectMessage(QStringLiteral("Can't Save a Blank New Room"), forms::AppTitle(), forms::vbOK);
           QTest::mouseClick(w.cmdTransfer(0), Qt::LeftButton);
           end();
           QTest::mouseClick(w.cmdTransfer(1), Qt::LeftButton);
         });
       },
       [](frmFinal&) -> QWidget* { return modalWindow<frmDischargeMenu>()->txtNewRoom; },
       [this](frmFinal&) { typeTheRoom(); },
       kLeaving},
      {"Room Transfer: her room taken, Save New Room, Yes, its last bed taken meanwhile, the message; the new room "
       "emptied, which takes the room she types",
       [this](frmFinal& chart, const std::function<void()>& end) {
         inRoomTransfer(chart, [this, end](frmDischargeMenu& w) {
           typeTheRoom();
           roomBeds(1, 1);
           script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") + kRoom,
                                  forms::AppTitle(), forms::vbQuestion, forms::vbYes);
           script().expectMessageContaining(QStringLiteral("has no free bed left"), QStringLiteral("Notification"),
                                            forms::vbInformation, forms::vbOK);
           QTest::mouseClick(w.cmdTransfer(0), Qt::LeftButton);
           EXPECT_EQ(w.txtNewRoom->text(), QString());
           roomBeds(2, 0);
           end();
           QTest::mouseClick(w.cmdTransfer(1), Qt::LeftButton);
         });
       },
       [](frmFinal&) -> QWidget* { return modalWindow<frmDischargeMenu>()->txtNewRoom; },
       [this](frmFinal&) { typeTheRoom(); },
       kLeaving},
      {"Room Transfer: her room taken, Save New Room, Yes, the message; the patient list, the chart closed",
       [this](frmFinal&, const std::function<void()>& end) {
         frmFinal& chart = chartFromTheList(kLeaving);
         inRoomTransfer(chart, [this](frmDischargeMenu& w) {
           typeTheRoom();
           script().expectMessage(QStringLiteral("Are you sure you want to Transfer this patient  to Room ") + kRoom,
                                  forms::AppTitle(), forms::vbQuestion, forms::vbYes);
           script().expectMessage(QStringLiteral("Patient Successfully Transfered to ") + kRoom, forms::AppTitle(),
                                  forms::vbOK);
           QTest::mouseClick(w.cmdTransfer(0), Qt::LeftButton);
         });
         EXPECT_EQ(scalar(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1'").arg(kLeaving))
                       .toString(),
                   kRoom);
         EXPECT_EQ(forms::Form<frmFinal>::loaded(), nullptr) << "the chart stayed open";
         end();
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmSearch>::loaded()->mshflexList->view(); },
       [this](frmFinal&) {
         press(Qt::Key_Down);
         EXPECT_TRUE(atWork(forms::Form<frmSearch>::loaded()));
       },
       kLeaving},
      {"Discharge: her patient double-clicked, the diagnosis typed, Save Discharge, Yes, her sign-in, the message; "
       "the discharge list",
       [this](frmFinal&, const std::function<void()>& end) {
         script().onModal(QStringLiteral("frmDischargeComm"), [this, end](QWidget& window) {
           auto& w = static_cast<frmDischargeComm&>(window);
           ASSERT_TRUE(atWork(&w));
           doubleClickCell(*w.mshFlexDcrList, rowWith(*w.mshFlexDcrList, kLeaving), 3);
           ASSERT_EQ(w.tabDcr->currentIndex(), 1) << "she was not picked";
           QTest::mouseClick(w.txtFinalDiagnosis, Qt::LeftButton);
           QTest::keyClicks(w.txtFinalDiagnosis, QStringLiteral(" ACUTE APPENDICITIS"));
           script().expectMessage(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"),
                                  QStringLiteral("WARNING"), forms::vbCritical, forms::vbYes);
           validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
           script().expectMessage(QStringLiteral("Patient Successfully Discharged !"), QString(), 0, forms::vbOK);
           QTest::mouseClick(w.lblExit(1), Qt::LeftButton, {}, w.lblExit(1)->rect().center());
           EXPECT_FALSE(scalar(QStringLiteral("SELECT DischargeDate FROM PATIENT_DATA..tbPatient WHERE IDNum = '%1'")
                                   .arg(kLeaving))
                            .isNull())
               << "she was not discharged";
           end();
           QTest::mouseClick(w.lblExit(0), Qt::LeftButton, {}, w.lblExit(0)->rect().center());
         });
         discharge::ShowDischargeComm();
       },
       [](frmFinal&) -> QWidget* { return modalWindow<frmDischargeComm>()->mshFlexDcrList->view(); },
       [this](frmFinal&) {
         press(Qt::Key_Space);
         frmDischargeComm* w = modalWindow<frmDischargeComm>();
         EXPECT_TRUE(atWork(w));
         EXPECT_EQ(w->tabDcr->currentIndex(), 0);
       }},
      {"Receivable Update: his late charge typed into the entry, Save, Yes, her sign-in; the entry, which takes "
       "the next line's department",
       [this](frmFinal&, const std::function<void()>& end) {
         frmRecievable* w = receivableWithHim();
         ASSERT_NE(w, nullptr);
         clickCell(*w->mshflexEntry, 1, charges::col::Dept);
         ASSERT_TRUE(w->txtEntry->isVisible()) << "no box on the department";
         for (const char* typed : {"RR", "RR01", "1"}) {
           QTest::keyClicks(w->txtEntry, QString::fromLatin1(typed));
           QTest::keyClick(w->txtEntry, Qt::Key_Return);
         }
         // The amount, where the station lets her type it.
         for (int i = 0; i < 3 && w->mshflexEntry->Row() == 1; ++i) QTest::keyClick(w->txtEntry, Qt::Key_Return);
         ASSERT_TRUE(w->Entry().QualifiedRow(1)) << "the line is not complete";
         const QString posted =
             QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IDNum = '%1'").arg(kLatePatient);
         const int before = scalar(posted).toInt();
         script().expectMessage(kVerify, QStringLiteral("Important Message"), forms::vbInformation, forms::vbYes);
         validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         QTest::mouseClick(w->Command1[0], Qt::LeftButton);
         EXPECT_EQ(scalar(posted).toInt(), before + 1) << "the line was not posted";
         // The slip is her active window until she closes it.
         ASSERT_NE(viewer(), nullptr) << "no slip on show";
         ASSERT_TRUE(atWork(viewer()));
         press(Qt::Key_Escape);
         EXPECT_EQ(viewer(), nullptr) << "the slip stayed";
         end();
       },
       // The box of the entry, on the first line's department again.
       [](frmFinal&) -> QWidget* {
         frmRecievable& w = *forms::Form<frmRecievable>::loaded();
         EXPECT_EQ(w.mshflexEntry->Row(), 1);
         EXPECT_EQ(w.mshflexEntry->Col(), charges::col::Dept);
         return w.txtEntry;
       },
       [this](frmFinal&) {
         frmRecievable& w = *forms::Form<frmRecievable>::loaded();
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("RR"));
         press(Qt::Key_Return);
         EXPECT_EQ(w.mshflexEntry->Col(), charges::col::Code);
         EXPECT_TRUE(atWork(&w));
       }},
  });
}

TEST_F(HandOffTest, AfterTheRightsEditorsFlowsTheFocusStaysInHerWindowOnTheControlSheUsesNext) {
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  const QString employee = QStringLiteral("3001");
  walkAll({
      {"File > User Settings: a wrong code, the message, her code; the editor's search box, whose Enter searches",
       [this](frmFinal&, const std::function<void()>& end) {
         inRightsEditor(true, [end](frmUserRights& w) {
           end();
           w.close();
         });
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmUserRights>::loaded()->txtEmployeeID; },
       [this, employee](frmFinal&) {
         QTest::keyClicks(QApplication::focusWidget(), employee);
         press(Qt::Key_Return);
         EXPECT_TRUE(focusOn(forms::Form<frmUserRights>::loaded()->grdUsers->view()));
       }},
      {"the rights editor: an employee searched and chosen with Enter; his rights, where Space ticks one",
       [this, employee](frmFinal&, const std::function<void()>& end) {
         inRightsEditor(false, [this, employee, end](frmUserRights& w) {
           chooseEmployee(w, employee);
           end();
           w.close();
         });
       },
       [](frmFinal&) -> QWidget* { return forms::Form<frmUserRights>::loaded()->lstRights; },
       [this](frmFinal&) {
         frmUserRights& w = *forms::Form<frmUserRights>::loaded();
         const int before = ticks(w);
         press(Qt::Key_Space);
         EXPECT_NE(ticks(w), before) << "Space ticked nothing";
       }},
      {"the rights editor: an employee chosen, Save, the message; the chart, on the control she left",
       [this, employee](frmFinal&, const std::function<void()>& end) {
         left_ = QApplication::focusWidget();
         inRightsEditor(false, [this, employee](frmUserRights& w) {
           chooseEmployee(w, employee);
           script().expectMessage(QStringLiteral("User rights updated."), QStringLiteral("Notification"),
                                  forms::vbInformation, forms::vbOK);
           QTest::mouseClick(w.cmdSave, Qt::LeftButton);
         });
         end();
       },
       [this](frmFinal&) -> QWidget* { return left_.data(); },
       [this](frmFinal& chart) {
         press(Qt::Key_Space);
         EXPECT_TRUE(atWork(&chart));
       }},
  });
}

}  // namespace
}  // namespace handoff_test
