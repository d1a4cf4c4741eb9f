#pragma once
// The result grids of the chart's view-results tab, laid out and filled one
// way: each grid is rebuilt from scratch by its loader (emptied, its columns,
// two rows, its FormatString and widths) and filled with one row per record.
//
//   const QVector<chart::ResultColumn> kColumns = {{"TRANS. NO", "Trans. No ", 1000}, ...};
//   chart::PrepareResultGrid(*chart.mshflexXray, kColumns);
//   chart::FillResultGrid(*chart.mshflexXray, kColumns, *records);

#include <QString>
#include <QVector>
#include <functional>

namespace ado {
class Recordset;
}
namespace controls {
class FlexGrid;
}

namespace chart {

// One data column of a result grid (column k + 1 for the k-th entry).
struct ResultColumn {
  QString field;    // the record-set field it shows (matched ignoring case); empty: never written
  QString heading;  // as the FormatString writes it, blanks included; the column is left-aligned
  int widthAddend;  // twips added to column 0's width
  // Characters shown at most, the rest as one "…" (a report's preview: the
  // whole report is read elsewhere); 0 shows the whole text.
  int preview = 0;
};

// The FormatString of the columns: " |<heading|<heading|...".
QString ResultFormatString(const QVector<ResultColumn>& columns);

// Empties the grid and lays it out: column 0 (blank, fixed) and one column per
// entry, two rows (the heading row and one blank data row), the FormatString,
// column 0 one twip wide and each data column as wide as column 0 then reports
// plus its addend.
void PrepareResultGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns);

// Runs `load`, which lays `grid` out and fills it anew. Where the nurse
// chooses the result a button acts on (controls::ChosenRow), the line she
// chose is found again in the list as it is now read, or her choice ends and
// the button goes off.
void RefillResultGrid(controls::FlexGrid& grid, const std::function<void()>& load);

// Fills a prepared grid from `records`, read to its end: record n (from 1) in
// row n, its columns from their fields as text (Null gives an empty text), so
// that every record has a row of its own whatever its cells hold. Without
// records row 1 stays blank. An error (a field the records lack, a failing
// read) ends the fill with the rows written so far and reaches the caller.
void FillResultGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns, ado::Recordset& records);

}  // namespace chart
