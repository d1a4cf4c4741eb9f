#pragma once
// What the discharge windows share as modal dialogs: the window loads its data
// when it is first shown (after the caller has set its properties), a failing
// load is reported while the window stays open, and every way out (a button,
// Esc, the close box) closes the window, which unloads it, so the next opening
// starts afresh.

#include <QCloseEvent>
#include <QDialog>
#include <QShowEvent>

#include "platform/forms/forms.h"
#include "platform/forms/trap.h"

namespace discharge {

class ModalDialog : public QDialog {
 public:
  using QDialog::QDialog;
  // Reads what the window shows; run once, as the window is first shown.
  virtual void Form_Load() = 0;

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    if (loaded_) return;
    loaded_ = true;
    forms::Trapped([this] { Form_Load(); });
  }
  // The window's own unload steps run here, before the close goes through.
  virtual void Form_Unload() {}
  void closeEvent(QCloseEvent* event) override {
    Form_Unload();
    event->accept();
  }
  void reject() override { forms::Unload(this); }

 private:
  bool loaded_ = false;
};

}  // namespace discharge
