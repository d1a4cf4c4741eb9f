#pragma once
// What a list shows as chosen, as the nurse sees it: the lines painted in the
// list's selection colours.

#include <QApplication>
#include <QImage>
#include <QList>

#include "platform/controls/flexgrid.h"

namespace testsupport {

// The lines of `list` painted in its selection colour, read on the list as it
// is drawn (just inside a shown cell of each line, off the current cell and
// its focus frame). The list must be on show.
inline QList<int> HighlightedRows(controls::FlexGrid& list) {
  QApplication::processEvents();
  const QImage drawn = list.grab().toImage();
  const QColor selected = list.BackColorSel();
  QList<int> rows;
  for (int r = list.FixedRows(); r < list.Rows(); ++r) {
    QRect at;
    for (int c = list.FixedCols(); c < list.Cols(); ++c) {
      const QRect cell = list.cellRect(r, c);
      if (cell.width() < 4 || cell.height() < 4) continue;
      if (at.isNull() || (r == list.Row() && at == list.cellRect(r, list.Col()))) at = cell;
    }
    if (!at.isNull() && drawn.pixelColor(at.topLeft() + QPoint(1, 1)) == selected) rows << r;
  }
  return rows;
}

}  // namespace testsupport
