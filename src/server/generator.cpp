/*
 * Fills a station database with repeatable demo data: code tables, doctors, companies, patients,
 * rooms, admissions, out-patient visits and nurse users, then inventory, charge lines, vital
 * signs, results and notes from the other generators. GenerateStation runs it all in one
 * transaction with statement logging off. Generator::run fixes the order, since admissions need
 * the doctors, companies, patients and rooms made before them. Every random choice comes from a
 * seeded Random, so a seed on the same starting database and clock gives the same rows. The
 * returned GeneratedStation lists the ids made, sorted by state, with each user's plain access
 * code.
 */
#include "server/generator.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/security/encryption.h"
#include "server/generator_catalogues.h"

namespace server {

namespace {

// splitmix64: the same numbers for a seed on every platform and library, which
// std::uniform_int_distribution does not promise.
class Random {
 public:
  // The whole generator is this one 64-bit state; next() advances it by a fixed step and mixes the
  // result, so equal seeds give equal sequences.
  explicit Random(quint64 seed) : state_(seed) {}
  quint64 next() {
    quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Reduces modulo n: n of 0 or less gives 0, otherwise the result is 0 to n-1, e.g. below(4) on a
  // draw of 10 gives 2.
  int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
  // Inclusive at both ends: between(13, 92) calls below(80) and gives 13 to 92.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // Keeps the top 53 bits as a fraction in [0, 1), so chance(0) is never true and chance(1) always
  // is.
  bool chance(double p) { return double(next() >> 11) / double(1ull << 53) < p; }
  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(int(N))];
  }

 private:
  quint64 state_;
};

const char* const kLastNames[] = {
    "SANTOS",      "REYES",      "CRUZ",    "BAUTISTA",   "OCAMPO",   "GARCIA",  "MENDOZA",  "TORRES",   "TOMAS",
    "ANDRADA",     "CASTILLO",   "FLORES",  "VILLANUEVA", "RAMOS",    "CASTRO",  "RIVERA",   "AQUINO",   "NAVARRO",
    "SALAZAR",     "MERCADO",    "AGUILAR", "PASCUAL",    "SANTIAGO", "DOMINGO", "GONZALES", "LOPEZ",    "DE LEON",
    "DEL ROSARIO", "SORIANO",    "VALDEZ",  "GUTIERREZ",  "MORALES",  "DIZON",   "MANALO",   "SALVADOR", "ESTRADA",
    "MAGBANUA",    "PANGILINAN", "LACSON",  "TAN",        "LIM",      "CHUA",    "GO",       "SY",       "O'NEAL"};
const char* const kMaleNames[] = {"JOSE",    "JUAN",  "ANTONIO", "PEDRO",  "MANUEL", "RICARDO", "EDUARDO",
                                  "ROBERTO", "MARIO", "RAMON",   "CARLOS", "MIGUEL", "PAOLO",   "RAFAEL",
                                  "GABRIEL", "MARK",  "JOHN",    "DANIEL", "NOEL",   "ARNEL",   "ROLANDO"};
const char* const kFemaleNames[] = {"MARIA",  "ANA",      "ROSARIO", "CARMEN",  "TERESITA", "JOSEFINA", "LUZ",
                                    "ELENA",  "CRISTINA", "MARICEL", "JOCELYN", "GRACE",    "PATRICIA", "ANGELICA",
                                    "SHEILA", "KRISTINE", "MAY",     "JOY",     "LIZA",     "DIANA",    "ERLINDA"};
const char* const kStreets[] = {"Mabini Street",    "Rizal Avenue",     "Luna Road",        "Del Pilar Street",
                                "Bonifacio Street", "Quezon Boulevard", "Aguinaldo Street", "Burgos Street",
                                "Jacinto Street",   "Magsaysay Avenue"};
const char* const kBarangays[] = {"Poblacion", "San Roque", "Santa Cruz", "Bagong Silang", "Malinis", "Riverside"};
const char* const kCities[] = {"Port Mira", "San Isidro", "Santa Lucia", "Bayview", "Mabuhay"};
const char* const kBloodTypes[] = {"O+", "O-", "A+", "A-", "B+", "B-", "AB+", "AB-", ""};
const char* const kDiagnoses[] = {"ACUTE APPENDICITIS",
                                  "CHOLELITHIASIS",
                                  "INGUINAL HERNIA",
                                  "UTERINE MYOMA",
                                  "FRACTURE, RADIUS",
                                  "CATARACT, LEFT EYE",
                                  "BENIGN PROSTATIC HYPERPLASIA",
                                  "THYROID NODULE",
                                  "PERFORATED PEPTIC ULCER",
                                  "BREAST MASS, RIGHT",
                                  "CHRONIC TONSILLITIS",
                                  "HEMORRHOIDS",
                                  "LIPOMA, BACK",
                                  "PREGNANCY UTERINE, TERM, CESAREAN SECTION"};
const char* const kComplaints[] = {"ABDOMINAL PAIN",          "FEVER",       "VOMITING",    "BLURRED VISION",
                                   "DIFFICULTY OF URINATION", "NECK MASS",   "BREAST LUMP", "SORE THROAT",
                                   "RECTAL BLEEDING",         "LABOR PAINS", "INJURY, FALL"};
const char* const kProcedures[] = {"APPENDECTOMY",   "CHOLECYSTECTOMY",
                                   "HERNIORRHAPHY",  "HYSTERECTOMY",
                                   "OPEN REDUCTION", "PHACOEMULSIFICATION",
                                   "TURP",           "THYROIDECTOMY",
                                   "GRAHAM PATCH",   "EXCISION BIOPSY",
                                   "TONSILLECTOMY",  "HEMORRHOIDECTOMY",
                                   "EXCISION",       "LOW SEGMENT CESAREAN SECTION"};
const char* const kSpecializations[] = {"SURGERY",     "ANESTHESIOLOGY", "INTERNAL MEDICINE", "OBSTETRICS-GYNECOLOGY",
                                        "ORTHOPEDICS", "OPHTHALMOLOGY",  "UROLOGY",           "PEDIATRICS",
                                        "ENT"};
const char* const kCompanies[] = {"PACIFIC HEALTH CARE (HMO)",
                                  "MEDICARD PHILIPPINES",
                                  "INTELLICARE",
                                  "MAXICARE HEALTHCARE",
                                  "RIVERSIDE ELECTRIC COOPERATIVE",
                                  "PORT MIRA CITY GOVERNMENT",
                                  "BAYVIEW SHIPPING LINES",
                                  "SAN ISIDRO RURAL BANK",
                                  "ASIAN LIFE INSURANCE",
                                  "VALUECARE",
                                  "GOLDEN HARVEST MILLS",
                                  "MABUHAY TELECOMS"};

// An id and its description, one row of a two-column code table; the tables below feed
// catalogues() and the random picks.
struct Code {
  const char* id;
  const char* description;
};
const Code kStations[] = {{"RR", "RECOVERY ROOM"},        {"2F", "SECOND FLOOR WARD"}, {"3F", "THIRD FLOOR WARD"},
                          {"ICU", "INTENSIVE CARE UNIT"}, {"OR", "OPERATING ROOM"},    {"ER", "EMERGENCY ROOM"}};
const Code kRoomClasses[] = {
    {"A", "PRIVATE"}, {"B", "SEMI-PRIVATE"}, {"C", "WARD"}, {"D", "SUITE"}, {"E", "INTENSIVE CARE"}};
const Code kCivilStatuses[] = {{"S", "SINGLE"}, {"M", "MARRIED"}, {"W", "WIDOWED"}, {"X", "SEPARATED"}, {"C", "CHILD"}};
const Code kHowAdmitted[] = {
    {"ER", "EMERGENCY ROOM"}, {"WI", "WALK-IN"}, {"TR", "TRANSFER"}, {"OR", "DIRECT FROM OR"}, {"RF", "REFERRAL"}};
const Code kNationalities[] = {{"FIL", "FILIPINO"}, {"AME", "AMERICAN"}, {"CHI", "CHINESE"}, {"JAP", "JAPANESE"}};
const Code kReligions[] = {{"RC", "ROMAN CATHOLIC"},
                           {"INC", "IGLESIA NI CRISTO"},
                           {"ISL", "ISLAM"},
                           {"PRO", "PROTESTANT"},
                           {"BUD", "BUDDHIST"}};
const Code kDiets[] = {{"NPO", "NOTHING PER ORAL"},  {"REG", "REGULAR DIET"}, {"SOF", "SOFT DIET"},
                       {"CLD", "CLEAR LIQUID DIET"}, {"DM", "DIABETIC DIET"}, {"LSL", "LOW SALT, LOW FAT DIET"}};

// The department flags of an admission, in column order.
const char* const kOkeyColumns[] = {"OkeyLab", "OkeyXray", "OkeyUltra", "OkeyPH", "OkeyCS", "OkeyCT",
                                    "OkeyPT",  "OkeyHS",   "OkeyRTS",   "OkeyNU", "OkeyAU", "OkeyRR"};
// Twelve; the tbPatient2 insert in admissions() has one placeholder per column and the cash-basis
// picks draw indexes below it.
constexpr int kOkeyCount = int(std::size(kOkeyColumns));

// Turns the Latin-1 literals of the tables above into QString.
QString L(const char* text) { return QString::fromLatin1(text); }

// The end of a stay that is still open: after any "now" a station is made for.
const QDateTime kStillIn(QDate(9999, 12, 31), QTime(0, 0));

struct Body {
  int height;  // cm
  int weight;  // kg
};

// A height and weight that fit a patient's age (whole years) and sex, from
// two draws of 0 to 999. Adults stand about 153 cm (women) or 165 cm (men),
// give or take 9, a little less past 70, with a body-mass index of 18.5 to
// 31; children grow from about 62 cm in their first year and are lighter
// for their height.
Body BodyOf(int age, bool male, int heightDraw, int weightDraw) {
  const double adult = male ? 165 : 153;
  double median = adult;
  // The median height by age: 62 cm under one year, 80 cm at one growing 6 cm a year (104 cm at
  // five), then a straight line from 146 cm at twelve to the adult height at eighteen (a boy of
  // fifteen: 146 + 19 × 3 / 6 = 155.5).
  if (age < 1)
    median = 62;
  else if (age <= 12)
    median = 80 + 6.0 * (age - 1);
  else if (age < 18)
    median = 146 + (adult - 146) * (age - 12) / 6.0;
  else if (age > 70)
    median = adult - 3;
  // Children vary by 6% of their median, adults by a fixed 9 cm either side.
  const double spread = age < 18 ? 0.06 * median : 9;
  // A draw of 0 gives the median minus the spread, 999 the median plus it; a man of 40 with draw
  // 999 is 165 + 9 = 174 cm.
  const double height = median + spread * (heightDraw / 999.0 * 2 - 1);
  // Children get a body-mass index of 14 to 19, adults 18.5 to 31, spread evenly over the weight
  // draw.
  const double bmi = age < 18 ? 14 + 5 * (weightDraw / 999.0) : 18.5 + 12.5 * (weightDraw / 999.0);
  const double metres = height / 100;
  // Weight is the index times the height in metres squared, rounded and at least 3 kg; the 174 cm
  // man with weight draw 0 gets 18.5 × 1.74² ≈ 56 kg.
  return {int(std::lround(height)), std::max(3, int(std::lround(bmi * metres * metres)))};
}

class Generator {
 public:
  // Derives the two streams' starting states from the seed by two different mixes, so extra
  // patients come from a stream apart from rnd_.
  Generator(ado::Connection& conn, const GeneratorOptions& o)
      : conn_(conn),
        o_(o),
        rnd_(quint64(o.seed) * 0x100000001B3ull + 0x2545F4914F6CDD1Dull),
        extraPatients_(quint64(o.seed) * 0x9E3779B97F4A7C15ull + 0x5851F42D4C957F2Dull) {
    // Uses the engine clock when the options give no valid time, then drops the milliseconds so
    // every time derived from now_ is in whole seconds.
    now_ = o.now.isValid() ? o.now : engine::Clock::now();
    now_ = now_.addMSecs(-now_.time().msec());
  }

  GeneratedStation run() {
    catalogues();
    GenerateCatalogues(conn_, {o_.seed, o_.catalogueItems});
    doctors();
    companies();
    patients();
    // Rooms are sized from the admissions planned to stay in, so the beds exist before
    // admissions() hands them out.
    const int inHouse = plannedInHouse();
    rooms(inHouse);
    admissions();
    outpatients();
    users();
    GenerateInventory(conn_, o_, out_);
    // Adds this run's in-house admissions to each room's Occupied count; freeBeds() read the
    // counts before any of them, so a later run starts from the beds left.
    for (auto it = occupied_.cbegin(); it != occupied_.cend(); ++it) {
      conn_.Execute(
          QStringLiteral("UPDATE BUILD_FILE..tbCoRoom SET Occupied = ifnull(Occupied,0) + ? WHERE RoomID = ?"),
          {it.value(), it.key()});
    }
    // out_ is moved out, so a Generator gives its lists once.
    return std::move(out_);
  }

 private:
  // Table and key are spliced into the SQL text and only the value is bound, so both must be fixed
  // names.
  bool exists(const QString& table, const QString& key, const QString& value) {
    auto rs = conn_.Execute(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, key), {value});
    return !rs->Eof();
  }

  template <size_t N>
  void codeTable(const QString& table, const QString& key, const QString& text, const Code (&codes)[N]) {
    // Inserts only the codes not yet present, so running over a filled database adds nothing
    // twice.
    for (const Code& c : codes) {
      if (exists(table, key, L(c.id))) continue;
      conn_.Execute(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(table, key, text),
                    {L(c.id), L(c.description)});
    }
  }

  void catalogues() {
    // Stations are done apart from codeTable because their rows also need Status 'A'.
    for (const Code& c : kStations) {
      if (exists(QStringLiteral("BUILD_FILE..tbCoStation"), QStringLiteral("StationID"), L(c.id))) continue;
      conn_.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Description, Status) "
                                   "VALUES (?, ?, 'A')"),
                    {L(c.id), L(c.description)});
    }
    codeTable(QStringLiteral("BUILD_FILE..tbCoRoomClass"), QStringLiteral("RoomClassID"), QStringLiteral("Description"),
              kRoomClasses);
    codeTable(QStringLiteral("BUILD_FILE..tbCoCivilStatus"), QStringLiteral("CivilStatusID"),
              QStringLiteral("Description"), kCivilStatuses);
    codeTable(QStringLiteral("BUILD_FILE..tbCoHowAdmitted"), QStringLiteral("HowAdmittedID"),
              QStringLiteral("Description"), kHowAdmitted);
    codeTable(QStringLiteral("BUILD_FILE..tbCoNationality"), QStringLiteral("NationalityID"),
              QStringLiteral("Description"), kNationalities);
    codeTable(QStringLiteral("BUILD_FILE..tbCoReligion"), QStringLiteral("ReligionID"), QStringLiteral("Description"),
              kReligions);
    codeTable(QStringLiteral("BUILD_FILE..tbCoDiet"), QStringLiteral("DietID"), QStringLiteral("Diet"), kDiets);
  }

  void doctors() {
    // At least five doctors, numbered D0001 upward.
    const int n = std::max(o_.doctors, 5);
    for (int i = 1; i <= n; ++i) {
      const QString id = QStringLiteral("D%1").arg(i, 4, 10, QLatin1Char('0'));
      out_.doctors << id;
      // An existing doctor stays in the list but draws no numbers, so a second run over the same
      // database uses rnd_ differently than the first.
      if (exists(QStringLiteral("BUILD_FILE..tbCoDoctor"), QStringLiteral("DoctorID"), id)) continue;
      const bool male = rnd_.chance(0.5);
      conn_.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                   "Specialization, Status) VALUES (?, ?, ?, ?, ?, 'A')"),
                    {id, L(rnd_.pick(kLastNames)), L(male ? rnd_.pick(kMaleNames) : rnd_.pick(kFemaleNames)),
                     L(rnd_.pick(kLastNames)), L(rnd_.pick(kSpecializations))});
    }
  }

  void companies() {
    const int n = std::max(o_.companies, 3);
    for (int i = 1; i <= n; ++i) {
      const QString id = QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'));
      out_.companies << id;
      if (exists(QStringLiteral("BUILD_FILE..TBCOCOMPANY"), QStringLiteral("ACCOUNTNUM"), id)) continue;
      // Names cycle through the list and gain their number once it runs out: with twelve names,
      // C0013 gets the first name plus " 13".
      QString name = L(kCompanies[(i - 1) % int(std::size(kCompanies))]);
      if (i > int(std::size(kCompanies))) name += QStringLiteral(" %1").arg(i);
      conn_.Execute(
          QStringLiteral("INSERT INTO BUILD_FILE..TBCOCOMPANY (ACCOUNTNUM, COMPANY, CompanyType) "
                         "VALUES (?, ?, ?)"),
          {id, name, name.contains(QStringLiteral("HMO")) || i <= 4 ? QStringLiteral("H") : QStringLiteral("C")});
    }
  }

  void patients() {
    const int stays = o_.admissions + o_.outpatients;
    // Without a set count, about four patients per five stays: 10 stays give (40 + 4) / 5 = 8, no
    // stays still give one.
    const int n = o_.patients > 0 ? o_.patients : std::max(1, (stays * 4 + 4) / 5);
    out_.hospitalNumbers.reserve(n);
    for (int i = 0; i < n; ++i) addPatient(rnd_);
  }

  // One more patient, numbered after the last, drawn from `rnd`.
  QString addPatient(Random& rnd) {
    const QString sql = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, CivilStatusID, "
        "BirthDate, BirthPlace, NationalityID, ReligionID, BloodType, Street, Barangay, City, Province, ZipCode, "
        "SpouseName, FatherName, MotherName, AccountNum, SeniorCitizen, CreatedOn) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RIVERSIDE', ?, ?, ?, ?, ?, ?, ?)");
    const QString sql2 = QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster2 (Hospnum, Philhealth) VALUES (?, ?)");
    // Numbers run on from firstHospitalNumber by the count made so far, extra patients included,
    // so every number made is new.
    const QString hosp = QString::number(o_.firstHospitalNumber + int(out_.hospitalNumbers.size()));
    const bool male = rnd.chance(0.5);
    // About 8% are children of 0 to 12, the rest 13 to 92.
    const int age = rnd.chance(0.08) ? rnd.between(0, 12) : rnd.between(13, 92);
    // Birth falls 1 to 360 days before the age's anniversary, so the whole years since birth match
    // the age drawn.
    const QDate birth = now_.date().addYears(-age).addDays(-rnd.between(1, 360));
    const QString last = L(rnd.pick(kLastNames));
    // Children under 13 are "C"; others draw from the first four civil statuses, so only "M" gets
    // a spouse's name.
    const QString civil = age < 13 ? QStringLiteral("C") : L(kCivilStatuses[rnd.below(4)].id);
    const QString city = L(rnd.pick(kCities));
    conn_.Execute(sql, {hosp,
                        last,
                        L(male ? rnd.pick(kMaleNames) : rnd.pick(kFemaleNames)),
                        rnd.chance(0.1) ? QString() : L(rnd.pick(kLastNames)),
                        male ? QStringLiteral("M") : QStringLiteral("F"),
                        civil,
                        engine::StoreDateTime(QDateTime(birth, QTime(0, 0))),
                        L(rnd.pick(kCities)),
                        L(kNationalities[rnd.chance(0.92) ? 0 : rnd.below(4)].id),
                        L(rnd.pick(kReligions).id),
                        L(rnd.pick(kBloodTypes)),
                        QStringLiteral("%1 %2").arg(rnd.between(1, 250)).arg(L(rnd.pick(kStreets))),
                        L(rnd.pick(kBarangays)),
                        city,
                        QString::number(4100 + rnd.below(40)),
                        civil == QLatin1String("M") ? L(rnd.pick(kFemaleNames)) + QLatin1Char(' ') + last : QString(),
                        L(rnd.pick(kMaleNames)) + QLatin1Char(' ') + last,
                        L(rnd.pick(kFemaleNames)) + QLatin1Char(' ') + L(rnd.pick(kLastNames)),
                        hosp,
                        age >= 60 ? 1 : 0,
                        engine::StoreDateTime(now_.addDays(-rnd.between(30, 3000)))});
    // Draws 0 to 9: 0 to 4 get a tbMaster2 row with "1", 5 to 7 a row with "0", 8 and 9 none.
    const int phic = rnd.below(10);
    if (phic < 8) conn_.Execute(sql2, {hosp, phic < 5 ? QStringLiteral("1") : QStringLiteral("0")});
    out_.hospitalNumbers << hosp;
    // Kept so admissions() can give heights and weights fitting the patient's age and sex.
    people_.insert(hosp, {age, male});
    return hosp;
  }

  int plannedInHouse() const {
    // Admissions not discharged, rounded up, plus one: 40 admissions with a share of 0.5 plan 21.
    const double share = std::clamp(1.0 - o_.dischargedShare, 0.0, 1.0);
    return int(std::ceil(o_.admissions * share)) + 1;
  }

  void rooms(int inHouse) {
    // Recovery-room beds first, then ward rooms on the other stations.
    const int wanted = o_.rooms > 0 ? o_.rooms : std::max(16, inHouse / 2 + 8);
    struct Plan {
      QString id, station, roomClass;
      int beds;
      double rate;
    };
    QVector<Plan> plans;
    const int rr = std::min(wanted, 8);
    for (int i = 1; i <= rr; ++i) {
      // Up to eight recovery-room rooms RR-01 to RR-08, classes cycling A, B, C with 1, 2 and 4
      // beds.
      const QString cls = L(kRoomClasses[(i - 1) % 3].id);
      plans.push_back({QStringLiteral("RR-%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("RR"), cls,
                       cls == QLatin1String("C")   ? 4
                       : cls == QLatin1String("B") ? 2
                                                   : 1,
                       0});
    }
    const char* const wards[] = {"2F", "3F", "ICU"};
    // The remaining rooms go round 2F, 3F and ICU, each station's rooms numbered from 1.
    for (int i = 0; int(plans.size()) < wanted; ++i) {
      const QString station = L(wards[i % 3]);
      const int number = i / 3 + 1;
      QString cls;
      if (station == QLatin1String("ICU"))
        cls = QStringLiteral("E");
      else
        cls = L(kRoomClasses[(number % 7 == 0) ? 3 : number % 3].id);
      const QString id = station == QLatin1String("ICU")
                             ? QStringLiteral("ICU-%1").arg(number, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("%1%2").arg(station.left(1)).arg(number, 2, 10, QLatin1Char('0'));
      plans.push_back({id, station, cls, cls == QLatin1String("C") ? 6 : cls == QLatin1String("B") ? 2 : 1, 0});
    }
    for (Plan& p : plans) {
      static const QHash<QString, double> rates = {{QStringLiteral("A"), 3500},
                                                   {QStringLiteral("B"), 2200},
                                                   {QStringLiteral("C"), 1200},
                                                   {QStringLiteral("D"), 6500},
                                                   {QStringLiteral("E"), 8000}};
      // The daily rate by class, 1500 for a class the table lacks.
      p.rate = rates.value(p.roomClass, 1500);
      out_.rooms << p.id;
      // An existing room keeps its row but still counts in out_.rooms.
      if (exists(QStringLiteral("BUILD_FILE..tbCoRoom"), QStringLiteral("RoomID"), p.id)) continue;
      conn_.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, "
                                   "Occupied, Status) VALUES (?, ?, ?, ?, ?, 0, 'A')"),
                    {p.id, p.roomClass, p.station, p.rate, p.beds});
    }
  }

  QString doctor() { return out_.doctors[rnd_.below(int(out_.doctors.size()))]; }

  // The free beds of the station as it stands (a second run finds the first
  // run's patients in their beds), recovery-room beds apart from the wards'.
  void freeBeds() {
    // A null Status counts as active; rooms come in id order so the shuffle below sees the same
    // input each run.
    for (auto rs = conn_.Execute(QStringLiteral("SELECT RoomID, StationID, Beds, Occupied FROM BUILD_FILE..tbCoRoom "
                                                "WHERE ifnull(Status,'A') = 'A' ORDER BY RoomID"));
         !rs->Eof(); rs->MoveNext()) {
      const QString id = rs->value(QStringLiteral("RoomID")).toString();
      // Reserved rooms get neither beds nor a place in usable_, so no generated patient is put in
      // them.
      if (o_.reservedRooms.contains(id, Qt::CaseInsensitive)) continue;
      // A full room is still usable for discharged patients and for overflow.
      usable_ << id;
      const int free = rs->value(QStringLiteral("Beds")).toInt() - rs->value(QStringLiteral("Occupied")).toInt();
      auto& slots = rs->value(QStringLiteral("StationID")).toString() == QLatin1String("RR") ? rrBeds_ : wardBeds_;
      // One slot per free bed: a four-bed room with one occupied adds its id three times.
      for (int b = 0; b < free; ++b) slots << id;
    }
    for (auto* slots : {&rrBeds_, &wardBeds_}) {
      // Shuffles each list in place with rnd_, every order equally likely.
      for (int i = int(slots->size()) - 1; i > 0; --i) std::swap((*slots)[i], (*slots)[rnd_.below(i + 1)]);
    }
  }

  // Most patients in the house lie in the recovery room, the rest in the
  // wards; when every bed is taken the station is over capacity.
  QString bedFor() {
    // Tries the recovery room first six times in ten, the wards otherwise.
    QStringList* first = rnd_.chance(0.6) ? &rrBeds_ : &wardBeds_;
    QStringList* second = first == &rrBeds_ ? &wardBeds_ : &rrBeds_;
    if (!first->isEmpty()) return first->takeLast();
    if (!second->isEmpty()) return second->takeLast();
    // No free bed left anywhere: any usable room, beds or not.
    return anyRoom();
  }

  QString anyRoom() {
    // Falls back to every generated room when all rooms are reserved or inactive.
    const QStringList& from = usable_.isEmpty() ? out_.rooms : usable_;
    return from[rnd_.below(int(from.size()))];
  }

  // The patient of a stay from `from` to `to` (an open stay runs on past
  // now): the one drawn when he is out of the hospital all that time, else
  // the next one who is, so that nobody lies in two beds at once; when every
  // patient is in, a new one. Drawing no number here keeps the other rows of
  // a seed as they were.
  QString patientFor(int drawn, const QDateTime& from, const QDateTime& to) {
    const int n = int(out_.hospitalNumbers.size());
    const bool open = to > now_;
    // Open stays all end at kStillIn, so two always overlap and a patient holds at most one; once
    // openStays_ reaches n nobody is free for another, and the scan is skipped.
    if (!open || openStays_ < n) {
      for (int k = 0; k < n; ++k) {
        // Scans cyclically from the drawn index, so the first free patient at or after it is
        // taken.
        const QString& hosp = out_.hospitalNumbers[(drawn + k) % n];
        if (isOut(hosp, from, to)) return book(hosp, from, to);
      }
    }
    return book(addPatient(extraPatients_), from, to);
  }

  bool isOut(const QString& hosp, const QDateTime& from, const QDateTime& to) const {
    // Half-open overlap test: a stay ending at 10:00 and one starting at 10:00 do not clash.
    for (const auto& [in, out] : stays_.value(hosp))
      if (from < out && in < to) return false;
    return true;
  }

  QString book(const QString& hosp, const QDateTime& from, const QDateTime& to) {
    stays_[hosp].append({from, to});
    if (to > now_) ++openStays_;
    return hosp;
  }

  // A patient's account: the patient himself, or a guarantor company.
  QPair<QString, QString> accounts(const QString& hosp) {
    QString first = hosp;
    QString second;
    // About 40% bill a company first (30% of these with the patient second); of the rest, 10% name
    // a company second, and the others leave the second account empty.
    if (rnd_.chance(0.4)) {
      first = out_.companies[rnd_.below(int(out_.companies.size()))];
      if (rnd_.chance(0.3)) second = hosp;
    } else if (rnd_.chance(0.1)) {
      second = out_.companies[rnd_.below(int(out_.companies.size()))];
    }
    return {first, second};
  }

  QString stamp(const QDateTime& t) { return engine::StoreDateTime(t); }

  void admissions() {
    const QString sql1 = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, AccountNum, "
        "AccountNumII, RoomID, HowAdmittedID, AdmittingDr, AttendingDr1, AttendingDr2, ResultID, DispositionID, "
        "DischargedBy, DischargeDr, PharmaSeniorDiscounted, LateCharges) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)");
    QString columns;
    QString marks;
    for (const char* c : kOkeyColumns) {
      columns += QLatin1String(", ") + L(c);
      marks += QStringLiteral(", ?");
    }
    const QString sql2 = QStringLiteral(
                             "INSERT INTO PATIENT_DATA..tbPatient2 (IDNum%1, PatientsMed, PackageID, transplantID, "
                             "dialysisID, VIP, DietID, PatientClass) VALUES (?%2, ?, NULL, ?, ?, ?, ?, ?)")
                             .arg(columns, marks);
    const QString sql3 = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, AdmittingImpression, "
        "BriefHistory, PhysicalExamination, FinalDiagnosis, Procedures, Height, Weight) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    const int n = o_.admissions;
    // Each state's count rounds its share: 10 admissions at 0.3 discharged, 0.2 billed, 0.1 cash
    // basis give 3, 2 and 1, leaving 4 open.
    const int discharged = int(std::lround(n * std::clamp(o_.dischargedShare, 0.0, 1.0)));
    const int billed = int(std::lround(n * std::clamp(o_.billedShare, 0.0, 1.0)));
    const int cash = int(std::lround(n * std::clamp(o_.cashBasisShare, 0.0, 1.0)));
    // States are dealt out in a shuffled order so numbers do not reveal them.
    QVector<int> states(n, 0);  // 0 open, 1 billed, 2 cash basis, 3 discharged
    int k = 0;
    // Discharged first, then billed, then cash basis; when the shares add up past one, the later
    // states are cut short.
    for (int i = 0; i < discharged && k < n; ++i) states[k++] = 3;
    for (int i = 0; i < billed && k < n; ++i) states[k++] = 1;
    for (int i = 0; i < cash && k < n; ++i) states[k++] = 2;
    for (int i = n - 1; i > 0; --i) std::swap(states[i], states[rnd_.below(i + 1)]);

    // Read once before the loop, so this run's admissions share the beds found free at its start.
    freeBeds();
    for (int i = 0; i < n; ++i) {
      const QString id = QString::number(o_.firstAdmission + i);
      // Drawn before anything state-dependent, so the draws per admission do not vary with who
      // turns out free.
      const int drawn = rnd_.below(int(out_.hospitalNumbers.size()));
      const int state = states[i];
      const bool inHouse = state != 3;
      // In-house patients came in 1 minute to 20 days ago, discharged ones 3 to 90 days ago.
      const QDateTime admitted = inHouse ? now_.addSecs(-qint64(rnd_.between(1, 20 * 24 * 60)) * 60)
                                         : now_.addSecs(-qint64(rnd_.between(3 * 24 * 60, 90 * 24 * 60)) * 60);
      QVariant dischargeDate, billingDate, result, disposition, by, dischargeDr;
      QDateTime out = kStillIn;
      if (state == 3) {
        // A stay of 12 hours to 12 days, ended at least an hour before now.
        out = admitted.addSecs(qint64(rnd_.between(12 * 60, 12 * 24 * 60)) * 60);
        if (out > now_) out = now_.addSecs(-3600);
        dischargeDate = stamp(out);
        result = QString::number(rnd_.between(1, 4));
        disposition = QString::number(rnd_.between(1, 3));
        by = QStringLiteral("1001");
        dischargeDr = doctor();
        // 85% of discharged stays carry a billing date half an hour before discharge.
        if (rnd_.chance(0.85)) billingDate = stamp(out.addSecs(-1800));
      } else if (state == 1) {
        // Billed 1 hour to 5 days after admission, no later than a minute before now.
        QDateTime bill = admitted.addSecs(qint64(rnd_.between(60, 5 * 24 * 60)) * 60);
        if (bill > now_) bill = now_.addSecs(-60);
        billingDate = stamp(bill);
      }
      // Stays still in run to kStillIn, so the patient booked cannot be given another overlapping
      // stay.
      const QString hosp = patientFor(drawn, admitted, out);
      // Only in-house stays take a bed and count toward the room's Occupied.
      const QString room = inHouse ? bedFor() : anyRoom();
      if (inHouse) occupied_[room] += 1;
      const auto acc = accounts(hosp);
      conn_.Execute(sql1, {id, hosp, stamp(admitted), dischargeDate, billingDate, acc.first, acc.second, room,
                           L(rnd_.pick(kHowAdmitted).id), doctor(), doctor(), rnd_.chance(0.4) ? doctor() : QString(),
                           result, disposition, by, dischargeDr, state == 3 ? 0 : (rnd_.chance(0.1) ? 1 : 0)});

      // The values in sql2's column order: the id, the twelve Okey flags, then PatientsMed,
      // transplantID, dialysisID, VIP, DietID and PatientClass.
      QVariantList flags{id};
      QVector<QVariant> okey(kOkeyCount, QVariant(1));
      if (state == 2) {
        // One to four departments on cash basis, each stored as 0 or as null.
        const int count = rnd_.between(1, 4);
        // The same department can be picked twice, so fewer than count may change.
        for (int j = 0; j < count; ++j) okey[rnd_.below(kOkeyCount)] = rnd_.chance(0.5) ? QVariant(0) : QVariant();
      }
      for (const QVariant& v : okey) flags << v;
      flags << (rnd_.chance(0.05) ? 1 : 0) << (rnd_.chance(0.03) ? QStringLiteral("1") : QStringLiteral("0"))
            << QString::number(rnd_.chance(0.05) ? rnd_.between(1, 2) : 0) << (rnd_.chance(0.04) ? 1 : 0)
            << L(rnd_.pick(kDiets).id) << (rnd_.chance(0.7) ? QStringLiteral("P") : QStringLiteral("S"));
      conn_.Execute(sql2, flags);

      // One index picks diagnosis, impression and procedure; both lists hold fourteen entries, so
      // each diagnosis comes with the procedure at its position.
      const int idx = rnd_.below(int(std::size(kDiagnoses)));
      const QString complaint = L(rnd_.pick(kComplaints));
      const int heightDraw = rnd_.below(1000);
      const int weightDraw = rnd_.below(1000);
      const Person person = people_.value(hosp);
      const Body body = BodyOf(person.age, person.male, heightDraw, weightDraw);
      conn_.Execute(sql3, {id, L(kDiagnoses[idx]), complaint, L(kDiagnoses[idx]), QStringLiteral("No known allergies."),
                           QStringLiteral("Conscious, coherent, not in distress."),
                           state == 3 ? QVariant(L(kDiagnoses[idx])) : QVariant(),
                           L(kProcedures[idx % int(std::size(kProcedures))]), QString::number(body.height),
                           QString::number(body.weight)});

      out_.admissions << id;
      // Sorts each admission into exactly one of the state lists returned.
      switch (state) {
        case 0:
          out_.openAdmissions << id;
          break;
        case 1:
          out_.billedAdmissions << id;
          break;
        case 2:
          out_.cashBasisAdmissions << id;
          break;
        default:
          out_.dischargedAdmissions << id;
          break;
      }
    }
  }

  void outpatients() {
    const QString sql = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, "
        "AccountNum, AccountNumII, Doctor1, Doctor2, Doctor3, HowAdmittedID, ChiefComplaint, Diagnosis1, "
        "PatientType, RateType, PackageID, LateCharges, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, "
        "OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
    for (int i = 0; i < o_.outpatients; ++i) {
      // Out-patient ids are numbered from firstOutPatient with a trailing "B".
      const QString id = QString::number(o_.firstOutPatient + i) + QLatin1Char('B');
      const int drawn = rnd_.below(int(out_.hospitalNumbers.size()));
      // Visits began 5 minutes to 10 days ago.
      const QDateTime visit = now_.addSecs(-qint64(rnd_.between(5, 10 * 24 * 60)) * 60);
      const int roll = rnd_.below(100);
      QVariant discharge, billing;
      QDateTime out = kStillIn;
      // Rolls 0 to 59 stay open, 60 to 84 are billed, 85 to 99 are billed and discharged at the
      // billing time.
      if (roll >= 60) {
        QDateTime bill = visit.addSecs(qint64(rnd_.between(30, 240)) * 60);
        if (bill > now_) bill = now_;
        billing = stamp(bill);
        if (roll >= 85) {
          discharge = billing;
          out = bill;
        }
      }
      // Undischarged visits, billed or not, run to kStillIn and so count as open stays for
      // patientFor.
      const QString hosp = patientFor(drawn, visit, out);
      const bool emergency = rnd_.chance(0.4);
      const auto acc = accounts(hosp);
      // Rate "A" when the patient is the first account, "H" when a company is.
      const QString rate = acc.first == hosp ? QStringLiteral("A") : QStringLiteral("H");
      conn_.Execute(sql, {id, hosp, stamp(visit), discharge, billing, acc.first, acc.second, doctor(),
                          rnd_.chance(0.5) ? doctor() : QString(), QString(),
                          emergency ? QStringLiteral("ER") : QStringLiteral("WI"), L(rnd_.pick(kComplaints)),
                          L(rnd_.pick(kDiagnoses)), emergency ? QStringLiteral("E") : QStringLiteral("O"), rate});
      out_.outpatients << id;
      // Sorted by the billing date alone, so a discharged visit is listed as billed.
      if (billing.isNull())
        out_.openOutpatients << id;
      else
        out_.billedOutpatients << id;
    }
  }

  void users() {
    // Thirty-two letters and digits; sizeof minus one leaves out the terminating null from the
    // draw.
    const char alphabet[] = "abcdefghijkmnpqrstuvwxyz23456789";
    for (int i = 0; i < o_.users; ++i) {
      const QString id = QString::number(o_.firstEmployee + i);
      // Existing users are skipped before any draw, and their codes are not returned.
      if (exists(QStringLiteral("STATION..tbNurseUsers"), QStringLiteral("EmployeeID"), id)) continue;
      QString code;
      for (int j = 0, len = rnd_.between(5, 8); j < len; ++j)
        code += QLatin1Char(alphabet[rnd_.below(int(sizeof(alphabet)) - 1)]);
      const bool male = rnd_.chance(0.3);
      const QString first = L(male ? rnd_.pick(kMaleNames) : rnd_.pick(kFemaleNames));
      const QString middle = L(rnd_.pick(kLastNames));
      const QString last = L(rnd_.pick(kLastNames));
      const QString initial = first.left(1) + middle.left(1) + last.left(1);
      const QString station = rnd_.chance(0.8) ? QStringLiteral("RR") : QStringLiteral("3F");
      // The table gets the scrambled form, the returned list the plain code typed at log-in.
      const QString scrambled = modEncryption::ScrambleForStorage(code);
      conn_.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUsers (EmployeeID, LastName, FirstName, MiddleName, "
                                   "Initial, Position, StationID, AccessCode, Status) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
                    {id, last, first, middle, initial, QStringLiteral("STAFF NURSE"), station, scrambled});
      // Recovery-room nurses belong to department PACU, others to their station's code.
      conn_.Execute(QStringLiteral("INSERT INTO STATION..tbNurseUserDepartment (EmployeeID, DeptCode) VALUES (?, ?)"),
                    {id, station == QLatin1String("RR") ? QStringLiteral("PACU") : station});
      out_.users.append({id, code});
    }
  }

  ado::Connection& conn_;
  // A reference; the options must outlive the Generator, as they do inside GenerateStation.
  const GeneratorOptions& o_;
  Random rnd_;
  QDateTime now_;
  GeneratedStation out_;
  // In-house admissions per room in this run, added to tbCoRoom at the end of run().
  QHash<QString, int> occupied_;
  // Age now and sex of each patient made, for heights and weights that fit.
  struct Person {
    int age = 30;
    bool male = false;
  };
  QHash<QString, Person> people_;
  // When each patient is in the hospital, and how many stays are still open.
  QHash<QString, QList<QPair<QDateTime, QDateTime>>> stays_;
  int openStays_ = 0;
  // Patients added when every one drawn is in the hospital, from numbers of their own.
  Random extraPatients_;
  // usable_ holds active, unreserved room ids; the other two hold one id per free bed, shuffled,
  // taken from the end.
  QStringList usable_, rrBeds_, wardBeds_;
};

}  // namespace

// Makes the station's base data first; the later generators work from the ids it returns.
GeneratedStation GenerateStation(ado::Connection& conn, const GeneratorOptions& options) {
  // Thousands of inserts would flood the statement log that tests read.
  const bool logging = conn.log().enabled;
  conn.log().enabled = false;
  struct Restore {
    ado::Connection& c;
    bool was;
    // Restores logging on every exit, a throw included; declared before the transaction, it runs
    // after that is destroyed.
    ~Restore() { c.log().enabled = was; }
  } restore{conn, logging};

  // Everything below commits together or not at all.
  ado::Transaction transaction(conn);
  GeneratedStation made = Generator(conn, options).run();
  GenerateChargeLines(conn, options, made);
  GenerateVitalSigns(conn, made.admissions, options);
  GenerateRadiologyResults(conn, made.admissions, options);
  GenerateNurseNotes(conn, made.admissions, options);
  GenerateLaboratoryResults(conn, made.admissions, options);
  transaction.Commit();
  return made;
}

}  // namespace server
