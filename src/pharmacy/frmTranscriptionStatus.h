#pragma once
// "Transcription Status": the transcription lines of the admission with their
// status; a line the pharmacy has neither processed (status "OR...") nor
// seen revoked can be revoked (double-click or Revoke, after a question),
// and the list is read again. Revoke acts on the line the nurse chose (a
// click, her arrow keys, a double-click), never on a row the list's reading
// made current: it is off until she chooses one, and off again after a
// revocation; only her line shows as chosen. A failing read or revocation is reported and
// the list read again. The revocation decides on the line as the server lists
// it inside the revocation's transaction: a line processed or revoked
// meanwhile, or a revocation that changed nothing, is told in plain words.
//
// Opened modally from the transcription window (Load with the chart's admission number).

#include <QDialog>
#include <QString>

#include "platform/forms/vb.h"

class QLabel;
class QPushButton;

namespace controls {
class ChosenRow;
class FlexGrid;
}  // namespace controls

class frmTranscriptionStatus : public QDialog {
  Q_OBJECT
 public:
  frmTranscriptionStatus();

  void Load(const QString& admission);

  QLabel* lblInstruction;
  controls::FlexGrid* MSHFlexAssess;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // revoke, close

  // Reads the list again; the grid is enabled only with rows, Revoke only
  // while the line she chose is still listed.
  void LoadList();
  // A click on the list (or her arrow keys in it): the line is her choice, and Revoke is on.
  void MSHFlexAssess_Click();
  // Revokes the line she chose; nothing without one.
  void Revoke();

 private:
  // The list read again from the server; an error is reported here.
  void Fill();
  // Whether the list holds a line.
  bool HasLines() const;

  QString admission_;
  controls::ChosenRow* chosen_;
};
