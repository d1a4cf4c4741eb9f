#include "platform/controls/focuscolours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QPalette>

namespace controls {

namespace focuscolours {
namespace {

// Sets the view's selection colours from where her window's focus is, each time it moves in or out of the view.
class FocusColours : public QObject {
 public:
  explicit FocusColours(QAbstractItemView& view) : QObject(&view), view_(view) {
    view.installEventFilter(this);
    follow();
  }

  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Show) follow();
    return false;
  }

 private:
  void follow() {
    const bool hers = HoldsKeys(view_);
    if (hers == shownHers_) return;
    shownHers_ = hers;
    QPalette palette = view_.palette();
    const QPalette desktop = QApplication::palette(&view_);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      palette.setColor(group, QPalette::Highlight, hers ? desktop.color(group, QPalette::Highlight) : AwaySelection());
      palette.setColor(group, QPalette::HighlightedText,
                       desktop.color(group, hers ? QPalette::HighlightedText : QPalette::Text));
    }
    view_.setPalette(palette);
  }

  QAbstractItemView& view_;
  int shownHers_ = -1;
};

}  // namespace
}  // namespace focuscolours

bool HoldsKeys(const QWidget& list) {
  const QWidget* focus = list.window()->focusWidget();
  return focus && (focus == &list || list.isAncestorOf(focus));
}

QColor AwaySelection() { return QApplication::palette().color(QPalette::Window).darker(112); }

void MarkChosenByFocus(QAbstractItemView& view) { new focuscolours::FocusColours(view); }

}  // namespace controls
