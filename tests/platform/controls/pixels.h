#pragma once
// Pixel-for-pixel comparison of two drawings, for the tests that hold a
// quicker drawing to the general one.

#include <QImage>
#include <QString>

namespace controlstest {

// The first pixel where two drawings differ, for the failure message; empty when they do not.
inline QString FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QStringLiteral("sizes differ");
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return QStringLiteral("at %1,%2").arg(x).arg(y);
  return QString();
}

}  // namespace controlstest
