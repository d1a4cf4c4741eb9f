#pragma once
// The program's one message box. Nothing else in the program shows a
// QMessageBox; while a test script is active (forms/script.h) it answers.

#include <QString>
#include <QVector>
#include <memory>

class QMessageBox;
class QWidget;

namespace forms {

// Buttons, icon and default button, added together as the style of a box.
enum MsgBoxStyle {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
constexpr int kMsgBoxButtonsMask = 0x7;
constexpr int kMsgBoxIconMask = 0x70;
constexpr int kMsgBoxDefaultMask = 0x300;

// The button that answered a box.
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows `prompt` with the buttons, icon and default button of `style` and returns
// the button pressed. A null title gives the application's title (AppTitle()).
// Esc and the close box answer Cancel where the box has it (else No for Yes/No, OK for OK only).
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// The box MsgBox shows, made but not shown (nor answered by the script): its
// buttons in the order of MsgBoxAnswers, the default and Esc buttons as
// `style` asks, and at least as wide as its title needs (TitleWidth).
std::unique_ptr<QMessageBox> MakeMsgBox(const QString& prompt, int style, const QString& title,
                                        QWidget* parent = nullptr);

// The answers a box of `style` offers, in button order.
QVector<int> MsgBoxAnswers(int style);
// The answer that stops rather than goes on: Cancel, else No, else Abort, else OK.
int MsgBoxSafeAnswer(int style);
// The answer of the default button, which Enter presses: the first, or the
// second or third where `style` says so (and the box has that many).
int MsgBoxDefaultAnswer(int style);
// "vbYes", "vbOK", ... for failure texts.
QString MsgBoxAnswerName(int answer);

}  // namespace forms
