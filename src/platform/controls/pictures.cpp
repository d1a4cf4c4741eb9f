#include "platform/controls/pictures.h"

#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <iterator>

#include "platform/controls/withapplication.h"

namespace controls {

namespace pictures_file {
namespace {

constexpr qsizetype kMostKinds = 256;
// What the pictures kept may hold of pixels; a picture past a sixteenth of it
// (a 256 × 256 one at 4 bytes a pixel is the largest kept) is handed back as it is.
constexpr qsizetype kMostBytes = 4 * 1024 * 1024;
// The names of pictures given that showed the pixels of one kept: bounded,
// as a window that makes its pictures anew gives new ones at every opening.
constexpr qsizetype kMostNamesGiven = 1024;

struct Kept {
  // The pictures kept, by a digest of their pixels.
  QMultiHash<size_t, QPixmap> byPixels;
  // Every picture that shares its pixels with one kept, by its cache key: Qt
  // changes a picture's key whenever its pixels or scale change, and never
  // gives one key twice, so a picture found here is the one it names.
  QHash<qint64, QPixmap> byName;
  qsizetype bytes = 0;
  qsizetype namesGiven = 0;
};

Kept& kept() {
  static auto* held = new Kept;
  static bool registered = false;
  detail::EmptyWithApplication(registered, [] {
    *held = Kept();
    registered = false;
  });
  return *held;
}

}  // namespace
}  // namespace pictures_file

QPixmap SharedPicture(const QPixmap& picture) {
  if (picture.isNull()) return picture;
  pictures_file::Kept& kept = pictures_file::kept();
  // A picture given again (the kept one itself, or one already matched): no pixel read.
  if (const auto named = kept.byName.constFind(picture.cacheKey()); named != kept.byName.cend()) return *named;
  const QImage pixels = picture.toImage();
  const size_t digest =
      qHashMulti(0, pixels.size(), int(pixels.format()), qHashBits(pixels.constBits(), size_t(pixels.sizeInBytes())));
  for (auto it = kept.byPixels.constFind(digest); it != kept.byPixels.cend() && it.key() == digest; ++it) {
    if (it->devicePixelRatio() != picture.devicePixelRatio() || it->toImage() != pixels) continue;
    if (kept.namesGiven >= pictures_file::kMostNamesGiven) {
      // Forget the names given, keep the kept pictures' own.
      for (auto n = kept.byName.begin(); n != kept.byName.end();)
        n = n.key() == n->cacheKey() ? std::next(n) : kept.byName.erase(n);
      kept.namesGiven = 0;
    }
    kept.byName.insert(picture.cacheKey(), *it);
    ++kept.namesGiven;
    return *it;
  }
  const qsizetype bytes = qsizetype(pixels.sizeInBytes());
  if (kept.byPixels.size() >= pictures_file::kMostKinds || bytes > pictures_file::kMostBytes / 16 ||
      kept.bytes + bytes > pictures_file::kMostBytes)
    return picture;
  kept.byPixels.insert(digest, picture);
  kept.byName.insert(picture.cacheKey(), picture);
  kept.bytes += bytes;
  return picture;
}

QPixmap ButtonPicture(bool lit, const QSize& size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
  QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
  if (lit) {
    fill.setColorAt(0, QColor(0xff, 0xf3, 0x9a));
    fill.setColorAt(1, QColor(0xf2, 0xc0, 0x1e));
    p.setPen(QPen(QColor(0xb0, 0x85, 0x00), 1.2));
  } else {
    fill.setColorAt(0, QColor(0x9c, 0xc3, 0xf0));
    fill.setColorAt(1, QColor(0x2f, 0x6d, 0xc0));
    p.setPen(QPen(QColor(0x1c, 0x45, 0x86), 1.2));
  }
  p.setBrush(fill);
  p.drawRoundedRect(frame, 6, 6);
  return picture;
}

QPixmap ExitPicture(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(QPen(QColor(0x8a, 0x1c, 0x0c), 1));
  p.setBrush(QColor(0xd3, 0x2f, 0x2f));
  p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
  p.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
  p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
  return picture;
}

namespace pictures_file {
namespace {

// An empty white box with a grey border, the ground of both state pictures.
QPixmap stateBox(int size, QPainter& p, QPixmap& picture) {
  picture = QPixmap(size, size);
  picture.fill(Qt::transparent);
  p.begin(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0));
  return picture;
}

}  // namespace
}  // namespace pictures_file

QPixmap IncludedPicture(int size) {
  QPixmap picture;
  QPainter p;
  pictures_file::stateBox(size, p, picture);
  const qreal s = size;
  p.setPen(QPen(QColor(0x1b, 0x8a, 0x2e), s / 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF tick[] = {{s * 0.2, s * 0.52}, {s * 0.42, s * 0.74}, {s * 0.8, s * 0.26}};
  p.drawPolyline(tick, 3);
  p.end();
  return picture;
}

QPixmap LeftOutPicture(int size) {
  QPixmap picture;
  QPainter p;
  pictures_file::stateBox(size, p, picture);
  const qreal s = size;
  p.setPen(QPen(QColor(0xc6, 0x28, 0x28), s / 7, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
  p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
  p.end();
  return picture;
}

}  // namespace controls
