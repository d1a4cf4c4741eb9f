/*
 * Colours a list's chosen line by where her window's focus lies: a list holding it keeps the
 * palette as it is, any other gets the window's grey darkened, with plain text colour. That
 * substitute palette is rebuilt only when the option's palette changes, compared by cacheKey.
 */
#include "platform/controls/focuscolours.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyleOptionViewItem>

namespace controls {

bool HoldsKeys(const QWidget& list) {
  const QWidget* focus = list.window()->focusWidget();
  return focus && (focus == &list || list.isAncestorOf(focus));
}

QColor AwaySelection() { return QApplication::palette().color(QPalette::Window).darker(112); }

void FocusColours::Apply(const QAbstractItemView& view, QStyleOptionViewItem& option) const {
  if (HoldsKeys(view)) return;
  const QPalette& own = option.palette;
  if (own.cacheKey() != awayFrom_) {
    QPalette away = own;
    // Both groups, so the grey holds whether her window is active or not.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
      away.setColor(group, QPalette::Highlight, AwaySelection());
      away.setColor(group, QPalette::HighlightedText, own.color(group, QPalette::Text));
    }
    away_ = away;
    awayFrom_ = own.cacheKey();
  }
  option.palette = away_;
}

}  // namespace controls
