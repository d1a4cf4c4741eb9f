// The confinement components: a patient's admissions and visits, and what one
// admission holds for its clinical summary, on the demo station's patient
// 900001 (three admissions and a visit) and rows each test states itself.
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "components/connected.h"
#include "support/windows.h"

namespace confinement_test {
namespace {

// Fixture on a logged-in station whose connection is published for components; both components are
// initialised on it, and an ASSERT failure in SetUp stops the test before its body runs.
class ConfinementTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    components::PublishConnection(conn);
    ASSERT_TRUE(periods.InitConnection(conn->ConnectionString));
    ASSERT_TRUE(results.InitConnection(conn->ConnectionString));
  }
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  // Rewinds with MoveFirst and reads one field as text from every row, leaving the cursor at EOF;
  // tests therefore call MoveFirst or MoveLast again before reading a single row.
  static QStringList column(ado::Recordset& rs, const QString& field) {
    QStringList out;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) out << rs.Fields(field).Value().toString();
    return out;
  }
  ConfinementComponent periods;
  ConfinementResultsComponent results;
};

TEST_F(ConfinementTest, AdmissionsAndVisitsNewestFirstUpToADate) {
  // The blanks around the patient number still match, and an empty date sets no upper bound. The
  // test expects four rows, newest first, with the cursor on the first.
  ado::RecordsetPtr all = periods.GetConfinementPeriod(conn->ConnectionString, QStringLiteral(" 900001 "), {});
  ASSERT_EQ(all->RecordCount(), 4);
  EXPECT_EQ(all->AbsolutePosition(), 1);
  EXPECT_EQ(column(*all, QStringLiteral("Admision No.")), (QStringList{"900101", "900203B", "890907", "880314"}));
  EXPECT_EQ(column(*all, QStringLiteral("Room")), (QStringList{"RR-01", "ER/OPD", "RR-02", "RR-03"}));
  all->MoveFirst();
  EXPECT_TRUE(all->Fields(QStringLiteral("Discharged Date/Time")).Value().isNull());  // still admitted
  all->MoveLast();
  EXPECT_EQ(all->AbsolutePosition(), 4);
  // The oldest admission's own start date becomes the limit, so only periods begun by then remain.
  const QDateTime admitted = all->Fields(QStringLiteral("Admision Date/Time")).Value().toDateTime();
  ASSERT_TRUE(admitted.isValid());
  // Begun by that date: only that admission; an unknown patient: none.
  ado::RecordsetPtr upTo = periods.GetConfinementPeriod(conn->ConnectionString, QStringLiteral("900001"), admitted);
  EXPECT_EQ(column(*upTo, QStringLiteral("Admision No.")), (QStringList{"880314"}));
  // A quote in the patient number is taken as data: the test expects an empty result, not an
  // error.
  EXPECT_TRUE(periods.GetConfinementPeriod(conn->ConnectionString, QStringLiteral("X'1"), {})->Eof());
}

TEST_F(ConfinementTest, MedicinesIssuedWithTheirDosageReturnsTakenOff) {
  const QString id = QStringLiteral("900104");
  // Each row is Refnum, IDNum, ItemId, LocationID, Quantity, TransDate, TransType; a 'C' row
  // carries a negative quantity that nets against the issue.
  const char* const rows[] = {
      "('PH1', '900104', '000105', '20', 4, '2026-04-02 09:15:00', '')",  // issued 4 ...
      "('PH1', '900104', '000105', '20', -1, '2026-04-03 09:00:00', 'C')",  // ... one came back
      "('PH2', '900104', '000101', '20', 2, '2026-04-01 07:00:00', '')",  // before any request
      "('PH3', '900104', '000107', '20', 1, '2026-04-04 07:00:00', '')",  // never requested
      "('PH4', '900104', '000110', '20', 1, '2026-04-04 08:00:00', '')",  // wholly returned
      "('PH4', '900104', '000110', '20', -1, '2026-04-04 09:00:00', 'C')",
      "('CS1', '900104', '000501', '21', 5, '2026-04-02 09:00:00', '')",  // a supply, not a medicine
  };
  for (const char* r : rows)
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, Quantity, "
                        "TransDate, TransType) VALUES %1")
             .arg(QLatin1String(r)));
  // Only 'X' requests give a dosage: 000105 gets R2, the latest one at or before its issue on
  // 04-02 09:15, and not R1 or the later R3. 000101 gets R4 although R4 comes after the issue.
  // 000107 has only the 'R' request, so its dosage stays null.
  const char* const requests[] = {
      "('R1', '900104', 'PH', '000105', '25 MG', '2026-04-01 08:00:00', 'X')",
      "('R2', '900104', 'PH', '000105', '50 MG IV EVERY 6 HOURS', '2026-04-02 08:00:00', 'X')",
      "('R3', '900104', 'PH', '000105', '75 MG', '2026-04-05 08:00:00', 'X')",  // after the issue
      "('R4', '900104', 'PH', '000101', '500 MG EVERY 4 HOURS', '2026-04-02 08:00:00', 'X')",
      "('R5', '900104', 'PH', '000107', 'REVOKED DOSE', '2026-04-03 08:00:00', 'R')",
  };
  for (const char* r : requests)
    exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, IDNum, RevenueID, ItemID, Dosage, "
                        "RequestDate, RecordStatus) VALUES %1")
             .arg(QLatin1String(r)));
  // Kind "1" asks for medicines. Expected quantities are net: 000105 gives 4-1=3; 000110 gives
  // 1-1=0 and drops out; the location 21 row drops out as a supply. Rows come sorted by drug name.
  ado::RecordsetPtr rs = results.GetConfinementResults(conn->ConnectionString, id, QStringLiteral("1"));
  ASSERT_EQ(rs->RecordCount(), 3);
  EXPECT_EQ(column(*rs, QStringLiteral("Drug Name")),
            (QStringList{"BIOGESIC 500 MG TABLET", "DOLOTRAM 50 MG/ML AMPULE", "PLASIL 10 MG/2 ML AMPULE"}));
  EXPECT_EQ(column(*rs, QStringLiteral("Dosage")), (QStringList{"500 MG EVERY 4 HOURS", "50 MG IV EVERY 6 HOURS", ""}));
  EXPECT_EQ(column(*rs, QStringLiteral("Quantity")), (QStringList{"2", "3", "1"}));
  rs->MoveFirst();
  // Transdate is the issue's date, not any request's.
  EXPECT_EQ(rs->Fields(QStringLiteral("Transdate")).Value().toDateTime(),
            QDateTime(QDate(2026, 4, 1), QTime(7, 0)));
  rs->MoveLast();
  EXPECT_TRUE(rs->Fields(QStringLiteral("Dosage")).Value().isNull());
  // The summary's call beforehand answers the same rows.
  EXPECT_EQ(conn->Execute(QStringLiteral("STATION..Nurse_GetPostedMedicines '900104'"))->RecordCount(), 3);
}

TEST_F(ConfinementTest, ExaminationsByKindWithTheirInterpretationsAsWords) {
  // Kinds 2, 3 and 4 read these tables in this order (k+2). Each table gets a released exam with a
  // rich-text interpretation, a released earlier exam with none, and an unreleased exam with no
  // dates.
  const char* const tables[] = {"tbXRResult", "tbUlResult", "tbCTResult"};
  for (int k = 0; k < 3; ++k) {
    exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, ExamName, TransDate, ResultDate, Released, "
                        "Interpretation) VALUES (?, '900104', ?, '2026-04-02 08:00:00', ?, 1, ?)")
             .arg(QLatin1String(tables[k])),
         {QStringLiteral("A%1").arg(k), QStringLiteral("LATER %1").arg(k), QStringLiteral("2026-04-03 08:00:00"),
          QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\b FINDINGS:\\b0\\par Clear \\'96 no change.\\par}")});
    exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, ExamName, TransDate, ResultDate, Released, "
                        "Interpretation) VALUES (?, '900104', ?, '2026-04-01 08:00:00', ?, 1, NULL)")
             .arg(QLatin1String(tables[k])),
         {QStringLiteral("B%1").arg(k), QStringLiteral("EARLIER %1").arg(k), QStringLiteral("2026-04-01 09:00:00")});
    exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, ExamName, Released) "
                        "VALUES (?, '900104', 'NOT RELEASED', 0)")
             .arg(QLatin1String(tables[k])),
         {QStringLiteral("C%1").arg(k)});
  }
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ado::RecordsetPtr rs =
        results.GetConfinementResults(conn->ConnectionString, QStringLiteral("900104 "), QString::number(k + 2));
    EXPECT_EQ(column(*rs, QStringLiteral("Examination")),
              (QStringList{QStringLiteral("EARLIER %1").arg(k), QStringLiteral("LATER %1").arg(k)}));
    rs->MoveFirst();
    EXPECT_TRUE(rs->Fields(QStringLiteral("Interpretation")).Value().isNull());
    rs->MoveNext();
    EXPECT_EQ(rs->Fields(QStringLiteral("Interpretation")).Value().toString(),
              QStringLiteral("FINDINGS:\nClear \u2013 no change."));
    // Exam. Date is the ResultDate (04-03 08:00), not the TransDate (04-02 08:00).
    EXPECT_EQ(rs->Fields(QStringLiteral("Exam. Date")).Value().toDateTime(),
              QDateTime(QDate(2026, 4, 3), QTime(8, 0)));
  }
}

TEST_F(ConfinementTest, AnotherKindOrATerminatedComponentIsAnError) {
  // A kind outside 1 to 4, an empty kind or a letter code throws ado::Error rather than giving an
  // empty set.
  for (const char* kind : {"0", "5", "", "CT"})
    EXPECT_THROW(results.GetConfinementResults(conn->ConnectionString, QStringLiteral("900101"), QLatin1String(kind)),
                 ado::Error)
        << kind;
  EXPECT_THROW(results.GetConfinementResults(QStringLiteral("DSN=unknown"), QStringLiteral("900101"),
                                             QStringLiteral("1")),
               ado::Error);
  // After Class_Terminate the component is expected to refuse queries with ado::Error.
  periods.Class_Terminate();
  EXPECT_THROW(periods.GetConfinementPeriod(conn->ConnectionString, QStringLiteral("900001"), {}), ado::Error);
}

}  // namespace
}  // namespace confinement_test
