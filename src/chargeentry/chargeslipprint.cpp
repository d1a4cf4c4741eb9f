/*
 * Prints a charge slip: ChargeSlipTemplate picks the report file, asking the nurse about the form
 * unless RRNoPreprinted is set; ChargeSlipValues puts the patient's and the posting's fields in
 * the report's order; PrintChargeSlip opens the template with them and shows the viewer. Nothing
 * is caught here, so a failure in the report or the viewer reaches the caller.
 */
#include "chargeentry/chargeslipprint.h"

#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/forms/msgbox.h"

namespace charges {

QString ChargeSlipTemplate(bool reprint) {
  // Starting false makes the blank form the choice under RRNoPreprinted and whenever the nurse
  // answers No.
  bool preprinted = false;
  if (!modGlobals::RRNoPreprinted) {
    const QString question = reprint ? QStringLiteral("Re-print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper")
                                     : QStringLiteral("Print Charge Slip! [YES] Pre-printed Form [NO] Blank Paper");
    // vbDefaultButton2 makes No, blank paper, the default answer.
    preprinted = forms::MsgBox(question, forms::vbYesNo | forms::vbInformation | forms::vbDefaultButton2,
                               QStringLiteral("Message")) == forms::vbYes;
  }
  return modGlobals::ProgramFolder() + (preprinted ? QStringLiteral("\\Reports\\Charge_Slip_New.RPT")
                                                   : QStringLiteral("\\Reports\\Charge_Slip_BlankForm.RPT"));
}

QVariantList ChargeSlipValues(const SlipPatient& s, const ChargeSlipPrint& p) {
  // One formatted time fills both date-time values, so they always agree.
  const QString when = p.when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
  // Positions, not names, carry each value: inserting or reordering an entry shifts every later
  // field on the slip.
  return {p.slip,
          s.name,
          s.hospitalNumber,
          s.age.trimmed() + QStringLiteral(" / ") + s.sex.trimmed(),
          s.membership,
          s.guarantor,
          s.room,
          s.admission,
          when,
          when,
          s.doctor,
          s.admissionType,
          p.userName,
          QStringLiteral("(") + p.userID.trimmed() + QStringLiteral(") ") + p.userName,
          p.userName,
          p.reprint ? QStringLiteral("REPRINTED COPY") : QStringLiteral("ORIGINAL COPY")};
}

void PrintChargeSlip(const SlipPatient& patient, const ChargeSlipPrint& print) {
  const QString path = ChargeSlipTemplate(print.reprint);
  modGlobals::OpenReport(path, ChargeSlipValues(patient, print));
  // A caption given by the caller wins; otherwise the reprint flag picks between the two default
  // captions.
  const QString caption = !print.caption.isEmpty() ? print.caption
                          : print.reprint          ? QStringLiteral("Reprint ChargeSlip")
                                                   : QStringLiteral("Print ChargeSlip");
  modGlobals::ShowReport(false, caption, false, false);
}

}  // namespace charges
