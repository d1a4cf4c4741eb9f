/*
 * Builds the main window's status bar panels and keyed toolbar buttons over Qt's widgets.
 * StatusBar records each panel's label, key and style in panels_, found by index from 1 or by key
 * ignoring case; one one-second timer, started by any time or date panel, rewrites every such
 * panel on each tick. ToolBar finds buttons by objectName, so AddButtonMenu needs its button added
 * first, and it reports clicks as signals carrying the keys.
 */
#include "platform/controls/bars.h"

#include <QDateTime>
#include <QMenu>
#include <stdexcept>

#include "platform/forms/format.h"
#include "platform/forms/vb.h"

namespace controls {

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  // Only AddPanel starts this timer, and only for a time or date panel.
  clock_.setInterval(1000);
  connect(&clock_, &QTimer::timeout, this, &StatusBar::tick);
}

QLabel* StatusBar::AddPanel(const QString& key, int widthTwips, const QString& text, int style) {
  auto* label = new QLabel(text, this);
  if (!key.isEmpty()) label->setObjectName(key);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setMinimumWidth(forms::TwipsToPixels(widthTwips));
  // A caps or num panel shows its fixed label in place of any text given.
  if (style == sbrCaps) label->setText(QStringLiteral("CAPS"));
  if (style == sbrNum) label->setText(QStringLiteral("NUM"));
  if (style == sbrCaps || style == sbrNum) label->setAlignment(Qt::AlignCenter);
  // Only text panels stretch; the rest keep their minimum width.
  addPermanentWidget(label, style == sbrText ? 1 : 0);
  panels_.push_back({label, key, style});
  if (style == sbrTime || style == sbrDate) {
    // Ticking at once fills the new panel without waiting a second.
    tick();
    clock_.start();
  }
  return label;
}

QLabel* StatusBar::Panels(int index) const {
  // Index 1 is panels_[0]; 0 or past the count throws.
  if (index < 1 || index > int(panels_.size()))
    throw std::out_of_range(QStringLiteral("Invalid panel index %1").arg(index).toStdString());
  return panels_[size_t(index - 1)].label;
}

QLabel* StatusBar::Panels(const QString& key) const {
  // The first match wins, so an empty key finds the first panel added without one.
  for (const Panel& p : panels_)
    if (p.key.compare(key, Qt::CaseInsensitive) == 0) return p.label;
  throw std::out_of_range(QStringLiteral("No panel with key %1").arg(key).toStdString());
}

void StatusBar::tick() {
  const QDateTime now = QDateTime::currentDateTime();
  for (const Panel& p : panels_) {
    if (p.style == sbrTime) p.label->setText(forms::Format(now.time(), QStringLiteral("h:nn AM/PM")));
    if (p.style == sbrDate) p.label->setText(forms::Format(now.date(), QStringLiteral("Short Date")));
  }
}

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

QToolButton* ToolBar::AddButton(const QString& key, const QString& caption, const QString& toolTip, const QIcon& icon) {
  auto* button = new QToolButton(this);
  button->setObjectName(key);
  button->setText(caption);
  button->setToolTip(toolTip.isEmpty() ? caption : toolTip);
  button->setIcon(icon);
  button->setToolButtonStyle(toolButtonStyle());
  // The key is captured by value, so the signal still carries it after the caller's string is
  // gone.
  connect(button, &QToolButton::clicked, this, [this, key] { Q_EMIT ButtonClick(key); });
  addWidget(button);
  return button;
}

QAction* ToolBar::AddButtonMenu(const QString& buttonKey, const QString& key, const QString& text) {
  QToolButton* button = Buttons(buttonKey);
  QMenu* menu = button->menu();
  // The first item creates the menu; MenuButtonPopup keeps the button's own click apart from its
  // arrow.
  if (!menu) {
    menu = new QMenu(button);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
  }
  QAction* action = menu->addAction(text);
  action->setObjectName(key);
  connect(action, &QAction::triggered, this, [this, buttonKey, key] { Q_EMIT ButtonMenuClick(buttonKey, key); });
  return action;
}

QToolButton* ToolBar::Buttons(const QString& key) const {
  // Only the toolbar's own children are searched, where AddButton creates them.
  auto* button = findChild<QToolButton*>(key, Qt::FindDirectChildrenOnly);
  if (!button) throw std::out_of_range(QStringLiteral("No toolbar button with key %1").arg(key).toStdString());
  return button;
}

}  // namespace controls
