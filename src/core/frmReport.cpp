#include "core/frmReport.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "core/report.h"
#include "platform/controls/pickers.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"

frmReport::frmReport() {
  setObjectName(QStringLiteral("frmReport"));
  setWindowTitle(QStringLiteral("ENTER Report Date"));
  setModal(true);

  QFrame* frame = forms::Panel(this, QStringLiteral("fraDates"));
  auto* grid = new QGridLayout(frame);
  dtpFrom = forms::Make<controls::DatePicker>(frame, QStringLiteral("dtpFrom"));
  dtpTo = forms::Make<controls::DatePicker>(frame, QStringLiteral("dtpTo"));
  grid->addWidget(forms::Label(frame, QStringLiteral("FROM")), 0, 0);
  grid->addWidget(dtpFrom, 0, 1);
  grid->addWidget(forms::Label(frame, QStringLiteral("TO")), 1, 0);
  grid->addWidget(dtpTo, 1, 1);

  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("&View")))->setDefault(true);
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("&Close")));

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  outer->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  setFixedSize(sizeHint());

  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmReport::showEvent(QShowEvent* event) {
  // The caller's caption (the report's name) shows whole.
  setFixedWidth(std::max(sizeHint().width(), forms::TitleWidth(*this)));
  Form_Load();
  QDialog::showEvent(event);
}

void frmReport::Form_Load() {
  modGlobals::ReportDateFrom.clear();
  modGlobals::ReportDateTo.clear();
  // No date after the server's can be chosen. The server date is the one last
  // read; when none has been read yet, it is read now.
  if (!modGlobals::ServerDateTime.isValid()) {
    try {
      modGlobals::GetServerDate();
    } catch (const std::exception&) {
      // Without a server the workstation's date is the latest there is.
    }
  }
  const QDate today = modGlobals::ServerDateTime.isValid() ? modGlobals::ServerDateTime.date() : QDate::currentDate();
  for (controls::DatePicker* picker : {dtpFrom, dtpTo}) {
    picker->setMaxDate(today);
    picker->setValue(today);
  }
}

void frmReport::cmdOption_Click(int index) {
  modGlobals::ReportDateFrom.clear();
  modGlobals::ReportDateTo.clear();
  if (index == 0) {
    const QDate from = dtpFrom->Value().date();
    const QDate to = dtpTo->Value().date();
    if (from > to) {
      forms::MsgBox(QStringLiteral("Invalid dates."), forms::vbInformation, QStringLiteral("Notification"));
      return;
    }
    modGlobals::ReportDateFrom = core::ShortDateText(from);
    modGlobals::ReportDateTo = core::ShortDateText(to);
    viewed_ = true;
  }
  // Unloaded on leaving: the next opening starts afresh, with the design caption.
  forms::Unload(this);
}

void frmReport::reject() {
  // The close box and Esc leave no dates, as "&Close" does; closing after "&View" keeps them.
  if (!viewed_) {
    modGlobals::ReportDateFrom.clear();
    modGlobals::ReportDateTo.clear();
  }
  // Unloaded as "&Close" unloads it, so the next opening starts with the
  // design caption, not the one an earlier caller set. The unload's close
  // comes back here; the dialog is hidden then.
  if (!closing_) {
    closing_ = true;
    forms::Unload(this);
  }
  if (isVisible()) QDialog::reject();
}
