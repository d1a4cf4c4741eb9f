/*
 * Reads a line-based character description: a header line, then name, frame and animation entries,
 * where each animation holds step lines until "end". ReadCharacterFile makes a Reader for one path
 * and calls Read once. Read walks the lines in order, counting them in line_ so every failure
 * names the file and line, and loads each frame's PNG from the file's own directory through
 * ReadPicture. Frames get indices in the order they appear, so a step can only use a frame
 * declared above it. Every failure is thrown as an Error of kind BadFile or MissingFile, carrying
 * the path.
 */
#include "platform/agent/character_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <cstdlib>

namespace agent {

Error::Error(ErrorKind kind, const QString& message, const QString& file)
    : platform::Error(message), kind_(kind), file_(file) {}

// Largest absolute x or y offset over every step of every animation. For steps offset by (-5, 2)
// and (3, 7) the result is 7. The character widget pads its picture by this much on each side, so
// no step's offset moves the frame outside it.
int CharacterFile::MaxOffset() const {
  int most = 0;
  for (const auto& steps : animations)
    for (const AnimationStep& s : steps) most = std::max({most, std::abs(s.offset.x()), std::abs(s.offset.y())});
  return most;
}

namespace {

// The whole string must match: 1 to 32 ASCII letters, digits, underscores or hyphens.
const QRegularExpression& IdPattern() {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
  return re;
}

// Pictures sit beside the character file: a plain file name, never a path, so
// a file cannot make the program read from anywhere else.
const QRegularExpression& PicturePattern() {
  // No slash or backslash can match, and the first character cannot be a dot or hyphen. Up to 64
  // more characters may follow before ".png", which matches in any case.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,63}\\.png$"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

class Reader {
 public:
  // shown_ holds only the file name and is used in messages; the full path_ travels in the Error.
  explicit Reader(const QString& path) : path_(path), shown_(QFileInfo(path).fileName()) {}

  // line_ is the number of lines read so far, which is the current line inside the loop and the
  // last line after it.
  [[noreturn]] void Fail(const QString& what) const {
    throw Error(ErrorKind::BadFile, QStringLiteral("%1, line %2: %3").arg(shown_).arg(line_).arg(what), path_);
  }

  // Both bounds are inclusive, and *out is left untouched when the text is not a number or is out
  // of range.
  static bool ToInt(const QString& text, int low, int high, int* out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    *out = v;
    return true;
  }

  QImage ReadPicture(const QString& fileName) const {
    // The name is resolved against the character file's directory, not the working directory.
    const QString picture = QFileInfo(path_).absoluteDir().filePath(fileName);
    if (!QFileInfo(picture).isFile())
      throw Error(ErrorKind::MissingFile,
                  QStringLiteral("%1, line %2: picture not found: %3").arg(shown_).arg(line_).arg(fileName), picture);
    QImageReader reader(picture, "png");
    // The size is checked before decoding so a huge picture costs nothing.
    const QSize size = reader.size();
    if (!size.isValid()) Fail(QStringLiteral("not a PNG picture: %1").arg(fileName));
    if (size.width() > kMaxFrameSide || size.height() > kMaxFrameSide)
      Fail(QStringLiteral("picture larger than %1x%1: %2").arg(kMaxFrameSide).arg(fileName));
    QImage image = reader.read();
    if (image.isNull()) Fail(QStringLiteral("cannot read picture %1: %2").arg(fileName, reader.errorString()));
    // Every frame comes back in one pixel format, whatever format the PNG was stored in.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }

  CharacterFile Read() {
    QFile file(path_);
    if (!QFileInfo(path_).isFile())
      throw Error(ErrorKind::MissingFile, QStringLiteral("Character file not found: %1").arg(path_), path_);
    if (file.size() > kMaxFileBytes)
      throw Error(ErrorKind::BadFile, QStringLiteral("%1: file too large for a character file").arg(shown_), path_);
    if (!file.open(QIODevice::ReadOnly))
      throw Error(ErrorKind::MissingFile, QStringLiteral("Cannot open %1: %2").arg(path_, file.errorString()), path_);
    // At most kMaxFileBytes are read even if the file grew after the size check. The '\r' left by
    // CRLF line ends is removed by trimmed() below.
    const QStringList lines = QString::fromUtf8(file.read(kMaxFileBytes)).split(QLatin1Char('\n'));

    CharacterFile out;
    out.path = QFileInfo(path_).absoluteFilePath();
    QHash<QString, int> frameIndex;
    bool sawHeader = false;
    QString animation;  // lower-case name of the animation being read, empty outside one
    QVector<AnimationStep> steps;

    for (const QString& raw : lines) {
      ++line_;
      const QString text = raw.trimmed();
      if (text.isEmpty() || text.startsWith(QLatin1Char('#'))) continue;
      // The text is already trimmed and not empty, so t[0] always holds a word.
      const QStringList t = text.split(QRegularExpression(QStringLiteral("\\s+")));
      const QString key = t[0].toLower();

      // Blank and comment lines may come before the header, but the first other line must be the
      // header.
      if (!sawHeader) {
        if (t.size() != 2 || key != QLatin1String("rrs-character"))
          Fail(QStringLiteral("not a character file (expected \"rrs-character 1\")"));
        if (t[1] != QLatin1String("1")) Fail(QStringLiteral("unsupported version %1").arg(t[1]));
        sawHeader = true;
        continue;
      }

      if (!animation.isEmpty()) {
        // An "end" followed by more words falls through to the final else and fails.
        if (key == QLatin1String("end") && t.size() == 1) {
          if (steps.isEmpty()) Fail(QStringLiteral("animation %1 has no steps").arg(animation));
          // An animation is stored only when its end is reached. Duplicate names were already
          // refused at its opening line.
          out.animations.insert(animation, steps);
          animation.clear();
          steps.clear();
        } else if (key == QLatin1String("step")) {
          if (t.size() != 3 && t.size() != 5) Fail(QStringLiteral("expected: step FRAME MILLISECONDS [DX DY]"));
          AnimationStep s;
          // Frame names match without regard to case.
          const auto found = frameIndex.constFind(t[1].toLower());
          if (found == frameIndex.cend()) Fail(QStringLiteral("unknown frame %1").arg(t[1]));
          s.frame = *found;
          if (!ToInt(t[2], 1, kMaxStepMs, &s.durationMs))
            Fail(QStringLiteral("duration must be 1 to %1 ms").arg(kMaxStepMs));
          // With only three words, the step keeps AnimationStep's default offset.
          if (t.size() == 5) {
            int dx = 0, dy = 0;
            if (!ToInt(t[3], -kMaxOffset, kMaxOffset, &dx) || !ToInt(t[4], -kMaxOffset, kMaxOffset, &dy))
              Fail(QStringLiteral("offsets must be %1 to %2 pixels").arg(-kMaxOffset).arg(kMaxOffset));
            s.offset = QPoint(dx, dy);
          }
          // The check comes before the append, so an animation never holds more than kMaxSteps
          // steps.
          if (steps.size() >= kMaxSteps) Fail(QStringLiteral("more than %1 steps").arg(kMaxSteps));
          steps.append(s);
        } else {
          Fail(QStringLiteral("expected step or end inside animation %1").arg(animation));
        }
        continue;
      }

      if (key == QLatin1String("name")) {
        if (!out.name.isEmpty()) Fail(QStringLiteral("name given twice"));
        // The name is taken from the raw line, so inner spacing is kept: "name  Merlin the  Wise"
        // gives "Merlin the  Wise".
        out.name = text.mid(t[0].size()).trimmed();
        if (out.name.isEmpty() || out.name.size() > 64) Fail(QStringLiteral("name must be 1 to 64 characters"));
      } else if (key == QLatin1String("frame")) {
        if (t.size() != 3) Fail(QStringLiteral("expected: frame NAME PICTURE.png"));
        if (!IdPattern().match(t[1]).hasMatch()) Fail(QStringLiteral("bad frame name %1").arg(t[1]));
        if (frameIndex.contains(t[1].toLower())) Fail(QStringLiteral("frame %1 given twice").arg(t[1]));
        if (!PicturePattern().match(t[2]).hasMatch())
          Fail(QStringLiteral("picture must be a PNG file name beside the character file: %1").arg(t[2]));
        if (out.frames.size() >= kMaxFrames) Fail(QStringLiteral("more than %1 frames").arg(kMaxFrames));
        QImage image = ReadPicture(t[2]);
        // The first frame sets frameSize, and each later picture must match it exactly.
        if (out.frames.isEmpty())
          out.frameSize = image.size();
        else if (image.size() != out.frameSize)
          Fail(QStringLiteral("picture %1 is not %2x%3 like the first")
                   .arg(t[2])
                   .arg(out.frameSize.width())
                   .arg(out.frameSize.height()));
        // The index is the frame's position in frames; frameNames keeps the name as written, at
        // that same position.
        frameIndex.insert(t[1].toLower(), out.frames.size());
        out.frameNames.append(t[1]);
        out.frames.append(image);
      } else if (key == QLatin1String("animation")) {
        if (t.size() != 2 || !IdPattern().match(t[1]).hasMatch()) Fail(QStringLiteral("expected: animation NAME"));
        if (out.animations.contains(t[1].toLower())) Fail(QStringLiteral("animation %1 given twice").arg(t[1]));
        // IdPattern refuses an empty name, so an empty animation string reliably means no
        // animation is open.
        animation = t[1].toLower();
      } else {
        Fail(QStringLiteral("unknown entry %1").arg(t[0]));
      }
    }
    // A file holding only blank or comment lines fails here.
    if (!sawHeader) Fail(QStringLiteral("not a character file (expected \"rrs-character 1\")"));
    if (!animation.isEmpty()) Fail(QStringLiteral("animation %1 has no end").arg(animation));
    if (out.name.isEmpty()) Fail(QStringLiteral("no name"));
    if (out.frames.isEmpty()) Fail(QStringLiteral("no frame"));
    return out;
  }

 private:
  QString path_;
  QString shown_;
  int line_ = 0;
};

}  // namespace

// A Reader is used once, because line_ is never reset.
CharacterFile ReadCharacterFile(const QString& path) { return Reader(path).Read(); }

}  // namespace agent
