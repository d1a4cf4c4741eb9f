#pragma once
// The pharmacy and supplies menu: the chart's pharmacy button opens it on
// "PH", its central-supply button on "CS" (SetRevenue before it is shown,
// modally). Its buttons cmdRequest: 0 transcription entry (hidden, never
// shown), 1 request entry, 2 close, 3 post returned items, 4 reprint request
// forms (out of sight unless PrintPHCSRequest).
//
// The pharmacy's request button runs the request gates and opens the medicine
// request window; for a patient whose pharmacy charges are on cash basis it
// may offer the STAT bypass, which needs a supervisor and raises
// StatBypassCashBasis exactly while the request window is open. The central
// supply's request button runs the chart's CSR.
//
// The returns, reprint and transcription windows belong to other parts of
// the pharmacy; pharmacy::RegisterWindows sets their keys below (the opener
// registry, platform/forms/openers.h). A button whose key is not set opens
// nothing.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>

#include "platform/forms/openers.h"
#include "platform/forms/vb.h"

class QLabel;
class QPushButton;
#include "chart/actions.h"
#include "chart/frmFinal.h"

namespace pharmacy {

namespace windows {
// frmReturn with isCSRMode, PatientID and ReturnOrAdjustment (1: post returned items), modal.
inline constexpr forms::OpenerKey<void(frmFinal& chart, bool isCSRMode, const QString& patientId,
                                       int returnOrAdjustment)>
    frmReturn{"frmReturn"};
// frmRequestReprint with RevenueID ("PH" or "CS"), modal.
inline constexpr forms::OpenerKey<void(frmFinal& chart, const QString& revenueId)> frmRequestReprint{
    "frmRequestReprint"};
// frmTranscription, modal.
inline constexpr forms::OpenerKey<void(frmFinal& chart)> frmTranscription{"frmTranscription"};
}  // namespace windows

// The medicine request window on the chart's patient, reached `way`, modal; unloaded when it closes.
void OpenPHEntry(frmFinal& chart, chart::MedicineRequestWay way);

}  // namespace pharmacy

class frmPharmacyRequest : public QDialog {
  Q_OBJECT
 public:
  frmPharmacyRequest();

  // "PH" or anything else ("CS").
  void SetRevenue(const QString& RevenueID);
  QString Revenue() const { return revenue_; }
  // Opens on the chart: settings, captions by department, height and tops.
  void Load(frmFinal& chart);
  // Every activation: the returns button follows IsAllowPostReturnMedicinesInRR.
  void Form_Activate();

  QLabel* lblPharmacy;
  forms::ControlArray<QPushButton> cmdRequest{QStringLiteral("cmdRequest")};
  // The window's height (twips) and each button's top, as laid out.
  int HeightTwips = 2205;
  int TopTwips(int index) const;

  void cmdRequest_Click(int Index);

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void requestEntry(frmFinal& chart);
  void placeButton(int index, int top);

  QString revenue_ = QStringLiteral("CS");
  QPointer<frmFinal> chart_;
  int tops_[5] = {480, 480, 1560, 1020, 2100};
};
