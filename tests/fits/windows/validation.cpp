// The user validation dialog in both of its modes, the supervisor dialog, the
// remarks picker and the message window.
#include "core/validation.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

FITS_WINDOW(frmTransaction_UserValidation_Posting) { return &forms::Form<frmTransaction_UserValidation>::instance(); }

FITS_WINDOW(frmTransaction_UserValidation_Cancellation) {
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  w.setPostOrCancel(1);
  return &w;
}

FITS_WINDOW(frmSupervisorAccessCode) { return &forms::Form<frmSupervisorAccessCode>::instance(); }

FITS_WINDOW(frmCMRemarks) { return &forms::Form<frmCMRemarks>::instance(); }

FITS_WINDOW(frmMessage) { return &forms::Form<frmMessage>::instance(); }
