#include "platform/forms/accesskeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/forms/activation.h"
#include "platform/forms/appwatch.h"

namespace forms {

namespace accesskeys_cpp {
namespace {

bool IsLetter(const QKeySequence& key) { return key.count() == 1 && key[0].keyboardModifiers() == Qt::AltModifier; }

bool Carries(const QString& caption, const QKeySequence& key) { return QKeySequence::mnemonic(caption) == key; }

// The tab widget a strip belongs to; none for a strip of its own.
QTabWidget* TabsOf(const QTabBar* strip) { return qobject_cast<QTabWidget*>(strip->parentWidget()); }

// How many pages on show of the window's tab strips hold `control`.
int PagesAround(const QWidget* control, const QWidget* window) {
  int pages = 0;
  for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    if (qobject_cast<const QStackedWidget*>(parent) && qobject_cast<const QTabWidget*>(parent->parentWidget())) ++pages;
  }
  return pages;
}

// The first control inside `box` that takes the focus by Tab.
QWidget* FirstInside(QWidget* box) {
  int guard = 0;
  for (QWidget* w = box->nextInFocusChain(); w && w != box && guard < 10000; w = w->nextInFocusChain(), ++guard)
    if (box->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) return w;
  return nullptr;
}

// A caption on show that carries the letter: a control of her window, or a tab of one of its strips.
struct Caption {
  QWidget* control;
  int tab = -1;   // the tab of a strip; -1 for a control
  int pages = 0;  // how many pages on show hold it
  int place = 0;  // its place in the window's tab order
};

class AccessKeys : public QObject {
 public:
  static AccessKeys& instance() {
    static AccessKeys* keys = new AccessKeys();
    return *keys;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Shortcut:
        return letter(watched, *static_cast<QShortcutEvent*>(event));
      case QEvent::KeyPress: {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (titleKey(watched, key)) return true;
        if (stepAlong(watched, key)) return true;
        walking_ = walkingKey(watched, key);
        return false;
      }
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
        if (watched == walking_) walking_ = nullptr;
        return false;
      default:
        return false;
    }
  }

 private:
  AccessKeys() {
    // The events eventFilter acts on.
    detail::WatchApplication(this, {QEvent::Shortcut, QEvent::KeyPress, QEvent::KeyRelease, QEvent::MouseButtonPress});
  }

  // --- Letters -------------------------------------------------------------------------

  // True where the letter is taken here; false leaves it to its receiver (the
  // menu bar, where her window shows no caption with it).
  bool letter(QObject* receiver, const QShortcutEvent& shortcut) {
    if (!IsLetter(shortcut.key()) || !receiver->isWidgetType()) return false;
    QWidget* focus = QApplication::focusWidget();
    auto* bar = qobject_cast<QMenuBar*>(receiver);
    // The menu bar holds her keys: its letter goes on from the title they are on.
    if (bar && holdsKeys(*bar)) return toTitle(*bar, shortcut.key(), true);
    // Another menu bar or a menu holds them: the letters are theirs.
    if (focus && (qobject_cast<QMenuBar*>(focus) || focus->window() == QApplication::activePopupWidget())) return false;
    QWidget* window = detail::FormOf(focus ? focus : static_cast<QWidget*>(receiver));
    if (!window) return false;
    const std::vector<Caption> captions = captionsOf(*window, shortcut.key());
    if (captions.empty()) {
      // Her window shows no caption with it: the menu bar's first title with it.
      if (bar) return toTitle(*bar, shortcut.key(), false);
      // A caption out of sight (a hidden tab) takes nothing.
      return detail::FormOf(static_cast<QWidget*>(receiver)) == window;
    }
    if (captions.size() == 1) {
      reach(captions.front(), true);
      return true;
    }
    const auto on =
        std::find_if(captions.begin(), captions.end(), [focus](const Caption& c) { return isOn(c, focus); });
    reach(on == captions.end() || std::next(on) == captions.end() ? captions.front() : *std::next(on), false);
    return true;
  }

  // The captions on show in `window` that carry `key`, in the order the letter goes round them.
  static std::vector<Caption> captionsOf(QWidget& window, const QKeySequence& key) {
    std::vector<Caption> found;
    for (QWidget* w : window.findChildren<QWidget*>()) {
      if (!w->isVisible() || !w->isEnabled() || detail::FormOf(w) != &window) continue;
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        if (Carries(button->text(), key)) found.push_back({w});
      } else if (auto* strip = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < strip->count(); ++i)
          if (strip->isTabEnabled(i) && strip->isTabVisible(i) && Carries(strip->tabText(i), key))
            found.push_back({w, i});
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        QWidget* box = label->buddy();
        if (box && box->isVisible() && box->isEnabled() && Carries(label->text(), key)) found.push_back({w});
      } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        if (Carries(frame->title(), key)) found.push_back({w});
      }
    }
    // The tab of the page on show gives its letter to the captions inside its page.
    std::vector<Caption> taking;
    for (const Caption& c : found) {
      QWidget* page = nullptr;
      if (c.tab >= 0) {
        auto* strip = static_cast<QTabBar*>(c.control);
        QTabWidget* tabs = TabsOf(strip);
        if (tabs && strip->currentIndex() == c.tab) page = tabs->widget(c.tab);
      }
      const bool givesWay = page && std::any_of(found.begin(), found.end(), [page](const Caption& other) {
                              return page->isAncestorOf(other.control);
                            });
      if (!givesWay) taking.push_back(c);
    }
    if (taking.size() < 2) return taking;
    QHash<const QWidget*, int> places;
    int place = 0;
    for (QWidget* w = &window; w && place < 100000; w = w->nextInFocusChain()) {
      places.insert(w, place++);
      if (w->nextInFocusChain() == &window) break;
    }
    for (Caption& c : taking) {
      c.pages = PagesAround(c.control, &window);
      c.place = places.value(c.control, place);
    }
    std::stable_sort(taking.begin(), taking.end(), [](const Caption& a, const Caption& b) {
      return std::tuple(-a.pages, a.place, a.tab) < std::tuple(-b.pages, b.place, b.tab);
    });
    return taking;
  }

  // She is on the caption: its control (its box, a control inside its frame) has the focus, its tab is shown.
  static bool isOn(const Caption& c, const QWidget* focus) {
    if (!focus) return false;
    if (c.tab >= 0) return focus == c.control && static_cast<QTabBar*>(c.control)->currentIndex() == c.tab;
    if (auto* label = qobject_cast<QLabel*>(c.control)) return focus == label->buddy();
    if (qobject_cast<QGroupBox*>(c.control)) return c.control->isAncestorOf(focus);
    return focus == c.control;
  }

  // Goes to the caption; `press` presses it (a button) as well.
  void reach(const Caption& c, bool press) {
    c.control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    if (c.tab >= 0) {
      showTab(static_cast<QTabBar*>(c.control), c.tab);
    } else if (auto* label = qobject_cast<QLabel*>(c.control)) {
      label->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* frame = qobject_cast<QGroupBox*>(c.control)) {
      if (QWidget* first = FirstInside(frame)) first->setFocus(Qt::ShortcutFocusReason);
      if (press && frame->isCheckable()) frame->setChecked(!frame->isChecked());
    } else {
      pressButton(static_cast<QAbstractButton*>(c.control), press);
    }
  }

  // As her click: the button takes the focus (unless the box she leaves keeps
  // it), is pressed, and is the control she used.
  static void pressButton(QAbstractButton* button, bool press) {
    // Shown pressed still from the letter a moment ago.
    if (button->isDown()) return;
    if (button->focusPolicy() != Qt::NoFocus) {
      button->setFocus(Qt::ShortcutFocusReason);
      if (button->window()->focusWidget() != button) return;
    }
    if (!press) return;
    detail::NoteUse(button);
    button->animateClick();
  }

  // Shows the tab's page with the focus on its strip (unless the box she
  // leaves keeps it), whatever the page does with the focus as it shows.
  void showTab(QTabBar* strip, int tab) {
    strip->setFocus(Qt::ShortcutFocusReason);
    if (strip->window()->focusWidget() != strip) return;
    detail::NoteUse(strip);
    keepOn(strip);
    walking_ = strip;
    strip->setCurrentIndex(tab);
    walking_ = nullptr;
  }

  // --- The menu bar's titles by their letters -----------------------------------------

  // The menu bar holds her keys: Alt alone or a menu closed with Esc left them
  // on a title, or a menu of it is open.
  static bool holdsKeys(const QMenuBar& bar) {
    const QAction* on = bar.activeAction();
    return bar.hasFocus() || (on && on->menu() && on->menu()->isVisible());
  }

  // A letter typed while the menu bar holds her keys, no menu of it open (the
  // letter with Alt held comes as a shortcut, letter()).
  bool titleKey(QObject* receiver, const QKeyEvent& key) {
    auto* bar = qobject_cast<QMenuBar*>(receiver);
    if (!bar || !bar->hasFocus() || key.text().size() != 1 || !key.text().front().isLetterOrNumber()) return false;
    if (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
    return toTitle(*bar, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key.key()))), true);
  }

  // Goes to the title of `bar` that the letter `key` reaches, as the
  // platform's menu bar does: from outside it, the first title with the
  // letter; while it holds her keys on one with the letter, the next one with
  // it (round to the first), so that a letter several titles share never
  // lands on one or the other by what went before. False where no title on
  // show that she can choose carries it: the menu bar does what it does.
  bool toTitle(QMenuBar& bar, const QKeySequence& key, bool inside) {
    std::vector<QAction*> titles;
    for (QAction* title : bar.actions())
      if (title->isVisible() && title->isEnabled() && !title->isSeparator() && Carries(title->text(), key))
        titles.push_back(title);
    if (titles.empty()) return false;
    QAction* title = titles.front();
    if (inside) {
      const auto on = std::find(titles.begin(), titles.end(), bar.activeAction());
      if (on != titles.end() && std::next(on) != titles.end()) title = *std::next(on);
    }
    if (QMenu* menu = title->menu()) {
      openTitle(bar, *title, *menu);
      return true;
    }
    // A title that is itself a command runs, as Enter on it does: her keys go
    // back to where she left them first, so that no title stays lit behind
    // what it opens.
    if (holdsKeys(bar)) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QCoreApplication::sendEvent(&bar, &esc);
    }
    title->trigger();
    return true;
  }

  // Opens the title's menu with its first item lit, as its letter opens it.
  static void openTitle(QMenuBar& bar, QAction& title, QMenu& menu) {
    bar.setActiveAction(&title);
    const bool disabledLit = menu.style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled, nullptr, &menu);
    for (QAction* item : menu.actions()) {
      if (!item->isVisible() || item->isSeparator() || !(item->isEnabled() || disabledLit)) continue;
      menu.setActiveAction(item);
      break;
    }
  }

  // --- A tab strip by its keys --------------------------------------------------------

  // Left or Right on a strip with the focus shows the next tab on show that
  // she can choose, the focus staying on the strip: a hidden tab (a page the
  // station does not use) is passed over, as the platform's strips pass over
  // a disabled one, never shown with no tab drawn for it.
  bool stepAlong(QObject* receiver, const QKeyEvent& key) {
    auto* strip = qobject_cast<QTabBar*>(receiver);
    if (!strip || !strip->hasFocus() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    if (key.key() != Qt::Key_Left && key.key() != Qt::Key_Right) return false;
    const bool back = (key.key() == Qt::Key_Left) != strip->isRightToLeft();
    const int step = back ? -1 : 1;
    for (int tab = strip->currentIndex() + step; tab >= 0 && tab < strip->count(); tab += step) {
      if (!strip->isTabVisible(tab) || !strip->isTabEnabled(tab)) continue;
      detail::NoteUse(strip);
      keepOn(strip);
      walking_ = strip;
      strip->setCurrentIndex(tab);
      walking_ = nullptr;
      break;
    }
    return true;
  }

  // The strip an arrow pressed on it walks: the focus stays on it as its pages change.
  QTabBar* walkingKey(QObject* receiver, const QKeyEvent& key) {
    auto* strip = qobject_cast<QTabBar*>(receiver);
    if (!strip || !strip->hasFocus() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return nullptr;
    switch (key.key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_Home:
      case Qt::Key_End:
        keepOn(strip);
        return strip;
      default:
        return nullptr;
    }
  }

  // Once a page of the strip is shown (after whatever the page does as it
  // shows) the focus goes back on the strip while the nurse walks it; a focus
  // sent out of her window (a message, a window opened) is left where it went.
  void keepOn(QTabBar* strip) {
    if (strip->property(kKept).toBool()) return;
    strip->setProperty(kKept, true);
    connect(strip, &QTabBar::currentChanged, this, [this, strip] {
      if (walking_ != strip || !strip->isVisible() || !strip->isEnabled()) return;
      QWidget* now = strip->window()->focusWidget();
      if (now != strip && (!now || detail::FormOf(now) == detail::FormOf(strip))) strip->setFocus(Qt::OtherFocusReason);
    });
  }

  static constexpr const char* kKept = "rrsStripKept";
  QPointer<QTabBar> walking_;
};

}  // namespace
}  // namespace accesskeys_cpp

namespace detail {

void WatchAccessKeys() { accesskeys_cpp::AccessKeys::instance(); }

}  // namespace detail

}  // namespace forms
