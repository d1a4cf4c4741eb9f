#pragma once
// Where her keys are, as the lists show it: of the lists of her window only
// the one that holds its focus (the list itself, or a box laid over it) draws
// its chosen line in the desktop's selection colours. Any other marks its
// chosen line in a quiet grey, the text in its own colour: still chosen, but
// not where she types. A dialog over the window changes nothing of what the
// window shows.
//
// The colours are chosen where the lines are drawn; the list's palette never
// changes. A focus move then repaints only the lines, as it does in any list,
// and not the list's header and scroll bars, and no new palette is made (nor
// cached by the style) at each move.
//
//   void initViewItemOption(QStyleOptionViewItem* option) const override {
//     QListWidget::initViewItemOption(option);
//     focusColours_.Apply(*this, *option);
//   }

#include <QPalette>

class QAbstractItemView;
class QColor;
class QStyleOptionViewItem;
class QWidget;

namespace controls {

// Her window's focus is on `list` or inside it.
bool HoldsKeys(const QWidget& list);

// The background of a chosen line in a list that does not hold her keys.
QColor AwaySelection();

// The colours of the lines of one list whose chosen line Qt's selection draws.
class FocusColours {
 public:
  // `option`, as `view` sets it up for drawing its lines, in the colours
  // above for where her keys are now.
  void Apply(const QAbstractItemView& view, QStyleOptionViewItem& option) const;

 private:
  // The list's palette with the colours of a line away from her keys, made
  // once for each palette the list has.
  mutable QPalette away_;
  mutable qint64 awayFrom_ = -1;  // the cacheKey() of the palette it was made from
};

}  // namespace controls
