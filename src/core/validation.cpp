/*
 * Signs users in at the station and gathers what an action needs before it runs. CheckUserAccess
 * scrambles the typed code and asks the server whether the ID and code may enter the department.
 * Both sign-in dialogs build their boxes through signInForm and run the check from OK or from
 * Enter. The validation dialog leaves the user in ValidatedUserID and, outside posting mode, a
 * one-line reason in ValidationRemarks, which frmCMRemarks can fill from stored remarks. The
 * supervisor dialog also requires the Supervisory right and leaves SupervisorUserID. Each dialog
 * empties its globals when shown and when rejected.
 */
#include "core/validation.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "components/usersession.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/toolkit.h"
#include "platform/security/encryption.h"

namespace core {

AccessCheck CheckUserAccess(const QString& userId, const QString& accessCode) {
  AccessCheck check;
  // Cleared first, so a refused or failed check leaves no name from an earlier sign-in in the
  // global.
  modGlobals::ValidatedUserName.clear();
  // Characters outside the code page would scramble as "?", passing it for another code.
  if (!modEncryption::CanScramble(accessCode.trimmed())) return check;
  // The trimmed code is scrambled and the result is trimmed again, so blanks typed around the code
  // never change what is sent.
  const QString scrambled =
      modEncryption::Encrypt(QStringLiteral("E"), modEncryption::AccessKey(), accessCode.trimmed()).trimmed();
  try {
    ado::Connection& conn = modGlobals::Conn();
    // The scrambled code travels in the statement text; keep it out of the log.
    conn.log().addSecret(scrambled);
    // The destructor removes the secret however the block is left, also when Open throws, so the
    // masking lasts for this check only.
    struct Unmask {
      ado::Connection& c;
      QString s;
      ~Unmask() { c.log().removeSecret(s); }
    } unmask{conn, scrambled};
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QStringLiteral("Station..sp_Check_User_Department_Access"),
                          {userId.trimmed(), scrambled, QStringLiteral("PACU")}),
            conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
    // Any row back means the pair is accepted; an empty result keeps Refused, the default of
    // AccessCheck.
    if (!rs.Eof()) {
      auto part = [&rs](const char* name) { return rs.value(QString::fromLatin1(name)).toString(); };
      // Example: Lastname "X", FirstName "Y", MiddleName "Z" give "X, Y Z"; an empty middle name
      // leaves a trailing blank.
      check.name = part("Lastname") + QStringLiteral(", ") + part("FirstName") + QLatin1Char(' ') + part("MiddleName");
      modGlobals::ValidatedUserName = check.name;
      check.result = AccessCheck::Accepted;
    }
    rs.Close();
  } catch (const ado::Error& e) {
    // A database error comes back as Failed with its description instead of being thrown, so the
    // dialogs can show it and close.
    check.result = AccessCheck::Failed;
    check.failure = e.Description();
  }
  return check;
}

QString UnauthorizedUserMessage() {
  // The station code and name are trimmed, and no blank is put before the opening parenthesis.
  return QStringLiteral("Unauthorized User for this department(") + modGlobals::StationCode.trimmed() +
         QLatin1Char('-') + modGlobals::StationName.trimmed() + QLatin1Char(')');
}

QString AppendRemark(const QString& reasonText, const QString& remark) {
  const QString pick = remark.trimmed();
  // A remark already found anywhere in the text, even inside a longer one, is not added again.
  // Example: "Late" with " Refused " gives "Late, Refused", and "Late, Refused" with "Refused"
  // comes back unchanged.
  if (reasonText.contains(pick)) return reasonText;
  if (!reasonText.trimmed().isEmpty()) return reasonText + QStringLiteral(", ") + pick;
  // An all-blank text gets the pick with no separator, and its blanks stay in front.
  return reasonText + pick;
}

QString OneLineReason(const QString& text) {
  QString t = text;
  // Each character is replaced in place, so only the final trim changes the length. Example:
  // "Wrong\r\nitem " becomes "Wrong  item", with two blanks.
  for (QChar& c : t) {
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\v') ||
        c == QLatin1Char('\f'))
      c = QLatin1Char(' ');
  }
  return t.trimmed();
}

}  // namespace core

namespace {

// Shared look of the two sign-in dialogs: a bordered window without a title bar.
QLabel* heading(const QString& text, QWidget* parent, bool bold) {
  QLabel* l = forms::Label(parent, text);
  // Only the title is made bold; the prompt stays a plain label.
  return bold ? forms::Bold(l, 1.3) : l;
}

// The sign-in part both dialogs share: headings, the user and code boxes, and
// their keys (Enter in the user box moves on, Enter in the code box checks, the
// apostrophe is dropped everywhere). Returns the grid for the dialog's own parts.
QGridLayout* signInForm(QDialog* d, const QString& title, const QString& prompt, const QString& userLabel,
                        QLineEdit*& user, QLineEdit*& code, std::function<void()> check) {
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
  d->setModal(true);
  auto* outer = new QVBoxLayout(d);
  outer->setContentsMargins(12, 8, 12, 8);
  outer->addWidget(heading(title, d, true));
  outer->addWidget(heading(prompt, d, false));
  auto* grid = new QGridLayout;
  user = forms::TextBox(d, QStringLiteral("txtUserID"));
  code = forms::TextBox(d, QStringLiteral("txtAccessCode"));
  code->setEchoMode(QLineEdit::Password);
  grid->addWidget(forms::Label(d, userLabel), 0, 0);
  grid->addWidget(user, 0, 1);
  grid->addWidget(forms::Label(d, QStringLiteral("User Password")), 1, 0);
  grid->addWidget(code, 1, 1);
  outer->addLayout(grid);

  forms::DiscardApostrophe(d);
  QLineEdit* next = code;
  QObject::connect(forms::KeyEvents::of(user), &forms::KeyEvents::KeyPress, d, [next](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      // Zeroing KeyAscii consumes the Enter, so the only effect is the move of focus.
      KeyAscii = 0;
      next->setFocus();
    }
  });
  // check is copied into the lambda, so it stays callable after signInForm returns.
  QObject::connect(forms::KeyEvents::of(code), &forms::KeyEvents::KeyPress, d, [check](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      KeyAscii = 0;
      check();
    }
  });
  return grid;
}

// Refused or failed: the nurse is told why, and nothing is validated.
void tellRefusal(const core::AccessCheck& check) {
  // Failed shows the server's message; Refused shows the department message, which names this
  // station.
  if (check.result == core::AccessCheck::Failed) {
    modGlobals::ShowErrorMessage(check.failure);
  } else {
    forms::MsgBox(core::UnauthorizedUserMessage(), forms::vbInformation, QStringLiteral("Notification"));
  }
}

}  // namespace

// --- frmTransaction_UserValidation ---------------------------------------------

frmTransaction_UserValidation::frmTransaction_UserValidation() {
  setObjectName(QStringLiteral("frmTransaction_UserValidation"));
  QGridLayout* grid =
      signInForm(this, QStringLiteral("Access Code Entry"), QStringLiteral("Please sign in to validate user..."),
                 QStringLiteral("User Code / ID"), txtUserID, txtAccessCode, [this] { cmdOK_Click(); });
  cmdOK = forms::Button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  // OK goes in column 2 of the code row, beside the code box.
  grid->addWidget(cmdOK, 1, 2);
  // This is the layout signInForm set on the dialog, so the reason frame goes below the sign-in
  // grid.
  auto* outer = static_cast<QVBoxLayout*>(layout());

  fraRemarks = forms::Panel(this, QStringLiteral("fraRemarks"));
  auto* remarks = new QGridLayout(fraRemarks);
  remarks->addWidget(forms::Label(fraRemarks, QStringLiteral("Reason")), 0, 0, 1, 2);
  // Tab leaves the reason for the next control, as in every box of the station.
  txtRemarks = forms::Make<controls::TextArea>(fraRemarks, QStringLiteral("txtRemarks"));
  Command1 = forms::Make<QToolButton>(fraRemarks, QStringLiteral("Command1"));
  Command1->setToolTip(QStringLiteral("Search CM Remarks"));
  Command1->setText(QStringLiteral("..."));
  remarks->addWidget(txtRemarks, 1, 0);
  remarks->addWidget(Command1, 1, 1, Qt::AlignTop);
  outer->addWidget(fraRemarks);

  forms::On(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  forms::On(Command1, &QToolButton::clicked, this, [this] { Command1_Click(); });
  // Sizes the window for the starting mode 0, with the reason frame hidden.
  applyMode();
}

void frmTransaction_UserValidation::setPostOrCancel(qint16 mode) {
  postOrCancel_ = mode;
  // Applied at once, so a mode set before the dialog is shown already sizes it.
  applyMode();
}

void frmTransaction_UserValidation::applyMode() {
  // Any mode but posting takes a reason: a caller that sets True (-1) gets the reason box too.
  const bool cancellation = postOrCancel_ != 0;
  fraRemarks->setVisible(cancellation);
  // The height changes with the mode and leaves room for the reason frame only when it is shown;
  // the width is the same in both modes.
  setFixedSize(forms::TwipsToPixels(4800), forms::TwipsToPixels(cancellation ? 4155 : 2505));
}

void frmTransaction_UserValidation::showEvent(QShowEvent* e) {
  // Emptied on every showing, so a cancelled round never hands a caller the previous user or name.
  modGlobals::ValidatedUserID.clear();
  modGlobals::ValidatedUserName.clear();
  // The window is reused: nothing of the last validation may be taken for this one.
  txtUserID->clear();
  txtAccessCode->clear();
  txtRemarks->clear();
  // hideEvent reset the mode to 0 when the window last closed; this applies whatever mode the
  // caller set since then.
  applyMode();
  txtUserID->setFocus();
  QDialog::showEvent(e);
}

void frmTransaction_UserValidation::hideEvent(QHideEvent* e) {
  // The access code is not kept once the window is gone.
  txtAccessCode->clear();
  // Because of this reset, a caller that wants cancellation must set the mode again before each
  // showing.
  setPostOrCancel(0);
  QDialog::hideEvent(e);
}

void frmTransaction_UserValidation::reject() {
  // Escape or closing the window leaves no user behind, whatever an earlier OK stored.
  modGlobals::ValidatedUserID.clear();
  QDialog::reject();
}

void frmTransaction_UserValidation::cmdOK_Click() {
  // An unusable code is stopped before any server call, and the dialog stays open.
  if (usersession::RefuseUnusableCode(*txtAccessCode, QStringLiteral("Notification"))) return;
  const core::AccessCheck check = core::CheckUserAccess(txtUserID->text(), txtAccessCode->text());
  // A refused or failed sign-in empties the user itself, then closes through the base reject and
  // skips the override.
  if (check.result != core::AccessCheck::Accepted) {
    tellRefusal(check);
    modGlobals::ValidatedUserID.clear();
    txtAccessCode->clear();
    QDialog::reject();
    return;
  }
  // Stored trimmed, which is the same text CheckUserAccess checked.
  modGlobals::ValidatedUserID = txtUserID->text().trimmed();
  if (postOrCancel_ != 0) {
    // A reason is required only in mode 1 with IsAllowEntryOfReasonForCancellation set. The old
    // remark is cleared first, so an empty reason leaves no stale remark, and the dialog stays
    // open with focus in the reason box.
    if (postOrCancel_ == 1 && modGlobals::IsAllowEntryOfReasonForCancellation) {
      modGlobals::ValidationRemarks.clear();
      if (core::OneLineReason(reasonText()).isEmpty()) {
        forms::MsgBox(QStringLiteral("Please enter reason of cancellation!"), forms::vbCritical,
                      QStringLiteral("Notification"));
        txtRemarks->setFocus();
        return;
      }
    }
    // Other non-zero modes take whatever reason is there, even an empty one.
    modGlobals::ValidationRemarks = core::OneLineReason(reasonText());
  }
  txtAccessCode->clear();
  accept();
}

// The reason as the nurse typed it, each line break a carriage return and a line
// feed as the suite's reason boxes hold them.
QString frmTransaction_UserValidation::reasonText() const {
  QString text = txtRemarks->toPlainText();
  // Example: "a\nb" becomes "a\r\nb"; OneLineReason later turns both characters into blanks.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text;
}

void frmTransaction_UserValidation::Command1_Click() {
  frmCMRemarks& picker = forms::Form<frmCMRemarks>::instance();
  forms::ShowModal(picker);
  const QString pick = picker.SelectedRemarks().trimmed();
  forms::Form<frmCMRemarks>::unload();
  const QString updated = core::AppendRemark(txtRemarks->toPlainText(), pick);
  // The box is rewritten only when the remark was actually added, so a remark already present
  // leaves the text untouched.
  if (updated != txtRemarks->toPlainText()) txtRemarks->setPlainText(updated);
}

// --- frmSupervisorAccessCode ----------------------------------------------------

frmSupervisorAccessCode::frmSupervisorAccessCode() {
  setObjectName(QStringLiteral("frmSupervisorAccessCode"));
  // Enter in the code box counts as pressing OK, index 0.
  signInForm(this, QStringLiteral("Supervisor Access"), QStringLiteral("Please sign in to validate user."),
             QStringLiteral("User ID/Code"), txtUserID, txtAccessCode, [this] { cmdOption_Click(0); });
  auto* outer = static_cast<QVBoxLayout*>(layout());
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("OK")));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("Close")));
  outer->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  setFixedSize(forms::TwipsToPixels(4800), forms::TwipsToPixels(2505));
  // Each button passes its index: 0 runs the sign-in, and any other index closes the dialog.
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmSupervisorAccessCode::showEvent(QShowEvent* e) {
  modGlobals::SupervisorUserID.clear();
  // ValidationRemarks is emptied here as well, so an earlier reason never stands beside this
  // approval.
  modGlobals::ValidationRemarks.clear();
  txtUserID->setFocus();
  QDialog::showEvent(e);
}

void frmSupervisorAccessCode::reject() {
  modGlobals::SupervisorUserID.clear();
  modGlobals::ValidationRemarks.clear();
  txtAccessCode->clear();
  QDialog::reject();
}

void frmSupervisorAccessCode::cmdOption_Click(int index) {
  if (index != 0) {
    reject();
    return;
  }
  if (usersession::RefuseUnusableCode(*txtAccessCode, QStringLiteral("Notification"))) return;
  const QString userId = txtUserID->text().trimmed();
  const core::AccessCheck check = core::CheckUserAccess(userId, txtAccessCode->text());
  // The code is cleared as soon as it has been checked, whatever the outcome.
  txtAccessCode->clear();
  if (check.result != core::AccessCheck::Accepted) {
    tellRefusal(check);
    modGlobals::SupervisorUserID.clear();
    QDialog::reject();
    return;
  }
  // The approval must come from the supervisor who signed in, not from the nurse at the keyboard.
  bool supervisor = false;
  try {
    supervisor = core::HasUserRight(core::UserRightCode::Supervisory, userId);
  } catch (const ado::Error& e) {
    modGlobals::ShowErrorMessage(e);
    modGlobals::SupervisorUserID.clear();
    QDialog::reject();
    return;
  }
  if (!supervisor) {
    forms::MsgBox(core::Refusal::Supervisory, forms::vbInformation, QStringLiteral("Notification"));
    modGlobals::SupervisorUserID.clear();
    QDialog::reject();
    return;
  }
  modGlobals::SupervisorUserID = userId;
  // This fixed remark, trailing blank included, is what stands in ValidationRemarks for the
  // approval.
  modGlobals::ValidationRemarks = QStringLiteral("Allowed ");
  accept();
}

// --- frmCMRemarks -----------------------------------------------------------------

frmCMRemarks::frmCMRemarks() {
  setObjectName(QStringLiteral("frmCMRemarks"));
  setWindowTitle(QStringLiteral("CM Remarks"));
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  lblDoctor = new QLabel(this);
  lblDoctor->setObjectName(QStringLiteral("lblDoctor"));
  imgLegend = new QToolButton(this);
  imgLegend->setObjectName(QStringLiteral("imgLegend"));
  imgLegend->setToolTip(QStringLiteral("Exit"));
  imgLegend->setText(QStringLiteral("X"));
  top->addWidget(lblDoctor, 1);
  top->addWidget(imgLegend);
  outer->addLayout(top);
  mshFlexCMRemarks = forms::Make<controls::FlexGrid>(this, QStringLiteral("mshFlexCMRemarks"));
  mshFlexCMRemarks->setFitCellsToText(true);
  outer->addWidget(mshFlexCMRemarks);
  resize(forms::TwipsToPixels(3800), forms::TwipsToPixels(4000));

  connect(imgLegend, &QToolButton::clicked, this, [this] { close(); });
  connect(mshFlexCMRemarks, &controls::FlexGrid::DblClick, this, [this] { choose(); });
  connect(mshFlexCMRemarks, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyReturn) {
      KeyAscii = 0;
      choose();
    }
  });
}

void frmCMRemarks::showEvent(QShowEvent* e) {
  LoadCMRemarks();
  QDialog::showEvent(e);
}

void frmCMRemarks::LoadCMRemarks() {
  try {
    mshFlexCMRemarks->Clear();
    mshFlexCMRemarks->setCols(3);
    mshFlexCMRemarks->setRows(2);
    // A zero width hides column 0. The widths are set again after the data is bound.
    mshFlexCMRemarks->setColWidth(0, 0);
    mshFlexCMRemarks->setColWidth(1, 800);
    mshFlexCMRemarks->setColWidth(2, 2500);
    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks 10"), modGlobals::Conn(), ado::adOpenForwardOnly,
            ado::adLockReadOnly);
    if (!rs.Eof()) {
      mshFlexCMRemarks->setDataSource(rs);
      mshFlexCMRemarks->setColWidth(0, 0);
      mshFlexCMRemarks->setColWidth(1, 800);
      mshFlexCMRemarks->setColWidth(2, 2500);
      mshFlexCMRemarks->setEnabled(true);
    } else {
      // An empty list disables the grid, and choose() then treats it as having nothing to pick.
      mshFlexCMRemarks->setEnabled(false);
    }
    rs.Close();
  } catch (const ado::Error& e) {
    modGlobals::ShowErrorMessage(e);
  }
  // The heading is set even when loading failed.
  lblDoctor->setText(QStringLiteral("List of CM Remarks"));
}

void frmCMRemarks::choose() {
  if (!mshFlexCMRemarks->isEnabled()) return;
  const int row = mshFlexCMRemarks->Row();
  // Fixed header rows hold no remark and are ignored.
  if (row < mshFlexCMRemarks->FixedRows()) return;
  // Column 2 is the widest column, and the remark text taken from it is what the validation dialog
  // appends.
  selected_ = mshFlexCMRemarks->TextMatrix(row, 2);
  close();
}

// --- frmMessage ----------------------------------------------------------------------

frmMessage::frmMessage() {
  setObjectName(QStringLiteral("frmMessage"));
  setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
  lblMessage = new QLabel(this);
  lblMessage->setObjectName(QStringLiteral("lblMessage"));
  lblMessage->setWordWrap(true);
  lblMessage->setText(QStringLiteral(
      "  The request entered were not yet sent to the departments!                      Press Yes Button to send "
      "the request now                                  Press No Button to cancel the request."));
  body->addWidget(Image1, 0, Qt::AlignTop);
  body->addWidget(lblMessage, 1);
  outer->addLayout(body);
  // Enter answers with the focused button, as the dialog's buttons do by default.
  cmdOption.add(0, forms::Make<QPushButton>(this))->setText(QStringLiteral("YES"));
  cmdOption.add(1, forms::Make<QPushButton>(this))->setText(QStringLiteral("NO"));
  outer->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  resize(forms::TwipsToPixels(6000), forms::TwipsToPixels(2200));
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmMessage::cmdOption_Click(int index) {
  // True for YES and false for NO. Closing the window any other way leaves MessageChoice as it
  // was.
  modGlobals::MessageChoice = index == 0;
  close();
}
