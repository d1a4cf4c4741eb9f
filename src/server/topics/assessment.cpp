// Cash assessments: the status list of an admission's cash assessment lines;
// demo assessments, open, paid and revoked, for a cash-basis admission and an
// out-patient visit, with the station's counter above every number on file;
// clinical departments that opened a charged admission for assessment; a
// package supply, a service rated for some classes only and the operating
// room's cash AR code for the cash entry.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

namespace topic_assessment {
namespace {

// The cash lines of an admission, in the columns of the clinical status list
// (the seventh names the station where that one names the requesting doctor).
void assessmentStatus(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT A.LineID AS [LINE #], A.ItemID AS [CODE], A.RevenueID AS [DEPT], "
                               "A.Quantity AS [QTY], A.Amount AS [AMOUNT], A.AssessNum AS [ASSESSMENT #], "
                               "A.StationID AS [STATION], A.Description AS [ITEM DESCRIPTION], "
                               "A.AssessDate AS [DATE/TIME], "
                               "ifnull((SELECT U.LastName || ', ' || U.FirstName FROM STATION..tbNurseUsers U "
                               "WHERE U.EmployeeID = A.UserID), A.UserID) AS [ENTERED BY], "
                               "CASE WHEN ifnull(A.AssessmentStatus,'') = '' THEN 'Pending' "
                               "ELSE A.AssessmentStatus END AS [STATUS] "
                               "FROM STATION..tbRRAssessment A "
                               "WHERE A.IDNum = ? AND ifnull(A.Clinical, 0) = 0 "
                               "ORDER BY A.AssessDate, A.LineID"),
                {c.text(0).trimmed()});
}

struct DemoLine {
  const char* admission;
  const char* assessNum;
  const char* dept;
  const char* code;
  const char* description;
  double quantity;
  double amount;
  int hoursAgo;
  const char* status;  // "", "Given", "REVOKED"
};

// 900103 is on cash basis for the recovery room; 300001B is an out-patient
// visit. Medicines and supplies under their catalogue codes and names, at
// the in-patient or out-patient price; services as their catalogue names
// them, at its price for the stay's rate class (900103's room is of class C,
// a visit is priced as class A; oxygen by the tank's pressure used).
const DemoLine kDemoLines[] = {
    {"900103", "RR5004", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1200, 20, "Given"},
    {"900103", "RR5004", "CS", "000502", "IV CANNULA G20 PINK", 2, 190, 20, "Given"},
    {"900103", "RR5005", "OX", "OX01", "OXYGEN, LARGE TANK, PER PSI", 450, 900, 6, "REVOKED"},
    {"900103", "RR5006", "RR", "RR02", "RECOVERY ROOM FEE, SUCCEEDING HOUR", 2, 800, 2, ""},
    {"300001B", "RR5007", "RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", 1, 1500, 5, ""},
    {"300001B", "RR5008", "PH", "000101", "BIOGESIC 500 MG TABLET", 4, 23, 8, "Given"},
};

void demo(ado::Connection& conn) {
  const QDateTime now = engine::Clock::now();
  auto hoursAgo = [&now](int hours) { return engine::StoreDateTime(now.addSecs(-3600LL * hours)); };
  for (const DemoLine& a : kDemoLines) {
    const QString admission = Latin1(a.admission);
    const QVariant patient = HospitalNumberOf(conn, admission);
    if (patient.isNull()) continue;
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbRRAssessment WHERE AssessNum = ? AND ItemID = ?"),
               {Latin1(a.assessNum), Latin1(a.code)}))
      continue;
    const bool revoked = QString::fromLatin1(a.status) == QLatin1String("REVOKED");
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbRRAssessment (HospNum, IDNum, PatientName, AssessDate, ItemID, "
                                "Description, Quantity, AssessNum, Amount, UserID, RevenueID, StationID, Clinical, "
                                "AssessmentStatus, RevokeDate, RevokeBy, RevokeRemarks) "
                                "VALUES (?, ?, '', ?, ?, ?, ?, ?, ?, '1001', ?, 'RR', 0, ?, ?, ?, ?)"),
                 {patient, admission, hoursAgo(a.hoursAgo), Latin1(a.code), Latin1(a.description), a.quantity,
                  Latin1(a.assessNum), a.amount, Latin1(a.dept), Latin1(a.status),
                  revoked ? QVariant(hoursAgo(a.hoursAgo - 1)) : QVariant(),
                  revoked ? QVariant(QStringLiteral("2001")) : QVariant(),
                  revoked ? QVariant(QStringLiteral("Paid in another way")) : QVariant()});
  }
  // 900101's charges go to his account, yet the heart station, physical
  // therapy and pulmonary opened him for clinical assessment (his clinical
  // assessments on file are theirs).
  if (!HospitalNumberOf(conn, QStringLiteral("900101")).isNull())
    for (const char* dept : {"HS", "PT", "PA"}) {
      if (HasRow(conn,
                 QStringLiteral("SELECT 1 FROM STATION..tbNurseClinicalAssessValidation "
                                "WHERE IDNum = '900101' AND RevenueID = ?"),
                 {Latin1(dept)}))
        continue;
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseClinicalAssessValidation (IDNum, RevenueID, "
                                  "ValidatedBy, ValidatedOn) VALUES ('900101', ?, '2001', ?)"),
                   {Latin1(dept), hoursAgo(13)});
    }
  // What the cash entry meets besides the charge window's catalogue: a
  // supply kit sold as a package (its code ends in "P"), an oxygen service
  // rated for the classes "A" to "E" only, and the cash AR code of the
  // operating room.
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM INVENTORY..tbInvMaster WHERE ItemID = '000511P'"))) {
    conn.Execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, GenericID, "
                       "ClassificationID, ItemType, Inactive, SellingPriceIn, SellingPriceOut) "
                       "VALUES ('000511P', 'IV STARTER KIT', 'G22 WITH DRESSING', NULL, 'M', 'S', 0, "
                       "260, 240)"));
    conn.Execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) "
                       "VALUES ('000511P', '21', 40)"));
  }
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM INVENTORY..tbInvPackage WHERE packageid = '000511P'")))
    conn.Execute(
        QStringLiteral("INSERT INTO INVENTORY..tbInvPackage (packageid, Description, RateA, RateB, RateC, "
                       "RateD, RateE) VALUES ('000511P', 'IV STARTER KIT', 350, 330, 310, 300, 290)"));
  if (!HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..TBCOOTHERREVENUE WHERE OTHERREVENUEID = 'OX05'")))
    conn.Execute(
        QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, "
                       "Status, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) "
                       "VALUES ('OX05', 'OXYGEN CONCENTRATOR, PER HOUR', 'OX', 'A', 120, 130, 140, 150, "
                       "160, NULL, NULL, NULL)"));
  for (int kind = 1; kind <= 3; ++kind) {
    if (HasRow(conn,
               QStringLiteral("SELECT 1 FROM STATION..tbNurseARCodes WHERE RevenueID = 'OR' AND Category = 'ERM' "
                              "AND Kind = ?"),
               {QString::number(kind)}))
      continue;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseARCodes (RevenueID, Category, Kind, ARCode) "
                                "VALUES ('OR', 'ERM', ?, ?)"),
                 {QString::number(kind), QStringLiteral("140-3%1").arg(kind)});
  }

  // The next number drawn stands above every number on file.
  conn.Execute(
      QStringLiteral("UPDATE STATION..tbRRChargeSlip SET AssessNum = max(ifnull(AssessNum, 0), ifnull(("
                     "SELECT max(CAST(substr(AssessNum, 3) AS INTEGER)) FROM STATION..tbRRAssessment "
                     "WHERE AssessNum LIKE 'RR%'), 0) + 1)"));
}

const NamedProcedure kProcedures[] = {
    {"STATION", "sp_RR_AssessmentStatus", assessmentStatus},
};

}  // namespace
}  // namespace topic_assessment

Topic AssessmentTopic() { return TopicOf(topic_assessment::kProcedures, topic_assessment::demo); }

}  // namespace server
