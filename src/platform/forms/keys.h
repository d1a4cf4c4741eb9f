#pragma once
// Keys as the windows handle them: KeyDown with a key code and shift state,
// KeyPress with the character code, either on one control or previewed by the
// whole window before its controls see them.
//
//   forms::DiscardApostrophe(this);                 // entry windows drop ' everywhere
//   connect(forms::KeyEvents::of(txtSearch0), &forms::KeyEvents::KeyPress, this, [](int& KeyAscii) {
//     KeyAscii = ... ;                               // 0 drops the key, another code replaces it
//   });
//   connect(forms::KeyEvents::preview(this), &forms::KeyEvents::KeyDown, this, [this](int& KeyCode, int) {
//     if (KeyCode == forms::vbKeyF3) DeleteRow(grid->Row());
//   });

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace forms {

// Key codes of KeyDown (the Windows virtual-key codes).
enum KeyCodeConstants {
  vbKeyBack = 8,
  vbKeyTab = 9,
  vbKeyReturn = 13,
  vbKeyShift = 16,
  vbKeyControl = 17,
  vbKeyMenu = 18,
  vbKeyPause = 19,
  vbKeyCapital = 20,
  vbKeyEscape = 27,
  vbKeySpace = 32,
  vbKeyPageUp = 33,
  vbKeyPageDown = 34,
  vbKeyEnd = 35,
  vbKeyHome = 36,
  vbKeyLeft = 37,
  vbKeyUp = 38,
  vbKeyRight = 39,
  vbKeyDown = 40,
  vbKeyInsert = 45,
  vbKeyDelete = 46,
  vbKey0 = 48,
  vbKeyA = 65,
  vbKeyF1 = 112,
  vbKeyF2 = 113,
  vbKeyF3 = 114,
  vbKeyF4 = 115,
  vbKeyF5 = 116,
  vbKeyF6 = 117,
  vbKeyF7 = 118,
  vbKeyF8 = 119,
  vbKeyF9 = 120,
  vbKeyF10 = 121,
  vbKeyF11 = 122,
  vbKeyF12 = 123,
};
// Shift state of KeyDown.
enum ShiftConstants { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// Ctrl+Tab and Ctrl+F6, with or without Shift: the keys to the next (the
// previous) window inside the main window (switching.h). No window's key
// handlers hear them (KeyEvents), so that a window's own F6 or Tab never
// takes them.
bool IsWindowSwitchKey(const QKeyEvent& key);

// Tab and Shift+Tab: the keys that move the focus to the next (the previous)
// control. As on the platform the station was made for, no control's or
// window's key handlers hear them (KeyEvents): a box that drops every key it
// does not take still lets her Tab out of it.
bool IsFocusMoveKey(const QKeyEvent& key);

// The KeyDown code of a Qt key; 0 when it has none.
int VbKeyCode(int qtKey);
// The Qt key of a KeyDown code.
int QtKeyOf(int vbKeyCode);
int VbShift(Qt::KeyboardModifiers modifiers);
// The KeyPress character code of a key event; 0 when the key types no character.
int KeyAsciiOf(const QKeyEvent& event);

class KeyEvents : public QObject {
  Q_OBJECT
 public:
  // The keys typed into `control` (made on first use; lives as long as the control).
  // A control with a focus proxy is heard through the proxy.
  static KeyEvents* of(QWidget* control);
  // The window's key preview: sees the keys typed into `window` or any control
  // inside it before they do.
  static KeyEvents* preview(QWidget* window);

  // Drops the apostrophe (character code 39) before anyone sees it.
  bool discardApostrophe = false;

 Q_SIGNALS:
  // Setting KeyCode to 0 keeps the key from the control (and from KeyPress).
  void KeyDown(int& KeyCode, int Shift);
  // Setting KeyAscii to 0 drops the character; another code types that character instead.
  void KeyPress(int& KeyAscii);
  void KeyUp(int& KeyCode, int Shift);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  KeyEvents(QWidget* target, bool preview);
  bool handle(QObject* receiver, QKeyEvent* event);
  QWidget* target_;
  bool preview_;
  bool substituting_ = false;
  // The key event last seen, to tell a key climbing up the parents from a new one.
  const QEvent* lastEvent_ = nullptr;
  QEvent::Type lastType_ = QEvent::None;
  QPointer<QObject> lastReceiver_;
};

// The window drops the apostrophe typed into any of its controls.
void DiscardApostrophe(QWidget* window);

// Keys as on the platform the station was made for, in every window: Enter on
// a focused command or tool button presses it, as Space does, when nothing on the
// key's way up to the window has used it (the button's own key handlers, the
// window's key preview, a parent that takes Enter). Enter in a box or a grid
// stays theirs; a focused button also wins over a dialog's default button.
// Esc in a dialog presses its Cancel or Exit button, as that platform's
// cancel button took it, when nothing on the key's way up to the window has
// used it (a box's KeyDown, the window's key preview); a dialog without one
// (or with both) keeps Esc to itself, as a QDialog does (reject()).
// A window shown after a key of hers (Enter on a button, an Alt letter)
// shows where the focus is at once, as it does after her first Tab in it;
// one shown after a click of hers waits for her first key, as that
// platform's windows do.
// Installed once for the application; the windows of forms.h install it as
// they load or show.
void InstallPlatformKeys();

// The button Esc presses in `window`: its one visible, enabled button
// captioned "Cancel" or "Exit" (the access key aside), when the window is a
// dialog (a QDialog, or shown modally) other than the main window; else null.
QAbstractButton* CancelButton(QWidget& window);

// Sends keys to `target` (by default the focused control) as if typed:
// "{TAB}", "{ENTER}" or "~", "{ESC}", "{BACKSPACE}", "{F3}", "{UP}", "{DOWN}",
// "{LEFT}", "{RIGHT}", "{HOME}", "{END}", other text as characters.
void SendKeys(const QString& keys, QWidget* target = nullptr);

}  // namespace forms
