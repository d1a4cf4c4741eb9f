// The BUILD_FILE database: the hospital's catalogues (stations, rooms,
// doctors, companies, exams, packages, revenue codes and the small code
// tables). One block per table, in the order of their names.

#include "server/schema.h"

namespace server {

void DeclareBuildFileSchema(engine::Registry& registry) {
  const Database db(registry, "BUILD_FILE");

  // Admission packages, found by tbPatient2.PackageID.
  db.table(R"(
    CREATE TABLE tbCoADmPackage (
      PackageID TEXT PRIMARY KEY, Package TEXT))");

  // Admission types (surgical, medical, ...).
  db.table(R"(
    CREATE TABLE tbCoAdmType (
      ADMTypeID TEXT PRIMARY KEY, Description TEXT))");

  db.table(R"(
    CREATE TABLE tbCoCivilStatus (
      CivilStatusID TEXT PRIMARY KEY, Description TEXT))");

  // Guarantor companies. Joined without aliases on its columns by the
  // guarantor look-up, so it must not hold HospNum, Idnum or AccountNumII.
  db.table(R"(
    CREATE TABLE TBCOCOMPANY (
      ACCOUNTNUM TEXT PRIMARY KEY, COMPANY TEXT, CompanyType TEXT))");

  db.table(R"(
    CREATE TABLE tbCoDiet (
      DietID TEXT PRIMARY KEY, Diet TEXT))");

  db.table(R"(
    CREATE TABLE tbCoDoctor (
      DoctorID TEXT PRIMARY KEY, LastName TEXT, FirstName TEXT,
      MiddleName TEXT, Specialization TEXT, Status TEXT))");

  // A doctor's billable fees; Status 1 is active, an Amount above 0 counts.
  db.table(R"(
    CREATE TABLE tbCoDoctorBill (
      DoctorID TEXT NOT NULL, Description TEXT, Amount MONEY, Status INTEGER))",
           {"CREATE INDEX ixCoDoctorBillDoctor ON tbCoDoctorBill (DoctorID)"});

  // A doctor's rate for a patient of a rate class "A" to "H".
  db.table(R"(
    CREATE TABLE tbCoDoctorRate (
      DoctorID TEXT NOT NULL, RateClass TEXT NOT NULL, Amount MONEY, PRIMARY KEY (DoctorID, RateClass)))");

  // What an HMO pays for an item of a department, by rate class (room class
  // "A" to "H"; "A" for out-patient visits).
  db.table(R"(
    CREATE TABLE tbCoHMORate (
      RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, RoomClassID TEXT NOT NULL, HMORate MONEY,
      PRIMARY KEY (RevenueID, ItemID, RoomClassID)))");

  db.table(R"(
    CREATE TABLE tbCoHowAdmitted (
      HowAdmittedID TEXT PRIMARY KEY, Description TEXT))");

  // Laboratory exams. stat: "Y" STAT only, "N" routine only, else either;
  // MaxQty limits the quantity of a procedure with an open quantity.
  db.table(R"(
    CREATE TABLE tbCoLabExam (
      LabexamID TEXT PRIMARY KEY, Description TEXT, SectionCode TEXT, Status TEXT, Common TEXT,
      stat TEXT, Isprocedure BIT, Openquantity BIT, MaxQty REAL))");

  db.table(R"(
    CREATE TABLE tbCoNationality (
      NationalityID TEXT PRIMARY KEY, Description TEXT))");

  // Other-revenue items. Joined on unqualified columns by the oxygen query,
  // so it must not hold TankNum or TransDate.
  db.table(R"(
    CREATE TABLE TBCOOTHERREVENUE (
      OTHERREVENUEID TEXT PRIMARY KEY, OTHERREVENUE TEXT))");

  // Insurance membership kinds.
  db.table(R"(
    CREATE TABLE tbCoPhicMembership (
      MembershipID TEXT PRIMARY KEY, Description TEXT))");

  db.table(R"(
    CREATE TABLE tbCoReligion (
      ReligionID TEXT PRIMARY KEY, Description TEXT))");

  // Revenue (department) codes; a stocked department has its inventory
  // location ("20" pharmacy, "21" central supply).
  db.table(R"(
    CREATE TABLE tbCoRevenueCode (
      revenueid TEXT PRIMARY KEY, ItemName TEXT, locationid TEXT))");

  db.table(R"(
    CREATE TABLE tbCoRoom (
      RoomID TEXT PRIMARY KEY, RoomClassID TEXT, StationID TEXT,
      RoomRate MONEY, Beds INTEGER, Occupied INTEGER, Status TEXT))");

  // The room class is the rate letter of every price look-up; its description
  // is the room's accommodation.
  db.table(R"(
    CREATE TABLE tbCoRoomClass (
      RoomClassID TEXT PRIMARY KEY, Description TEXT))");

  db.table(R"(
    CREATE TABLE tbCoStation (
      StationID TEXT PRIMARY KEY, Description TEXT, Status TEXT))");

  // Ultrasound exams (quantity rules as for the laboratory).
  db.table(R"(
    CREATE TABLE tbCoultraExam (
      UltraexamID TEXT PRIMARY KEY, Description TEXT, Status TEXT, Common TEXT,
      Isprocedure BIT, Openquantity BIT, MaxQty REAL))");

  // X-ray exams (quantity rules as for the laboratory).
  db.table(R"(
    CREATE TABLE tbCoXrayExam (
      XrayexamID TEXT PRIMARY KEY, Description TEXT, Status TEXT, Common TEXT,
      Isprocedure BIT, Openquantity BIT, MaxQty REAL))");

  // Executive (check-up) packages, found by tbPatient2.PackageID.
  db.table(R"(
    CREATE TABLE tbExecPackageCode (
      PackageID TEXT PRIMARY KEY, Description TEXT))");
}

}  // namespace server
