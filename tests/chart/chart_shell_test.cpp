// The chart window's shell: opening, load, activation, tab gates, keys,
// leaving the chart.

#include <QFrame>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "chart_fixture.h"
#include "chart/windows.h"
#include "core/rights.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/pickers.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"

// Stand-ins of the windows the chart closes or reaches by their names: two of
// the department pick lists, the neurology pick list and the patient list.
class PickListPT : public QWidget {};
class PickListNuclear : public QWidget {};
class PickListNeurology : public QWidget {};
class PatientListStandIn : public QWidget {};

// Loads the instance forms::Form<T> keeps for T and gives it the object name the chart looks
// windows up by. For example, loadAs<PickListPT>("frmPTFile") makes the chart treat that empty
// widget as its PT pick list. Each class above is its own empty type only so that Form<T> keeps a
// separate instance per list.
template <class T>
QWidget& loadAs(const char* name) {
  QWidget& w = forms::Form<T>::instance();
  w.setObjectName(QString::fromLatin1(name));
  return w;
}

namespace {

using charttest::ChartTest;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// The leave question asked by the back button and by every tab exit button. The tests always
// expect it with the title Confirmation and the question icon, and answer it Yes or No.
const QString kClose = QStringLiteral("Do you want to close the current window?");

class ShellTest : public ChartTest {
 protected:
  // Queues the refusal the code must show next: the given text, the title Notification, the
  // information icon, answered OK. Call it before the action that triggers the refusal.
  void refusal(const QString& text) {
    script().expectMessage(text, QStringLiteral("Notification"), vbInformation, vbOK);
  }
  // Puts a code in columns 1 and 2 of grid row 1. That is enough for HasUnsentRequests to report
  // true, as BackButtonAsksAboutUnsentRequestsFirst asserts.
  void putRequestInBasket() {
    controls::FlexGrid* basket = chartWindow().mshflexOrders;
    basket->setTextMatrix(1, 1, QStringLiteral("LB"));
    basket->setTextMatrix(1, 2, QStringLiteral("0012"));
  }
  // Deleting first leaves the employee with exactly one rights row. Rights are pipe-terminated
  // numbers, such as "10|16|" for rights 10 and 16.
  void grantOnly(const QString& employee, const QString& rights) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
         {employee, rights});
  }
};

// Opening on the send-requests tab fills the ids and shows tab 0 at once. The header's name waits
// for a 1 ms timer.
TEST_F(ShellTest, OpeningWritesThePatientAndDefersTheHeader) {
  selectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& f = chartWindow();
  EXPECT_EQ(f.txtPno->text(), QStringLiteral("900001"));
  EXPECT_EQ(f.txtId->text(), QStringLiteral("900101"));
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 0);
  // The header waits for the timer; the caption names the package already.
  EXPECT_TRUE(f.Timer1->isActive());
  EXPECT_EQ(f.Timer1->interval(), 1);
  EXPECT_EQ(f.txtPatient->text(), QString());
  EXPECT_EQ(f.Caption(), QStringLiteral("Package Type : APPENDECTOMY PACKAGE"));

  // The timer's tick: the header, then the tags after the base caption, then the X-ray result tab.
  f.tabSSTab2->setCurrentIndex(3);
  // Calling the tick directly runs the deferred load without waiting on the event loop. The tick
  // also stops the timer.
  f.Timer1_Timer();
  EXPECT_FALSE(f.Timer1->isActive());
  EXPECT_EQ(f.txtPatient->text(), QStringLiteral("DELA CRUZ, JUAN SANTOS"));
  EXPECT_EQ(f.Caption(), QStringLiteral("Package Type : APPENDECTOMY PACKAGE ( Patient is Senior Citizen )"
                                        "Executive Package Type : APPENDECTOMY PACKAGE"));
  // The tick moved the result tabs from 3, set just above, back to 0.
  EXPECT_EQ(f.tabSSTab2->currentIndex(), 0);
  EXPECT_TRUE(f.pctMeter->isHidden());
}

TEST_F(ShellTest, CaptionFromTheAdmissionsOrTheVisitsPackage) {
  // Gives the visit 900201B a package, so the third case takes its caption from the visit. 900103
  // expects the plain "Clinical Procedure".
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET PackageID = 'CS01' WHERE IDNum = '900201B'"));
  const struct {
    const char* admission;
    const char* caption;
  } cases[] = {{"900101", "Package Type : APPENDECTOMY PACKAGE"},
               {"900103", "Clinical Procedure"},
               {"900201B", "Package Type : CESAREAN SECTION PACKAGE"}};
  for (const auto& c : cases) {
    selectPatient(QString::fromLatin1(c.admission));
    chart::OpenChart(chart::ChartTab::SendRequests);
    EXPECT_EQ(chartWindow().Caption(), QString::fromLatin1(c.caption)) << c.admission;
    // Before the timer ticks no tags are appended, so the caption equals its base for every case.
    EXPECT_EQ(chartWindow().captionBase(), QString::fromLatin1(c.caption));
  }
}

TEST_F(ShellTest, AnotherPatientGetsAFreshChartTheSamePatientAFreshHeader) {
  frmFinal& first = open(QStringLiteral("900101"));
  // The QPointer goes null if the first window is deleted. Comparing it with loaded() shows
  // whether the same object was kept.
  QPointer<frmFinal> old(&first);
  first.txtAdiet->setText(QStringLiteral("typed"));
  selectPatient(QStringLiteral("900101"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  EXPECT_EQ(forms::Form<frmFinal>::loaded(), old.data());
  // The same patient keeps the window but re-arms the header timer, so the header is read again.
  EXPECT_TRUE(first.Timer1->isActive());

  selectPatient(QStringLiteral("900102"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& second = chartWindow();
  // A different patient gets a new window, whose header is empty until its own tick.
  EXPECT_NE(&second, old.data());
  EXPECT_EQ(second.txtId->text(), QStringLiteral("900102"));
  EXPECT_EQ(second.txtPatient->text(), QString());

  // With requests not yet sent the nurse is asked first, and may keep the old chart.
  putRequestInBasket();
  // Option 1 of the unsent-requests message, followed by No to the leave question, keeps the chart
  // of 900102, as checked just below.
  script().onModal(QStringLiteral("frmMessage"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdOption_1"))->click(); });
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  selectPatient(QStringLiteral("900103"));
  chart::OpenChart(chart::ChartTab::SendRequests);
  EXPECT_EQ(chartWindow().txtId->text(), QStringLiteral("900102"));
  // Form_Initialize empties the basket again, as TwoRowsOrMoreAreUnsent shows.
  chartWindow().Form_Initialize();
}

TEST_F(ShellTest, LoadHidesResultTabsAndFollowsTheSettings) {
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsNursePrint = 0"));
  setFlag(QStringLiteral("RRHideORScheduleTab"), true);
  setFlag(QStringLiteral("EnablePulmoResultPrint"), false);
  setFlag(QStringLiteral("RRDisableDcrOrder"), true);
  // A fixed server time, so the calendar check below has a known date.
  modGlobals::ServerDateTime = QDateTime(QDate(2025, 5, 4), QTime(22, 15));
  frmFinal& f = open(QStringLiteral("900101"));
  // With these settings, result tabs 5 to 8 are hidden and 0 to 4 stay visible.
  for (int tab : {5, 6, 7, 8}) EXPECT_FALSE(f.tabSSTab2->isTabVisible(tab)) << tab;
  for (int tab : {0, 1, 2, 3, 4}) EXPECT_TRUE(f.tabSSTab2->isTabVisible(tab)) << tab;
  // RRHideORScheduleTab hides main tab 7.
  EXPECT_FALSE(f.tabSSTab1->isTabVisible(7));
  // With IsNursePrint 0, the [2] buttons of the X-ray, ultrasound and CT tabs are hidden.
  for (QPushButton* view : {f.cmdResultX[2], f.cmdResultU[2], f.cmdCtexit[2]}) EXPECT_TRUE(view->isHidden());
  // RRDisableDcrOrder disables cmdNextPatient[6].
  EXPECT_FALSE(f.cmdNextPatient[6]->isEnabled());
  EXPECT_TRUE(f.fraPulmo->isVisibleTo(&f) || !f.tabSSTab2->isTabVisible(7));
  EXPECT_EQ(f.MonthView1->selectedDate(), QDate(2025, 5, 4));
  // Unloading makes the next open build a new window, which reads the changed settings.
  forms::Form<frmFinal>::unload();

  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsNursePrint = 1"));
  setFlag(QStringLiteral("RRHideORScheduleTab"), false);
  setFlag(QStringLiteral("EnablePulmoResultPrint"), true);
  setFlag(QStringLiteral("RRDisableDcrOrder"), false);
  frmFinal& g = open(QStringLiteral("900101"));
  // With EnablePulmoResultPrint on, only tab 7 of 5 to 8 comes back.
  for (int tab : {5, 6, 8}) EXPECT_FALSE(g.tabSSTab2->isTabVisible(tab)) << tab;
  EXPECT_TRUE(g.tabSSTab1->isTabVisible(7));
  for (QPushButton* view : {g.cmdResultX[2], g.cmdResultU[2], g.cmdCtexit[2]}) EXPECT_FALSE(view->isHidden());
  // Laid out for printing at activation: the pulmonary tab without its interpretation side.
  EXPECT_TRUE(g.tabSSTab2->isTabVisible(7));
  EXPECT_FALSE(g.cmdPulmo[2]->isHidden());
  EXPECT_TRUE(g.fraPulmo->isHidden());
  EXPECT_TRUE(g.lblHead[11]->isHidden());
  EXPECT_FALSE(g.lblHead[10]->isHidden());
  EXPECT_TRUE(g.cmdNextPatient[6]->isEnabled());

  // Every activation applies the settings again.
  setFlag(QStringLiteral("RRDisableDcrOrder"), true);
  // Activation is called directly to show that the flag changed after opening is read again.
  g.Form_Activate();
  EXPECT_FALSE(g.cmdNextPatient[6]->isEnabled());
}

TEST_F(ShellTest, ActivationInsideTheMainWindow) {
  QMainWindow main;
  auto* area = new QMdiArea(&main);
  main.setCentralWidget(area);
  // Declared after `main`, so its destructor runs first, even when the ASSERT below returns early.
  // It unloads the forms and detaches the MDI area and main window before `main` is destroyed.
  struct Restore {
    ~Restore() {
      forms::UnloadAllForms();
      forms::FlushUnloaded();
      forms::SetMdiArea(nullptr);
      forms::SetMainWindow(nullptr);
    }
  } restore;
  forms::SetMdiArea(area);
  forms::SetMainWindow(&main);
  main.show();
  frmFinal& f = open(QStringLiteral("900101"));
  // Inside the MDI area the chart sits in a QMdiSubWindow, and activating that subwindow is what
  // runs Form_Activate.
  auto* frame = qobject_cast<QMdiSubWindow*>(f.parentWidget());
  ASSERT_NE(frame, nullptr);
  // Set after opening, so the flag takes effect only at the chart's next activation.
  setFlag(QStringLiteral("RRDisableDcrOrder"), true);
  auto* other = new QWidget;
  area->addSubWindow(other)->show();
  area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
  // Still enabled: switching to another subwindow does not apply the settings.
  EXPECT_TRUE(f.cmdNextPatient[6]->isEnabled());
  area->setActiveSubWindow(frame);
  // Activating the chart's frame again applies the flag and disables the button.
  EXPECT_FALSE(f.cmdNextPatient[6]->isEnabled());
}

TEST_F(ShellTest, TabGatesRefuseWithoutTheirRights) {
  // User 3001 lacks the rights these gates ask for.
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  const struct {
    int tab;
    QString refusal;
  } gates[] = {
      {2, core::Refusal::ViewResults}, {5, core::Refusal::UpdateProfile}, {7, core::Refusal::ScheduleOperation}};
  for (const auto& g : gates) {
    refusal(g.refusal);
    f.tabSSTab1->setCurrentIndex(g.tab);
    // Each refusal sends the tab strip back to tab 0.
    EXPECT_EQ(f.tabSSTab1->currentIndex(), 0) << g.tab;
  }
  // Tab 2 never opened, so the X-ray first-visit flag is still unconsumed.
  EXPECT_TRUE(modGlobals::ResultTabFirstVisitXray);
  EXPECT_EQ(script().messages().size(), 3);
  // Tabs without a gate open for anyone.
  for (int tab : {1, 3, 4, 6}) {
    f.tabSSTab1->setCurrentIndex(tab);
    EXPECT_EQ(f.tabSSTab1->currentIndex(), tab);
  }
  // Visiting tab 6, the clinical summary, consumed its first-visit flag.
  EXPECT_FALSE(modGlobals::ResultTabFirstVisitSummary);
}

TEST_F(ShellTest, ResultsTabSetsThePrintRightAndLoadsXrayOnTheFirstVisitOnly) {
  // Right 10 opens the results tab. Right 16, asked below, sets the print permission.
  grantOnly(QStringLiteral("3001"), QStringLiteral("10|"));
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  frmFinal& f = open(QStringLiteral("900101"));
  modGlobals::AllowReportPrint = true;
  f.tabSSTab1->setCurrentIndex(2);
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 2);
  EXPECT_FALSE(modGlobals::AllowReportPrint) << "right 16 is missing";
  // The first visit to the results tab loads the X-ray results and clears their flag.
  EXPECT_FALSE(modGlobals::ResultTabFirstVisitXray);

  grantOnly(QStringLiteral("3001"), QStringLiteral("10|16|"));
  // Leaving and coming back makes the tab change check the print right again, now with 16 granted.
  f.tabSSTab1->setCurrentIndex(0);
  modGlobals::ResultTabFirstVisitXray = false;
  f.tabSSTab1->setCurrentIndex(2);
  EXPECT_TRUE(modGlobals::AllowReportPrint);

  // Result tabs consume their own first-visit flags; the X-ray tab does not.
  modGlobals::ResultTabFirstVisitXray = true;
  const struct {
    int tab;
    bool* flag;
  } tabs[] = {{1, &modGlobals::ResultTabFirstVisitUltrasound},
              {2, &modGlobals::ResultTabFirstVisitCT},
              {3, &modGlobals::ResultTabFirstVisitLab},
              {4, &modGlobals::ResultTabFirstVisitHeart},
              {7, &modGlobals::ResultTabFirstVisitPulmonary}};
  // Each result tab clears only its own flag, and only when selected.
  for (const auto& t : tabs) {
    ASSERT_TRUE(*t.flag) << t.tab;
    f.tabSSTab2->setCurrentIndex(t.tab);
    EXPECT_FALSE(*t.flag) << t.tab;
  }
  f.tabSSTab2->setCurrentIndex(0);
  EXPECT_TRUE(modGlobals::ResultTabFirstVisitXray);
}

TEST_F(ShellTest, OpeningOnResultsWithoutTheRightRefusesBeforeTheWindowShows) {
  // Counts the messages shown by the time the chart first appears.
  struct ShowWatch : QObject {
    int messagesAtShow = -1;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && o->objectName() == QLatin1String("frmFinal") && messagesAtShow < 0)
        messagesAtShow = int(forms::Script::instance().messages().size());
      // Returning false lets every event go on to its object.
      return false;
    }
  } watch;
  // Installed on the application, so it sees the Show event of any window, including frmFinal.
  qApp->installEventFilter(&watch);
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  selectPatient(QStringLiteral("900101"));
  refusal(core::Refusal::ViewResults);
  chart::OpenChart(chart::ChartTab::ViewResults);
  qApp->removeEventFilter(&watch);
  // One message by the first show means the refusal came before the window appeared.
  EXPECT_EQ(watch.messagesAtShow, 1);
  frmFinal& f = chartWindow();
  EXPECT_TRUE(f.isVisible());
  // The refused results tab falls back to tab 0 and leaves the X-ray flag set.
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 0);
  EXPECT_TRUE(modGlobals::ResultTabFirstVisitXray);
}

TEST_F(ShellTest, OpeningOnTheClinicalSummaryBuildsItOnce) {
  frmFinal& f = open(QStringLiteral("900101"), chart::ChartTab::ClinicalSummary);
  // Tab 6 is selected once, and the summary flag is consumed by that one visit.
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 6);
  EXPECT_FALSE(modGlobals::ResultTabFirstVisitSummary);
}

TEST_F(ShellTest, F5ReloadsTheHeaderWithoutRepeatingTheTags) {
  frmFinal& f = open(QStringLiteral("900103"));
  const QString caption = f.Caption();
  // Ten spaces separate the base caption from the tags, and the VIP tag precedes the senior
  // citizen tag.
  EXPECT_EQ(caption, QStringLiteral("Clinical Procedure") + QString(10, QLatin1Char(' ')) +
                         QStringLiteral("( Patient is Tag As VIP PATIENT ) ( Patient is Senior Citizen )"));
  // The diet is changed on the server, so the reload is visible in txtAdiet.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = 'DM' WHERE IDNum = '900103'"));
  f.txtDiagnosis->setFocus();
  // F5 only re-arms the timer. The header is reloaded at the tick.
  forms::SendKeys(QStringLiteral("{F5}"), f.txtDiagnosis);
  EXPECT_TRUE(f.Timer1->isActive());
  f.Timer1_Timer();
  EXPECT_EQ(f.txtAdiet->text(), QStringLiteral("DIABETIC DIET"));
  // The tags were not appended a second time.
  EXPECT_EQ(f.Caption(), caption);
  // The same when the remarks dialog asks for the tags again.
  f.GetPatientTags();
  EXPECT_EQ(f.Caption(), caption);
}

TEST_F(ShellTest, FunctionKeysSixAndSevenNeedRightOne) {
  loginAs(QStringLiteral("3001"), QStringLiteral("guest"));
  frmFinal& f = open(QStringLiteral("900101"));
  // Without right 1, F6 and F7 each show their own refusal.
  refusal(core::Refusal::RequestMedicines);
  forms::SendKeys(QStringLiteral("{F6}"), f.txtDiagnosis);
  refusal(core::Refusal::RequestFromCentralSupplies);
  forms::SendKeys(QStringLiteral("{F7}"), f.txtDiagnosis);
  EXPECT_EQ(script().messages().size(), 2);

  // With the right nothing is refused, and F10 asks for none; F8 and F9 ask
  // for the rights of the buttons whose windows they open (4 or 5, and 6).
  grantOnly(QStringLiteral("3001"), QStringLiteral("1|"));
  refusal(core::Refusal::DischargeAndTransfer);
  refusal(core::Refusal::SendClearanceOrder);
  for (const char* key : {"{F6}", "{F7}", "{F8}", "{F9}", "{F10}"})
    forms::SendKeys(QString::fromLatin1(key), f.txtDiagnosis);
  EXPECT_EQ(script().messages().size(), 4);
}

TEST_F(ShellTest, WindowsOfOtherSubsystemsOpenThroughTheirRegisteredOpeners) {
  // F9 runs the send-clearance gate: no request of the admission may be pending.
  exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE IDNum = '900101' AND "
                      "ifnull(RecordStatus,'') = ''"));
  frmFinal& f = open(QStringLiteral("900101"));
  // Not built yet: the key opens nothing and asks nothing.
  forms::ClearOpeners();
  forms::SendKeys(QStringLiteral("{F9}"), f.txtDiagnosis);
  EXPECT_TRUE(script().messages().isEmpty());

  QStringList opened;
  // The registered opener receives the chart and records the admission id it shows.
  forms::Set(chart::windows::frmHBPS, [&](frmFinal& c, const chart::HandOver&) { opened << c.txtId->text(); });
  EXPECT_TRUE(forms::IsSet(chart::windows::frmHBPS));
  EXPECT_EQ(forms::OpenerNames(), QStringList{QStringLiteral("frmHBPS")});
  forms::SendKeys(QStringLiteral("{F9}"), f.txtDiagnosis);
  EXPECT_EQ(opened, QStringList{QStringLiteral("900101")});

  // An opener's error is the key's error: reported, and the chart goes on.
  forms::Set(chart::windows::frmHBPS, [](frmFinal&, const chart::HandOver&) {
    throw ado::Error(ado::ErrorKind::Server, QStringLiteral("Discharge order refused."));
  });
  script().expectMessage(QStringLiteral("Discharge order refused.\n\nPlease notify your IT department."),
                         QStringLiteral("Notification"), vbInformation, vbOK);
  forms::SendKeys(QStringLiteral("{F9}"), f.txtDiagnosis);
  forms::Set(chart::windows::frmHBPS, nullptr);
  // Set with nullptr removes the opener, and Open then reports false.
  EXPECT_FALSE(forms::Open(chart::windows::frmHBPS, f, chart::HandOver{}));
  // ClearOpeners leaves no opener registered for later tests.
  forms::ClearOpeners();
}

// The header shows the patient as read: no key changes a box of it, though a
// click still selects in it for copying, and Tab passes it by. The fields
// the nurse works in take her typing without apostrophes.
TEST_F(ShellTest, TheHeaderTakesNoTypingAndTheFieldsNoApostrophes) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Every line edit inside fraHeader must keep its text, be read-only and take focus only by
  // click.
  for (QLineEdit* box : f.fraHeader->findChildren<QLineEdit*>()) {
    SCOPED_TRACE(box->objectName().toStdString());
    const QString shown = box->text();
    box->setFocus();
    // Typing, backspaces and a delete are all sent. None of them may change the shown text.
    forms::SendKeys(QStringLiteral("x{BACKSPACE}{BACKSPACE}{DELETE}X"), box);
    EXPECT_EQ(box->text(), shown);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->focusPolicy(), Qt::ClickFocus);
  }
  const QString account = f.txtPxAccount->text();
  f.txtPxAccount->setFocus();
  forms::SendKeys(QStringLiteral("x{BACKSPACE}{DELETE}X"), f.txtPxAccount);
  EXPECT_EQ(f.txtPxAccount->text(), account);
  // The account box allows selection by mouse and keyboard only, no editing.
  EXPECT_EQ(f.txtPxAccount->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  EXPECT_EQ(f.txtPxAccount->focusPolicy(), Qt::ClickFocus);
  f.txtBloodPressure[0]->clear();
  // The apostrophe is dropped and the digits are kept.
  forms::SendKeys(QStringLiteral("120'"), f.txtBloodPressure[0]);
  EXPECT_EQ(f.txtBloodPressure[0]->text(), QStringLiteral("120"));
  f.txtNotesEntry->clear();
  // Traced: p, t, the apostrophe dropped, s, a space, then a backspace removing the space, then o
  // and k, giving "ptsok".
  forms::SendKeys(QStringLiteral("pt's {BACKSPACE}ok"), f.txtNotesEntry);
  EXPECT_EQ(f.txtNotesEntry->text(), QStringLiteral("ptsok"));
}

TEST_F(ShellTest, BackButtonWithAnEmptyBasketOnlyAsks) {
  frmFinal& f = open(QStringLiteral("900101"));
  EXPECT_FALSE(f.HasUnsentRequests());
  // An empty basket makes the back button ask only the leave question. No keeps the chart loaded,
  // and Yes unloads it.
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  f.cmdExit->click();
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());

  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  f.cmdExit->click();
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
  // No unsent-requests message window opened.
  EXPECT_EQ(script().modalWindows().size(), 0);
}

TEST_F(ShellTest, BackButtonAsksAboutUnsentRequestsFirst) {
  frmFinal& f = open(QStringLiteral("900101"));
  putRequestInBasket();
  ASSERT_TRUE(f.HasUnsentRequests());
  // Tab 3 is selected so the test can see sending switch back to tab 0.
  f.tabSSTab1->setCurrentIndex(3);
  // "YES" sends them from the send-requests tab; "No" then keeps the chart open.
  script().onModal(QStringLiteral("frmMessage"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdOption_0"))->click(); });
  // The save asks who sends them; given up, nothing is sent and the basket is emptied.
  giveUpValidation();
  // This is the question asked when the save is given up, answered No.
  script().expectMessage(QStringLiteral("Entered request(s) will not be save! \nDo you want to save and send the request(s)?"),
                         QStringLiteral("Message"), vbInformation, vbNo);
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  f.cmdExit->click();
  // MessageChoice records the YES picked in the message window.
  EXPECT_TRUE(modGlobals::MessageChoice);
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 0);
  EXPECT_TRUE(forms::Form<frmFinal>::isLoaded());
  // The basket is emptied even though nothing was sent.
  EXPECT_FALSE(f.HasUnsentRequests());
  putRequestInBasket();

  // "NO", then Yes: the chart goes without asking again on its way out.
  script().onModal(QStringLiteral("frmMessage"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdOption_1"))->click(); });
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  // cmdView[1] is one of the tab exit buttons, so it takes the same path as the back button.
  f.cmdView[1]->click();
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
  // The count covers every modal window of this test, not only those of this last step.
  EXPECT_EQ(script().modalWindows().size(), 3);
}

TEST_F(ShellTest, TwoRowsOrMoreAreUnsent) {
  frmFinal& f = open(QStringLiteral("900101"));
  controls::FlexGrid* basket = f.mshflexOrders;
  EXPECT_FALSE(f.HasUnsentRequests());
  // A row of spaces is not an unsent request.
  basket->setTextMatrix(1, 1, QStringLiteral("  "));
  EXPECT_FALSE(f.HasUnsentRequests());
  // Three rows count as unsent whatever their contents.
  basket->setRows(3);
  EXPECT_TRUE(f.HasUnsentRequests());
  // Form_Initialize brings the basket back to empty.
  f.Form_Initialize();
  EXPECT_FALSE(f.HasUnsentRequests());
}

TEST_F(ShellTest, CloseBoxAsksOnlyAboutUnsentRequests) {
  frmFinal& f = open(QStringLiteral("900101"));
  // With an empty basket the close box closes without any question.
  f.close();
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
  EXPECT_TRUE(script().messages().isEmpty());

  frmFinal& g = open(QStringLiteral("900101"));
  putRequestInBasket();
  script().onModal(QStringLiteral("frmMessage"),
                   [](QWidget& w) { w.findChild<QPushButton*>(QStringLiteral("cmdOption_1"))->click(); });
  // Option 1 of the unsent-requests message closes the chart without the leave question.
  g.close();
  EXPECT_FALSE(forms::Form<frmFinal>::isLoaded());
  EXPECT_EQ(script().modalWindows(), QStringList{QStringLiteral("frmMessage")});
  EXPECT_TRUE(script().messages().isEmpty()) << "no close question from the close box";
}

TEST_F(ShellTest, PickListsGoWithTheChart) {
  frmFinal& f = open(QStringLiteral("900101"));
  loadAs<PickListPT>("frmPTFile");
  loadAs<PickListNuclear>("frmNuclear");
  loadAs<PickListNeurology>("frmNeuRoExams");
  // The close box unloads the PT and nuclear lists but not the neurology list.
  f.close();
  EXPECT_FALSE(forms::Form<PickListPT>::isLoaded());
  EXPECT_FALSE(forms::Form<PickListNuclear>::isLoaded());
  EXPECT_TRUE(forms::Form<PickListNeurology>::isLoaded()) << "the close box leaves the neurology list";

  frmFinal& g = open(QStringLiteral("900101"));
  loadAs<PickListPT>("frmPTFile");
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  // The back button unloads the neurology list as well, which was left loaded from the first part.
  g.cmdExit_Click();
  EXPECT_FALSE(forms::Form<PickListPT>::isLoaded());
  EXPECT_FALSE(forms::Form<PickListNeurology>::isLoaded());
}

TEST_F(ShellTest, BackButtonDisablesThePatientListsChartLinks) {
  // An empty widget named frmSearch holds three labels named lblProcedures_0 to _2, the links the
  // chart finds by name.
  QWidget& list = loadAs<PatientListStandIn>("frmSearch");
  QLabel* links[3];
  for (int i = 0; i < 3; ++i) {
    links[i] = new QLabel(&list);
    links[i]->setObjectName(QStringLiteral("lblProcedures_%1").arg(i));
  }
  // The close box leaves them as they are; the back button disables them.
  open(QStringLiteral("900101")).close();
  // The close box leaves the links enabled.
  for (QLabel* link : links) EXPECT_TRUE(link->isEnabled());
  frmFinal& f = open(QStringLiteral("900101"));
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbYes);
  f.cmdExit_Click();
  // The back button disables all three links.
  for (QLabel* link : links) EXPECT_FALSE(link->isEnabled());
}

TEST_F(ShellTest, TabExitButtonsLeaveAsTheBackButtonDoes) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Each of the 12 buttons asks the leave question. No keeps the chart open for the next button.
  for (QPushButton* exit :
       {f.cmdView[1], f.cmdResultX[1], f.cmdResultU[1], f.cmdCtexit[1], f.cmdExitResultE[0], f.cmdNuclear[1],
        f.cmdPulmo[1], f.cmdNeuro[2], f.cmdVitalExit[0], f.cmdClinical[1], f.cmdNotesExit, f.cmdEXitProfile}) {
    script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
    exit->click();
  }
  // Notes and profile leave only a chart with a patient's name.
  f.txtPatient->setText(QStringLiteral(" "));
  f.cmdNotesExit->click();
  f.cmdEXitProfile->click();
  EXPECT_EQ(script().messages().size(), 12);
}

TEST_F(ShellTest, HandlerErrorsAreReportedNotThrown) {
  frmFinal& f = open(QStringLiteral("900101"));
  // The connection goes: the header load fails and says so.
  conn->Close();
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbOK);
  f.Timer1_Timer();
}
}  // namespace
