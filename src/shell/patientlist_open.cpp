#include "platform/forms/forms.h"
#include "shell/frmSearch.h"
#include "shell/patientlist.h"

namespace shell {

void OpenPatientList() { forms::ShowMdiChild(&forms::Form<frmSearch>::instance()); }

}  // namespace shell
