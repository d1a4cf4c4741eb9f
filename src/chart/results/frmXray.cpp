/*
 * Builds the radiology inquiry dialog: a list of examinations above a read-only box for the
 * interpretation, with Print and Exit buttons. Form_Load runs from the constructor. It picks the
 * stored procedure by modGlobals::InquiryType and binds that procedure's rows for
 * modGlobals::HospNum to the grid. A click copies the current row's column 8 into the box and
 * enables Print. When the window is shown, it widens until the columns before the interpretation
 * fit. ShowRadiologyInquiry sets the inquiry type before it fetches the window, shows it modally,
 * then unloads it.
 */
#include "chart/results/frmXray.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/widgets.h"

frmXray::frmXray() {
  setObjectName(QStringLiteral("frmXray"));
  auto* v = new QVBoxLayout(this);
  fraXrayList = forms::Frame(this, QStringLiteral("fraXrayList"), QStringLiteral("List of Examinations with Results"));
  auto* lv = new QVBoxLayout(fraXrayList);
  mshflexXray = forms::Make<controls::FlexGrid>(fraXrayList, QStringLiteral("mshflexXray"));
  mshflexXray->setFitCellsToText(true);
  controls::FitColumnsToGrid(*mshflexXray);
  lv->addWidget(mshflexXray);
  fraXray = forms::Frame(this, QStringLiteral("fraXray"), QStringLiteral("INTERPRETATIONS"));
  auto* iv = new QVBoxLayout(fraXray);
  txtXrayInterp = forms::Make<QPlainTextEdit>(fraXray, QStringLiteral("txtXrayInterp"));
  txtXrayInterp->setReadOnly(true);
  iv->addWidget(txtXrayInterp);
  // The list gets three parts of the height and the interpretation box two.
  v->addWidget(fraXrayList, 3);
  v->addWidget(fraXray, 2);
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("&Print")));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("&Exit")));
  v->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  resize(forms::TwipsToPixels(11000), forms::TwipsToPixels(7500));
  forms::On(mshflexXray, &controls::FlexGrid::Click, this, [this] { mshflexXray_Click(); });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
  // Form_Load runs inside forms::Trapped, so a failing query is reported here instead of leaving
  // the constructor.
  forms::Trapped([this] { Form_Load(); });
}

void frmXray::Form_Load() {
  cmdOption[0]->setEnabled(false);
  controls::FlexGrid& grid = *mshflexXray;
  grid.Clear();
  grid.setCols(9);
  grid.setRows(2);
  // Column 0 is 1 twip wide, so it is all but hidden. Each later column is that width plus its
  // addend: column 2, for example, is 1 + 3000 = 3001 twips.
  grid.setColWidth(0, 1);
  const int addends[8] = {1000, 3000, 2000, 2000, 1500, 1500, 1500, 1500};
  for (int c = 1; c <= 8; ++c) grid.setColWidth(c, grid.ColWidth(0) + addends[c - 1]);
  QString procedure;
  if (modGlobals::InquiryType == QLatin1String("XR"))
    procedure = QStringLiteral("Nurse_GetXray");
  else if (modGlobals::InquiryType == QLatin1String("US"))
    procedure = QStringLiteral("Nurse_GetUltra");
  else if (modGlobals::InquiryType == QLatin1String("CT"))
    procedure = QStringLiteral("Nurse_GetCT");
  // Any other InquiryType runs no query and leaves the two blank rows laid out above.
  if (procedure.isEmpty()) return;
  ado::Recordset rs;
  rs.Open(ado::ProcCall(procedure, {modGlobals::HospNum}), modGlobals::Conn(), ado::adOpenDynamic, ado::adLockReadOnly);
  grid.setDataSource(rs);
  rs.Close();
}

void frmXray::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Fitting comes after the base showEvent, so the layout has real sizes to measure.
  fitToList();
}

void frmXray::fitToList() {
  // The examination, its dates and the radiologist's names (the columns up to
  // the interpretation, which the box below shows whole) read without
  // scrolling across: the window grows by what they lack, as far as the
  // screen allows. A few rounds, as the columns are fitted to the grid anew.
  QTableView* view = mshflexXray->view();
  QHeaderView* columns = view->horizontalHeader();
  // At most three rounds, because widening refits the columns and can move their edges again.
  for (int round = 0; round < 3; ++round) {
    if (QLayout* l = layout()) l->activate();
    // This is the column just before the interpretation, or the final column when there are fewer.
    // With 9 columns it is 7; an empty grid gives -1, and nothing is done.
    const int last = std::min(kInterpretationColumn, mshflexXray->Cols()) - 1;
    if (last < 0) return;
    const int need = columns->sectionPosition(last) + columns->sectionSize(last);
    const int lacking = need - view->viewport()->width();
    if (lacking <= 0) return;
    const int before = width();
    forms::ResizeOnScreen(*this, QSize(width() + lacking, height()));
    if (width() == before) return;  // the screen has no more room
    // Pending layout requests are handled now, so the next round measures the widened viewport.
    QApplication::sendPostedEvents(this, QEvent::LayoutRequest);
  }
}

void frmXray::mshflexXray_Click() {
  // One row or none means only the heading is there, so the box and Print stay as they were.
  if (mshflexXray->Rows() <= 1) return;
  txtXrayInterp->setPlainText(mshflexXray->TextMatrix(mshflexXray->Row(), 8));
  cmdOption[0]->setEnabled(true);
}

void frmXray::cmdOption_Click(int Index) {
  // "&Print" has nothing to print yet.
  if (Index == 1) forms::Unload(this);
}

namespace chart {

// InquiryType is set first because Form_Load reads it while the window is built.
void ShowRadiologyInquiry(const QString& inquiryType, const QString& caption) {
  modGlobals::InquiryType = inquiryType;
  frmXray& window = forms::Form<frmXray>::instance();
  window.setWindowTitle(caption);
  forms::ShowModal(window);
  forms::Form<frmXray>::unload();
}

}  // namespace chart
