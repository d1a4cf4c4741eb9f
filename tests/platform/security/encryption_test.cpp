#include "platform/security/encryption.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using modEncryption::EncryptWithStart;

const QString kKey = QStringLiteral("QUILTMARBLEZO");

QString E(const QString& text, int start = 0x5A) { return EncryptWithStart(QStringLiteral("E"), kKey, text, start); }
QString D(const QString& text, int start = 0x5A) { return EncryptWithStart(QStringLiteral("D"), kKey, text, start); }

// Worked by hand from the scrambling steps: start 0x5A, key letters Q=0x51, U=0x55.
TEST(Encrypt, KnownPairsFixTheFormat) {
  struct Case {
    QString text;
    int start;
    QString scrambled;
  } cases[] = {
      {QString(), 0x5A, QStringLiteral("5A")},
      {QStringLiteral("A"), 0x5A, QStringLiteral("5ACA")},     // (65+90)%255=155, 155^81=202
      {QStringLiteral("AB"), 0x5A, QStringLiteral("5ACA58")},  // (66+202)%255=13, 13^85=88
      {QString(QChar(0xF9)), 0x5A, QStringLiteral("5A 5")},    // (249+90)%255=84, 84^81=5: blank, one digit
      {QString(QChar(0x20AC)), 0x5A, QStringLiteral("5A8B")},  // the euro sign is byte 0x80 of the code page
      {QStringLiteral("A"), 0x10, QStringLiteral("10 0")},     // (65+16)%255=81, 81^81=0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(E(c.text, c.start), c.scrambled) << c.text.toStdString();
    EXPECT_EQ(D(c.scrambled, c.start), c.text) << c.scrambled.toStdString();
  }
}

TEST(Encrypt, RestoresEveryByteAndEveryLength) {
  for (int start : {0x10, 0x5A, 0xFE}) {
    for (int b = 1; b <= 255; ++b) {
      const QString one(modEncryption::detail::FromAnsi(b));
      const QString three = one + QStringLiteral("x") + one;
      for (const QString& text : {one, three}) {
        const QString scrambled = E(text, start);
        ASSERT_EQ(scrambled.size(), 2 + 2 * text.size());
        ASSERT_EQ(D(scrambled, start), text) << "byte " << b << " start " << start;
      }
    }
  }
  QString text;
  for (int n = 0; n <= 20; ++n) {
    const QString scrambled = E(text);
    EXPECT_EQ(scrambled.size(), 2 + 2 * n);
    EXPECT_EQ(D(scrambled), text);
    // Every pair is two capital hexadecimal digits, or a blank and one digit.
    for (int i = 0; i < scrambled.size(); i += 2) {
      const QString pair = scrambled.mid(i, 2);
      EXPECT_TRUE(pair[1].isDigit() || (pair[1] >= QLatin1Char('A') && pair[1] <= QLatin1Char('F')));
      EXPECT_TRUE(pair[0] == QLatin1Char(' ') || pair[0].isDigit() ||
                  (pair[0] >= QLatin1Char('A') && pair[0] <= QLatin1Char('F')));
    }
    text += QChar(u"aZ9#'é"[n % 6]);
  }
}

TEST(Encrypt, OtherActionsGiveNothing) {
  for (const char* action : {"", "e", "d", "X", "ED"}) {
    EXPECT_EQ(EncryptWithStart(QString::fromLatin1(action), kKey, QStringLiteral("secret"), 0x5A), QString()) << action;
  }
}

TEST(Encrypt, KeyRepeatsFromItsFirstLetter) {
  // The 14th character of a text is mixed with the key's first letter again:
  // a 14-letter key ending in that letter scrambles it the same way, another
  // 14th letter does not.
  const QString text = QStringLiteral("ABCDEFGHIJKLMN");
  const QString withQ = EncryptWithStart(QStringLiteral("E"), kKey + QLatin1Char('Q'), text, 0x5A);
  const QString withX = EncryptWithStart(QStringLiteral("E"), kKey + QLatin1Char('X'), text, 0x5A);
  EXPECT_EQ(E(text), withQ);
  EXPECT_EQ(E(text).left(28), withX.left(28));
  EXPECT_NE(E(text).right(2), withX.right(2));
  EXPECT_EQ(D(E(text)), text);
}

TEST(Encrypt, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(D(E(QStringLiteral("a\u03A9b"))), QStringLiteral("a?b"));
}

TEST(Encrypt, InstalledDefaultsAreTheSuitesKeyAndTheStoredStart) {
  if (qEnvironmentVariableIsSet("RRS_SCRAMBLE_KEY") || qEnvironmentVariableIsSet("RRS_SCRAMBLE_START"))
    GTEST_SKIP() << "the environment sets the scrambling";
  EXPECT_EQ(modEncryption::AccessKey(), kKey);
  EXPECT_EQ(modEncryption::Encrypt(QStringLiteral("E"), kKey, QStringLiteral("nurse")), E(QStringLiteral("nurse")));
  EXPECT_EQ(modEncryption::ScrambleAccessCode(QStringLiteral("nurse")), E(QStringLiteral("nurse")));
}

class ScramblingSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    qunsetenv("RRS_SCRAMBLE_KEY");
    qunsetenv("RRS_SCRAMBLE_START");
  }
  void TearDown() override { SetUp(); }
  QString ini(const QString& body) {
    const QString path = dir.filePath(QStringLiteral("rrstation.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(body.toUtf8());
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(ScramblingSettings, FileAndEnvironment) {
  QString problem;
  auto s = modEncryption::LoadScrambling(dir.filePath(QStringLiteral("missing.ini")), &problem);
  EXPECT_EQ(s.key, kKey);
  EXPECT_EQ(s.startValue, modEncryption::kDefaultStartValue);
  EXPECT_TRUE(problem.isEmpty());

  const QString path = ini(QStringLiteral("[Security]\nScrambleKey=HOSPITALKEY\nScrambleStart=3C\n"));
  s = modEncryption::LoadScrambling(path, &problem);
  EXPECT_EQ(s.key, QStringLiteral("HOSPITALKEY"));
  EXPECT_EQ(s.startValue, 0x3C);

  qputenv("RRS_SCRAMBLE_KEY", "ENVKEY");
  qputenv("RRS_SCRAMBLE_START", "7F");
  s = modEncryption::LoadScrambling(path, &problem);
  EXPECT_EQ(s.key, QStringLiteral("ENVKEY"));
  EXPECT_EQ(s.startValue, 0x7F);
}

TEST_F(ScramblingSettings, UnusableValuesFallBackToTheDefaults) {
  struct Case {
    const char* start;
  } cases[] = {{"0F"}, {"FF"}, {"100"}, {"zz"}, {"-1"}};
  for (const Case& c : cases) {
    const QString path = ini(QStringLiteral("[Security]\nScrambleStart=%1\n").arg(QString::fromLatin1(c.start)));
    QString problem;
    const auto s = modEncryption::LoadScrambling(path, &problem);
    EXPECT_EQ(s.startValue, modEncryption::kDefaultStartValue) << c.start;
    EXPECT_FALSE(problem.isEmpty()) << c.start;
  }
  qputenv("RRS_SCRAMBLE_KEY", "KEY\xce\xa9");  // a letter the code page cannot hold
  QString problem;
  EXPECT_EQ(modEncryption::LoadScrambling(QString(), &problem).key, kKey);
  EXPECT_FALSE(problem.isEmpty());
}

}  // namespace
