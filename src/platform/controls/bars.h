#pragma once
// The main window's status bar panels, its toolbar with button menus, and the
// progress bar, as thin layers over Qt's widgets.

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

namespace controls {

enum PanelStyle { sbrText = 0, sbrCaps = 1, sbrNum = 2, sbrTime = 5, sbrDate = 6 };

// A status bar of panels numbered from 1; a time or date panel keeps itself current.
class StatusBar : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusBar(QWidget* parent = nullptr);
  // Adds a panel (its objectName is the key when one is given) and returns it.
  QLabel* AddPanel(const QString& key, int widthTwips, const QString& text = QString(), int style = sbrText);
  // Panel `index`, counted from 1.
  QLabel* Panels(int index) const;
  QLabel* Panels(const QString& key) const;
  int PanelCount() const { return int(panels_.size()); }

 private:
  void tick();
  struct Panel {
    QLabel* label;
    QString key;
    int style;
  };
  std::vector<Panel> panels_;
  QTimer clock_;
};

// A toolbar whose buttons are known by key; a button may carry a menu of keyed items.
class ToolBar : public QToolBar {
  Q_OBJECT
 public:
  explicit ToolBar(QWidget* parent = nullptr);
  // Adds a button (objectName = key).
  QToolButton* AddButton(const QString& key, const QString& caption, const QString& toolTip = QString(),
                         const QIcon& icon = QIcon());
  // Adds an item to the button's menu (the button gets its drop-down arrow).
  QAction* AddButtonMenu(const QString& buttonKey, const QString& key, const QString& text);
  QToolButton* Buttons(const QString& key) const;

 Q_SIGNALS:
  void ButtonClick(const QString& Key);
  void ButtonMenuClick(const QString& ButtonKey, const QString& Key);
};

// A progress bar with the names the windows use.
class ProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit ProgressBar(QWidget* parent = nullptr) : QProgressBar(parent) { setTextVisible(false); }
  int Min() const { return minimum(); }
  void setMin(int v) { setMinimum(v); }
  int Max() const { return maximum(); }
  void setMax(int v) { setMaximum(v); }
  int Value() const { return value(); }
  // Values outside Min..Max are brought to the nearer end.
  void setValue(int v) { QProgressBar::setValue(std::clamp(v, minimum(), maximum())); }
};

}  // namespace controls
