#pragma once
// The list of a laboratory exam's specimens that the remarks dialogs float
// over their remarks for the nurse to pick from: column 1 the specimen's code
// (hidden), column 2 its description under "List of Specimens".

#include <QString>

namespace controls {
class FlexGrid;
}

namespace core {

// Empty: one blank row under the heading, the code column hidden.
void ResetSpecimenList(controls::FlexGrid& grid);
// Adds the exam's specimens (STATION..sp_Nurse_GetLabExam_Specimen, the code
// trimmed) after the list's rows, the blank first row taken first. A failing
// statement reaches the caller's error trap.
void LoadSpecimenList(controls::FlexGrid& grid, const QString& examId);

}  // namespace core
