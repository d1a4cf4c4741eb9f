// The laboratory look-ups of the order-entry windows: the specimen of an exam
// (none, one, several; what each leaves in the shared values) and the routine
// or STAT default by the exam's flag and the server's clock.

#include "core/lookups_lab.h"

#include <QRadioButton>
#include <QWidget>

#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "support/session.h"

namespace lookups_lab_test {
namespace {

namespace g = modGlobals;

class LabLookupsTest : public testsupport::LoggedInTest {
 protected:
  void TearDown() override {
    engine::Clock::reset();
    LoggedInTest::TearDown();
  }
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
};

TEST_F(LabLookupsTest, SpecimenOfAnExamWithNoneOneOrSeveral) {
  startLog();
  struct Case {
    const char* exam;
    const char* description;  // the result
    const char* code;         // Code and SpecimenCode
    bool many;
  };
  const Case cases[] = {
      {"CBC", "WHOLE BLOOD (EDTA)", "WB", false},
      {" FA ", "STOOL", "ST", false},
      {"BT", "None", "0", false},    // the blood bank's typing takes none
      {"NOPE", "None", "0", false},  // an exam the catalogue lacks
      {"UCS", "", "", true},         // two to pick from
      {"GSTN", "", "", true},        // five active, one no longer received
  };
  for (const Case& c : cases) {
    g::SpecimenCode = QStringLiteral("left over");
    g::ManySpecimens = !c.many;
    QString code = QStringLiteral("left over");
    EXPECT_EQ(core::GetLabSpecimen(QString::fromLatin1(c.exam), code), QString::fromLatin1(c.description)) << c.exam;
    EXPECT_EQ(code, QString::fromLatin1(c.code)) << c.exam;
    EXPECT_EQ(g::SpecimenCode, QString::fromLatin1(c.code)) << c.exam;
    EXPECT_EQ(g::ManySpecimens, c.many) << c.exam;
  }
  clearLog();
  QString code;
  core::GetLabSpecimen(QStringLiteral("  GSTN "), code);
  EXPECT_EQ(statements(), QStringList{"STATION..sp_Nurse_GetLabExam_Specimen 'GSTN'"});
}

TEST_F(LabLookupsTest, SpecimensComeInTheirOrderAndOnlyActiveOnes) {
  auto rs = conn->Execute(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen 'GSTN'"));
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->value(QStringLiteral("Code")).toString();
  EXPECT_EQ(codes, (QStringList{"SP", "WS", "PUS", "CSF", "BF"}));

  // A specimen with no description is offered with an empty one.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoSpecimen SET Description = NULL WHERE SpecimenID = 'WB'"));
  QString code;
  EXPECT_EQ(core::GetLabSpecimen(QStringLiteral("CBC"), code), QString());
  EXPECT_EQ(code, QStringLiteral("WB"));
}

// The routine/STAT pair of a window, and what its own handler saw.
struct OptionPair {
  QWidget window;
  forms::ControlArray<QRadioButton> Option1{QStringLiteral("Option1")};
  QStringList clicks;
  OptionPair() {
    Option1.add(0, new QRadioButton(QStringLiteral("Routine"), &window));
    Option1.add(1, new QRadioButton(QStringLiteral("Stat"), &window));
    for (int i = 0; i < 2; ++i) {
      QObject::connect(Option1[i], &QRadioButton::toggled, &window, [this, i](bool on) {
        if (on) clicks << QString::number(i);
      });
    }
  }
  QString state() const {
    auto one = [](QRadioButton* b) {
      return QString(b->isChecked() ? QStringLiteral("on") : QStringLiteral("off")) +
             (b->isEnabled() ? QString() : QStringLiteral("/disabled"));
    };
    return one(Option1[0]) + QLatin1Char(' ') + one(Option1[1]);
  }
};

TEST_F(LabLookupsTest, StatOptionByTheExamsFlagTheDayAndTheHour) {
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET stat = NULL WHERE LabexamID = 'CBC'"));
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET stat = 'X' WHERE LabexamID = 'RBS'"));
  const QDate tuesday(2026, 5, 5);
  const QDate saturday(2026, 5, 9);
  struct Case {
    const char* exam;
    QDateTime at;
    const char* state;  // Routine, then Stat
  };
  const Case cases[] = {
      {"CBG", QDateTime(tuesday, QTime(10, 0)), "off/disabled on"},   // "Y": STAT only
      {"FBS", QDateTime(saturday, QTime(20, 0)), "on off/disabled"},  // "N": routine only
      {"CBC", QDateTime(tuesday, QTime(16, 59)), "on off"},           // Null: either, by the clock
      {"CBC", QDateTime(tuesday, QTime(17, 0)), "on off"},            // five sharp is still before five
      {"CBC", QDateTime(tuesday, QTime(17, 0, 1)), "off on"},
      {"RBS", QDateTime(tuesday, QTime(23, 0)), "off on"},  // any other flag as none
      {"CBC", QDateTime(saturday, QTime(8, 0)), "off on"},  // Saturday all day
      {"CBC", QDateTime(saturday.addDays(1), QTime(8, 0)), "on off"},
  };
  for (const Case& c : cases) {
    engine::Clock::set(c.at);
    OptionPair pair;
    // Start from the opposite of the answer, both disabled, so each change shows.
    const bool statExpected = QString::fromLatin1(c.state).startsWith(QLatin1String("off"));
    pair.Option1[statExpected ? 0 : 1]->setChecked(true);
    pair.Option1[0]->setEnabled(false);
    pair.Option1[1]->setEnabled(false);
    pair.clicks.clear();
    core::SetLabStatOption(QString::fromLatin1(c.exam), pair.Option1);
    EXPECT_EQ(pair.state(), QString::fromLatin1(c.state)) << c.exam << " " << c.at.toString().toStdString();
    EXPECT_EQ(pair.clicks, QStringList{statExpected ? QStringLiteral("1") : QStringLiteral("0")}) << c.exam;
  }
}

TEST_F(LabLookupsTest, StatOptionOfAnUnknownExamChangesNothingAndSendsTheCodeAsGiven) {
  startLog();
  OptionPair pair;
  pair.Option1[1]->setChecked(true);
  pair.Option1[0]->setEnabled(false);
  pair.clicks.clear();
  clearLog();
  core::SetLabStatOption(QStringLiteral(" CBC "), pair.Option1);  // untrimmed: no such exam
  EXPECT_EQ(pair.state(), QStringLiteral("off/disabled on"));
  EXPECT_TRUE(pair.clicks.isEmpty());
  EXPECT_EQ(statements(),
            QStringList{"Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
                        "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
                        "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
                        "BUILD_FILE..tbcoLabExam Where LabexamID =' CBC '"});
  // A typed apostrophe stays data.
  core::SetLabStatOption(QStringLiteral("O'X"), pair.Option1);
  EXPECT_TRUE(statements().last().endsWith(QStringLiteral("Where LabexamID ='O''X'")));
}

}  // namespace

}  // namespace lookups_lab_test
