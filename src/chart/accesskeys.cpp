#include "chart/accesskeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QObject>
#include <QShortcutEvent>
#include <QTabBar>
#include <functional>
#include <vector>

namespace chart {
namespace {

bool Takes(const QString& caption, const QKeySequence& key) {
  return !key.isEmpty() && QKeySequence::mnemonic(caption) == key;
}

// How deep `w` lies inside `window`: an inner tab strip is deeper than the one whose page holds it.
int Depth(const QWidget* w, const QWidget* window) {
  int depth = 0;
  for (; w && w != window; w = w->parentWidget()) ++depth;
  return depth;
}

class AccessKeys : public QObject {
 public:
  explicit AccessKeys(QWidget& window) : QObject(&window), window_(window) {
    for (QTabBar* bar : window.findChildren<QTabBar*>()) bar->installEventFilter(this);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Shortcut) return false;
    const auto* shortcut = static_cast<QShortcutEvent*>(event);
    const std::function<void()> act = taker(shortcut->key(), watched);
    if (!act) return false;
    act();
    return true;
  }

 private:
  // What the key does when it is not left to its receiver, `watched`; none
  // where the receiver is the one taker or the platform's rule holds.
  std::function<void()> taker(const QKeySequence& key, QObject* watched) const {
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* b : window_.findChildren<QAbstractButton*>())
      if (b->isVisible() && b->isEnabled() && Takes(b->text(), key)) buttons.push_back(b);
    std::vector<QAction*> menus;
    if (QMenuBar* bar = mainMenus())
      for (QAction* a : bar->actions())
        if (a->isVisible() && a->isEnabled() && Takes(a->text(), key)) menus.push_back(a);
    if (buttons.size() + menus.size() > 1) return {};
    if (buttons.size() == 1) {
      QAbstractButton* button = buttons.front();
      // Pressed as if the letter were its own: shared, the button would only take the focus.
      return [button] {
        if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
        button->animateClick();
      };
    }
    if (menus.size() == 1) {
      QAction* menu = menus.front();
      QMenuBar* bar = mainMenus();
      return [bar, menu] { bar->setActiveAction(menu); };
    }
    // Tabs only: the innermost strip shown that has the letter; on the tab already shown it does nothing.
    QTabBar* strip = nullptr;
    int tab = -1;
    for (QTabBar* bar : window_.findChildren<QTabBar*>()) {
      if (!bar->isVisible()) continue;
      for (int i = 0; i < bar->count(); ++i)
        if (bar->isTabEnabled(i) && Takes(bar->tabText(i), key) &&
            (!strip || Depth(bar, &window_) > Depth(strip, &window_))) {
          strip = bar;
          tab = i;
        }
    }
    if (!strip || strip->currentIndex() == tab) return [] {};
    if (strip == watched) return {};
    return [strip, tab] { strip->setCurrentIndex(tab); };
  }

  // The menu bar of the main window the chart stands in; none when it stands alone.
  QMenuBar* mainMenus() const {
    QWidget* top = window_.window();
    if (top == &window_) return nullptr;
    for (QMenuBar* bar : top->findChildren<QMenuBar*>())
      if (!window_.isAncestorOf(bar) && bar->isVisible()) return bar;
    return nullptr;
  }

  QWidget& window_;
};

}  // namespace

void ShareAccessKeys(QWidget& window) { new AccessKeys(window); }

}  // namespace chart
