// The charges posted to the admission of the Post Charges window: the list
// (layout, widths, the empty message, reloads), the buttons after a click, a
// slip's reprint, and the revocation of a line with its refusals, its dialogs
// and what the server then holds.

#include "chargeentry/chargelist.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>

#include "charges_fixture.h"
#include "charges/chargewindow.h"
#include "core/validation.h"
#include "platform/forms/vb.h"
#include "support/chosenlines.h"
#include "support/workstation.h"

namespace chargelist_test {
namespace {

using chargetest::ChargeTest;
using forms::vbCritical;
using forms::vbInformation;
using forms::vbNo;
using forms::vbQuestion;
using forms::vbYes;
namespace listcol = charges::listcol;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

class ChargeListTest : public ChargeTest {
 protected:
  void SetUp() override {
    ChargeTest::SetUp();
    exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum LIKE 'C%R'"));
    exec(QStringLiteral("DELETE FROM BILLING..tbBillAdjustInfo"));
    setHospital(QStringLiteral("IsPrintChargeSlip"), 0);
    setHospital(QStringLiteral("IsShowAmount"), 1);
    setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
    setHospital(QStringLiteral("IsAllowEntryOfReasonForCancellation"), 0);
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 0)));
  }
  void TearDown() override {
    engine::Clock::reset();
    ChargeTest::TearDown();
  }

  // A service line posted under a slip (the bill of the stay's kind).
  void service(const QString& stay, const QString& slip, const QString& item, const QString& description,
               double quantity, double amount, const QString& when, const QString& package = QString(),
               const QString& dept = QStringLiteral("RR")) {
    const QString bill = stay.endsWith(QLatin1Char('B')) ? QStringLiteral("BILLING..tbBillOPDailyOut")
                                                         : QStringLiteral("BILLING..tbBillDailyBill");
    exec(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, Amount, TransDate, "
                        "UserID, PackageID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001', ?)")
             .arg(bill),
         {stay, slip, dept, item, description, quantity, amount, when,
          package.isEmpty() ? QVariant() : QVariant(package)});
  }
  // A medicine or supply issued under a slip.
  void issue(const QString& stay, const QString& slip, const QString& revenue, const QString& item,
             const QString& location, double quantity, double amount, const QString& when,
             const QString& package = QString()) {
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, RevenueID, "
                        "Quantity, Amount, TransDate, UserID, PackageID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001', ?)"),
         {slip, stay, item, location, revenue, quantity, amount, when,
          package.isEmpty() ? QVariant() : QVariant(package)});
  }
  // Postings of the in-patient 900101, oldest first as the list shows them.
  void postings() {
    service(QStringLiteral("900101"), QStringLiteral("C500R"), QStringLiteral("RR01"),
            QStringLiteral("PATIENT'S RECOVERY ROOM USE"), 1, 2500, QStringLiteral("2026-05-03 08:00:00"));
    issue(QStringLiteral("900101"), QStringLiteral("C500R"), QStringLiteral("PH"), QStringLiteral("000106"),
          QStringLiteral("20"), 2, 150, QStringLiteral("2026-05-03 08:00:00"));
    issue(QStringLiteral("900101"), QStringLiteral("C501R"), QStringLiteral("CS"), QStringLiteral("000502"),
          QStringLiteral("21"), 1, 95, QStringLiteral("2026-05-03 09:30:00"), QStringLiteral("RRP01"));
    service(QStringLiteral("900101"), QStringLiteral("C502R"), QStringLiteral("OX01"), QStringLiteral("OXYGEN"), 2, 300,
            QStringLiteral("2026-05-04 10:15:00"), QString(), QStringLiteral("OX"));
    // Not the station's: a direct charge and another stay's line.
    service(QStringLiteral("900101"), QStringLiteral("DC00000001"), QStringLiteral("CBC"), QStringLiteral("CBC"), 1,
            180, QStringLiteral("2026-05-03 07:00:00"), QString(), QStringLiteral("LB"));
    service(QStringLiteral("900105"), QStringLiteral("C503R"), QStringLiteral("RR01"), QStringLiteral("OTHER"), 1, 2500,
            QStringLiteral("2026-05-03 07:00:00"));
  }

  QVariant value(const QString& sql, const QVariantList& values) {
    auto rs = conn->Execute(sql, values);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
  }
  controls::FlexGrid& list() { return *window().mshflexList; }
  QStringList listRow(int r) {
    QStringList cells;
    for (int c = listcol::Dept; c < list().Cols(); ++c) cells << list().TextMatrix(r, c);
    return cells;
  }
  // Chooses a line of the list as a click does.
  void choose(int r) {
    list().setRow(r);
    charges::ChargeListClicked(window());
  }
  int rowOf(const QString& item) {
    for (int r = 1; r < list().Rows(); ++r)
      if (list().TextMatrix(r, listcol::Code) == item) return r;
    return -1;
  }
  void refresh() { window().Command1(3)->click(); }
  // Where a line of the list lies on screen, and the room below the last line.
  QPoint lineAt(int r) {
    return list().view()->viewport()->mapFrom(&list(), list().cellRect(r, listcol::Description).center());
  }
  QPoint belowTheLastLine() { return QPoint(lineAt(1).x(), list().view()->viewport()->height() - 2); }
  // The nurse's mouse on the list.
  void clickAt(const QPoint& at) { QTest::mouseClick(list().view()->viewport(), Qt::LeftButton, {}, at); }
  void doubleClickAt(const QPoint& at) { QTest::mouseDClick(list().view()->viewport(), Qt::LeftButton, {}, at); }
  void pressEnterInTheList() { QTest::keyClick(list().view(), Qt::Key_Return); }
  void pressInTheList(Qt::Key key) { QTest::keyClick(list().view(), key); }
  // The lines the list shows as chosen.
  QList<int> shownAsChosen() { return testsupport::HighlightedRows(list()); }
  // The issue's walk: CARDIAC MONITOR first, the oxygen, ZOFRAN last.
  void wardPostings() {
    service(QStringLiteral("900101"), QStringLiteral("C510R"), QStringLiteral("RR04"),
            QStringLiteral("CARDIAC MONITOR, PER HOUR"), 2, 700, QStringLiteral("2026-05-04 08:00:00"));
    service(QStringLiteral("900101"), QStringLiteral("C511R"), QStringLiteral("OX01"), QStringLiteral("OXYGEN"), 2, 300,
            QStringLiteral("2026-05-04 09:00:00"), QString(), QStringLiteral("OX"));
    issue(QStringLiteral("900101"), QStringLiteral("C512R"), QStringLiteral("PH"), QStringLiteral("000106"),
          QStringLiteral("20"), 2, 150, QStringLiteral("2026-05-04 10:00:00"));
  }

  // The next validation in cancellation mode answered by `user` with `code`
  // and `reason`; `meanwhile` runs while the nurse types them.
  void revokeAs(const QString& user, const QString& code, const QString& reason = QString(),
                const std::function<void()>& meanwhile = {}) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      if (meanwhile) meanwhile();
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      EXPECT_EQ(d.PostOrCancel(), 1);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.txtRemarks->setPlainText(reason);
      d.cmdOK->click();
    });
  }
  void giveUp() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
  }
  // The supervisor dialog answered by the demo supervisor, or closed.
  void supervisor(bool approve) {
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [approve](QWidget& w) {
      auto& d = static_cast<frmSupervisorAccessCode&>(w);
      if (!approve) {
        d.cmdOption(1)->click();
        return;
      }
      d.txtUserID->setText(QStringLiteral("2001"));
      d.txtAccessCode->setText(QStringLiteral("super"));
      d.cmdOption(0)->click();
    });
  }
  void askRevoke(const QString& description, int answer) {
    expect(QStringLiteral("Are you sure you want to revoke ") + description + QStringLiteral("?"), QString(),
           vbQuestion, answer);
  }
  // The statements of the revocation, by name, in order.
  QStringList revocation() {
    QStringList out;
    for (const QString& s : statements())
      for (const char* name : {"sp_VerifyRR_Charges", "Nurse_UpdateCharging", "Drug_AppendStockCard",
                               "sp_Nurse_Append_tbBillAdjustInfo", "List_All_RRCharges"})
        if (s.contains(QLatin1String(name))) out << QString::fromLatin1(name);
    return out;
  }
  QString statement(const char* name) {
    for (const QString& s : statements())
      if (s.contains(QLatin1String(name))) return s;
    return QString();
  }
  double net(const QString& item, const QString& slip, const QString& dept,
             const QString& stay = QStringLiteral("900101")) {
    return scalar(QStringLiteral("STATION..sp_VerifyRR_Charges '%1','%2','%3','%4'").arg(stay, item, slip, dept))
        .toDouble();
  }
  double onHand(const QString& item, const QString& location) {
    return value(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = ? AND LocationID = ?"),
                 {item, location})
        .toDouble();
  }
  int count(const QString& sql, const QVariantList& values) { return value(sql, values).toInt(); }

  // What another workstation sends for a medicine or supply line of 900101:
  // its reversal (the stock card line and the bill adjustment), or a return
  // of part of it on a credit memo.
  static QVariantList stockLine(const QString& slip, const QString& item, const QString& location,
                                const QString& revenue, double quantity, double amount, const QString& kind) {
    QVariantList values(26);
    values[0] = QStringLiteral("900001");
    values[1] = QStringLiteral("900101");
    values[2] = item;
    values[3] = QStringLiteral("05/04/2026 02:59:00 PM");
    values[4] = slip;
    values[5] = quantity;
    values[6] = 0;
    values[7] = amount;
    values[8] = QStringLiteral("2001");
    values[11] = location;
    values[15] = values[16] = revenue;
    values[18] = kind;
    values[21] = QStringLiteral("I");
    values[25] = 0;
    return values;
  }
  static void reverseElsewhere(ado::Connection& other, const QString& slip, const QString& item,
                               const QString& location, const QString& revenue, double quantity, double amount) {
    other.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"),
                                stockLine(slip, item, location, revenue, -quantity, -amount, QStringLiteral("D"))));
    other.Execute(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                                {QStringLiteral("900101"), revenue, item, -amount, QString(), -quantity, slip,
                                 QStringLiteral("reversed elsewhere")}));
  }
  static void returnElsewhere(ado::Connection& other, const QString& slip, const QString& item, const QString& location,
                              double quantity, double amount) {
    QVariantList values = stockLine(slip, item, location, QStringLiteral("PC"), quantity, amount, QStringLiteral("C"));
    values[24] = QStringLiteral("CM000900");
    other.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"), values));
  }
  static void reverseServiceElsewhere(ado::Connection& other, const QString& slip, const QString& item,
                                      const QString& dept, double quantity, double amount) {
    other.Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_UpdateCharging"),
                                {QStringLiteral("900001"), QStringLiteral("900101"), item, amount, quantity,
                                 QStringLiteral("05/04/2026 02:59:00 PM"), dept, QStringLiteral("2001"),
                                 QStringLiteral("I"), QStringLiteral("C"), QStringLiteral("RR-01"), slip, QString(),
                                 QString(), QStringLiteral("reversed elsewhere")}));
  }
};

TEST_F(ChargeListTest, TheListShowsTheStationsPostingsOfThisAdmission) {
  startLog();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  EXPECT_FALSE(list().isEnabled());
  EXPECT_FALSE(w.txtMessage->isHidden());
  EXPECT_EQ(w.txtMessage->text(), QStringLiteral("No Charges Entered"));
  EXPECT_EQ(list().Rows(), 2);
  EXPECT_EQ(list().Cols(), 8);
  EXPECT_EQ(list().FormatString(), charges::kListFormat);
  EXPECT_EQ(statements().last(), QStringLiteral("STATION..List_All_RRCharges '900001','900101','RR'"));
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());

  // Posted since: Refresh lists them, oldest first, a package line with its package.
  postings();
  refresh();
  EXPECT_TRUE(list().isEnabled());
  EXPECT_TRUE(w.txtMessage->isHidden());
  ASSERT_EQ(list().Rows(), 5);
  EXPECT_EQ(list().TextMatrix(0, listcol::Description), QStringLiteral("Item   Description"));
  EXPECT_EQ(listRow(1).mid(0, 6), (QStringList{"RR", "RR01", "PATIENT'S RECOVERY ROOM USE", "1", "2500", "C500R"}));
  EXPECT_EQ(listRow(2).mid(0, 6), (QStringList{"PH", "000106", "ZOFRAN 4 MG/2 ML AMPULE", "2", "150", "C500R"}));
  EXPECT_EQ(listRow(2).mid(8), (QStringList{"20", ""}));
  EXPECT_EQ(listRow(3).mid(8), (QStringList{"21", "RRP01"}));
  EXPECT_EQ(listRow(4).mid(0, 6), (QStringList{"OX", "OX01", "OXYGEN", "2", "300", "C502R"}));
  EXPECT_EQ(forms::ToDateTime(list().TextMatrix(4, listcol::Date)), QDateTime(QDate(2026, 5, 4), QTime(10, 15)));

  // Widths from the list's width: the amount column by IsShowAmount, the carried fields hidden.
  const int W = forms::PixelsToTwips(list().width());
  auto widths = [this] {
    QList<int> out;
    for (int c = 0; c < list().Cols(); ++c) out << list().ColWidth(c);
    return out;
  };
  const int dept = W / 15;
  const QList<int> shown{1, dept, W / 13, int(std::nearbyint(dept * 7.5)), W / 20, dept * 2 + 60, dept * 2 + 160, 2500,
                         0, 0,    0};
  EXPECT_EQ(widths(), shown);
  setHospital(QStringLiteral("IsShowAmount"), 0);
  w.Get_Charges();
  QList<int> hidden = shown;
  hidden[listcol::Amount] = 0;
  EXPECT_EQ(widths(), hidden);

  // Activation reloads: a line posted meanwhile shows when the window is active again.
  service(QStringLiteral("900101"), QStringLiteral("C504R"), QStringLiteral("RR04"), QStringLiteral("MONITORING"), 1,
          800, QStringLiteral("2026-05-04 11:00:00"));
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&w, &activate);
  EXPECT_EQ(list().Rows(), 6);
  EXPECT_EQ(list().TextMatrix(5, listcol::Code), QStringLiteral("RR04"));

  // Another admission shows only its own line.
  forms::Form<frmCharge>::unload();
  forms::FlushUnloaded();
  openCharge(QStringLiteral("900105")).Get_Charges();
  ASSERT_EQ(list().Rows(), 2);
  EXPECT_EQ(listRow(1).mid(0, 6), (QStringList{"RR", "RR01", "OTHER", "1", "2500", "C503R"}));
}

TEST_F(ChargeListTest, AClickEnablesReprintByTheSettingAndRevoke) {
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  choose(1);
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_TRUE(w.cmdOption(1)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isHidden());
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  choose(2);
  EXPECT_TRUE(w.cmdOption(0)->isEnabled());
  // Enter on a line asks to revoke it, as a double click does.
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbNo);
  forms::SendKeys(QStringLiteral("{ENTER}"), list().view());
  EXPECT_TRUE(script().verifyDone());
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbNo);
  Q_EMIT list().DblClick();
  EXPECT_TRUE(script().verifyDone());
  // A grid reset waits for the next click.
  w.InitEntryGrid();
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
}

TEST_F(ChargeListTest, ReprintPrintsTheRowsSlipAsAReprintedCopy) {
  startLog();
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  choose(2);
  // Without slips printed nothing happens.
  clearLog();
  charges::ReprintChargeSlip(w);
  EXPECT_EQ(statements(), QStringList());
  EXPECT_EQ(shownReports(), QStringList());

  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RRNoPreprinted = 0"));
  modGlobals::LoadSettings();
  choose(2);
  clearLog();
  expect(QStringLiteral("Re-print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper"), QStringLiteral("Message"),
         vbInformation, vbNo);
  w.cmdOption(0)->click();
  EXPECT_EQ(statements().first(), QStringLiteral("STATION..sp_RR_ReprintChargeSlip 'C500R'"));
  EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ItemID || ':' || Amount, '|') FROM (SELECT * FROM "
                                "STATION..tbRRChargePrint WHERE ChargeSlip = 'C500R' ORDER BY rowid)")),
            QStringLiteral("RR01:2500|000106:150"));
  const QStringList shown = shownReports();
  ASSERT_EQ(shown.size(), 1);
  const QString user = modGlobals::UserSession->EmployeeName;
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Charge_Slip_BlankForm.RPT | Reprint ChargeSlip | C500R,")))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral(",05/03/2026 08:00:00 AM,05/03/2026 08:00:00 AM,")))
      << shown[0].toStdString();
  EXPECT_TRUE(shown[0].endsWith(
      QStringLiteral("%1,(%2) %1,%1,REPRINTED COPY").arg(user, modGlobals::UserSession->EmployeeCode)))
      << shown[0].toStdString();
}

TEST_F(ChargeListTest, RefusalsBeforeAnythingIsWritten) {
  startLog();
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  const int rows = list().Rows();
  struct Case {
    const char* name;
    const char* item;
    std::function<void()> arrange;
  };
  const QString description = QStringLiteral("PATIENT'S RECOVERY ROOM USE");
  const Case cases[] = {
      {"a package line where package items stay", "000502",
       [&] {
         setFlag(QStringLiteral("NoPackageItemExclude"), true);
         expect(QStringLiteral("Sorry, you are not allowed to revoke package items."), kNotification, vbInformation);
       }},
      {"No to the question", "RR01", [&] { askRevoke(description, vbNo); }},
      {"the validation given up, then No", "RR01",
       [&] {
         askRevoke(description, vbYes);
         giveUp();
         expect(QStringLiteral("Selected charge was not revoked! \r\nAre you sure you want to revoke ") + description +
                    QStringLiteral("?"),
                kConfirmation, vbInformation, vbNo);
       }},
      {"a user without right 22", "RR01",
       [&] {
         askRevoke(description, vbYes);
         revokeAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         expect(QStringLiteral("Sorry, you don't have access right to revoke charges!"), kNotification, vbInformation);
       }},
      {"a user without right 22 though a supervisor would approve", "RR01",
       [&] {
         setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
         askRevoke(description, vbYes);
         revokeAs(QStringLiteral("1001"), QStringLiteral("nurse"));
         expect(QStringLiteral("Sorry, you don't have access right to revoke charges!"), kNotification, vbInformation);
       }},
      {"no supervisor approves, then No", "RR01",
       [&] {
         setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
         askRevoke(description, vbYes);
         revokeAs(QStringLiteral("2001"), QStringLiteral("super"));
         supervisor(false);
         expect(QStringLiteral("Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this "
                               "charge?"),
                kConfirmation, vbInformation, vbNo);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setFlag(QStringLiteral("NoPackageItemExclude"), false);
    setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 0);
    w.Get_Charges();
    choose(rowOf(QString::fromLatin1(c.item)));
    clearLog();
    c.arrange();
    EXPECT_FALSE(charges::RevokeCharge(w));
    EXPECT_TRUE(script().verifyDone());
    const QStringList sent = revocation();
    EXPECT_FALSE(sent.contains(QStringLiteral("Nurse_UpdateCharging")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Drug_AppendStockCard")));
    EXPECT_EQ(list().Rows(), rows);
  }
  EXPECT_EQ(net(QStringLiteral("RR01"), QStringLiteral("C500R"), QStringLiteral("RR")), 2500);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo")).toInt(), 0);
}

TEST_F(ChargeListTest, AServiceLineIsReversedOnTheBillOnceOnly) {
  startLog();
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  choose(rowOf(QStringLiteral("RR01")));
  clearLog();
  const QString description = QStringLiteral("PATIENT'S RECOVERY ROOM USE");
  // Given up once, then validated by a user with the right.
  askRevoke(description, vbYes);
  giveUp();
  expect(QStringLiteral("Selected charge was not revoked! \r\nAre you sure you want to revoke ") + description +
             QStringLiteral("?"),
         kConfirmation, vbInformation, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("charged twice"));
  EXPECT_TRUE(charges::RevokeCharge(w));
  // Verified when chosen, and again inside the reversal's transaction.
  EXPECT_EQ(revocation(),
            (QStringList{"sp_VerifyRR_Charges", "sp_VerifyRR_Charges", "Nurse_UpdateCharging", "List_All_RRCharges"}));
  EXPECT_EQ(statement("sp_VerifyRR_Charges"),
            QStringLiteral("STATION..sp_VerifyRR_Charges '900101','RR01','C500R','RR'"));
  EXPECT_EQ(statement("Nurse_UpdateCharging"),
            QStringLiteral("STATION..Nurse_UpdateCharging '900001','900101','RR01','2500','1','05/04/2026 03:00:00 "
                           "PM','RR','2001','I','C','RR-01','C500R','%1','','charged twice'")
                .arg(text(QStringLiteral("STATION..sp_Get_ARCodes 'RR','NIC','2'"))));
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  // The reversal is a line of its own; the line nets to 0.
  EXPECT_EQ(text(QStringLiteral("SELECT Quantity || ':' || Amount || ':' || TransType || ':' || UserID || ':' || "
                                "Remarks FROM BILLING..tbBillDailyBill WHERE RefNum = 'C500R' AND Amount < 0")),
            QStringLiteral("-1.0:-2500:C:2001:charged twice"));
  EXPECT_EQ(net(QStringLiteral("RR01"), QStringLiteral("C500R"), QStringLiteral("RR")), 0);
  ASSERT_EQ(list().Rows(), 6);
  EXPECT_EQ(listRow(5).mid(0, 6), (QStringList{"RR", "RR01", "PATIENT'S RECOVERY ROOM USE", "-1", "-2500", "C500R"}));

  // A second revocation of the line is refused, from the list's posting line and from its reversal.
  for (int r : {1, 5}) {
    choose(r);
    expect(QStringLiteral("Can't cancel this charge. The Total Amount is already Zero!"), kNotification, vbCritical);
    EXPECT_FALSE(charges::RevokeCharge(w));
  }
  // The server refuses it too.
  EXPECT_THROW(exec(QStringLiteral("STATION..Nurse_UpdateCharging '900001','900101','RR01','2500','1','05/04/2026 "
                                   "03:00:00 PM','RR','2001','I','C','RR-01','C500R','','',''")),
               ado::Error);
}

TEST_F(ChargeListTest, MedicineAndSupplyLinesOfInAndOutPatients) {
  startLog();
  // A visit charged on its account rather than in cash.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'B' WHERE IDNum = '900201B'"));
  issue(QStringLiteral("900201B"), QStringLiteral("C510R"), QStringLiteral("CS"), QStringLiteral("000502"),
        QStringLiteral("21"), 2, 190, QStringLiteral("2026-05-04 09:00:00"));
  postings();
  struct Case {
    const char* stay;
    const char* item;
    const char* slip;
    const char* kind;
    const char* location;
    const char* patientClass;
    const char* room;
    double quantity, amount;
  };
  const Case cases[] = {
      {"900101", "000106", "C500R", "PH", "20", "I", "RR-01", 2, 150},
      {"900201B", "000502", "C510R", "CS", "21", "O", "", 2, 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stay);
    const QString stay = QString::fromLatin1(c.stay);
    const double onHand =
        value(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = ? AND LocationID = ?"),
              {QString::fromLatin1(c.item), QString::fromLatin1(c.location)})
            .toDouble();
    frmCharge& w = openCharge(stay);
    w.Get_Charges();
    choose(rowOf(QString::fromLatin1(c.item)));
    clearLog();
    const QString description = list().TextMatrix(list().Row(), listcol::Description);
    askRevoke(description, vbYes);
    revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("not given"));
    EXPECT_TRUE(charges::RevokeCharge(w));
    EXPECT_EQ(w.AdmissionClass, QString::fromLatin1(c.patientClass));
    EXPECT_EQ(
        statement("Drug_AppendStockCard"),
        QStringLiteral("INVENTORY..Drug_AppendStockCard '%1','%2','%3','05/04/2026 03:00:00 PM','%4',%5,0,%6,"
                       "'2001','','','%7','','%8',1,'%9','%9',NULL,'D',NULL,NULL,'%10',NULL,NULL,NULL,0,NULL,NULL")
            .arg(w.txtPno->text(), stay, QString::fromLatin1(c.item), QString::fromLatin1(c.slip),
                 ado::Number(-c.quantity), ado::Number(-c.amount), QString::fromLatin1(c.location), w.txtRoom->text(),
                 QString::fromLatin1(c.kind))
            .arg(QString::fromLatin1(c.patientClass)));
    EXPECT_EQ(revocation(), (QStringList{"sp_VerifyRR_Charges", "sp_VerifyRR_Charges", "Drug_AppendStockCard",
                                         "sp_Nurse_Append_tbBillAdjustInfo", "List_All_RRCharges"}));
    EXPECT_EQ(statement("sp_Nurse_Append_tbBillAdjustInfo"),
              QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo '%1','%2','%3',%4,'',%5,'%6','not given'")
                  .arg(stay, QString::fromLatin1(c.kind), QString::fromLatin1(c.item), ado::Number(-c.amount),
                       ado::Number(-c.quantity), QString::fromLatin1(c.slip)));
    // The stock card line reverses the issue and puts the stock back.
    EXPECT_EQ(text(QStringLiteral("SELECT Quantity || ':' || Amount || ':' || TransType || ':' || PatientType || ':' "
                                  "|| RevenueID || ':' || UserID || ':' || ifnull(RoomID, '') FROM "
                                  "INVENTORY..tbInvStockcard WHERE Refnum = ? AND TransType = 'D'"),
                   {QString::fromLatin1(c.slip)}),
              QStringLiteral("%1:%2:D:%3:%4:2001:%5")
                  .arg(QString::number(-c.quantity, 'f', 1), ado::Number(-c.amount),
                       QString::fromLatin1(c.patientClass), QString::fromLatin1(c.kind), w.txtRoom->text().trimmed()));
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = ? AND LocationID = ?"),
              {QString::fromLatin1(c.item), QString::fromLatin1(c.location)})
            .toDouble(),
        onHand + c.quantity);
    EXPECT_EQ(text(QStringLiteral("SELECT Amount || ':' || Quantity || ':' || Refnum FROM BILLING..tbBillAdjustInfo "
                                  "WHERE IDNum = ? AND ItemID = ?"),
                   {stay, QString::fromLatin1(c.item)}),
              QStringLiteral("%1:%2:%3")
                  .arg(ado::Number(-c.amount))
                  .arg(QString::number(-c.quantity, 'f', 1))
                  .arg(QString::fromLatin1(c.slip)));
    EXPECT_EQ(net(QString::fromLatin1(c.item), QString::fromLatin1(c.slip), QString::fromLatin1(c.kind), stay), 0);
    forms::Form<frmCharge>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ChargeListTest, WithASupervisorTheReasonTypedIsKeptAndPackagesMayGo) {
  setHospital(QStringLiteral("IsAllowSupervisorCodeForCancellationOfCharges"), 1);
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  // A package line, package items not kept: revoked like any other, after the
  // supervisor was refused once and asked again.
  choose(rowOf(QStringLiteral("000502")));
  clearLog();
  const QString description = list().TextMatrix(list().Row(), listcol::Description);
  askRevoke(description, vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("patient's own supply; don't bill"));
  supervisor(false);
  expect(QStringLiteral("Selected charge(s) will not be revoked! \r\nAre you sure you want to revoke this charge?"),
         kConfirmation, vbInformation, vbYes);
  supervisor(true);
  EXPECT_TRUE(charges::RevokeCharge(w));
  EXPECT_EQ(text(QStringLiteral("SELECT SupervisorID || '|' || Remarks FROM BILLING..tbBillAdjustInfo WHERE "
                                "ItemID = '000502'")),
            QStringLiteral("2001|patient's own supply; don't bill"));
  EXPECT_EQ(modGlobals::ValidationRemarks, QStringLiteral("patient's own supply; don't bill"));
}

TEST_F(ChargeListTest, AFailedAdjustmentLeavesTheStockCardUnreversed) {
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  choose(rowOf(QStringLiteral("000106")));
  clearLog();
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"));
  failAfter("INSERT", "BILLING.tbBillAdjustInfo", "disk full");
  w.cmdOption(1)->click();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  serverWell();
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C500R'")).toInt(), 1);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo")).toInt(), 0);
  EXPECT_EQ(net(QStringLiteral("000106"), QStringLiteral("C500R"), QStringLiteral("PH")), 150);

  // A line the server no longer has is not objected to: the nurse is asked.
  exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C500R'"));
  choose(rowOf(QStringLiteral("000106")));
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbNo);
  EXPECT_FALSE(charges::RevokeCharge(w));
  EXPECT_TRUE(script().verifyDone());
}

// The nurse answers the question and, while she types her code, another
// workstation acts on the same line. Her save decides on the line as the
// server holds it inside its own transaction: nothing of hers is written, she
// is told in plain words what happened, and the list is reloaded.
TEST_F(ChargeListTest, ALineChangedAtAnotherWorkstationWhileTheNurseValidatesIsLeftAsItNowStands) {
  startLog();
  postings();
  // Two ZOFRAN at 365 on slip C123R, and two more on C124R; 44 on hand.
  issue(QStringLiteral("900101"), QStringLiteral("C123R"), QStringLiteral("PH"), QStringLiteral("000106"),
        QStringLiteral("20"), 2, 730, QStringLiteral("2026-05-04 11:00:00"));
  issue(QStringLiteral("900101"), QStringLiteral("C124R"), QStringLiteral("PH"), QStringLiteral("000106"),
        QStringLiteral("20"), 2, 730, QStringLiteral("2026-05-04 12:00:00"));
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 44 WHERE ItemID = '000106' AND LocationID = '20'"));
  const QString reversed = QStringLiteral("This line was already reversed at another workstation.");
  struct Case {
    const char* name;
    const char* slip;
    const char* item;
    std::function<void(ado::Connection&)> meanwhile;
    QString told;
    double onHandAfter;
    int reversals, adjustments;  // under the slip afterwards, all of them the other workstation's
  };
  const Case cases[] = {
      {"a medicine line reversed", "C123R", "000106",
       [](ado::Connection& other) {
         reverseElsewhere(other, QStringLiteral("C123R"), QStringLiteral("000106"), QStringLiteral("20"),
                          QStringLiteral("PH"), 2, 730);
       },
       reversed, 46, 1, 1},
      {"one of the two returned", "C124R", "000106",
       [](ado::Connection& other) {
         returnElsewhere(other, QStringLiteral("C124R"), QStringLiteral("000106"), QStringLiteral("20"), 1, 365);
       },
       QStringLiteral("Only 1 of this line's 2 remain with the patient: the rest was returned or reversed at another "
                      "workstation."),
       47, 0, 0},
      {"a service line reversed", "C500R", "RR01",
       [](ado::Connection& other) {
         reverseServiceElsewhere(other, QStringLiteral("C500R"), QStringLiteral("RR01"), QStringLiteral("RR"), 1, 2500);
       },
       reversed, 47, 0, 0},
  };
  ado::ConnectionPtr other = station->connect();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString slip = QString::fromLatin1(c.slip), item = QString::fromLatin1(c.item);
    w.Get_Charges();
    const int rows = list().Rows();
    int r = -1;
    for (int i = 1; i < rows; ++i)
      if (list().TextMatrix(i, listcol::Code) == item && list().TextMatrix(i, listcol::Slip) == slip) r = i;
    ASSERT_GT(r, 0);
    choose(r);
    clearLog();
    askRevoke(list().TextMatrix(r, listcol::Description), vbYes);
    revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("charged twice"),
             [&] { c.meanwhile(*other); });
    expect(c.told, kNotification, vbInformation);
    EXPECT_FALSE(charges::RevokeCharge(w));
    EXPECT_TRUE(script().verifyDone());

    // Nothing of hers reached the server; the line stands as the other workstation left it.
    const QStringList sent = revocation();
    EXPECT_FALSE(sent.contains(QStringLiteral("Nurse_UpdateCharging")));
    EXPECT_FALSE(sent.contains(QStringLiteral("Drug_AppendStockCard")));
    EXPECT_FALSE(sent.contains(QStringLiteral("sp_Nurse_Append_tbBillAdjustInfo")));
    EXPECT_DOUBLE_EQ(onHand(QStringLiteral("000106"), QStringLiteral("20")), c.onHandAfter);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = ? AND "
                                   "TransType = 'D'"),
                    {slip}),
              c.reversals);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo WHERE Refnum = ?"), {slip}),
              c.adjustments);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RefNum = ? AND "
                                   "TransType = 'C'"),
                    {slip}),
              item == QLatin1String("RR01") ? 1 : 0);
    // She sees the list as it now stands, and chooses again before Revoke acts.
    EXPECT_EQ(sent.last(), QStringLiteral("List_All_RRCharges"));
    EXPECT_EQ(list().Rows(), rows + c.reversals + (item == QLatin1String("RR01") ? 1 : 0));
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  }
}

// The other workstation's reversal commits only as the nurse's save begins its
// transaction: a check made before it (at the click, or after the dialogs but
// outside the transaction) cannot see it.
TEST_F(ChargeListTest, TheLineIsCheckedInsideTheReversalsOwnTransaction) {
  postings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  const int r = rowOf(QStringLiteral("000106"));
  choose(r);
  const double before = onHand(QStringLiteral("000106"), QStringLiteral("20"));
  testsupport::OtherWorkstation other(*station, [](ado::Connection& c) {
    reverseElsewhere(c, QStringLiteral("C500R"), QStringLiteral("000106"), QStringLiteral("20"), QStringLiteral("PH"),
                     2, 150);
  });
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"));
  expect(QStringLiteral("This line was already reversed at another workstation."), kNotification, vbInformation);
  w.cmdOption(1)->click();
  other.finish();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("000106"), QStringLiteral("20")), before + 2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C500R' AND "
                                 "TransType = 'D'"),
                  {}),
            1);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo"), {}), 1);
  EXPECT_EQ(net(QStringLiteral("000106"), QStringLiteral("C500R"), QStringLiteral("PH")), 0);
}

// The server's own refusals, for a second program or a direct call that skips
// the window's checks: a stock card reversal beyond what the slip still holds
// of the item, a bill adjustment crediting more than the slip charged.
TEST_F(ChargeListTest, TheServerRefusesAReversalOrCreditBeyondWhatTheSlipStillHolds) {
  issue(QStringLiteral("900101"), QStringLiteral("C123R"), QStringLiteral("PH"), QStringLiteral("000106"),
        QStringLiteral("20"), 2, 730, QStringLiteral("2026-05-04 11:00:00"));
  issue(QStringLiteral("900101"), QStringLiteral("C124R"), QStringLiteral("PH"), QStringLiteral("000106"),
        QStringLiteral("20"), 3, 1095, QStringLiteral("2026-05-04 12:00:00"));
  exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = 44 WHERE ItemID = '000106' AND LocationID = '20'"));
  auto reversal = [&](const char* slip, double quantity, double amount) {
    conn->Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"),
                                stockLine(QString::fromLatin1(slip), QStringLiteral("000106"), QStringLiteral("20"),
                                          QStringLiteral("PH"), -quantity, -amount, QStringLiteral("D"))));
  };
  auto adjustment = [&](const char* slip, double quantity, double amount) {
    conn->Execute(ado::ProcCall(QStringLiteral("Station..sp_Nurse_Append_tbBillAdjustInfo"),
                                {QStringLiteral("900101"), QStringLiteral("PH"), QStringLiteral("000106"), amount,
                                 QString(), quantity, QString::fromLatin1(slip), QString()}));
  };
  auto refused = [](const std::function<void()>& call, const QString& why) {
    try {
      call();
      ADD_FAILURE() << "not refused: " << why.toStdString();
    } catch (const ado::Error& e) {
      EXPECT_TRUE(e.Description().contains(why)) << e.Description().toStdString();
    }
  };
  struct Case {
    const char* name;
    std::function<void()> call;
    QString refusal;  // empty: accepted
  };
  const Case cases[] = {
      {"the first reversal of C123R", [&] { reversal("C123R", 2, 730); }, QString()},
      {"its second reversal", [&] { reversal("C123R", 2, 730); },
       QStringLiteral("Item 000106 on charge slip C123R: only 0 remain to be reversed.")},
      {"a reversal under a slip that never issued the item", [&] { reversal("C999R", 1, 365); },
       QStringLiteral("Item 000106 on charge slip C999R: only 0 remain to be reversed.")},
      {"a reversal without its slip", [&] { reversal("", 1, 365); },
       QStringLiteral("A reversal needs the charge slip of its issue.")},
      {"the first credit of C123R", [&] { adjustment("C123R", -2, -730); }, QString()},
      {"its second credit", [&] { adjustment("C123R", -2, -730); },
       QStringLiteral("Item 000106 on charge slip C123R: only 0.00 (0 of the quantity) remain to be credited.")},
      // Part of C124R came back; the rest is reversed in two steps, no further.
      {"a return of one of C124R",
       [&] { returnElsewhere(*conn, QStringLiteral("C124R"), QStringLiteral("000106"), QStringLiteral("20"), 1, 365); },
       QString()},
      {"a reversal of the three", [&] { reversal("C124R", 3, 1095); },
       QStringLiteral("Item 000106 on charge slip C124R: only 2 remain to be reversed.")},
      {"a reversal of the two left", [&] { reversal("C124R", 2, 730); }, QString()},
      {"a credit of one", [&] { adjustment("C124R", -1, -365); }, QString()},
      {"a credit of two more, though one came back", [&] { adjustment("C124R", -2, -730); },
       QStringLiteral("Item 000106 on charge slip C124R: only 365.00 (1 of the quantity) remain to be credited.")},
      {"a credit of the last one", [&] { adjustment("C124R", -1, -365); }, QString()},
      {"a credit beyond the slip", [&] { adjustment("C124R", -1, -365); },
       QStringLiteral("Item 000106 on charge slip C124R: only 0.00 (0 of the quantity) remain to be credited.")},
      // Adjustments that credit nothing under a slip, or name no slip of the stay, are as they were.
      {"a supervisor's bypass under the slip", [&] { adjustment("C123R", 1, 365); }, QString()},
      {"a credit under a request number", [&] { adjustment("RQ000106", -1, -365); }, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.refusal.isEmpty())
      EXPECT_NO_THROW(c.call());
    else
      refused(c.call, c.refusal);
    EXPECT_EQ(conn->TransactionLevel(), 0);
  }
  // Two reversed on C123R, the whole of C124R back: 44 + 2 + 1 + 2.
  EXPECT_DOUBLE_EQ(onHand(QStringLiteral("000106"), QStringLiteral("20")), 49);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM INVENTORY..tbInvStockcard WHERE TransType = 'D' AND Refnum "
                                 "LIKE 'C12_R'"),
                  {}),
            2);
  EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo"), {}), 5);
}

// The list was read before another workstation reversed the line the nurse
// then chooses: the list still shows it charged, the server holds it at zero.
// She is told in those words before anything is asked, and the list shows the
// reversal; a line the list itself shows at zero keeps the window's refusal
// (AServiceLineIsReversedOnTheBillOnceOnly).
TEST_F(ChargeListTest, ALineChosenFromAListReadBeforeItsReversalElsewhereIsToldAsSuchAndTheListReloads) {
  startLog();
  postings();
  struct Case {
    const char* item;
    std::function<void(ado::Connection&)> elsewhere;
  };
  const Case cases[] = {
      {"RR01",
       [](ado::Connection& other) {
         reverseServiceElsewhere(other, QStringLiteral("C500R"), QStringLiteral("RR01"), QStringLiteral("RR"), 1, 2500);
       }},
      {"000106",
       [](ado::Connection& other) {
         reverseElsewhere(other, QStringLiteral("C500R"), QStringLiteral("000106"), QStringLiteral("20"),
                          QStringLiteral("PH"), 2, 150);
       }},
  };
  ado::ConnectionPtr other = station->connect();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const QString item = QString::fromLatin1(c.item);
    w.Get_Charges();
    const int rows = list().Rows();
    c.elsewhere(*other);
    choose(rowOf(item));
    ASSERT_EQ(list().TextMatrix(list().Row(), listcol::Slip), QStringLiteral("C500R"));
    clearLog();
    expect(QStringLiteral("This line was already reversed at another workstation."), kNotification, vbInformation);
    w.cmdOption(1)->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(revocation(), (QStringList{"sp_VerifyRR_Charges", "List_All_RRCharges"}));
    // The other workstation's reversal is on the list now; Revoke waits for her next choice.
    EXPECT_EQ(list().Rows(), rows + 1);
    EXPECT_FALSE(w.cmdOption(1)->isEnabled());
    EXPECT_FALSE(w.cmdOption(0)->isEnabled());
    EXPECT_EQ(net(item, QStringLiteral("C500R"), QString::fromLatin1(item == QLatin1String("RR01") ? "RR" : "PH")), 0);
  }
}

// Billing closes the account, or the recovery room clears the patient, while
// the nurse types her code: the credit would fall on a bill that is final.
// Post Charges refuses it by name as its posting does, writes nothing and
// reloads the list.
TEST_F(ChargeListTest, AReversalOnABillMadeFinalWhileTheNurseValidatesIsRefusedByName) {
  startLog();
  postings();
  struct Case {
    const char* what;
    const char* write;
    const char* happened;
  };
  const Case cases[] = {
      {"billed", "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-05-04 14:00:00' WHERE IDNum = '900101'",
       "Billing closed the patient's account"},
      {"cleared",
       "INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
       "VALUES ('900101', 'RR', '2026-05-04 14:00:00', '2001')",
       "The patient was cleared by the Recovery Room Department"},
  };
  frmCharge& w = openCharge(QStringLiteral("900101"));
  for (const Case& c : cases) {
    for (const char* item : {"RR01", "000106"}) {
      SCOPED_TRACE(std::string(c.what) + " " + item);
      exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '900101'"));
      exec(QStringLiteral("DELETE FROM STATION..tbNurseDepartmentClearance WHERE IDNum = '900101'"));
      w.Get_Charges();
      const int rows = list().Rows();
      choose(rowOf(QString::fromLatin1(item)));
      clearLog();
      askRevoke(list().TextMatrix(list().Row(), listcol::Description), vbYes);
      validateWhileAnotherWorkstationWrites(QStringLiteral("2001"), QStringLiteral("super"),
                                            QString::fromLatin1(c.write));
      expect(
          QString::fromLatin1(c.happened) + QStringLiteral(" while the charge was being revoked. Nothing was revoked."),
          kNotification, vbInformation);
      EXPECT_FALSE(charges::RevokeCharge(w));
      EXPECT_TRUE(script().verifyDone());
      const QStringList sent = revocation();
      EXPECT_FALSE(sent.contains(QStringLiteral("Nurse_UpdateCharging")));
      EXPECT_FALSE(sent.contains(QStringLiteral("Drug_AppendStockCard")));
      EXPECT_EQ(sent.last(), QStringLiteral("List_All_RRCharges"));
      EXPECT_EQ(list().Rows(), rows);
      EXPECT_FALSE(w.cmdOption(1)->isEnabled());
    }
  }
  EXPECT_EQ(net(QStringLiteral("RR01"), QStringLiteral("C500R"), QStringLiteral("RR")), 2500);
  EXPECT_EQ(net(QStringLiteral("000106"), QStringLiteral("C500R"), QStringLiteral("PH")), 150);
  EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BILLING..tbBillAdjustInfo")).toInt(), 0);
}

// The issue's walk: she chooses ZOFRAN, the last line; the list is read
// again (she leaves the window and comes back, Refresh, a line posted
// meanwhile): Reprint, Revoke and Enter still act on ZOFRAN, current again
// wherever it now stands. A line gone from the list leaves nothing chosen,
// and a list never chosen in takes nothing.
TEST_F(ChargeListTest, AListReadAgainActsOnlyOnTheLineTheNurseChose) {
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  wardPostings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  const QString zofran = QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE");
  ASSERT_EQ(list().Rows(), 4);
  ASSERT_EQ(list().TextMatrix(1, listcol::Description), QStringLiteral("CARDIAC MONITOR, PER HOUR"));
  ASSERT_EQ(rowOf(QStringLiteral("000106")), 3);

  // Row 1 is current as the list is read, but nobody chose it: a reflex Enter takes nothing.
  EXPECT_EQ(list().Row(), 1);
  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  pressEnterInTheList();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(revocation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());

  QEvent activate(QEvent::WindowActivate);
  struct Case {
    const char* how;
    std::function<void()> readAgain;
    int at;  // where ZOFRAN stands after it; 0: gone
  };
  const Case cases[] = {
      {"she leaves the window and comes back", [&] { QApplication::sendEvent(&w, &activate); }, 3},
      {"Refresh", [&] { refresh(); }, 3},
      {"a line posted meanwhile before hers, then she comes back",
       [&] {
         service(QStringLiteral("900101"), QStringLiteral("C513R"), QStringLiteral("RR01"),
                 QStringLiteral("PATIENT'S RECOVERY ROOM USE"), 1, 2500, QStringLiteral("2026-05-04 09:30:00"));
         QApplication::sendEvent(&w, &activate);
       },
       4},
      {"her line removed at another workstation, then she comes back",
       [&] {
         exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C512R'"));
         QApplication::sendEvent(&w, &activate);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const int before = rowOf(QStringLiteral("000106"));
    ASSERT_GT(before, 0);
    clickAt(lineAt(before));
    ASSERT_EQ(list().Row(), before);
    ASSERT_TRUE(w.cmdOption(1)->isEnabled());
    c.readAgain();
    if (c.at == 0) {
      EXPECT_EQ(rowOf(QStringLiteral("000106")), -1);
      EXPECT_FALSE(w.cmdOption(0)->isEnabled());
      EXPECT_FALSE(w.cmdOption(1)->isEnabled());
      // Nothing of hers is left to act on: Enter takes nothing either.
      pressEnterInTheList();
      EXPECT_TRUE(script().verifyDone());
      continue;
    }
    EXPECT_EQ(list().Row(), c.at);
    EXPECT_TRUE(w.cmdOption(0)->isEnabled());
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    askRevoke(zofran, vbNo);
    w.cmdOption(1)->click();
    EXPECT_TRUE(script().verifyDone());
    askRevoke(zofran, vbNo);
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
  }
  EXPECT_EQ(revocation().filter(QStringLiteral("Nurse_UpdateCharging")), QStringList());
}

// After a reversal the line she chose is done with: Reprint and Revoke wait
// for her next choice; Enter on the line framed as current makes it her
// choice, drawn chosen, and takes nothing more; a double-click chooses the
// line under the pointer (none below the last line).
TEST_F(ChargeListTest, AfterAReversalTheListWaitsForHerNextChoice) {
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  wardPostings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  clickAt(lineAt(rowOf(QStringLiteral("000106"))));
  askRevoke(QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"), vbYes);
  revokeAs(QStringLiteral("2001"), QStringLiteral("super"), QStringLiteral("not given"));
  w.cmdOption(1)->click();
  EXPECT_TRUE(script().verifyDone());
  ASSERT_EQ(list().Rows(), 5) << "the reversal is a line of its own";
  EXPECT_EQ(net(QStringLiteral("000106"), QStringLiteral("C512R"), QStringLiteral("PH")), 0);

  EXPECT_FALSE(w.cmdOption(0)->isEnabled());
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  clearLog();
  w.cmdOption(1)->click();
  doubleClickAt(belowTheLastLine());
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(revocation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());

  // She comes back to the window: still nothing chosen.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&w, &activate);
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
  EXPECT_EQ(testsupport::HighlightedRows(list()), QList<int>{});
  // Enter on the line framed as current chooses it, drawn chosen, and asks nothing.
  pressEnterInTheList();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(testsupport::HighlightedRows(list()), QList<int>{list().Row()});
  EXPECT_TRUE(w.cmdOption(1)->isEnabled());
  EXPECT_EQ(revocation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());

  // Her next choice: the oxygen, double-clicked.
  askRevoke(QStringLiteral("OXYGEN"), vbNo);
  doubleClickAt(lineAt(rowOf(QStringLiteral("OX01"))));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(list().TextMatrix(list().Row(), listcol::Code), QStringLiteral("OX01"));
}

// "Use the Arrow Keys to choose and then press the Enter Key": with one
// posted line, Down and Up cannot move, yet the line they stand on becomes
// hers as a click makes it: it shows as chosen, Reprint and Revoke come on,
// and Enter revokes it. Before a key, no line shows as chosen and Enter takes
// nothing.
TEST_F(ChargeListTest, WithOnePostedLineAnArrowKeyChoosesItAndEnterRevokesIt) {
  startLog();
  setHospital(QStringLiteral("IsPrintChargeSlip"), 1);
  service(QStringLiteral("900101"), QStringLiteral("C520R"), QStringLiteral("RR04"),
          QStringLiteral("CARDIAC MONITOR, PER HOUR"), 2, 700, QStringLiteral("2026-05-04 08:00:00"));
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
    SCOPED_TRACE(key == Qt::Key_Down ? "Down" : "Up");
    forms::Form<frmCharge>::unload();
    frmCharge& w = openCharge(QStringLiteral("900101"));
    w.Get_Charges();
    ASSERT_EQ(list().Rows(), 2);
    EXPECT_EQ(shownAsChosen(), QList<int>{});
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(revocation().filter(QStringLiteral("sp_VerifyRR_Charges")), QStringList());

    pressInTheList(key);
    EXPECT_EQ(list().Row(), 1);
    EXPECT_EQ(shownAsChosen(), QList<int>{1});
    EXPECT_TRUE(w.cmdOption(0)->isEnabled());
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    askRevoke(QStringLiteral("CARDIAC MONITOR, PER HOUR"), vbNo);
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statement("sp_VerifyRR_Charges").contains(QStringLiteral("'900101','RR04','C520R','RR'")));
  }
}

// Reached with nothing chosen, End takes her to the last posted line and
// Home to the first (Ctrl with them the same), each chosen as an arrow key
// chooses the line it leaves her on: Revoke comes on, and her Enter asks for
// the line she sees chosen, never the one framed before the key.
TEST_F(ChargeListTest, EndAndHomeChooseTheLastAndTheFirstLineAndEnterAsksForIt) {
  wardPostings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  ASSERT_EQ(list().Rows(), 4);
  list().setFocus(Qt::TabFocusReason);
  ASSERT_EQ(list().Row(), 1);
  EXPECT_EQ(shownAsChosen(), QList<int>{});
  struct Step {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int line;
    QString description;
  };
  const QString zofran = QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE");
  const QString monitor = QStringLiteral("CARDIAC MONITOR, PER HOUR");
  const Step steps[] = {
      {"End", Qt::Key_End, {}, 3, zofran},
      {"Home", Qt::Key_Home, {}, 1, monitor},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 3, zofran},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, monitor},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    QTest::keyClick(list().view(), step.key, step.modifiers);
    EXPECT_EQ(list().Row(), step.line);
    EXPECT_EQ(shownAsChosen(), QList<int>{step.line});
    EXPECT_TRUE(w.cmdOption(1)->isEnabled());
    askRevoke(step.description, vbNo);
    pressEnterInTheList();
    EXPECT_TRUE(script().verifyDone());
  }
}

// The list read again shows the line she chose as chosen, where it now
// stands, and no line where she chose none.
TEST_F(ChargeListTest, AListReadAgainShowsHerLineAsChosenAndNoneWhereSheChoseNone) {
  wardPostings();
  frmCharge& w = openCharge(QStringLiteral("900101"));
  w.Get_Charges();
  EXPECT_EQ(shownAsChosen(), QList<int>{}) << "read, row 1 current, nothing chosen";
  refresh();
  EXPECT_EQ(shownAsChosen(), QList<int>{});

  clickAt(lineAt(2));
  EXPECT_EQ(shownAsChosen(), QList<int>{2});
  refresh();
  EXPECT_EQ(shownAsChosen(), QList<int>{2});
  pressInTheList(Qt::Key_Down);
  EXPECT_EQ(shownAsChosen(), QList<int>{3});
  // A line posted meanwhile before hers: hers is read one line lower.
  service(QStringLiteral("900101"), QStringLiteral("C513R"), QStringLiteral("RR01"),
          QStringLiteral("PATIENT'S RECOVERY ROOM USE"), 1, 2500, QStringLiteral("2026-05-04 07:30:00"));
  refresh();
  EXPECT_EQ(shownAsChosen(), QList<int>{4});
  EXPECT_EQ(list().TextMatrix(4, listcol::Code), QStringLiteral("000106"));
  // Her line gone: none.
  exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE Refnum = 'C512R'"));
  refresh();
  EXPECT_EQ(shownAsChosen(), QList<int>{});
  EXPECT_FALSE(w.cmdOption(1)->isEnabled());
}

}  // namespace
}  // namespace chargelist_test
