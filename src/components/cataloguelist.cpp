/*
 * Holds every row of a catalogue once and shows a subset through shown_, a list of indexes into
 * rows_. setRows resets that list to all rows, narrow refills it by prefix, and every accessor
 * reads through it. MakeCatalogueView builds a single-selection table over the model, and
 * FitCatalogueColumns sizes its columns from the rows shown.
 */
#include "components/cataloguelist.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>

#include "platform/controls/linekeys.h"

namespace components {

CatalogueModel::CatalogueModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

void CatalogueModel::setRows(QVector<ListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // Every row is shown in order: shown_ becomes 0, 1, …, n-1.
  shown_.resize(rows_.size());
  for (int i = 0; i < rows_.size(); ++i) shown_[i] = i;
  endResetModel();
}

void CatalogueModel::narrow(const QString& prefix) {
  // Only the prefix is upper-cased, and the keys are compared as stored, so they must already be
  // capitals. For example, "amo" matches a nameKey of "AMOXICILLIN" but not "Amoxicillin".
  const QString p = prefix.toUpper();
  beginResetModel();
  shown_.clear();
  for (int i = 0; i < rows_.size(); ++i) {
    if (p.isEmpty() || rows_[i].codeKey.startsWith(p) || rows_[i].nameKey.startsWith(p)) shown_.push_back(i);
  }
  endResetModel();
}

int CatalogueModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

int CatalogueModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(headings_.size());
}

QVariant CatalogueModel::data(const QModelIndex& index, int role) const {
  // A row past the shown count, or a role other than display or tooltip, gives an invalid
  // QVariant.
  if (!index.isValid() || index.row() >= shown_.size()) return {};
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  const QStringList& cells = rows_[shown_[index.row()]].cells;
  // A row with fewer cells than headings shows empty text in the missing columns.
  return index.column() < cells.size() ? cells[index.column()] : QString();
}

QVariant CatalogueModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headings_.size()) return headings_[section];
  return QAbstractTableModel::headerData(section, orientation, role);
}

QTableView* MakeCatalogueView(QWidget* parent, const QString& name, CatalogueModel* model, int stretch) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTabKeyNavigation(false);
  controls::MoveByLinesOnHomeAndEnd(*view);
  view->setWordWrap(false);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // A negative stretch leaves every column interactive.
  if (stretch >= 0) view->horizontalHeader()->setSectionResizeMode(stretch, QHeaderView::Stretch);
  return view;
}

void FitCatalogueColumns(QTableView* view, const CatalogueModel& model, int stretch) {
  const QFontMetrics fm(view->font());
  const QFontMetrics hm(view->horizontalHeader()->font());
  const int columns = model.columnCount();
  for (int c = 0; c < columns; ++c) {
    if (c == stretch) continue;
    // The longest text by characters stands for the widest: the lists are
    // capitals and digits, and measuring every cell of thousands costs.
    QString longest;
    // Only the rows shown count, so the widths follow the latest narrow.
    for (int r = 0; r < model.shownCount(); ++r) {
      const QStringList& cells = model.shownRow(r).cells;
      if (c < cells.size() && cells[c].size() > longest.size()) longest = cells[c];
    }
    // Text is padded by two W's and the heading by three, and the wider width is used, so a column
    // of short codes still fits its heading.
    const int text = fm.horizontalAdvance(longest + QStringLiteral("WW"));
    const int heading = hm.horizontalAdvance(model.headerData(c, Qt::Horizontal).toString() + QStringLiteral("WWW"));
    view->setColumnWidth(c, std::max(text, heading));
  }
}

}  // namespace components
