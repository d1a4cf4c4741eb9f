/*
 * Works on a FlexGrid's text only: checks whether a row's cells are filled, appends a numbered
 * blank row, finds the nearest column a callback does not skip, and renumbers column 0. Row 0 is
 * the header, so the checks reject it and numbering starts at 1.
 */
#include "platform/controls/entryrows.h"

#include "platform/controls/flexgrid.h"

namespace controls {

bool RowComplete(const FlexGrid& grid, int row, std::initializer_list<int> columns) {
  if (row < 1 || row >= grid.Rows()) return false;
  for (int c : columns)
    if (grid.TextMatrix(row, c).isEmpty()) return false;
  return true;
}

bool RowHasEntries(const FlexGrid& grid, int row, int first, int last) {
  if (row < 1 || row >= grid.Rows()) return false;
  // Stops at the grid's last column even when `last` lies beyond it.
  for (int c = first; c <= last && c < grid.Cols(); ++c)
    if (!grid.TextMatrix(row, c).trimmed().isEmpty()) return true;
  return false;
}

bool AppendRowWhenComplete(FlexGrid& grid, int row, const std::function<bool(int row)>& complete,
                           const QString& number) {
  // With only a header and one line (Rows() 2), only `row` is checked: row 1 complete gives a row
  // 2 reading `number`.
  if (grid.Rows() >= 3 && !complete(grid.Rows() - 1)) return false;
  if (!complete(row)) return false;
  grid.AddItem(QString());
  // AddItem appends at the end, so Rows() - 1 is the new row.
  grid.setTextMatrix(grid.Rows() - 1, 0, number);
  return true;
}

int NextColumnNotSkipped(int column, int last, const std::function<bool(int column)>& skipped) {
  for (int c = column + 1; c <= last; ++c)
    if (!skipped(c)) return c;
  return -1;
}

int PreviousColumnNotSkipped(int column, int first, const std::function<bool(int column)>& skipped) {
  for (int c = column - 1; c >= first; --c)
    if (!skipped(c)) return c;
  return -1;
}

void RenumberRows(FlexGrid& grid, const QString& prefix) {
  for (int r = 1; r < grid.Rows(); ++r) grid.setTextMatrix(r, 0, prefix + QString::number(r));
}

}  // namespace controls
