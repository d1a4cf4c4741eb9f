#pragma once
// Reading a character file: the character's name, its pictures and its
// animations. The format is described in FORMAT.md beside this file.

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/error.h"

namespace agent {

enum class ErrorKind { MissingFile, BadFile, BadName, NotLoaded, AlreadyLoaded, UnknownAnimation };

// The one error of the character control. It shows nothing itself; the caller
// decides what the nurse sees.
class Error : public platform::Error {
 public:
  Error(ErrorKind kind, const QString& message, const QString& file = {});
  ErrorKind kind() const { return kind_; }
  const QString& file() const { return file_; }

 private:
  ErrorKind kind_;
  QString file_;
};

struct AnimationStep {
  int frame = 0;       // index into CharacterFile::frames
  int durationMs = 0;  // how long the frame stays up
  QPoint offset;       // where the picture is drawn, relative to its rest place
};

struct CharacterFile {
  QString path;            // the file as read, absolute
  QString name;            // the character's own name, as the file gives it
  QStringList frameNames;  // in file order; the first one is the rest picture
  QVector<QImage> frames;  // same order, all of frameSize
  QSize frameSize;
  QHash<QString, QVector<AnimationStep>> animations;  // keyed by lower-case name

  bool HasAnimation(const QString& animation) const { return animations.contains(animation.toLower()); }
  // The largest distance any step moves the picture, so a window can leave room for it.
  int MaxOffset() const;
};

// Limits that keep a damaged or hostile file from costing memory or time.
inline constexpr qint64 kMaxFileBytes = 64 * 1024;
inline constexpr int kMaxFrames = 64;
inline constexpr int kMaxFrameSide = 256;
inline constexpr int kMaxSteps = 200;
inline constexpr int kMaxStepMs = 5000;
inline constexpr int kMaxOffset = 32;

// Throws Error(MissingFile) when the file or one of its pictures is not
// there, Error(BadFile) naming the line when its content is wrong.
CharacterFile ReadCharacterFile(const QString& path);

}  // namespace agent
