#include "platform/controls/gridfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <algorithm>

#include "platform/controls/flexgrid.h"
#include "platform/forms/vb.h"

namespace controls {

namespace gridfit {
namespace {

// Watches one grid and fits its columns once the changes of a turn of the
// event loop are in (a load sets many cells; the grid is measured once).
class Fitter : public QObject {
 public:
  explicit Fitter(FlexGrid& grid) : QObject(&grid), grid_(grid) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { fit(); });
    QTableView* view = grid.view();
    view->viewport()->installEventFilter(this);
    QHeaderView* header = view->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this, [this] {
      // The program's widths are fitted; a column the nurse drags stays as dragged.
      if (!fitting_ && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) schedule();
    });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { schedule(); });
    QAbstractItemModel* model = view->model();
    // A change of shape has every text measured again; cells changed in place widen their columns' needs.
    const auto reshaped = [this] {
      needs_.clear();
      schedule();
    };
    connect(model, &QAbstractItemModel::modelReset, this, reshaped);
    connect(model, &QAbstractItemModel::layoutChanged, this, reshaped);
    connect(model, &QAbstractItemModel::headerDataChanged, this, reshaped);
    connect(model, &QAbstractItemModel::rowsInserted, this, reshaped);
    connect(model, &QAbstractItemModel::rowsRemoved, this, reshaped);
    connect(model, &QAbstractItemModel::columnsInserted, this, reshaped);
    connect(model, &QAbstractItemModel::columnsRemoved, this, reshaped);
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
      changed(from, to);
      schedule();
    });
    schedule();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) schedule();
    return QObject::eventFilter(watched, event);
  }

 private:
  void schedule() { timer_.start(); }

  // Cells changed in place (a text, a colour): a longer text widens its column's need.
  void changed(const QModelIndex& from, const QModelIndex& to) {
    if (needs_.isEmpty()) return;
    const QTableView* view = grid_.view();
    for (int r = from.row(); r <= to.row(); ++r) {
      for (int c = from.column(); c <= to.column() && c < needs_.size(); ++c) {
        const QModelIndex index = view->model()->index(r, c);
        if (index.data().toString().trimmed().isEmpty()) continue;
        const int width = view->sizeHintForIndex(index).width() + (view->showGrid() ? 1 : 0);
        needs_[c] = std::max(needs_[c], width);
      }
    }
  }

  // The least width that shows every text of column `col` whole, as the grid
  // measures a text. The longest texts first: one that could not be wider
  // than the widest so far, were each of its characters the font's widest, is
  // not measured (a text with a tab or line break always is).
  int need(int col) const {
    const int rows = grid_.Rows();
    QVector<int> order(rows);
    for (int r = 0; r < rows; ++r) order[r] = r;
    QVector<int> length(rows);
    for (int r = 0; r < rows; ++r) length[r] = int(grid_.TextMatrix(r, col).size());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return length[a] > length[b]; });
    const double widestChar = grid_.view()->fontMetrics().maxWidth();
    constexpr int kMargins = 64;
    int widest = 0;
    QSet<QString> measured;
    for (int r : order) {
      const QString text = grid_.TextMatrix(r, col);
      if (length[r] * widestChar + kMargins <= widest && !text.contains(QLatin1Char('\t')) &&
          !text.contains(QLatin1Char('\n')))
        continue;
      if (r >= grid_.FixedRows() && measured.contains(text)) continue;
      measured.insert(text);
      widest = std::max(widest, grid_.TextWidth(r, col));
    }
    return widest;
  }

  void fit() {
    if (!grid_.Redraw() || grid_.Cols() == 0) return;
    QTableView* view = grid_.view();
    QHeaderView* header = view->horizontalHeader();
    struct Column {
      int col, want, least;
    };
    QVector<Column> shown;
    int total = 0;
    int spare = 0;
    if (needs_.size() != grid_.Cols()) {
      needs_.resize(grid_.Cols());
      for (int c = 0; c < grid_.Cols(); ++c) needs_[c] = need(c);
    }
    for (int c = 0; c < grid_.Cols(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const int least = needs_[c];
      // What the grid shows unfitted: the width set, and no less than its texts.
      const int want = std::max(forms::TwipsToPixels(grid_.ColWidth(c)), least);
      shown.push_back({c, want, least});
      total += want;
      spare += want - least;
    }
    const int room = view->viewport()->width();
    const int give = std::clamp(total - room, 0, spare);
    fitting_ = true;
    // Each column gives up its share of what is given, in proportion to what it can spare.
    int spareSoFar = 0;
    int givenSoFar = 0;
    for (const Column& column : shown) {
      spareSoFar += column.want - column.least;
      const int given = spare > 0 ? int(qint64(give) * spareSoFar / spare) - givenSoFar : 0;
      givenSoFar += given;
      const int width = column.want - given;
      if (header->sectionSize(column.col) != width) header->resizeSection(column.col, width);
    }
    fitting_ = false;
  }

  FlexGrid& grid_;
  QTimer timer_;
  bool fitting_ = false;
  // What each column needs for its texts; empty until measured again.
  QVector<int> needs_;
};

}  // namespace
}  // namespace gridfit

void FitColumnsToGrid(FlexGrid& grid) {
  const QString name = QStringLiteral("columnFitter");
  if (grid.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  (new gridfit::Fitter(grid))->setObjectName(name);
}

}  // namespace controls
