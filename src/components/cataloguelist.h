#pragma once
// What the look-up windows of the code searches share: the rows of a
// catalogue as a list shows them, a table model over them that narrows by
// the first letters of a code or name without asking the server again, and
// the LIKE patterns that keep typed text as data.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <QVector>

class QTableView;

namespace components {

// One record of a catalogue in a list.
struct ListRow {
  QStringList cells;  // as shown, one per column
  QString codeKey;    // code and name in capitals, for narrowing
  QString nameKey;
  int source = -1;  // the row of the record set it came from
};

// A read-only table of ListRows with headings. Rows can be narrowed to those
// whose code or name begins with a text (case ignored), as the server's
// LIKE 'text%' would.
class CatalogueModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit CatalogueModel(QStringList headings, QObject* parent = nullptr);

  void setRows(QVector<ListRow> rows);
  // Shows only the rows whose code or name begins with `prefix`; "" shows all.
  void narrow(const QString& prefix);
  int shownCount() const { return int(shown_.size()); }
  int totalCount() const { return int(rows_.size()); }
  const ListRow& shownRow(int row) const { return rows_[shown_[row]]; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QStringList headings_;
  QVector<ListRow> rows_;
  QVector<int> shown_;
};

// A list view of a CatalogueModel: whole rows selected, fixed row heights (a
// list of thousands opens at once), columns but `stretch` as wide as their
// longest text, `stretch` taking the rest.
QTableView* MakeCatalogueView(QWidget* parent, const QString& name, CatalogueModel* model, int stretch);
// Widths the columns for the rows the model holds now.
void FitCatalogueColumns(QTableView* view, const CatalogueModel& model, int stretch);


}  // namespace components
