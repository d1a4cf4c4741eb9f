#pragma once
// Home and End in a list whose lines she chooses whole (a list of choices,
// a list that highlights whole lines): End takes her to the last line and
// Home to the first, with Ctrl or without, as Down and Up take her to the
// next line, her column kept. Along one line there is nothing to go to: the
// table's own End (the last cell of her line) left her on the line she was
// on, and a line framed there, not chosen, would be the one her key chose.
// Lines hidden from view are passed over, as the arrows pass them. A list
// that takes entry cell by cell keeps Home and End along its line.
//
// A table she reads along its lines (each line an exam, a result a day
// across its columns) takes them along her line even where it shows her line
// whole: End to its last column on show, Home to its first, her line kept;
// with Ctrl, to its last and first line, her column kept (HomeOrEndColumn
// with HomeOrEndLine; FlexGrid::setReadAlongLines).

class QTableView;

namespace controls {

// The row of `view` that Home (`last` false) or End takes her to: its first
// or its last row on show at or after `first`; -1 where it shows none.
int HomeOrEndLine(const QTableView& view, bool last, int first = 0);

// The column of `view` that Home (`last` false) or End takes her to along her
// line: its first or its last column on show (not hidden, no width-0 column)
// at or after `first`; -1 where it shows none.
int HomeOrEndColumn(const QTableView& view, bool last, int first = 0);

// Gives `view`, a table whose lines she chooses whole and one at a time
// (or none), Home and End as above: the line they take her to becomes
// current and chosen, as an arrow key's. A key that leaves her where she was
// (End on the last line) does nothing, as Down there does.
void MoveByLinesOnHomeAndEnd(QTableView& view);

}  // namespace controls
