/*
 * A read-only window of five money figures. The setters only store numbers, and each showing
 * formats them into the boxes, so a figure set while the window is open appears only at its next
 * showing.
 */
#include "chargeentry/frmCdfViewing.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/forms/format.h"
#include "platform/forms/toolkit.h"

namespace charges {
// The part after the semicolon is used for negatives, which show in parentheses with no minus
// sign.
QString CdfAmountText(double value) { return forms::Format(value, QStringLiteral("#,##0.00;(#,##0.00)")); }
}  // namespace charges

frmCdfViewing::frmCdfViewing() {
  setObjectName(QStringLiteral("frmCdfViewing"));
  setWindowTitle(QStringLiteral("CDF"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
  setModal(true);

  lblHeading = forms::Bold(forms::Label(this, QStringLiteral("CDF Details"), QStringLiteral("lblHeading")), 1.3);
  auto* g = new QGridLayout;
  auto box = [&](int row, const char* caption, const char* name) {
    QLineEdit* b = forms::LabelledBox(this, g, row, 0, QString::fromLatin1(caption), QString::fromLatin1(name));
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
    // Each box is at least as wide as the text "(999,999,999.00)" plus 16 pixels, so figures up to
    // that size show whole.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("(999,999,999.00)")) + 16);
    return b;
  };
  txtHospBill = box(0, "Hospital Bill :", "txtHospBill");
  txtTotalCDF = box(1, "Total CDF :", "txtTotalCDF");
  txtPaidCDF = box(2, "Utilized CDF :", "txtPaidCDF");
  txtCDFBalance = box(3, "CDF Balance :", "txtCDFBalance");
  txtNetHospBill = box(4, "Net Hosp. Bill After CDF :", "txtNetHospBill");
  cmdClose = forms::Button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));

  auto* v = new QVBoxLayout(this);
  v->addWidget(lblHeading);
  v->addLayout(g);
  v->addLayout(forms::ButtonRow({cmdClose}));
  // The fixed-size constraint holds the window at its layout's size hint, so the boxes cannot be
  // stretched.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  forms::On(cmdClose, &QPushButton::clicked, this, [this] { accept(); });
}

void frmCdfViewing::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  txtHospBill->setText(charges::CdfAmountText(hospBill_));
  txtTotalCDF->setText(charges::CdfAmountText(totalCDF_));
  txtPaidCDF->setText(charges::CdfAmountText(paidCDF_));
  txtCDFBalance->setText(charges::CdfAmountText(cdfBalance_));
  txtNetHospBill->setText(charges::CdfAmountText(netHospBill_));
  forms::CenterOnScreen(*this);
}
