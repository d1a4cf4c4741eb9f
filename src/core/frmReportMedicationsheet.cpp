#include "core/frmReportMedicationsheet.h"

frmReportMedicationsheet::frmReportMedicationsheet()
    : core::ReportWindow(QStringLiteral("frmReportMedicationsheet"), 100, true) {
  // A fixed single border: a title bar with its close box, no resizing or minimising.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}
