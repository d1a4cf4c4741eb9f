#include "chart/results/clsLaboratoryTabularFormat.h"

#include <QHash>

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"

namespace laboratory_table {
namespace {

const QString kDayFormat = QStringLiteral("mm/dd/yy");
// A start date the laboratory's server leaves unset shows as this day.
const QString kNoDay = QStringLiteral("01/01/00");

QString text(ado::Recordset& rs, const char* field) { return forms::VbText(rs.Fields(QLatin1String(field)).Value()); }

// The grid laid out without rows: maxcol + 3 columns, two of them fixed, the
// widths of the fixed and the hidden last column.
void layOut(controls::FlexGrid& grid, int maxcol, int rows) {
  grid.Clear();
  grid.setCols(maxcol + 3);
  grid.setRows(rows);
  grid.setFixedCols(2);
  grid.setColWidth(0, 3500);
  grid.setColWidth(1, 2000);
  grid.setColWidth(grid.Cols() - 1, 0);
}

// Day columns in which no row holds a text are hidden.
void hideEmptyDays(controls::FlexGrid& grid) {
  for (int c = 2; c < grid.Cols(); ++c) {
    bool any = false;
    for (int r = 1; r < grid.Rows() && !any; ++r) any = !grid.TextMatrix(r, c).isEmpty();
    if (!any) grid.setColWidth(c, 0);
  }
}

}  // namespace
}  // namespace laboratory_table

void clsLaboratoryTabularFormat::Load_Results(controls::FlexGrid& Grid) {
  ado::Connection& conn = modGlobals::Conn();
  const QString admission = AdmissionNumber.trimmed();
  ado::Recordset dayRange;
  dayRange.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_MaxCol"), {admission}), conn,
                ado::adOpenForwardOnly, ado::adLockReadOnly);
  ado::Recordset results;
  results.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_GetPatient_LabResult_NormalValues"), {admission}),
               conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
  Fill(Grid, dayRange, results);
  dayRange.Close();
  results.Close();
}

void clsLaboratoryTabularFormat::Fill(controls::FlexGrid& Grid, ado::Recordset& dayRange, ado::Recordset& results) {
  using namespace laboratory_table;
  int maxcol = 0;
  QDateTime start;
  if (!dayRange.Eof()) {
    maxcol = std::max(0, dayRange.Fields(QStringLiteral("maxcol")).Value().toInt());
    start = forms::ToDateTime(dayRange.Fields(QStringLiteral("StartDate")).Value());
  }

  // Painted once, when the table is built (also when a read fails half-way).
  struct Redraw {
    controls::FlexGrid& grid;
    ~Redraw() { grid.setRedraw(true); }
  } redraw{Grid};
  Grid.setRedraw(false);

  if (results.Eof()) {
    layOut(Grid, maxcol, 3);
    hideEmptyDays(Grid);
    return;
  }

  layOut(Grid, maxcol, 2);
  const int last = Grid.Cols() - 1;
  // The day columns by their header, so that a result finds its day at once.
  QHash<QString, int> dayColumn;
  const bool headed = start.isValid() && forms::Format(start, kDayFormat) != kNoDay;
  for (int c = 2; c < last; ++c) {
    Grid.setColWidth(c, 800);
    if (!headed) continue;
    const QString day = forms::Format(start.addDays(c - 2), kDayFormat);
    Grid.setTextMatrix(0, c, day);
    dayColumn.insert(day, c);
  }
  Grid.setTextMatrix(0, 0, kExaminationHeader);
  Grid.setTextMatrix(0, 1, QStringLiteral("NORMAL VALUES"));

  QString section = text(results, "Section");
  QString exam;
  bool examOpen = false;  // an exam row of the section stands (its name may be empty)
  int labelRow = 1;
  bool labelWritten = false;
  for (; !results.Eof(); results.MoveNext()) {
    const QString rowSection = text(results, "Section");
    if (section.trimmed() != rowSection.trimmed()) {
      section = rowSection;
      labelWritten = false;
      // The new section's first exam gets a row of its own, even when it is
      // named as the last exam of the section before.
      examOpen = false;
      Grid.setRows(Grid.Rows() + 1);
    }
    if (!labelWritten) {
      Grid.setTextMatrix(labelRow, 0, rowSection.trimmed());
      ++labelRow;
      labelWritten = true;
    }
    if (Grid.Rows() == 2) Grid.setRows(3);
    Grid.setBackColor(kLightRed);

    const QString rowExam = text(results, "Exam");
    const QString result = text(results, "result").trimmed();
    const QVariant resulted = results.Fields(QStringLiteral("Resultdate")).Value();
    // A result without a date, or of a day without a column, is not shown.
    const int day = resulted.isNull() ? -1 : dayColumn.value(forms::Format(resulted, kDayFormat), -1);
    if (examOpen && rowExam == exam) {
      const int row = Grid.Rows() - 2;
      Grid.setTextMatrix(row, 0, QLatin1Char(' ') + rowExam);
      Grid.setTextMatrix(row, 1, text(results, "NormalValue").trimmed());
      if (day >= 0) {
        const QString before = Grid.TextMatrix(row, day).trimmed();
        Grid.setTextMatrix(row, day, before.isEmpty() ? result : before + QStringLiteral(", ") + result);
      }
    } else {
      exam = rowExam;
      examOpen = true;
      const int row = Grid.Rows() - 1;
      Grid.setTextMatrix(row, 0, QLatin1Char(' ') + rowExam);
      Grid.setTextMatrix(row, 1, text(results, "NormalValue"));
      Grid.setTextMatrix(row, last, text(results, "LabExamID"));
      if (day >= 0) Grid.setTextMatrix(row, day, result);
      ++labelRow;
      Grid.setRows(Grid.Rows() + 1);
    }
  }
  // The row prepared for a next exam.
  if (Grid.Rows() >= 3) Grid.setRows(Grid.Rows() - 1);
  hideEmptyDays(Grid);
}
