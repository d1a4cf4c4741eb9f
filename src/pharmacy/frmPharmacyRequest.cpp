/*
 * Builds the pharmacy and supplies menu and routes its five buttons to the request, returns,
 * reprint and transcription windows. Geometry is kept in twips. The constructor places each button
 * at its default top. Load must run before the window shows: it reads the settings, swaps the
 * close and reprint slots according to PrintPHCSRequest, and sets the height and tab order.
 * Form_Activate runs on show, on activation and from Load, so the returns button follows its
 * setting. The pharmacy's request path checks the gates and cash basis, may offer the
 * supervisor-approved STAT bypass, and opens the request window through OpenPHEntry, which loads,
 * shows and unloads its single instance.
 */
#include "pharmacy/frmPharmacyRequest.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "chart/stay.h"
#include "components/patientsearch.h"
#include "core/modGlobals.h"
#include "core/validateduser.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/requestlines.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace pharmacy {

namespace frmpharmacyrequest {
namespace {

// Each button spans the window's width less kButtonLeft on both sides: 4200 − 2 × 240 = 3720 twips
// wide, 375 high.
const int kWidth = 4200;
const int kButtonLeft = 240;
const int kButtonHeight = 375;
// The caption and borders the window's height includes.
const int kFrame = 270;

// Lowers StatBypassCashBasis however the request window ends.
struct BypassLowered {
  // Runs at scope exit, so the flag drops whether OpenPHEntry returns normally or throws.
  ~BypassLowered() { modGlobals::StatBypassCashBasis = false; }
};

}  // namespace
}  // namespace frmpharmacyrequest

using namespace frmpharmacyrequest;

// The window is a single instance. Load refreshes it for this chart and way, and the call blocks
// while it is shown modally. Unloading it afterwards is what makes a later opening start empty.
void OpenPHEntry(frmFinal& chart, chart::MedicineRequestWay way) {
  frmPHEntry& w = forms::Form<frmPHEntry>::instance();
  w.Load(chart, way);
  forms::ShowModal(w);
  forms::Form<frmPHEntry>::unload();
}

}  // namespace pharmacy

using namespace pharmacy;
using namespace pharmacy::frmpharmacyrequest;

frmPharmacyRequest::frmPharmacyRequest() {
  setObjectName(QStringLiteral("frmPharmacyRequest"));
  setWindowTitle(QStringLiteral("Pharmacy and Supplies"));
  lblPharmacy = forms::Bold(forms::Label(this, QStringLiteral("Pharmacy Menu"), QStringLiteral("lblPharmacy")), 1.3);
  lblPharmacy->setAlignment(Qt::AlignCenter);
  lblPharmacy->setGeometry(forms::TwipsToPixels(kButtonLeft), forms::TwipsToPixels(60),
                           forms::TwipsToPixels(kWidth - 2 * kButtonLeft), forms::TwipsToPixels(360));
  // There are five buttons, each placed at its default top from tops_; Load later moves the close
  // and reprint buttons.
  const char* captions[] = {"Transcription Request Entry", "Request Entry", "Close", "Post Returned Medicines",
                            "Reprint Request Forms"};
  for (int i = 0; i < 5; ++i) {
    cmdRequest.add(i, forms::Make<QPushButton>(this))->setText(QString::fromLatin1(captions[i]));
    cmdRequest[i]->setAutoDefault(false);
    placeButton(i, tops_[i]);
  }
  // The transcription button is both hidden and disabled here, so index 0 is reached only by
  // calling cmdRequest_Click directly.
  cmdRequest[0]->hide();
  cmdRequest[0]->setEnabled(false);
  // This height uses the default HeightTwips; Load recomputes it once the print setting has been
  // read.
  setFixedSize(forms::TwipsToPixels(kWidth), forms::TwipsToPixels(HeightTwips - kFrame));
  cmdRequest.onEach(&QPushButton::clicked, this, [this](int Index) { cmdRequest_Click(Index); });
}

int frmPharmacyRequest::TopTwips(int index) const { return tops_[index]; }

void frmPharmacyRequest::placeButton(int index, int top) {
  // tops_ records each top so that TopTwips reports the layout as it was placed.
  tops_[index] = top;
  cmdRequest[index]->setGeometry(forms::TwipsToPixels(kButtonLeft), forms::TwipsToPixels(top),
                                 forms::TwipsToPixels(kWidth - 2 * kButtonLeft), forms::TwipsToPixels(kButtonHeight));
}

void frmPharmacyRequest::SetRevenue(const QString& RevenueID) {
  // Anything other than exactly "PH" is taken as central supply, including an empty or lower-case
  // id.
  revenue_ = RevenueID == QLatin1String("PH") ? QStringLiteral("PH") : QStringLiteral("CS");
}

void frmPharmacyRequest::Load(frmFinal& chart) {
  chart_ = &chart;
  // Settings are read again on every load, so PrintPHCSRequest and the return permission reflect
  // their current values.
  modGlobals::LoadSettings();
  const bool pharmacy = revenue_ == QLatin1String("PH");
  lblPharmacy->setText(pharmacy ? QStringLiteral("Pharmacy Menu") : QStringLiteral("Supplies Menu"));
  cmdRequest[3]->setText(pharmacy ? QStringLiteral("Post Returned Medicines") : QStringLiteral("Post Returned Supplies"));
  // With printing on, reprint takes the 1560 slot and Close moves to 2100 in a 2760-twip window.
  // Without it, Close takes 1560 and reprint sits at 2100, below the 2205 − 270 = 1935 twips of
  // the shorter window.
  if (modGlobals::PrintPHCSRequest) {
    HeightTwips = 2760;
    placeButton(4, 1560);
    placeButton(2, 2100);
  } else {
    HeightTwips = 2205;
    placeButton(2, 1560);
    placeButton(4, 2100);
  }
  setFixedSize(forms::TwipsToPixels(kWidth), forms::TwipsToPixels(HeightTwips - kFrame));
  // Tab goes down the buttons as they now stand, Close last whichever it is.
  std::vector<QWidget*> buttons;
  for (const auto& [index, button] : cmdRequest.elements()) buttons.push_back(button);
  forms::TabOrderAsPlaced(buttons);
  // Below the window's edge the reprint button is out of reach of the keyboard too.
  cmdRequest[4]->setVisible(modGlobals::PrintPHCSRequest);
  // Applied here as well as on show, since the settings were just read again.
  Form_Activate();
}

// Read on each activation, so a change to the setting made while the menu is open applies once the
// menu is active again.
void frmPharmacyRequest::Form_Activate() { cmdRequest[3]->setEnabled(modGlobals::IsAllowPostReturnMedicinesInRR); }

void frmPharmacyRequest::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Form_Activate();
}

void frmPharmacyRequest::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only gaining activation counts; losing it, for instance to the request window, changes
  // nothing.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

void frmPharmacyRequest::requestEntry(frmFinal& chart) {
  // When the gates fail, the request ends here without a message of its own.
  if (!RequestGatesPass(chart, QStringLiteral("PH"))) return;
  // With no cash basis on the pharmacy charges, the request window opens without the bypass.
  if (chart::MedicineRequestCashBasis(chart, chart::MedicineRequestWay::PharmacyMenu) == core::CashBasis::None) {
    OpenPHEntry(chart, chart::MedicineRequestWay::PharmacyMenu);
    return;
  }
  forms::MsgBox(QStringLiteral("The patient's account has been placed under cash basis ") +
                    QStringLiteral("for ( Pharmacy Charges ) by the Billing Officer. ") +
                    QStringLiteral("Please advise the patient/watcher to see the Billing staff immediately for "
                                   "further instructions."),
                forms::vbExclamation, QStringLiteral("Notification"));
  // Lowered before any offer, so a flag left raised cannot carry into this request.
  modGlobals::StatBypassCashBasis = false;
  if (!modGlobals::IsAllowByPassClinicalDepartmentCashBasis) return;
  const QString lfcr = QStringLiteral("\n\r");
  if (forms::MsgBox(QStringLiteral("Note: You can by pass the cash basis condition if the request is really a "
                                   "'STAT'.") +
                        lfcr +
                        QStringLiteral("Provided that you will enter the reason for the STAT request and a "
                                       "Supervisor Log-in.") +
                        lfcr + lfcr + QStringLiteral("Do you want to proceed?"),
                    forms::vbYesNo | forms::vbInformation, QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  // A supervisor log-in is required. Declining or failing it ends the request with the window
  // unopened.
  if (!core::ValidatedUser({.dialog = core::Validation::Supervisor,
                            .question = QStringLiteral("Selected transaction will not continue! ") +
                                        QStringLiteral("\r\n") +
                                        QStringLiteral("Are you sure you want to by pass the cash basis condition if "
                                                       "the request is really a 'STAT'?"),
                            .questionTitle = QStringLiteral("Confirmation")}))
    return;
  // From here on, the supervisor's id stands as the validated user for the request that follows.
  modGlobals::ValidatedUserID = modGlobals::SupervisorUserID;
  // Declared before the flag is raised, so its destructor lowers the flag on every exit from this
  // function, exceptions included.
  const BypassLowered lowered;
  modGlobals::StatBypassCashBasis = true;
  OpenPHEntry(chart, chart::MedicineRequestWay::PharmacyMenu);
}

void frmPharmacyRequest::cmdRequest_Click(int Index) {
  // The work of every button runs inside forms::Trapped.
  forms::Trapped([&] {
    // Close needs no chart, so it is handled before the chart check.
    if (Index == 2) {
      close();
      return;
    }
    // chart_ is a QPointer: it reads null once the chart is destroyed, and the other buttons then
    // do nothing.
    if (!chart_) return;
    frmFinal& chart = *chart_;
    const bool pharmacy = revenue_ == QLatin1String("PH");
    switch (Index) {
      case 0:
        if (pharmacy) forms::Open(windows::frmTranscription, chart);
        break;
      case 1:
        // The pharmacy goes through the gates and the cash-basis checks; central supply hands over
        // to the chart's CSR.
        if (pharmacy)
          requestEntry(chart);
        else
          chart::CSR(chart);
        break;
      case 3:
        // The returns window runs in supply mode for "CS", on the chart's patient id, in mode 1
        // (post returned items).
        forms::Open(windows::frmReturn, chart, !pharmacy, chart.txtId->text(), 1);
        break;
      case 4:
        forms::Open(windows::frmRequestReprint, chart, revenue_);
        break;
      default:
        break;
    }
  });
}
