#include "platform/controls/gridfit.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <vector>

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
    // A window builds grids on pages the nurse may never open: a grid is
    // watched from when it is first shown, and fitted as it shows.
    if (grid.isVisible())
      watch();
    else
      grid.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &grid_) {
      if (event->type() == QEvent::Show) {
        grid_.removeEventFilter(this);
        watch();
        fit();
      }
    } else if (watched == header_) {
      // The nurse drags a column's edge between a press and a release on the
      // header itself: a button held elsewhere is no drag of a column.
      if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        dragging_ |= static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
      else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        dragging_ = false;
    } else if (event->type() == QEvent::Resize) {
      schedule();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void watch() {
    QTableView* view = grid_.view();
    view->viewport()->installEventFilter(this);
    QHeaderView* header = view->horizontalHeader();
    header_ = header->viewport();
    header_->installEventFilter(this);
    connect(header, &QHeaderView::sectionResized, this, [this] {
      // The program's widths are fitted; a column the nurse drags stays as dragged.
      if (!fitting_ && !dragging_) schedule();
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

  void schedule() { timer_.start(); }

  // Cells changed in place (a text, a colour): a longer text widens its column's need.
  void changed(const QModelIndex& from, const QModelIndex& to) {
    if (needs_.isEmpty()) return;
    // The view's rows are the grid's below its heading row.
    const int heading = grid_.FixedRows() > 0 ? 1 : 0;
    for (int r = from.row(); r <= to.row(); ++r) {
      for (int c = from.column(); c <= to.column() && c < needs_.size(); ++c) {
        Need& need = needs_[c];
        if (need.width == kUnmeasured) continue;
        const int width = grid_.TextWidth(r + heading, c);
        need.width = std::max(need.width, width);
        need.changed = std::max(need.changed, width);
      }
    }
  }

  // A column's need measured exactly: its texts as they stand, and no less than the texts changed since it was known.
  int exactNeed(int col) {
    Need& need = needs_[col];
    if (!need.exact) {
      need.width = std::max(grid_.ColumnTextWidth(col), need.changed);
      need.exact = true;
    }
    return need.width;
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
    if (needs_.size() != grid_.Cols()) needs_.fill(Need(), grid_.Cols());
    // A hidden column is measured when it is shown. Measuring a long list's
    // texts is most of fitting it: what the texts could need at most is found
    // first, for all the columns in one pass over the rows, and most columns
    // are as wide as set whatever they need.
    // A need no more than the width set leaves the column as set whatever
    // the texts need exactly, as does any need between the two: what texts
    // under the width set could need at most is not added up (a need stays
    // no less than the texts could need, which is all it is read for).
    std::vector<int> unmeasured;
    std::vector<int> setWidths;
    for (int c = 0; c < grid_.Cols(); ++c) {
      if (!view->isColumnHidden(c) && needs_[c].width == kUnmeasured) {
        unmeasured.push_back(c);
        setWidths.push_back(forms::TwipsToPixels(grid_.ColWidth(c)));
      }
    }
    if (!unmeasured.empty()) {
      const std::vector<int> most = grid_.ColumnTextWidthsAtMost(unmeasured, setWidths);
      for (size_t i = 0; i < unmeasured.size(); ++i) needs_[unmeasured[i]] = Need{most[i]};
    }
    for (int c = 0; c < grid_.Cols(); ++c) {
      if (view->isColumnHidden(c)) continue;
      const int set = forms::TwipsToPixels(grid_.ColWidth(c));
      // What the grid shows unfitted: the width set, and no less than its texts.
      const int least = needs_[c].width > set ? exactNeed(c) : needs_[c].width;
      const int want = std::max(set, least);
      shown.push_back({c, want, least});
      total += want;
    }
    const int room = view->viewport()->width();
    // Columns give up room only for what they need exactly.
    int spare = 0;
    for (Column& column : shown) {
      if (total > room) column.least = exactNeed(column.col);
      spare += column.want - column.least;
    }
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
  QWidget* header_ = nullptr;  // the header's viewport, where columns are dragged
  bool dragging_ = false;
  // What each column needs for its texts; empty until measured again. Until
  // needed exactly, a need is only known to be no less than what the texts need.
  static constexpr int kUnmeasured = -1;
  struct Need {
    int width = kUnmeasured;
    bool exact = false;
    int changed = 0;  // the widest text changed in place since
  };
  QVector<Need> needs_;
};

}  // namespace
}  // namespace gridfit

void FitColumnsToGrid(FlexGrid& grid) {
  const QString name = QStringLiteral("columnFitter");
  if (grid.findChild<QObject*>(name, Qt::FindDirectChildrenOnly)) return;
  (new gridfit::Fitter(grid))->setObjectName(name);
}

}  // namespace controls
