/*
 * Checks the reader that turns a character file and its PNG pictures into a CharacterFile, or
 * throws an agent::Error carrying a kind, a message and the file's path. The shipped files are
 * read once for each parameter, and their name, frame size, first frame, animations and picture
 * transparency are checked. A fixture fills a temporary folder with pictures of chosen sizes and a
 * fake PNG, then writes c.acs afresh for each case. Those cases cover the accepted syntax, missing
 * files, every refused construct with the line it names, and the file size limit.
 */
#include "platform/agent/character_file.h"
#include "shipped.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

using agenttest::Shipped;

// Pairs a file name, resolved through Shipped, with the character name that file must declare.
struct ShippedCase {
  const char* file;
  const char* name;
};

// Lets gtest print the file name when a parameterised case fails, instead of dumping the struct's
// bytes.
void PrintTo(const ShippedCase& c, std::ostream* os) { *os << c.file; }

class ShippedCharacter : public ::testing::TestWithParam<ShippedCase> {};

// The files the program loads at start-up parse, and their "announce" is a
// short animation that visibly moves.
TEST_P(ShippedCharacter, ReadsWithAnnounceAndSpeak) {
  const agent::CharacterFile f = agent::ReadCharacterFile(Shipped(QString::fromLatin1(GetParam().file)));
  EXPECT_EQ(f.name, QString::fromLatin1(GetParam().name));
  // The pixel checks below rely on 96x96: (95, 95) is the bottom-right corner and (48, 60) lies in
  // the middle of the figure.
  EXPECT_EQ(f.frameSize, QSize(96, 96));
  EXPECT_EQ(f.frameNames.value(0), QStringLiteral("rest"));
  ASSERT_TRUE(f.HasAnimation(QStringLiteral("announce")));
  ASSERT_TRUE(f.HasAnimation(QStringLiteral("Speak")));
  // Sums every step's duration. The animation counts as moving if any step shows a frame other
  // than index 0 or has a nonzero offset; steps (frame 0, 100 ms, no offset) and (frame 1, 200 ms)
  // give 300 ms and moving.
  int total = 0;
  bool moves = false;
  for (const agent::AnimationStep& s : f.animations.value(QStringLiteral("announce"))) {
    total += s.durationMs;
    moves = moves || s.frame != 0 || !s.offset.isNull();
  }
  // The whole announce animation must last between 0.6 and 1.5 seconds.
  EXPECT_GE(total, 600);
  EXPECT_LE(total, 1500);
  EXPECT_TRUE(moves);
  // Pictures have a see-through background, so the window's shape follows the figure.
  for (const QImage& frame : f.frames) {
    EXPECT_EQ(qAlpha(frame.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(95, 95)), 0);
    EXPECT_EQ(qAlpha(frame.pixel(48, 60)), 255);
  }
}

// Names each instance after the character, as in
// Files/ShippedCharacter.ReadsWithAnnounceAndSpeak/Merlin.
INSTANTIATE_TEST_SUITE_P(Files, ShippedCharacter,
                         ::testing::Values(ShippedCase{"merlin.acs", "Merlin"}, ShippedCase{"genie.acs", "Genie"}),
                         [](const ::testing::TestParamInfo<ShippedCase>& info) {
                           return std::string(info.param.name);
                         });

// A folder with two pictures (24x24 and 30x30), a text posing as a PNG and an
// oversized picture, where each case writes its own character file.
class CharacterFileErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    // An ASSERT here ends the test when the temporary folder cannot be created, since no picture
    // could be saved.
    ASSERT_TRUE(dir.isValid());
    // a.png and b.png share a size so they can be frames of one character, wide.png breaks that,
    // and huge.png exceeds the 256x256 limit.
    SavePicture(QStringLiteral("a.png"), 24);
    SavePicture(QStringLiteral("b.png"), 24);
    SavePicture(QStringLiteral("wide.png"), 30);
    SavePicture(QStringLiteral("huge.png"), 300);
    // fake.png has a PNG name but text inside, so only a check of the content can refuse it. QFile
    // closes it at the end of SetUp.
    QFile fake(dir.filePath(QStringLiteral("fake.png")));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("this is not a picture");
  }
  // ASSERT_TRUE in this void helper returns only from the helper, so SetUp goes on after a failed
  // save, with the failure recorded.
  void SavePicture(const QString& name, int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(dir.filePath(name), "png"));
  }
  // Always rewrites the same c.acs with truncation, so each case sees only its own text. EXPECT is
  // used because ASSERT cannot appear in a function returning a value, and the file closes when f
  // leaves scope, before the caller reads it.
  QString Write(const QByteArray& text) {
    const QString path = dir.filePath(QStringLiteral("c.acs"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(CharacterFileErrors, GoodFileWithCommentsAndMixedCase) {
  // Exercises a comment line, a blank line, leading whitespace and tabs, a header keyword in mixed
  // case, a name with outer spaces trimmed, and frame and animation names matched without regard
  // to case.
  const agent::CharacterFile f = agent::ReadCharacterFile(
      Write("# leading comment\n\n  RRS-Character 1\nname  Two Words \n\tframe Rest a.png\nframe other b.png\n"
            "animation Announce\n step REST 100\n step other 50 -2 3\nend\n"));
  EXPECT_EQ(f.name, QStringLiteral("Two Words"));
  EXPECT_EQ(f.frameNames, (QStringList{QStringLiteral("Rest"), QStringLiteral("other")}));
  ASSERT_TRUE(f.HasAnimation(QStringLiteral("announce")));
  const auto steps = f.animations.value(QStringLiteral("announce"));
  ASSERT_EQ(steps.size(), 2);
  EXPECT_EQ(steps[0].frame, 0);
  EXPECT_EQ(steps[0].durationMs, 100);
  // "step other 50 -2 3" resolves "other" to frame index 1 and keeps the offset as given.
  // MaxOffset is then 3, taken from this step.
  EXPECT_EQ(steps[1].frame, 1);
  EXPECT_EQ(steps[1].offset, QPoint(-2, 3));
  EXPECT_EQ(f.MaxOffset(), 3);
}

// A missing character file and a missing picture both report MissingFile, and the message names
// whichever file was absent.
TEST_F(CharacterFileErrors, MissingFileOrPicture) {
  try {
    agent::ReadCharacterFile(dir.filePath(QStringLiteral("nobody.acs")));
    FAIL() << "no error";
  } catch (const agent::Error& e) {
    EXPECT_EQ(e.kind(), agent::ErrorKind::MissingFile);
    EXPECT_TRUE(e.message().contains(QStringLiteral("nobody.acs"))) << e.message().toStdString();
  }
  try {
    agent::ReadCharacterFile(Write("rrs-character 1\nname X\nframe rest gone.png\n"));
    FAIL() << "no error";
  } catch (const agent::Error& e) {
    EXPECT_EQ(e.kind(), agent::ErrorKind::MissingFile);
    EXPECT_TRUE(e.message().contains(QStringLiteral("gone.png"))) << e.message().toStdString();
  }
}

// A window's trap catches the characters' errors with the data layer's and the reports'.
TEST_F(CharacterFileErrors, ItsErrorIsAPlatformError) {
  try {
    agent::ReadCharacterFile(dir.filePath(QStringLiteral("nobody.acs")));
    FAIL();
  } catch (const platform::Error& e) {
    EXPECT_TRUE(e.Description().contains(QStringLiteral("nobody.acs")));
  }
}

struct BadCase {
  const char* what;
  const char* text;
  const char* says;  // part of the message, with the line where one applies
};

TEST_F(CharacterFileErrors, BadFilesNameTheFault) {
  // Line numbers count from 1, header included, and "empty" has no line to name. Duplicate names
  // clash without regard to case (rest/REST, go/GO). A step is accepted only inside animation ...
  // end. Durations must be plain integers between 1 and 5000 here. A step takes either no offsets
  // or two.
  const BadCase cases[] = {
      {"empty", "", "not a character file"},
      {"other format", "[Character]\nname=X\n", "line 1: not a character file"},
      {"later version", "rrs-character 2\n", "unsupported version"},
      {"unknown entry", "rrs-character 1\nname X\ncolour red\n", "line 3: unknown entry colour"},
      {"no name", "rrs-character 1\nframe rest a.png\n", "no name"},
      {"name twice", "rrs-character 1\nname X\nname Y\n", "line 3: name given twice"},
      {"no frame", "rrs-character 1\nname X\n", "no frame"},
      {"picture in a parent folder", "rrs-character 1\nname X\nframe rest ../a.png\n", "line 3: picture must be"},
      {"picture by absolute path", "rrs-character 1\nname X\nframe rest /etc/a.png\n", "picture must be"},
      {"picture not png by name", "rrs-character 1\nname X\nframe rest a.bmp\n", "picture must be"},
      {"picture not png inside", "rrs-character 1\nname X\nframe rest fake.png\n", "line 3: not a PNG picture"},
      {"picture too large", "rrs-character 1\nname X\nframe rest huge.png\n", "larger than 256x256"},
      {"pictures of two sizes", "rrs-character 1\nname X\nframe rest a.png\nframe w wide.png\n",
       "line 4: picture wide.png"},
      {"frame twice", "rrs-character 1\nname X\nframe rest a.png\nframe REST b.png\n",
       "line 4: frame REST given twice"},
      {"step outside animation", "rrs-character 1\nname X\nframe rest a.png\nstep rest 10\n", "line 4: unknown entry"},
      {"unknown frame", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep jump 10\nend\n",
       "line 5: unknown frame jump"},
      {"zero duration", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 0\nend\n",
       "line 5: duration"},
      {"long duration", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 5001\nend\n", "duration"},
      {"duration not a number", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 1e3\nend\n",
       "duration"},
      {"offset too far", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 10 0 -33\nend\n",
       "line 5: offsets"},
      {"one offset", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 10 4\nend\n",
       "expected: step"},
      {"no steps", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nend\n",
       "line 5: animation go has no steps"},
      {"no end", "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 10\n", "animation go has no end"},
      {"animation twice",
       "rrs-character 1\nname X\nframe rest a.png\nanimation go\nstep rest 10\nend\nanimation GO\nstep rest 10\nend\n",
       "line 7: animation GO given twice"},
  };
  for (const BadCase& c : cases) {
    // Labels any failure inside this iteration with the case's description.
    SCOPED_TRACE(c.what);
    try {
      agent::ReadCharacterFile(Write(c.text));
      // ADD_FAILURE rather than FAIL, so one case that wrongly succeeds does not skip the rest.
      ADD_FAILURE() << "read without error";
    } catch (const agent::Error& e) {
      EXPECT_EQ(e.kind(), agent::ErrorKind::BadFile);
      EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.says))) << e.message().toStdString();
      // Even for faults in a picture, the error's file is the character file being read.
      EXPECT_EQ(e.file(), dir.filePath(QStringLiteral("c.acs")));
    }
  }
}

TEST_F(CharacterFileErrors, OversizedFileIsRefusedUnread) {
  // A valid start followed by kMaxFileBytes of '#' pushes the total past the limit by the header's
  // length. The appended bytes read as one comment line, so the refusal must come from the size
  // alone.
  QByteArray text("rrs-character 1\nname X\nframe rest a.png\n");
  text.append(QByteArray(agent::kMaxFileBytes, '#'));
  try {
    agent::ReadCharacterFile(Write(text));
    FAIL() << "no error";
  } catch (const agent::Error& e) {
    EXPECT_EQ(e.kind(), agent::ErrorKind::BadFile);
    EXPECT_TRUE(e.message().contains(QStringLiteral("too large")));
  }
}

}  // namespace
