/*
 * Builds the room list window from the rooms it is given, keeps them in rooms_ and fills one grid
 * row per room in the same order, so a grid row index is also an index into rooms_. Typing in the
 * search box hides the rows that do not match and selects the first row still shown. OK or a
 * double click copies the current row's room number into SelectedRoom and accepts the window;
 * Cancel clears it and rejects. choose() clears SelectedRoom, shows the window modally and returns
 * whatever the buttons left in it.
 */
#include "components/roompicker.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/controls/linekeys.h"
#include "platform/forms/forms.h"
#include "platform/forms/widgets.h"

RoomPickerWindow::RoomPickerWindow(const QList<patientsearch::RoomChoice>& rooms, QWidget* parent)
    : QDialog(parent), rooms_(rooms) {
  setObjectName(QStringLiteral("frmRoomList"));
  setWindowTitle(QStringLiteral("List of Rooms"));

  auto* search = new QHBoxLayout;
  search->addWidget(forms::Label(this, QStringLiteral("Room / Station :")));
  txtSearch = forms::TextBox(this, QStringLiteral("txtSearch"));
  search->addWidget(txtSearch, 1);

  grdRooms = new QTableWidget(this);
  grdRooms->setObjectName(QStringLiteral("grdRooms"));
  grdRooms->setColumnCount(6);
  grdRooms->setHorizontalHeaderLabels({QStringLiteral("Room"), QStringLiteral("Accommodation"),
                                       QStringLiteral("Station"), QStringLiteral("Rate"), QStringLiteral("Beds"),
                                       QStringLiteral("Vacant")});
  grdRooms->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdRooms->setSelectionMode(QAbstractItemView::SingleSelection);
  grdRooms->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the list for OK, the room she chose staying chosen.
  grdRooms->setTabKeyNavigation(false);
  controls::MoveByLinesOnHomeAndEnd(*grdRooms);
  grdRooms->verticalHeader()->hide();
  grdRooms->horizontalHeader()->setStretchLastSection(true);
  grdRooms->setRowCount(int(rooms_.size()));
  for (int r = 0; r < rooms_.size(); ++r) {
    const auto& room = rooms_[r];
    // The station column shows the station's name and falls back to its code when the name is
    // empty. Vacant beds are beds less occupied, held at zero, so 4 beds with 5 occupied shows 0
    // and not -1.
    const QStringList cells = {room.RoomID,
                               room.Accomodation,
                               room.StationName.isEmpty() ? room.Station : room.StationName,
                               QString::number(room.RoomRate, 'f', 2),
                               QString::number(room.Beds),
                               QString::number(std::max(room.Beds - room.Occupied, 0))};
    for (int c = 0; c < cells.size(); ++c) {
      auto* item = new QTableWidgetItem(cells[c]);
      // Columns from the fourth on (rate, beds, vacant) hold numbers and line up on the right.
      if (c >= 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      grdRooms->setItem(r, c, item);
    }
  }
  grdRooms->resizeColumnsToContents();
  // With no rooms nothing is selected, and OK then picks nothing because the current row is -1.
  if (!rooms_.isEmpty()) grdRooms->selectRow(0);

  auto* buttons = forms::OkCancelRow(this, cmdOK, cmdCancel, QStringLiteral("&OK"), QStringLiteral("&Cancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(search);
  layout->addWidget(grdRooms, 1);
  layout->addLayout(buttons);
  // Wide enough for every column of the rooms listed, with room for the scroll bar; the stretched
  // last column never gets narrower than the header's default width.
  const QHeaderView* header = grdRooms->horizontalHeader();
  const int last = header->count() - 1;
  // The header length sums every section. The last section's size is swapped for the larger of it
  // and the default: sections of 60, 200, 80, 60, 40 and 50 with a default of 100 give 490 - 50 +
  // 100 = 540, and the frames and the scroll bar are then added.
  const int columns = header->length() - header->sectionSize(last) +
                      std::max(header->sectionSize(last), header->defaultSectionSize()) + 2 * grdRooms->frameWidth() +
                      grdRooms->verticalScrollBar()->sizeHint().width();
  // The window is never narrower than 560 pixels and starts 380 high.
  resize(std::max(560, columns + layout->contentsMargins().left() + layout->contentsMargins().right()), 380);

  connect(cmdOK, &QPushButton::clicked, this, &RoomPickerWindow::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &RoomPickerWindow::cmdCancel_Click);
  connect(grdRooms, &QTableWidget::cellDoubleClicked, this, &RoomPickerWindow::cmdOK_Click);
  connect(txtSearch, &QLineEdit::textChanged, this, &RoomPickerWindow::txtSearch_Change);
}

QString RoomPickerWindow::choose() {
  SelectedRoom.clear();
  forms::ShowModal(*this);
  return SelectedRoom;
}

void RoomPickerWindow::cmdOK_Click() {
  const int row = grdRooms->currentRow();
  // When there is no current row, or that row is hidden by the search, nothing is picked and the
  // window stays open.
  if (row < 0 || row >= rooms_.size() || grdRooms->isRowHidden(row)) return;
  SelectedRoom = rooms_[row].RoomID;
  accept();
}

void RoomPickerWindow::cmdCancel_Click() {
  SelectedRoom.clear();
  reject();
}

// Narrows the list to rooms whose number or station contains the text.
void RoomPickerWindow::txtSearch_Change() {
  // Blank text shows every room. Otherwise the match is a case-insensitive substring test on the
  // room number, the station code or the station name.
  const QString t = txtSearch->text().trimmed();
  int first = -1;
  for (int r = 0; r < rooms_.size(); ++r) {
    const auto& room = rooms_[r];
    const bool shown = t.isEmpty() || room.RoomID.contains(t, Qt::CaseInsensitive) ||
                       room.Station.contains(t, Qt::CaseInsensitive) ||
                       room.StationName.contains(t, Qt::CaseInsensitive);
    grdRooms->setRowHidden(r, !shown);
    if (shown && first < 0) first = r;
  }
  // Selecting the first shown row keeps OK on a visible room. When nothing matches, the selection
  // is cleared, but the current row may still name a hidden row, which cmdOK_Click then refuses.
  if (first >= 0)
    grdRooms->selectRow(first);
  else
    grdRooms->clearSelection();
}
