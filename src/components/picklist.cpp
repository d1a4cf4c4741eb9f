/*
 * A modal pick list: a grid of rows under the caller's column headings, with an optional search
 * box whose letters go to a caller-supplied search function, which can refill the grid through
 * setRows. choose shows the dialog and returns the zero-based index of the chosen row, or -1 when
 * cancelled. OK, a double-click, Enter in the grid and Return in the search box all end in pick.
 */
#include "components/picklist.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace components {

namespace {

// Column widths are given in twips; dividing by this turns them into pixels for the dialog's
// starting width.
constexpr int kTwipsPerPixel = 15;

}  // namespace

QString QuantityText(const QVariant& value) {
  if (value.isNull()) return {};
  QString text = QString::number(value.toDouble(), 'f', 2);
  if (text.endsWith(QLatin1String(".00"))) return text.chopped(3);
  if (text.endsWith(QLatin1Char('0'))) text.chop(1);
  return text;
}

frmPickList::frmPickList(const QString& name, const QString& caption, const QVector<PickColumn>& columns,
                         QWidget* parent)
    : QDialog(parent), columns_(columns) {
  setObjectName(name);
  setWindowTitle(caption);

  lblHeading = forms::Bold(forms::Label(this, QString(), QStringLiteral("lblHeading")));
  lblHeading->setVisible(false);
  auto* search = new QHBoxLayout;
  auto* searchCaption = forms::Label(this, QStringLiteral("&Search :"));
  txtSearch = forms::TextBox(this, QStringLiteral("txtSearch"));
  searchCaption->setBuddy(txtSearch);
  search->addWidget(searchCaption);
  search->addWidget(txtSearch, 1);
  searchCaption->setVisible(false);
  txtSearch->setVisible(false);

  grdList = forms::Make<controls::FlexGrid>(this, QStringLiteral("grdList"));
  grdList->setSelectionMode(controls::flexSelectionByRow);
  auto* buttons = forms::OkCancelRow(this, cmdOK, cmdCancel, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addLayout(search);
  layout->addWidget(grdList, 1);
  layout->addLayout(buttons);

  // Two columns of 1500 and 3000 twips give 100 + 200 = 300 pixels, plus 60 is 360, so the 420
  // floor applies.
  int width = 0;
  for (const PickColumn& c : columns_) width += c.width / kTwipsPerPixel;
  resize(std::max(width + 60, 420), 420);
  // Starting with headings only gives the grid its heading row and leaves OK disabled until rows
  // arrive.
  setRows(ado::ResultSet{});

  connect(cmdOK, &QPushButton::clicked, this, [this] { pick(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    picked_ = -1;
    reject();
  });
  connect(grdList, &controls::FlexGrid::DblClick, this, [this] { pick(); });
  connect(grdList, &controls::FlexGrid::KeyPress, this, [this](int& key) {
    // Setting the key to 0 after catching it keeps the grid from handling the same Enter as well.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == 13) {
      key = 0;
      pick();
    }
  });
  connect(txtSearch, &QLineEdit::returnPressed, this, [this] { pick(); });
  // Before setSearch is called no search function is set, so typing changes nothing.
  connect(txtSearch, &QLineEdit::textChanged, this, [this](const QString& letters) {
    if (search_) forms::Trapped([&] { search_(letters); });
  });
  txtSearch->installEventFilter(this);
}

// Up and Down in the search box move through the list, so the nurse can type and pick without the mouse.
bool frmPickList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtSearch && event->type() == QEvent::KeyPress && rowCount() > 0) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down || key == Qt::Key_Up) {
      // Row 0 is the heading row, so the move is clamped between 1 and the last row; Up on row 1
      // stays on row 1.
      const int row = std::clamp(grdList->Row() + (key == Qt::Key_Down ? 1 : -1), 1, grdList->Rows() - 1);
      grdList->setCurrentCell(row, 1);
      grdList->ensureVisible(row, 1);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmPickList::setRows(const ado::ResultSet& rows) {
  grdList->setRedraw(false);
  grdList->setFixedRows(1);
  grdList->setFixedCols(1);
  // Headings always come from columns_; when the data's column count differs, as for an empty
  // ResultSet, only the headings are shown.
  ado::ResultSet shown = rows;
  shown.names.clear();
  for (const PickColumn& c : columns_) shown.names << c.heading;
  if (shown.columnCount() != rows.columnCount()) {
    // No rows yet: the headings alone.
    shown.types = QVector<ado::DataTypeEnum>(shown.names.size(), ado::adVarChar);
    shown.cells.clear();
    shown.rowCount = 0;
  }
  grdList->setDataSource(shown);
  // Column 0 is the fixed column, kept 1 twip wide; the data starts in column 1.
  grdList->setColWidth(0, 1);
  for (int c = 0; c < columns_.size(); ++c) {
    grdList->setColWidth(c + 1, columns_[c].width);
    grdList->setColAlignment(c + 1, columns_[c].alignment);
  }
  if (grdList->Rows() > 1) grdList->setCurrentCell(1, 1);
  grdList->setRedraw(true);
  cmdOK->setEnabled(rowCount() > 0);
}

void frmPickList::setRows(const QVector<QStringList>& rows) {
  ado::ResultSet shown;
  // The names are left blank because the other overload replaces them, and row.value(c) pads short
  // rows with empty cells.
  shown.names = QStringList(columns_.size(), QString());
  shown.types = QVector<ado::DataTypeEnum>(columns_.size(), ado::adVarChar);
  shown.cells.reserve(rows.size() * columns_.size());
  for (const QStringList& row : rows) {
    for (int c = 0; c < columns_.size(); ++c) shown.cells << row.value(c);
    ++shown.rowCount;
  }
  setRows(shown);
}

// Rows includes the heading row, which is why one is taken off.
int frmPickList::rowCount() const { return std::max(0, grdList->Rows() - 1); }

void frmPickList::setSearch(const QString& letters, std::function<void(const QString&)> search) {
  search_ = std::move(search);
  for (QObject* child : children()) {
    if (auto* caption = qobject_cast<QLabel*>(child); caption && caption->buddy() == txtSearch) caption->show();
  }
  txtSearch->setVisible(true);
  txtSearch->setText(letters);
  // Running the search once with the starting letters makes the list match the text already in the
  // box.
  if (search_) search_(letters);
  txtSearch->setFocus();
}

int frmPickList::choose() {
  picked_ = -1;
  forms::ShowModal(*this);
  return picked_;
}

void frmPickList::pick() {
  const int row = grdList->Row();
  if (rowCount() == 0 || row < 1) return;
  // Grid row 1 is the first data row, so picked_ is a zero-based index into the rows that were
  // given.
  picked_ = row - 1;
  accept();
}

}  // namespace components
