#pragma once
// The scripted interaction that stands in for the nurse while tests run: it
// answers message boxes from a queue of expected messages and runs a handler
// on each modal window, so no test ever waits on a real dialog.
//
//   auto& s = forms::Script::instance();
//   s.expectMessage("Save this request?", "Confirmation", forms::vbQuestion, forms::vbYes);
//   s.onModal("frmTransaction_UserValidation", [](QWidget& w) {
//     w.findChild<QLineEdit*>("txtUserID")->setText("NURSE1");
//     w.findChild<QPushButton*>("cmdOK")->click();   // closes the window
//   });
//   ... drive the window under test ...
//   s.verifyDone();   // expectations left unmet fail the test
//
// A message box or modal window that the script does not expect fails the test
// (through the failure hook) naming its text, and answers the box's safe
// button (Cancel, else No, else OK) so the code under test goes on.
//
// The script is active by itself on the offscreen and minimal platforms (the
// tests' platforms), so a forgotten expectation fails instead of hanging.

#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <functional>
#include <optional>

class QWidget;

namespace forms {

// One message box as the program showed it.
struct ShownMessage {
  QString text;
  QString title;
  int style = 0;   // buttons | icon | default-button flags as passed
  int answer = 0;  // the button that answered it
};

class Script {
 public:
  using FailureHook = std::function<void(const QString& failure)>;
  using ModalHandler = std::function<void(QWidget& window)>;

  static Script& instance();

  bool active() const;
  // Forces the script on or off; std::nullopt returns to the platform's choice.
  void setActive(std::optional<bool> active);

  // Where failures go; the default raises a Qt warning, which the test main turns into a test failure.
  void setFailureHook(FailureHook hook);

  // Asked before every message box and modal window the script answers: an
  // answer that is not empty says why no dialog may stand on screen now (a
  // transaction holding the station's write lock while the nurse reads), and
  // fails the test naming the dialog. The box is answered all the same.
  // reset() leaves it as it is.
  using DialogCheck = std::function<QString()>;
  void setDialogCheck(DialogCheck check) { dialogCheck_ = std::move(check); }

  // While on, every message box the script answers stands on screen for a
  // moment as the nurse's would: a modal window over the active one, made
  // active, then gone, so that what a box does to the active window and the
  // focus happens in the test too. Off unless a test turns it on; reset()
  // leaves it as it is.
  void setShowsMessageBoxes(bool on) { showsBoxes_ = on; }

  // The answer of a nurse who presses Enter: whichever button the box makes its default.
  static constexpr int kEnter = -1;

  // Expects the next message box to show exactly `text` and answers it with `answer`
  // (vbOK, vbYes, ..., or kEnter). A null `title` is not checked; an `icon` (vbQuestion, ...,
  // or 0 for none) is checked when given.
  Script& expectMessage(const QString& text, const QString& title, int answer);
  Script& expectMessage(const QString& text, const QString& title, int icon, int answer);
  // As expectMessage, for a message whose text contains `fragment`.
  Script& expectMessageContaining(const QString& fragment, const QString& title, int answer);
  Script& expectMessageContaining(const QString& fragment, const QString& title, int icon, int answer);
  // Runs `look` when the message box last expected comes up, before it stands
  // on screen and is answered: what lies behind it at that moment (where the
  // focus is, what is selected) can be checked. Not run for another box.
  Script& whenShown(std::function<void()> look);

  // Runs `handler` when a modal window of this objectName is shown (once per call,
  // in order for one name). The handler must close or hide the window.
  Script& onModal(const QString& objectName, ModalHandler handler);

  // Fails for every expectation and modal handler left unused, then forgets them.
  // True when nothing was left.
  bool verifyDone();
  // Forgets expectations, handlers and the logs (not the hook or the active setting).
  void reset();

  // What was shown since the last reset.
  const QVector<ShownMessage>& messages() const { return messages_; }
  const QStringList& modalWindows() const { return modals_; }
  int pendingMessages() const { return int(expected_.size()); }
  int pendingModals() const { return int(handlers_.size()); }

  // Used by MsgBox and ShowModal while the script is active.
  int answerMessage(const QString& text, const QString& title, int style);
  int runModal(QWidget& window);

 private:
  Script() = default;
  struct Expected {
    QString text;
    bool contains = false;
    QString title;  // null: any
    std::optional<int> icon;
    int answer = 0;
    std::function<void()> look;
  };
  struct Handler {
    QString objectName;
    ModalHandler run;
  };
  void fail(const QString& failure);
  // Fails when the dialog check refuses `dialog` now.
  void checkDialog(const QString& dialog);
  static QString describe(const Expected& e);
  static bool matches(const Expected& e, const QString& text, const QString& title, int style);

  // A modal window shown and hidden as a message box is.
  static void standIn(const QString& title);

  std::optional<bool> forced_;
  bool showsBoxes_ = false;
  FailureHook hook_;
  DialogCheck dialogCheck_;
  std::deque<Expected> expected_;
  std::deque<Handler> handlers_;
  QVector<ShownMessage> messages_;
  QStringList modals_;
};

}  // namespace forms
