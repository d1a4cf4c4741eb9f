#pragma once
// What every test program has: main() with a QApplication on the offscreen
// platform (a Qt warning from the project's own code fails the running test),
// readable QStrings in failure messages, and the folder of the sources.

#include <gtest/gtest.h>

#include <QString>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace testsupport {

// The folder of the project's sources (for Reports/ and reference files).
QString SourceDir();

}  // namespace testsupport
