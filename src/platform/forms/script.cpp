/*
 * Answers message boxes and runs modal-window handlers in place of a user while the script is
 * active. Expected boxes wait in a FIFO queue: answerMessage compares each shown box with the
 * front entry only, pops it on a match and returns its answer. Modal handlers are looked up by
 * objectName and used once each. Any mismatch, unexpected dialog or unoffered button is reported
 * through fail() and still answered, with the box's safe answer or 0 for a window. verifyDone
 * reports and drops what was never used, and reset also clears the logs.
 */
#include "platform/forms/script.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QtDebug>
#include <algorithm>

#include "platform/forms/msgbox.h"

namespace forms {

namespace {

// Takes a value already masked to its icon bits; any other value, 0 included, is named "no icon".
QString iconName(int icon) {
  switch (icon) {
    case vbCritical:
      return QStringLiteral("vbCritical");
    case vbQuestion:
      return QStringLiteral("vbQuestion");
    case vbExclamation:
      return QStringLiteral("vbExclamation");
    case vbInformation:
      return QStringLiteral("vbInformation");
    default:
      return QStringLiteral("no icon");
  }
}

// For example, text "Save?", title "Confirm" and a style whose icon bits are vbQuestion give
// "\"Save?\" (title \"Confirm\", vbQuestion)".
QString shown(const QString& text, const QString& title, int style) {
  return QStringLiteral("\"%1\" (title \"%2\", %3)").arg(text, title, iconName(style & kMsgBoxIconMask));
}

}  // namespace

// A function-local static, so there is one script per process, built on first use.
Script& Script::instance() {
  static Script script;
  return script;
}

// A value set through setActive wins over the platform name.
bool Script::active() const {
  if (forced_) return *forced_;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void Script::setActive(std::optional<bool> active) { forced_ = active; }

void Script::setFailureHook(FailureHook hook) { hook_ = std::move(hook); }

// With no hook, the failure goes to qWarning; noquote keeps the text from being wrapped in quotes.
void Script::fail(const QString& failure) {
  if (hook_)
    hook_(failure);
  else
    qWarning().noquote() << failure;
}

// With no check set, or an empty refusal, the dialog is allowed.
void Script::checkDialog(const QString& dialog) {
  if (!dialogCheck_) return;
  const QString refusal = dialogCheck_();
  if (!refusal.isEmpty()) fail(QStringLiteral("%1 shown %2").arg(dialog, refusal));
}

Script& Script::expectMessage(const QString& text, const QString& title, int answer) {
  expected_.push_back({text, false, title, std::nullopt, answer, {}});
  return *this;
}

// The icon is masked here so matches compares icon bits only; the overloads without an icon leave
// it unset, so they accept any icon.
Script& Script::expectMessage(const QString& text, const QString& title, int icon, int answer) {
  expected_.push_back({text, false, title, icon & kMsgBoxIconMask, answer, {}});
  return *this;
}

Script& Script::expectMessageContaining(const QString& fragment, const QString& title, int answer) {
  expected_.push_back({fragment, true, title, std::nullopt, answer, {}});
  return *this;
}

Script& Script::expectMessageContaining(const QString& fragment, const QString& title, int icon, int answer) {
  expected_.push_back({fragment, true, title, icon & kMsgBoxIconMask, answer, {}});
  return *this;
}

// Attaches to the last expectation queued, not the front one, and replaces any look given before.
Script& Script::whenShown(std::function<void()> look) {
  if (expected_.empty())
    fail(QStringLiteral("whenShown without a message box expected"));
  else
    expected_.back().look = std::move(look);
  return *this;
}

// Handlers keep call order; runModal takes the first one with the window's name, so two calls for
// one name serve two windows in turn.
Script& Script::onModal(const QString& objectName, ModalHandler handler) {
  handlers_.push_back({objectName, std::move(handler)});
  return *this;
}

// For example, a fragment "saved" with a null title, no icon and kEnter reads "a message
// containing \"saved\" answered by Enter".
QString Script::describe(const Expected& e) {
  QString out =
      e.contains ? QStringLiteral("a message containing \"%1\"").arg(e.text) : QStringLiteral("\"%1\"").arg(e.text);
  if (!e.title.isNull()) out += QStringLiteral(" (title \"%1\")").arg(e.title);
  if (e.icon) out += QStringLiteral(" with %1").arg(iconName(*e.icon));
  return out + QStringLiteral(" answered %1")
                   .arg(e.answer == kEnter ? QStringLiteral("by Enter") : MsgBoxAnswerName(e.answer));
}

// The parent is the active window; processEvents delivers the show and activation before the hide,
// and the dialog is destroyed on return.
void Script::standIn(const QString& title) {
  QDialog box(QApplication::activeWindow());
  box.setObjectName(QStringLiteral("MsgBox"));
  box.setWindowTitle(title);
  box.setModal(true);
  box.show();
  box.activateWindow();
  QApplication::processEvents();
  box.hide();
}

// A null title accepts any title, while an empty but non-null one must match exactly; an icon of 0
// requires no icon bits.
bool Script::matches(const Expected& e, const QString& text, const QString& title, int style) {
  const bool textMatches = e.contains ? text.contains(e.text) : text == e.text;
  const bool titleMatches = e.title.isNull() || e.title == title;
  const bool iconMatches = !e.icon || *e.icon == (style & kMsgBoxIconMask);
  return textMatches && titleMatches && iconMatches;
}

// Each call appends exactly one ShownMessage to messages_, holding the safe answer unless an
// expectation matched and its button exists.
int Script::answerMessage(const QString& text, const QString& title, int style) {
  checkDialog(QStringLiteral("Message box %1").arg(shown(text, title, style)));
  if (!expected_.empty() && expected_.front().look && matches(expected_.front(), text, title, style)) {
    // Taken out first: a look may script what comes next.
    const std::function<void()> look = std::move(expected_.front().look);
    expected_.front().look = nullptr;
    look();
  }
  if (showsBoxes_) standIn(title);
  // Computed first because every failure path returns it.
  const int safe = MsgBoxSafeAnswer(style);
  ShownMessage message{text, title, style, safe};
  if (expected_.empty()) {
    fail(QStringLiteral("Unexpected message box %1").arg(shown(text, title, style)));
    messages_.append(message);
    return safe;
  }
  const Expected& next = expected_.front();
  if (!matches(next, text, title, style)) {
    // Left in the queue: the box that was expected may still come.
    fail(QStringLiteral("Message box %1 where the script expected %2").arg(shown(text, title, style), describe(next)));
    messages_.append(message);
    return safe;
  }
  // A copy is needed because `next` refers into the deque, and pop_front invalidates it.
  Expected matched = next;
  expected_.pop_front();
  if (matched.answer == kEnter) matched.answer = MsgBoxDefaultAnswer(style);
  // The expectation is used up even when the box offers no such button.
  if (!MsgBoxAnswers(style).contains(matched.answer)) {
    fail(QStringLiteral("Message box %1 offers no %2 button")
             .arg(shown(text, title, style), MsgBoxAnswerName(matched.answer)));
    messages_.append(message);
    return safe;
  }
  message.answer = matched.answer;
  messages_.append(message);
  return matched.answer;
}

int Script::runModal(QWidget& window) {
  const QString name = window.objectName();
  checkDialog(QStringLiteral("Modal window \"%1\" (caption \"%2\")").arg(name, window.windowTitle()));
  // Logged before the lookup, so unexpected windows are recorded too.
  modals_.append(name);
  auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const Handler& h) { return h.objectName == name; });
  if (it == handlers_.end()) {
    fail(QStringLiteral("Unexpected modal window \"%1\" (caption \"%2\")").arg(name, window.windowTitle()));
    window.hide();
    return 0;
  }
  // Taken out before running, so the handler can queue further onModal calls without disturbing
  // the iterator.
  const ModalHandler handler = std::move(it->run);
  handlers_.erase(it);

  // The handler may delete the window; the guard then reads null and 0 is returned.
  QPointer<QWidget> guard(&window);
  auto* dialog = qobject_cast<QDialog*>(&window);
  // A handler that only hides the dialog leaves the result at 0.
  if (dialog) dialog->setResult(0);
  window.show();
  handler(window);
  if (guard && guard->isVisible()) {
    fail(QStringLiteral("Modal window \"%1\" is still open after its script handler").arg(name));
    guard->hide();
  }
  if (guard && dialog) return dialog->result();
  return 0;
}

bool Script::verifyDone() {
  // Computed before the clears below; each leftover is reported separately.
  const bool done = expected_.empty() && handlers_.empty();
  for (const Expected& e : expected_) fail(QStringLiteral("Expected message box never shown: %1").arg(describe(e)));
  for (const Handler& h : handlers_)
    fail(QStringLiteral("Expected modal window never shown: \"%1\"").arg(h.objectName));
  expected_.clear();
  handlers_.clear();
  return done;
}

// The hook, the dialog check, the forced setting and the message-box showing all stay as they are.
void Script::reset() {
  expected_.clear();
  handlers_.clear();
  messages_.clear();
  modals_.clear();
}

}  // namespace forms
