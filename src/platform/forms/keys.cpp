#include "platform/forms/keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMenu>
#include <QPointer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>
#include <optional>

#include "platform/forms/appwatch.h"
#include "platform/forms/forms.h"

namespace forms {

namespace {

// Punctuation keys by the key they sit on (US layout), as the Windows key codes name them.
int punctuationKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
      return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
      return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
      return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
      return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
      return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
      return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
      return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
      return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
      return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
      return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
      return 222;
    case Qt::Key_Exclam:
      return '1';
    case Qt::Key_At:
      return '2';
    case Qt::Key_NumberSign:
      return '3';
    case Qt::Key_Dollar:
      return '4';
    case Qt::Key_Percent:
      return '5';
    case Qt::Key_AsciiCircum:
      return '6';
    case Qt::Key_Ampersand:
      return '7';
    case Qt::Key_Asterisk:
      return '8';
    case Qt::Key_ParenLeft:
      return '9';
    case Qt::Key_ParenRight:
      return '0';
    default:
      return 0;
  }
}

struct KeyPair {
  int qt;
  int vb;
};
constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, vbKeyBack},   {Qt::Key_Tab, vbKeyTab},           {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn},    {Qt::Key_Enter, vbKeyReturn},      {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl},  {Qt::Key_Alt, vbKeyMenu},          {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape},     {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp},    {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome},        {Qt::Key_Left, vbKeyLeft},         {Qt::Key_Up, vbKeyUp},
    {Qt::Key_Right, vbKeyRight},      {Qt::Key_Down, vbKeyDown},         {Qt::Key_Insert, vbKeyInsert},
    {Qt::Key_Delete, vbKeyDelete},
};

int qtKeyForAscii(int ascii) {
  switch (ascii) {
    case 8:
      return Qt::Key_Backspace;
    case 9:
      return Qt::Key_Tab;
    case 13:
      return Qt::Key_Return;
    case 27:
      return Qt::Key_Escape;
    default:
      break;
  }
  const QChar c(ascii);
  if (c.isLetter() && c.unicode() < 128) return Qt::Key_A + (c.toUpper().unicode() - 'A');
  return ascii;
}

// The keys SendKeys names by their braced names; 0 for any other name.
int navigationKey(const QString& name) {
  static const QHash<QString, int> keys = {
      {QStringLiteral("UP"), Qt::Key_Up},     {QStringLiteral("DOWN"), Qt::Key_Down},
      {QStringLiteral("LEFT"), Qt::Key_Left}, {QStringLiteral("RIGHT"), Qt::Key_Right},
      {QStringLiteral("HOME"), Qt::Key_Home}, {QStringLiteral("END"), Qt::Key_End},
  };
  return keys.value(name, 0);
}

bool isStrictAncestor(QObject* ancestor, QObject* child) {
  for (QObject* p = child ? child->parent() : nullptr; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

int VbKeyCode(int qtKey) {
  for (const KeyPair& k : kNamedKeys)
    if (k.qt == qtKey) return k.vb;
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return vbKeyF1 + (qtKey - Qt::Key_F1);
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  return punctuationKeyCode(qtKey);
}

int QtKeyOf(int vbKeyCode) {
  for (const KeyPair& k : kNamedKeys)
    if (k.vb == vbKeyCode) return k.qt;
  if (vbKeyCode >= vbKeyF1 && vbKeyCode <= vbKeyF12) return Qt::Key_F1 + (vbKeyCode - vbKeyF1);
  if ((vbKeyCode >= 'A' && vbKeyCode <= 'Z') || (vbKeyCode >= '0' && vbKeyCode <= '9')) return vbKeyCode;
  return 0;
}

bool IsFocusMoveKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  return held == Qt::NoModifier && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab);
}

bool IsWindowSwitchKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers held = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  const int k = key.key();
  return held == Qt::ControlModifier && (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_F6);
}

int VbShift(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
  if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
  if (modifiers & Qt::AltModifier) shift |= vbAltMask;
  return shift;
}

int KeyAsciiOf(const QKeyEvent& event) {
  const QString text = event.text();
  if (!text.isEmpty()) {
    const QChar c = text.at(0);
    if (c.unicode() == 127) return 0;  // Delete types nothing
    return c.unicode();
  }
  switch (event.key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    default:
      return 0;
  }
}

KeyEvents::KeyEvents(QWidget* target, bool preview) : QObject(target), target_(target), preview_(preview) {
  if (preview) {
    qApp->installEventFilter(this);
    return;
  }
  // A control made of parts (a grid and its table) takes its keys in the part it hands the focus to.
  QWidget* keys = target;
  while (keys->focusProxy()) keys = keys->focusProxy();
  keys->installEventFilter(this);
}

KeyEvents* KeyEvents::of(QWidget* control) {
  for (QObject* child : control->children()) {
    auto* k = qobject_cast<KeyEvents*>(child);
    if (k && !k->preview_) return k;
  }
  return new KeyEvents(control, false);
}

KeyEvents* KeyEvents::preview(QWidget* window) {
  for (QObject* child : window->children()) {
    auto* k = qobject_cast<KeyEvents*>(child);
    if (k && k->preview_) return k;
  }
  return new KeyEvents(window, true);
}

bool KeyEvents::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
  if (substituting_ || !watched->isWidgetType()) return false;
  if (preview_) {
    auto* w = static_cast<QWidget*>(watched);
    if (w != target_ && !target_->isAncestorOf(w)) return false;
    // A key the focused control leaves unused climbs to its parents; the
    // window has seen it already.
    const bool propagated = event == lastEvent_ && type == lastType_ && isStrictAncestor(watched, lastReceiver_);
    lastEvent_ = event;
    lastType_ = type;
    lastReceiver_ = watched;
    if (propagated) return false;
  }
  return handle(watched, static_cast<QKeyEvent*>(event));
}

bool KeyEvents::handle(QObject* receiver, QKeyEvent* event) {
  if (IsWindowSwitchKey(*event) || IsFocusMoveKey(*event)) return false;
  const int code = VbKeyCode(event->key());
  const int shift = VbShift(event->modifiers());
  if (event->type() == QEvent::KeyRelease) {
    if (code == 0) return false;
    int keyCode = code;
    Q_EMIT KeyUp(keyCode, shift);
    return keyCode == 0;
  }
  if (code != 0) {
    int keyCode = code;
    Q_EMIT KeyDown(keyCode, shift);
    if (keyCode == 0) return true;
  }
  const int ascii = KeyAsciiOf(*event);
  if (ascii == 0) return false;
  if (discardApostrophe && ascii == '\'') return true;
  int keyAscii = ascii;
  Q_EMIT KeyPress(keyAscii);
  // Esc types nothing into a box: one that drops every key it does not take
  // still lets Esc on to its window, whose Cancel or Exit it presses. (A
  // control that wants Esc for itself takes it in KeyDown.)
  if (ascii == 27 && (keyAscii == 0 || keyAscii == 27)) return false;
  if (keyAscii == 0) return true;
  if (keyAscii == ascii) return false;
  // Another character in its place, as if that key had been typed.
  QKeyEvent substitute(QEvent::KeyPress, qtKeyForAscii(keyAscii), event->modifiers() & ~Qt::ShiftModifier,
                       QString(QChar(keyAscii)), event->isAutoRepeat(), event->count());
  substituting_ = true;
  QCoreApplication::sendEvent(receiver, &substitute);
  substituting_ = false;
  return true;
}

void DiscardApostrophe(QWidget* window) { KeyEvents::preview(window)->discardApostrophe = true; }

namespace {

bool isPlainEnter(const QKeyEvent& key) {
  const Qt::KeyboardModifiers others = key.modifiers() & ~Qt::KeypadModifier;
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && others == Qt::NoModifier && !key.isAutoRepeat();
}

// A character typed with Alt held (and neither Ctrl nor the system key):
// an Alt letter, digit or sign.
bool typedUnderAlt(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers();
  if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint();
}

bool isPlainEsc(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier && !key.isAutoRepeat();
}

// A button Enter presses when it has the focus: a command button, or a tool
// button (the look-up buttons beside a box), as on the platform the station
// was made for; never a tick box or an option button.
QAbstractButton* enterPresses(QWidget* focused) {
  if (auto* push = qobject_cast<QPushButton*>(focused)) return push;
  if (auto* tool = qobject_cast<QToolButton*>(focused)) return tool;
  return nullptr;
}

// Sees every key press on its way from the control it was typed into up to the
// window. Enter presses the button it started on once the window has it
// unused; Esc, unused on its way, presses the dialog's Cancel or Exit.
// And sees whether the nurse works by keys or by the mouse: a window shown
// after a key of hers (Enter on a button, an Alt letter, a key in a list)
// shows where the focus is at once, as after her first Tab in it; one shown
// after a click waits for her first key, as the desktop does.
class EnterPressesButton : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::ShortcutOverride:
        byKeys_ = true;
        return false;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        byKeys_ = false;
        return false;
      case QEvent::Show:
        if (byKeys_ && watched->isWidgetType()) showFocusAtOnce(static_cast<QWidget*>(watched));
        return false;
      case QEvent::KeyPress:
        byKeys_ = true;
        // An Alt letter that no caption or menu took types nothing, as on the
        // platform the station was made for: it is no character she typed.
        // An open menu, or the menu bar holding her keys, takes its letters
        // with Alt held too.
        if (typedUnderAlt(*static_cast<QKeyEvent*>(event)) && !qobject_cast<QMenu*>(watched) &&
            !qobject_cast<QMenuBar*>(watched))
          return true;
        break;
      default:
        return false;
    }
    if (!watched->isWidgetType()) return false;
    auto* step = static_cast<QWidget*>(watched);
    const bool climbing = event == lastEvent_ && lastStep_ && isStrictAncestor(step, lastStep_);
    if (!climbing) origin_ = step;
    lastEvent_ = event;
    lastStep_ = step;
    if (!step->isWindow()) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (isPlainEsc(key)) {
      QAbstractButton* cancel = CancelButton(*step);
      if (!cancel) return false;
      lastStep_ = nullptr;
      cancel->click();
      return true;
    }
    if (!climbing || !isPlainEnter(key)) return false;
    QAbstractButton* button = enterPresses(origin_.data());
    if (!button || !button->isEnabled() || !button->isVisible() || !step->isAncestorOf(button)) return false;
    lastStep_ = nullptr;
    button->click();
    return true;
  }

 private:
  // A window coming on show (a window of its own, or a window in the main
  // window's MDI area): its focus is drawn from the start.
  static void showFocusAtOnce(QWidget* shown) {
    if (!shown->isWindow() && !qobject_cast<QMdiSubWindow*>(shown)) return;
    QWidget* window = shown->window();
    if (window->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    window->update();
  }

  const QEvent* lastEvent_ = nullptr;
  QPointer<QWidget> lastStep_;
  QPointer<QWidget> origin_;
  bool byKeys_ = false;
};

}  // namespace

QAbstractButton* CancelButton(QWidget& window) {
  // A dialog: the main window holds every work window, whose Exit is no way out of the program.
  if (!window.isWindow() || &window == MainWindow()) return nullptr;
  if (!qobject_cast<QDialog*>(&window) && window.windowModality() == Qt::NonModal) return nullptr;
  QAbstractButton* found = nullptr;
  for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
    if (b->window() != &window || !b->isEnabled() || !b->isVisibleTo(&window)) continue;
    const QString caption = QString(b->text()).remove(QLatin1Char('&')).trimmed();
    if (caption.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) != 0 &&
        caption.compare(QLatin1String("Exit"), Qt::CaseInsensitive) != 0)
      continue;
    if (found) return nullptr;  // two ways out: Esc cannot tell which is meant
    found = b;
  }
  return found;
}

void InstallPlatformKeys() {
  static QPointer<QObject> installed;
  if (installed || !qApp) return;
  installed = new EnterPressesButton(qApp);
  // The events its eventFilter acts on.
  detail::WatchApplication(installed, {QEvent::ShortcutOverride, QEvent::MouseButtonPress, QEvent::MouseButtonDblClick,
                                       QEvent::Show, QEvent::KeyPress});
}

void SendKeys(const QString& keys, QWidget* target) {
  QWidget* to = target ? target : QApplication::focusWidget();
  if (!to) return;
  auto send = [&](int key, const QString& text) {
    QPointer<QWidget> guard(to);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
  };
  for (int i = 0; i < keys.size(); ++i) {
    const QChar c = keys.at(i);
    if (c == QLatin1Char('~')) {
      send(Qt::Key_Return, QStringLiteral("\r"));
      continue;
    }
    if (c == QLatin1Char('{')) {
      const int close = keys.indexOf(QLatin1Char('}'), i + 1);
      if (close > i) {
        const QString name = keys.mid(i + 1, close - i - 1).toUpper();
        i = close;
        if (name == QLatin1String("TAB"))
          send(Qt::Key_Tab, QStringLiteral("\t"));
        else if (name == QLatin1String("ENTER"))
          send(Qt::Key_Return, QStringLiteral("\r"));
        else if (name == QLatin1String("ESC"))
          send(Qt::Key_Escape, QString(QChar(27)));
        else if (name == QLatin1String("BACKSPACE") || name == QLatin1String("BS"))
          send(Qt::Key_Backspace, QString(QChar(8)));
        else if (const int arrow = navigationKey(name))
          send(arrow, QString());
        else if (name.startsWith(QLatin1Char('F')) && name.mid(1).toInt() >= 1 && name.mid(1).toInt() <= 12)
          send(Qt::Key_F1 + name.mid(1).toInt() - 1, QString());
        else if (name.size() == 1)
          send(qtKeyForAscii(name.at(0).unicode()), keys.mid(close - 1, 1));
        continue;
      }
    }
    send(qtKeyForAscii(c.unicode()), QString(c));
  }
}

}  // namespace forms
