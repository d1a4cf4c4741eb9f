/*
 * Lets the nurse pick one of a doctor's professional fees from a grid. SearchRecord and
 * LoadDoctorFees build their queries on the same feesOf fragment, so a doctor who passes the check
 * sees the same rows in the list. Each showing clears picked_ and reloads the list. A double click
 * or Enter runs mshFlexDoctorsFee_DblClick, which stores the amount and accepts; Close rejects.
 */
#include "chargeentry/frmDoctorsFee.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace frmdoctorsfee {
namespace {

// The doctor's counting fees: active and above 0.
QString feesOf(const QString& doctorCode) {
  // Returns only the part from "from" on, so each caller puts its own select list in front; the
  // code is trimmed and quoted by ado::Quote.
  return QStringLiteral("from BUILD_FILE..tbCoDoctorBill Where DoctorID =") + ado::Quote(doctorCode.trimmed()) +
         QStringLiteral(" and Status = 1 and Amount >0");
}

}  // namespace
}  // namespace frmdoctorsfee

frmDoctorsFee::frmDoctorsFee() {
  setObjectName(QStringLiteral("frmDoctorsFee"));
  setWindowTitle(QStringLiteral("Professional Fees"));
  // A picker: no title bar, close box or task-bar button; centred on the screen.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setModal(true);
  QFont font(QStringLiteral("Tahoma"));
  // Keeps the inherited point size and changes only the family.
  font.setPointSizeF(this->font().pointSizeF());
  setFont(font);

  auto* frame = forms::Panel(this, QStringLiteral("fraBorder"));
  frame->setFrameShape(QFrame::Box);
  frame->setLineWidth(2);

  Image1 = forms::Label(frame, QString(), QStringLiteral("Image1"));
  Image3 = forms::Label(frame, QString(), QStringLiteral("Image3"));
  lblDoctor = forms::Bold(
      forms::Label(frame, QStringLiteral("List of Professional Fees of "), QStringLiteral("lblDoctor")), 1.15);
  lblDoctor->setWordWrap(true);
  lblPatient = forms::Label(frame, QString(), QStringLiteral("lblPatient"));
  lblPatient->hide();

  mshFlexDoctorsFee = forms::Make<controls::FlexGrid>(frame, QStringLiteral("mshFlexDoctorsFee"));
  mshFlexDoctorsFee->setSelectionMode(controls::flexSelectionByRow);
  mshFlexDoctorsFee->setFitCellsToText(true);
  mshFlexDoctorsFee->setMinimumSize(forms::TwipsToPixels(5600) + 24, 220);

  fraMessage = forms::Frame(frame, QStringLiteral("fraMessage"), QStringLiteral("Important Message"));
  lblMsg = forms::Label(fraMessage,
                        QStringLiteral("Double click the list to select the professional fee of the doctor or Use the "
                                       "arrow keys Up/Down to choose then press Enter Key....."),
                        QStringLiteral("lblMsg"));
  lblMsg->setWordWrap(true);
  auto* message = new QVBoxLayout(fraMessage);
  message->addWidget(lblMsg);

  cmdClose = forms::Button(frame, QStringLiteral("cmdClose"), QStringLiteral("Close"));

  auto* heading = new QHBoxLayout;
  heading->addWidget(Image1);
  heading->addWidget(lblDoctor, 1);
  heading->addWidget(Image3);
  auto* inside = new QVBoxLayout(frame);
  inside->addLayout(heading);
  inside->addWidget(mshFlexDoctorsFee, 1);
  inside->addWidget(fraMessage);
  inside->addLayout(forms::ButtonRow({cmdClose}));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  setMinimumWidth(forms::TwipsToPixels(5600) + 60);

  forms::On(mshFlexDoctorsFee, &controls::FlexGrid::DblClick, this, [this] { mshFlexDoctorsFee_DblClick(); });
  // Only Enter picks; the key code is set to 0 through the reference before the pick.
  forms::On(mshFlexDoctorsFee, &controls::FlexGrid::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    KeyAscii = 0;
    mshFlexDoctorsFee_DblClick();
  });
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { reject(); });
}

// Reads one constant per matching fee with a forward-only, read-only cursor; any first row means a
// fee exists, and the recordset is closed before the answer is returned.
bool frmDoctorsFee::SearchRecord() {
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(QStringLiteral("Select 1 ") + frmdoctorsfee::feesOf(DoctorCode), modGlobals::Conn(), ado::adOpenForwardOnly,
          ado::adLockReadOnly);
  const bool found = !rs.Eof();
  rs.Close();
  return found;
}

// Column 0 is a hidden fixed column and row 0 the headings; two rows are set so a blank data row
// stands even when the doctor has no fee.
void frmDoctorsFee::LoadDoctorFees() {
  controls::FlexGrid& list = *mshFlexDoctorsFee;
  list.setRedraw(false);
  list.Clear();
  list.setCols(3);
  list.setRows(2);
  list.setFixedRows(1);
  list.setFixedCols(1);
  list.setTextMatrix(0, 1, QStringLiteral("Description"));
  list.setTextMatrix(0, 2, QStringLiteral("Amount"));
  list.setColWidth(0, 0);
  list.setColWidth(1, 4000);
  list.setColWidth(2, 1000);
  list.setColAlignment(2, controls::flexAlignRightCenter);

  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(QStringLiteral("Select Description,Amount ") + frmdoctorsfee::feesOf(DoctorCode) +
              QStringLiteral(" Order By Description"),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  int row = 1;
  // Row 1 already exists, so only later records grow the grid: with three fees the rows grow to 4
  // and the loop ends with row 4, making any true.
  for (; !rs.Eof(); rs.MoveNext(), ++row) {
    if (row >= list.Rows()) list.setRows(row + 1);
    list.setTextMatrix(row, 1, forms::VbText(rs.value(QStringLiteral("Description"))));
    list.setTextMatrix(row, 2, forms::VbText(rs.value(QStringLiteral("Amount"))));
  }
  const bool any = row > 1;
  rs.Close();
  list.setRedraw(true);
  // An empty list is disabled; the blank-row check in mshFlexDoctorsFee_DblClick guards it as
  // well.
  list.setEnabled(any);
  // The first fee is current, so Enter at once picks the top description.
  list.setCurrentCell(1, 1);
  lblDoctor->setText(QStringLiteral("List of Professional Fees of ") + DoctorName);
}

void frmDoctorsFee::mshFlexDoctorsFee_DblClick() {
  const int row = mshFlexDoctorsFee->Row();
  // The blank row of an empty list is no fee.
  if (row < 1 || mshFlexDoctorsFee->TextMatrix(row, 1).isEmpty()) return;
  // SelectedDoctorFee is the amount parsed back from the grid's text; picked_ then tells the
  // caller this showing ended in a pick.
  SelectedDoctorFee = forms::Val(mshFlexDoctorsFee->TextMatrix(row, 2));
  picked_ = true;
  accept();
}

void frmDoctorsFee::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Cleared before loading, so a showing closed by Esc or Close reports no pick, whatever
  // SelectedDoctorFee still holds.
  picked_ = false;
  forms::Trapped([this] { LoadDoctorFees(); });
  forms::CenterOnScreen(*this);
  // Focus on the grid sends the arrow keys and Enter to the list.
  mshFlexDoctorsFee->setFocus();
}

void frmDoctorsFee::keyPressEvent(QKeyEvent* event) {
  // Enter belongs to the list (a pick), never to a default button.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  // Other keys go on to QDialog, whose Esc handling rejects the window.
  QDialog::keyPressEvent(event);
}
