#pragma once
// What a list shows as chosen, as the nurse sees it: the lines painted in the
// list's selection colours.

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QTest>
#include <QWidget>
#include <cstdlib>

#include "platform/controls/flexgrid.h"

namespace testsupport {

// The lines of `list` painted in its selection colour, read on the list as it
// is drawn (just inside a shown cell of each line, off the current cell; on
// the current line whose current cell is hidden, under the faint tint of the
// frame laid over the whole line). The list must be on show.
inline QList<int> HighlightedRows(controls::FlexGrid& list) {
  QApplication::processEvents();
  const QImage drawn = list.grab().toImage();
  const QColor selected = list.SelectionDrawn();
  const auto near = [&selected](const QColor& c, int by) {
    return std::abs(c.red() - selected.red()) <= by && std::abs(c.green() - selected.green()) <= by &&
           std::abs(c.blue() - selected.blue()) <= by;
  };
  const QWidget* viewport = list.view()->viewport();
  const QRect seen(viewport->mapTo(&list, QPoint(0, 0)), viewport->size());
  QList<int> rows;
  for (int r = list.FixedRows(); r < list.Rows(); ++r) {
    QList<QRect> shown;
    for (int c = list.FixedCols(); c < list.Cols(); ++c) {
      const QRect cell = list.cellRect(r, c);
      // Read where it is drawn: a line the list cuts at its foot is read no lower than it shows.
      if (cell.width() >= 6 && cell.height() >= 6 && seen.contains(cell.topLeft() + QPoint(2, 2)) &&
          seen.contains(QPoint(cell.left() + 2, cell.center().y())))
        shown << cell;
    }
    if (shown.isEmpty()) continue;
    QRect at = shown.first();
    const bool current = r == list.Row();
    if (current && shown.size() > 1 && at == list.cellRect(r, list.Col())) at = shown[1];
    const bool tinted = current && list.view()->isColumnHidden(list.Col());
    if (near(drawn.pixelColor(at.left() + 2, at.center().y()), tinted ? 40 : 0)) rows << r;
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

// The lines of `list` on which a frame shows where her keys are, as a window
// she reached with the keys shows it: the lines drawn otherwise with the
// focus in the list than without it, read on the shown cells of each line
// (whichever cell is current, a hidden one too). The list must be on show,
// in the active window; it has the focus afterwards.
inline QList<int> FramedRows(controls::FlexGrid& list) {
  QAbstractItemView& view = *list.view();
  QWidget* viewport = view.viewport();
  const auto drawn = [&](bool focus) {
    if (focus) {
      view.window()->setAttribute(Qt::WA_KeyboardFocusChange);
      view.setFocus(Qt::TabFocusReason);
    } else {
      view.clearFocus();
    }
    QApplication::processEvents();
    return viewport->grab().toImage();
  };
  const QImage plain = drawn(false);
  const QImage framed = drawn(true);
  QList<int> rows;
  for (int r = list.FixedRows(); r < list.Rows(); ++r) {
    QRect line;
    for (int c = list.FixedCols(); c < list.Cols(); ++c) line |= list.cellRect(r, c);
    if (line.isEmpty()) continue;
    const QRect at = QRect(viewport->mapFrom(&list, line.topLeft()), line.size()) & viewport->rect();
    if (!at.isEmpty() && framed.copy(at) != plain.copy(at)) rows << r;
  }
  return rows;
}

}  // namespace testsupport
