#pragma once
// The modal list the components' pickers show: a heading, a search box where
// the list narrows by typed letters (when the picker searches), the rows in a
// grid, and OK and Cancel. A double click, or Enter in the grid or the search
// box, picks the current row; Esc or Cancel picks nothing.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "platform/ado/ado.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace controls {
class FlexGrid;
}

namespace components {

// A quantity as the lists show it: no decimals when whole, else up to two ("12", "2.5"); "" for Null.
QString QuantityText(const QVariant& value);

// One column of a pick list: its heading, width in twips and alignment (controls::flexAlign...).
struct PickColumn {
  QString heading;
  int width;
  int alignment;
};

class frmPickList : public QDialog {
  Q_OBJECT

 public:
  // `name` is the window's objectName, by which the program's tests know it.
  frmPickList(const QString& name, const QString& caption, const QVector<PickColumn>& columns,
              QWidget* parent = nullptr);

  // Shows `rows` (their values as text, in the columns' order); the first row is current.
  void setRows(const ado::ResultSet& rows);
  void setRows(const QVector<QStringList>& rows);
  int rowCount() const;
  // Shows the search box with `letters` and asks `search` for the rows again whenever they change.
  void setSearch(const QString& letters, std::function<void(const QString& letters)> search);
  // Shows the window modally: the index of the picked row (0 the first), -1 when nothing was picked.
  int choose();

  QLabel* lblHeading;
  QLineEdit* txtSearch;
  controls::FlexGrid* grdList;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pick();
  QVector<PickColumn> columns_;
  std::function<void(const QString&)> search_;
  int picked_ = -1;
};

}  // namespace components
