#include "shell/patientlist.h"

namespace shell {

// Replaced by the patient list's own opener once the list is built.
void OpenPatientList() {}

}  // namespace shell
