#pragma once
// Row routines shared by the entry grids that take one line per row (the
// request grids of the pharmacy and the supplies, and the like): a row number
// in column 0, cells of text, a last blank row kept for new entries.
//
//   if (controls::RowComplete(grid, row, {1, 5, 4, 3})) controls::AppendRowWhenComplete(grid, row, complete, "3");
//   controls::RenumberRows(grid);     // after a row was removed: 1, 2, 3 ...
//
// Every routine works on the grid's text only; none moves the current cell.

#include <QString>
#include <functional>
#include <initializer_list>

namespace controls {

class FlexGrid;

// True when every listed cell of the row holds text (blanks count as text).
bool RowComplete(const FlexGrid& grid, int row, std::initializer_list<int> columns);
// True when any cell from `first` to `last` of the row is non-blank after trimming.
bool RowHasEntries(const FlexGrid& grid, int row, int first, int last);
// Appends one blank row whose column 0 reads `number` when `row` is complete
// and, once the grid holds 3 or more rows (header and two lines), its last row
// is complete too. True when a row was appended.
bool AppendRowWhenComplete(FlexGrid& grid, int row, const std::function<bool(int row)>& complete, const QString& number);
// The first column right of `column`, up to `last`, that `skipped` lets take
// the box; -1 when none.
int NextColumnNotSkipped(int column, int last, const std::function<bool(int column)>& skipped);
// The first column left of `column`, down to `first`, that `skipped` lets take the box; -1 when none.
int PreviousColumnNotSkipped(int column, int first, const std::function<bool(int column)>& skipped);
// Column 0 of rows 1 to the last numbered 1, 2, 3 ... in order, each after `prefix`.
void RenumberRows(FlexGrid& grid, const QString& prefix = QString());

}  // namespace controls
