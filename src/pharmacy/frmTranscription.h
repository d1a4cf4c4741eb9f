#pragma once
// "PHARMACY TRANSCRIPTION NOTES": the doctor's medication orders for the
// chart's patient transcribed for the pharmacy, one medicine per row of the
// request grid (RequestEntryGrid): code, description, dosage, quantity and
// remarks, the amount, generic flag and unit price carried hidden. Codes are
// looked up without a stock location (by generic name first where the
// hospital requests by generic name); a refused code leaves its row as it was.
//
// Save writes every complete row as a transcription line of the logged-in
// user under one new assessment number ("AS" and the billing counter), in one
// transaction, shows the number and closes. Opened from the pharmacy menu's
// first button (hidden in normal use), without a gate; the header boxes are
// copies of the chart's taken at opening.

#include <QDialog>
#include <QPointer>
#include <QString>

#include "chart/frmFinal.h"
#include "platform/forms/vb.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
class GridEditor;
}  // namespace controls

namespace pharmacy {

class RequestEntryGrid;

// The columns of a transcription row.
namespace trcol {
enum : int {
  Number = 0,
  Code = 1,
  Description = 2,
  Dosage = 3,
  Quantity = 4,
  Amount = 5,  // hidden
  Remarks = 6,
  Generic = 7,    // hidden: "1" generic, "0" brand, "" brand found by generic name
  UnitPrice = 8,  // hidden
};
}  // namespace trcol

// The transcription window on the chart's patient, modal; unloaded when it closes.
void OpenTranscription(frmFinal& chart);

}  // namespace pharmacy

class frmTranscription : public QDialog {
  Q_OBJECT
 public:
  frmTranscription();
  ~frmTranscription() override;

  void Load(frmFinal& chart);

  QLineEdit *txtPatient, *txtPno, *txtId, *txtAccount, *txtDateAdmitted, *txtRoom, *txtDiagnosis, *txtDoctor1,
      *txtDoctor2, *txtStatus, *txtSex, *txtAge, *txtAssessment;
  controls::FlexGrid* mshflexEntry;
  controls::GridEditor* txtEntry;
  QLabel* lblMessage;
  forms::ControlArray<QPushButton> cmdMedOption{QStringLiteral("cmdMedOption")};  // save, close, delete
  QPushButton* cmdListTranscription;

  pharmacy::RequestEntryGrid& Entry() const { return *entry_; }

  void cmdMedOption_Click(int Index);
  // True when the lines were committed.
  bool SaveTranscription();
  // F3: the first row emptied, any other removed; no question, no renumbering.
  void DeleteRow(int Row);
  // True when a row from 1 to the next-to-last, other than the current one, holds `Code`.
  bool Check_Code(const QString& Code) const;

 private:
  bool CodeRule(int row, const QString& text);
  bool DosageRule(int row, const QString& text);
  bool QuantityRule(int row, const QString& text);
  void deleteWithQuestion();
  void renumber();
  void setWidths();

  QPointer<frmFinal> chart_;
  pharmacy::RequestEntryGrid* entry_ = nullptr;
};
