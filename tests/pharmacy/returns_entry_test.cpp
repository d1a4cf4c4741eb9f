// The returns window up to the posting: its openings, the header and the
// inert window, the look-up of an issued item, the quantity rule and the
// amount, the keys of the floating box, the spinner, Clear Row and leaving.
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/controls/updown.h"
#include "returns_fixture.h"

namespace returns_entry_test {
namespace {

using returnstest::ReturnsTest;
namespace col = returns::col;

const QString kAdmission = QStringLiteral("900101");

TEST_F(ReturnsTest, CaptionsFollowModePurposeAndPatientKind) {
  struct Case {
    bool csr;
    int purpose, inOrOut;
    const char *title, *admissionCaption, *posted;
  };
  const Case cases[] = {
      {false, 1, 0, "Post Returned Medicines", "&Admission No.", "List of Posted Medicines"},
      {true, 1, 0, "Post Returned Supplies", "&Admission No.", "List of Posted Supplies"},
      {false, 2, 1, "Adjust Posted Medicines", "Admission No.", "List of Posted Medicines"},
      {true, 2, 2, "Adjust Posted Supplies", "OPD No.", "List of Posted Supplies"},
      {true, 3, 0, "Post Returned Medicines", "&Admission No.", "List of Posted Supplies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    frmReturn& w = open(c.csr, kAdmission, c.purpose, c.inOrOut);
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.title));
    EXPECT_EQ(w.Label1(0)->text(), QString::fromLatin1(c.admissionCaption));
    EXPECT_EQ(w.cmdPosted->text(), QString::fromLatin1(c.posted));
    // The memo label shows the adjustment slip number unless returning.
    EXPECT_EQ(header(w, 5), c.purpose == 1 ? QStringLiteral(" CM000101") : QStringLiteral(" AS000051"));
    forms::Form<frmReturn>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ReturnsTest, LoadFillsTheHeaderAndOpensCodeOfRowOne) {
  frmReturn& w = open(false, QStringLiteral(" 900101 "));
  EXPECT_EQ(header(w, 9), QStringLiteral(" 900101"));
  EXPECT_EQ(header(w, 0), QStringLiteral(" ") + modGlobals::PatientRecord->HospitalNumber);
  EXPECT_EQ(header(w, 2), QStringLiteral(" ") + modGlobals::PatientRecord->PatientName);
  EXPECT_EQ(header(w, 1),
            QStringLiteral(" %1 - %2").arg(modGlobals::PatientRecord->StationID, modGlobals::PatientRecord->Station));
  EXPECT_EQ(header(w, 8), QStringLiteral(" ") + modGlobals::PatientRecord->Sex.left(1));
  EXPECT_EQ(header(w, 5), QStringLiteral(" CM000101"));
  EXPECT_TRUE(w.flexMSEntry->isEnabled());
  EXPECT_EQ(w.flexMSEntry->Rows(), 31);
  EXPECT_EQ(w.flexMSEntry->Cols(), 12);
  EXPECT_EQ(cell(w, 0, col::Remarks), QStringLiteral("Remarks/Reason"));
  for (int c = 8; c < 12; ++c) EXPECT_EQ(w.flexMSEntry->ColWidth(c), 0);
  // The first focus opened Code of row 1 with its look-up button.
  EXPECT_EQ(w.flexMSEntry->Row(), 1);
  EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
  EXPECT_TRUE(boxOpen(w));
  EXPECT_TRUE(w.cmdEntry->isVisibleTo(&w));
  EXPECT_FALSE(w.UpDown->isVisibleTo(&w));
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());
  EXPECT_FALSE(w.cmdSave->isEnabled());
  EXPECT_FALSE(w.cmdSave->isVisibleTo(&w));
  EXPECT_FALSE(w.cmdClearRow->isEnabled());
}

TEST_F(ReturnsTest, WithoutAPatientTheWindowIsInert) {
  for (const QString& id : {QString(), QStringLiteral("999999")}) {
    SCOPED_TRACE(id.toStdString());
    frmReturn& w = open(false, id);
    for (int k = 0; k < 10; ++k) EXPECT_EQ(header(w, k), QString()) << k;
    EXPECT_FALSE(w.flexMSEntry->isEnabled());
    EXPECT_FALSE(boxOpen(w));
    EXPECT_FALSE(w.cmdPrintSave->isEnabled());
    EXPECT_FALSE(w.cmdClearRow->isEnabled());
    EXPECT_TRUE(w.cmdClose->isEnabled());
    EXPECT_TRUE(w.cmdPosted->isEnabled());
    forms::Form<frmReturn>::unload();
    forms::FlushUnloaded();
  }
}

TEST_F(ReturnsTest, AFailingLookUpInLoadIsShownAndLeavesTheWindowInert) {
  conn->Execute(QStringLiteral("DELETE FROM INVENTORY..tbInvSlipCounter"));
  script().expectMessageContaining(QStringLiteral("The credit memo counter of the inventory is not set up."),
                                   QStringLiteral("Notification"), forms::vbOK);
  frmReturn& w = open(false, kAdmission);
  EXPECT_FALSE(w.flexMSEntry->isEnabled());
  EXPECT_EQ(header(w, 9), QString());
  EXPECT_EQ(header(w, 2), QString());
  EXPECT_FALSE(boxOpen(w));
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());
}

TEST_F(ReturnsTest, APickFillsTheRowAndTheQuantityIsLimitedToWhatRemains) {
  frmReturn& w = open(false, kAdmission);
  // Three vials were issued on PH260101 and one came back: two remain.
  QString caption;
  pickNext(QStringLiteral("000103"), QStringLiteral("PH260101"), &caption);
  enter(w);
  EXPECT_EQ(caption, QStringLiteral("List of Issued Medicines"));
  EXPECT_EQ(cell(w, 1, col::ChargeSlip), QStringLiteral("PH260101"));
  EXPECT_EQ(cell(w, 1, col::Code), QStringLiteral("000103"));
  EXPECT_EQ(cell(w, 1, col::Description), QStringLiteral("ZINACEF 750 MG VIAL"));
  EXPECT_EQ(cell(w, 1, col::QtyIssued), QStringLiteral("2"));
  EXPECT_EQ(cell(w, 1, col::Stock), QStringLiteral("58"));
  EXPECT_EQ(cell(w, 1, col::SellingPrice), QStringLiteral("420"));
  EXPECT_EQ(cell(w, 1, col::UnitAmount), QStringLiteral("420."));
  // No quantity yet: no amount either.
  EXPECT_EQ(cell(w, 1, col::Amount), QString());
  // The box went on to Qty. Returned with its spinner.
  EXPECT_EQ(w.flexMSEntry->Col(), col::QtyReturned);
  EXPECT_TRUE(boxOpen(w));
  EXPECT_TRUE(w.UpDown->isVisibleTo(&w));
  EXPECT_FALSE(w.cmdEntry->isVisibleTo(&w));
  EXPECT_TRUE(w.cmdClearRow->isEnabled());
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());

  // Above what remains: refused, the cell keeps its text.
  w.txtEntry->setText(QStringLiteral("3"));
  script().expectMessage(QStringLiteral("Quantity returned is greater than quantity issued."),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  enter(w);
  EXPECT_EQ(cell(w, 1, col::QtyReturned), QString());
  EXPECT_EQ(cell(w, 1, col::Amount), QString());
  EXPECT_EQ(w.flexMSEntry->Col(), col::QtyReturned);
  EXPECT_TRUE(boxOpen(w));

  // Equal: taken, the amount in two decimals, the total beside it, on to Code of row 2.
  w.txtEntry->setText(QStringLiteral("2"));
  enter(w);
  EXPECT_EQ(cell(w, 1, col::QtyReturned), QStringLiteral("2"));
  EXPECT_EQ(cell(w, 1, col::Amount), QStringLiteral("840.00"));
  EXPECT_EQ(header(w, 6), QStringLiteral(" 840.00"));
  EXPECT_EQ(w.flexMSEntry->Row(), 2);
  EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
  EXPECT_TRUE(w.IsRowReady(1));
  EXPECT_TRUE(w.cmdPrintSave->isEnabled());
  EXPECT_TRUE(w.cmdSave->isEnabled());

  // Below: 0.5 of the ampules of the other slip.
  enterRow(w, QStringLiteral("000104"), QStringLiteral("PH260118"), QStringLiteral("0.5"));
  EXPECT_EQ(cell(w, 2, col::Amount), QStringLiteral("92.50"));
  EXPECT_EQ(header(w, 6), QStringLiteral(" 932.50"));

  // 0 is taken but the row is not ready.
  enterRow(w, QStringLiteral("000107"), QStringLiteral("PH260101"), QStringLiteral("0"));
  EXPECT_EQ(cell(w, 3, col::Amount), QStringLiteral(".00"));
  EXPECT_FALSE(w.IsRowReady(3));

  w.BuildPostingList();
  ASSERT_EQ(w.mshflexReturnDrugs->Rows(), 3);
  EXPECT_EQ(w.mshflexReturnDrugs->TextMatrix(1, 1), QStringLiteral("000103"));
  EXPECT_EQ(w.mshflexReturnDrugs->TextMatrix(2, 0), QStringLiteral("PH260118"));
  EXPECT_EQ(w.mshflexReturnDrugs->TextMatrix(2, 6), QStringLiteral("92.50"));
}

TEST_F(ReturnsTest, LookUpCases) {
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000104"), QStringLiteral("PH260101"), QStringLiteral("1"));
  ASSERT_EQ(w.flexMSEntry->Row(), 2);

  // The same code on the same slip in another row: refused, the code stays, the row is not filled.
  pickNext(QStringLiteral("000104"), QStringLiteral("PH260101"));
  script().expectMessage(QStringLiteral("Drug code is already in line  1."), QStringLiteral("Notification"),
                         forms::vbInformation, forms::vbOK);
  enter(w);
  EXPECT_EQ(cell(w, 2, col::Code), QStringLiteral("000104"));
  EXPECT_EQ(cell(w, 2, col::Description), QString());
  EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
  EXPECT_TRUE(boxOpen(w));

  // A code never issued to the patient: the message, then the list; the same
  // code on another slip is taken.
  script().expectMessage(QStringLiteral("That medicine was not posted to the patient."), QStringLiteral("Notification"),
                         forms::vbInformation, forms::vbOK);
  w.txtEntry->setText(QStringLiteral("000101"));
  pickNext(QStringLiteral("000104"), QStringLiteral("PH260118"));
  enter(w);
  EXPECT_EQ(cell(w, 2, col::ChargeSlip), QStringLiteral("PH260118"));
  EXPECT_EQ(cell(w, 2, col::Code), QStringLiteral("000104"));
  EXPECT_EQ(cell(w, 2, col::QtyIssued), QStringLiteral("2"));
  EXPECT_EQ(w.flexMSEntry->Col(), col::QtyReturned);

  // Enter again on that filled Code: the row stays as it is, no list.
  w.flexMSEntry->setCurrentCell(2, col::Code);
  enter(w);
  EXPECT_EQ(w.flexMSEntry->Col(), col::QtyReturned);
  EXPECT_EQ(cell(w, 2, col::QtyIssued), QStringLiteral("2"));

  // A row holding a slip lists only that slip, headed by the patient's name.
  w.flexMSEntry->setTextMatrix(3, col::ChargeSlip, QStringLiteral("PH260118"));
  w.flexMSEntry->setCurrentCell(3, col::Code);
  QString heading;
  QStringList slips;
  script().onModal(QStringLiteral("frmIssuedMedicines"), [&](QWidget& window) {
    auto& list = static_cast<components::frmPickList&>(window);
    heading = list.lblHeading->text();
    for (int r = 1; r < list.grdList->Rows(); ++r) {
      slips << list.grdList->TextMatrix(r, 3);
      if (list.grdList->TextMatrix(r, 1) == QStringLiteral("000106")) list.grdList->setCurrentCell(r, 1);
    }
    Q_EMIT list.grdList->DblClick();
  });
  enter(w);
  EXPECT_EQ(heading, modGlobals::PatientRecord->PatientName);
  slips.removeDuplicates();
  EXPECT_EQ(slips, QStringList{QStringLiteral("PH260118")});
  EXPECT_EQ(cell(w, 3, col::Code), QStringLiteral("000106"));
  EXPECT_EQ(cell(w, 3, col::Description), QStringLiteral("ZOFRAN 4 MG/2 ML AMPULE"));

  // A cancelled pick empties Code and keeps the box there.
  w.flexMSEntry->setCurrentCell(4, col::Code);
  cancelNext();
  enter(w);
  EXPECT_EQ(cell(w, 4, col::Code), QString());
  EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
  EXPECT_TRUE(boxOpen(w));

  // An item no longer kept at the pharmacy: the code stands, the row is not filled.
  conn->Execute(QStringLiteral("DELETE FROM INVENTORY..tbInvStock WHERE ItemID = '000107' AND LocationID = '20'"));
  pickNext(QStringLiteral("000107"), QStringLiteral("PH260101"));
  enter(w);
  EXPECT_EQ(cell(w, 4, col::Code), QStringLiteral("000107"));
  EXPECT_EQ(cell(w, 4, col::Description), QString());
  EXPECT_EQ(cell(w, 4, col::ChargeSlip), QString());
  EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
}

TEST_F(ReturnsTest, SuppliesAndTheRoomClassRate) {
  startLog();
  conn->Execute(
      QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value) VALUES ('InventoryRoomClassRate', '1')"));
  modGlobals::LoadSettings();
  frmReturn& w = open(true, kAdmission);
  QString caption;
  clearLog();
  pickNext(QStringLiteral("000501"), QStringLiteral("CS260044"), &caption);
  enter(w);
  EXPECT_EQ(caption, QStringLiteral("List of Issued Supplies"));
  EXPECT_EQ(cell(w, 1, col::Description), QStringLiteral("DISPOSABLE SYRINGE 3 CC WITH NEEDLE G23"));
  // Searched at the central supply with the admission caption (its blank trimmed by the component).
  EXPECT_TRUE(statements().contains(QStringLiteral("INVENTORY..Drug_SearchDrug '000501','21','900101'")))
      << statements().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(statements().contains(QStringLiteral("INVENTORY..Pharma_GetActualAmount 'CS260044', '000501'")));
  EXPECT_EQ(cell(w, 1, col::UnitAmount), QStringLiteral("12."));

  // A priced room-class item in the pharmacy: ZINACEF has a class D rate.
  forms::Form<frmReturn>::unload();
  forms::FlushUnloaded();
  frmReturn& p = open(false, kAdmission);
  pickNext(QStringLiteral("000103"), QStringLiteral("PH260101"));
  enter(p);
  EXPECT_NE(cell(p, 1, col::SellingPrice), QStringLiteral("420"));
}

TEST_F(ReturnsTest, KeyboardCycleAndMovesAtTheEdges) {
  frmReturn& w = open(false, kAdmission);
  auto at = [&w] { return std::make_pair(w.flexMSEntry->Row(), w.flexMSEntry->Col()); };
  using P = std::pair<int, int>;
  key(w, Qt::Key_End);  // Code -> Qty. Returned
  EXPECT_EQ(at(), P(1, col::QtyReturned));
  EXPECT_TRUE(w.UpDown->isVisibleTo(&w));
  key(w, Qt::Key_Home);  // Qty. Returned -> Code
  EXPECT_EQ(at(), P(1, col::Code));
  key(w, Qt::Key_Home);  // Code stays
  EXPECT_EQ(at(), P(1, col::Code));
  EXPECT_TRUE(boxOpen(w));
  key(w, Qt::Key_Up);  // row 1 stays
  EXPECT_EQ(at(), P(1, col::Code));
  key(w, Qt::Key_End);
  key(w, Qt::Key_End);  // Qty. Returned -> Code of the next row
  EXPECT_EQ(at(), P(2, col::Code));
  key(w, Qt::Key_Down);
  EXPECT_EQ(at(), P(3, col::Code));
  key(w, Qt::Key_Up);
  EXPECT_EQ(at(), P(2, col::Code));
  key(w, Qt::Key_PageDown);
  EXPECT_GT(w.flexMSEntry->Row(), 2);
  // Row 30: Down stays, End from Qty. Returned stays on row 30 and goes to Code.
  w.flexMSEntry->setCurrentCell(30, col::QtyReturned);
  key(w, Qt::Key_Down);
  EXPECT_EQ(at(), P(30, col::QtyReturned));
  key(w, Qt::Key_End);
  EXPECT_EQ(at(), P(30, col::Code));
  key(w, Qt::Key_PageUp);
  EXPECT_LT(w.flexMSEntry->Row(), 30);
  // Remarks/Reason, reached with the mouse: End goes to Code of the next row.
  w.flexMSEntry->setCurrentCell(5, col::Remarks);
  EXPECT_TRUE(boxOpen(w));
  type(w, QStringLiteral("wrong"));
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("WRONG"));
  enter(w);
  EXPECT_EQ(cell(w, 5, col::Remarks), QStringLiteral("WRONG"));
  EXPECT_EQ(at(), P(6, col::Code));

  // Columns without a box: a click hides it and opens nothing.
  for (int c :
       {int(col::ChargeSlip), int(col::Description), int(col::QtyIssued), int(col::Stock), int(col::Amount), 8, 10}) {
    SCOPED_TRACE(c);
    w.flexMSEntry->setCurrentCell(7, c);
    w.flexMSEntry_Click();
    EXPECT_FALSE(boxOpen(w));
  }
  // Esc in the box runs Close's question first (No: the window stays), then the focus goes to Close.
  w.flexMSEntry->setCurrentCell(7, col::Code);
  script().expectMessage(QStringLiteral("Are you sure to leave this window?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbNo);
  key(w, Qt::Key_Escape);
  EXPECT_TRUE(forms::Form<frmReturn>::isLoaded());
}

TEST_F(ReturnsTest, KeyFilterByColumnForKeysAndPastedText) {
  struct Case {
    int column;
    const char *typed, *kept;
  };
  const Case cases[] = {
      {col::QtyReturned, "1a-'2.5x", "12.5"},
      {col::Code, "000103", ""},
      {col::Remarks, "expired vial's", "EXPIRED VIAL'S"},
      {col::Amount, "9,5", "95"},
      {col::QtyReturned, "1.2.3", "1.23"},  // one point: the number read is the one shown
      {col::Amount, "..5.", ".5"},
  };
  for (const Case& c : cases) {
    QString typed;
    for (const QChar ch : QString::fromLatin1(c.typed)) {
      const int k = returns::FilterKey(c.column, ch.unicode(), typed);
      if (k) typed += QChar(k);
    }
    EXPECT_EQ(typed, QString::fromLatin1(c.kept)) << c.typed;
    EXPECT_EQ(returns::FilterText(c.column, QString::fromLatin1(c.typed)), QString::fromLatin1(c.kept)) << c.typed;
  }
  EXPECT_EQ(returns::FilterKey(col::QtyReturned, 8), 8);

  frmReturn& w = open(false, kAdmission);
  // Code takes nothing typed.
  type(w, QStringLiteral("12"));
  EXPECT_EQ(w.txtEntry->text(), QString());
  key(w, Qt::Key_End);
  type(w, QStringLiteral("1x'-23456"));
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("12345"));  // five characters at most
  // Pasted text is filtered the same way.
  w.txtEntry->clear();
  w.txtEntry->insert(QStringLiteral("4a'"));
  Q_EMIT w.txtEntry->textEdited(w.txtEntry->text());
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("4"));
  w.txtEntry->clear();
  w.txtEntry->insert(QStringLiteral("1.2.3"));
  Q_EMIT w.txtEntry->textEdited(w.txtEntry->text());
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("1.23"));
  // A second point is refused; one typed over the selected point takes its place.
  w.txtEntry->setText(QStringLiteral("1.5"));
  type(w, QStringLiteral("."));
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("1.5"));
  w.txtEntry->setSelection(1, 2);
  type(w, QStringLiteral(".25"));
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("1.25"));
}

TEST_F(ReturnsTest, SpinnerRoundsHalvesToEvenAndCountsFiveDigits) {
  struct Case {
    const char *box, *up, *down;
  };
  const Case cases[] = {
      {"2.5", "3", "1.5"}, {"3.5", "5", "2.5"}, {"0.4", "1", "0.4"},         {"", "1", ""},
      {"0", "1", "0"},     {"1", "2", "0"},     {"40000", "40001", "39999"}, {"99999", "99999", "99998"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(returns::SpinUp(QString::fromLatin1(c.box)), QString::fromLatin1(c.up)) << c.box;
    EXPECT_EQ(returns::SpinDown(QString::fromLatin1(c.box)), QString::fromLatin1(c.down)) << c.box;
  }
  frmReturn& w = open(false, kAdmission);
  key(w, Qt::Key_End);
  w.txtEntry->setText(QStringLiteral("2.5"));
  w.UpDown->upButton()->click();
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("3"));
  w.UpDown->downButton()->click();
  EXPECT_EQ(w.txtEntry->text(), QStringLiteral("2"));
}

TEST(ReturnsRules, TheAmountHasTwoDecimalsAndWaitsForAQuantity) {
  const struct {
    const char *unit, *quantity, *amount;
  } cases[] = {
      {"420.", "", ""},         {"420.", "  ", ""},   {"420.", "2", "840.00"},
      {"185.", "0.5", "92.50"}, {"420.", "0", ".00"}, {"12.75", "3", "38.25"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(returns::ReturnedAmount(QString::fromLatin1(c.unit), QString::fromLatin1(c.quantity)),
              QString::fromLatin1(c.amount))
        << c.unit << " x " << c.quantity;
}

TEST_F(ReturnsTest, ScrollingDropsAPendingQuantity) {
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  w.flexMSEntry->setCurrentCell(1, col::QtyReturned);
  w.txtEntry->setText(QStringLiteral("9"));
  Q_EMIT w.flexMSEntry->Scroll();
  EXPECT_FALSE(boxOpen(w));
  EXPECT_EQ(cell(w, 1, col::QtyReturned), QStringLiteral("1"));
  EXPECT_EQ(cell(w, 1, col::Amount), QStringLiteral("420.00"));
}

TEST_F(ReturnsTest, ClearRowAsksAndTotalsAgain) {
  frmReturn& w = open(false, kAdmission);
  // A row holding only a charge slip is empty.
  w.flexMSEntry->setTextMatrix(1, col::ChargeSlip, QStringLiteral("PH260101"));
  EXPECT_TRUE(w.IsRowEmpty(1));
  w.cmdClearRow_Click();  // nothing, no question
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  w.flexMSEntry->setCurrentCell(1, col::Code);
  EXPECT_TRUE(w.cmdClearRow->isEnabled());
  script().expectMessage(QStringLiteral("Are you sure to delete the item?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbNo);
  w.cmdClearRow->click();
  EXPECT_EQ(cell(w, 1, col::Code), QStringLiteral("000103"));
  script().expectMessage(QStringLiteral("Are you sure to delete the item?"), QStringLiteral("Confirmation"),
                         forms::vbQuestion, forms::vbYes);
  w.cmdClearRow->click();
  for (int c = 0; c < 12; ++c) EXPECT_EQ(cell(w, 1, c), QString()) << c;
  EXPECT_EQ(header(w, 6), QStringLiteral(" 0.00"));
  EXPECT_FALSE(w.cmdClearRow->isEnabled());
  EXPECT_FALSE(boxOpen(w));
  EXPECT_FALSE(w.HasEntries());
}

TEST_F(ReturnsTest, LeavingAsksOnceOrTwice) {
  {
    frmReturn& w = open(false, kAdmission);
    // An unfinished row only: one question.
    pickNext(QStringLiteral("000103"), QStringLiteral("PH260101"));
    enter(w);
    script().expectMessage(QStringLiteral("Are you sure to leave this window?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, forms::vbYes);
    w.cmdClose->click();
    forms::FlushUnloaded();
    EXPECT_FALSE(forms::Form<frmReturn>::isLoaded());
  }
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  script()
      .expectMessage(QStringLiteral("Are you sure to leave this window?"), QStringLiteral("Confirmation"),
                     forms::vbQuestion, forms::vbYes)
      .expectMessage(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), QStringLiteral("Confirmation"),
                     forms::vbQuestion, forms::vbNo);
  w.cmdClose->click();
  EXPECT_TRUE(forms::Form<frmReturn>::isLoaded());
  EXPECT_EQ(cell(w, 1, col::Code), QStringLiteral("000103"));
  // Closed any other way, the same guard.
  script().expectMessage(QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
                         QStringLiteral("Confirmation"), forms::vbQuestion, forms::vbYes);
  EXPECT_TRUE(forms::Form<frmReturn>::unload());
}

TEST_F(ReturnsTest, ANewCreditMemoNumberClearsTheRowsButTheirSlips) {
  frmReturn& w = open(false, kAdmission);
  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  w.setCreditMemoCaption(QStringLiteral(" CM000102"));
  EXPECT_EQ(cell(w, 1, col::ChargeSlip), QStringLiteral("PH260101"));
  for (int c = 1; c < 12; ++c) EXPECT_EQ(cell(w, 1, c), QString()) << c;
  EXPECT_FALSE(w.cmdPrintSave->isEnabled());
  EXPECT_FALSE(boxOpen(w));
}

TEST_F(ReturnsTest, ListOfPostedOpensThroughItsOpener) {
  bool csr = false;
  QString id;
  forms::Set(pharmacy::windows::frmListPosted, [&](bool mode, const QString& admission) {
    csr = mode;
    id = admission;
  });
  frmReturn& w = open(true, QStringLiteral(" 900101 "));
  w.cmdPosted->click();
  EXPECT_TRUE(csr);
  EXPECT_EQ(id, kAdmission);
  forms::Set(pharmacy::windows::frmListPosted, nullptr);
}

// Her keys in a fresh memo, the caret in Code: Tab leaves the box for the
// buttons below the entry in the order she sees them and comes round to the
// entry again, its current cell open; Shift+Tab goes the other way, never
// to the entry's grid under the box, where nothing shows the focus. With a
// row entered, every button is on the way. Alt+L, the letter of the frame
// "&List of Requests", takes her back to her list from wherever she is;
// List of Posted carries no letter.
TEST_F(ReturnsTest, TabGoesFromTheBoxRoundEveryButtonAsSeenAndAltLListsThePosted) {
  frmReturn& w = open(false, kAdmission);
  // Where each of her presses of `key` lands, from the box over Code.
  const auto walk = [&w](Qt::Key key, int presses) {
    QStringList landed;
    for (int i = 0; i < presses; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
      QWidget* on = QApplication::focusWidget();
      QString name = on ? on->objectName() : QStringLiteral("nothing");
      if (on == w.txtEntry) name += QStringLiteral(" over ") + w.flexMSEntry->TextMatrix(0, w.flexMSEntry->Col());
      landed << name;
    }
    return landed;
  };
  ASSERT_EQ(QApplication::focusWidget(), w.txtEntry);
  EXPECT_EQ(w.fraList->title(), "&List of Requests");
  EXPECT_EQ(w.cmdPosted->text(), "List of Posted Medicines");
  EXPECT_EQ(walk(Qt::Key_Tab, 3), (QStringList{"cmdPosted", "cmdClose", "txtEntry over Code "}));
  EXPECT_EQ(walk(Qt::Key_Backtab, 3), (QStringList{"cmdClose", "cmdPosted", "txtEntry over Code "}));
  int listed = 0;
  forms::Set(pharmacy::windows::frmListPosted, [&](bool, const QString&) { ++listed; });
  // The letters reach the window the desktop holds active.
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // From the buttons, Alt+L takes her to her list, the box open over her cell; from there it stays.
  for (int tabs : {1, 2, 0}) {
    SCOPED_TRACE(tabs);
    walk(Qt::Key_Tab, tabs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
    QTest::qWait(300);  // a button pressed by its letter would show itself pressed first
    QWidget* on = QApplication::focusWidget();
    EXPECT_EQ(on, w.txtEntry) << (on ? on->objectName().toStdString() : "nothing");
    EXPECT_EQ(w.flexMSEntry->Row(), 1);
    EXPECT_EQ(w.flexMSEntry->Col(), col::Code);
  }
  EXPECT_EQ(listed, 0);
  // Enter on List of Posted, reached by Tab, opens it.
  walk(Qt::Key_Tab, 1);
  ASSERT_EQ(QApplication::focusWidget(), w.cmdPosted);
  QTest::keyClick(w.cmdPosted, Qt::Key_Return);
  EXPECT_EQ(listed, 1);
  forms::Set(pharmacy::windows::frmListPosted, nullptr);

  enterRow(w, QStringLiteral("000103"), QStringLiteral("PH260101"), QStringLiteral("1"));
  key(w, Qt::Key_Up);  // back on the row entered: Clear Row takes it
  ASSERT_EQ(w.flexMSEntry->Row(), 1);
  ASSERT_EQ(QApplication::focusWidget(), w.txtEntry);
  EXPECT_EQ(walk(Qt::Key_Tab, 5),
            (QStringList{"cmdClearRow", "cmdPosted", "cmdPrintSave", "cmdClose", "txtEntry over Code "}));
  EXPECT_EQ(walk(Qt::Key_Backtab, 5),
            (QStringList{"cmdClose", "cmdPrintSave", "cmdPosted", "cmdClearRow", "txtEntry over Code "}));

}

}  // namespace
}  // namespace returns_entry_test
