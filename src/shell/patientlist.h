#pragma once
// How the main window opens the patient list.

namespace shell {

// Shows the patient list (one instance) as an MDI child of the main window.
void OpenPatientList();

}  // namespace shell
