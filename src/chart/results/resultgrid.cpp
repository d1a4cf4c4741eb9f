/*
 * Lays out and fills the result grids from a column list: each entry gives a record field, a
 * heading, a width addend and an optional preview length. PrepareResultGrid resets a grid to a
 * narrow blank column 0, one column per entry and one empty data row; FillResultGrid then writes
 * each record into the following row; RefillResultGrid runs both inside the grid's ChosenRow when
 * one is attached.
 */
#include "chart/results/resultgrid.h"

#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"

namespace chart {

QString ResultFormatString(const QVector<ResultColumn>& columns) {
  QString format = QStringLiteral(" ");
  for (const ResultColumn& c : columns) format += QStringLiteral("|<") + c.heading;
  return format;
}

void PrepareResultGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns) {
  grid.Clear();
  grid.setCols(int(columns.size()) + 1);
  grid.setRows(2);
  grid.setFormatString(ResultFormatString(columns));
  grid.setColWidth(0, 1);
  // Column 0 is set to 1 first, so e.g. a 1000 addend gives 1001.
  for (int c = 0; c < columns.size(); ++c) grid.setColWidth(c + 1, grid.ColWidth(0) + columns[c].widthAddend);
}

void RefillResultGrid(controls::FlexGrid& grid, const std::function<void()>& load) {
  if (controls::ChosenRow* chosen = controls::ChosenRow::Of(grid))
    chosen->Refill(load);
  else
    load();
}

void FillResultGrid(controls::FlexGrid& grid, const QVector<ResultColumn>& columns, ado::Recordset& records) {
  // Painted once, when the rows are in (also when a read fails half-way).
  struct Redraw {
    controls::FlexGrid& grid;
    ~Redraw() { grid.setRedraw(true); }
  } redraw{grid};
  grid.setRedraw(false);
  int row = 0;
  while (!records.Eof()) {
    ++row;
    // The first record fills the prepared row 1; each later one adds a row.
    if (row >= grid.Rows()) grid.setRows(row + 1);
    for (int c = 0; c < columns.size(); ++c) {
      if (columns[c].field.isEmpty()) continue;
      QString text = forms::VbText(records.Fields(columns[c].field).Value());
      if (columns[c].preview > 0 && text.size() > columns[c].preview)
        text = text.left(columns[c].preview).trimmed() + QChar(0x2026);
      grid.setTextMatrix(row, c + 1, text);
    }
    records.MoveNext();
  }
}

}  // namespace chart
