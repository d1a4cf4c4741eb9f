#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/forms/forms.h"
#include "platform/forms/script.h"

namespace forms {

QVector<int> MsgBoxAnswers(int style) {
  switch (style & kMsgBoxButtonsMask) {
    case vbOKCancel:
      return {vbOK, vbCancel};
    case vbAbortRetryIgnore:
      return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel:
      return {vbYes, vbNo, vbCancel};
    case vbYesNo:
      return {vbYes, vbNo};
    case vbRetryCancel:
      return {vbRetry, vbCancel};
    default:
      return {vbOK};
  }
}

int MsgBoxSafeAnswer(int style) {
  const QVector<int> answers = MsgBoxAnswers(style);
  for (int preferred : {int(vbCancel), int(vbNo), int(vbAbort)})
    if (answers.contains(preferred)) return preferred;
  return vbOK;
}

QString MsgBoxAnswerName(int answer) {
  switch (answer) {
    case vbOK:
      return QStringLiteral("vbOK");
    case vbCancel:
      return QStringLiteral("vbCancel");
    case vbAbort:
      return QStringLiteral("vbAbort");
    case vbRetry:
      return QStringLiteral("vbRetry");
    case vbIgnore:
      return QStringLiteral("vbIgnore");
    case vbYes:
      return QStringLiteral("vbYes");
    case vbNo:
      return QStringLiteral("vbNo");
    default:
      return QStringLiteral("answer %1").arg(answer);
  }
}

namespace {

QMessageBox::StandardButton standardButton(int answer) {
  switch (answer) {
    case vbOK:
      return QMessageBox::Ok;
    case vbCancel:
      return QMessageBox::Cancel;
    case vbAbort:
      return QMessageBox::Abort;
    case vbRetry:
      return QMessageBox::Retry;
    case vbIgnore:
      return QMessageBox::Ignore;
    case vbYes:
      return QMessageBox::Yes;
    default:
      return QMessageBox::No;
  }
}

QMessageBox::Icon icon(int style) {
  switch (style & kMsgBoxIconMask) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// Esc answers as the close box does: the box's way of saying "no, stop".
int escapeAnswer(int style) {
  const QVector<int> answers = MsgBoxAnswers(style);
  if (answers.contains(vbCancel)) return vbCancel;
  if (answers.size() == 1) return vbOK;
  return -1;  // Yes/No and Abort/Retry/Ignore boxes must be answered with a button
}

}  // namespace

int MsgBox(const QString& prompt, int style, const QString& title) {
  const QString caption = title.isNull() ? AppTitle() : title;
  Script& script = Script::instance();
  if (script.active()) return script.answerMessage(prompt, caption, style);

  QMessageBox box(icon(style), caption, prompt, QMessageBox::NoButton, QApplication::activeWindow());
  const QVector<int> answers = MsgBoxAnswers(style);
  QVector<QPushButton*> buttons;
  for (int answer : answers) buttons.append(box.addButton(standardButton(answer)));
  int defaultIndex = 0;
  if ((style & kMsgBoxDefaultMask) == vbDefaultButton2) defaultIndex = 1;
  if ((style & kMsgBoxDefaultMask) == vbDefaultButton3) defaultIndex = 2;
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  box.setDefaultButton(buttons[defaultIndex]);
  const int escape = escapeAnswer(style);
  if (escape > 0) box.setEscapeButton(buttons[answers.indexOf(escape)]);
  box.exec();
  const int pressed = buttons.indexOf(static_cast<QPushButton*>(box.clickedButton()));
  if (pressed >= 0) return answers[pressed];
  return escape > 0 ? escape : MsgBoxSafeAnswer(style);
}

}  // namespace forms
