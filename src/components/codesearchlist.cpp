#include "components/codesearchlist.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/forms/forms.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

frmCodeSearchList::frmCodeSearchList(const QString& caption, const QStringList& headings, int nameColumn,
                                     const QString& text, QVector<components::ListRow> rows, Fetch fetch,
                                     QWidget* parent)
    : QDialog(parent),
      model_(headings),
      fetch_(std::move(fetch)),
      fetchedFor_(text.trimmed().toUpper()),
      nameColumn_(nameColumn) {
  setObjectName(QStringLiteral("frmCodeSearchList"));
  setWindowTitle(caption);

  auto* search = new QHBoxLayout;
  search->addWidget(forms::Label(this, QStringLiteral("Code or name begins with:")));
  txtSearch = forms::TextBox(this, QStringLiteral("txtSearch"));
  search->addWidget(txtSearch, 1);

  lblNotice = forms::Label(this, QString(), QStringLiteral("lblNotice"));
  lblNotice->setWordWrap(true);
  lblNotice->hide();

  model_.setRows(std::move(rows));
  grdList = components::MakeCatalogueView(this, QStringLiteral("grdList"), &model_, nameColumn_);
  components::FitCatalogueColumns(grdList, model_, nameColumn_);

  lblCount = forms::Label(this, QString(), QStringLiteral("lblCount"));
  cmdSelect = forms::Button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(lblCount, 1);
  buttons->addWidget(cmdSelect);
  buttons->addWidget(cmdClose);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblNotice);
  layout->addLayout(search);
  layout->addWidget(grdList, 1);
  layout->addLayout(buttons);
  resize(760, 480);

  // The box shows the text the list was opened with; narrowing starts from there.
  txtSearch->setText(text.trimmed());
  // The first row answers her text; the whole catalogue answers nothing she
  // typed, so a reflex Enter over it must not take its first row.
  if (text.trimmed().isEmpty())
    clearCurrent();
  else
    selectFirst();
  showCount();

  forms::On(txtSearch, &QLineEdit::textChanged, this, [this] { txtSearch_Change(); });
  forms::On(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
  forms::On(grdList, &QTableView::doubleClicked, this, [this] { cmdSelect_Click(); });
  // Select is on exactly while the current row is drawn chosen: there is something of hers to take.
  connect(grdList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showSelect(); });
  connect(grdList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { showSelect(); });
  txtSearch->installEventFilter(this);
  grdList->installEventFilter(this);
  txtSearch->setFocus();
}

void frmCodeSearchList::setNotice(const QString& notice) {
  lblNotice->setText(notice);
  lblNotice->setVisible(!notice.isEmpty());
  if (notice.isEmpty()) return;
  // It goes as she types; hidden, it keeps its words and so its room: the box she types in and the list stay put.
  forms::KeepRoom(lblNotice);
  clearCurrent();
}

int frmCodeSearchList::choose() {
  picked_ = -1;
  forms::ShowModal(*this);
  return picked_;
}

// The arrow and page keys in the box move through the list, so the nurse can
// type and choose without leaving the box; Enter there or in the list picks.
// The list reached by her keys with no row current frames its first row, as
// a list on her desktop does: a frame is not a choice, and Enter on the
// framed row chooses it, drawn chosen, and goes no further.
bool frmCodeSearchList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdList && event->type() == QEvent::FocusIn &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && !grdList->currentIndex().isValid() &&
      model_.shownCount() > 0)
    grdList->selectionModel()->setCurrentIndex(model_.index(0, 0), QItemSelectionModel::NoUpdate);
  if ((watched == txtSearch || watched == grdList) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == grdList && grdList->currentIndex().isValid() && !holdsChoice()) {
        grdList->selectionModel()->select(grdList->currentIndex(),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
      }
      forms::Trapped([this] { cmdSelect_Click(); });
      return true;
    }
    if (watched == txtSearch &&
        (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
      moveCurrent(key);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmCodeSearchList::moveCurrent(int key) {
  if (model_.shownCount() == 0) return;
  const int rowHeight = std::max(1, grdList->verticalHeader()->defaultSectionSize());
  const int page = std::max(1, grdList->viewport()->height() / rowHeight);
  int row = grdList->currentIndex().isValid() ? grdList->currentIndex().row() : -1;
  if (key == Qt::Key_Up) row -= 1;
  if (key == Qt::Key_Down) row += 1;
  if (key == Qt::Key_PageUp) row -= page;
  if (key == Qt::Key_PageDown) row += page;
  row = std::clamp(row, 0, model_.shownCount() - 1);
  grdList->setCurrentIndex(model_.index(row, 0));
}

void frmCodeSearchList::txtSearch_Change() {
  lblNotice->hide();
  const QString text = txtSearch->text().trimmed().toUpper();
  if (!text.startsWith(fetchedFor_)) {
    // A shorter or other text may match records the list was not given.
    model_.setRows(fetch_(text));
    fetchedFor_ = text;
    components::FitCatalogueColumns(grdList, model_, nameColumn_);
  }
  model_.narrow(text);
  selectFirst();
  showCount();
}

void frmCodeSearchList::cmdSelect_Click() {
  const QModelIndex current = grdList->currentIndex();
  if (!holdsChoice() || current.row() >= model_.shownCount()) return;
  picked_ = model_.shownRow(current.row()).source;
  accept();
}

void frmCodeSearchList::selectFirst() {
  if (model_.shownCount() > 0)
    grdList->setCurrentIndex(model_.index(0, 0));
  else
    grdList->setCurrentIndex(QModelIndex());
  showSelect();
}

// No row is current and none is selected: a reflex Enter takes nothing.
void frmCodeSearchList::clearCurrent() {
  grdList->selectionModel()->clear();
  grdList->setCurrentIndex(QModelIndex());
  showSelect();
}

bool frmCodeSearchList::holdsChoice() const {
  const QModelIndex current = grdList->currentIndex();
  return current.isValid() && grdList->selectionModel()->isRowSelected(current.row(), QModelIndex());
}

void frmCodeSearchList::showSelect() { cmdSelect->setEnabled(holdsChoice()); }

void frmCodeSearchList::showCount() {
  const int n = model_.shownCount();
  lblCount->setText(n == 1 ? QStringLiteral("1 record") : QStringLiteral("%1 records").arg(n));
}
