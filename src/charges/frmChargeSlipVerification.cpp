/*
 * Edits the station's charge slip counter held in STATION..tbRRChargeSlip. Every show or
 * activation reloads the box from the first row of the table and the station labels from the
 * shared globals. SetNextChargeSlip is reached by Enter in the box or by Save (lblExit_Click index
 * 1). It steps the typed number up while "C" + number + "R" is already a reference, writing each
 * step back through the recordset, then stores the final number with an UPDATE and announces it.
 * Save closes the dialog only when that worked.
 */
#include "charges/frmChargeSlipVerification.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/lookups_charge.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/listview.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace frmchargeslipverification {
namespace {

// Every row is selected; readCounter and SetNextChargeSlip use only the first.
const QString kCounter = QStringLiteral("Select * from STATION..tbRRChargeSlip ");

// The counter as the box shows it.
QString counterText(const QVariant& value) { return forms::VbText(value).trimmed(); }

// The sequence number a typed text stands for: its leading number, whole, as
// the counter's column holds it.
qint64 sequenceOf(const QString& text) { return qint64(forms::Val(text.trimmed())); }

}  // namespace
}  // namespace frmchargeslipverification

frmChargeSlipVerification::frmChargeSlipVerification() : LabelDialog(QStringLiteral("frmChargeSlipVerification")) {
  setWindowTitle(QStringLiteral("Charge Slip Sequence Number"));
  QWidget* face = body()->parentWidget();
  lblHeading =
      forms::Bold(forms::Label(face, QStringLiteral("Charge Slip Sequence Number"), QStringLiteral("lblHeading")), 1.4);
  addHeading(lblHeading);

  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  g->addWidget(lblInfo.add(0, forms::Label(face, QStringLiteral("Charge Slip #"))), 0, 0);
  g->addWidget(lblInfo.add(1, forms::Label(face, QStringLiteral("Nurse Station"))), 1, 0);
  txtChargeSlip = forms::TextBox(face, QStringLiteral("txtChargeSlip"));
  txtChargeSlip->setMaxLength(15);
  // Wide enough for fifteen zeros, matching the 15-character limit, plus 16 pixels.
  txtChargeSlip->setFixedWidth(txtChargeSlip->fontMetrics().horizontalAdvance(QStringLiteral("000000000000000")) + 16);
  g->addWidget(txtChargeSlip, 0, 1, Qt::AlignLeft);
  auto* station = new QHBoxLayout;
  station->setSpacing(6);
  QLabel* code = lblStation.add(0, forms::Bold(forms::Label(face, QString())));
  QLabel* name = lblStation.add(1, forms::Bold(forms::Label(face, QString())));
  for (QLabel* l : {code, name}) {
    forms::ValueBox(l);
    l->setMinimumHeight(txtChargeSlip->sizeHint().height());
  }
  code->setMinimumWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 8);
  name->setMinimumWidth(name->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 24);
  imgSearch = forms::Label(face, QStringLiteral("..."), QStringLiteral("imgSearch"));
  imgSearch->setToolTip(QStringLiteral("Search"));
  imgSearch->setEnabled(false);
  station->addWidget(code);
  station->addWidget(name, 1);
  station->addWidget(imgSearch);
  g->addLayout(station, 1, 1);
  g->setColumnStretch(1, 1);
  body()->addLayout(g);
  body()->addLayout(Commands(QStringLiteral("Close"), QStringLiteral("Save")));

  forms::DiscardApostrophe(this);
  forms::On(forms::KeyEvents::of(txtChargeSlip), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    // ASCII 46 to 57 are ".", "/" and the digits, 8 is Backspace and 0 is a key already cancelled;
    // these pass unchanged.
    if ((KeyAscii >= 46 && KeyAscii <= 57) || KeyAscii == 8 || KeyAscii == 0) return;
    const bool enter = KeyAscii == forms::vbKeyReturn;
    KeyAscii = 0;
    // Only Enter sets the counter; a stray key is dropped and sets nothing.
    if (enter) SetNextChargeSlip();
  });
}

bool frmChargeSlipVerification::event(QEvent* e) {
  // The base class handles the event first and its result is returned unchanged; the reload only
  // rides along.
  const bool handled = LabelDialog::event(e);
  // Shown, or active again: the counter as it is stored now.
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) Form_Activate();
  return handled;
}

void frmChargeSlipVerification::Form_Activate() {
  forms::Trapped([this] {
    readCounter();
    lblStation(0)->setText(modGlobals::StationCode);
    lblStation(1)->setText(modGlobals::StationName);
    imgSearch->setEnabled(false);
  });
}

void frmChargeSlipVerification::readCounter() {
  ado::Recordset rs;
  rs.Open(frmchargeslipverification::kCounter, modGlobals::Conn(), ado::adOpenDynamic, ado::adLockOptimistic);
  // With no row, the box keeps whatever it held.
  if (!rs.Eof()) txtChargeSlip->setText(frmchargeslipverification::counterText(rs.value(QStringLiteral("Chargeslip"))));
  rs.Close();
}

bool frmChargeSlipVerification::SetNextChargeSlip() {
  bool set = false;
  forms::Trapped([&] {
    ado::Connection& conn = modGlobals::Conn();
    // The reference is built from the trimmed text as typed, so a leading zero stays in it.
    // Example: box "100" with C100R and C101R in use writes 101, then 102, and stops at the free
    // C102R.
    while (core::RefNumExists(QStringLiteral("C") + txtChargeSlip->text().trimmed() + QStringLiteral("R"))) {
      ado::Recordset rs;
      rs.Open(frmchargeslipverification::kCounter, conn, ado::adOpenDynamic, ado::adLockOptimistic);
      if (rs.Eof()) {
        rs.Close();
        break;
      }
      // sequenceOf truncates, so "12.9" steps to 13, since qint64(12.9) is 12.
      rs.Fields(QStringLiteral("Chargeslip")) = frmchargeslipverification::sequenceOf(txtChargeSlip->text()) + 1;
      rs.Update();
      // The box is reread from the field, so the next check uses the stored form of the number.
      txtChargeSlip->setText(frmchargeslipverification::counterText(rs.value(QStringLiteral("Chargeslip"))));
      rs.Close();
    }
    qint64 written = 0;
    // Written once more even when the loop made no step, so a typed number with no clash still
    // becomes the counter; written receives the rows changed.
    conn.Execute(QStringLiteral("Update Station..tbRRChargeSlip Set ChargeSlip =") +
                     QString::number(frmchargeslipverification::sequenceOf(txtChargeSlip->text())) +
                     QStringLiteral(";"),
                 &written);
    // Without a counter row there is nothing the number could be kept in.
    if (written <= 0) {
      forms::MsgBox(QStringLiteral("The station has no charge slip counter. Nothing was changed."),
                    forms::vbExclamation, QStringLiteral("Message"));
      // Returns from the lambda only; set stays false and Save leaves the dialog open.
      return;
    }
    forms::MsgBox(QStringLiteral("Available Charge Slip Number : ") + txtChargeSlip->text().trimmed(),
                  forms::vbInformation, QStringLiteral("Message"));
    set = true;
  });
  return set;
}

void frmChargeSlipVerification::lblExit_Click(int Index) {
  if (Index == 1) {
    // Any other index does nothing.
    if (SetNextChargeSlip()) accept();
  } else if (Index == 0) {
    reject();
  }
}
