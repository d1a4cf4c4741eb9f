#include "chart/profile/frmScheduleRequestStatus.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "components/usersession.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/toolkit.h"

namespace chart {

QString RevokeRefusal(const QString& status) {
  const QString s = status.trimmed();
  if (s == QLatin1String("Revoked")) return QStringLiteral("Can't Revoke this Request! It is already been REVOKED..");
  if (s == QLatin1String("Confirmed"))
    return QStringLiteral("Can't Revoke this Request! It is already been CONFIRMED..");
  return QString();
}

QString RequestCounterText(int row, int rows) {
  return QString::number(row) + QStringLiteral("  out of  ") + QString::number(rows - 1);
}

void ShowScheduleRequestList() {
  auto& list = forms::Form<frmScheduleRequestStatus>::instance();
  forms::ShowModal(list);
}

}  // namespace chart

// Its own namespace: the chart's files are compiled together.
namespace request_list_window {
namespace {

// Column widths of the list in twips: the fixed column unseen, the names, the
// operation time, the request's numbers and status, the remarks.
constexpr int kWidths[10] = {1, 2500, 2500, 2500, 2500, 1800, 1000, 1000, 1000, 5000};

// The widths above are the least: a column widens to its longest text (a long
// name, an operation time, "Confirmed"), so every text is read whole. Measured
// with the grid's font, which a list of thousands of requests does quickly.
void widenToTexts(controls::FlexGrid& grid) {
  const QFontMetrics fm(grid.font());
  constexpr int kMargin = 12;  // the cell's margins and the grid line
  for (int c = 1; c < std::min(grid.Cols(), 10); ++c) {
    // Only the texts near the longest in characters can be the widest: those are measured.
    QStringList texts;
    qsizetype longest = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
      texts << grid.TextMatrix(r, c);
      longest = std::max(longest, texts.last().size());
    }
    int widest = 0;
    for (const QString& text : texts) {
      if (text.size() * 4 >= longest * 3) widest = std::max(widest, fm.horizontalAdvance(text));
    }
    if (widest == 0) continue;
    const int twips = forms::PixelsToTwips(widest + kMargin);
    if (twips > kWidths[c]) grid.setColWidth(c, twips);
  }
}

}  // namespace
}  // namespace request_list_window

frmScheduleRequestStatus::frmScheduleRequestStatus() {
  setObjectName(QStringLiteral("frmScheduleRequestStatus"));
  setWindowTitle(QStringLiteral("List of Request Entered"));
  auto* v = new QVBoxLayout(this);
  fraPendingRequest = forms::Frame(this, QStringLiteral("fraPendingRequest"));
  auto* fv = new QVBoxLayout(fraPendingRequest);
  mshflexPending = forms::Make<controls::FlexGrid>(fraPendingRequest, QStringLiteral("mshflexPending"));
  controls::FitColumnsToGrid(*mshflexPending);
  mshflexPending->setSelectionMode(controls::flexSelectionByRow);
  fv->addWidget(mshflexPending);
  fraPendingRequest->hide();
  v->addWidget(fraPendingRequest, 1);

  auto* bottom = new QHBoxLayout;
  imgMaouse = forms::Label(this, QString(), QStringLiteral("imgMaouse"));
  imgMaouse->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(24, 24));
  lblInstructions =
      forms::Label(this, QStringLiteral("Click on the List to Select a Patient."), QStringLiteral("lblInstructions"));
  lbl1 = forms::Label(this, QStringLiteral("Rec. No."), QStringLiteral("lbl1"));
  lblRecNum = forms::Label(this, QString(), QStringLiteral("lblRecNum"));
  lblRecNum->setMinimumWidth(lblRecNum->fontMetrics().horizontalAdvance(QStringLiteral("00000  out of  00000")) + 8);
  bottom->addWidget(imgMaouse);
  bottom->addWidget(lblInstructions);
  bottom->addSpacing(24);
  bottom->addWidget(lbl1);
  bottom->addWidget(lblRecNum);
  bottom->addStretch();
  cmdPending.add(1, forms::Button(this, {}, QStringLiteral("Revoke")));
  cmdPending.add(2, forms::Button(this, {}, QStringLiteral("Exit")));
  bottom->addWidget(cmdPending[1]);
  bottom->addWidget(cmdPending[2]);
  v->addLayout(bottom);

  int width = 0;
  for (int w : request_list_window::kWidths) width += forms::TwipsToPixels(w);
  forms::ResizeOnScreen(*this, {width + 60, 520});

  cmdPending.onEach(&QPushButton::clicked, this, [this](int Index) { cmdPending_Click(Index); });
  // A request is known by its number.
  chosen_ = new controls::ChosenRow(*mshflexPending, [this] { cmdPending[1]->setEnabled(false); },
                                    {chart::kRequestNumberColumn});
  forms::On(mshflexPending, &controls::FlexGrid::Click, this, [this] {
    if (chosen_->Choose()) cmdPending[1]->setEnabled(true);
  });
  forms::On(mshflexPending, &controls::FlexGrid::EnterCell, this, [this] { mshflexPending_EnterCell(); });
}

void frmScheduleRequestStatus::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (property("loaded").toBool()) return;
  setProperty("loaded", true);
  forms::Trapped([this] { Form_Load(); });
}

// Esc closes the window as "Exit" does: unloaded, so the next opening loads anew.
void frmScheduleRequestStatus::reject() {
  QDialog::reject();
  forms::Unload(this);
}

void frmScheduleRequestStatus::Form_Load() {
  controls::FlexGrid& grid = *mshflexPending;
  chosen_->Forget();
  grid.setRedraw(false);
  grid.Clear();
  grid.setCols(10);
  grid.setRows(2);
  for (int c = 0; c < 10; ++c) grid.setColWidth(c, request_list_window::kWidths[c]);
  {
    ado::Recordset rs;
    rs.Open(ado::ProcCall(QStringLiteral("SCHEDULE..sp_ListORSchedule_Request"), {modGlobals::StationCode}),
            modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    if (!rs.Eof()) {
      grid.setDataSource(rs);
      fraPendingRequest->show();
    }
    if (rs.State() == ado::adStateOpen) rs.Close();
  }
  request_list_window::widenToTexts(grid);
  const bool empty = grid.Rows() <= 2 && grid.TextMatrix(1, 1).isEmpty();
  if (empty) grid.setRows(2);
  grid.setEnabled(!empty);
  grid.setRedraw(true);
  if (!grid.TextMatrix(1, 1).isEmpty() && grid.Rows() >= 2) mshflexPending_EnterCell();
  cmdPending[1]->setEnabled(false);
}

void frmScheduleRequestStatus::mshflexPending_EnterCell() {
  lblRecNum->setText(chart::RequestCounterText(mshflexPending->Row(), mshflexPending->Rows()));
}

void frmScheduleRequestStatus::cmdPending_Click(int Index) {
  if (Index == 2) {
    forms::Unload(this);
    return;
  }
  revoke();
}

void frmScheduleRequestStatus::revoke() {
  controls::FlexGrid& grid = *mshflexPending;
  if (!chosen_->Holds()) return;
  const int row = grid.Row();
  const QString refusal = chart::RevokeRefusal(grid.TextMatrix(row, chart::kRequestStatusColumn));
  if (!refusal.isEmpty()) {
    forms::MsgBox(refusal, forms::vbExclamation, QStringLiteral("Message"));
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure you to revoke  this request?"), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Message")) != forms::vbYes)
    return;
  // The request is revoked under the logged-in employee, who must hold the right to schedule operations.
  if (!core::HasUserRight(core::UserRightCode::ScheduleOperation, QString())) {
    forms::MsgBox(core::Refusal::ScheduleOperation, forms::vbInformation, QStringLiteral("Notification"));
    return;
  }
  const QVariantList values{grid.TextMatrix(row, chart::kRequestNumberColumn),
                            grid.TextMatrix(row, chart::kRequestAdmissionColumn),
                            modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString()};
  try {
    ado::Transaction transaction(modGlobals::Conn());
    modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("SCHEDULE..sp_Revoke_ORSchedule_Request"), values));
    transaction.Commit();
  } catch (const ado::Error& e) {
    // A request confirmed or revoked at another station meanwhile is refused
    // by the server: the nurse is told why and sees the list as it now stands.
    modGlobals::ShowErrorMessage(e);
    if (e.kind() == ado::ErrorKind::Server) Form_Load();
    return;
  }
  forms::MsgBox(QStringLiteral("Data Successfully Revoked!"), forms::vbExclamation, QStringLiteral("Message"));
  Form_Load();
}
