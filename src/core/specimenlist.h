#pragma once
// The specimen of a laboratory exam as the remarks dialogs take it: a frame
// with the chosen specimen and its "..." button, and the list of the exam's
// specimens (column 1 the code, hidden; column 2 the description under "List
// of Specimens") on a panel that floats over the dialog's remarks while the
// nurse picks.
//
//   core::SpecimenControls s = core::MakeSpecimenFrame(this);   // fraSpecimen, its labels, cmdSpecimen
//   core::SpecimenPanel p = core::MakeSpecimenPanel(this, "Click on the list to ...");   // hidden
//   core::ResetSpecimenList(*p.list);
//   core::LoadSpecimenList(*p.list, examId);
//   core::ShowSpecimenPanel(*p.panel, true, remarksBox->geometry().bottom());

#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace controls {
class FlexGrid;
}

namespace core {

struct SpecimenControls {
  QGroupBox* frame;     // "fraSpecimen"
  QLabel* caption;      // "Specimen"
  QLabel* chosen;       // the chosen specimen's description
  QPushButton* button;  // "cmdSpecimen", "..."
};
SpecimenControls MakeSpecimenFrame(QWidget* dialog);

struct SpecimenPanel {
  QFrame* panel;             // "Picture1", hidden
  QLabel* heading;           // "lblHeading"
  controls::FlexGrid* list;  // "mshflexSpecimen", empty
};
SpecimenPanel MakeSpecimenPanel(QWidget* dialog, const QString& heading);
// Shows the panel from the top of its dialog's layout down to `bottom` (in
// the dialog's coordinates), over everything there; or hides it.
void ShowSpecimenPanel(QFrame& panel, bool on, int bottom);

// Empty: one blank row under the heading, the code column hidden.
void ResetSpecimenList(controls::FlexGrid& grid);
// Adds the exam's specimens (STATION..sp_Nurse_GetLabExam_Specimen, the code
// trimmed) after the list's rows, the blank first row taken first. A failing
// statement reaches the caller's error trap.
void LoadSpecimenList(controls::FlexGrid& grid, const QString& examId);

}  // namespace core
