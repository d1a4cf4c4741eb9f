#pragma once
// An up-down control: two small arrow buttons stacked, the upper one
// counting up, the lower one down. It holds no value of its own; the window
// beside which it stands changes its box on each click.
//
//   UpDown = new controls::UpDown(grid->view()->viewport());
//   connect(UpDown, &controls::UpDown::UpClick, this, [this] { UpDown_UpClick(); });

#include <QWidget>

class QToolButton;

namespace controls {

class UpDown : public QWidget {
  Q_OBJECT
 public:
  explicit UpDown(QWidget* parent = nullptr, const QString& objectName = QStringLiteral("UpDown"));

  QToolButton* upButton() const { return up_; }
  QToolButton* downButton() const { return down_; }

 Q_SIGNALS:
  void UpClick();
  void DownClick();

 private:
  QToolButton* up_;
  QToolButton* down_;
};

}  // namespace controls
