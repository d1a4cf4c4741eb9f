#pragma once
// What the platform plugin says of itself. The offscreen platform, on which the
// tests and the benchmarks run, tells at every window shown that it cannot
// raise a window or pass its size hints on: notices of the platform, not of
// anything the program did, which the tests let through and the benchmarks
// leave out of their figures' report.

#include <QMessageLogContext>
#include <QString>

namespace forms {

inline bool IsPlatformNotice(const QMessageLogContext& context, const QString& message) {
  const QLatin1String category(context.category ? context.category : "");
  return category.startsWith(QLatin1String("qt.qpa")) || category.startsWith(QLatin1String("qt.text.font")) ||
         message.contains(QLatin1String("This plugin does not support"));
}

}  // namespace forms
