// The request look-ups of the order-entry windows: the pending and
// processed-today checks with their messages and statements, the laboratory
// profile rules on a profile list and an order grid, and the maximum
// quantities by the exam's flags.

#include "core/lookups_request.h"

#include "core/examitems.h"
#include "core/modGlobals.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "support/windows.h"

namespace lookups_request_test {
namespace {

namespace g = modGlobals;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

QString L(const char* text) { return QString::fromLatin1(text); }

// Each test starts logged in, with the server clock fixed at 10:00 on 5 May 2026 and the pending
// message's head and tail set, so every expected message and "today" is known in advance.
class RequestLookupsTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    // "Today" for the processed-today check is this date; at() builds times on it, e.g. at(9, 5)
    // is 9:05 AM, which the question prints as 5/5/2026 9:05:00 AM.
    engine::Clock::set(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    // CheckExamStatus's message is head + request date + tail, so the cases below build their
    // expected text from these same two globals.
    g::ExamMessageHead = QStringLiteral("The same exam had been requested at...");
    g::ExamMessageTail = QStringLiteral("   and it is Pending...");
  }
  void TearDown() override {
    LoggedInTest::TearDown();
    engine::Clock::reset();
  }
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // A request line of admission 900101.
  void request(const char* number, const char* dept, const char* code, const QDateTime& requested,
               const QVariant& status = {}, const QVariant& processed = {}, const char* admission = "900101") {
    // Parameters in order: Requestnum, IDNum (the admission), RevenueID (the department), ItemID
    // (the code), RequestDate, RecordStatus, ProcessDate. An invalid request date, an empty status
    // or an empty processed time each store NULL.
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, RevenueID, "
                        "ItemID, Description, Quantity, RequestDate, StationID, RecordStatus, ProcessDate) "
                        "VALUES (?, '900001', ?, ?, ?, 'TEST', 1, ?, 'RR', ?, ?)"),
         {L(number), L(admission), L(dept), L(code),
          requested.isValid() ? QVariant(engine::StoreDateTime(requested)) : QVariant(), status,
          processed.isNull() ? QVariant() : QVariant(engine::StoreDateTime(processed.toDateTime()))});
  }
  // daysBack counts back from the fixed date, e.g. at(23, 0, 1) is 11:00 PM on 4 May, yesterday to
  // the fixed clock.
  static QDateTime at(int hour, int minute = 0, int daysBack = 0) {
    return QDateTime(QDate(2026, 5, 5).addDays(-daysBack), QTime(hour, minute));
  }
};

TEST_F(RequestLookupsTest, PendingExamNoneOneOrSeveral) {
  startLog();
  // Two pending rows of ZZ1: the message names the earlier, 8:15, and only one box is expected.
  request("T1", "LB", "ZZ1", at(8, 15));
  request("T2", "LB", "ZZ1", at(9, 30));
  request("T3", "LB", "ZZ2", at(7, 0), L("X"), at(8, 0));  // processed: not pending
  request("T4", "LB", "ZZ3", at(7, 0), L("R"));            // revoked
  request("T5", "XR", "ZZ4", at(7, 0));                    // pending in x-ray only
  request("T6", "LB", "ZZ5", at(7, 0), {}, {}, "900105");  // another admission's
  request("T7", "LB", "ZZ6", QDateTime());                 // pending, its date unknown
  struct Case {
    const char* code;
    const char* dept;
    const char* date;  // the date in the message; nullptr: no row, no message
  };
  // A case with a non-null date expects exactly one message; "" (ZZ6) expects head and tail with
  // nothing between.
  const Case cases[] = {
      {"ZZ1", "LB", "5/5/2026 8:15:00 AM"},  // two pending: the first named, one box
      {" ZZ1 ", " LB ", "5/5/2026 8:15:00 AM"},
      {"ZZ2", "LB", nullptr},
      {"ZZ3", "LB", nullptr},
      {"ZZ4", "LB", nullptr},
      {"ZZ4", "XR", "5/5/2026 7:00:00 AM"},
      {"ZZ5", "LB", nullptr},
      {"ZZ6", "LB", ""},
      {"O'X", "LB", nullptr},
  };
  // The log is cleared per case, so statements() holds only this call's statement; verifyDone
  // fails if an expected message never came.
  for (const Case& c : cases) {
    clearLog();
    if (c.date)
      script().expectMessage(g::ExamMessageHead + L(c.date) + g::ExamMessageTail, QStringLiteral("Message "),
                             forms::vbOKOnly, vbOK);
    // The admission is passed with spaces; the expected statement shows '900101', so all three
    // arguments are trimmed, then quoted ("O'X" becomes 'O''X').
    EXPECT_EQ(core::CheckExamStatus(QStringLiteral(" 900101 "), L(c.code), L(c.dept)), c.date != nullptr) << c.code;
    EXPECT_TRUE(script().verifyDone()) << c.code;
    EXPECT_EQ(statements(), QStringList{QStringLiteral("STATION..Nurse_CheckExamStatus '900101',") +
                                        ado::Quote(L(c.code).trimmed()) + QLatin1Char(',') +
                                        ado::Quote(L(c.dept).trimmed())})
        << c.code;
  }
}

// CheckExamPosted returns true when the user declines to repeat (vbNo) and false when they accept
// (vbYes) or when nothing of that code was processed today.
TEST_F(RequestLookupsTest, ProcessedTodayAsksWhetherToRepeat) {
  startLog();
  request("T1", "LB", "ZZ1", at(7, 0), L("X"), at(9, 5));
  request("T2", "LB", "ZZ2", at(7, 0, 1), L("X"), at(23, 0, 1));  // yesterday
  request("T3", "LB", "ZZ3", at(7, 0));                            // pending only
  const QString question =
      QStringLiteral("This Request has been PROCCESSED TODAY AT 5/5/2026 9:05:00 AM! Do you wish to REPEAT it ?");
  script().expectMessage(question, QStringLiteral("Message "), forms::vbYesNo | vbCritical, vbNo);
  EXPECT_TRUE(core::CheckExamPosted(QStringLiteral("900101"), QStringLiteral("ZZ1"), QStringLiteral("LB")));
  script().expectMessage(question, QStringLiteral("Message "), forms::vbYesNo | vbCritical, vbYes);
  // A trailing space on the code still finds ZZ1, so the code is trimmed here too.
  EXPECT_FALSE(core::CheckExamPosted(QStringLiteral("900101"), QStringLiteral("ZZ1 "), QStringLiteral("LB")));
  clearLog();
  // ZZ2 was processed yesterday at 23:00 and ZZ3 only pending, so neither asks; no message is
  // scripted for these.
  for (const char* code : {"ZZ2", "ZZ3", "O'X"})
    EXPECT_FALSE(core::CheckExamPosted(QStringLiteral("900101"), L(code), QStringLiteral("LB"))) << code;
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(statements().last(), QStringLiteral("STATION..Nurse_CheckExam_Posted '900101','O''X','LB'"));
}

// --- Profiles ----------------------------------------------------------------------------

// The chart's profile list and basket, with the laboratory list behind the basket rows.
struct Grids {
  // Profile rows: column 1 member code, 2 its description, 3 profile code, 4 profile name; row 0
  // is the header.
  controls::FlexGrid profiles;
  // Basket rows: column 1 department, 2 code, 10 the list item's text, 11 its index in the list.
  controls::FlexGrid orders;
  controls::CheckList list;
  // Two rows give a header and one blank row; 14 columns stand for the typed entry grid.
  explicit Grids(int orderCols = 18) {
    profiles.setCols(5);
    profiles.setRows(2);
    orders.setCols(orderCols);
    orders.setRows(2);
    // The list is sorted, so an item's index follows its text, not the order added; item()
    // therefore searches by code.
    list.setSorted(true);
    for (const char* code : {"NA", "K", "CL", "CBC", "BUN"}) {
      // Code left-aligned to 50 characters (negative field width), "LBCHE", then the code
      // right-aligned to 4, e.g. "NA" becomes "NA" + 48 spaces + "LBCHE" + "  NA".
      const QString text = QStringLiteral("%1").arg(L(code), -50) + QStringLiteral("LBCHE") +
                           QStringLiteral("%1").arg(L(code), 4);
      core::AddExamItem(list, text, {QStringLiteral("LB"), L(code), QStringLiteral("CHE")});
    }
  }
  int item(const char* code) const {
    for (int i = 0; i < list.ListCount(); ++i)
      if (core::ExamItemOf(list, i).Code == L(code)) return i;
    // -1 when no item carries the code.
    return -1;
  }
  // A basket row as a list pick writes it (the item checked); a typed row has no item.
  void order(const char* dept, const char* code, bool fromList = true) {
    // The first order fills the blank row 1; each later one appends a row.
    int row = 1;
    if (!orders.TextMatrix(1, 1).isEmpty()) {
      orders.AddItem(QString());
      row = orders.Rows() - 1;
    }
    orders.setTextMatrix(row, 1, L(dept));
    orders.setTextMatrix(row, 2, L(code));
    // Every column from 3 holds "c<n>" so the tests see which columns a removal blanks; 10 and 11
    // are cleared next and set only for a list pick.
    for (int c = 3; c < orders.Cols(); ++c) orders.setTextMatrix(row, c, QStringLiteral("c%1").arg(c));
    orders.setTextMatrix(row, 10, QString());
    orders.setTextMatrix(row, 11, QString());
    // A typed row, or a code the list lacks, leaves 10 and 11 empty and checks nothing.
    if (fromList && item(code) >= 0) {
      list.setSelected(item(code), true);
      orders.setTextMatrix(row, 10, list.List(item(code)));
      orders.setTextMatrix(row, 11, QString::number(item(code)));
    }
  }
  QStringList orderCodes() const {
    QStringList codes;
    for (int r = 1; r < orders.Rows(); ++r) codes << orders.TextMatrix(r, 2);
    return codes;
  }
  QStringList profileRows() const {
    QStringList rows;
    for (int r = 1; r < profiles.Rows(); ++r)
      rows << profiles.TextMatrix(r, 1) + QLatin1Char('/') + profiles.TextMatrix(r, 3);
    return rows;
  }
  bool checked(const char* code) const { return list.Selected(item(code)); }
};

const QString kElectrolytes = QStringLiteral("ELECTROLYTES (NA, K, CL)");

TEST_F(RequestLookupsTest, ProfilesAccumulateAndOrdinaryExamsLeaveTheListAlone) {
  startLog();
  Grids grids;
  clearLog();
  // The code is trimmed before it is sent, as the logged statement shows.
  EXPECT_TRUE(core::LoadProfileExams(QStringLiteral(" ELEC "), grids.profiles));
  EXPECT_EQ(statements(), QStringList{"STATION..sp_Nurse_Get_ProfileList 'ELEC'"});
  EXPECT_EQ(grids.profileRows(), (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC"}));
  EXPECT_EQ(grids.profiles.TextMatrix(2, 2), QStringLiteral("POTASSIUM"));
  EXPECT_EQ(grids.profiles.TextMatrix(2, 4), kElectrolytes);
  // A second profile's rows are added after the first's, not in their place.
  EXPECT_TRUE(core::LoadProfileExams(QStringLiteral("RFT"), grids.profiles));
  EXPECT_EQ(grids.profileRows(),
            (QStringList{"NA/ELEC", "K/ELEC", "CL/ELEC", "BUN/RFT", "CREA/RFT", "NA/RFT", "K/RFT"}));
  for (const char* ordinary : {"CBC", "NOPE", "O'X", ""}) {
    EXPECT_FALSE(core::LoadProfileExams(L(ordinary), grids.profiles)) << ordinary;
  }
  // Header plus 3 ELEC and 4 RFT rows: the ordinary codes, the empty one included, added none.
  EXPECT_EQ(grids.profiles.Rows(), 8);

  // A member picked after its profile is refused, naming both.
  script().expectMessage(QStringLiteral("This Exam POTASSIUM is included in this Profile(") + kElectrolytes + ")",
                         QStringLiteral("Message"), vbExclamation, vbOK);
  // K is in ELEC, so the scripted warning names the member's description and the profile's name;
  // CBC is in no loaded profile and shows nothing.
  EXPECT_TRUE(core::CheckProfileHasExam(QStringLiteral("K"), grids.profiles));
  EXPECT_FALSE(core::CheckProfileHasExam(QStringLiteral("CBC"), grids.profiles));
  EXPECT_TRUE(script().verifyDone());

  // The profiles leave the order one by one; the last leaves one blank row.
  core::RemoveProfileRows(QStringLiteral("ELEC"), grids.profiles);
  EXPECT_EQ(grids.profileRows(), (QStringList{"BUN/RFT", "CREA/RFT", "NA/RFT", "K/RFT"}));
  EXPECT_FALSE(core::CheckProfileHasExam(QStringLiteral("CL"), grids.profiles));
  // The leading space is trimmed; with no profile left, one blank row remains and reads "/".
  core::RemoveProfileRows(QStringLiteral(" RFT"), grids.profiles);
  EXPECT_EQ(grids.profileRows(), QStringList{"/"});
  EXPECT_FALSE(core::CheckProfileHasExam(QString(), grids.profiles)) << "a blank list holds no exam";
}

TEST_F(RequestLookupsTest, AProfileOverTheOnlyBasketRowBlanksItAndPutsItsItemBack) {
  Grids grids;
  grids.order("LB", "NA");
  ASSERT_TRUE(core::LoadProfileExams(QStringLiteral("ELEC"), grids.profiles));
  script().expectMessage(QStringLiteral("The Exam SODIUM in the ORDER LIST is included in this Profile(") +
                             kElectrolytes + ")",
                         QStringLiteral("Message"), vbExclamation, vbOK);
  // The last argument is the basket column holding the exam code: 2 here, 1 in the typed grid.
  EXPECT_TRUE(core::CheckExamInProfile(grids.profiles, grids.orders, 2));
  EXPECT_TRUE(script().verifyDone());
  const int items = grids.list.ListCount();
  // Removing the only row blanks it instead of deleting it, unchecks its list item and keeps the
  // item and its data in the list.
  core::RemoveProfileExams(grids.profiles, grids.orders, 2, &grids.list);
  ASSERT_EQ(grids.orders.Rows(), 2) << "the only row stays";
  // Columns 1 to 15 are blanked; 16 and 17 keep their "c" values.
  for (int c = 1; c <= 15; ++c) EXPECT_EQ(grids.orders.TextMatrix(1, c), QString()) << c;
  EXPECT_EQ(grids.orders.TextMatrix(1, 16), QStringLiteral("c16"));
  EXPECT_EQ(grids.orders.TextMatrix(1, 17), QStringLiteral("c17"));
  EXPECT_FALSE(grids.checked("NA"));
  EXPECT_EQ(grids.list.ListCount(), items);
  EXPECT_EQ(core::ExamItemOf(grids.list, grids.item("NA")).Code, QStringLiteral("NA")) << "its data kept";
}

TEST_F(RequestLookupsTest, AProfileOverTwoOfThreeRowsWarnsOnceAndRemovesBoth) {
  Grids grids;
  grids.order("LB", "K");
  grids.order("LB", "CBC");
  grids.order("LB", "CL");
  // The row is typed, so it has no list item, and its department is XR.
  grids.order("XR", "NA", false);  // an x-ray exam sharing a member's code is no member
  ASSERT_TRUE(core::LoadProfileExams(QStringLiteral("ELEC"), grids.profiles));
  script().expectMessage(QStringLiteral("The Exam POTASSIUM in the ORDER LIST is included in this Profile(") +
                             kElectrolytes + ")",
                         QStringLiteral("Message"), vbExclamation, vbOK);
  // K and CL are both members, yet only the first, POTASSIUM, is named in one message.
  EXPECT_TRUE(core::CheckExamInProfile(grids.profiles, grids.orders, 2));
  EXPECT_TRUE(script().verifyDone());
  // K and CL rows are deleted and their items unchecked; CBC keeps its check and, after the shift
  // to row 1, still matches its item through columns 10 and 11.
  core::RemoveProfileExams(grids.profiles, grids.orders, 2, &grids.list);
  EXPECT_EQ(grids.orderCodes(), (QStringList{"CBC", "NA"}));
  EXPECT_FALSE(grids.checked("K"));
  EXPECT_FALSE(grids.checked("CL"));
  EXPECT_TRUE(grids.checked("CBC"));
  // The remaining laboratory row still points at its item.
  EXPECT_EQ(grids.list.List(grids.orders.TextMatrix(1, 11).toInt()), grids.orders.TextMatrix(1, 10));

  // Nothing of the profile left in the order: no warning, nothing removed.
  EXPECT_FALSE(core::CheckExamInProfile(grids.profiles, grids.orders, 2));
  // A second removal after the first finds no member and leaves the basket as it was.
  core::RemoveProfileExams(grids.profiles, grids.orders, 2, &grids.list);
  EXPECT_EQ(grids.orderCodes(), (QStringList{"CBC", "NA"}));
}

// The typed grid has 14 columns, the code in column 1 and no list behind it, so the list argument
// is left out.
TEST_F(RequestLookupsTest, TheTypedEntryGridBlanksItsOnlyRowAsFarAsItsColumnsGo) {
  Grids grids(14);
  grids.orders.setTextMatrix(1, 1, QStringLiteral("SGPT"));
  for (int c = 2; c < 14; ++c) grids.orders.setTextMatrix(1, c, QStringLiteral("c%1").arg(c));
  ASSERT_TRUE(core::LoadProfileExams(QStringLiteral("LFT"), grids.profiles));
  // Only the start of the warning is checked.
  script().expectMessageContaining(QStringLiteral("The Exam SGPT (ALT) in the ORDER LIST"), QStringLiteral("Message"),
                                   vbExclamation, vbOK);
  EXPECT_TRUE(core::CheckExamInProfile(grids.profiles, grids.orders, 1));
  core::RemoveProfileExams(grids.profiles, grids.orders, 1);
  ASSERT_EQ(grids.orders.Rows(), 2);
  // Blanking stops at the grid's last column, 13.
  for (int c = 1; c < 14; ++c) EXPECT_EQ(grids.orders.TextMatrix(1, c), QString()) << c;
  // An empty grid meets nothing.
  EXPECT_FALSE(core::CheckExamInProfile(grids.profiles, grids.orders, 1));
}

// A catalogue's MaxQty is the answer only when the exam is both a procedure and of open quantity;
// otherwise, for a NULL limit or an unknown code, the answer is 1.
TEST_F(RequestLookupsTest, MaximumQuantityByTheExamsFlags) {
  startLog();
  exec(QStringLiteral("INSERT INTO BUILD_FILE..tbCoultraExam (UltraexamID, Description, Isprocedure, Openquantity, "
                      "MaxQty) VALUES ('NULQ', 'NO LIMIT WRITTEN', 1, 1, NULL), ('OPEN', 'OPEN ONLY', 0, 1, 9)"));
  struct Case {
    // One table runs the laboratory, x-ray and ultrasound routines, which differ only in catalogue
    // and key column.
    double (*routine)(const QString&);
    const char* code;
    double most;
  };
  const Case cases[] = {
      {core::GetLabMaxQty, "CBG", 6},     // a procedure of open quantity
      {core::GetLabMaxQty, " XM ", 4},    // trimmed
      {core::GetLabMaxQty, "CBC", 1},     // neither
      {core::GetXrayMaxQty, "ADDF", 5},
      {core::GetXrayMaxQty, "FLUO", 1},   // a procedure, quantity not open: its MaxQty 4 does not count
      {core::GetUltraMaxQty, "USGP", 3},
      {core::GetUltraMaxQty, "OPEN", 1},  // open, not a procedure
      {core::GetUltraMaxQty, "NULQ", 1},  // both, but no limit written
      {core::GetLabMaxQty, "NOPE", 1},    // unknown
      {core::GetXrayMaxQty, "O'X", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.routine(L(c.code)), c.most) << c.code;

  clearLog();
  // Spaces around CBG are trimmed and the apostrophe of O'X doubled, as the three logged
  // statements show.
  core::GetLabMaxQty(QStringLiteral(" CBG "));
  core::GetXrayMaxQty(QStringLiteral("O'X"));
  core::GetUltraMaxQty(QStringLiteral("WAB"));
  const QString head = QStringLiteral(
      "Select Case            When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then MaxQty            "
      "Else 1        End As MaxQty ");
  EXPECT_EQ(statements(), (QStringList{head + "From BUILD_FILE..tbCoLabExam Where LabexamID = 'CBG';",
                                       head + "From BUILD_FILE..tbCoXrayExam Where XrayexamID = 'O''X';",
                                       head + "From BUILD_FILE..tbCoultraExam Where UltraexamID = 'WAB';"}));
}

}  // namespace
}  // namespace lookups_request_test
