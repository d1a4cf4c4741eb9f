/*
 * Builds the specimen frame and the floating list panel of the remarks dialogs, and fills the list
 * from the exam's stored procedure. MakeSpecimenPanel creates the grid hidden and already reset,
 * and ShowSpecimenPanel stretches the panel over the dialog when it is shown. ResetSpecimenList
 * and LoadSpecimenList together decide the grid's rows: the reset leaves row 1 blank, and the
 * first specimen loaded takes it.
 */
#include "core/specimenlist.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/toolkit.h"

namespace core {

SpecimenControls MakeSpecimenFrame(QWidget* dialog) {
  SpecimenControls s{};
  s.frame = forms::Frame(dialog, QStringLiteral("fraSpecimen"));
  auto* row = new QHBoxLayout(s.frame);
  s.caption = forms::Label(s.frame, QStringLiteral("Specimen"));
  s.chosen = forms::Label(s.frame, QString());
  s.chosen->setFrameShape(QFrame::Panel);
  s.chosen->setFrameShadow(QFrame::Sunken);
  s.chosen->setMinimumWidth(forms::TwipsToPixels(3600));
  s.button = forms::Button(s.frame, QStringLiteral("cmdSpecimen"), QStringLiteral("..."));
  s.button->setFixedWidth(forms::TwipsToPixels(450));
  row->addWidget(s.caption);
  // Stretch 1 gives the chosen description all the spare width; the caption and the button keep
  // their own sizes.
  row->addWidget(s.chosen, 1);
  row->addWidget(s.button);
  return s;
}

SpecimenPanel MakeSpecimenPanel(QWidget* dialog, const QString& heading) {
  SpecimenPanel p{};
  p.panel = forms::Panel(dialog, QStringLiteral("Picture1"));
  p.panel->setAutoFillBackground(true);
  forms::FloatOver(p.panel);
  auto* column = new QVBoxLayout(p.panel);
  p.heading = forms::Label(p.panel, heading, QStringLiteral("lblHeading"));
  p.list = forms::Make<controls::FlexGrid>(p.panel, QStringLiteral("mshflexSpecimen"));
  column->addWidget(p.heading);
  column->addWidget(p.list, 1);
  p.panel->hide();
  // Reset here so the grid already has its heading and hidden code column before any load.
  ResetSpecimenList(*p.list);
  return p;
}

void ShowSpecimenPanel(QFrame& panel, bool on, int bottom) {
  if (on) {
    QWidget* dialog = panel.parentWidget();
    // A dialog without a layout gives zero margins, so the panel then starts at its corner.
    const QMargins m = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
    // The height is clamped at zero: a bottom of 5 with a top margin of 9 gives an empty panel,
    // not a negative height.
    panel.setGeometry(m.left(), m.top(), dialog->width() - m.left() - m.right(), std::max(bottom - m.top(), 0));
    panel.raise();
  }
  panel.setVisible(on);
}

void ResetSpecimenList(controls::FlexGrid& grid) {
  grid.Clear();
  // Row 0 is the fixed heading; row 1 is the blank row that the first load fills.
  grid.setRows(2);
  grid.setCols(3);
  grid.setFixedRows(1);
  grid.setFixedCols(1);
  // Zero widths hide the fixed column and the code column, leaving only the description.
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
    // An empty code in row 1 means the list is still empty, so the first specimen takes row 1 and
    // each later one adds a row at the end. A specimen with an empty code leaves row 1 looking
    // empty, so the next one writes into row 1 as well.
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
