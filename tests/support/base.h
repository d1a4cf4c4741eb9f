#pragma once
// What every test program has: main() with a QApplication on the offscreen
// platform (a Qt warning from the project's own code fails the running test),
// readable QStrings in failure messages, and the folder of the sources.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>

class QWidget;

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// The folder of the project's sources (for Reports/ and reference files).
QString SourceDir();

// Whether `window`, a dialog on show, stands as every dialog stands: its
// frame (the one a desktop draws, forms::FrameMargins) centred on its
// screen's work area or over the window that opened it (forms::Opener),
// moved only as far as keeps it on the work area, and not in the work area's
// corner unless it fills the work area. Else where it stands.
::testing::AssertionResult StandsCentred(const QWidget& window);

// While it lives, a main window standing on show away from its screen's
// corner, not maximised (a fifth of the work area in, two thirds of it
// large) and active, made the program's main window (forms::SetMainWindow):
// the window a dialog stands centred over.
class MainWindowAwayFromTheCorner {
 public:
  MainWindowAwayFromTheCorner();
  ~MainWindowAwayFromTheCorner();
  MainWindowAwayFromTheCorner(const MainWindowAwayFromTheCorner&) = delete;
  MainWindowAwayFromTheCorner& operator=(const MainWindowAwayFromTheCorner&) = delete;

 private:
  std::unique_ptr<QWidget> window_;
};

}  // namespace testsupport
