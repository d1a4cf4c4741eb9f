#include "server/generator.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/security/encryption.h"
#include "server/generator_catalogues.h"
#include "server/server.h"
#include "support/support.h"

namespace {

// The admissions whose height and weight a nurse would not believe, as
// "admission: age, height cm, weight kg": an adult stands 140 to 200 cm with
// a body-mass index of 16 to 40; a child is 45 to 185 cm with an index of 11
// to 26. Admissions without a height are left out.
QStringList ImplausibleBodies(ado::Connection& c) {
  QStringList found;
  for (auto rs = c.Execute(QStringLiteral(
           "SELECT H.IDNum, M.BirthDate, P.AdmissionDate, H.Height, H.Weight FROM PATIENT_DATA..tbPatientHistory H "
           "JOIN PATIENT_DATA..tbPatient P ON P.IDNum = H.IDNum JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
           "WHERE ifnull(H.Height, '') <> ''"));
       !rs->Eof(); rs->MoveNext()) {
    const QDate born = rs->Fields(1).Value().toDate();
    const QDate admitted = rs->Fields(2).Value().toDate();
    int age = admitted.year() - born.year();
    if (admitted < born.addYears(age)) --age;
    const double height = rs->Fields(3).Value().toString().toDouble();
    const double weight = rs->Fields(4).Value().toString().toDouble();
    const double bmi = weight / (height / 100) / (height / 100);
    const bool adult = age >= 18;
    const bool plausible = adult ? height >= 140 && height <= 200 && bmi >= 16 && bmi <= 40
                                 : height >= 45 && height <= 185 && bmi >= 11 && bmi <= 26;
    if (!plausible)
      found << QStringLiteral("%1: %2, %3 cm, %4 kg")
                   .arg(rs->Fields(0).Value().toString())
                   .arg(age)
                   .arg(height)
                   .arg(weight);
  }
  return found;
}

// Every two stays of one patient that overlap in time, as "patient: stay and
// stay"; a stay without a discharge date runs on past now. Admissions and
// out-patient visits alike: a patient in a ward bed is not in the clinic.
QStringList StaysAtOnce(ado::Connection& c) {
  struct Stay {
    QString id;
    QDateTime in, out;
  };
  QHash<QString, QList<Stay>> byPatient;
  const QDateTime open(QDate(9999, 12, 31), QTime(0, 0));
  for (const char* table : {"PATIENT_DATA..tbPatient", "PATIENT_DATA..tbOutPatient"}) {
    for (auto rs = c.Execute(
             QStringLiteral("SELECT HospNum, IDNum, AdmissionDate, DischargeDate FROM %1").arg(QLatin1String(table)));
         !rs->Eof(); rs->MoveNext()) {
      const QVariant out = rs->Fields(3).Value();
      byPatient[rs->Fields(0).Value().toString()].append({rs->Fields(1).Value().toString(),
                                                          rs->Fields(2).Value().toDateTime(),
                                                          out.isNull() ? open : out.toDateTime()});
    }
  }
  QStringList found;
  for (auto it = byPatient.cbegin(); it != byPatient.cend(); ++it) {
    const QList<Stay>& stays = it.value();
    for (int i = 0; i < stays.size(); ++i)
      for (int j = i + 1; j < stays.size(); ++j)
        if (stays[i].in < stays[j].out && stays[j].in < stays[i].out)
          found << QStringLiteral("%1: %2 and %3").arg(it.key(), stays[i].id, stays[j].id);
  }
  found.sort();
  return found;
}

// A station holding the schema without demo rows, so the generator's rows are all there is.
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::DeclareSchema(registry);
    ASSERT_TRUE(dir.isValid());
    engine::EnsureDataFolder(dir.path(), &registry);
    conn = open();
  }
  ado::ConnectionPtr open() {
    engine::Session::Options o;
    o.dataFolder = dir.path();
    o.registry = &registry;
    return std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
  }
  QVariant scalar(const QString& sql, const QVariantList& params = {}) {
    auto rs = conn->Execute(sql, params);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
  }
  // Every row of a table as text, in key order, to compare two stations.
  QStringList dump(ado::Connection& c, const QString& sql) {
    QStringList rows;
    for (auto rs = c.Execute(sql); !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).Value().toString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  engine::Registry registry;
  QTemporaryDir dir;
  ado::ConnectionPtr conn;
  const QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(14, 30));
};

TEST_F(GeneratorTest, SameSeedSameStationOtherSeedAnother) {
  server::GeneratorOptions o;
  o.seed = 7;
  o.admissions = 40;
  o.outpatients = 10;
  o.now = now;
  server::GenerateStation(*conn, o);

  QTemporaryDir other;
  engine::EnsureDataFolder(other.path(), &registry);
  engine::Session::Options so;
  so.dataFolder = other.path();
  so.registry = &registry;
  ado::Connection second(std::make_unique<engine::EmbeddedBackend>(so));
  server::GenerateStation(second, o);

  const QStringList tables = {
      QStringLiteral("SELECT * FROM PATIENT_DATA..tbMaster ORDER BY HospNum"),
      QStringLiteral("SELECT * FROM PATIENT_DATA..tbPatient ORDER BY IDNum"),
      QStringLiteral("SELECT * FROM PATIENT_DATA..tbPatient2 ORDER BY IDNum"),
      QStringLiteral("SELECT * FROM PATIENT_DATA..tbOutPatient ORDER BY IDNum"),
      QStringLiteral("SELECT * FROM STATION..tbNurseUsers ORDER BY EmployeeID"),
  };
  for (const QString& t : tables) EXPECT_EQ(dump(*conn, t), dump(second, t)) << t.toStdString();

  QTemporaryDir third;
  engine::EnsureDataFolder(third.path(), &registry);
  so.dataFolder = third.path();
  ado::Connection reseeded(std::make_unique<engine::EmbeddedBackend>(so));
  o.seed = 8;
  server::GenerateStation(reseeded, o);
  EXPECT_NE(dump(*conn, tables[1]), dump(reseeded, tables[1]));
}

TEST_F(GeneratorTest, RowsAreInTheStatesTheyAreListedIn) {
  server::GeneratorOptions o;
  o.seed = 42;
  o.admissions = 300;
  o.outpatients = 80;
  o.users = 5;
  o.now = now;
  const server::GeneratedStation made = server::GenerateStation(*conn, o);

  EXPECT_EQ(made.admissions.size(), 300);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")).toInt(), 300);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient2")).toInt(), 300);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatientHistory")).toInt(), 300);
  EXPECT_EQ(made.openAdmissions.size() + made.billedAdmissions.size() + made.cashBasisAdmissions.size() +
                made.dischargedAdmissions.size(),
            300);
  for (const auto* list : {&made.openAdmissions, &made.billedAdmissions, &made.cashBasisAdmissions,
                           &made.dischargedAdmissions, &made.openOutpatients, &made.billedOutpatients})
    EXPECT_FALSE(list->isEmpty());

  const QString stateOf = QStringLiteral(
      "SELECT P.DischargeDate, P.BillingDate, P.AdmissionDate, "
      "(CASE WHEN ifnull(A.OkeyLab,0)=0 OR ifnull(A.OkeyXray,0)=0 OR ifnull(A.OkeyUltra,0)=0 OR ifnull(A.OkeyPH,0)=0 "
      "OR ifnull(A.OkeyCS,0)=0 OR ifnull(A.OkeyCT,0)=0 OR ifnull(A.OkeyPT,0)=0 OR ifnull(A.OkeyHS,0)=0 "
      "OR ifnull(A.OkeyRTS,0)=0 OR ifnull(A.OkeyNU,0)=0 OR ifnull(A.OkeyAU,0)=0 OR ifnull(A.OkeyRR,0)=0 "
      "THEN 1 ELSE 0 END) AS Cash "
      "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbPatient2 A ON A.IDNum = P.IDNum WHERE P.IDNum = ?");
  auto check = [&](const QStringList& ids, bool discharged, bool billed, bool cash) {
    for (const QString& id : ids) {
      auto rs = conn->Execute(stateOf, {id});
      ASSERT_FALSE(rs->Eof()) << id.toStdString();
      EXPECT_EQ(!rs->value(QStringLiteral("DischargeDate")).isNull(), discharged) << id.toStdString();
      if (!discharged) EXPECT_EQ(!rs->value(QStringLiteral("BillingDate")).isNull(), billed) << id.toStdString();
      EXPECT_EQ(rs->value(QStringLiteral("Cash")).toInt() == 1, cash) << id.toStdString();
      EXPECT_LE(rs->value(QStringLiteral("AdmissionDate")).toDateTime(), now) << id.toStdString();
    }
  };
  check(made.openAdmissions, false, false, false);
  check(made.billedAdmissions, false, true, false);
  check(made.cashBasisAdmissions, false, false, true);
  check(made.dischargedAdmissions, true, false, false);

  // Nothing happens after "now", and nothing is discharged before it was admitted.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE DischargeDate < AdmissionDate "
                                  "OR DischargeDate > ? OR BillingDate > ?"),
                   {engine::StoreDateTime(now), engine::StoreDateTime(now)})
                .toInt(),
            0);

  // Visits end in "B" and belong to patients that exist.
  for (const QString& id : made.outpatients) EXPECT_TRUE(id.endsWith(QLatin1Char('B')));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient O WHERE NOT EXISTS "
                                  "(SELECT 1 FROM PATIENT_DATA..tbMaster M WHERE M.HospNum = O.HospNum)"))
                .toInt(),
            0);
  // Every admission names a patient, a room and doctors that exist.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P "
                                  "LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                  "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
                                  "LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.AttendingDr1 "
                                  "WHERE M.HospNum IS NULL OR R.RoomID IS NULL OR D.DoctorID IS NULL"))
                .toInt(),
            0);
  // A room's occupancy is the number of its patients still in the house.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoRoom R WHERE ifnull(R.Occupied,0) <> "
                                  "(SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P WHERE P.RoomID = R.RoomID "
                                  "AND P.DischargeDate IS NULL)"))
                .toInt(),
            0);

  // Heights and weights fit each patient's age.
  EXPECT_EQ(ImplausibleBodies(*conn), QStringList());

  // Users' codes are stored scrambled, and only so.
  ASSERT_EQ(made.users.size(), 5);
  for (const auto& [id, code] : made.users) {
    const QString stored =
        scalar(QStringLiteral("SELECT AccessCode FROM STATION..tbNurseUsers WHERE EmployeeID = ?"), {id}).toString();
    EXPECT_NE(stored, code);
    EXPECT_EQ(stored, modEncryption::EncryptWithStart(QStringLiteral("E"), modEncryption::DefaultKey(), code,
                                                      modEncryption::kDefaultStartValue));
  }
}

TEST_F(GeneratorTest, ASecondRunAddsToTheStation) {
  server::GeneratorOptions o;
  o.admissions = 20;
  o.outpatients = 5;
  o.now = now;
  server::GenerateStation(*conn, o);
  const int rooms = scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoRoom")).toInt();
  o.seed = 2;
  o.firstHospitalNumber = 600001;
  o.firstAdmission = 700001;
  o.firstOutPatient = 800001;
  o.firstEmployee = 9001;
  const auto made = server::GenerateStation(*conn, o);
  EXPECT_EQ(made.admissions.first(), QStringLiteral("700001"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")).toInt(), 40);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoRoom")).toInt(), rooms);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoStation")).toInt(), 6);
}

// However few the patients, nobody is given a second bed: a stay goes to the
// next patient who is out of the hospital then, or to a patient made for it.
TEST_F(GeneratorTest, NoPatientIsInTwoStaysAtOnce) {
  server::GeneratorOptions o;
  o.seed = 11;
  o.admissions = 150;
  o.outpatients = 50;
  o.patients = 40;
  o.now = now;
  const server::GeneratedStation made = server::GenerateStation(*conn, o);
  EXPECT_EQ(StaysAtOnce(*conn), QStringList());
  // Patients were made for the stays the forty could not take, and are listed with them.
  EXPECT_GT(made.hospitalNumbers.size(), 40);
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbMaster")).toInt(), made.hospitalNumbers.size());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient P WHERE NOT EXISTS "
                                  "(SELECT 1 FROM PATIENT_DATA..tbMaster M WHERE M.HospNum = P.HospNum)"))
                .toInt(),
            0);
  EXPECT_EQ(made.admissions.size(), 150);
  EXPECT_EQ(made.outpatients.size(), 50);
}

// The demo station every test and the first start get.
class DemoStationTest : public testsupport::StationTest {};

TEST_F(DemoStationTest, HoldsTheRowsTheReadmeNames) {
  for (const auto& user : server::DemoUsers()) {
    const QString stored = scalar(QStringLiteral("SELECT AccessCode FROM STATION..tbNurseUsers WHERE EmployeeID = ") +
                                  ado::Quote(QString::fromLatin1(user.employeeId)))
                               .toString();
    EXPECT_EQ(stored,
              modEncryption::EncryptWithStart(QStringLiteral("E"), modEncryption::DefaultKey(),
                                              QString::fromLatin1(user.accessCode), modEncryption::kDefaultStartValue))
        << user.employeeId;
  }
  struct Row {
    const char* sql;
    int count;
  } rows[] = {
      {"SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = '900101' AND BillingDate IS NULL "
       "AND DischargeDate IS NULL",
       1},
      {"SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = '900102' AND BillingDate IS NOT NULL", 1},
      {"SELECT COUNT(*) FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '900103' AND OkeyLab = 0 AND OkeyXray IS NULL", 1},
      {"SELECT COUNT(*) FROM PATIENT_DATA..tbPatient WHERE IDNum = '900104' AND DischargeDate IS NOT NULL", 1},
      {"SELECT COUNT(*) FROM PATIENT_DATA..tbOutPatient WHERE IDNum IN ('900201B', '900202B', '900203B') "
       "AND BillingDate IS NULL",
       1},
      {"SELECT COUNT(*) FROM STATION..tbNurseUserDepartment WHERE EmployeeID = '4001' AND DeptCode = 'PACU'", 0},
      {"SELECT COUNT(*) FROM STATION..tbNurseUserDepartment WHERE EmployeeID = '3001' AND DeptCode = 'PACU'", 1},
  };
  for (const Row& r : rows) EXPECT_EQ(scalar(QString::fromLatin1(r.sql)).toInt(), r.count) << r.sql;
}

// What a nurse reads on the demo station is what a hospital holds: medicines
// named with strength and form, one code for each generic, heights and
// weights that fit the patient, and out-patients who may be sent for exams
// besides those who pay cash.
TEST_F(DemoStationTest, LooksLikeAHospitalsData) {
  auto list = [this](const QString& sql) {
    QStringList rows;
    for (auto rs = conn->Execute(sql); !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).Value().toString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  };
  EXPECT_EQ(list(QStringLiteral("SELECT GenericName FROM INVENTORY..tbInvGeneric GROUP BY GenericName "
                                "HAVING COUNT(*) > 1")),
            QStringList());
  // A medicine's description gives its strength (a figure and its unit) and its form.
  const QRegularExpression strengthAndForm(QStringLiteral("[0-9] ?(MG|G|ML|L|%)[ /].*[A-Z]{4,}"));
  for (const QString& item : list(QStringLiteral("SELECT ItemID, Description FROM INVENTORY..tbInvMaster "
                                                 "WHERE ItemType = 'M'")))
    EXPECT_TRUE(strengthAndForm.match(item.section(QLatin1Char('|'), 1)).hasMatch()) << item.toStdString();
  // Medicine and supply lines on file name the item as the catalogue does, under its code.
  const QString named = QStringLiteral(
      "SELECT '%1', L.ItemID, L.%2 FROM %1 L LEFT JOIN INVENTORY..tbInvMaster I ON I.ItemID = L.%3 WHERE %4 "
      "AND (I.ItemID IS NULL OR L.%2 NOT LIKE trim(I.DrugName || ' ' || ifnull(I.Description, '')) || '%')");
  const QString pharmacyOrSupply = QStringLiteral("L.RevenueID IN ('PH', 'CS')");
  for (const QString& sql : {named.arg(QStringLiteral("STATION..tbNurseCommunicationFile"),
                                       QStringLiteral("Description"), QStringLiteral("ItemID"), pharmacyOrSupply),
                             named
                                 .arg(QStringLiteral("STATION..tbNursePatientMedicines"), QStringLiteral("DrugName"),
                                      QStringLiteral("DrugID"), QStringLiteral("1 = 1"))
                                 .replace(QStringLiteral("L.ItemID,"), QStringLiteral("L.DrugID,")),
                             named.arg(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("Description"),
                                       QStringLiteral("ItemID"), pharmacyOrSupply),
                             named.arg(QStringLiteral("BILLING..tbBillOPDailyOut"), QStringLiteral("Description"),
                                       QStringLiteral("ItemID"), pharmacyOrSupply),
                             named.arg(QStringLiteral("STATION..tbRRAssessment"), QStringLiteral("Description"),
                                       QStringLiteral("ItemID"), pharmacyOrSupply)})
    EXPECT_EQ(list(sql), QStringList()) << sql.toStdString();
  EXPECT_EQ(ImplausibleBodies(*conn), QStringList());
  // Open out-patient visits of both kinds: paying cash (rate type "A"), and paid by someone else.
  EXPECT_EQ(list(QStringLiteral("SELECT DISTINCT CASE WHEN RateType = 'A' THEN 'cash' ELSE 'other' END "
                                "FROM PATIENT_DATA..tbOutPatient WHERE DischargeDate IS NULL AND BillingDate IS NULL "
                                "AND IDNum LIKE '9%' ORDER BY 1")),
            (QStringList{"cash", "other"}));
}

// Nobody on the demo station lies in two beds at once, nor is in the clinic
// while admitted, and so nobody has a second open admission.
TEST_F(DemoStationTest, NoPatientLiesInTwoBedsAtOnce) { EXPECT_EQ(StaysAtOnce(*conn), QStringList()); }

// A charge code means one thing: every line posted, assessed, packaged or
// requested under a catalogue code carries the catalogue's description (a
// return may say so after it), and every line charged carries the
// catalogue's price for the code: a stay's at its rate class (its room's,
// "A" for a visit) or an HMO's, a package's at one of the classes'.
TEST_F(DemoStationTest, AChargeCodeMeansOneThingEverywhere) {
  struct Entry {
    QString description;
    QList<double> prices;  // empty: a catalogue without prices
  };
  QHash<QString, Entry> catalogue;  // "revenue|code"
  auto key = [](const QVariant& revenue, const QVariant& code) {
    return revenue.toString().trimmed().toUpper() + QLatin1Char('|') + code.toString().trimmed().toUpper();
  };
  auto read = [&](const QString& sql, int rates) {
    for (auto rs = conn->Execute(sql); !rs->Eof(); rs->MoveNext()) {
      Entry e{rs->Fields(2).Value().toString().trimmed(), {}};
      for (int r = 0; r < rates; ++r) e.prices << rs->Fields(3 + r).Value().toDouble();
      catalogue.insert(key(rs->Fields(0).Value(), rs->Fields(1).Value()), e);
    }
  };
  read(QStringLiteral("SELECT RevenueID, OTHERREVENUEID, OTHERREVENUE, RateA, RateB, RateC, RateD, RateE, RateF, "
                      "RateG, RateH FROM BUILD_FILE..TBCOOTHERREVENUE"),
       8);
  for (const server::ExamTable& t : server::ExamTables()) {
    QStringList rates;
    for (int r = 0; r < t.rates; ++r) rates << QStringLiteral("Rate") + QChar(u'A' + r);
    read(QStringLiteral("SELECT '%1', %2, Description, %3 FROM %4")
             .arg(QLatin1String(t.dept), QLatin1String(t.code), rates.join(QStringLiteral(", ")),
                  QLatin1String(t.table)),
         t.rates);
  }
  read(QStringLiteral("SELECT RevenueID, ItemID, Description FROM STATION..tbNurseRemoteControlItem"), 0);
  QHash<QString, int> hmo;  // how many HMO rates follow a code's class rates
  for (auto rs = conn->Execute(QStringLiteral("SELECT RevenueID, ItemID, HMORate FROM BUILD_FILE..tbCoHMORate"));
       !rs->Eof(); rs->MoveNext()) {
    const QString k = key(rs->Fields(0).Value(), rs->Fields(1).Value());
    if (!catalogue.contains(k)) continue;
    catalogue[k].prices << rs->Fields(2).Value().toDouble();
    ++hmo[k];
  }
  // The rate letter each stay is priced by: its room's class, "A" for an out-patient visit.
  QHash<QString, int> letterOf;
  for (auto rs = conn->Execute(QStringLiteral("SELECT P.IDNum, R.RoomClassID FROM PATIENT_DATA..tbPatient P "
                                              "JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID"));
       !rs->Eof(); rs->MoveNext())
    letterOf.insert(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString().at(0).unicode() - u'A');
  QSet<QString> catalogued;  // the departments and sections the catalogues price
  for (auto it = catalogue.cbegin(); it != catalogue.cend(); ++it)
    catalogued << it.key().section(QLatin1Char('|'), 0, 0);

  const struct {
    const char* table;
    const char* where;
    bool priced;
  } lines[] = {
      {"BILLING..tbBillDailyBill", "1 = 1", true},
      {"BILLING..tbBillOPDailyOut", "1 = 1", true},
      {"STATION..tbRRAssessment", "1 = 1", true},
      {"STATION..tbRRPackageItem", "1 = 1", true},
      {"STATION..tbNurseCommunicationFile", "ifnull(Amount, 0) <> 0", true},
      {"STATION..tbNurseCommunicationFile", "ifnull(Amount, 0) = 0", false},
  };
  QStringList wrong;
  for (const auto& l : lines) {
    const QString stay = QLatin1String(l.table) == QLatin1String("STATION..tbRRPackageItem") ? QStringLiteral("''")
                                                                                             : QStringLiteral("IDNum");
    for (auto rs = conn->Execute(QStringLiteral("SELECT RevenueID, ItemID, Description, Quantity, Amount, %3 FROM %1 "
                                                "WHERE %2")
                                     .arg(QLatin1String(l.table), QLatin1String(l.where), stay));
         !rs->Eof(); rs->MoveNext()) {
      const QString k = key(rs->Fields(0).Value(), rs->Fields(1).Value());
      if (!catalogued.contains(k.section(QLatin1Char('|'), 0, 0))) continue;
      const QString description = rs->Fields(2).Value().toString().trimmed();
      const QString line = QStringLiteral("%1 %6: %2 %3 x%4 = %5")
                               .arg(QLatin1String(l.table), k, description, rs->Fields(3).Value().toString(),
                                    rs->Fields(4).Value().toString(), rs->Fields(5).Value().toString());
      const auto found = catalogue.constFind(k);
      if (found == catalogue.cend()) {
        wrong << line + QStringLiteral(" (no such code)");
        continue;
      }
      const bool named =
          description.compare(found->description, Qt::CaseInsensitive) == 0 ||
          description.compare(found->description + QStringLiteral(" (RETURNED)"), Qt::CaseInsensitive) == 0;
      if (!named) wrong << line + QStringLiteral(" (the catalogue: %1)").arg(found->description);
      const double quantity = rs->Fields(3).Value().toDouble();
      if (!l.priced || found->prices.isEmpty() || quantity == 0) continue;
      const double unit = std::abs(rs->Fields(4).Value().toDouble() / quantity);
      const QString id = rs->Fields(5).Value().toString();
      // A stay's line at the price of its rate letter (or an HMO's); a package's at any.
      QList<double> prices = found->prices;
      if (!id.isEmpty()) {
        const int letter = id.endsWith(QLatin1Char('B')) ? 0 : letterOf.value(id, 0);
        prices = found->prices.mid(letter, 1) + found->prices.mid(found->prices.size() - hmo.value(k));
      }
      const bool priced =
          std::any_of(prices.cbegin(), prices.cend(), [unit](double p) { return std::abs(p - unit) < 0.005; });
      if (!priced) wrong << line + QStringLiteral(" (not a price of the catalogue's)");
    }
  }
  wrong.removeDuplicates();
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
}

// The discharge notices hold on the demo's first day: ordered and noticed
// during the stay and not after now, cleared after the notice, and a bill good
// up to a time still ahead (past it the bill would be made again).
TEST_F(DemoStationTest, DischargeNoticesHoldOnTheFirstDay) {
  const QDateTime now = engine::Clock::now();
  QStringList wrong;
  for (auto rs = conn->Execute(
           QStringLiteral("SELECT N.IDNUM, N.Noticedate, N.OrderedDate, N.BillUpTo, N.ClearDate, "
                          "ifnull(P.AdmissionDate, O.AdmissionDate) FROM STATION..TBNURSEDISCHARGENOTICE N "
                          "LEFT JOIN PATIENT_DATA..tbPatient P ON P.IDNum = N.IDNUM "
                          "LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IDNum = N.IDNUM"));
       !rs->Eof(); rs->MoveNext()) {
    const QString id = rs->Fields(0).Value().toString();
    const QVariant noticed = rs->Fields(1).Value(), ordered = rs->Fields(2).Value(), upTo = rs->Fields(3).Value(),
                   cleared = rs->Fields(4).Value();
    const QDateTime admitted = rs->Fields(5).Value().toDateTime();
    auto during = [&](const QVariant& v) {
      return v.isNull() || (v.toDateTime() >= admitted && v.toDateTime() <= now);
    };
    if (!admitted.isValid()) wrong << id + QStringLiteral(": no such stay");
    if (!during(noticed)) wrong << id + QStringLiteral(": noticed ") + noticed.toString();
    if (!during(ordered)) wrong << id + QStringLiteral(": ordered ") + ordered.toString();
    if (!noticed.isNull() && !ordered.isNull() && noticed.toDateTime() < ordered.toDateTime())
      wrong << id + QStringLiteral(": noticed before it was ordered");
    if (!cleared.isNull() && (!during(cleared) || (!noticed.isNull() && cleared.toDateTime() < noticed.toDateTime())))
      wrong << id + QStringLiteral(": cleared ") + cleared.toString();
    // Good through the rest of the first day, whenever in the day the station was made.
    if (!upTo.isNull() && upTo.toDateTime() < now.addSecs(12 * 3600))
      wrong << id + QStringLiteral(": good up to ") + upTo.toString();
  }
  EXPECT_EQ(wrong, QStringList());
}

// A blood pressure on file is a systolic over a diastolic value.
TEST_F(DemoStationTest, EveryBloodPressureIsComplete) {
  const QRegularExpression complete(QStringLiteral("^[0-9]{2,3}/[0-9]{2,3}$"));
  QStringList wrong;
  for (auto rs = conn->Execute(QStringLiteral("SELECT IDNum, BloodPressure FROM STATION..tbNurseVitalSigns"));
       !rs->Eof(); rs->MoveNext())
    if (!complete.match(rs->Fields(1).Value().toString()).hasMatch())
      wrong << rs->Fields(0).Value().toString() + QStringLiteral(": ") + rs->Fields(1).Value().toString();
  EXPECT_EQ(wrong, QStringList());
}

// A laboratory result that is a number is kept as one, and a normal range
// "low - high" as its two edges: the exam's graph draws the number and its
// band from them, and lists a line without one as "not a number".
TEST_F(DemoStationTest, EveryLaboratoryResultThatIsANumberIsKeptAsOne) {
  QStringList wrong;
  for (auto rs = conn->Execute(QStringLiteral("SELECT RequestNum, Test, Result, ResultValue, NormalValue, NormalLow, "
                                              "NormalHigh FROM LABORATORY..tbLabResultLine"));
       !rs->Eof(); rs->MoveNext()) {
    const QString line = rs->Fields(0).Value().toString() + QStringLiteral(" ") + rs->Fields(1).Value().toString();
    bool number = false;
    const double value = rs->Fields(2).Value().toString().toDouble(&number);
    if (number != !rs->Fields(3).Value().isNull() || (number && rs->Fields(3).Value().toDouble() != value))
      wrong << line + QStringLiteral(": ") + rs->Fields(2).Value().toString();
    const QStringList range = rs->Fields(4).Value().toString().split(QStringLiteral(" - "));
    bool low = false, high = false;
    const double lowValue = range.size() == 2 ? range[0].toDouble(&low) : 0;
    const double highValue = range.size() == 2 ? range[1].toDouble(&high) : 0;
    const bool ranged = low && high;
    if (ranged != !rs->Fields(5).Value().isNull() || ranged != !rs->Fields(6).Value().isNull() ||
        (ranged && (rs->Fields(5).Value().toDouble() != lowValue || rs->Fields(6).Value().toDouble() != highValue)))
      wrong << line + QStringLiteral(": ") + rs->Fields(4).Value().toString();
  }
  EXPECT_EQ(wrong, QStringList());
}

// What the pharmacy issued to a patient still in the hospital is on his
// list of medicines, or fills a request of his that the list takes in,
// under the number the issue bears; and what it processed of his requests
// it issued: so the administered medicines list every medicine he was
// given, with its postings. (Medicines posted on the
// station's own charge slips, "C...R", are charges, not issues.)
TEST_F(DemoStationTest, EveryMedicineIssuedIsOnThePatientsListOfMedicines) {
  auto list = [this](const QString& sql) {
    QStringList rows;
    for (auto rs = conn->Execute(sql); !rs->Eof(); rs->MoveNext()) {
      QStringList cells;
      for (int i = 0; i < rs->FieldCount(); ++i) cells << rs->Fields(i).Value().toString();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  };
  const QString stillIn = QStringLiteral(
      "(EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.IDNum = %1 AND P.DischargeDate IS NULL) "
      "OR EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.IDNum = %1 AND O.DischargeDate IS NULL))");
  EXPECT_EQ(list(QStringLiteral("SELECT K.IDNum, K.ItemId, K.Refnum FROM INVENTORY..tbInvStockcard K "
                                "WHERE K.LocationID = '20' AND ifnull(K.TransType, '') = '' "
                                "AND NOT (K.Refnum LIKE 'C%' AND K.Refnum LIKE '%R') AND ") +
                 stillIn.arg(QStringLiteral("K.IDNum")) +
                 QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM STATION..tbNursePatientMedicines M "
                                "WHERE M.Requestnum = K.RequestNum AND M.IDNum = K.IDNum AND M.DrugID = K.ItemId) "
                                "AND NOT EXISTS (SELECT 1 FROM STATION..tbNurseCommunicationFile C "
                                "WHERE C.Requestnum = K.RequestNum AND C.IDNum = K.IDNum AND C.ItemID = K.ItemId "
                                "AND C.RevenueID = 'PH' AND C.RecordStatus = 'X')")),
            QStringList());
  EXPECT_EQ(list(QStringLiteral("SELECT C.IDNum, C.ItemID, C.Requestnum FROM STATION..tbNurseCommunicationFile C "
                                "WHERE C.RevenueID = 'PH' AND C.RecordStatus = 'X' AND ") +
                 stillIn.arg(QStringLiteral("C.IDNum")) +
                 QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM INVENTORY..tbInvStockcard K "
                                "WHERE K.RequestNum = C.Requestnum AND ifnull(K.TransType, '') = '')")),
            QStringList());
}

}  // namespace
