#pragma once
// Whether a control shows the focus as the nurse sees it: its outline drawn
// in the focus colours, as a text box, a button or a list draws it while her
// keys go there.

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace testsupport {

// Whether `control`, which has the focus in the active window, shows it:
// drawn as it is and drawn again with the focus taken off it, its outline
// (the two pixels along its edges, where no caret blinks) differs. The focus
// is given back to it by Tab.
inline bool ShowsFocus(QWidget& control) {
  QApplication::processEvents();
  const QImage focused = control.grab().toImage();
  control.clearFocus();
  QApplication::processEvents();
  const QImage plain = control.grab().toImage();
  control.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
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
