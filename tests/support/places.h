#pragma once
// Where a control stands for the nurse's mouse: its place in its window, to
// compare before and after something on screen changed (a note shown, a line
// chosen). Text, so a failure reads as the place.

#include <QPoint>
#include <QString>
#include <QWidget>

namespace testsupport {

// `control`'s place in its window, as "x,y wxh".
inline QString PlaceInWindow(const QWidget& control) {
  const QPoint at = control.mapTo(control.window(), QPoint(0, 0));
  return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(control.width()).arg(control.height());
}

}  // namespace testsupport
