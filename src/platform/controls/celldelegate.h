#pragma once
// The drawing of the cells of the grids and check lists. A cell looks as the
// style draws it; but the style lays a cell's text out three times (to size
// it, to see whether it must be shortened, and to draw it), which for a list
// of a few hundred cells on show is most of the time the list takes to paint.
// Here the style draws the cell without its text (background, check box), and
// the text is laid out once and drawn where the style would draw it, in the
// same pen, shortened the same way when it does not fit.
//
// Cells the style places differently are left to the style whole: selected,
// focused or edited cells, cells with a picture, centred, wrapped,
// several-line or right-to-left text, and any style but Fusion. A test
// compares both ways of drawing pixel by pixel.

#include <QStyledItemDelegate>

namespace controls {

class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Whether the text of a cell (its option as initStyleOption leaves it) is drawn here.
  static bool DrawsText(const QStyleOptionViewItem& option, const QStyle& style);
};

}  // namespace controls
