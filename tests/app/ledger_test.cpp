// Reports > Patient's Ledger prints one patient: the name, address, account,
// guarantor, numbers, dates and room it prints and the lines it reads all
// belong to the patient named in the window she prints from, whatever
// windows were opened before it and in whatever order: the chart, the
// patient list with its chosen line, Receivable Update with the patient it
// holds (also after a second pick it refused).

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/frmReportViewer.h"
#include "mainwindow_fixture.h"
#include "platform/forms/format.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "receivables/register.h"
#include "shell/frmSearch.h"
#include "shell/mainmenus.h"
#include "shell/patientlist.h"

namespace ledger_test {
namespace {

const QString kGarcia = QStringLiteral("900103");
const QString kDelaCruz = QStringLiteral("900101");
const QString kZamora = QStringLiteral("900511");    // discharged, his late charges taken in Receivable Update
const QString kInvoiced = QStringLiteral("900513");  // billed and invoiced: the receivable pick refuses it

// What a ledger prints of its patient, in the order of its values, and the
// lines it reads.
struct Ledger {
  QStringList values;   // name, address, account, guarantor, admission, hospital no., admitted, discharged, room
  QStringList numbers;  // the hospital and admission numbers its lines are read by
  QString printed;
};

class LedgerTest : public apptest::InMainWindow {
 protected:
  void SetUp() override {
    InMainWindow::SetUp();
    reports = main.menuBar()->addMenu(QStringLiteral("R&eports"));
    ledgerItem = reports->addAction(QStringLiteral("Patient's Ledger"));
    ledgerItem->setObjectName(QStringLiteral("mnuLedger"));
    for (const char* name : {"mnuInfo", "mnuRS", "mnuRecvbles"})
      reports->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
    receivables::RegisterWindows();
    shell::WireMainMenus(main);
    // A line on each patient's bill, told apart by its description.
    for (const QString& id : {kGarcia, kDelaCruz, kZamora})
      exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IDNum, RefNum, RevenueID, ItemID, Description, "
                          "Quantity, Amount, TransDate, UserID) VALUES (?, ?, 'RR', 'RR01', ?, 1, 1234.5, GETDATE(), "
                          "'1001')"),
           {id, QStringLiteral("L") + id, QStringLiteral("BILL OF ") + id});
  }

  // The ledger of `admission` as the server holds him: what every printed value is to be.
  Ledger expected(const QString& admission) {
    auto rs = conn->Execute(
        QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName, M.Street, P.HospNum, P.AccountNum, "
                       "C.COMPANY, P.AdmissionDate, P.DischargeDate, P.RoomID FROM PATIENT_DATA..tbPatient P "
                       "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                       "LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.AccountNum WHERE P.IDNum = ?"),
        {admission});
    EXPECT_FALSE(rs->Eof()) << admission.toStdString();
    if (rs->Eof()) return {};
    auto text = [&rs](int i) { return forms::VbText(rs->Fields(i).Value()).trimmed(); };
    auto date = [&rs](int i) {
      const QDateTime d = rs->Fields(i).Value().toDateTime();
      return d.isValid() ? forms::VbText(d) : QString();
    };
    const QString hosp = text(4);
    const QString account = text(5).isEmpty() ? hosp : text(5);
    Ledger l;
    l.values = {text(0) + QStringLiteral(", ") + text(1) + QLatin1Char(' ') + text(2),
                text(3),
                account,
                account == hosp ? QStringLiteral("PERSONAL") : text(6),
                admission,
                hosp,
                date(7),
                date(8),
                text(9)};
    l.numbers = {hosp, admission};
    l.printed = QStringLiteral("BILL OF ") + admission;
    return l;
  }

  // Reports > Patient's Ledger as she chooses it with the mouse; what the viewer shows.
  Ledger printLedger() {
    EXPECT_TRUE(ledgerItem->isEnabled()) << "Patient's Ledger is disabled";
    ledgerItem->setEnabled(true);
    QTest::mouseClick(main.menuBar(), Qt::LeftButton, {},
                      main.menuBar()->actionGeometry(reports->menuAction()).center());
    EXPECT_TRUE(reports->isVisible());
    QTest::mouseClick(reports, Qt::LeftButton, {}, reports->actionGeometry(ledgerItem).center());
    settle();
    core::ReportWindow* v = viewer();
    EXPECT_NE(v, nullptr) << "no ledger on show";
    if (!v) return {};
    QStringList p;
    for (const report::ParameterField& f : v->report()->ParameterFields()) p << f.value.toString();
    Ledger l;
    EXPECT_EQ(p.size(), 16);
    if (p.size() == 16) {
      l.values = {p[4], p[5], p[6], p[7], p[8], p[9], p[10], p[11], p[12]};
      l.numbers = {p[13], p[14]};
    }
    l.printed = v->report()->renderText();
    forms::Unload(v);
    forms::FlushUnloaded();
    settle();
    return l;
  }

  // The ledger printed now is the one of `admission` and of no one else.
  ::testing::AssertionResult printsOnly(const QString& admission) {
    const Ledger want = expected(admission);
    const Ledger got = printLedger();
    QStringList wrong;
    static const char* const names[] = {"name",         "address",  "account",    "guarantor", "admission no.",
                                        "hospital no.", "admitted", "discharged", "room"};
    for (int i = 0; i < want.values.size(); ++i) {
      const QString w = want.values.value(i);
      const QString g = got.values.value(i);
      // The address: his street opens it.
      const bool same = i == 1 ? g.startsWith(w) && !w.isEmpty() : g == w;
      if (!same) wrong << QStringLiteral("%1 \"%2\", not \"%3\"").arg(QLatin1String(names[i]), g, w);
    }
    if (got.numbers != want.numbers)
      wrong << QStringLiteral("lines read for %1, not %2").arg(got.numbers.join('/'), want.numbers.join('/'));
    for (const QString& id : {kGarcia, kDelaCruz, kZamora}) {
      const bool shown = got.printed.contains(QStringLiteral("BILL OF ") + id);
      if (shown != (id == admission))
        wrong << QStringLiteral("the bill of %1 %2").arg(id, shown ? "printed" : "missing");
    }
    if (wrong.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the ledger of " << admission.toStdString() << " prints "
                                         << wrong.join(QStringLiteral("; ")).toStdString();
  }

  // Receivable Update from the main window's menu.
  frmRecievable* receivableUpdate() {
    QAction* item = main.findChild<QAction*>(QStringLiteral("mnuRecvbles"));
    item->trigger();
    frmRecievable* w = forms::Form<frmRecievable>::loaded();
    EXPECT_TRUE(atWork(w));
    return w;
  }
  // Search Patient in Receivable Update, `admission` found by its number and double-clicked;
  // `refusal` answered when the pick is refused, then Close.
  void pickInReceivable(frmRecievable& w, const QString& admission, const QString& refusal = QString()) {
    script().onModal(QStringLiteral("frmSearchRecievable"), [admission, refusal](QWidget& window) {
      auto& search = static_cast<frmSearchRecievable&>(window);
      QTest::mouseClick(search.optPatientType(0), Qt::LeftButton);
      QTest::mouseClick(search.txtSearch[2], Qt::LeftButton);
      search.txtSearch[2]->clear();
      QTest::keyClicks(search.txtSearch[2], admission);
      QTest::mouseClick(search.Command1, Qt::LeftButton);
      if (!refusal.isEmpty())
        forms::Script::instance().expectMessage(refusal, QStringLiteral("Notification"), forms::vbInformation,
                                                forms::vbOK);
      doubleClickCell(*search.mshflexList, rowWith(*search.mshflexList, admission), 2);
      if (search.isVisible()) QTest::mouseClick(search.Command2, Qt::LeftButton);
    });
    QTest::mouseClick(w.Command1[3], Qt::LeftButton);
    EXPECT_TRUE(script().verifyDone());
  }
  // A window of the main window brought forward, as a click on it does.
  void bringForward(QWidget* window) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(frame, nullptr);
    area->setActiveSubWindow(frame);
    EXPECT_TRUE(atWork(window));
  }

  QMenu* reports = nullptr;
  QAction* ledgerItem = nullptr;
};

const QString kInvoicedRefusal = QStringLiteral(
    "Record indicates that the Patient's Account was already been invoiced ! \r\n Please contact Accounts Receivable "
    "Section.");

// His chart open, Receivable Update picks ZAMORA, then a second search picks
// an invoiced account and is refused: the window still shows ZAMORA, and
// the ledger is his alone.
TEST_F(LedgerTest, AfterARefusedSecondPickTheLedgerIsThePatientReceivableUpdateShows) {
  chartFromTheList(kGarcia);
  frmRecievable* w = receivableUpdate();
  ASSERT_NE(w, nullptr);
  pickInReceivable(*w, kZamora);
  ASSERT_EQ(w->txtId->text().trimmed(), kZamora);
  EXPECT_TRUE(printsOnly(kZamora));
  pickInReceivable(*w, kInvoiced, kInvoicedRefusal);
  ASSERT_EQ(w->txtId->text().trimmed(), kZamora) << "the window no longer shows him";
  EXPECT_TRUE(atWork(w));
  EXPECT_TRUE(printsOnly(kZamora));
  // The chart brought forward: GARCIA's ledger, whole.
  bringForward(forms::Form<frmFinal>::loaded());
  EXPECT_TRUE(printsOnly(kGarcia));
}

// Receivable Update picks ZAMORA, then another patient's chart is opened
// from the patient list and Receivable Update brought forward again: each
// window's ledger is the patient it names.
TEST_F(LedgerTest, EachWindowPrintsTheLedgerOfThePatientItNamesWhateverWasOpenedBefore) {
  frmRecievable* w = receivableUpdate();
  ASSERT_NE(w, nullptr);
  pickInReceivable(*w, kZamora);
  EXPECT_TRUE(printsOnly(kZamora));
  frmFinal& chart = chartFromTheList(kDelaCruz);
  EXPECT_TRUE(printsOnly(kDelaCruz));
  bringForward(w);
  EXPECT_TRUE(printsOnly(kZamora));
  bringForward(&chart);
  EXPECT_TRUE(printsOnly(kDelaCruz));
}

// GARCIA's chart open, DELA CRUZ chosen in the patient list: the list
// prints the one chosen there, the chart the one it shows.
TEST_F(LedgerTest, ThePatientListPrintsTheLineChosenAndTheChartItsOwnPatient) {
  frmFinal& chart = chartFromTheList(kGarcia);
  chooseInTheList(kDelaCruz);
  EXPECT_TRUE(printsOnly(kDelaCruz));
  bringForward(&chart);
  ASSERT_EQ(chart.txtId->text().trimmed(), kGarcia);
  EXPECT_TRUE(printsOnly(kGarcia));
}

}  // namespace
}  // namespace ledger_test
