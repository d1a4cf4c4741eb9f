/*
 * Builds the seven department exam pick lists on one dialog class and registers them with the
 * chart. Each subclass passes a namespace-scope Design and binds its named members to the base's
 * list, department box and Close button. A check on the list goes through IsInOrders, the server
 * checks and the remarks dialog before addToBasket writes one basket row, and clearing a check
 * removes that row again. Close, Esc and a close by the nurse all end in Exit_Click, which puts
 * the department entry back on the chart and hides the window.
 */
#include "requests/exampicklists.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "chart/examordering.h"
#include "chart/frmFinal.h"
#include "chart/orderentry.h"
#include "core/examitems.h"
#include "core/lookups_request.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"
#include "requests/chartdialogs.h"
#include "requests/frmRemarks.h"

namespace exampicklists {
namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

// The fixed-pitch font of the lists, so the columns of the item texts line up.
QFont listFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSizeF(9.75);
  return font;
}

// An item of another department is 57 characters long.
constexpr int kItemLength = 57;

// Only the neurology design has a close box and only audiometry is flagged to skip the price.
const ExamPickList::Design kAudio{
    "frmAudio", "Audiometry Examinations", "lstListAudio", "cmdAUexit", "txtAUDept", false, "AU", true};
const ExamPickList::Design kCT{"frmCTfile", "CT Scan Examinations", "lstListCT", "cmdCtexit", "txtCtdept",
                               false,       "CT",                   false};
const ExamPickList::Design kHeart{
    "frmHeart", "Heart Station Examinations", "lstListHS", "cmdHSexit", "txtHSDept", false, "HS", false};
const ExamPickList::Design kNuclear{
    "frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "cmdNUexit", "txtNUDept", false, "NU", false};
const ExamPickList::Design kPT{"frmPTFile", "PTExaminations", "lstListPT", "cmdPTExit", "txtPtDept",
                               false,       "PT",             false};
const ExamPickList::Design kRT{"frmRTfile", "Pulmonary Examinations", "lstListRTS", "cmdRTExit", "txtRTdept",
                               false,       "PA",                     false};
const ExamPickList::Design kNeuro{
    "frmNeuRoExams", "Neurology Examinations", "lstListNeuro", "cmdNEexit", "txtNEDept", true, "NE", false};

// The chart reaches a pick list through its single instance; the window
// works on the chart loaded then.
template <class Window>
void registerPickList(const char* name) {
  // Each time the chart reaches the window, the chart loaded at that moment is handed over; with
  // none loaded, the window keeps the chart it had, which is null if that chart has since gone.
  chart::SetPickListWindow(L(name), []() -> QWidget& {
    Window& window = forms::Form<Window>::instance();
    if (frmFinal* chart = forms::Form<frmFinal>::loaded()) window.HandChart(*chart);
    return window;
  });
}

// The price of an exam for the patient's room class, in the basket's text
// form; empty when the department has no rate for it.
QString examAmount(const core::ExamItem& exam) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..Nurse_GetExamAmount"),
                        {exam.Dept.trimmed(), modGlobals::RoomClassID, exam.Code.trimmed()}),
          modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
  // No row means the department has no rate for this room class, and the amount stays empty.
  const QString amount = rs.Eof() ? QString() : chart::ExamAmountText(rs.value(QStringLiteral("Amount")));
  rs.Close();
  return amount;
}

}  // namespace
}  // namespace exampicklists

ExamPickList::ExamPickList(const Design& design) : design_(design) {
  setObjectName(exampicklists::L(design.window));
  setWindowTitle(exampicklists::L(design.caption));
  setModal(true);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  // Without the close-button hint the title bar has no close box, but Esc still reaches reject.
  if (design.closeBox) flags |= Qt::WindowCloseButtonHint;
  setWindowFlags(flags);

  list_ = new controls::CheckList(this);
  list_->setObjectName(exampicklists::L(design.list));
  list_->setSorted(true);
  list_->setFont(exampicklists::listFont());
  // Room for a whole item beside its check box, and for the scroll bar.
  const QFontMetrics metrics(list_->font());
  // The font is fixed-pitch, so 57 M's measure any item. For example, at an 8-pixel advance that
  // is 456 pixels, plus 64 for the check box and scroll bar, 520 in all.
  list_->setMinimumWidth(metrics.horizontalAdvance(QString(exampicklists::kItemLength, QLatin1Char('M'))) + 64);
  list_->setMinimumHeight(metrics.height() * 18);

  // Holds the chart's department entry; read, never shown.
  deptBox_ = forms::TextBox(this, exampicklists::L(design.deptBox));
  deptBox_->hide();
  exit_ = forms::Button(this, exampicklists::L(design.exit), QStringLiteral("&Close"));

  auto* v = new QVBoxLayout(this);
  v->addWidget(list_);
  v->addLayout(forms::ButtonRow({exit_}));
  // A fixed size, as designed: nothing to stretch.
  v->setSizeConstraint(QLayout::SetFixedSize);

  forms::On(exit_, &QPushButton::clicked, this, [this] { Exit_Click(); });
  forms::On(list_, &controls::CheckList::Click, this, [this] { List_Click(); });
}

void ExamPickList::HandChart(frmFinal& chart) { chart_ = &chart; }
frmFinal* ExamPickList::chart() const { return chart_.data(); }

void ExamPickList::List_Click() {
  const int index = list_->ListIndex();
  // Nothing happens without a chart or without a current item.
  if (!chart_ || index < 0) return;
  ItemText = list_->List(index);
  // ItemInOrders is worked out for the clicked text before anything else, and the duplicate test
  // below relies on it.
  IsInOrders();
  // An unchecked item means the nurse cleared it, so its basket row goes.
  if (!list_->Selected(index)) {
    RemoveFromOrders();
    return;
  }
  try {
    const QString admission = chart_->txtId->text();
    const QString dept = exampicklists::L(design_.dept);
    const QString code = core::ExamItemOf(*list_, index).Code.trimmed();
    // A true answer from either server check refuses the pick, so the mark comes off and no row is
    // added.
    if (core::CheckExamStatus(admission, code, dept)) return dropPick();
    if (core::CheckExamPosted(admission, code, dept)) return dropPick();
    // The item already has a basket row, so the check stays and no second row is made.
    if (ItemInOrders) return;

    frmRemarks& remarks = forms::Form<frmRemarks>::instance();
    requests::HandChart(remarks, *chart_);
    remarks.DeptID = dept;
    // Department exams take no specimen, so the second specimen label and the specimen button are
    // disabled.
    remarks.lblSpecimen[1]->setEnabled(false);
    remarks.cmdSpecimen->setEnabled(false);
    forms::ShowModal(remarks);
    // Cancel comes back through a shared flag. It is reset here so that the next pick does not
    // read it as cancelled.
    if (modGlobals::RemarksCancelled) {
      modGlobals::RemarksCancelled = false;
      return dropPick();
    }
    addToBasket(index);
  } catch (const std::exception&) {
    // A failing call takes the mark off before the exception goes on to the caller, so the list
    // never shows a check without a row.
    dropPick();
    throw;
  }
}

void ExamPickList::addToBasket(int index) {
  // Columns 9 to 11 hold the list's name, the item's text and its index, which let the chart
  // uncheck the item when it removes the row. IsInOrders and RemoveFromOrders match on column 10.
  const core::ExamItem exam = core::ExamItemOf(*list_, index);
  if (!design_.audiometry) {
    // The shared amount is emptied first, so a failed lookup cannot leave the previous exam's
    // price in it.
    modGlobals::ExamAmount.clear();
    modGlobals::ExamAmount = exampicklists::examAmount(exam);
  }
  controls::FlexGrid& basket = *chart_->mshflexOrders;
  const int row = chart::NewBasketRow(basket);
  const std::pair<int, QString> cells[] = {
      {1, exam.Dept.trimmed()},
      {2, exam.Code.trimmed()},
      {3, core::ExamDescription(ItemText)},
      {4, QStringLiteral("1")},
      {6, QString()},
      {7, design_.audiometry ? QString() : modGlobals::RequestStat},
      {8, modGlobals::RequestRemarks},
      {9, list_->objectName()},
      {10, ItemText},
      {11, QString::number(index)},
      {12, modGlobals::SpecimenCode},
      {13, modGlobals::TransplantID},
      {14, modGlobals::DialysisID},
      {15, modGlobals::RequestAMPickUp ? QStringLiteral("1") : QStringLiteral("0")},
      {17, modGlobals::RequestReason},
  };
  for (const auto& [column, value] : cells) basket.setTextMatrix(row, column, value);
  // Audiometry never writes column 5, so the row keeps whatever NewBasketRow put there.
  if (!design_.audiometry) basket.setTextMatrix(row, 5, modGlobals::ExamAmount);
}

void ExamPickList::IsInOrders() {
  ItemInOrders = false;
  if (!chart_) return;
  const controls::FlexGrid& basket = *chart_->mshflexOrders;
  // Row 0 is the heading. The loop stops at the first exact match, untrimmed, of column 10.
  for (int r = 1; r < basket.Rows() && !ItemInOrders; ++r) ItemInOrders = basket.TextMatrix(r, 10) == ItemText;
}

void ExamPickList::RemoveFromOrders() {
  if (!chart_) return;
  controls::FlexGrid& basket = *chart_->mshflexOrders;
  for (int r = 1; r < basket.Rows(); ++r) {
    if (basket.TextMatrix(r, 10) != ItemText) continue;
    chart::RemoveBasketRow(basket, r);
    return;
  }
}

void ExamPickList::dropPick() { chart::UncheckListItem(*list_, ItemText); }

void ExamPickList::Exit_Click() {
  if (frmFinal* chart = chart_.data()) {
    controls::CheckList& others = *chart->lstListOthers;
    const QString entry = deptBox_->text();
    const int count = others.ListCount();
    // The bound checks both the starting count and the current count, so putting an item back can
    // never carry the loop past the list's end or onto items added beyond the starting ones.
    for (int i = 0; i < count && i < others.ListCount(); ++i) {
      if (others.List(i).trimmed() == entry.trimmed()) core::PutBackItem(others, i, entry);
    }
  }
  hide();
}

void ExamPickList::reject() {
  // Esc and any other reject run the Close button's path through forms::Trapped, the same way the
  // close event does.
  forms::Trapped([this] { Exit_Click(); });
}

void ExamPickList::closeEvent(QCloseEvent* event) {
  // A close while the window is on show is the nurse's (the close box, the
  // window menu; the chart cannot unload a modal window over it): the Close
  // button. The program's close of the hidden window unloads it.
  if (event->spontaneous() || isVisible()) {
    // Ignoring the close keeps the window loaded, so its checks stay with the basket rows they
    // made.
    event->ignore();
    forms::Trapped([this] { Exit_Click(); });
    return;
  }
  // Only a close by the program of the hidden window gets through and unloads it.
  event->accept();
}

frmAudio::frmAudio()
    : ExamPickList(exampicklists::kAudio), lstListAudio(list()), txtAUDept(departmentBox()), cmdAUexit(exitButton()) {}
frmCTfile::frmCTfile()
    : ExamPickList(exampicklists::kCT), lstListCT(list()), txtCtdept(departmentBox()), cmdCtexit(exitButton()) {}
frmHeart::frmHeart()
    : ExamPickList(exampicklists::kHeart), lstListHS(list()), txtHSDept(departmentBox()), cmdHSexit(exitButton()) {}
frmNuclear::frmNuclear()
    : ExamPickList(exampicklists::kNuclear),
      lstListNuclear(list()),
      txtNUDept(departmentBox()),
      cmdNUexit(exitButton()) {}
frmPTFile::frmPTFile()
    : ExamPickList(exampicklists::kPT), lstListPT(list()), txtPtDept(departmentBox()), cmdPTExit(exitButton()) {}
frmRTfile::frmRTfile()
    : ExamPickList(exampicklists::kRT), lstListRTS(list()), txtRTdept(departmentBox()), cmdRTExit(exitButton()) {}
frmNeuRoExams::frmNeuRoExams()
    : ExamPickList(exampicklists::kNeuro), lstListNeuro(list()), txtNEDept(departmentBox()), cmdNEexit(exitButton()) {}

namespace requests {

// Each window is registered under the same name its Design gives it as its object name.
void RegisterPickLists() {
  ::exampicklists::registerPickList<frmAudio>("frmAudio");
  ::exampicklists::registerPickList<frmCTfile>("frmCTfile");
  ::exampicklists::registerPickList<frmHeart>("frmHeart");
  ::exampicklists::registerPickList<frmNuclear>("frmNuclear");
  ::exampicklists::registerPickList<frmPTFile>("frmPTFile");
  ::exampicklists::registerPickList<frmRTfile>("frmRTfile");
  ::exampicklists::registerPickList<frmNeuRoExams>("frmNeuRoExams");
}

}  // namespace requests
