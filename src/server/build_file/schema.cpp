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

  // Audiometry exams. The departments' exam tables (this one, tbCoCTExam,
  // tbCoHSExam, tbCoLabExam, ...) share one form, so that an exam has one
  // code, name and price wherever it is listed, priced or searched, and the
  // chart's catalogue views are plain selects over them: the code,
  // Description, Status ("A" active), Common ("Y" on the chart's list) and
  // RateA... (the price for the rate class of that letter).
  db.table(R"(
    CREATE TABLE tbCoAudioExam (
      AudioExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoAudioExamDescription ON tbCoAudioExam (Description)"});

  db.table(R"(
    CREATE TABLE tbCoCivilStatus (
      CivilStatusID TEXT PRIMARY KEY, Description TEXT))");

  // Guarantor companies. Joined without aliases on its columns by the
  // guarantor look-up, so it must not hold HospNum, Idnum or AccountNumII.
  db.table(R"(
    CREATE TABLE TBCOCOMPANY (
      ACCOUNTNUM TEXT PRIMARY KEY, COMPANY TEXT, CompanyType TEXT))");

  // CT scan exams.
  db.table(R"(
    CREATE TABLE tbCoCTExam (
      CTExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoCTExamDescription ON tbCoCTExam (Description)"});

  // Diets; Remarks tell the kitchen and the nurse what the diet allows.
  db.table(R"(
    CREATE TABLE tbCoDiet (
      DietID TEXT PRIMARY KEY, Diet TEXT, Remarks TEXT, Status TEXT DEFAULT 'A'))",
           {"CREATE INDEX ixCoDietDiet ON tbCoDiet (Diet)"});

  // Doctors; Status "A" active.
  db.table(R"(
    CREATE TABLE tbCoDoctor (
      DoctorID TEXT PRIMARY KEY, LastName TEXT, FirstName TEXT,
      MiddleName TEXT, Specialization TEXT, Status TEXT))",
           {"CREATE INDEX ixCoDoctorLastName ON tbCoDoctor (LastName)"});

  // A doctor's billable fees; Status 1 is active, an Amount above 0 counts.
  db.table(R"(
    CREATE TABLE tbCoDoctorBill (
      DoctorID TEXT NOT NULL, Description TEXT, Amount MONEY, Status INTEGER))",
           {"CREATE INDEX ixCoDoctorBillDoctor ON tbCoDoctorBill (DoctorID)"});

  // A doctor's rate for a patient of a rate class "A" to "H".
  db.table(R"(
    CREATE TABLE tbCoDoctorRate (
      DoctorID TEXT NOT NULL, RateClass TEXT NOT NULL, Amount MONEY, PRIMARY KEY (DoctorID, RateClass)))");

  // Dosages of medicine orders; Frequency is the doses a day, the quantity
  // a request of that dosage asks for.
  db.table(R"(
    CREATE TABLE tbCoDosage (
      DosageID TEXT PRIMARY KEY, Dosage TEXT, Frequency REAL, Status TEXT DEFAULT 'A'))",
           {"CREATE INDEX ixCoDosageDosage ON tbCoDosage (Dosage)"});

  // What an HMO pays for an item of a department, by rate class (room class
  // "A" to "H"; "A" for out-patient visits).
  db.table(R"(
    CREATE TABLE tbCoHMORate (
      RevenueID TEXT NOT NULL, ItemID TEXT NOT NULL, RoomClassID TEXT NOT NULL, HMORate MONEY,
      PRIMARY KEY (RevenueID, ItemID, RoomClassID)))");

  db.table(R"(
    CREATE TABLE tbCoHowAdmitted (
      HowAdmittedID TEXT PRIMARY KEY, Description TEXT))");

  // Heart station exams.
  db.table(R"(
    CREATE TABLE tbCoHSExam (
      HSExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoHSExamDescription ON tbCoHSExam (Description)"});

  // ICD-10 diagnosis codes.
  db.table(R"(
    CREATE TABLE tbCoICD (
      ICDCode TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A'))");

  // Laboratory exams, in sections (SectionCode: hematology, chemistry, ...).
  // stat: "Y" STAT only, "N" routine only, else either; MaxQty limits the
  // quantity of a procedure with an open quantity. Rates for classes A to F.
  db.table(R"(
    CREATE TABLE tbCoLabExam (
      LabexamID TEXT PRIMARY KEY, Description TEXT, SectionCode TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      stat TEXT, Isprocedure BIT, Openquantity BIT, MaxQty REAL,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY))",
           {"CREATE INDEX ixCoLabExamDescription ON tbCoLabExam (Description)"});

  // The specimens a laboratory exam may be taken from, one row each; Sequence
  // is the order the nurse is offered them in. An exam without rows needs none.
  db.table(R"(
    CREATE TABLE tbCoLabExamSpecimen (
      LabexamID TEXT NOT NULL, SpecimenID TEXT NOT NULL, Sequence INTEGER,
      PRIMARY KEY (LabexamID, SpecimenID)))");

  // The member exams of the laboratory profiles, one row each, in the order
  // Sequence gives. A profile is itself a laboratory exam (its code, name and
  // price in tbCoLabExam); an exam without rows here is no profile.
  db.table(R"(
    CREATE TABLE tbCoLabProfile (
      ProfileID TEXT NOT NULL, LabexamID TEXT NOT NULL, Sequence INTEGER,
      PRIMARY KEY (ProfileID, LabexamID)))");

  db.table(R"(
    CREATE TABLE tbCoNationality (
      NationalityID TEXT PRIMARY KEY, Description TEXT))");

  // Neurology exams.
  db.table(R"(
    CREATE TABLE tbCoNeuroExam (
      NeuroExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoNeuroExamDescription ON tbCoNeuroExam (Description)"});

  // Nuclear medicine exams.
  db.table(R"(
    CREATE TABLE tbCoNuclearExam (
      NuclearExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoNuclearExamDescription ON tbCoNuclearExam (Description)"});

  // Other-revenue items (services, procedures, fees), each of one section
  // (RevenueID, a department code: "OR", "RR", "MI", ...), priced by rate
  // class A to H. Joined on unqualified columns by the oxygen query, so it
  // must not hold ItemID, TankNum or TransDate.
  db.table(R"(
    CREATE TABLE TBCOOTHERREVENUE (
      OTHERREVENUEID TEXT PRIMARY KEY, OTHERREVENUE TEXT, RevenueID TEXT, Status TEXT DEFAULT 'A',
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoOtherRevenueSection ON TBCOOTHERREVENUE (RevenueID, OTHERREVENUE)"});

  // Insurance membership kinds.
  db.table(R"(
    CREATE TABLE tbCoPhicMembership (
      MembershipID TEXT PRIMARY KEY, Description TEXT))");

  // Physical therapy exams.
  db.table(R"(
    CREATE TABLE tbCoPTExam (
      PTExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoPTExamDescription ON tbCoPTExam (Description)"});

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

  // Pulmonary (respiratory therapy) exams.
  db.table(R"(
    CREATE TABLE tbCoRTSExam (
      RTSExamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY, RateG MONEY, RateH MONEY))",
           {"CREATE INDEX ixCoRTSExamDescription ON tbCoRTSExam (Description)"});

  // What the laboratory receives a sample as (blood, serum, urine, a swab,
  // ...); Status "A" active.
  db.table(R"(
    CREATE TABLE tbCoSpecimen (
      SpecimenID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A'))");

  // Nursing stations and other departments; Status "A" active.
  db.table(R"(
    CREATE TABLE tbCoStation (
      StationID TEXT PRIMARY KEY, Description TEXT, Status TEXT))");

  // Ultrasound exams (quantity rules and rates as for the laboratory).
  db.table(R"(
    CREATE TABLE tbCoultraExam (
      UltraexamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      Isprocedure BIT, Openquantity BIT, MaxQty REAL,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY))",
           {"CREATE INDEX ixCoultraExamDescription ON tbCoultraExam (Description)"});

  // X-ray exams (quantity rules and rates as for the laboratory).
  db.table(R"(
    CREATE TABLE tbCoXrayExam (
      XrayexamID TEXT PRIMARY KEY, Description TEXT, Status TEXT DEFAULT 'A', Common TEXT,
      Isprocedure BIT, Openquantity BIT, MaxQty REAL,
      RateA MONEY, RateB MONEY, RateC MONEY, RateD MONEY, RateE MONEY, RateF MONEY))",
           {"CREATE INDEX ixCoXrayExamDescription ON tbCoXrayExam (Description)"});

  // Executive (check-up) packages, found by tbPatient2.PackageID.
  db.table(R"(
    CREATE TABLE tbExecPackageCode (
      PackageID TEXT PRIMARY KEY, Description TEXT))");
}

}  // namespace server
