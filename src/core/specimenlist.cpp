#include "core/specimenlist.h"

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"

namespace core {

void ResetSpecimenList(controls::FlexGrid& grid) {
  grid.Clear();
  grid.setRows(2);
  grid.setCols(3);
  grid.setFixedRows(1);
  grid.setFixedCols(1);
  grid.setColWidth(0, 0);
  grid.setColWidth(1, 0);
  grid.setColWidth(2, 3000);
  grid.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
}

void LoadSpecimenList(controls::FlexGrid& grid, const QString& examId) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examId.trimmed()}),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  grid.setRedraw(false);
  for (; !rs.Eof(); rs.MoveNext()) {
    int row = 1;
    if (!grid.TextMatrix(1, 1).isEmpty()) {
      grid.setRows(grid.Rows() + 1);
      row = grid.Rows() - 1;
    }
    grid.setTextMatrix(row, 1, forms::VbText(rs.value(QStringLiteral("Code"))));
    grid.setTextMatrix(row, 2, forms::VbText(rs.value(QStringLiteral("Description"))));
  }
  rs.Close();
  grid.setRedraw(true);
}

}  // namespace core
