/*
 * Holds the error report in a function-local static that SetErrorReport replaces and ReportError
 * calls.
 */
#include "platform/forms/trap.h"

#include "platform/forms/msgbox.h"

namespace forms {

namespace {

ErrorReport& installed() {
  static ErrorReport report;
  return report;
}

}  // namespace

void SetErrorReport(ErrorReport report) { installed() = std::move(report); }

void ReportError(const std::exception& error) {
  // An empty report tests false, so the message box shows instead.
  if (const ErrorReport& report = installed()) {
    report(error);
    return;
  }
  MsgBox(QString::fromUtf8(error.what()), vbCritical);
}

}  // namespace forms
