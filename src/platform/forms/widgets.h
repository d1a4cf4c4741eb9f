#pragma once

#include <span>
// The controls every window builds, made one way: named after the control the
// window's code and tests know them by, buttons that never take Enter by
// themselves, rows of buttons at the right.
//
//   cmdSave = forms::Button(page, "cmdSave", "&Save");
//   txtId = forms::LabelledBox(grid, 0, 2, "Admission#", "txtId");
//   fraList = forms::Frame(page, "fraList", "List of Assessment Entered");
//   mshflexOrders = forms::Make<controls::FlexGrid>(page, "mshflexOrders");
//   v->addLayout(forms::ButtonRow({cmdDelete, cmdSave}));

#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

class QAbstractButton;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {

// A control of class T (constructed from its parent), named `name` when one is given.
template <class T>
T* Make(QWidget* parent, const QString& name = QString()) {
  T* control = new T(parent);
  if (!name.isEmpty()) control->setObjectName(name);
  return control;
}

// `control` in bold type, its size scaled by `scale`.
template <class W>
W* Bold(W* control, qreal scale = 1) {
  QFont f = control->font();
  f.setBold(true);
  if (scale != 1) f.setPointSizeF(f.pointSizeF() * scale);
  control->setFont(f);
  return control;
}

// A caption.
QLabel* Label(QWidget* parent, const QString& caption, const QString& name = QString());
// A one-line text box.
QLineEdit* TextBox(QWidget* parent, const QString& name);
// A push button; Enter in a box does not press it unless the window makes it the default.
QPushButton* Button(QWidget* parent, const QString& name, const QString& caption);
// A titled frame (a group box); without a caption only its border shows.
QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption = QString());
// A flat panel with a border.
QFrame* Panel(QWidget* parent, const QString& name);
// Makes `label` a box that shows a value (the designs' sunken value labels),
// its border drawn whole on any face and its text clear of the border: a
// sunken panel draws two of its sides in the light colour, which vanish on a
// white face and leave the box looking cut open.
QLabel* ValueBox(QLabel* label);
// Marks `panel` as one the window shows over its other controls for a moment
// (a pick list over a dialog's fields): it comes up above them whenever it is
// shown. A control may lie over others only so (the text-fits test holds every
// other to its own place).
void FloatOver(QWidget* panel);
// Whether `widget` was marked by FloatOver.
bool FloatsOver(const QWidget& widget);
// Makes `shown`, a control the window shows now and then (a note saying why a
// button is off, a notice over a search, a loading line), one that keeps its
// room while it is hidden: the controls around it stay where they are as it
// comes and goes, and her next click lands where she aimed. A label that
// wraps keeps room for `lines` lines of its type whatever it says (the
// text-fits test holds every note to its room); with `lines` 0, and for any
// other control, the room is what it needs as it stands.
void KeepRoom(QWidget* shown, int lines = 0);

// The grid of a patient header laid over `frame`: its captions and read-only
// boxes (ReadOnlyBox) placed with AddLabelled, the column widths by SetColumns.
QGridLayout* HeaderGrid(QWidget* frame);
// A text box the program fills and the nurse only reads: no key changes it,
// a click selects in it (to copy), Tab passes it by.
QLineEdit* ReadOnlyBox(QWidget* parent, const QString& name);
// Locks or unlocks a tick box as a text box is locked (setReadOnly): locked,
// she reaches and reads it (Tab, a click gives it the focus) but no key, click
// or access key changes it; it looks as it does unlocked. The program may
// still set it.
void SetTickLocked(QAbstractButton* tick, bool locked);
// Whether SetTickLocked locked `tick`.
bool TickLocked(const QAbstractButton& tick);
// Column c of `grid` at least minimum[c] pixels wide and stretched by stretch[c].
void SetColumns(QGridLayout* grid, std::span<const int> minimum, std::span<const int> stretch);

// A caption at (row, column) of `grid`, right-aligned, and `control` at
// (row, column + 1). The caption is a child of the control's parent.
QLabel* AddLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control);
// A text box with its caption, laid out as AddLabelled does; the box is a child of `parent`.
QLineEdit* LabelledBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption,
                       const QString& name);

// The width a window needs for its title to show whole in a title bar: the
// title in bold type, the window's icon before it and its buttons after it.
int TitleWidth(const QWidget& window);

// The frame the desktop puts around a top-level window: what the window
// system reports once it has framed the window; before then, or where it
// draws none, a title bar of kTitleBarHeight and borders of kFrameBorder
// (what common desktops draw): borders only around a window that asks for no
// title bar, nothing around one that asks for no frame.
constexpr int kTitleBarHeight = 30;
constexpr int kFrameBorder = 4;
QMargins FrameMargins(const QWidget& window);
// The largest client area a top-level window may take: its screen's work area
// (the screen less its taskbars) less the window's frame.
QSize RoomOnScreen(const QWidget& window);
// Resizes a top-level window to `size`, less what its screen's work area does
// not hold with the frame (never below the window's minimum size).
void ResizeOnScreen(QWidget& window, const QSize& size);
// Places a top-level window with its frame's top left corner at `at`, as far
// as its frame (title bar included) then lies inside its screen's work area:
// it is moved back onto the work area where it would not, and a window larger
// than the work area keeps its title bar and left edge on it.
void MoveOnScreen(QWidget& window, const QPoint& at);
// Places a top-level window in the middle of its screen's work area, as
// MoveOnScreen keeps it, and makes it a window that stands there: ShowModal
// places it there again at every showing (the station's pickers and sign-in
// windows stand so).
void CenterOnScreen(QWidget& window);
// Makes a top-level window, before it is first shown, one that shows
// maximised, and gives it the place it takes when the nurse restores it: its
// own size as far as its screen's work area holds it with its frame
// (ResizeOnScreen), centred on the work area with its title bar on it. A
// window manager restores a window first shown maximised to the geometry it
// was given before; the program's main window and its windows of their own
// shown maximised are shown so. A window on show is maximised where it stands.
void MaximizeOnScreen(QWidget& window);
// Where a dialog stands: in the middle of its screen's work area when
// CenterOnScreen made it a window that stands there, else in the middle of
// the window `over` (the window that opened it: the main window for one of
// its children), or of the work area when there is none on show; always as
// MoveOnScreen keeps it, never partly off the work area.
void CenterDialog(QWidget& window, const QWidget* over);

// Tab goes through `controls` in the order given, the order they are seen in
// (the first keeps its place in the window's order, the others follow it).
void TabOrder(std::initializer_list<QWidget*> controls);
// Tab goes through `controls` in the order they stand in now, row by row from
// the top and from left to right along a row: for controls a window places
// where its settings say as it loads (the first of them takes the place in
// the window's order that the first of `controls` had). Call it again
// whenever they are placed anew.
void TabOrderAsPlaced(std::span<QWidget* const> controls);
// Buttons in a row at the right, Tab going through them from left to right.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons);
// The OK/Cancel row of a small dialog: OK (the default button) and Cancel at the
// right, named cmdOK and cmdCancel. Cancel is the dialog's way out (leave.h).
QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel, const QString& okCaption,
                         const QString& cancelCaption);

}  // namespace forms
