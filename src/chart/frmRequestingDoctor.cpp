#include "chart/frmRequestingDoctor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "platform/forms/keys.h"
#include "platform/forms/leave.h"
#include "platform/forms/toolkit.h"
#include "chart/doctorlookup.h"

namespace frmrequestingdoctor_cpp {
namespace {

const QString kNotification = QStringLiteral("Notification");

}  // namespace
}  // namespace frmrequestingdoctor_cpp

frmRequestingDoctor::frmRequestingDoctor() {
  setObjectName(QStringLiteral("frmRequestingDoctor"));
  setWindowTitle(QStringLiteral("Enter Requesting Doctor"));
  // A title, but no close, minimize or maximize box: OK is the way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);

  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  auto* row = new QHBoxLayout;
  Label1 = forms::Label(this, QStringLiteral("Requesting Doctor :"), QStringLiteral("Label1"));
  txtRequestingDoctor.add(1, forms::TextBox(this, {}))->setFixedWidth(forms::TwipsToPixels(1200));
  Label2 = forms::Label(this, QStringLiteral("-"), QStringLiteral("Label2"));
  txtRequestingDoctor.add(0, forms::TextBox(this, {}))->setMinimumWidth(forms::TwipsToPixels(4200));
  name()->setEnabled(false);
  cmdReqDoc = forms::Make<QToolButton>(this, QStringLiteral("cmdReqDoc"));
  cmdReqDoc->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
  cmdReqDoc->setToolTip(QStringLiteral("Search Doctor"));
  row->addWidget(Label1);
  row->addWidget(code());
  row->addWidget(Label2);
  row->addWidget(name(), 1);
  row->addWidget(cmdReqDoc);
  outer->addLayout(row);
  cmdOption = forms::Button(this, QStringLiteral("cmdOption"), QStringLiteral("OK"));
  outer->addLayout(forms::ButtonRow({cmdOption}));
  // A click on a button leaves the focus in its box: OK runs the box's check itself.
  cmdReqDoc->setFocusPolicy(Qt::TabFocus);
  cmdOption->setFocusPolicy(Qt::TabFocus);

  forms::DiscardApostrophe(this);
  connect(forms::KeyEvents::of(code()), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) {
      chart::AllUppers(modGlobals::KeyFilter2, KeyAscii);
      return;
    }
    KeyAscii = 0;
    // A new code never stands beside the last doctor's name; a code that
    // names a doctor is taken at once, as OK takes it. A doctor she took
    // from the list is shown to her first: OK, or Enter again on his code,
    // accepts him.
    const QString typed = code()->text().trimmed();
    name()->clear();
    forms::Trapped([this, typed] {
      if (LeaveCheck() && code()->text().trimmed().compare(typed, Qt::CaseInsensitive) == 0) cmdOption_Click();
    });
  });
  connect(forms::KeyEvents::of(name()), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) {
      chart::AllUppers(modGlobals::KeyFilter2, KeyAscii);
      return;
    }
    // The typed name is done: Enter presses OK, which checks the code first.
    KeyAscii = 0;
    forms::Trapped([this] { cmdOption_Click(); });
  });
  for (QLineEdit* box : {code(), name()}) forms::OnLeave(box, this, [this] { return LeaveCheck(); });
  forms::On(cmdReqDoc, &QToolButton::clicked, this, [this] { cmdReqDoc_Click(); });
  forms::On(cmdOption, &QPushButton::clicked, this, [this] { cmdOption_Click(); });
}

void frmRequestingDoctor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (shown_) return;
  shown_ = true;
  forms::CenterOnScreen(*this);
  code()->setText(modGlobals::AttendingDoctor1Code);
  modGlobals::RequestingDoctorCode.clear();
  modGlobals::RequestingDoctorName.clear();
  code()->setFocus();
  // The proposed doctor is looked up as the window opens; what the check says stands on its own.
  if (!code()->text().trimmed().isEmpty()) forms::Trapped([this] { LeaveCheck(); });
}

bool frmRequestingDoctor::LeaveCheck() {
  const QString typed = code()->text().trimmed();
  if (typed == QLatin1String("0")) {
    name()->setEnabled(true);
    name()->setFocus();
    if (name()->text().isEmpty()) {
      forms::MsgBox(QStringLiteral("Please Enter the Name of the requesting Doctor!"), forms::vbExclamation,
                    frmrequestingdoctor_cpp::kNotification);
      name()->setFocus();
      return false;
    }
    return true;
  }
  name()->setEnabled(false);
  if (chart::FindDoctor(typed, code(), name())) return true;
  // No doctor's name stands beside a code that names none.
  name()->clear();
  forms::MsgBox(QStringLiteral("Doctor code not exist!"), forms::vbInformation, frmrequestingdoctor_cpp::kNotification);
  return false;
}

void frmRequestingDoctor::cmdReqDoc_Click() {
  if (chart::FindDoctor(code()->text(), code(), name())) return;
  forms::MsgBox(QStringLiteral("Doctor code does not exist!"), forms::vbInformation,
                frmrequestingdoctor_cpp::kNotification);
}

void frmRequestingDoctor::cmdOption_Click() {
  // As leaving the box for the button would: a typed code is checked (and its
  // doctor's name filled in) before anything is handed back.
  if (!code()->text().trimmed().isEmpty() && !LeaveCheck()) return;
  if (code()->text().isEmpty() || name()->text().isEmpty()) {
    forms::MsgBox(QStringLiteral("Please provide requesting doctor."), forms::vbInformation,
                  frmrequestingdoctor_cpp::kNotification);
    return;
  }
  modGlobals::RequestingDoctorCode = code()->text();
  modGlobals::RequestingDoctorName = name()->text();
  forms::Unload(this);
}

// Esc leaves the dialog open: a request always names its doctor.
void frmRequestingDoctor::reject() {}

void frmRequestingDoctor::closeEvent(QCloseEvent* event) { event->accept(); }
