#pragma once
// Columns that fit their grid. The widths a window gives a grid's columns
// were drawn for one size of window; on a smaller screen the columns together
// may run past the grid's right edge, though each is wider than its texts.
// A grid fitted here keeps them all in sight: while its shown columns are
// together wider than the grid, each gives up the room it does not need for
// its heading and cells, in proportion to what it can spare, until they fit.
// A column never becomes narrower than its texts, so where the texts need
// more than the grid has, the grid still scrolls across. ColWidth keeps
// reading the widths the window set; the fitting follows every change of the
// grid's size, columns and texts.
//
//   mshflexList = forms::Make<controls::FlexGrid>(fraList, "mshflexList");
//   controls::FitColumnsToGrid(*mshflexList);

namespace controls {

class FlexGrid;

void FitColumnsToGrid(FlexGrid& grid);

}  // namespace controls
