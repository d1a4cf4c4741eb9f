/*
 * Builds the up-down control: two arrow buttons stacked with no margin or gap, each click passed
 * on as UpClick or DownClick.
 */
#include "platform/controls/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace controls {

UpDown::UpDown(QWidget* parent, const QString& objectName) : QWidget(parent) {
  setObjectName(objectName);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  up_ = new QToolButton(this);
  up_->setObjectName(objectName + QStringLiteral("_Up"));
  up_->setArrowType(Qt::UpArrow);
  down_ = new QToolButton(this);
  down_->setObjectName(objectName + QStringLiteral("_Down"));
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up_, down_}) {
    // Taking no focus, a click leaves the keys in the box beside.
    b->setFocusPolicy(Qt::NoFocus);
    // Held down, a button repeats clicked, so its signal is raised again and again.
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    v->addWidget(b);
  }
  connect(up_, &QToolButton::clicked, this, &UpDown::UpClick);
  connect(down_, &QToolButton::clicked, this, &UpDown::DownClick);
  setFixedWidth(17);
}

}  // namespace controls
