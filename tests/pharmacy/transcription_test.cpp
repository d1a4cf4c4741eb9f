// The transcription notes as the nurse fills and saves them: the header
// copied from the chart, the grid's widths, the code column on every road,
// dosage and quantity with the amount, both deletions, the save under one
// assessment number (refused, failing and retried), and the status list
// with its revocation.

#include <sqlite3.h>

#include <QTableView>
#include <QTest>

#include "components/usersession.h"
#include "entry_driver.h"
#include "pharmacy/frmTranscription.h"
#include "pharmacy/frmTranscriptionStatus.h"
#include "pharmacy_fixture.h"
#include "platform/engine/engine.h"
#include "support/chosenlines.h"
#include "support/workstation.h"

namespace transcription_test {
namespace {

using forms::vbInformation;
using pharmacytest::PharmacyTest;
namespace col = pharmacy::trcol;

class TranscriptionTest : public PharmacyTest, public pharmacytest::EntryDriver<frmTranscription> {
 protected:
  void TearDown() override {
    forms::Form<frmTranscriptionStatus>::unload();
    forms::Form<frmTranscription>::unload();
    PharmacyTest::TearDown();
  }
  frmTranscription& openNotes(const QString& admission = QStringLiteral("900101")) {
    chartWindow = &open(admission);
    frmTranscription& w = forms::Form<frmTranscription>::instance();
    w.Load(*chartWindow);
    w.show();
    clearLog();
    return w;
  }
  frmTranscription& tw() { return *forms::Form<frmTranscription>::loaded(); }
  QStringList numbers() {
    QStringList out;
    for (int r = 1; r < entryGrid().Rows(); ++r) out << entryGrid().TextMatrix(r, 0);
    return out;
  }
  // Code, dosage, quantity and remarks, the nurse's way.
  void typeRow(const QString& code, const QString& dosage, const QString& quantity, const QString& remarks) {
    type(code);
    type(dosage);
    type(quantity);
    type(remarks);
  }
  int counter() { return text(QStringLiteral("SELECT AssessmentNum FROM BILLING..tbAssessmentNum")).toInt(); }
  QStringList saved(const QString& columns) {
    auto rs = conn->Execute(QStringLiteral("SELECT %1 FROM STATION..tbNurseTranscription WHERE IDNum = '900101' "
                                           "ORDER BY TranscriptionNum")
                                .arg(columns));
    return pharmacytest::JoinedRows(rs);
  }
};

TEST_F(TranscriptionTest, TheHeaderIsTheChartsAndTheWidthsFollowTheGrid) {
  frmTranscription& w = openNotes();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("PHARMACY TRANSCRIPTION NOTES"));
  EXPECT_EQ(w.txtPatient->text(), chartWindow->txtPatient->text());
  EXPECT_EQ(w.txtPno->text(), chartWindow->txtPno->text());
  EXPECT_EQ(w.txtId->text(), QStringLiteral("900101"));
  EXPECT_EQ(w.txtRoom->text(), chartWindow->txtRoom->text());
  EXPECT_EQ(w.txtDiagnosis->text(), chartWindow->txtADMDiagnosis->toPlainText());
  EXPECT_EQ(w.txtDoctor2->text(), chartWindow->txtDoctor2->text());
  EXPECT_EQ(w.txtAge->text(), chartWindow->txtAge->text());
  EXPECT_TRUE(w.txtPatient->isReadOnly());
  EXPECT_TRUE(w.txtAssessment->text().isEmpty());
  ASSERT_EQ(entryGrid().Cols(), 9);
  const int quantity = entryGrid().ColWidth(col::Quantity);
  EXPECT_EQ(quantity, forms::PixelsToTwips(entryGrid().width()) / 11);
  const int number = entryGrid().ColWidth(col::Number);
  EXPECT_GT(number, 50);
  EXPECT_EQ(entryGrid().ColWidth(col::Code), number + 500);
  EXPECT_EQ(entryGrid().ColWidth(col::Description), (number + 500) * 4);
  EXPECT_EQ(entryGrid().ColWidth(col::Dosage), number + 500);
  EXPECT_EQ(entryGrid().ColWidth(col::Remarks), quantity * 2 + 500);
  for (int hidden : {5, 7, 8}) EXPECT_EQ(entryGrid().ColWidth(hidden), 1) << hidden;
  EXPECT_EQ(w.lblMessage->text(),
            QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>...."));
  EXPECT_EQ(where(), std::make_pair(1, 1));
  EXPECT_EQ(entryBox().maxLength(), 8) << "the catalogue's codes typed whole";
}

TEST_F(TranscriptionTest, KeysAlongARowBeforeAndAfterTheFirstCode) {
  startLog();
  openNotes();
  // Before any code the description can be reached; "00" looks nothing up.
  type(QStringLiteral("00"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Description)));
  EXPECT_TRUE(statements().filter(QStringLiteral("SearchDrug")).isEmpty());
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dosage)));
  key(Qt::Key_End);
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  key(Qt::Key_Home);
  key(Qt::Key_Home);
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  // After the first code the description is skipped.
  type(QStringLiteral("101"));
  EXPECT_EQ(cells(1), (QStringList{"000101", "BIOGESIC", "", "", "6.5", "", "0", "6.5"}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dosage)));
  key(Qt::Key_Home);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Code)));
  key(Qt::Key_End);
  EXPECT_EQ(where(), std::make_pair(1, int(col::Dosage)));
  // The dosage's frequency is the quantity and prices the row, which is then complete.
  type(QStringLiteral("TID"));
  EXPECT_EQ(cells(1).mid(2, 3), (QStringList{"TID", "3", "19.5"}));
  EXPECT_EQ(entryGrid().Rows(), 3);
  EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  // Fractions pass; zero and nothing do not.
  expect(QStringLiteral("Quantity should be greater than zero(0)!"), vbInformation);
  type(QStringLiteral("0"));
  script().verifyDone();
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Quantity), QStringLiteral("3"));
  type(QStringLiteral("2.5"));
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Amount), QStringLiteral("16.25"));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
  type(QStringLiteral("WITH FOOD"));
  EXPECT_EQ(where(), std::make_pair(2, int(col::Code)));
  expect(QStringLiteral("Dosage code does not exist!"), vbInformation);
  type(QStringLiteral("103"));
  type(QStringLiteral("NOSUCH"));
  script().verifyDone();
  EXPECT_EQ(where(), std::make_pair(2, int(col::Dosage)));
}

// She types the quantity key by key, as she writes it on the ward. "1/2"
// (half a tablet), "5/", "1.." and the like are no number the save can
// write: each is refused at the cell in the words of a quantity of 0, the
// row keeps the quantity its dosage gave, and the save writes that. "0.5"
// is the half in numbers, and is taken.
TEST_F(TranscriptionTest, AQuantityThatIsNoNumberIsRefusedAtTheCell) {
  startLog();
  openNotes();
  type(QStringLiteral("101"));  // BIOGESIC, 6.5
  type(QStringLiteral("TID"));  // three a day: quantity 3
  ASSERT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  auto typed = [this](const char* keys) {
    for (int i = 0; i < 3; ++i) QTest::keyClick(&entryBox(), Qt::Key_Backspace);
    QTest::keyClicks(&entryBox(), QString::fromLatin1(keys));
    QTest::keyClick(&entryBox(), Qt::Key_Return);
  };
  for (const char* keys : {"1/2", "5/", "1..", "1/", "/", ".", "..", "0"}) {
    SCOPED_TRACE(keys);
    expect(QStringLiteral("Quantity should be greater than zero(0)!"), vbInformation);
    typed(keys);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(entryBox().text(), QString::fromLatin1(keys)) << "the box keeps what she typed";
    EXPECT_EQ(cells(1).mid(2, 3), (QStringList{"TID", "3", "19.5"}));
    EXPECT_EQ(where(), std::make_pair(1, int(col::Quantity)));
  }
  EXPECT_TRUE(statements().filter(QStringLiteral("sp_Nurse_SaveTranscriptionNote")).isEmpty());

  expect(QStringLiteral("Transcription successfully saved!"), vbInformation);
  tw().cmdMedOption[0]->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(saved(QStringLiteral("ItemID, Quantity, Amount")), (QStringList{"000101|3|19.5"}));

  openNotes();
  type(QStringLiteral("101"));
  type(QStringLiteral("TID"));
  typed("0.5");
  EXPECT_EQ(cells(1).mid(2, 3), (QStringList{"TID", "0.5", "3.25"}));
  EXPECT_EQ(where(), std::make_pair(1, int(col::Remarks)));
}

TEST_F(TranscriptionTest, TheCodeColumnOnEveryRoad) {
  struct Case {
    const char* name;
    bool byGeneric;
    bool noDefaultDosage;
    const char* typed;
    const char* picked;
    QStringList row;  // columns 1 to 8 afterwards
    const char* message;
    std::pair<int, int> next;
  };
  const QStringList untouched(8, QString());
  const Case cases[] = {
      {"typed brand", false, false, "103", "", {"000103", "ZINACEF", "", "", "420", "", "0", "420"}, "", {1, 3}},
      {"picked brand",
       false,
       false,
       "ZINA",
       "000103",
       {"000103", "ZINACEF", "", "", "420", "", "0", "420"},
       "",
       {1, 3}},
      {"brand by generic name",
       true,
       false,
       "103",
       "",
       {"000103", "ZINACEF", "PRN", "1", "420", "", "", "420"},
       "",
       {1, 3}},
      {"brand, no default dosage",
       true,
       true,
       "103",
       "",
       {"000103", "ZINACEF", "", "1", "420", "", "", "420"},
       "",
       {1, 3}},
      {"generic found",
       true,
       false,
       "60001",
       "",
       {"60001", "PARACETAMOL(TABLET)", "", "", "0", "", "1", "0"},
       "",
       {1, 3}},
      {"generic off", false, false, "60001", "", untouched, "Code does not exist!", {1, 1}},
      {"unknown", false, false, "99999", "", untouched, "Code does not exist!", {1, 1}},
      {"inactive typed", true, false, "116", "", untouched, "Record is inactive. Please check build of items.", {1, 1}},
      {"inactive picked, by generic",
       true,
       false,
       "CO-A",
       "000116",
       untouched,
       "Record is inactive. Please check build file of items.",
       {1, 1}},
      {"inactive picked",
       false,
       false,
       "CO-A",
       "000116",
       untouched,
       "Record is inactive. Please check build of items.",
       {1, 1}},
      {"nothing picked", false, false, "ZINA", "", untouched, "", {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setHospital(QStringLiteral("Bygeneric"), c.byGeneric ? 1 : 0);
    setFlag(QStringLiteral("RRNoDefaultDosage"), c.noDefaultDosage);
    openNotes();
    picker->answer = QString::fromLatin1(c.picked);
    if (*c.message) expect(QString::fromLatin1(c.message), vbInformation);
    type(QString::fromLatin1(c.typed));
    script().verifyDone();
    QStringList row = cells(1);
    // The generic's classification is the catalogue's name for it.
    if (c.row[1].startsWith(QLatin1String("PARACETAMOL(")) && row[1].startsWith(QLatin1String("PARACETAMOL(")))
      row[1] = c.row[1];
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(where(), c.next);
    forms::Form<frmTranscription>::unload();
  }
}

TEST_F(TranscriptionTest, DuplicatesAreComparedUpToTheRowBeforeTheLast) {
  setHospital(QStringLiteral("Bygeneric"), 1);
  openNotes();
  auto codeOf = [this](int row) {
    entryGrid().setCurrentCell(row, col::Code);
    tw().Entry().EnterCell();
  };
  type(QStringLiteral("101"));  // complete at once by generic name: row 2 added
  ASSERT_EQ(entryGrid().Rows(), 3);
  codeOf(2);
  type(QStringLiteral("60001"));
  EXPECT_EQ(entryGrid().TextMatrix(2, col::Code), QStringLiteral("60001"));
  entryGrid().setTextMatrix(2, col::Dosage, QStringLiteral("OD"));
  entryGrid().setTextMatrix(2, col::Quantity, QStringLiteral("1"));
  tw().Entry().AddRow(2);
  ASSERT_EQ(entryGrid().Rows(), 4);
  // A generic twice is taken.
  codeOf(3);
  type(QStringLiteral("60001"));
  EXPECT_EQ(entryGrid().TextMatrix(3, col::Code), QStringLiteral("60001"));
  // Row 1's code in the last row is refused: the box emptied, the row unchanged.
  codeOf(3);
  expect(QStringLiteral("Can't request the same medicine!"), vbInformation);
  type(QStringLiteral("101"));
  script().verifyDone();
  EXPECT_TRUE(entryBox().text().isEmpty());
  EXPECT_EQ(entryGrid().TextMatrix(3, col::Code), QStringLiteral("60001"));
  // The last row's code typed into an earlier row is not compared.
  entryGrid().setTextMatrix(3, col::Code, QStringLiteral("000103"));
  codeOf(1);
  type(QStringLiteral("103"));
  EXPECT_EQ(entryGrid().TextMatrix(1, col::Code), QStringLiteral("000103"));
}

TEST_F(TranscriptionTest, DeleteAsksAndRenumbersWhileF3DoesNeither) {
  openNotes();
  for (const char* code : {"101", "103", "104"}) typeRow(QString::fromLatin1(code), "OD", "1", QString());
  ASSERT_EQ(entryGrid().Rows(), 5);
  // F3 on a middle row: removed, not renumbered, the caret on the last row's code.
  entryGrid().setCurrentCell(2, col::Code);
  forms::SendKeys(QStringLiteral("{F3}"), &tw());
  EXPECT_EQ(numbers(), (QStringList{"1", "3", "4"}));
  EXPECT_EQ(entryGrid().TextMatrix(2, col::Code), QStringLiteral("000104"));
  EXPECT_EQ(where(), std::make_pair(3, int(col::Code)));
  // F3 on the first row while others follow: emptied, kept.
  entryGrid().setCurrentCell(1, col::Code);
  forms::SendKeys(QStringLiteral("{F3}"), &tw());
  EXPECT_EQ(cells(1), QStringList(8, QString()));
  EXPECT_EQ(entryGrid().Rows(), 4);
  // Delete, answered No: nothing removed, yet renumbered.
  entryGrid().setCurrentCell(2, col::Code);
  expect(QStringLiteral("Are you sure to delete the request?"), forms::vbYesNo | forms::vbQuestion, forms::vbNo,
         QStringLiteral("Confirmation"));
  tw().cmdMedOption[2]->click();
  EXPECT_EQ(numbers(), (QStringList{"1", "2", "3"}));
  expect(QStringLiteral("Are you sure to delete the request?"), forms::vbYesNo | forms::vbQuestion, forms::vbYes,
         QStringLiteral("Confirmation"));
  tw().cmdMedOption[2]->click();
  EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
  // Delete on an empty row.
  entryGrid().setCurrentCell(1, col::Code);
  expect(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation);
  tw().cmdMedOption[2]->click();
  script().verifyDone();
}

TEST_F(TranscriptionTest, ASaveWritesCompleteRowsUnderOneAssessmentNumber) {
  startLog();
  openNotes();
  typeRow(QStringLiteral("101"), QStringLiteral("TID"), QStringLiteral("3"), QStringLiteral("PATIENT'S OWN"));
  typeRow(QStringLiteral("103"), QStringLiteral("Q8H"), QStringLiteral("2"), QString());
  type(QStringLiteral("104"));  // no dosage: not complete
  const int before = counter();
  expect(QStringLiteral("Transcription successfully saved!"), vbInformation);
  tw().cmdMedOption[0]->click();
  script().verifyDone();
  EXPECT_FALSE(forms::Form<frmTranscription>::isLoaded());
  EXPECT_EQ(counter(), before + 1);
  const QString number = QStringLiteral("AS%1").arg(before);
  const QStringList calls = statements().filter(QStringLiteral("sp_Nurse_SaveTranscriptionNote"));
  ASSERT_EQ(calls.size(), 2);
  const QString user = modGlobals::UserSession->EmployeeCode;
  EXPECT_TRUE(
      calls[0].startsWith(QStringLiteral("STATION..sp_Nurse_SaveTranscriptionNote '900001','900101','I',"
                                         "'000101','19.5','3','TID',' ','")))
      << calls[0].toStdString();
  EXPECT_TRUE(calls[0].contains(QStringLiteral("','PH','") + modGlobals::AttendingDoctor1Code +
                                QStringLiteral("',' ','") + user + QStringLiteral("','PATIENT''S OWN','BIOGESIC','") +
                                modGlobals::StationCode + QStringLiteral("','Y','0','") + number +
                                QStringLiteral("','")))
      << calls[0].toStdString();
  EXPECT_EQ(saved(QStringLiteral("ItemID, Quantity, Amount, Dosage, Remarks, AssessmentNum, UserID")),
            (QStringList{QStringLiteral("000101|3|19.5|TID|PATIENT'S OWN|") + number + QLatin1Char('|') + user,
                         QStringLiteral("000103|2|840|Q8H||") + number + QLatin1Char('|') + user}));
}

TEST_F(TranscriptionTest, RefusedAndFailingSavesLeaveEverythingAsItWas) {
  startLog();
  openNotes();
  const int before = counter();
  // Nothing complete: refused before anything is read.
  type(QStringLiteral("101"));
  expect(QStringLiteral("Please enter medicines to transcribe."), vbInformation);
  tw().cmdMedOption[0]->click();
  script().verifyDone();
  EXPECT_TRUE(statements().filter(QStringLiteral("Select * from BILLING..tbAssessmentNum")).isEmpty());
  type(QStringLiteral("TID"));
  type(QStringLiteral("3"));
  type(QString());
  typeRow(QStringLiteral("103"), QStringLiteral("OD"), QStringLiteral("1"), QString());
  // A failing second line.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "CREATE TEMP TRIGGER failTranscription BEFORE INSERT ON \"STATION.tbNurseTranscription\" "
                         "WHEN NEW.ItemID = '000103' BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  QString shown;
  int linesWhenTold = -1;
  script().setFailureHook([&](const QString& failure) {
    shown = failure;
    linesWhenTold = saved(QStringLiteral("ItemID")).size();
  });
  tw().cmdMedOption[0]->click();
  script().setFailureHook({});
  sqlite3_exec(backend->session().handle(), "DROP TRIGGER failTranscription", nullptr, nullptr, nullptr);
  EXPECT_TRUE(shown.contains(QLatin1String("disk full"))) << shown.toStdString();
  EXPECT_EQ(linesWhenTold, 0);
  EXPECT_EQ(counter(), before);
  EXPECT_TRUE(forms::Form<frmTranscription>::isLoaded());
  // A counter without its row: nothing is written.
  exec(QStringLiteral("DELETE FROM BILLING..tbAssessmentNum"));
  shown.clear();
  script().setFailureHook([&](const QString& failure) { shown = failure; });
  tw().cmdMedOption[0]->click();
  script().setFailureHook({});
  EXPECT_TRUE(shown.contains(QLatin1String("Please notify your IT department."))) << shown.toStdString();
  EXPECT_TRUE(saved(QStringLiteral("ItemID")).isEmpty());
  // The retry once the counter is back saves both rows once.
  exec(QStringLiteral("INSERT INTO BILLING..tbAssessmentNum (AssessmentNum) VALUES (?)"), {before});
  expect(QStringLiteral("Transcription successfully saved!"), vbInformation);
  tw().cmdMedOption[0]->click();
  script().verifyDone();
  EXPECT_EQ(saved(QStringLiteral("ItemID")), (QStringList{"000101", "000103"}));
  EXPECT_EQ(counter(), before + 1);
}

TEST_F(TranscriptionTest, TheMenuButtonOpensTheWindow) {
  frmFinal& chart = open(QStringLiteral("900101"));
  QString title;
  script().onModal(QStringLiteral("frmTranscription"), [&](QWidget& w) {
    title = w.windowTitle();
    static_cast<frmTranscription&>(w).cmdMedOption[1]->click();
  });
  ASSERT_TRUE(forms::Open(pharmacy::windows::frmTranscription, chart));
  script().verifyDone();
  EXPECT_EQ(title, QStringLiteral("PHARMACY TRANSCRIPTION NOTES"));
}

class StatusTest : public TranscriptionTest {
 protected:
  frmTranscriptionStatus& openStatus(const QString& admission) {
    frmTranscriptionStatus& s = forms::Form<frmTranscriptionStatus>::instance();
    s.Load(admission);
    s.show();
    clearLog();
    return s;
  }
  int rowOf(const frmTranscriptionStatus& s, const QString& code) {
    for (int r = 1; r < s.MSHFlexAssess->Rows(); ++r)
      if (s.MSHFlexAssess->TextMatrix(r, 3) == code) return r;
    return -1;
  }
  // Chooses a line as a click does.
  static void choose(frmTranscriptionStatus& s, int row) {
    s.MSHFlexAssess->setCurrentCell(row, 1);
    Q_EMIT s.MSHFlexAssess->Click();
  }
};

TEST_F(StatusTest, TheListAndTheRulesOfRevocation) {
  startLog();
  frmTranscriptionStatus& none = openStatus(QStringLiteral("900101"));
  EXPECT_EQ(none.windowTitle(), QStringLiteral("Transcription Status"));
  EXPECT_EQ(none.MSHFlexAssess->Rows(), 2);
  EXPECT_FALSE(none.MSHFlexAssess->isEnabled());
  EXPECT_FALSE(none.cmdOption[0]->isEnabled());
  forms::Form<frmTranscriptionStatus>::unload();

  frmTranscriptionStatus& s = openStatus(QStringLiteral("900103"));
  ASSERT_EQ(s.MSHFlexAssess->Rows(), 5);
  // Revoke waits for a line of hers.
  EXPECT_TRUE(s.MSHFlexAssess->isEnabled());
  EXPECT_FALSE(s.cmdOption[0]->isEnabled());
  QStringList headings;
  for (int c = 1; c < 8; ++c) headings << s.MSHFlexAssess->TextMatrix(0, c).trimmed();
  EXPECT_EQ(headings, (QStringList{"TRANSNUM", "PATIENT NAME", "CODE", "DESCRIPTION", "ASSESS #", "AMOUNT", "STATUS"}));
  const int widths[] = {1, 1000, 3500, 800, 2450, 1000, 1, 2000};
  for (int c = 0; c < 8; ++c) EXPECT_EQ(s.MSHFlexAssess->ColWidth(c), widths[c]) << c;
  // Status by status, with blanks and "OR" at the start or later.
  struct Case {
    const char* status;
    const char* message;
  };
  const Case cases[] = {{"  REVOKED ", "Can't Revoke this Transcription! It is already been REVOKED."},
                        {"OR00000045",
                         "Can't Revoke this Transcription! It is already been PROCESSED BY "
                         "the PHARMACY."},
                        {"FOR ORDER", ""}};
  const int row = rowOf(s, QStringLiteral("000103"));
  ASSERT_GT(row, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    s.MSHFlexAssess->setTextMatrix(row, 7, QString::fromLatin1(c.status));
    choose(s, row);
    EXPECT_TRUE(s.cmdOption[0]->isEnabled());
    if (*c.message)
      script().expectMessage(QString::fromLatin1(c.message), QStringLiteral("Notification"), forms::vbExclamation,
                             forms::vbOK);
    else
      expect(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion,
             forms::vbNo, QStringLiteral("Confirmation"));
    s.cmdOption[0]->click();
    script().verifyDone();
  }
  EXPECT_TRUE(statements().isEmpty());
  // Yes: the three values, and the list read again with the new status.
  s.MSHFlexAssess->setCurrentCell(row, 1);
  expect(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion, forms::vbYes,
         QStringLiteral("Confirmation"));
  Q_EMIT s.MSHFlexAssess->DblClick();
  script().verifyDone();
  EXPECT_EQ(statements().filter(QStringLiteral("Revoke")),
            QStringList{QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes '900103','000103','AS1003'")});
  EXPECT_EQ(s.MSHFlexAssess->TextMatrix(rowOf(s, QStringLiteral("000103")), 7), QStringLiteral("REVOKED"));
  // The other line of that assessment number stays pending.
  EXPECT_EQ(s.MSHFlexAssess->TextMatrix(rowOf(s, QStringLiteral("000108")), 7), QStringLiteral("PENDING"));
}

// What the pharmacy or another workstation does between the question and the
// revocation: the revocation decides on the line as the server then lists
// it, says in plain words what became of it, writes nothing and reads the
// list again.
TEST_F(StatusTest, ARevocationDecidesOnTheLineAsTheServerListsItAtTheRevocation) {
  struct Case {
    const char* what;
    QString write;
    QString told;
    QString code, status;  // the line's code and status in the list afterwards
  };
  const Case cases[] = {
      {"processed by the pharmacy",
       QStringLiteral("UPDATE STATION..tbNurseTranscription SET OrderNum = 'OR00000077' WHERE IDNum = '900103' AND "
                      "ItemID = '000103'"),
       QStringLiteral("The pharmacy has processed this transcription meanwhile: it can no longer be revoked."),
       QStringLiteral("000103"), QStringLiteral("OR00000077")},
      {"revoked at another workstation",
       QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes '900103','000103','AS1003'"),
       QStringLiteral("This transcription was already revoked at another workstation."), QStringLiteral("000103"),
       QStringLiteral("REVOKED")},
      {"its item changed by the pharmacy, so the revocation finds nothing",
       QStringLiteral("UPDATE STATION..tbNurseTranscription SET ItemID = '000109' WHERE IDNum = '900103' AND "
                      "ItemID = '000103'"),
       QStringLiteral("This transcription was not revoked: the server found nothing of it left to revoke. The list "
                      "shows it as it stands now."),
       QStringLiteral("000109"), QStringLiteral("PENDING")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    exec(
        QStringLiteral("UPDATE STATION..tbNurseTranscription SET ItemID = '000103', OrderNum = NULL, "
                       "RecordStatus = NULL, RevokeDate = NULL WHERE IDNum = '900103' AND AssessmentNum = 'AS1003' "
                       "AND ItemID IN ('000103', '000109')"));
    frmTranscriptionStatus& s = openStatus(QStringLiteral("900103"));
    const int row = rowOf(s, QStringLiteral("000103"));
    ASSERT_GT(row, 0);
    const QString line = s.MSHFlexAssess->TextMatrix(row, 1);
    ASSERT_EQ(s.MSHFlexAssess->TextMatrix(row, 7), QStringLiteral("PENDING"));
    choose(s, row);
    expect(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion,
           forms::vbYes, QStringLiteral("Confirmation"));
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, forms::vbOK);
    {
      const QString write = c.write;
      testsupport::OtherWorkstation other(*station, [write](ado::Connection& o) { o.Execute(write); });
      s.cmdOption[0]->click();
      other.finish();
    }
    EXPECT_TRUE(script().verifyDone());
    // The list as it stands: the line with what became of it, the other line of its assessment still pending.
    int shown = -1;
    for (int r = 1; r < s.MSHFlexAssess->Rows(); ++r)
      if (s.MSHFlexAssess->TextMatrix(r, 1) == line) shown = r;
    ASSERT_GT(shown, 0);
    EXPECT_EQ(s.MSHFlexAssess->TextMatrix(shown, 3), c.code);
    EXPECT_EQ(s.MSHFlexAssess->TextMatrix(shown, 7), c.status);
    EXPECT_EQ(s.MSHFlexAssess->TextMatrix(rowOf(s, QStringLiteral("000108")), 7), QStringLiteral("PENDING"));
    forms::Form<frmTranscriptionStatus>::unload();
  }
}

// Revoke acts on the line she chose only: off as the list is read (opened,
// opened again, after a revocation) until she clicks a line; a double-click
// takes the line under the pointer, one below the last line none.
TEST_F(StatusTest, RevokeWaitsForALineSheChose) {
  startLog();
  frmTranscriptionStatus& s = openStatus(QStringLiteral("900103"));
  controls::FlexGrid& list = *s.MSHFlexAssess;
  QTableView* view = list.view();
  auto at = [&](int r) { return view->viewport()->mapFrom(&list, list.cellRect(r, 4).center()); };
  const int pending = rowOf(s, QStringLiteral("000103"));
  ASSERT_GT(pending, 1);
  ASSERT_EQ(list.TextMatrix(pending, 7), QStringLiteral("PENDING"));
  EXPECT_EQ(list.Row(), 1);
  EXPECT_FALSE(s.cmdOption[0]->isEnabled());
  // Below the last line: nothing is asked, whatever row the reading made current.
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(at(1).x(), view->viewport()->height() - 2));
  EXPECT_TRUE(script().verifyDone());

  // Chosen, then the window opened again: Revoke waits again.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(pending));
  EXPECT_TRUE(s.cmdOption[0]->isEnabled());
  s.Load(QStringLiteral("900103"));
  EXPECT_FALSE(s.cmdOption[0]->isEnabled());

  // Her line, double-clicked, revoked; the list read again waits for her next choice.
  expect(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion, forms::vbYes,
         QStringLiteral("Confirmation"));
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at(pending));
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(statements().filter(QStringLiteral("Revoke")),
            QStringList{QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes '900103','000103','AS1003'")});
  EXPECT_EQ(list.TextMatrix(rowOf(s, QStringLiteral("000103")), 7), QStringLiteral("REVOKED"));
  EXPECT_FALSE(s.cmdOption[0]->isEnabled());
  s.cmdOption[0]->click();
  EXPECT_TRUE(script().verifyDone());
}

// The arrow keys choose the line they leave her on as a click does, also
// where they cannot move: Revoke comes on and takes it, and it alone shows as
// chosen; opened, the list shows none.
TEST_F(StatusTest, TheArrowKeysChooseALineThatRevokeTakes) {
  frmTranscriptionStatus& s = openStatus(QStringLiteral("900103"));
  controls::FlexGrid& list = *s.MSHFlexAssess;
  const int pending = rowOf(s, QStringLiteral("000103"));
  ASSERT_GT(pending, 1);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
  QTest::keyClick(list.view(), Qt::Key_Up);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
  EXPECT_TRUE(s.cmdOption[0]->isEnabled());
  for (int r = 1; r < pending; ++r) QTest::keyClick(list.view(), Qt::Key_Down);
  EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{pending});
  expect(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion, forms::vbNo,
         QStringLiteral("Confirmation"));
  s.cmdOption[0]->click();
  EXPECT_TRUE(script().verifyDone());
}

}  // namespace
}  // namespace transcription_test
