#pragma once
// "List of Requested Laboratory Exams": the laboratory requests one admission
// sent from this station, and the reprint of the laboratory request form of
// the print group of the chosen request (every request sent with it, across
// sections). No window of the program opens it yet; a caller does:
//
//   frmReprintLabForm& w = forms::Form<frmReprintLabForm>::instance();
//   w.setPxName(patientName);   // the caption and the printed name
//   w.setSetIDNum(admission);   // whose requests are listed
//   forms::ShowModal(w);        // the list is read as the window shows
//
// "&Reprint" asks who prints (the user validation), then replaces that user's
// form rows by the group's requests in one transaction and shows the form in
// a viewer of its own; a failure rolls back, keeps the user's earlier rows and
// prints nothing. The window is unloaded when it closes: the next showing
// starts afresh for the patient its caller gives.

#include <QDialog>
#include <QString>

#include "platform/forms/vb.h"

class QPushButton;

namespace controls {
class FlexGrid;
}

class frmReprintLabForm : public QDialog {
  Q_OBJECT
 public:
  frmReprintLabForm();

  // Write-only in use: what the caller gives before the show.
  void setPxName(const QString& name) { patientName_ = name; }
  void setSetIDNum(const QString& admission) { admission_ = admission; }

  controls::FlexGrid* mshflexLabList;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "&Reprint", (1) "&Close"

  void cmdOption_Click(int Index);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Form_Load();
  void LoadList();
  void Reprint();

  QString patientName_;
  QString admission_;
  bool loaded_ = false;
};
