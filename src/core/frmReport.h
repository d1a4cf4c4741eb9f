#pragma once
// The report date dialog. The caller sets its caption, shows it modally and
// reads ReportDateFrom and ReportDateTo afterwards: both empty means the nurse
// gave up. No date after the server date can be chosen.

#include <QDialog>

#include "platform/forms/vb.h"

class QPushButton;

namespace controls {
class DatePicker;
}

class frmReport : public QDialog {
  Q_OBJECT

 public:
  frmReport();

  controls::DatePicker* dtpFrom;
  controls::DatePicker* dtpTo;
  forms::ControlArray<QPushButton> cmdOption{QStringLiteral("cmdOption")};  // (0) "&View", (1) "&Close"

  void cmdOption_Click(int index);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void Form_Load();
  bool viewed_ = false;  // "&View" gave the dates; the unload that follows keeps them
  bool closing_ = false;  // the unload is under way
};
