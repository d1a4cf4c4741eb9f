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

frmReport::frmReport() {
  setObjectName(QStringLiteral("frmReport"));
  setWindowTitle(QStringLiteral("ENTER Report Date"));
  setModal(true);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("fraDates"));
  frame->setFrameShape(QFrame::StyledPanel);
  auto* grid = new QGridLayout(frame);
  dtpFrom = new controls::DatePicker(frame);
  dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
  dtpTo = new controls::DatePicker(frame);
  dtpTo->setObjectName(QStringLiteral("dtpTo"));
  grid->addWidget(new QLabel(QStringLiteral("FROM"), frame), 0, 0);
  grid->addWidget(dtpFrom, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("TO"), frame), 1, 0);
  grid->addWidget(dtpTo, 1, 1);

  cmdOption_0 = new QPushButton(QStringLiteral("&View"), this);
  cmdOption_0->setObjectName(QStringLiteral("cmdOption_0"));
  cmdOption_1 = new QPushButton(QStringLiteral("&Close"), this);
  cmdOption_1->setObjectName(QStringLiteral("cmdOption_1"));
  cmdOption_0->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOption_0);
  buttons->addWidget(cmdOption_1);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(frame);
  outer->addLayout(buttons);
  setFixedSize(sizeHint());

  connect(cmdOption_0, &QPushButton::clicked, this, [this] { cmdOption_Click(0); });
  connect(cmdOption_1, &QPushButton::clicked, this, [this] { cmdOption_Click(1); });
}

void frmReport::showEvent(QShowEvent* event) {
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
  QDialog::reject();
}
