#include "platform/forms/widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/forms/leave.h"

namespace forms {

QLabel* Label(QWidget* parent, const QString& caption, const QString& name) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(caption);
  return label;
}

QLineEdit* TextBox(QWidget* parent, const QString& name) { return Make<QLineEdit>(parent, name); }

QPushButton* Button(QWidget* parent, const QString& name, const QString& caption) {
  auto* button = Make<QPushButton>(parent, name);
  button->setText(caption);
  button->setAutoDefault(false);
  return button;
}

QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption) {
  auto* frame = Make<QGroupBox>(parent, name);
  frame->setTitle(caption);
  return frame;
}

QFrame* Panel(QWidget* parent, const QString& name) {
  auto* panel = Make<QFrame>(parent, name);
  panel->setFrameShape(QFrame::StyledPanel);
  return panel;
}

QLabel* ValueBox(QLabel* label) {
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
  label->setMargin(2);
  return label;
}

namespace {

const char* const kFloatsOver = "floatsOver";

// Raises the panel it watches each time the panel is shown.
class RaiseOnShow : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->raise();
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void FloatOver(QWidget* panel) {
  panel->setProperty(kFloatsOver, true);
  panel->installEventFilter(new RaiseOnShow(panel));
}

bool FloatsOver(const QWidget& widget) { return widget.property(kFloatsOver).toBool(); }

void KeepRoom(QWidget* shown, int lines) {
  QSizePolicy policy = shown->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  shown->setSizePolicy(policy);
  auto* label = qobject_cast<QLabel*>(shown);
  if (!label || !label->wordWrap() || lines <= 0) return;
  const QMargins frame = label->contentsMargins();
  label->setFixedHeight(lines * label->fontMetrics().lineSpacing() + frame.top() + frame.bottom() +
                        2 * label->margin());
}

QGridLayout* HeaderGrid(QWidget* frame) {
  auto* grid = new QGridLayout(frame);
  grid->setContentsMargins(6, 4, 6, 4);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(3);
  return grid;
}

QLineEdit* ReadOnlyBox(QWidget* parent, const QString& name) {
  QLineEdit* box = TextBox(parent, name);
  box->setReadOnly(true);
  // A click selects in it for copying; Tab goes on to the controls she works with.
  box->setFocusPolicy(Qt::ClickFocus);
  return box;
}

namespace {

constexpr char kTickLocked[] = "rrsTickLocked";

// Keeps the keys and clicks that would change a locked tick box from it.
class TickLock : public QObject {
 public:
  static TickLock& instance() {
    static TickLock* lock = new TickLock(qApp);
    return *lock;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The lock is read only for the events it stops: a tick box hears many
    // (paint, hover, focus) that no lock concerns, and reading it is a
    // property look-up.
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: {
        QAbstractButton* tick = locked(watched);
        if (!tick) return false;
        // A click reaches it, as it reaches a locked text box, and ticks nothing.
        if (tick->focusPolicy() & Qt::ClickFocus) tick->setFocus(Qt::MouseFocusReason);
        return true;
      }
      case QEvent::MouseButtonRelease:
      case QEvent::Shortcut:
        return locked(watched);
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return (key == Qt::Key_Space || key == Qt::Key_Select) && locked(watched);
      }
      default:
        return false;
    }
  }

 private:
  // `watched` as a tick box SetTickLocked locked, or nullptr.
  static QAbstractButton* locked(QObject* watched) {
    auto* tick = qobject_cast<QAbstractButton*>(watched);
    return tick && TickLocked(*tick) ? tick : nullptr;
  }

  using QObject::QObject;
};

}  // namespace

void SetTickLocked(QAbstractButton* tick, bool locked) {
  if (!tick->property(kTickLocked).isValid()) tick->installEventFilter(&TickLock::instance());
  tick->setProperty(kTickLocked, locked);
}

bool TickLocked(const QAbstractButton& tick) { return tick.property(kTickLocked).toBool(); }

void SetColumns(QGridLayout* grid, std::span<const int> minimum, std::span<const int> stretch) {
  for (std::size_t c = 0; c < minimum.size(); ++c) grid->setColumnMinimumWidth(int(c), minimum[c]);
  for (std::size_t c = 0; c < stretch.size(); ++c) grid->setColumnStretch(int(c), stretch[c]);
}

QLabel* AddLabelled(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control) {
  QLabel* label = Label(control->parentWidget(), caption);
  grid->addWidget(label, row, column, Qt::AlignRight);
  grid->addWidget(control, row, column + 1);
  return label;
}

QLineEdit* LabelledBox(QWidget* parent, QGridLayout* grid, int row, int column, const QString& caption,
                       const QString& name) {
  QLineEdit* box = TextBox(parent, name);
  AddLabelled(grid, row, column, caption, box);
  return box;
}

namespace {

// What a title bar holds besides the title (see TitleWidth).
constexpr qreal kTitlePointSize = 10;
constexpr int kTitleBarButtons = 120;

}  // namespace

int TitleWidth(const QWidget& window) {
  // Desktops draw titles in a type of their own, bold and seldom under 10
  // points however small the windows' type, beside the window's icon and up
  // to three buttons (a dialog's too, on some desktops).
  QFont font = QApplication::font();
  font.setBold(true);
  if (font.pointSizeF() > 0 && font.pointSizeF() < kTitlePointSize) font.setPointSizeF(kTitlePointSize);
  return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + kTitleBarButtons;
}

namespace {

const QScreen* screenOf(const QWidget& window) {
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

}  // namespace

QMargins FrameMargins(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  const QMargins drawn(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                       outer.bottom() - inner.bottom());
  if (!drawn.isNull()) return drawn;
  const Qt::WindowFlags flags = window.windowFlags();
  if (flags & Qt::FramelessWindowHint) return QMargins();
  // A window that asks for no title bar (the station's pickers and sign-in dialogs) gets its borders only.
  const bool titled = !(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint);
  return QMargins(kFrameBorder, titled ? kTitleBarHeight : kFrameBorder, kFrameBorder, kFrameBorder);
}

QSize RoomOnScreen(const QWidget& window) {
  const QScreen* screen = screenOf(window);
  if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QMargins frame = FrameMargins(window);
  return screen->availableGeometry().size().shrunkBy(frame);
}

void ResizeOnScreen(QWidget& window, const QSize& size) {
  window.resize(size.boundedTo(RoomOnScreen(window)).expandedTo(window.minimumSizeHint()));
}

void MoveOnScreen(QWidget& window, const QPoint& at) {
  // QWidget::move places the frame, whichever the window system draws; the one assumed bounds its size.
  QRect outer(at, window.size().grownBy(FrameMargins(window)));
  if (const QScreen* screen = screenOf(window)) {
    // Off the work area's right or bottom edge: back onto it; larger than the
    // work area: its title bar and left edge stay on it.
    const QRect area = screen->availableGeometry();
    outer.moveRight(std::min(outer.right(), area.right()));
    outer.moveBottom(std::min(outer.bottom(), area.bottom()));
    outer.moveLeft(std::max(outer.left(), area.left()));
    outer.moveTop(std::max(outer.top(), area.top()));
  }
  window.move(outer.topLeft());
}

namespace {

const char* const kStandsOnScreen = "standsCentredOnScreen";

// Places the window's frame with its middle at `middle`, as MoveOnScreen keeps it.
void centreAt(QWidget& window, const QPoint& middle) {
  QRect outer(QPoint(0, 0), window.size().grownBy(FrameMargins(window)));
  outer.moveCenter(middle);
  MoveOnScreen(window, outer.topLeft());
}

}  // namespace

void CenterOnScreen(QWidget& window) {
  window.setProperty(kStandsOnScreen, true);
  if (const QScreen* screen = screenOf(window)) centreAt(window, screen->availableGeometry().center());
}

void MaximizeOnScreen(QWidget& window) {
  if (!window.isVisible() && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
    // A native window made already (the main window, which the login and the
    // splash were shown over) takes a place given now as its client area's,
    // leaving the title bar above it off the screen: the window is placed,
    // and shown, as one shown for the first time, by its frame.
    if (QWindow* native = window.windowHandle()) native->destroy();
    // Its size as showing it lays it out, its least size included.
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
    ResizeOnScreen(window, window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint());
    if (const QScreen* screen = screenOf(window)) centreAt(window, screen->availableGeometry().center());
  }
  window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void CenterDialog(QWidget& window, const QWidget* over) {
  const QWidget* top = over ? over->window() : nullptr;
  if (top && top != &window && top->isVisible() && !top->isMinimized() && !window.property(kStandsOnScreen).toBool()) {
    centreAt(window, top->frameGeometry().center());
    return;
  }
  if (const QScreen* screen = screenOf(window)) centreAt(window, screen->availableGeometry().center());
}

void TabOrder(std::initializer_list<QWidget*> controls) {
  QWidget* before = nullptr;
  for (QWidget* w : controls) {
    if (before) QWidget::setTabOrder(before, w);
    before = w;
  }
}

void TabOrderAsPlaced(std::span<QWidget* const> controls) {
  if (controls.empty()) return;
  std::vector<QWidget*> placed(controls.begin(), controls.end());
  // The place in the window's order: after the control before them (placed
  // once already, the first given may stand among them).
  QWidget* before = controls.front()->previousInFocusChain();
  for (int guard = 0; before && guard < 1000 && std::find(placed.begin(), placed.end(), before) != placed.end(); ++guard)
    before = before->previousInFocusChain();
  if (before == controls.front()->window()) before = nullptr;
  std::stable_sort(placed.begin(), placed.end(), [](const QWidget* a, const QWidget* b) {
    const QPoint pa = a->mapTo(a->window(), QPoint()), pb = b->mapTo(b->window(), QPoint());
    return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
  });
  for (QWidget* w : placed) {
    if (before && before != w) QWidget::setTabOrder(before, w);
    before = w;
  }
}

QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QWidget* before = nullptr;
  for (QPushButton* b : buttons) {
    row->addWidget(b);
    if (before) QWidget::setTabOrder(before, b);
    before = b;
  }
  return row;
}

QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel, const QString& okCaption,
                         const QString& cancelCaption) {
  ok = Make<QPushButton>(parent, QStringLiteral("cmdOK"));
  ok->setText(okCaption);
  ok->setDefault(true);
  cancel = Make<QPushButton>(parent, QStringLiteral("cmdCancel"));
  cancel->setText(cancelCaption);
  WayOut(cancel);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace forms
