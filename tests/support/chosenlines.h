#pragma once
// What a list shows as chosen, as the nurse sees it: the lines painted in the
// list's selection colours.

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QTest>
#include <QWidget>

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

// Her click with the mouse on the cell of `row` and `col` of `list` (on show).
inline void ClickCell(controls::FlexGrid& list, int row, int col) {
  QWidget* viewport = list.view()->viewport();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&list, list.cellRect(row, col).center()));
}

// Whether `view` shows the frame of a current item with the focus on
// `area` of its viewport, as a window she reached with the keys shows it:
// drawn with the focus in the view and drawn again without it, the area
// differs. The view must be on show, in the active window.
inline bool FramesCurrentItem(QAbstractItemView& view, const QRect& area) {
  view.window()->setAttribute(Qt::WA_KeyboardFocusChange);
  view.setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QImage framed = view.viewport()->grab(area).toImage();
  view.clearFocus();
  QApplication::processEvents();
  const QImage plain = view.viewport()->grab(area).toImage();
  view.setFocus(Qt::TabFocusReason);
  return framed != plain;
}

// Whether the current cell of `list` shows such a frame.
inline bool FramesCurrentCell(controls::FlexGrid& list) {
  QWidget* viewport = list.view()->viewport();
  const QRect cell = list.cellRect(list.Row(), list.Col());
  return FramesCurrentItem(*list.view(), QRect(viewport->mapFrom(&list, cell.topLeft()), cell.size()));
}

}  // namespace testsupport
