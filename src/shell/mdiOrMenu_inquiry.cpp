// The main window's openers of the radiology examination inquiry window.

#include "chart/results/frmXray.h"
#include "shell/mdiOrMenu.h"

// Each opener passes chart::ShowRadiologyInquiry a section code and that window's caption; the
// ultrasound and CT openers below differ from this one only in those two strings.
void mdiOrMenu::mnuXrayInquiry_Click() {
  chart::ShowRadiologyInquiry(QStringLiteral("XR"), QStringLiteral("Xray Examination Inquiry"));
}

void mdiOrMenu::mnuUltrasoundInquiry_Click() {
  chart::ShowRadiologyInquiry(QStringLiteral("US"), QStringLiteral("Ultrasound Examination Inquiry"));
}

void mdiOrMenu::mnuCTInquiry_Click() {
  chart::ShowRadiologyInquiry(QStringLiteral("CT"), QStringLiteral("Ct-Scan Examination Inquiry"));
}
