// The supply request window as the nurse fills and saves it: the layout, the
// code column typed and picked with every refusal, the prices, quantity and
// STAT, the keys along a row, the save (one transaction, the row's own STAT)
// with a failure rolled back, and the supply request form.

#include <sqlite3.h>

#include <QDir>
#include <QFile>

#include "core/frmReportMedicationsheet.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/requestlines.h"
#include "entry_driver.h"
#include "pharmacy_fixture.h"
#include "platform/engine/engine.h"
#include "platform/report/reportview.h"

namespace csrentry_test {
namespace {

using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using pharmacytest::PharmacyTest;
namespace col = pharmacy::cscol;

// The prompt the label shows while the code cell is current. The layout test checks it on opening
// and the F7 test checks it when the chart opens the window.
const QString kCodePrompt = QStringLiteral("Type Item Code or first four letters of Item Name then Press <Enter>.");

// The supply picker as the test answers it, with the letters and location it was given.
class SupplyPicker : public DrugListComponent {
 public:
  // The code the picker returns; an empty answer stands for the nurse picking nothing.
  QString answer;
  // One entry per call, as letters@location. Letters "SYR" at the central supply's location "21"
  // give "SYR@21".
  QStringList asked;
  // When set, the picker throws instead of answering, so a test can check what a failed look-up
  // leaves in the grid.
  bool fail = false;
  // Records the call before throwing or answering, so even a failed look-up shows in asked.
  QString ShowList(const PickerSource& source, bool, const QString& location = QString()) override {
    asked << source.letters + QLatin1Char('@') + location;
    if (fail) throw ado::Error(ado::ErrorKind::General, QStringLiteral("The supply list is out of reach"));
    return answer;
  }
};

// Every test here drives a supply request window through EntryDriver. SetUp installs the test's
// picker as modGlobals::SupplyList, so look-ups by name reach it. It also turns
// RRSupplyRateBasePType off, so a row's price does not depend on the kind of stay unless a case
// turns it back on.
class CSREntryTest : public PharmacyTest, public pharmacytest::EntryDriver<frmCSREntry> {
 protected:
  void SetUp() override {
    PharmacyTest::SetUp();
    supplies = std::make_shared<SupplyPicker>();
    modGlobals::SupplyList = supplies;
    setFlag(QStringLiteral("RRSupplyRateBasePType"), false);
  }
  // The window is unloaded and the picker reset, so neither carries over into the next test.
  void TearDown() override {
    forms::Form<frmCSREntry>::unload();
    modGlobals::SupplyList.reset();
    PharmacyTest::TearDown();
  }
  // Opens the chart of the stay and loads the window on it. The log is cleared afterwards, so
  // statements() holds only what the window itself does from here on.
  frmCSREntry& openSupplies(const QString& admission = QStringLiteral("900101")) {
    chartWindow = &open(admission);
    frmCSREntry& w = forms::Form<frmCSREntry>::instance();
    w.Load(*chartWindow);
    w.show();
    clearLog();
    return w;
  }
  // Dereferences the loaded window, so it is only usable while the window is open.
  frmCSREntry& csr() { return *forms::Form<frmCSREntry>::loaded(); }
  // A row typed the nurse's way: code, quantity, remarks, STAT.
  void typeRow(const QString& code, const QString& quantity, const QString& remarks, const QString& stat) {
    type(code);
    type(quantity);
    type(remarks);
    type(stat);
  }
  // Counts the central supply lines written for a stay; the save tests use it to prove that
  // nothing was written.
  int savedLines(const QString& admission = QStringLiteral("900101")) {
    return text(QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                               "RevenueID = 'CS'"),
                {admission})
        .toInt();
  }
  std::shared_ptr<SupplyPicker> supplies;
};

// The amount column is 800 wide only when IsShowAmount is 1 and NurseHideCSPHRequestAmt is off;
// either one hides it with a width of 0.
TEST_F(CSREntryTest, TheGridIsLaidOutWithTheAmountShownOrHidden) {
  struct Case {
    int showAmount;
    bool hideFlag;
    int width;
  };
  for (const Case& c : {Case{1, false, 800}, Case{0, false, 0}, Case{1, true, 0}}) {
    SCOPED_TRACE(c.width);
    setHospital(QStringLiteral("IsShowAmount"), c.showAmount);
    setFlag(QStringLiteral("NurseHideCSPHRequestAmt"), c.hideFlag);
    frmCSREntry& w = openSupplies();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Central Supply Request Entry"));
    ASSERT_EQ(entryGrid().Cols(), 9);
    EXPECT_EQ(entryGrid().Rows(), 2);
    QStringList headings;
    for (int k = 0; k < 9; ++k) headings << entryGrid().TextMatrix(0, k).trimmed();
    EXPECT_EQ(headings,
              (QStringList{"#", "Code", "Item Description", "Dosage", "Quantity", "Amount", "Remarks", "", "STAT"}));
    // The column at index 7 holds the row's unit price. A width of 1 keeps it out of sight while
    // the code still reads it.
    const int widths[] = {0, 800, 4900, 0, 1000, c.width, 2200, 1, 600};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(entryGrid().ColWidth(k), widths[k]) << k;
    EXPECT_EQ(where(), std::make_pair(1, 1));
    // Eight characters, so the longest catalogue codes fit whole in the cell.
    EXPECT_EQ(entryBox().maxLength(), 8) << "the catalogue's codes typed whole";
    EXPECT_EQ(w.lblMessage->text(), kCodePrompt);
    EXPECT_EQ(w.cmdMedOption[0]->text(), QStringLiteral("&Save"));
    EXPECT_EQ(w.cmdMedOption[1]->text(), QStringLiteral("&Close"));
    EXPECT_EQ(w.cmdMedOption[2]->text(), QStringLiteral("&Delete"));
    forms::Form<frmCSREntry>::unload();
  }
  // Checked after the loop: with PrintPHCSRequest on, the save button also prints, and its caption
  // says so.
  setNursing(QStringLiteral("PrintPHCSRequest"), 1);
  EXPECT_EQ(openSupplies().cmdMedOption[0]->text(), QStringLiteral("Save/&Print"));
}

// Typed codes are padded to the catalogue's six digits, so "501" becomes "000501". A refused item
// clears the row; an unknown code stays in the cell as typed.
TEST_F(CSREntryTest, TheCodeColumnTypedAndPicked) {
  const QStringList syringe{"000501", "DISPOSABLE SYRINGE", "", "1", "12", "", "12", "N"};
  struct Case {
    const char* name;
    int allowZero;
    const char* typed;
    const char* picked;
    const char* earlier;  // a code entered in row 1 first
    QStringList row;      // the current row's columns 1 to 8 afterwards
    const char* message;
    int icon;
  };
  // The eight cells of a cleared row.
  const QStringList empty(8, QString());
  const Case cases[] = {
      {"typed", 0, "501", "", "", syringe, "", 0},
      {"picked", 0, "SYR", "000501", "", syringe, "", 0},
      {"typed unknown", 0, "12", "", "", QStringList{"12", "", "", "", "", "", "", ""}, "Code does not exist.",
       vbInformation},
      {"picked unknown", 0, "ZZZ", "99999", "", QStringList{"ZZZ", "", "", "", "", "", "", ""},
       "Code does not exist.", vbInformation},
      {"nothing picked", 0, "SYR", "", "", QStringList{"SYR", "", "", "", "", "", "", ""}, "", 0},
      {"typed inactive", 0, "509", "", "", empty, "Record is inactive. Please check build of items.", vbExclamation},
      {"picked inactive", 0, "IV S", "000509", "", empty, "Record is inactive. Please check build file of items.",
       vbExclamation},
      {"typed twice", 0, "501", "", "501", empty, "Can't request the same supply.", vbInformation},
      {"picked twice", 0, "SYR", "000501", "501", empty, "Can't Request the Same Supply.", vbInformation},
      {"no stock, checked", 1, "507", "", "", empty,
       "There is no stock left for NASAL CANNULA. The system can't process the specified item.", vbCritical},
      {"no stock, picked", 1, "NASA", "000507", "", empty,
       "There is no stock left for NASAL CANNULA. The system can't process the specified item.", vbCritical},
      {"no stock, unchecked", 0, "507", "", "", QStringList{"000507", "NASAL CANNULA", "", "1", "70", "", "70", "N"},
       "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setHospital(QStringLiteral("AllowZeroOnHand"), c.allowZero);
    openSupplies();
    int row = 1;
    // A case with an earlier code fills row 1 with that code and quantity 1. It then moves to the
    // code cell of row 2 and opens the editor there, so the duplicate check has a row to compare
    // against.
    if (*c.earlier) {
      type(QString::fromLatin1(c.earlier));
      type(QStringLiteral("1"));
      row = 2;
      entryGrid().setCurrentCell(2, col::Code);
      csr().Entry().EnterCell();
    }
    // Cleared so that only the look-ups of this typing are recorded.
    supplies->asked.clear();
    supplies->answer = QString::fromLatin1(c.picked);
    // Queued before typing, because the message box comes up while the typed code is being
    // checked.
    if (*c.message) expect(QString::fromLatin1(c.message), c.icon);
    type(QString::fromLatin1(c.typed));
    script().verifyDone();
    EXPECT_EQ(cells(row), c.row);
    // Text with a numeric value of 0 is looked up through the picker at the central supply. "SYR"
    // gives Val 0 and one call "SYR@21". "501" or "12" give a nonzero value and are looked up
    // directly with no picker call.
    if (forms::Val(QString::fromLatin1(c.typed)) == 0)
      EXPECT_EQ(supplies->asked, QStringList{QString::fromLatin1(c.typed) + QStringLiteral("@21")});
    else
      EXPECT_TRUE(supplies->asked.isEmpty());
    // Both the typed and the picked syringe reach this full row; only such a row is checked for
    // cursor movement.
    if (c.row == syringe) {
      // A priced row is complete: the next is added and the quantity is entered.
      EXPECT_EQ(entryGrid().Rows(), row + 2);
      EXPECT_EQ(where(), std::make_pair(row, int(col::Quantity)));
    }
    // A refused item leaves the cursor in the code cell so another code can be typed at once.
    if (c.row == empty) EXPECT_EQ(where(), std::make_pair(row, int(col::Code)));
    forms::Form<frmCSREntry>::unload();
  }
}

TEST_F(CSREntryTest, PendingAndProcessedTodayItemsAreDropped) {
  // At midday, so that an hour ago is still today whenever the test runs.
  engine::Clock::set(QDateTime(engine::Clock::now().date(), QTime(12, 0)));
  // Requested ten minutes ago with no status, so the line is still pending.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Description, "
                      "Quantity, Amount, RequestDate, UserID) VALUES ('CSPEND01', '900101', 'CS', '000505', "
                      "'FOLEY CATHETER', 1, 150, ?, '1001')"),
       {engine::StoreDateTime(engine::Clock::now().addSecs(-600))});
  // Requested two hours ago and processed, with status 'X', an hour ago.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Description, "
                      "Quantity, Amount, RequestDate, UserID, RecordStatus, ProcessDate) VALUES ('CSDONE01', "
                      "'900101', 'CS', '000506', 'URINE BAG', 1, 65, ?, '1001', 'X', ?)"),
       {engine::StoreDateTime(engine::Clock::now().addSecs(-7200)),
        engine::StoreDateTime(engine::Clock::now().addSecs(-3600))});
  openSupplies();
  // Still pending: the check says when it was requested.
  script().expectMessageContaining(QString::number(engine::Clock::now().date().year()), QStringLiteral("Message "),
                                   forms::vbOKOnly, forms::vbOK);
  type(QStringLiteral("505"));
  script().verifyDone();
  EXPECT_EQ(cells(1), QStringList(8, QString()));
  // Processed today: No drops the row, Yes keeps it.
  script().expectMessageContaining(QStringLiteral("PROCCESSED TODAY AT"), QStringLiteral("Message "),
                                   forms::vbYesNo | vbCritical, forms::vbNo);
  type(QStringLiteral("506"));
  EXPECT_EQ(cells(1), QStringList(8, QString()));
  // Answering Yes keeps the row with its code padded.
  script().expectMessageContaining(QStringLiteral("PROCCESSED TODAY AT"), QStringLiteral("Message "),
                                   forms::vbYesNo | vbCritical, forms::vbYes);
  type(QStringLiteral("506"));
  script().verifyDone();
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Code), QStringLiteral("000506"));
}

// The stays and settings pick which price fills the row. Company account 900102 with
// isCompanyPrice on takes the 40.25 from tbInvCompanyPrice where a row exists. Otherwise it falls
// back to the catalogue price: 12 for 501, 45 for 503. Out-patient 900201B gets 11 only when
// prices go by the kind of stay.
TEST_F(CSREntryTest, ThePriceByAccountAndKindOfStay) {
  exec(QStringLiteral("INSERT INTO INVENTORY..tbInvCompanyPrice (ItemID, LocationID, CompanyPrice) "
                      "VALUES ('000503', '21', 40.25)"));
  struct Case {
    const char* name;
    int companyPrice;
    bool rateByType;
    const char* admission;
    const char* code;
    const char* price;
  };
  const Case cases[] = {
      {"company account with a price row", 1, false, "900102", "503", "40.25"},
      {"company account without one", 1, false, "900102", "501", "12"},
      {"company prices off", 0, false, "900102", "503", "45"},
      {"company price after one without", 1, true, "900102", "501", "12"},
      {"in-patient by type", 0, true, "900101", "501", "12"},
      {"out-patient by type", 0, true, "900201B", "501", "11"},
      {"out-patient, setting off", 0, false, "900201B", "501", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setHospital(QStringLiteral("isCompanyPrice"), c.companyPrice);
    setFlag(QStringLiteral("RRSupplyRateBasePType"), c.rateByType);
    openSupplies(QString::fromLatin1(c.admission));
    type(QString::fromLatin1(c.code));
    // A fresh row's quantity is 1, so its amount equals the unit price.
    EXPECT_EQ(entryGrid().TextMatrix(1, col::Amount), QString::fromLatin1(c.price));
    EXPECT_EQ(entryGrid().TextMatrix(1, col::UnitPrice), QString::fromLatin1(c.price));
    forms::Form<frmCSREntry>::unload();
  }
}

TEST_F(CSREntryTest, QuantityRulesUseTheStockOfTheRowsOwnItem) {
  setHospital(QStringLiteral("AllowZeroOnHand"), 1);
  openSupplies();
  type(QStringLiteral("505"));  // FOLEY CATHETER, 60 at the central supply
  // A refused value leaves the row's default quantity of 1, keeps the cursor on the quantity cell
  // and empties the box.
  const struct {
    const char* typed;
    const char* message;
    const char* left;
  } refused[] = {{"0", "Quantity should be greater than zero(0).", "1"},
                 {"", "Quantity should be greater than zero(0).", "1"},
                 {"2.5", "You are only allowed to enter whole number for quantity.", "1"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.typed);
    expect(QString::fromLatin1(r.message), vbInformation);
    type(QString::fromLatin1(r.typed));
    script().verifyDone();
    EXPECT_EQ(entryGrid().TextMatrix(1, col::Quantity), QString::fromLatin1(r.left));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
    EXPECT_TRUE(entryBox().text().isEmpty());
  }
  // A second row with an item of larger stock is looked up last.
  entryGrid().setCurrentCell(2, col::Code);
  csr().Entry().EnterCell();
  type(QStringLiteral("501"));  // 1500 in stock
  type(QStringLiteral("100"));
  // 100 × 12 = 1200 is within the 1500 in stock.
  EXPECT_EQ(entryGrid().TextMatrix(2, col::Amount), QStringLiteral("1200"));
  entryGrid().setCurrentCell(1, col::Quantity);
  csr().Entry().EnterCell();
  // Row 1's item has only 60 at the central supply, so 100 is refused and its quantity cell is
  // emptied.
  expect(QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: 60"), vbInformation);
  type(QStringLiteral("100"));
  script().verifyDone();
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Quantity), QString());
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  // The amount is the quantity times the hidden unit price, whatever the amount cell showed.
  entryGrid().setTextMatrix(1, col::Amount, QStringLiteral("999"));
  type(QStringLiteral("3"));
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Amount), QStringLiteral("450"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
}

TEST_F(CSREntryTest, RemarksLeadToStatAndKeysStayWithinTheRow) {
  openSupplies();
  type(QStringLiteral("501"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  // Text is set without Enter, which only refreshes the prompt for the quantity cell.
  entryBox().setText(QStringLiteral("2"));
  EXPECT_EQ(csr().lblMessage->text(), QStringLiteral("Type Quantity to request then Press <Enter>."));
  // End goes to the remarks and no further; Home back to the quantity, then the code.
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  type(QStringLiteral("2"));
  // Entering the remarks moves to STAT, with the box prefilled with N for routine.
  type(QStringLiteral("FOR IV LINE"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Stat)));
  EXPECT_EQ(entryBox().text(), QStringLiteral("N"));
  // An entry other than Y or N is refused on Enter; the cell keeps its N and the cursor stays on
  // STAT.
  entryBox().setText(QStringLiteral("x"));
  EXPECT_EQ(csr().lblMessage->text(),
            QStringLiteral("Type [Y]-YES if the medicine is STAT and [N]-NO if it is Routine and then Press <Enter>."));
  expect(QStringLiteral("Invalid entry. Please Enter <Y> STAT and <N> Non STAT."), vbInformation);
  key(Qt::Key_Return);
  script().verifyDone();
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Stat), QStringLiteral("N"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Stat)));
  // A lowercase y is stored as Y, and the row is finished, so the cursor goes to the code cell of
  // the next row.
  type(QStringLiteral("y"));
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Stat), QStringLiteral("Y"));
  EXPECT_EQ(where(), std::make_pair(2, int(col::Code)));
  // The amount is 2 × 12 = 24, with the unit price 12 in the hidden column.
  EXPECT_EQ(cells(1), (QStringList{"000501", "DISPOSABLE SYRINGE", "", "2", "24", "FOR IV LINE", "12", "Y"}));
}

// F3 asks with the item's description and removes the row. The rows below move up and are
// renumbered, so the former row 2 becomes row 1. The Delete button refuses on the empty last row.
TEST_F(CSREntryTest, DeleteAsksAndRenumbers) {
  openSupplies();
  typeRow(QStringLiteral("501"), QStringLiteral("1"), QString(), QStringLiteral("N"));
  typeRow(QStringLiteral("503"), QStringLiteral("1"), QString(), QStringLiteral("N"));
  entryGrid().setCurrentCell(1, col::Code);
  expect(QStringLiteral("Are you sure to delete DISPOSABLE SYRINGE?"), forms::vbYesNo | forms::vbQuestion,
         forms::vbYes, QStringLiteral("Confirmation"));
  forms::SendKeys(QStringLiteral("{F3}"), &csr());
  script().verifyDone();
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Code), QStringLiteral("000503"));
  EXPECT_EQ(entryGrid().TextMatrix(1, 0), QStringLiteral("1"));
  EXPECT_EQ(entryGrid().TextMatrix(2, 0), QStringLiteral("2"));
  entryGrid().setCurrentCell(2, col::Code);
  expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation);
  csr().cmdMedOption[2]->click();
  script().verifyDone();
}

// The picker throws when asked for "GAUZ". The failure hook captures the error shown instead of
// failing the test, and the window stays open with row 1 as typed.
TEST_F(CSREntryTest, ALookUpErrorKeepsTheRows) {
  openSupplies();
  typeRow(QStringLiteral("501"), QStringLiteral("2"), QString(), QStringLiteral("N"));
  supplies->fail = true;
  QString shown;
  script().setFailureHook([&](const QString& failure) { shown = failure; });
  type(QStringLiteral("GAUZ"));
  script().setFailureHook({});
  EXPECT_TRUE(shown.contains(QLatin1String("The supply list is out of reach"))) << shown.toStdString();
  EXPECT_TRUE(forms::Form<frmCSREntry>::isLoaded());
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Code), QStringLiteral("000501"));
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Quantity), QStringLiteral("2"));
}

class CSRSaveTest : public CSREntryTest {
 protected:
  // Clicking Save runs the checks, dialogs and writes of the window.
  void save() { csr().cmdMedOption[0]->click(); }
  // The chosen columns of each central supply line of 900101, in request number order, each row
  // joined with "|".
  QStringList saved(const QString& columns) {
    auto rs = conn->Execute(QStringLiteral("SELECT %1 FROM STATION..tbNurseCommunicationFile WHERE IDNum = '900101' "
                                           "AND RevenueID = 'CS' ORDER BY Requestnum")
                                .arg(columns));
    return pharmacytest::JoinedRows(rs);
  }
};

// Each refusal comes before the doctor or user dialogs: verifyDone passes with none of those
// queued, the editor box is hidden and nothing is written.
TEST_F(CSRSaveTest, RefusalsBeforeAnyDialog) {
  openSupplies();
  typeRow(QStringLiteral("501"), QStringLiteral("2"), QString(), QStringLiteral("N"));
  entryGrid().setTextMatrix(1, col::Description, QString());
  expect(QStringLiteral("Please enter supplies to request."), vbInformation);
  save();
  entryGrid().setTextMatrix(1, col::Description, QStringLiteral("DISPOSABLE SYRINGE"));
  entryGrid().setTextMatrix(1, col::Quantity, QString());
  expect(QStringLiteral("Please enter quantity to request for DISPOSABLE SYRINGE."), vbInformation);
  save();
  // A central supply clearance on the stay refuses the save even with complete rows.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseDepartmentClearance (IDNum, DeptCode, ClearDate, ClearedBy) "
                      "VALUES ('900101', 'CS', '2026-01-01 10:00:00', '1001')"));
  expect(QStringLiteral("Patient is already cleared by (Central Supply Department). If you have requests to make, "
                        "notify the Billing staff immediately for further instructions."),
         vbInformation);
  save();
  script().verifyDone();
  EXPECT_FALSE(entryBox().isVisible());
  EXPECT_EQ(savedLines(), 0);
}

TEST_F(CSRSaveTest, CompleteRowsAreSavedWithTheirOwnStatAndTheFormShown) {
  // Logging is started before opening, and opening clears the log, so statements() later holds
  // only the window's own statements.
  startLog();
  setNursing(QStringLiteral("PrintPHCSRequest"), 1);
  openSupplies();
  typeRow(QStringLiteral("501"), QStringLiteral("2"), QStringLiteral("PATIENT'S OWN"), QStringLiteral("Y"));
  typeRow(QStringLiteral("503"), QStringLiteral("3"), QString(), QStringLiteral("N"));
  // A row holding only an unknown code is not sent.
  expect(QStringLiteral("Code does not exist."), vbInformation);
  // Row 3 holds only the unknown code "12"; it is kept in the grid but no line is sent for it.
  type(QStringLiteral("12"));
  doctorAnswers();
  const QString question = QStringLiteral("You entered invalid user information. Entered request(s) will not be "
                                          "saved. \r\nDo you want to save the request(s)?");
  // A first validation with no user code draws the question; answering Yes asks again, and the
  // nurse's code then validates.
  validatedBy(QString());
  expect(question, vbInformation, forms::vbYes, QStringLiteral("Confirmation"));
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  QString caption, rendered;
  QVariantList values;
  // Captures the request form shown after the save: its caption, its thirteen parameters and its
  // text. It writes a PDF to the temp folder and closes the form so the save can finish.
  script().onModal(QStringLiteral("frmReportMedicationsheet"), [&](QWidget& w) {
    auto& v = static_cast<frmReportMedicationsheet&>(w);
    caption = v.windowTitle();
    auto report = v.CRViewer1->report();
    for (const auto& p : report->ParameterFields()) values << p.value;
    rendered = report->renderText();
    report->renderPdf(QDir::temp().filePath(QStringLiteral("CSSRRequest.pdf")));
    v.close();
  });
  save();
  script().verifyDone();
  EXPECT_FALSE(forms::Form<frmCSREntry>::isLoaded());
  // One log book call per complete row, in grid order; the row with the unknown code adds none.
  const QStringList calls = statements().filter(QStringLiteral("Nurse_AppendNurseLogBook"));
  ASSERT_EQ(calls.size(), 2);
  const QString time = pharmacy::RequestTimeText(modGlobals::ServerDateTime);
  // Single quotes inside values are doubled, as in PATIENT''S OWN and the doctor's name. The
  // amount 24 is 2 × 12.
  EXPECT_EQ(calls[0],
            QStringLiteral("STATION..Nurse_AppendNurseLogBook '900001','900101','I','000501','24','2','',' ','") + time +
                QStringLiteral("','CS','D0002',' ','1001','PATIENT''S OWN','DISPOSABLE SYRINGE','RR','Y','0','0','0',"
                               "'0',0,'") +
                QString(modGlobals::RequestingDoctorName).replace(QLatin1Char('\''), QStringLiteral("''")) +
                QLatin1Char('\''));
  // 135 is 3 × 45, the catalogue price of 503 with company prices off.
  EXPECT_TRUE(calls[1].contains(QStringLiteral("'000503','135','3','',' ',")));
  EXPECT_TRUE(calls[1].contains(QStringLiteral("'RR','N','0','0','0','0',0,")));
  EXPECT_EQ(saved(QStringLiteral("ItemID, Quantity, Amount, Stat, Remarks, ifnull(Dosage, '')")),
            (QStringList{"000501|2|24|Y|PATIENT'S OWN|", "000503|3|135|N||"}));
  // Both lines carry the same transaction number, so one save makes one transaction.
  const QStringList transactions = saved(QStringLiteral("TransNum"));
  ASSERT_EQ(transactions.size(), 2);
  EXPECT_EQ(transactions[0], transactions[1]);
  // No read-back and no audit line outside the bypass.
  EXPECT_TRUE(statements().filter(QStringLiteral("tbBillAdjustInfo")).isEmpty());
  EXPECT_EQ(caption, QStringLiteral("CSSR REQUEST FORM"));
  ASSERT_EQ(values.size(), 13);
  EXPECT_EQ(values[0].toString(), QStringLiteral("ORIGINAL COPY"));
  EXPECT_EQ(values[8].toString(), QStringLiteral("CS"));
  EXPECT_EQ(values[9].toString(), QStringLiteral("900101"));
  EXPECT_FALSE(values[11].toBool());
  EXPECT_TRUE(rendered.contains(QStringLiteral("DISPOSABLE SYRINGE")));
  EXPECT_TRUE(rendered.contains(QStringLiteral("GAUZE PAD")));
}

TEST_F(CSRSaveTest, AFailedLineLeavesNothingAndKeepsTheRows) {
  openSupplies();
  typeRow(QStringLiteral("501"), QStringLiteral("2"), QString(), QStringLiteral("N"));
  typeRow(QStringLiteral("503"), QStringLiteral("3"), QString(), QStringLiteral("N"));
  // The trigger goes through the raw SQLite handle of the embedded backend. It aborts only the
  // insert of 000503, so the failure comes after 000501 has already been sent.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "CREATE TEMP TRIGGER failSecondSupply BEFORE INSERT ON \"STATION.tbNurseCommunicationFile\" "
                         "WHEN NEW.ItemID = '000503' BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  doctorAnswers();
  validatedBy(QStringLiteral("1001"), QStringLiteral("nurse"));
  QString shown;
  int linesWhenTold = -1;
  // Counting lines at the moment the failure is shown proves the first line was rolled back before
  // the nurse is told.
  script().setFailureHook([&](const QString& failure) {
    shown = failure;
    linesWhenTold = savedLines();
  });
  save();
  script().setFailureHook({});
  // The temporary trigger is dropped so it cannot fail inserts outside this test.
  sqlite3_exec(backend->session().handle(), "DROP TRIGGER failSecondSupply", nullptr, nullptr, nullptr);
  EXPECT_TRUE(shown.contains(QLatin1String("disk full"))) << shown.toStdString();
  EXPECT_EQ(linesWhenTold, 0);
  EXPECT_EQ(savedLines(), 0);
  EXPECT_TRUE(forms::Form<frmCSREntry>::isLoaded());
  // The window stays open with both rows, ready to be saved again.
  EXPECT_EQ(entryGrid().TextMatrix(2, col::Code), QStringLiteral("000503"));
}

TEST_F(CSRSaveTest, F7OpensTheWindowOnTheChartsPatient) {
  frmFinal& chart = open(QStringLiteral("900101"));
  QString title, shownPrompt;
  script().onModal(QStringLiteral("frmCSREntry"), [&](QWidget& w) {
    title = w.windowTitle();
    shownPrompt = csr().lblMessage->text();
    csr().cmdMedOption[1]->click();
  });
  // The chart opens the window as a modal; the hook reads its title and prompt and closes it with
  // the Close button, after which it is unloaded.
  forms::Open(chart::windows::frmCSREntry, chart, chart::HandOver{});
  script().verifyDone();
  EXPECT_EQ(title, QStringLiteral("Central Supply Request Entry"));
  EXPECT_EQ(shownPrompt, kCodePrompt);
  EXPECT_FALSE(forms::Form<frmCSREntry>::isLoaded());
}

}  // namespace
}  // namespace csrentry_test
