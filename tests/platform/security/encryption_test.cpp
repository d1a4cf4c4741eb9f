#include "platform/security/encryption.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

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
  // Which is why such codes are refused: they scramble as other codes do.
  EXPECT_EQ(E(QStringLiteral("ключ")), E(QStringLiteral("????")));
  EXPECT_EQ(E(QString(QChar(0))), E(QString(QChar(0xFF)))) << "byte 0 scrambles as byte 255";
}

TEST(CodePage, WhichCharactersAnAccessCodeMayHold) {
  struct Case {
    char16_t c;
    bool held;
  } cases[] = {
      {u'a', true},    {u'Z', true},    {u'7', true},    {u' ', true},        {u'?', true},  // ASCII, "?" itself
      {u'#', true},    {0x01, true},    {0x7F, true},                                        // control characters
      {0xE9, true},    {0xDF, true},    {0xFF, true},    {0xA0, true},         // Latin-1: é ß ÿ, no-break space
      {0x20AC, true},  {0x0160, true},  {0x2122, true},  {0x0178, true},       // bytes 0x80-0x9F: € Š ™ Ÿ
      {0x0081, true},  {0x009D, true},                                         // bytes the code page leaves open
      {0x0000, false},                                                         // NUL: scrambles as ÿ
      {0x0080, false}, {0x009F, false},                                        // control characters it has no byte for
      {0x043A, false}, {0x03A9, false}, {0x0100, false}, {0x0153 + 1, false},  // к Ω Ā, past œ
      {0x4E2D, false}, {0xD83D, false}, {0xFFFD, false},                       // 中, half an emoji, �
  };
  for (const Case& c : cases) EXPECT_EQ(modEncryption::InCodePage(QChar(c.c)), c.held) << std::hex << int(c.c);

  // The rule is the scrambling's own: a character is held exactly when it
  // scrambles and is restored as itself.
  for (int u = 0; u <= 0xFFFF; ++u) {
    const QString one(1, QChar(char16_t(u)));
    ASSERT_EQ(modEncryption::InCodePage(one.at(0)), D(E(one)) == one) << std::hex << u;
  }
}

TEST(CodePage, ACodeScramblesOnlyWhenEveryCharacterIsHeld) {
  struct Case {
    QString code;
    bool usable;
  } cases[] = {
      {QStringLiteral("nurse"), true},
      {QString(), true},
      {QStringLiteral("????"), true},
      {QStringLiteral("Grüße€2024"), true},
      {QStringLiteral("ключ"), false},
      {QStringLiteral("nurseк"), false},  // one character is enough
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
      {QStringLiteral("pass\U0001F600"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modEncryption::CanScramble(c.code), c.usable) << c.code.toStdString();
    if (c.usable) {
      EXPECT_EQ(modEncryption::ScrambleForStorage(c.code), E(c.code)) << c.code.toStdString();
    } else {
      EXPECT_THROW(modEncryption::ScrambleForStorage(c.code), std::invalid_argument) << c.code.toStdString();
    }
  }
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
