#include "platform/controls/grideditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include "platform/controls/flexgrid.h"
#include "platform/forms/keys.h"

namespace controls {

GridEditor::GridEditor(FlexGrid* grid, const QString& objectName) : QLineEdit(grid->view()->viewport()), grid_(grid) {
  setObjectName(objectName);
  setFrame(false);
  hide();
  connect(grid_, &FlexGrid::LeaveCell, this, &GridEditor::dismiss);
  connect(grid_, &FlexGrid::EnterCell, this, &GridEditor::place);
  connect(grid_, &FlexGrid::Click, this, &GridEditor::place);
  connect(grid_, &FlexGrid::Scroll, this, &GridEditor::reposition);
  // The box stays over its cell when the grid is laid out again: a window
  // lays the box over its first cell before the grid has its size on screen,
  // and columns and rows may change their sizes while the box is open.
  QTableView* view = grid_->view();
  view->viewport()->installEventFilter(this);
  view->installEventFilter(this);
  // The grid that takes the focus (Tab, the window giving it back after a
  // dialog) while the box stands open over its current cell hands it on to
  // the box: her keys go where the caret shows, not to a cell the box hides.
  // The box handing the focus to the grid on its way out keeps it there.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    if (now == grid_->view() && old != this && !isHidden() && isEnabled()) setFocus(Qt::OtherFocusReason);
  });
  for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
    connect(header, &QHeaderView::sectionResized, this, [this] {
      if (!isHidden()) reposition();
    });
  }
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_->view()->viewport() && event->type() == QEvent::Resize && !isHidden()) reposition();
  if (watched == grid_->view() && event->type() == QEvent::KeyPress && opensOnKey(*static_cast<QKeyEvent*>(event)))
    return true;
  return QLineEdit::eventFilter(watched, event);
}

bool GridEditor::opensOnKey(QKeyEvent& key) {
  // The window's own key preview has seen the key by now (F3, the apostrophe).
  if (!isHidden() || !isEnabled() || !grid_->view()->isEnabled()) return false;
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  const bool enter = (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) && mods == Qt::NoModifier;
  const bool f2 = key.key() == Qt::Key_F2 && mods == Qt::NoModifier;
  const QString text = key.text();
  const bool typed = !enter && !f2 && !text.isEmpty() && text.at(0).isPrint() &&
                     !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!enter && !f2 && !typed) return false;
  // A character typed where no box opens (a description, a column the cell
  // does not take it in) changes nothing: it is no search of the grid's
  // either, which would move her to another line.
  if (!isEditable(grid_->Row(), grid_->Col())) return typed;
  if (typed && numeric_.contains(grid_->Col()) && !numericKeys.contains(text.at(0))) return true;
  place();
  if (isHidden()) return true;
  if (typed) {
    // Typed as into the open box: the cell's text, all chosen, gives way to
    // her key, which passes the column's rules (capitals, number keys).
    QKeyEvent again(QEvent::KeyPress, key.key(), key.modifiers(), text, key.isAutoRepeat(), key.count());
    QCoreApplication::sendEvent(this, &again);
  }
  return true;
}

bool GridEditor::focusNextPrevChild(bool next) {
  const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
  grid_->view()->setFocus(reason);
  const bool moved = QLineEdit::focusNextPrevChild(next);
  // No other control of her window takes the focus by Tab (the list is its
  // only stop): she stays in the box, where the caret shows, not on the
  // list under it.
  if (QApplication::focusWidget() == grid_->view() && !isHidden() && isEnabled()) setFocus(reason);
  return moved;
}

bool GridEditor::isEditable(int row, int col) const {
  if (row < grid_->FixedRows() || row >= grid_->Rows()) return false;
  if (col < grid_->FixedCols() || col >= grid_->Cols()) return false;
  if (excepted_.contains(col)) return false;
  if (grid_->view()->isColumnHidden(col)) return false;
  return !canEdit || canEdit(row, col);
}

int GridEditor::editableColumnLeft(int row, int col) const {
  for (int c = col - 1; c >= grid_->FixedCols(); --c)
    if (isEditable(row, c)) return c;
  return -1;
}

int GridEditor::editableColumnRight(int row, int col) const {
  for (int c = col + 1; c < grid_->Cols(); ++c)
    if (isEditable(row, c)) return c;
  return -1;
}

void GridEditor::dismiss() {
  hide();
  clear();
}

void GridEditor::place() {
  const int row = grid_->Row();
  const int col = grid_->Col();
  if (!isEditable(row, col)) {
    dismiss();
    return;
  }
  setMaxLength(maxLengths_.value(col, 0) > 0 ? maxLengths_.value(col) : 32767);
  setText(grid_->TextMatrix(row, col));
  grid_->ensureVisible(row, col);
  reposition();
  show();
  raise();
  selectAll();
  setFocus();
  Q_EMIT Placed(row, col);
}

void GridEditor::reposition() {
  if (grid_->Rows() == 0 || grid_->Cols() == 0) return;
  const QRect cell = grid_->cellRect(grid_->Row(), grid_->Col());
  if (cell.isNull()) return;
  QWidget* viewport = grid_->view()->viewport();
  setGeometry(QRect(viewport->mapFrom(grid_, cell.topLeft()), cell.size()));
}

void GridEditor::advance() {
  const int row = grid_->Row();
  const int col = grid_->Col();
  if (beforeAdvance) beforeAdvance(row);
  const int last = lastEditableColumn ? lastEditableColumn(row) : editableColumnLeft(row, grid_->Cols());
  int next = col >= last ? -1 : editableColumnRight(row, col);
  if (next >= 0 && next <= last) {
    grid_->setCol(next);
  } else {
    const int nextRow = row < grid_->Rows() - 1 ? row + 1 : row;
    int first = editableColumnRight(nextRow, grid_->FixedCols() - 1);
    if (first < 0) first = grid_->FixedCols();
    grid_->setCurrentCell(nextRow, first);
  }
  place();
}

void GridEditor::deleteCurrentRow() {
  const int row = grid_->Row();
  if (row < grid_->FixedRows()) return;
  if (deleteRow) {
    deleteRow(row);
  } else if (row == grid_->FixedRows()) {
    for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c) grid_->setTextMatrix(row, c, QString());
  } else {
    grid_->RemoveItem(row);
  }
  if (grid_->Rows() <= grid_->FixedRows()) {
    dismiss();
    return;
  }
  grid_->setCurrentCell(grid_->Rows() - 1, std::min(grid_->FixedCols(), grid_->Cols() - 1));
  place();
}

void GridEditor::moveToRow(int row) {
  if (mayMoveTo && !mayMoveTo(row, grid_->Col())) return;
  grid_->setRow(row);
}

void GridEditor::enter() {
  const int row = grid_->Row();
  const int col = grid_->Col();
  bool accepted = true;
  if (onEnter)
    accepted = onEnter(row, col, text());
  else
    grid_->setTextMatrix(row, col, text());
  if (accepted)
    advance();
  else
    refused();
}

void GridEditor::refused() {
  // A step that hid the box while it held the focus sent the focus on to the
  // next control of the window (a list whose keys do nothing here).
  if (isHidden()) place();
  if (isHidden()) {
    grid_->view()->setFocus(Qt::OtherFocusReason);
    return;
  }
  selectAll();
  setFocus(Qt::OtherFocusReason);
}

void GridEditor::keyPressEvent(QKeyEvent* event) {
  // Every key stays with the box; the grid underneath must not act on it too.
  event->accept();
  const int row = grid_->Row();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      enter();
      return;
    case Qt::Key_Up:
      if (row > grid_->FixedRows()) moveToRow(row - 1);
      return;
    case Qt::Key_Down:
      if (row < grid_->Rows() - 1) moveToRow(row + 1);
      return;
    case Qt::Key_Home: {
      const int c = editableColumnLeft(row, grid_->Col());
      if (c >= 0) grid_->setCol(c);
      place();
      return;
    }
    case Qt::Key_End: {
      const int c = editableColumnRight(row, grid_->Col());
      if (c >= 0) grid_->setCol(c);
      place();
      return;
    }
    case Qt::Key_F3:
      if (f3DeletesRow && event->modifiers() == Qt::NoModifier) deleteCurrentRow();
      return;
    case Qt::Key_Escape:
      // Not the grid's: a dialog's Cancel or Exit takes it, as from any box;
      // a dialog without one has Esc itself (its own way out, or its refusal of one).
      if (event->modifiers() == Qt::NoModifier) {
        if (QAbstractButton* cancel = forms::CancelButton(*window())) {
          cancel->click();
        } else if (qobject_cast<QDialog*>(window())) {
          QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, event->text());
          QCoreApplication::sendEvent(window(), &esc);
        }
      }
      return;
    default:
      break;
  }
  const int ascii = forms::KeyAsciiOf(*event);
  const bool typed = ascii >= 32 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  if (typed && numeric_.contains(grid_->Col())) {
    if (!numericKeys.contains(QChar(ascii))) return;
  } else if (typed && upperCase) {
    const QChar upper = QChar(ascii).toUpper();
    if (upper != QChar(ascii)) {
      QKeyEvent capital(QEvent::KeyPress, event->key(), event->modifiers(), QString(upper), event->isAutoRepeat(),
                        event->count());
      QLineEdit::keyPressEvent(&capital);
      return;
    }
  }
  QLineEdit::keyPressEvent(event);
  event->accept();
}

}  // namespace controls
