#pragma once
// Whether a control shows the nurse that her keys are on it, as she sees it.

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace testsupport {

// Whether `control`, which has the focus, is drawn showing it (its focus
// frame): drawn again with the focus taken off it for a moment, it looks
// otherwise. The control must be on show, in the active window; it has the
// focus again afterwards.
inline bool DrawsItsFocus(QWidget& control) {
  QApplication::processEvents();
  if (!control.hasFocus()) return false;
  const QImage focused = control.grab().toImage();
  control.clearFocus();
  QApplication::processEvents();
  const QImage plain = control.grab().toImage();
  control.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  return focused != plain;
}

}  // namespace testsupport
