/*
 * Shows the discharge notices read from a stored procedure, one row per notice, with an icon
 * telling whether it has been cleared, and hands back the admission number of the row the nurse
 * selects. Form_Load clears the result, draws the legend, fills the list and widens the columns
 * and window to fit. Select keeps the chosen row's admission number and sets valid_; Close and Esc
 * clear both; each way out unloads the window, and Form_Unload then reopens the main window's
 * notice count.
 */
#include "discharge/frmDischargeNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "platform/controls/listview.h"
#include "platform/forms/format.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/toolkit.h"

namespace discharge {

// Draws a 16×16 icon: the key "clear", in any letter case, gives a green circle with a tick; any
// other key gives an orange circle with an exclamation mark.
QPixmap NoticePicture(const QString& key) {
  const bool cleared = key.compare(QLatin1String("clear"), Qt::CaseInsensitive) == 0;
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(cleared ? QColor(0x1b, 0x5e, 0x20) : QColor(0x8a, 0x1c, 0x0c), 1));
  p.setBrush(cleared ? QColor(0x43, 0xa0, 0x47) : QColor(0xe6, 0x51, 0x00));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (cleared) {
    // A tick: the patient may go.
    QPainterPath tick;
    tick.moveTo(4.5, 8.5);
    tick.lineTo(7, 11);
    tick.lineTo(11.5, 5.5);
    p.drawPath(tick);
  } else {
    // An exclamation mark: still waiting for the recovery room.
    p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
    p.drawPoint(QPointF(8, 11.5));
  }
  return picture;
}

}  // namespace discharge

namespace {

// A null field becomes an empty string instead of being converted.
QString TrimmedText(const QVariant& value) { return value.isNull() ? QString() : value.toString().trimmed(); }

}  // namespace

frmDischargeNotice::frmDischargeNotice() {
  setObjectName(QStringLiteral("frmDischargeNotice"));
  setWindowTitle(QStringLiteral("Discharge Notice"));
  setModal(true);

  Label1 = forms::Bold(forms::Label(this, QStringLiteral("Discharge Notice"), QStringLiteral("Label1")), 1.4);
  lvwRequest = forms::Make<controls::ListView>(this, QStringLiteral("lvwRequest"));
  imlStatus = new controls::ImageList(this);
  imlStatus->setObjectName(QStringLiteral("imlStatus"));
  // The keys "open" and "clear" are the ones Form_Load gives each row and uses for the legend
  // pictures.
  for (const QString& key : {QStringLiteral("open"), QStringLiteral("clear")})
    imlStatus->Add(key, discharge::NoticePicture(key));
  lvwRequest->setSmallIcons(imlStatus);

  Label2 = forms::Label(this, QStringLiteral("Legend:"), QStringLiteral("Label2"));
  imgClear = forms::Label(this, QString(), QStringLiteral("imgClear"));
  Label3 = forms::Label(this, QStringLiteral("Cleared"), QStringLiteral("Label3"));
  imgOpen = forms::Label(this, QString(), QStringLiteral("imgOpen"));
  Label4 = forms::Label(this, QStringLiteral("Not Cleared"), QStringLiteral("Label4"));
  cmdSelect = forms::Button(this, QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

  auto* legend = new QHBoxLayout;
  legend->addWidget(Label2);
  legend->addSpacing(6);
  legend->addWidget(imgClear);
  legend->addWidget(Label3);
  legend->addSpacing(12);
  legend->addWidget(imgOpen);
  legend->addWidget(Label4);
  legend->addStretch(1);
  legend->addWidget(cmdSelect);
  legend->addWidget(cmdClose);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Label1);
  outer->addWidget(lvwRequest, 1);
  outer->addLayout(legend);

  // Room for a dozen rows; the load makes room for the columns.
  lvwRequest->setMinimumHeight(260);

  forms::On(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmDischargeNotice::Form_Load() {
  // The result is reset before anything is read, so a failed load leaves no earlier selection
  // behind.
  idNum_.clear();
  valid_ = false;
  forms::Hourglass busy;
  // The legend shows even when the notices cannot be read.
  imgClear->setPixmap(imlStatus->Picture(QStringLiteral("clear")));
  imgOpen->setPixmap(imlStatus->Picture(QStringLiteral("open")));

  ado::Recordset rs;
  rs.Open(QStringLiteral("STATION..spRR_LoadDischargeNotice "), modGlobals::Conn(), ado::adOpenDynamic,
          ado::adLockOptimistic);

  // Drawn once, when every row is in; also when a row cannot be read.
  struct Redraw {
    QWidget* list;
    ~Redraw() { list->setUpdatesEnabled(true); }
  } redraw{lvwRequest};
  lvwRequest->setUpdatesEnabled(false);
  lvwRequest->ClearColumnHeaders();
  lvwRequest->AddColumnHeader(QStringLiteral("Patient"), 3000);
  lvwRequest->AddColumnHeader(QStringLiteral("Room"));
  lvwRequest->AddColumnHeader(QStringLiteral("Adm. #"));
  lvwRequest->AddColumnHeader(QStringLiteral("Discharge Nurse"));
  lvwRequest->AddColumnHeader(QStringLiteral("Notice Time"), 2100);
  lvwRequest->ClearListItems();

  // Field positions are looked up once, not for each row.
  const int patient = rs.fieldIndex(QStringLiteral("PatientName"));
  const int room = rs.fieldIndex(QStringLiteral("RoomID"));
  const int admission = rs.fieldIndex(QStringLiteral("IDNum"));
  const int nurse = rs.fieldIndex(QStringLiteral("DischargeNurse"));
  const int noticed = rs.fieldIndex(QStringLiteral("Noticedate"));
  const int cleared = rs.fieldIndex(QStringLiteral("ClearDate"));
  for (; !rs.Eof(); rs.MoveNext()) {
    // A null ClearDate gives the "open" icon; any value gives "clear".
    const int row =
        lvwRequest->AddListItem(TrimmedText(rs.Fields(patient).Value()),
                                rs.Fields(cleared).Value().isNull() ? QStringLiteral("open") : QStringLiteral("clear"));
    lvwRequest->setSubItem(row, 1, TrimmedText(rs.Fields(room).Value()));
    lvwRequest->setSubItem(row, 2, TrimmedText(rs.Fields(admission).Value()));
    lvwRequest->setSubItem(row, 3, TrimmedText(rs.Fields(nurse).Value()));
    lvwRequest->setSubItem(row, 4, forms::Format(rs.Fields(noticed).Value(), QStringLiteral("General Date")));
  }
  rs.Close();

  // The columns keep their widths unless a heading or a text needs more; the
  // window then grows to show every column, as far as the screen allows.
  const int columns = lvwRequest->FitColumnWidths() + 2 * lvwRequest->frameWidth() +
                      lvwRequest->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  // Without a screen, a 1600×1000 area is assumed for the cap.
  const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1600, 1000);
  lvwRequest->setMinimumWidth(std::min(columns, screen.width() - 60));
  // The window only grows to its size hint; it never shrinks here.
  if (width() < sizeHint().width()) resize(sizeHint().width(), height());
}

// With no row selected nothing happens and the window stays open.
void frmDischargeNotice::cmdSelect_Click() {
  const int row = lvwRequest->SelectedItem();
  if (row < 0) return;
  // Column 2 holds the "Adm. #" text as shown, already trimmed.
  idNum_ = lvwRequest->SubItem(row, 2);
  valid_ = true;
  forms::Unload(this);
}

// Clearing the result here lets a caller tell a close from a selection by valid_.
void frmDischargeNotice::cmdClose_Click() {
  idNum_.clear();
  valid_ = false;
  forms::Unload(this);
}

// Esc presses "&Close".
void frmDischargeNotice::reject() { cmdClose_Click(); }

// Runs whether the window was left by Select, Close or Esc.
void frmDischargeNotice::Form_Unload() {
  // The main window stopped its notice count before opening the list.
  forms::Open(core::mainwindows::ResumeNoticeCount);
}
