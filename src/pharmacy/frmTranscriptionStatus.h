#pragma once
// "Transcription Status": the transcription lines of the admission with their
// status; a line the pharmacy has neither processed (status "OR...") nor
// seen revoked can be revoked (double-click or Revoke, after a question),
// and the list is read again. A failing read or revocation is reported and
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

  // Reads the list again; the grid and Revoke are enabled only with rows.
  void LoadList();
  void Revoke();

 private:
  QString admission_;
};
