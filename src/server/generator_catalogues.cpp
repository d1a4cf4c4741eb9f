/*
 * Fills the BUILD_FILE catalogues with generated rows: each of the ten department exam tables,
 * other revenue, diets, dosages and ICD codes, options.items records each. GenerateCatalogues
 * builds a Catalogues object whose run() visits the tables in a fixed order. It draws every random
 * value from one Mersenne Twister seeded from the options, so the same seed and item count repeat
 * the same rows only while that order, and the order of draws inside each record, stay as they
 * are. Each table first reads its existing keys and skips any generated code already there, so a
 * second run writes only what is missing. RatesFrom, ClassPrice and the generated exam and other
 * revenue rates all share one table of class percentages.
 */
#include "server/generator_catalogues.h"

#include <QSet>
#include <QStringList>
#include <cmath>
#include <iterator>
#include <random>

namespace server {

namespace {

// Department, table, key column and rate count of each exam table; exams() writes six rate columns
// for LB, XR and US and eight for the rest, and ExamTableOf searches this array in order.
const ExamTable kExamTables[] = {
    {"LB", "BUILD_FILE..tbCoLabExam", "LabexamID", 6},     {"XR", "BUILD_FILE..tbCoXrayExam", "XrayexamID", 6},
    {"US", "BUILD_FILE..tbCoultraExam", "UltraexamID", 6}, {"CT", "BUILD_FILE..tbCoCTExam", "CTExamID", 8},
    {"HS", "BUILD_FILE..tbCoHSExam", "HSExamID", 8},       {"NU", "BUILD_FILE..tbCoNuclearExam", "NuclearExamID", 8},
    {"PT", "BUILD_FILE..tbCoPTExam", "PTExamID", 8},       {"PA", "BUILD_FILE..tbCoRTSExam", "RTSExamID", 8},
    {"AU", "BUILD_FILE..tbCoAudioExam", "AudioExamID", 8}, {"NE", "BUILD_FILE..tbCoNeuroExam", "NeuroExamID", 8},
};

// Revenue IDs given at random to other revenue records, and returned by OtherRevenueSections.
const char* const kSections[] = {"MI", "MR", "WC", "OR", "RR", "OX", "LB", "XR",
                                 "US", "CT", "HS", "NU", "PT", "PA", "AU", "NE"};

// How each rate class prices against class A, in percent.
const int kClassPercents[] = {100, 90, 80, 125, 115, 100, 130, 120};

// The leading word is chosen by record index, not at random: record i takes kLeading[i % 4], so
// records 0, 4, 8 and so on start with SERUM.
const char* const kLeading[] = {"SERUM", "SCREENING", "STUDY", "SPECIAL"};
// The two middle words of each name are drawn at random from these, repeats allowed.
const char* const kWords[] = {"ALPHA",  "BASIC",   "CONTROL", "DIRECT",   "EXTENDED", "FOCUSED", "GENERAL",
                              "HIGH",   "INITIAL", "LIMITED", "MAJOR",    "MINOR",    "PANEL",   "PROFILE",
                              "REPEAT", "SERIAL",  "SINGLE",  "TARGETED", "UPPER",    "LOWER"};
// SectionCode values drawn at random for laboratory exams.
const char* const kLabSections[] = {"HE", "CHEM", "CM", "SE", "MB", "BB"};


// Codes "0000" to "9ZZZ", then longer ones beginning with "9": never a demo code.
QString codeOf(int n) {
  // Base 36, upper case, padded to four: 0 gives "0000", 35 gives "000Z", 36 gives "0010";
  // rightJustified does not cut longer numbers.
  QString code = QString::number(n, 36).toUpper().rightJustified(4, QLatin1Char('0'));
  // Once the number starts with a letter (from 466560, "A000") a '9' is put in front, giving
  // "9A000", so the first character is always a digit.
  if (!code.at(0).isDigit()) code = QLatin1Char('9') + code;
  return code;
}

class Catalogues {
 public:
  // Holds references to the connection and options, so it must not outlive them; the seed is
  // scrambled in 32-bit unsigned arithmetic, which wraps.
  Catalogues(ado::Connection& conn, const CatalogueOptions& o) : conn_(conn), o_(o), rnd_(o.seed * 2654435761u + 17) {}

  int run() {
    // Zero or negative items writes nothing and does not even read the existing keys.
    if (o_.items <= 0) return 0;
    // The order of the tables fixes the order of random draws; reordering them changes every later
    // record for a given seed.
    for (const ExamTable& t : kExamTables) exams(t);
    otherRevenue();
    simple(QStringLiteral("BUILD_FILE..tbCoDiet"), QStringLiteral("DietID"),
           QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks, Status) VALUES (?, ?, ?, ?)"),
           [this](int i, const QString& code) {
             return QVariantList{code, name(i, QStringLiteral("DIET")), QStringLiteral("Generated diet %1").arg(i + 1),
                                 status(i)};
           });
    simple(
        QStringLiteral("BUILD_FILE..tbCoDosage"), QStringLiteral("DosageID"),
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency, Status) VALUES (?, ?, ?, ?)"),
        [this](int i, const QString& code) {
          // Frequency is a whole number from 1 to 6, stored as a double.
          return QVariantList{code, name(i, QStringLiteral("DOSAGE")), double(1 + pick(6)), status(i)};
        });
    simple(QStringLiteral("BUILD_FILE..tbCoICD"), QStringLiteral("ICDCode"),
           QStringLiteral("INSERT INTO BUILD_FILE..tbCoICD (ICDCode, Description, Status) VALUES (?, ?, ?)"),
           [this](int i, const QString& code) {
             return QVariantList{code, name(i, QStringLiteral("CONDITION")), status(i)};
           });
    // Counts only inserted rows, not skipped codes.
    return written_;
  }

 private:
  // Remainder of a 32-bit draw; n must be positive.
  int pick(int n) { return int(rnd_() % quint32(n)); }

  // "<leading word> <word> <word> <kind> <n>": one in four names begins with each leading word.
  QString name(int i, const QString& kind) {
    // The record number is i + 1, so record 0 of the diets could read "SERUM MINOR PANEL DIET 1".
    return QStringLiteral("%1 %2 %3 %4 %5")
        .arg(QString::fromLatin1(kLeading[i % int(std::size(kLeading))]), QString::fromLatin1(kWords[pick(int(std::size(kWords)))]),
             QString::fromLatin1(kWords[pick(int(std::size(kWords)))]), kind)
        .arg(i + 1);
  }
  // Every fortieth record is inactive, never one of the first leading word.
  static QString status(int i) { return i % 40 == 3 ? QStringLiteral("I") : QStringLiteral("A"); }

  // Keys are trimmed and upper-cased before they are compared with codeOf's upper-case codes, so
  // padded or lower-case keys in the table still count as taken.
  QSet<QString> existing(const QString& table, const QString& key) {
    QSet<QString> codes;
    for (auto rs = conn_.Execute(QStringLiteral("SELECT %1 FROM %2").arg(key, table)); !rs->Eof(); rs->MoveNext())
      codes.insert(rs->Fields(0).toString().trimmed().toUpper());
    return codes;
  }

  template <class Values>
  void simple(const QString& table, const QString& key, const QString& insert, Values values) {
    // The set is read once before the loop; rows written during the loop are not added to it.
    const QSet<QString> taken = existing(table, key);
    for (int i = 0; i < o_.items; ++i) {
      const QString code = codeOf(i);
      if (taken.contains(code)) continue;
      // values gets the index and code and must return one value per placeholder of insert, in
      // column order.
      conn_.Execute(insert, values(i, code));
      ++written_;
    }
  }

  void exams(const ExamTable& t) {
    const QString table = QString::fromLatin1(t.table);
    // Department codes are compared exactly here, unlike ExamTableOf's trimmed, case-insensitive
    // match.
    const bool lab = QLatin1String(t.dept) == QLatin1String("LB");
    const bool quantities =
        lab || QLatin1String(t.dept) == QLatin1String("XR") || QLatin1String(t.dept) == QLatin1String("US");
    QStringList columns{QString::fromLatin1(t.code), QStringLiteral("Description"), QStringLiteral("Status"), QStringLiteral("Common")};
    if (lab) columns << QStringLiteral("SectionCode") << QStringLiteral("stat");
    if (quantities)
      columns << QStringLiteral("Isprocedure") << QStringLiteral("Openquantity") << QStringLiteral("MaxQty");
    // Rate columns RateA, RateB and on for t.rates letters, so LB gets RateA to RateF.
    for (int r = 0; r < t.rates; ++r) columns << QStringLiteral("Rate") + QChar(u'A' + r);
    QStringList marks;
    // One placeholder per column, so the statement matches the column list built above.
    for (int c = 0; c < columns.size(); ++c) marks << QStringLiteral("?");
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QSet<QString> taken = existing(table, QString::fromLatin1(t.code));
    for (int i = 0; i < o_.items; ++i) {
      const QString code = codeOf(i);
      if (taken.contains(code)) continue;
      // Values follow the column order: key, Description, Status, Common, then the lab and
      // quantity columns, then the rates; Common is Y one time in ten.
      QVariantList v{code, name(i, QStringLiteral("EXAM")), status(i),
                     pick(10) == 0 ? QStringLiteral("Y") : QStringLiteral("N")};
      if (lab) {
        v << QString::fromLatin1(kLabSections[pick(int(std::size(kLabSections)))]);
        const int stat = pick(10);
        // stat is Y one time in ten, N one time in ten, otherwise an empty string.
        v << (stat == 0 ? QStringLiteral("Y") : stat == 1 ? QStringLiteral("N") : QString());
      }
      if (quantities) {
        const bool open = pick(8) == 0;
        // One exam in eight is open: Isprocedure and Openquantity 1 and MaxQty 2 to 6; the rest
        // get 0, 0 and 1.
        v << (open ? 1 : 0) << (open ? 1 : 0) << (open ? double(2 + pick(5)) : 1.0);
      }
      // Class A price runs from 100 to 10050 in steps of 50; RatesFrom returns t.rates values,
      // matching the Rate columns, since no table has more than eight.
      v << RatesFrom(100.0 + 50.0 * pick(200), t.rates);
      conn_.Execute(insert, v);
      ++written_;
    }
  }

  void otherRevenue() {
    const QString insert = QStringLiteral(
        "INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, Status, RateA, RateB, "
        "RateC, RateD, RateE, RateF, RateG, RateH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QSet<QString> taken =
        existing(QStringLiteral("BUILD_FILE..TBCOOTHERREVENUE"), QStringLiteral("OTHERREVENUEID"));
    for (int i = 0; i < o_.items; ++i) {
      const QString code = codeOf(i);
      if (taken.contains(code)) continue;
      // RevenueID is a random section, so the number of records per section varies.
      QVariantList v{code, name(i, QStringLiteral("SERVICE")), QString::fromLatin1(kSections[pick(int(std::size(kSections)))]),
                     status(i)};
      // Class A from 50 to 15000 in steps of 50, with all eight rates.
      v << RatesFrom(50.0 + 50.0 * pick(300), 8);
      conn_.Execute(insert, v);
      ++written_;
    }
  }

  ado::Connection& conn_;
  const CatalogueOptions& o_;
  std::mt19937 rnd_;
  int written_ = 0;
};

}  // namespace

// The span covers the whole static array, so it stays valid for the life of the program.
std::span<const ExamTable> ExamTables() { return kExamTables; }

const ExamTable* ExamTableOf(const QString& dept) {
  for (const ExamTable& t : kExamTables) {
    // Input is trimmed and matched case-insensitively, so " lb " finds the laboratory table;
    // nullptr when no department matches.
    if (dept.trimmed().compare(QString::fromLatin1(t.dept), Qt::CaseInsensitive) == 0) return &t;
  }
  return nullptr;
}

std::span<const char* const> OtherRevenueSections() { return kSections; }

std::span<const char* const> GeneratedLeadingWords() { return kLeading; }

QVariantList RatesFrom(double priceA, int letters) {
  QVariantList rates;
  // Each rate rounds priceA times its percent over 100 to the nearest 5: for priceA 150, class B
  // (90%) is round(27) * 5 = 135 and class D (125%) is round(37.5) * 5 = 190. Letters past eight
  // are dropped, and zero or negative letters give an empty list.
  for (int i = 0; i < letters && i < int(std::size(kClassPercents)); ++i)
    rates << std::round(priceA * kClassPercents[i] / 500.0) * 5.0;
  return rates;
}

double ClassPrice(double priceA, const QString& letter) {
  const QVariantList rates = RatesFrom(priceA, 8);
  // The first character of the trimmed, upper-cased letter picks the rate: "c" gives 2, class C;
  // empty gives 0.
  const int index = letter.trimmed().isEmpty() ? 0 : letter.trimmed().toUpper().at(0).unicode() - u'A';
  // Any index outside the eight rates, such as "Z" (25) or a character before "A", falls back to
  // class A.
  return rates.value(index >= 0 && index < int(rates.size()) ? index : 0).toDouble();
}

QString RateLetterOf(ado::Connection& conn, const QString& admission) {
  // A trailing B, in either case, marks an out-patient visit, priced at class A without a query.
  if (admission.trimmed().endsWith(QLatin1Char('B'), Qt::CaseInsensitive)) return QStringLiteral("A");
  auto rs = conn.Execute(QStringLiteral("SELECT R.RoomClassID FROM PATIENT_DATA..tbPatient P "
                                        "INNER JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID WHERE P.IDNum = ?"),
                         {admission.trimmed()});
  // An admission with no patient row or no matching room also gets A; otherwise the room class is
  // returned trimmed and upper-cased, not checked against A to H.
  return rs->Eof() ? QStringLiteral("A") : rs->Fields(0).Value().toString().trimmed().toUpper();
}

int GenerateCatalogues(ado::Connection& conn, const CatalogueOptions& options) {
  // Builds a fresh Catalogues per call, so the random sequence restarts from the seed each time.
  return Catalogues(conn, options).run();
}

}  // namespace server
