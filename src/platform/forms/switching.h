#pragma once
// Going between the windows inside the main window, as on the platform the
// station was made for: Ctrl+Tab and Ctrl+F6 go to the next window, with
// Shift to the one before (the MDI area's own switching; keys.h keeps the
// windows' own key handlers off these keys). Wherever she goes, the window
// she comes to is active and has the focus on the control she left there,
// even where the MDI area hid it meanwhile (a window shown maximised over
// it) and moved its focus on. A window she restores or maximises (its
// title bar's buttons) keeps her focus where she left it, though the MDI
// frame hides its contents as it changes size. A window she minimises
// leaves the window behind it at work; a minimised window brought back (the
// Window menu, ShowMdiChild) comes back in the size it had, and a window
// opened again comes forward with her focus where she left it.
//
//   forms::BringBack(chart);   // the Window menu's entry for the chart

#include <QPointer>
#include <QWidget>

class QMdiSubWindow;

namespace forms {

// Brings `window` (inside the main window: the window in an MDI frame) back
// as the active window with the focus in it, restored first when it is
// minimised: maximised again when it was maximised before.
void BringBack(QWidget* window);

namespace detail {
// For forms.cpp: `frame` holds a window shown by ShowMdiChild. Watches it once.
void WatchSwitching(QMdiSubWindow* frame);

// For forms.cpp, made as ShowMdiChild shows `frame` again: a minimised frame
// comes back in the size it had; one on show already is brought forward with
// the focus given back (focusWhereSheLeft) to the control she left in it,
// which the MDI area moves on as it brings a window forward maximised.
class ShowingAgain {
 public:
  explicit ShowingAgain(QMdiSubWindow* frame);
  // Once the frame is brought forward.
  void focusWhereSheLeft() const;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> control_;
};
}  // namespace detail

}  // namespace forms
