#include "platform/controls/chosenrow.h"

#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"

namespace controls {

ChosenRow::ChosenRow(FlexGrid& list, std::function<void()> ended, std::vector<int> keyColumns)
    : QObject(&list), list_(list), ended_(std::move(ended)), keyColumns_(std::move(keyColumns)) {
  list_.ShowChoice(-1);
  connect(&list_, &FlexGrid::MovedByUser, this, [this] {
    if (!refilling_) take(list_.Row());
  });
  // A moving key chooses the line it leaves her on, moved or not, and counts
  // as her click on it: the window turns on what a click turns on. The grid
  // passes on no key that leaves her on the line she holds.
  connect(&list_, &FlexGrid::NavigatedByKey, this, [this] {
    const int row = list_.Row();
    if (refilling_ || row < list_.FixedRows() || row >= list_.Rows()) return;
    take(row);
    Q_EMIT list_.Click();
  });
  connect(&list_, &FlexGrid::RowColChange, this, [this] {
    if (!refilling_) show();
  });
}

ChosenRow::ChosenRow(FlexGrid& list, std::function<void()> ended, std::function<int(const FlexGrid&)> keyColumn)
    : ChosenRow(list, std::move(ended)) {
  keyColumn_ = std::move(keyColumn);
}

ChosenRow::~ChosenRow() = default;

ChosenRow* ChosenRow::Of(const FlexGrid& list) {
  return list.findChild<ChosenRow*>(QString(), Qt::FindDirectChildrenOnly);
}

bool ChosenRow::Choose() {
  // The mouse's click or double-click falls on the row under the pointer, not
  // on the row a reload left current; one released off the lines on none.
  const int row = list_.RaisedByMouse() ? list_.MouseRow() : list_.Row();
  if (row < list_.FixedRows() || row >= list_.Rows()) return false;
  if (list_.Row() != row) list_.setRow(row);
  take(row);
  return true;
}

bool ChosenRow::Holds() const {
  return chosen_ && row_ == list_.Row() && row_ >= list_.FixedRows() && row_ < list_.Rows() && matches(row_);
}

void ChosenRow::Forget() {
  chosen_ = false;
  row_ = -1;
  key_.clear();
  occurrence_ = 0;
  list_.ShowChoice(-1);
  ended_();
}

void ChosenRow::Acted() {
  if (!Holds()) Forget();
}

void ChosenRow::Refill(const std::function<void()>& fill) {
  struct Filling {
    bool& on;
    explicit Filling(bool& flag) : on(flag) { on = true; }
    ~Filling() { on = false; }
  };
  try {
    const Filling filling(refilling_);
    fill();
  } catch (...) {
    Forget();
    throw;
  }
  const int row = chosen_ ? find() : -1;
  if (row < 0) {
    Forget();
    return;
  }
  row_ = row;
  if (list_.Row() != row) list_.setRow(row);
  show();
  if (list_.isVisible()) list_.ensureVisible(row, list_.Col());
}

void ChosenRow::take(int row) {
  chosen_ = true;
  row_ = row;
  key_ = keyOf(row);
  occurrence_ = occurrence(row);
  show();
}

void ChosenRow::show() { list_.ShowChoice(Holds() ? row_ : -1); }

std::vector<int> ChosenRow::columns() const {
  if (keyColumn_) return {keyColumn_(list_)};
  if (!keyColumns_.empty()) return keyColumns_;
  std::vector<int> all(std::max(0, list_.Cols()));
  for (int c = 0; c < int(all.size()); ++c) all[c] = c;
  return all;
}

QStringList ChosenRow::keyOf(int row) const {
  QStringList key;
  for (int c : columns()) key << (c >= 0 && c < list_.Cols() ? list_.TextMatrix(row, c) : QString());
  return key;
}

bool ChosenRow::matches(int row) const {
  const std::vector<int> cols = columns();
  if (int(cols.size()) != key_.size()) return false;
  forms::VbTextBuffer buf;
  for (int i = 0; i < int(cols.size()); ++i) {
    const int c = cols[i];
    // Read without a string of its own: a long list is searched at every reload.
    const QStringView text = c >= 0 && c < list_.Cols() ? list_.TextView(row, c, buf) : QStringView();
    if (text != key_[i]) return false;
  }
  return true;
}

int ChosenRow::occurrence(int row) const {
  int n = 0;
  for (int r = list_.FixedRows(); r < row; ++r)
    if (matches(r)) ++n;
  return n;
}

int ChosenRow::find() const {
  int n = 0;
  for (int r = list_.FixedRows(); r < list_.Rows(); ++r)
    if (matches(r) && n++ == occurrence_) return r;
  return -1;
}

}  // namespace controls
