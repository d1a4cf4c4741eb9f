/*
 * Checks a window's placement for tests and provides a shown main window for them to open over.
 * StandsCentred works out where the window's framed rectangle would stand if centred on its
 * screen's available area, or over its opener's window, both kept on that area, and passes when
 * the real top left is within one pixel of either. A window pinned to the area's top left while
 * smaller than the area fails.
 */
#include "support/base.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "platform/forms/activation.h"
#include "platform/forms/forms.h"
#include "platform/forms/widgets.h"

namespace testsupport {

QString SourceDir() { return QStringLiteral(RRS_SOURCE_DIR); }

namespace {

// `outer` with its middle at `middle`, then kept on `area` (one larger than the area keeps its top left on it).
QRect centredAt(QRect outer, const QPoint& middle, const QRect& area) {
  outer.moveCenter(middle);
  // With an area 100 wide, a box 150 wide centred at 50 spans -25 to 124, moves to -50 to 99, then
  // to 0 to 149.
  outer.moveRight(std::min(outer.right(), area.right()));
  outer.moveBottom(std::min(outer.bottom(), area.bottom()));
  outer.moveLeft(std::max(outer.left(), area.left()));
  outer.moveTop(std::max(outer.top(), area.top()));
  return outer;
}

QString at(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

::testing::AssertionResult StandsCentred(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (!screen) return ::testing::AssertionFailure() << window.objectName().toStdString() << " is on no screen";
  const QRect area = screen->availableGeometry();
  // Frame margins are added so the check uses the whole frame, title bar included.
  const QRect outer(window.pos(), window.size().grownBy(forms::FrameMargins(window)));
  const QRect onScreen = centredAt(outer, area.center(), area);
  const QWidget* opener = forms::Opener(const_cast<QWidget*>(&window));
  const QRect overOpener = opener ? centredAt(outer, opener->window()->frameGeometry().center(), area) : onScreen;
  auto near = [&outer](const QRect& r) {
    return std::abs(outer.left() - r.left()) <= 1 && std::abs(outer.top() - r.top()) <= 1;
  };
  // An oversized window may end up at the top left through clamping, so only smaller ones count as
  // left in the corner.
  const bool cornered =
      outer.topLeft() == area.topLeft() && outer.width() < area.width() && outer.height() < area.height();
  if ((near(onScreen) || near(overOpener)) && !cornered) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << QStringLiteral("%1 stands at %2, not centred on the screen (%3) nor over %4 (%5)")
                .arg(window.objectName(), at(outer), at(onScreen),
                     opener ? opener->window()->objectName() : QStringLiteral("no opener"), at(overOpener))
                .toStdString();
}

MainWindowAwayFromTheCorner::MainWindowAwayFromTheCorner() : window_(std::make_unique<QWidget>()) {
  window_->setObjectName(QStringLiteral("mdiOrMenu"));
  const QRect area = window_->screen()->availableGeometry();
  // The window starts a fifth across and a sixth down, at two thirds size, so its centre differs
  // from the screen's.
  window_->setGeometry(QRect(area.topLeft() + QPoint(area.width() / 5, area.height() / 6), area.size() * 2 / 3));
  forms::SetMainWindow(window_.get());
  window_->show();
  window_->activateWindow();
  // Processes pending events so the show and activation take effect before the test starts.
  QApplication::processEvents();
}

// Clears the registration before the widget itself is destroyed.
MainWindowAwayFromTheCorner::~MainWindowAwayFromTheCorner() { forms::SetMainWindow(nullptr); }

}  // namespace testsupport
