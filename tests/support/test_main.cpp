#include <gtest/gtest.h>

#include <QApplication>
#include <QLoggingCategory>
#include <cstdio>

#include "platform/forms/look.h"
#include "platform/forms/notices.h"

namespace {

// The platform plugin's own notices are let through; anything else the
// program warns about is a fault the test should show.
void failOnWarnings(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  const QByteArray local = msg.toLocal8Bit();
  std::fprintf(stderr, "%s\n", local.constData());
  if (type == QtDebugMsg || type == QtInfoMsg || forms::IsPlatformNotice(ctx, msg)) return;
  if (::testing::UnitTest::GetInstance()->current_test_info() != nullptr)
    ADD_FAILURE() << "Qt warning: " << local.constData();
}

}  // namespace

int main(int argc, char** argv) {
  // The zone setting the program gives itself (app/main.cpp), so that the
  // local date-times the server returns are made as in the program.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  forms::UseStationLook();
  QApplication::setApplicationName(QStringLiteral("rrstation-tests"));
  qInstallMessageHandler(failOnWarnings);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
