/*
 * Gives tables whose lines are chosen whole a Home and End that move between lines rather than
 * along one. HomeOrEndLine and HomeOrEndColumn scan from one end of the model for the first row or
 * column on show, returning -1 when there is no model or nothing shows. MoveByLinesOnHomeAndEnd
 * installs a LineKeys filter, owned by the view, that takes Home and End presses, finds the target
 * line with HomeOrEndLine and makes it current the way an arrow key would; every other key goes on
 * to the view untouched.
 */
#include "platform/controls/linekeys.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <algorithm>

namespace controls {

int HomeOrEndLine(const QTableView& view, bool last, int first) {
  const QAbstractItemModel* model = view.model();
  if (!model) return -1;
  const int rows = model->rowCount(view.rootIndex());
  first = std::max(first, 0);
  // End counts back from the last row and Home forward from `first`. With 5 rows and first 2, End
  // tries 4, 3, 2 and Home tries 2, 3, 4; a negative `first` is read as 0.
  for (int i = 0; i < rows - first; ++i) {
    const int r = last ? rows - 1 - i : first + i;
    if (!view.isRowHidden(r)) return r;
  }
  return -1;
}

int HomeOrEndColumn(const QTableView& view, bool last, int first) {
  const QAbstractItemModel* model = view.model();
  if (!model) return -1;
  const int cols = model->columnCount(view.rootIndex());
  first = std::max(first, 0);
  for (int i = 0; i < cols - first; ++i) {
    const int c = last ? cols - 1 - i : first + i;
    // A column squeezed to width 0 is passed over just like a hidden one.
    if (!view.isColumnHidden(c) && view.columnWidth(c) > 0) return c;
  }
  return -1;
}

namespace {

class LineKeys : public QObject {
 public:
  explicit LineKeys(QTableView& view) : QObject(&view), view_(view) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &view_ || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_Home && key->key() != Qt::Key_End) return false;
    // Only Ctrl and the keypad flag may be held; Shift or Alt with Home or End leaves the key to
    // the view.
    if (key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) return false;
    const QAbstractItemView::SelectionMode mode = view_.selectionMode();
    // Tables that choose single cells or several lines keep the view's own Home and End.
    if (view_.selectionBehavior() != QAbstractItemView::SelectRows || !view_.model() ||
        (mode != QAbstractItemView::SingleSelection && mode != QAbstractItemView::NoSelection))
      return false;
    // From here on the key is consumed, even where it leads nowhere, so the view never moves along
    // the line.
    event->accept();
    const int row = HomeOrEndLine(view_, key->key() == Qt::Key_End);
    if (row < 0) return true;
    const QModelIndex current = view_.currentIndex();
    // With no current cell the first column in shown order is used.
    const int col = current.isValid() ? current.column() : firstShownColumn();
    if (col < 0) return true;
    const QModelIndex to = view_.model()->index(row, col, view_.rootIndex());
    // Landing on the current cell, or on a disabled one, does nothing, as Down on the last line
    // does.
    if (to == current || !(view_.model()->flags(to) & Qt::ItemIsEnabled)) return true;
    // As an arrow key moves her: the line she lands on is chosen, the one
    // before no longer (the view chooses one line at a time).
    const QItemSelectionModel::SelectionFlags choose =
        mode == QAbstractItemView::NoSelection ? QItemSelectionModel::NoUpdate
                                               : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    view_.selectionModel()->setCurrentIndex(to, choose);
    view_.scrollTo(to);
    return true;
  }

 private:
  int firstShownColumn() const {
    const QHeaderView* header = view_.horizontalHeader();
    // Walks visual positions, so a moved column counts where it is shown rather than by its model
    // index.
    for (int v = 0; v < header->count(); ++v) {
      const int c = header->logicalIndex(v);
      if (!header->isSectionHidden(c)) return c;
    }
    return -1;
  }

  QTableView& view_;
};

}  // namespace

void MoveByLinesOnHomeAndEnd(QTableView& view) { view.installEventFilter(new LineKeys(view)); }

}  // namespace controls
