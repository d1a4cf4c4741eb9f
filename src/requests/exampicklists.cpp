#include "requests/exampicklists.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/orderentry.h"
#include "core/examitems.h"
#include "platform/controls/checklist.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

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

const ExamPickList::Design kAudio{"frmAudio", "Audiometry Examinations", "lstListAudio", "cmdAUexit", "txtAUDept",
                                  false};
const ExamPickList::Design kCT{"frmCTfile", "CT Scan Examinations", "lstListCT", "cmdCtexit", "txtCtdept", false};
const ExamPickList::Design kHeart{"frmHeart", "Heart Station Examinations", "lstListHS", "cmdHSexit", "txtHSDept",
                                  false};
const ExamPickList::Design kNuclear{
    "frmNuclear", "Nuclear Medicine Examinations", "lstListNuclear", "cmdNUexit", "txtNUDept", false};
const ExamPickList::Design kPT{"frmPTFile", "PTExaminations", "lstListPT", "cmdPTExit", "txtPtDept", false};
const ExamPickList::Design kRT{"frmRTfile", "Pulmonary Examinations", "lstListRTS", "cmdRTExit", "txtRTdept", false};
const ExamPickList::Design kNeuro{
    "frmNeuRoExams", "Neurology Examinations", "lstListNeuro", "cmdNEexit", "txtNEDept", true};

template <class Window>
void registerPickList(const char* name) {
  chart::SetPickListWindow(L(name), []() -> QWidget& { return forms::Form<Window>::instance(); });
}

}  // namespace
}  // namespace exampicklists

ExamPickList::ExamPickList(const Design& design) {
  setObjectName(exampicklists::L(design.window));
  setWindowTitle(exampicklists::L(design.caption));
  setModal(true);
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (design.closeBox) flags |= Qt::WindowCloseButtonHint;
  setWindowFlags(flags);

  list_ = new controls::CheckList(this);
  list_->setObjectName(exampicklists::L(design.list));
  list_->setSorted(true);
  list_->setFont(exampicklists::listFont());
  // Room for a whole item beside its check box, and for the scroll bar.
  const QFontMetrics metrics(list_->font());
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
}

void ExamPickList::Exit_Click() {
  if (frmFinal* chart = forms::Form<frmFinal>::loaded()) {
    controls::CheckList& others = *chart->lstListOthers;
    const QString entry = deptBox_->text();
    const int count = others.ListCount();
    for (int i = 0; i < count && i < others.ListCount(); ++i) {
      if (others.List(i).trimmed() == entry.trimmed()) core::PutBackItem(others, i, entry);
    }
  }
  hide();
}

void ExamPickList::reject() {
  forms::Trapped([this] { Exit_Click(); });
}

void ExamPickList::closeEvent(QCloseEvent* event) {
  // The nurse's close (the close box, the window menu) is the Close button;
  // the program's close unloads the window.
  if (event->spontaneous()) {
    event->ignore();
    forms::Trapped([this] { Exit_Click(); });
    return;
  }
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
