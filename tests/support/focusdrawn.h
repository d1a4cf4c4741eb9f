#pragma once
// Whether a control shows the nurse that her keys are on it, as she sees it.

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <utility>

namespace testsupport {

namespace focusdrawn {
// `control`, which has the focus, drawn as it is and drawn again with the
// focus taken off it for a moment; it has the focus again afterwards.
inline std::pair<QImage, QImage> DrawnWithAndWithoutFocus(QWidget& control) {
  const QImage focused = control.grab().toImage();
  control.clearFocus();
  QApplication::processEvents();
  const QImage plain = control.grab().toImage();
  control.setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  return {focused, plain};
}
}  // namespace focusdrawn

// Whether `control`, which has the focus, is drawn showing it (its focus
// frame): drawn again with the focus taken off it for a moment, it looks
// otherwise. The control must be on show, in the active window; it has the
// focus again afterwards.
inline bool DrawsItsFocus(QWidget& control) {
  QApplication::processEvents();
  if (!control.hasFocus()) return false;
  const auto [focused, plain] = focusdrawn::DrawnWithAndWithoutFocus(control);
  return focused != plain;
}

// Whether `control`, which has the focus, shows it on its outline (the two
// pixels along its edges), as a text box or a button draws its frame with
// the focus: not by a caret alone, which blinks off half the time. As
// DrawsItsFocus otherwise.
inline bool DrawsItsFocusFrame(QWidget& control) {
  QApplication::processEvents();
  if (!control.hasFocus()) return false;
  const auto [focused, plain] = focusdrawn::DrawnWithAndWithoutFocus(control);
  if (focused.size() != plain.size()) return true;
  constexpr int ring = 2;
  for (int y = 0; y < focused.height(); ++y)
    for (int x = 0; x < focused.width(); ++x) {
      const bool edge = x < ring || y < ring || x >= focused.width() - ring || y >= focused.height() - ring;
      if (edge && focused.pixel(x, y) != plain.pixel(x, y)) return true;
    }
  return false;
}

}  // namespace testsupport
