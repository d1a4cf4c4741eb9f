/*
 * Turns a style number into a box and an answer. MsgBoxAnswers reads the button bits into an
 * ordered list of answers, and the default, safe and escape choices all pick from that list.
 * MakeMsgBox adds one standard button per answer in the same order, so an answer's index in the
 * list is also its button's index. MsgBox hands the prompt to an active script, or shows the box
 * modally and maps the button pressed back to an answer.
 */
#include "platform/forms/msgbox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <algorithm>

#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "platform/forms/widgets.h"

namespace forms {

// Only the low three bits count: vbYesNo + vbQuestion = 36 gives 36 & 7 = 4, which is Yes then No;
// 0, 6 and 7 all give OK alone.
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

// Picks from the box's own answers: a Yes/No/Cancel box gives Cancel, a Yes/No box No, and an
// OK-only box OK.
int MsgBoxSafeAnswer(int style) {
  const QVector<int> answers = MsgBoxAnswers(style);
  for (int preferred : {int(vbCancel), int(vbNo), int(vbAbort)})
    if (answers.contains(preferred)) return preferred;
  return vbOK;
}

int MsgBoxDefaultAnswer(int style) {
  const QVector<int> answers = MsgBoxAnswers(style);
  int at = 0;
  // A masked value of 0x300 matches neither test, so the first button stays the default.
  if ((style & kMsgBoxDefaultMask) == vbDefaultButton2) at = 1;
  if ((style & kMsgBoxDefaultMask) == vbDefaultButton3) at = 2;
  // A default past the last button falls back to the first: vbYesNo + vbDefaultButton3 asks for
  // index 2 of two answers and gets Yes.
  return at < answers.size() ? answers[at] : answers.front();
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
      // Every other answer, vbNo among them, gives the No button.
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
  // Returns -1 when no button should answer Esc; callers test for a positive value.
  const QVector<int> answers = MsgBoxAnswers(style);
  if (answers.contains(vbCancel)) return vbCancel;
  if (answers.size() == 1) return vbOK;
  return -1;  // Yes/No and Abort/Retry/Ignore boxes must be answered with a button
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMsgBox(const QString& prompt, int style, const QString& title, QWidget* parent) {
  const QString caption = title.isNull() ? AppTitle() : title;
  auto box = std::make_unique<QMessageBox>(icon(style), caption, prompt, QMessageBox::NoButton, parent);
  const QVector<int> answers = MsgBoxAnswers(style);
  QVector<QPushButton*> buttons;
  for (int answer : answers) buttons.append(box->addButton(standardButton(answer)));
  // MsgBoxDefaultAnswer always returns one of the answers, so indexOf finds a button.
  box->setDefaultButton(buttons[answers.indexOf(MsgBoxDefaultAnswer(style))]);
  const int escape = escapeAnswer(style);
  if (escape > 0) box->setEscapeButton(buttons[answers.indexOf(escape)]);
  // A short prompt makes a narrow box, and a desktop cuts a title wider than
  // its window ("Confirmati..."): the box is kept as wide as its title needs.
  // (The box sizes itself to its layout's least width each time it is shown.)
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    const QMargins margins = grid->contentsMargins();
    // A title needing 300 pixels with 10-pixel side margins gives a 280-pixel spacer, clamped at
    // zero, in a new bottom row spanning every column.
    const int need = TitleWidth(*box) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(std::max(0, need), 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, std::max(1, grid->columnCount()));
  }
  return box;
}

int MsgBox(const QString& prompt, int style, const QString& title) {
  const QString caption = title.isNull() ? AppTitle() : title;
  Script& script = Script::instance();
  // With a script active no box is made; the script's answer is returned as it stands.
  if (script.active()) return script.answerMessage(prompt, caption, style);

  const std::unique_ptr<QMessageBox> box = MakeMsgBox(prompt, style, caption, QApplication::activeWindow());
  box->exec();
  // clickedButton is null when the box closed without a button. The escape answer then stands, or,
  // for a box without one, the safe answer: a Yes/No box gives No.
  if (QAbstractButton* clicked = box->clickedButton()) {
    const QMessageBox::StandardButton which = box->standardButton(clicked);
    for (int answer : MsgBoxAnswers(style))
      if (standardButton(answer) == which) return answer;
  }
  const int escape = escapeAnswer(style);
  return escape > 0 ? escape : MsgBoxSafeAnswer(style);
}

}  // namespace forms
