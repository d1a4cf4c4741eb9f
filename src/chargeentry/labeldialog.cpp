/*
 * Builds the shared frame of the borderless charge dialogs. MakePickerWindow sets up the window,
 * and the constructor adds a bordered panel whose layout body_ takes the subclass's controls, plus
 * the exit picture, which addHeading later places. Commands creates the two command labels over
 * their pictures and one LabelMouse that sends clicks and pointer moves back to lblExit_Click,
 * imgLegend_Click and lblExit_MouseMove. Subclasses call addHeading and Commands from their own
 * constructor, after this one has run.
 */
#include "chargeentry/labeldialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "platform/controls/listview.h"
#include "platform/controls/pictures.h"
#include "platform/forms/labelmouse.h"
#include "platform/forms/toolkit.h"

namespace charges {

namespace labeldialog {
namespace {

// One size serves both the drawn button pictures and each command picture's fixed size, so a
// picture fills its label exactly.
const QSize kCommandSize(96, 30);
// Keys under which ImageList1 holds the unlit and lit button pictures.
const QString kNormal = QStringLiteral("4");
const QString kLit = QStringLiteral("5");

}  // namespace
}  // namespace labeldialog

void MakePickerWindow(QDialog& dialog, const QString& name) {
  dialog.setObjectName(name);
  dialog.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog.setModal(true);
  // Without auto-fill the palette's white Window colour would not be painted behind the controls.
  dialog.setAutoFillBackground(true);
  QPalette face = dialog.palette();
  face.setColor(QPalette::Window, Qt::white);
  dialog.setPalette(face);
}

LabelDialog::LabelDialog(const QString& name) {
  MakePickerWindow(*this, name);
  setMouseTracking(true);

  ImageList1 = new controls::ImageList(this);
  ImageList1->setObjectName(QStringLiteral("ImageList1"));
  ImageList1->Add(labeldialog::kNormal, controls::ButtonPicture(false, labeldialog::kCommandSize));
  ImageList1->Add(labeldialog::kLit, controls::ButtonPicture(true, labeldialog::kCommandSize));

  auto* border = forms::Panel(this, QStringLiteral("fraBorder"));
  border->setFrameShape(QFrame::Box);
  border->setLineWidth(2);
  border->setMouseTracking(true);
  body_ = new QVBoxLayout(border);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(border);

  // imgLegend is created here but enters a layout only through addHeading.
  imgLegend = forms::Label(border, QString(), QStringLiteral("imgLegend"));
  imgLegend->setPixmap(controls::ExitPicture(22));
  imgLegend->setToolTip(QStringLiteral("Exit"));
  imgLegend->setCursor(Qt::PointingHandCursor);
}

void LabelDialog::addHeading(QLabel* heading) {
  auto* row = new QHBoxLayout;
  row->addWidget(heading, 1);
  row->addWidget(imgLegend, 0, Qt::AlignTop);
  body_->addLayout(row);
}

QHBoxLayout* LabelDialog::Commands(const QString& caption0, const QString& caption1) {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  QWidget* face = body_->parentWidget();
  // Index 1 is added first, so it stands left of index 0 after the stretch.
  for (int i : {1, 0}) {
    QLabel* picture = imgOption.add(i, forms::Label(face, QString()));
    picture->setPixmap(ImageList1->Picture(labeldialog::kNormal));
    picture->setFixedSize(labeldialog::kCommandSize);
    // The caption is a child of its picture and is laid over it by the inner layout.
    QLabel* label = lblExit.add(i, forms::Bold(forms::Label(picture, i == 0 ? caption0 : caption1)));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    auto* inside = new QHBoxLayout(picture);
    inside->setContentsMargins(2, 2, 2, 2);
    inside->addWidget(label);
    row->addWidget(picture);
  }

  auto* mouse = new forms::LabelMouse(this);
  // The exit picture is watched as -1, which sends its click to imgLegend_Click instead of
  // lblExit_Click.
  mouse->onClick = [this](int Index) {
    if (Index < 0)
      imgLegend_Click();
    else
      lblExit_Click(Index);
  };
  mouse->onMove = [this](int Index) {
    if (Index >= 0) lblExit_MouseMove(Index);
  };
  // The mouse gone from the buttons: no picture lit.
  mouse->onRest = [this] { lblExit_MouseMove(-1); };
  for (const auto& [index, label] : lblExit.elements()) mouse->watch(label, index);
  mouse->watch(imgLegend, -1);
  return row;
}

void LabelDialog::imgLegend_Click() { reject(); }

void LabelDialog::lblExit_MouseMove(int Index) {
  // An Index matching no picture, such as -1, puts every picture back to unlit.
  for (const auto& [index, picture] : imgOption.elements())
    picture->setPixmap(ImageList1->Picture(index == Index ? labeldialog::kLit : labeldialog::kNormal));
}

void LabelDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centred on every showing, after the base showEvent has run.
  forms::CenterOnScreen(*this);
}

void LabelDialog::mouseMoveEvent(QMouseEvent* event) {
  QDialog::mouseMoveEvent(event);
  // A move reaching the dialog itself means the pointer is off the commands, so both pictures are
  // unlit.
  lblExit_MouseMove(-1);
}

}  // namespace charges
