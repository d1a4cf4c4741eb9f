// The patient list, in-patients of the demo station.
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "shell/frmSearch.h"
#include "shell/patientlist.h"

FITS_WINDOW(frmSearch) {
  shell::OpenPatientList();
  return forms::Form<frmSearch>::loaded();
}
