#pragma once
// A small registry of its own for the engine's and ado's tests: a few tables
// in five databases, a view over another database, and procedures that show
// what they were given. Independent of server/, which grows on its own.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace enginetest {

inline void schema(engine::Registry& r) {
  r.addSchema("STATION", "CREATE TABLE tbRRChargeSlip (ChargeSlip INTEGER)");
  r.addSchema("STATION", "CREATE TABLE tbRRChargePrint (SlipNo INTEGER, Line TEXT)");
  r.addSchema("STATION", "CREATE TABLE tbNurse_ReportList (ReportType TEXT, ReportName TEXT, RecordStatus INTEGER)");
  r.addSchema("STATION", "CREATE TABLE TBNURSEDISCHARGENOTICE (IDNUM TEXT, RECORDSTATUS TEXT)");
  r.addSchema("STATION",
              "CREATE TABLE tbRRStay (IDnum TEXT, EntryDateTime DATETIME, ExitDateTime DATETIME, EntryUser TEXT, "
              "ExitUser TEXT, Hostname TEXT, Previous INTEGER, Transdate DATETIME, CancelDateTime DATETIME, "
              "CancelUser TEXT)");
  r.addSchema("STATION", "CREATE TABLE tbNurse_StatRequest (UserID TEXT, ExamID TEXT)");
  r.addSchema("STATION",
              "CREATE TABLE tbNurseCommunicationFile (IDNum TEXT, RevenueID TEXT, ItemID TEXT, Requestnum TEXT, "
              "RecordStatus TEXT)");
  r.addSchema("STATION", "CREATE TABLE tbRemarks (Code TEXT, Remarks TEXT, Category INTEGER)");
  // The ado tests' table: one column of each kind, and one whose name needs brackets.
  r.addSchema("STATION",
              "CREATE TABLE tbX (ID INTEGER PRIMARY KEY, Name VARCHAR(40), Amount MONEY, Flag BIT, Stamp DATETIME, "
              "[Report Name] TEXT)");
  r.addSchema("STATION", "CREATE UNIQUE INDEX ixXName ON tbX (Name)");
  r.addSchema("STATION", "CREATE TABLE tbTwins (Code TEXT, Qty INTEGER)");
  // A column of each number type (Big holds a number near the top of a float's range).
  r.addSchema("STATION",
              "CREATE TABLE tbNumbers (ID INTEGER PRIMARY KEY, F FLOAT, R REAL, M MONEY, N NUMERIC(12, 2), I INT, "
              "G INTEGER, B BIT, Big FLOAT)");
  // The other kinds of number the server holds, each at the top of its range.
  r.addSchema("STATION",
              "CREATE TABLE tbRanges (ID INTEGER PRIMARY KEY, S SMALLINT, T TINYINT, L BIGINT, SM SMALLMONEY, "
              "D DECIMAL(5, 2))");
  // A column of each kind of number the server holds, beside a key: row 'r'
  // stands, with no numbers.
  r.addSchema("STATION",
              "CREATE TABLE tbNt (k VARCHAR(10) PRIMARY KEY, Tiny TINYINT, Small SMALLINT, Whole INT, Big BIGINT, "
              "Flag BIT, Cash MONEY, Petty SMALLMONEY, Amount NUMERIC(18, 2), Units DECIMAL, Fine DECIMAL(5, 2), "
              "Ratio FLOAT)");
  // The same column name as tbTwins, declared as text.
  r.addSchema("STATION", "CREATE TABLE tbQtyText (Code TEXT, Qty TEXT)");
  r.addSchema("PATIENT_DATA",
              "CREATE TABLE tbPatient2 (IDNum TEXT PRIMARY KEY, DietID TEXT, PackageID TEXT, OkeyRR BIT)");
  r.addSchema("PATIENT_DATA", "CREATE TABLE tbPatient (IDNum TEXT PRIMARY KEY, HospNum TEXT, AccountNum TEXT, "
                              "AdmissionDate DATETIME)");
  r.addSchema("PATIENT_DATA", "CREATE TABLE tbHospitalInfo (Company TEXT, OPDPAssword TEXT COLLATE BINARY)");
  r.addSchema("BUILD_FILE", "CREATE TABLE tbCoDiet (DietID TEXT PRIMARY KEY, Diet TEXT)");
  r.addSchema("BUILD_FILE",
              "CREATE TABLE tbCoLabExam (LabexamID TEXT PRIMARY KEY, Description TEXT, SectionCode TEXT, "
              "Status TEXT, Common TEXT, stat TEXT, Isprocedure BIT, Openquantity BIT, MaxQty INTEGER)");
  r.addSchema("BUILD_FILE", "CREATE TABLE tbCoADmPackage (PackageID TEXT PRIMARY KEY, Package TEXT)");
  r.addSchema("BUILD_FILE", "CREATE TABLE TBCOCOMPANY (ACCOUNTNUM TEXT PRIMARY KEY, COMPANY TEXT)");
  r.addSchema("BILLING", "CREATE TABLE tbBillDailyBill (Refnum TEXT, Amount MONEY)");
  r.addSchema("BILLING", "CREATE TABLE tbBillOPDailyOut (Refnum TEXT, Amount MONEY)");
  r.addSchema("INVENTORY",
              "CREATE TABLE tbInvStockcard (SequenceNumber INTEGER PRIMARY KEY, IDNum TEXT, ItemId TEXT, RefNum TEXT, "
              "PackageID TEXT)");
  r.addSchema("HEMODIALYSIS", "CREATE TABLE tbHemoDialyzer (DialyzerID TEXT, Description TEXT)");
  r.addSchema("STATION",
              "CREATE TABLE tbNurseNotes (TransNum INTEGER PRIMARY KEY, IDNum TEXT, UserID TEXT, Transdate DATETIME, "
              "Dayshift TEXT, Notes TEXT)");
  r.addSchema("RADIOLOGY", "CREATE TABLE tbXRResult (Requestnum TEXT PRIMARY KEY, Interpretation TEXT)");
  r.addSchema("RADIOLOGY", "CREATE TABLE tbUlResult (Requestnum TEXT PRIMARY KEY, Interpretation TEXT)");
  r.addSchema("RADIOLOGY", "CREATE TABLE tbCTResult (Requestnum TEXT PRIMARY KEY, Interpretation TEXT)");
  r.addSchema("RADIOLOGY", "CREATE TABLE tbRadioResult (UserID TEXT, AdmNum TEXT, ExamName TEXT)");
  r.addView("STATION", "LaboratoryExams",
            "SELECT Description, LabexamID AS Code, SectionCode, Status, Common FROM BUILD_FILE..tbCoLabExam "
            "WHERE Status = 'A'");
}

inline void procedures(engine::Registry& r) {
  // One row: each value as text and its kind, so a test sees how a call was read.
  r.addProcedure("STATION", "sp_Echo", [](engine::ProcContext& c) {
    auto rs = std::make_shared<ado::ResultSet>();
    rs->rowCount = 1;
    for (int i = 0; i < c.args.size(); ++i) {
      rs->names << QStringLiteral("A%1").arg(i);
      rs->types << ado::adVarChar;
      const QVariant& v = c.args[i];
      rs->cells << (v.isNull() ? QStringLiteral("NULL") : v.toString() + QLatin1Char(':') + QString::fromLatin1(v.typeName()));
    }
    c.returnRows(rs);
  });
  r.addProcedure("STATION", "sp_Nurse_Get_CMRemarks", [](engine::ProcContext& c) {
    c.returnQuery("SELECT Code, Remarks FROM STATION..tbRemarks WHERE Category = ? ORDER BY Code", {c.value(0)});
  });
  r.addProcedure("STATION", "spRR_LoadDischargeNoticeCount", [](engine::ProcContext& c) {
    c.returnQuery("SELECT count(*) AS RecCount FROM STATION..TBNURSEDISCHARGENOTICE");
  });
  r.addProcedure("STATION", "sp_RR_ChargingCodes", [](engine::ProcContext& c) {
    c.returnQuery("SELECT 'RR' AS RevenueID, 'RECOVERY ROOM' AS ItemName");
  });
  r.addProcedure("PATIENT_DATA", "sp_Twice", [](engine::ProcContext& c) {
    c.returnQuery("SELECT 1 AS First");
    c.returnQuery("SELECT 2 AS Second UNION ALL SELECT 3");
  });
  // Writes in two databases, then fails: nothing of it may remain.
  r.addProcedure("STATION", "sp_WriteThenFail", [](engine::ProcContext& c) {
    c.exec("INSERT INTO STATION..tbRRChargePrint (SlipNo, Line) VALUES (99, 'half')");
    c.exec("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum) VALUES ('HALF')");
    c.raise("The slip cannot be printed.");
  });
  // Writes its second value, as given, into the number column its first value names
  // (of tbNt: into row 'r').
  r.addProcedure("STATION", "sp_StoreNumber", [](engine::ProcContext& c) {
    const QStringList numbers = {"F", "R", "M", "N", "I", "G", "B"}, ranges = {"S", "T", "L", "SM", "D"};
    const QStringList nt = {"Tiny",  "Small",  "Whole", "Big",  "Flag", "Cash",
                            "Petty", "Amount", "Units", "Fine", "Ratio"};
    if (nt.contains(c.text(0))) {
      c.exec(QStringLiteral("UPDATE STATION..tbNt SET %1 = ? WHERE k = 'r'").arg(c.text(0)), {c.value(1)});
      return;
    }
    if (!numbers.contains(c.text(0)) && !ranges.contains(c.text(0)))
      c.raise(QStringLiteral("No number column %1.").arg(c.text(0)));
    c.exec(QStringLiteral("UPDATE STATION..%1 SET %2 = ? WHERE ID = 1")
               .arg(numbers.contains(c.text(0)) ? "tbNumbers" : "tbRanges", c.text(0)),
           {c.value(1)});
  });
  // Reads its second value as a parameter of the kind of the tbNt column its
  // first value names (ProcContext::number), and writes the number it read
  // into that column of row 'r'.
  r.addProcedure("STATION", "sp_ReadNumber", [](engine::ProcContext& c) {
    using K = engine::NumberKind;
    static const QHash<QString, engine::NumberType> kinds = {{"Tiny", {K::TinyInt}},
                                                             {"Small", {K::SmallInt}},
                                                             {"Whole", {K::Int}},
                                                             {"Big", {K::BigInt}},
                                                             {"Flag", {K::Bit}},
                                                             {"Cash", {K::Money}},
                                                             {"Petty", {K::SmallMoney}},
                                                             {"Amount", {K::Decimal, 18, 2}},
                                                             {"Units", {K::Decimal, 18, 0}},
                                                             {"Fine", {K::Decimal, 5, 2}},
                                                             {"Ratio", {K::Float}}};
    const auto kind = kinds.constFind(c.text(0));
    if (kind == kinds.cend()) c.raise(QStringLiteral("No number column %1.").arg(c.text(0)));
    c.exec(QStringLiteral("UPDATE STATION..tbNt SET %1 = ? WHERE k = 'r'").arg(c.text(0)), {c.number(1, *kind)});
  });
  // Typed call: doubles its input into the output parameter.
  r.addProcedure("INVENTORY", "Drug_Double", [](engine::ProcContext& c) {
    ASSERT_NE(c.params, nullptr);
    (*c.params)[1].Value = (*c.params)[0].Value.toInt() * 2;
    c.returnQuery("SELECT ? AS Seen", {(*c.params)[0].Value});
  });
}

inline void demo(ado::Connection& conn) {
  conn.Execute("INSERT INTO STATION..tbRRChargeSlip (ChargeSlip) VALUES (1001)");
  conn.Execute("INSERT INTO STATION..tbRRChargePrint (SlipNo, Line) VALUES (1000, 'old line')");
  conn.Execute("INSERT INTO STATION..tbNurse_ReportList VALUES ('1', 'Census', 1), ('2', 'Archive', 0), "
               "('0', 'Admissions', 1)");
  conn.Execute("INSERT INTO STATION..TBNURSEDISCHARGENOTICE VALUES ('A1', 'F'), ('A2', 'S'), ('A3', 'P')");
  conn.Execute("INSERT INTO STATION..tbNurse_StatRequest VALUES ('U1', 'CBC'), ('U1', 'FBS'), ('U2', 'CBC')");
  conn.Execute("INSERT INTO STATION..tbNurseCommunicationFile VALUES ('A1', 'LB', 'CBC', 'R-77', NULL), "
               "('A1', 'LB', 'FBS', 'R-78', 'X')");
  conn.Execute("INSERT INTO STATION..tbRemarks VALUES ('02', 'Patient refused', 10), ('01', 'Doctor cancelled', 10), "
               "('03', 'Other', 11)");
  conn.Execute("INSERT INTO STATION..tbRRStay (IDnum, EntryDateTime, ExitDateTime, Previous) VALUES "
               "('A1', '2014-05-13 08:00:00', NULL, 0), ('A1', '2014-05-12 08:00:00', '2014-05-12 09:00:00', 1)");
  conn.Execute("INSERT INTO PATIENT_DATA..tbPatient2 VALUES ('A1', 'D1', 'P1', 1), ('A2', NULL, NULL, 0)");
  conn.Execute("INSERT INTO PATIENT_DATA..tbPatient VALUES ('A1', 'H1', 'C9', '2014-05-10 14:00:00'), "
               "('A2', 'H2', 'H2', '2014-05-13 09:15:00')");
  conn.Execute("INSERT INTO PATIENT_DATA..tbHospitalInfo VALUES ('SAINT ELSEWHERE', 'Secret')");
  conn.Execute("INSERT INTO BUILD_FILE..tbCoDiet VALUES ('D1', 'Soft diet')");
  conn.Execute("INSERT INTO BUILD_FILE..tbCoLabExam VALUES ('CBC', 'Complete blood count', 'HEM', 'A', 'Y', 'Y', 1, "
               "1, 3), ('FBS', 'Fasting blood sugar', 'CHE', 'A', 'N', NULL, 0, 1, 5), ('OLD', 'Retired', 'HEM', "
               "'I', 'N', NULL, 0, 0, 1)");
  conn.Execute("INSERT INTO BUILD_FILE..tbCoADmPackage VALUES ('P1', 'Maternity package')");
  conn.Execute("INSERT INTO BUILD_FILE..TBCOCOMPANY VALUES ('C9', 'ACME Corp')");
  conn.Execute("INSERT INTO BILLING..tbBillDailyBill VALUES ('R1', 100), ('R2', 50)");
  conn.Execute("INSERT INTO BILLING..tbBillOPDailyOut VALUES ('R1', 20)");
  conn.Execute("INSERT INTO INVENTORY..tbInvStockcard (IDNum, ItemId, RefNum, PackageID) VALUES "
               "('A1', 'ITM1', 'R1', NULL)");
  conn.Execute("INSERT INTO HEMODIALYSIS..tbHemoDialyzer VALUES ('F8', 'Fresenius F8'), ('AB', 'abacus 2'), "
               "('X1', 'Xeno')");
  conn.Execute("INSERT INTO STATION..tbX (ID, Name, Amount, Flag, Stamp, [Report Name]) VALUES "
               "(1, 'alpha', 10.5, 1, '2014-05-13 10:30:00', 'R one'), (2, 'beta', 0, 0, NULL, NULL), "
               "(3, 'gamma', 2.25, 1, '2014-01-02 00:00:00', 'R three')");
  conn.Execute("INSERT INTO STATION..tbTwins VALUES ('T', 1), ('T', 1), ('U', 2)");
  conn.Execute("INSERT INTO STATION..tbQtyText VALUES ('T', NULL)");
  conn.Execute("INSERT INTO STATION..tbNumbers VALUES (1, 1.5, 2.5, 3.25, 4.5, 5, 6, 1, 1e308)");
  conn.Execute("INSERT INTO STATION..tbRanges VALUES (1, 32767, 255, 9223372036854775807, 214748.3647, 999.99)");
  conn.Execute("INSERT INTO STATION..tbNt (k) VALUES ('r')");
  conn.Execute("INSERT INTO STATION..tbNurseNotes VALUES (7, 'A1', 'U1', '2014-05-13 09:15:00', '6AM-2PM', "
               "'Patient`s wife; \"calm\"'), (8, 'A1', 'U2', '2014-05-13 16:00:00', '2PM-10PM', 'Ambulated.')");
  conn.Execute("INSERT INTO RADIOLOGY..tbXRResult VALUES ('XR1', '{\\rtf1 Clear.}')");
  conn.Execute("INSERT INTO RADIOLOGY..tbUlResult VALUES ('US1', 'Normal liver.')");
  conn.Execute("INSERT INTO RADIOLOGY..tbCTResult VALUES ('CT1', 'No bleed.')");
  conn.Execute("INSERT INTO RADIOLOGY..tbRadioResult VALUES ('U1', 'A1', 'CHEST'), ('U1', 'A2', 'SKULL'), "
               "('U2', 'A1', 'KNEE')");
}

inline engine::Registry& registry() {
  static engine::Registry* r = [] {
    auto* reg = new engine::Registry;
    schema(*reg);
    procedures(*reg);
    reg->addDemo(demo);
    return reg;
  }();
  return *r;
}

// A connection on a fresh in-memory station of the test registry.
// `templates`: statements of one shape share a translation (Session::Options).
inline ado::ConnectionPtr memoryConnection(const QString& defaultDb = QStringLiteral("STATION"), bool templates = true) {
  engine::Session::Options o;
  o.dataFolder.clear();
  o.defaultDatabase = defaultDb;
  o.registry = &registry();
  o.literalTemplates = templates;
  return std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
}

// A connection on a data folder of the test registry (made on first use).
// `templates` as for memoryConnection.
inline ado::ConnectionPtr folderConnection(const QString& folder, int timeoutSeconds = 30, bool templates = true) {
  engine::EnsureDataFolder(folder, &registry());
  engine::Session::Options o;
  o.dataFolder = folder;
  o.registry = &registry();
  o.literalTemplates = templates;
  auto conn = std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
  conn->setCommandTimeout(timeoutSeconds);
  return conn;
}

// Runs SQLite's own text on a connection's session, below the statement path
// (which refuses PRAGMAs), as the engine sets itself up; the first column of
// each row, joined by ";".
inline QString engineQuery(ado::Connection& conn, const char* sql) {
  sqlite3* db = static_cast<engine::EmbeddedBackend*>(conn.backend())->session().handle();
  QStringList rows;
  char* err = nullptr;
  const int rc = sqlite3_exec(
      db, sql,
      [](void* out, int, char** values, char**) {
        static_cast<QStringList*>(out)->append(QString::fromUtf8(values[0] ? values[0] : "NULL"));
        return 0;
      },
      &rows, &err);
  EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in " << sql;
  sqlite3_free(err);
  return rows.join(QLatin1Char(';'));
}

// Rows of a record set as "a|b;c|d" (Null as NULL, date-times in the stored form).
inline QString render(const ado::ResultSetPtr& rs) {
  if (!rs) return QStringLiteral("<none>");
  QStringList rows;
  for (int r = 0; r < rs->rowCount; ++r) {
    QStringList cells;
    for (int c = 0; c < rs->columnCount(); ++c) {
      const QVariant& v = rs->at(r, c);
      if (v.isNull())
        cells << QStringLiteral("NULL");
      else if (v.typeId() == QMetaType::QDateTime)
        cells << engine::StoreDateTime(v.toDateTime());
      else
        cells << v.toString();
    }
    rows << cells.join(QLatin1Char('|'));
  }
  return rows.join(QLatin1Char(';'));
}

inline QString query(ado::Connection& conn, const QString& sql) {
  auto rs = conn.Execute(sql);
  return rs->State() == ado::adStateOpen ? render(rs->data()) : QStringLiteral("<closed>");
}

// Clock fixed for the test's lifetime.
struct FixedClock {
  explicit FixedClock(const QDateTime& t) { engine::Clock::set(t); }
  ~FixedClock() { engine::Clock::reset(); }
};

}  // namespace enginetest
