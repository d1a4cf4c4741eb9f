#pragma once
// What the three windows built on the entry grid ("Post Charges", both
// assessment windows, "Recievable Update") are made of alike: the patient
// header's boxes, the department list, the entry grid with its editing box
// and prompt, the Command1 buttons, and the list of what was posted to the
// admission with its Reprint and Revoke. Each window derives from
// EntryWindowParts, so these stay its own members (w.mshflexEntry), makes
// them in its constructor and lays them out its own way; the posted list's
// own controls are made here, alike for all three.
//
//   class frmCharge : public QWidget, public charges::EntryWindowParts { ... };
//   MakePostedList(this, QStringLiteral("List of Charges Entered"), QStringLiteral("No Charges Entered"));
//   MakeListNote(fraList, QStringLiteral("Note  :  To cancel charges, ..."));
//   LayOutListWithNote();

#include <QString>
#include <vector>

#include "chargeentry/patientheader.h"
#include "core/namedpatient.h"
#include "platform/forms/vb.h"

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls {
class ChosenRow;
class FlexGrid;
class GridEditor;
class ListView;
}  // namespace controls

namespace chart {
struct HandOver;
}

namespace charges {

class ChargeEntryGrid;

class EntryWindowParts : public PatientHeaderBoxes, public core::NamesPatient {
 public:
  // The patient its header shows (txtId, txtPno; empty while it shows none).
  core::PatientNumbers NamedPatient() const override;

  // The engine of the entry grid, made by the window once its grid is.
  ChargeEntryGrid& Entry() const { return *entry_; }
  // Anything entered on any line of the entry grid.
  bool HasEntries() const;

  // The departments the window enters for, and the current line's.
  controls::ListView* lvwDepartments = nullptr;
  QLabel* lblDeptCode = nullptr;
  // The entry grid, its editing box and the prompt of its current column.
  controls::FlexGrid* mshflexEntry = nullptr;
  controls::GridEditor* txtEntry = nullptr;
  QGroupBox* fraMessage = nullptr;
  QLabel* lblMessage = nullptr;
  // The window's commands (Save first).
  forms::ControlArray<QPushButton> Command1{QStringLiteral("Command1")};
  // What was posted to the admission, and the box that says there is nothing.
  QGroupBox* fraList = nullptr;
  controls::FlexGrid* mshflexList = nullptr;
  QLineEdit* txtMessage = nullptr;
  // Reprint, Revoke.
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};
  QLabel* lblNote = nullptr;
  // The line of mshflexList the nurse chose, what Reprint and Revoke act on:
  // kept across the list's reloads by its key, both buttons off once no line
  // of hers is left.
  controls::ChosenRow* chosenLine = nullptr;

 protected:
  // fraList in `window` with its caption; in it the list, fitted to the
  // frame and waiting for a click, and the box with `emptyText`.
  void MakePostedList(QWidget* window, const QString& caption, const QString& emptyText);
  // lblNote with `note`, then Reprint and Revoke, in `parent`, and the
  // choice of a line of the list, known by the texts of `lineKey` (none
  // given: every column).
  void MakeListNote(QWidget* parent, const QString& note, std::vector<int> lineKey = {});
  // fraList's layout: the list, and over it, centred, the box that says it is
  // empty (the box takes no room of its own). Further rows go below the list.
  QGridLayout* LayOutPostedList();
  // LayOutPostedList, with the note and the two buttons in fraList below the list.
  void LayOutListWithNote();

  ChargeEntryGrid* entry_ = nullptr;
};

}  // namespace charges
