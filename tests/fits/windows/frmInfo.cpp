// "Patient Information" for a patient chosen in the patient list.
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "shell/frmInfo.h"
#include "shell/frmSearch.h"
#include "shell/patientlist.h"

FITS_WINDOW(frmInfo) {
  shell::OpenPatientList();
  frmSearch* list = forms::Form<frmSearch>::loaded();
  if (!list) return nullptr;
  list->mshflexList->setRow(1);
  modGlobals::PatientListRow = 1;
  return &forms::Form<frmInfo>::instance();
}
