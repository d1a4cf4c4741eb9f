#include "platform/forms/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWindow>
#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <vector>

#include "platform/forms/accesskeys.h"
#include "platform/forms/activation.h"
#include "platform/forms/handoff.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"
#include "platform/forms/switching.h"
#include "platform/forms/widgets.h"

namespace forms {

namespace {

QPointer<QMdiArea> g_mdiArea;
QPointer<QWidget> g_mainWindow;
QString g_appTitle;

// Keeps the loaded Form windows in loading order and turns an accepted close
// into an unload.
class Registry : public QObject {
 public:
  static Registry& instance() {
    static Registry* r = new Registry();
    return *r;
  }

  void add(QWidget* w, detail::DetachFn detach) {
    entries_.push_back({w, detach, false});
    w->installEventFilter(this);
    QObject::connect(w, &QObject::destroyed, this, [this](QObject* o) { forget(o); });
  }

  bool holds(const QWidget* w) const {
    return std::any_of(entries_.begin(), entries_.end(), [w](const Entry& e) { return e.window == w; });
  }

  QList<QWidget*> windows() const {
    QList<QWidget*> out;
    for (const Entry& e : entries_) out.append(e.window);
    return out;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Close) return false;
    Entry* entry = find(o);
    if (!entry || entry->inClose) return false;
    // The window's own close handler decides first; it refuses by ignoring the event.
    entry->inClose = true;
    static_cast<QObject*>(o)->event(e);
    entry = find(o);
    if (!entry) return true;
    entry->inClose = false;
    if (e->isAccepted()) {
      forget(o);
      o->deleteLater();
    }
    return true;
  }

 private:
  struct Entry {
    QWidget* window;
    detail::DetachFn detach;
    bool inClose;
  };

  Entry* find(QObject* o) {
    for (Entry& e : entries_)
      if (e.window == o) return &e;
    return nullptr;
  }

  void forget(QObject* o) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->window == o) {
        const detail::DetachFn detach = it->detach;
        entries_.erase(it);
        o->removeEventFilter(this);
        detach();
        return;
      }
    }
  }

  std::vector<Entry> entries_;
};

// From its making until it goes out of scope a window stands centred
// (CenterDialog) at the size it is shown at, wherever it stood and however
// large it was the last time: placed at once, before it is shown, and again
// whenever the program changes its size meanwhile (a dialog that lays itself
// out, loads or takes another mode as it is shown). A window on show already,
// maximised or minimised is left where it is, and so is one the nurse resizes
// herself.
class CentredWhileShown : public QObject {
 public:
  CentredWhileShown(QWidget& window, const QWidget* over) : window_(&window), over_(over) {
    if (window.isVisible()) return;
    // The size it is shown at, as showing it lays it out.
    window.ensurePolished();
    if (QLayout* layout = window.layout()) layout->activate();
    if (!window.testAttribute(Qt::WA_Resized)) {
      window.adjustSize();
      window.setAttribute(Qt::WA_Resized, false);
    }
    // Never shown outside its least and largest size, whatever size the window system last reported.
    const QSize shown = window.size().expandedTo(window.minimumSize()).boundedTo(window.maximumSize());
    if (shown != window.size()) window.resize(shown);
    place();
    window.installEventFilter(this);
  }
  ~CentredWhileShown() override {
    if (window_) window_->removeEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::Resize && !event->spontaneous()) place();
    return false;
  }

 private:
  void place() {
    if (!window_ || window_->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    CenterDialog(*window_, over_);
  }
  QPointer<QWidget> window_;
  QPointer<const QWidget> over_;
};

// A window kept between its showings (the user validation, from one
// validation to the next) is shown the next time in a new native window, as a
// window shown for the first time: a desktop's guard against windows taking
// the focus may leave one mapped again at once in the same native window
// without it, and what the nurse types then goes nowhere.
void releaseNativeWindow(const QPointer<QWidget>& window) {
  if (!window || window->isVisible()) return;
  if (QWindow* native = window->windowHandle()) {
    native->destroy();
    // The program resizes a hidden window (the validation taking its other
    // mode as it closes) without telling its native window, which would report
    // the size of the last showing back to it: the window keeps its own.
    native->setGeometry(window->geometry());
  }
}

// Ends a modal loop when its window is hidden.
class HideWatcher : public QObject {
 public:
  HideWatcher(QWidget* w, QEventLoop* loop) : loop_(loop) { w->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) loop_->quit();
    return false;
  }

 private:
  QEventLoop* loop_;
};

// What a child was fitted from and to, so that an area that grows again gives
// back what a smaller one took; a size set otherwise since is the window's own.
constexpr char kOwnSize[] = "rrsOwnSize";
constexpr char kFittedSize[] = "rrsFittedSize";

// A child's frame no larger than the MDI area (though never below its
// minimum) and inside it, so that nothing of it opens out of sight. The room
// is the area's without scroll bars: the area shows them only where a window
// cannot be made small enough.
void fitInArea(const QMdiArea& area, QMdiSubWindow& sub) {
  if (sub.isMaximized() || sub.isMinimized()) return;
  // The frame's least size as the window stands now: until events run, the
  // frame keeps the window's least size as it last measured it, from before
  // the window was filled (its lines loaded, a panel hidden).
  if (QWidget* inside = sub.widget()) inside->updateGeometry();
  const QSize room = area.contentsRect().size();
  const QSize fitted = sub.property(kFittedSize).toSize();
  const QSize own = fitted == sub.size() && sub.property(kOwnSize).isValid() ? sub.property(kOwnSize).toSize()
                                                                             : sub.size();
  const QSize size = own.boundedTo(room).expandedTo(sub.minimumSizeHint());
  if (size != sub.size()) sub.resize(size);
  sub.setProperty(kOwnSize, own);
  sub.setProperty(kFittedSize, sub.size());
  const QPoint at(std::clamp(sub.x(), 0, std::max(0, room.width() - size.width())),
                  std::clamp(sub.y(), 0, std::max(0, room.height() - size.height())));
  if (at != sub.pos()) sub.move(at);
}

void refitInArea(const QMdiArea& area) {
  for (QMdiSubWindow* sub : area.subWindowList())
    if (sub->isVisible()) fitInArea(area, *sub);
}

}  // namespace

void SetMdiArea(QMdiArea* area) {
  g_mdiArea = area;
  if (!area || area->property("rrsFitsChildren").toBool()) return;
  area->setProperty("rrsFitsChildren", true);
  // The area changes size with the characters' strip shown or hidden and the
  // main window maximised or restored: its windows are fitted to it again.
  struct Refit : QObject {
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Resize) refitInArea(*static_cast<QMdiArea*>(watched));
      return false;
    }
  };
  area->installEventFilter(new Refit(area));
}
QMdiArea* MdiArea() { return g_mdiArea; }

void SetMainWindow(QWidget* window) { g_mainWindow = window; }
QWidget* MainWindow() {
  if (g_mainWindow) return g_mainWindow;
  return g_mdiArea ? g_mdiArea->window() : nullptr;
}

void SetAppTitle(const QString& title) { g_appTitle = title; }
QString AppTitle() {
  if (!g_appTitle.isNull()) return g_appTitle;
  return QCoreApplication::applicationName();
}


void ShowMdiChild(QWidget* window) {
  if (!window) return;
  QMdiArea* area = g_mdiArea;
  if (!area) {
    ShowModeless(*window);
    return;
  }
  InstallPlatformKeys();
  detail::WatchHandOffs();
  detail::WatchAccessKeys();
  detail::RememberOpener(window, false);
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  if (!sub || sub->mdiArea() != area) sub = area->addSubWindow(window);
  detail::WatchSwitching(sub);
  // Opened again while she has it on screen or minimised, it comes forward
  // as it stood, her focus where she left it.
  const detail::ShowingAgain again(sub);
  window->show();
  sub->show();
  fitInArea(*area, *sub);
  area->setActiveSubWindow(sub);
  // The frame gives the focus to the first control in the tab order that
  // takes it, or to none when that one is disabled.
  detail::ShownInMainWindow(window);
  again.focusWhereSheLeft();
}

void ShowModeless(QWidget& window) {
  InstallPlatformKeys();
  detail::WatchHandOffs();
  detail::WatchAccessKeys();
  detail::RememberOpener(&window, false);
  window.show();
  window.raise();
  window.activateWindow();
  detail::ActivationRequested(&window);
}

int ShowModal(QWidget& window) {
  InstallPlatformKeys();
  detail::WatchHandOffs();
  detail::WatchAccessKeys();
  detail::RememberOpener(&window, true);
  // Every showing stands centred over the window that opened it (or on the
  // screen), whatever was active a moment before and wherever and however
  // large the window was the last time.
  const CentredWhileShown centred(window, Opener(&window));
  QPointer<QWidget> shown(&window);
  struct Done {
    QPointer<QWidget>& window;
    ~Done() { detail::ModalDone(window); }
  } done{shown};

  Script& script = Script::instance();
  if (script.active()) return script.runModal(window);

  if (auto* dialog = qobject_cast<QDialog*>(&window)) {
    const int result = dialog->exec();
    releaseNativeWindow(shown);
    return result;
  }

  QPointer<QWidget> guard(&window);
  const Qt::WindowModality before = window.windowModality();
  window.setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  HideWatcher watcher(&window, &loop);
  QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
  window.show();
  window.raise();
  window.activateWindow();
  if (window.isVisible()) loop.exec(QEventLoop::DialogExec);
  if (guard) {
    guard->removeEventFilter(&watcher);
    if (!guard->isVisible()) guard->setWindowModality(before);
  }
  releaseNativeWindow(shown);
  return 0;
}

bool Unload(QWidget* window) {
  if (!window) return true;
  // An MDI child goes with its frame; the frame passes the close on to it.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    if (sub->widget() == window) return sub->close();
  }
  // A loaded window already off screen (a dialog ended by Esc, OK or Cancel,
  // its native window released as its modal showing ended) has no native
  // window left to close, and the toolkit's close would send it no close at
  // all: it would stay loaded, and the next showing would find it as she
  // left it. The close goes to it directly: its own close handler decides,
  // and it is unloaded.
  if (!window->isVisible() && Registry::instance().holds(window)) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window, &close);
    return close.isAccepted();
  }
  return window->close();
}

void UnloadAllForms() {
  // Every window goes: none hands the focus back to another on its way.
  detail::SetReturning(false);
  struct Resume {
    ~Resume() { detail::SetReturning(true); }
  } resume;
  QWidget* main = MainWindow();
  const QList<QWidget*> loaded = Registry::instance().windows();
  for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
    QPointer<QWidget> w = *it;
    if (!w || w == main) continue;
    if (!Registry::instance().windows().contains(w.data())) continue;  // went with an earlier one
    try {
      Unload(w);
    } catch (...) {
      // Shutting down: a window that fails to close is passed over.
    }
  }
}

QList<QWidget*> LoadedForms() { return Registry::instance().windows(); }

void FlushUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

namespace detail {

void RegisterForm(QWidget* window, DetachFn detach) {
  InstallPlatformKeys();
  detail::WatchHandOffs();
  detail::WatchAccessKeys();
  if (window->objectName().isEmpty()) {
    QString name = QString::fromLatin1(window->metaObject()->className());
    const int scope = name.lastIndexOf(QStringLiteral("::"));
    if (scope >= 0) name = name.mid(scope + 2);
    window->setObjectName(name);
  }
  Registry::instance().add(window, detach);
}

}  // namespace detail

void KeepFreedMemory() {
#if defined(__GLIBC__)
  // Large blocks come from the heap, not from mappings of their own, and the
  // heap's free top is kept up to 64 MB.
  mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

}  // namespace forms
