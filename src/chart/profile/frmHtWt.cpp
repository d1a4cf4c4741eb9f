#include "chart/profile/frmHtWt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/profile/vitalsigns.h"
#include "chart/windows.h"
#include "core/modGlobals.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"
#include "platform/forms/widgets.h"

frmHtWt::frmHtWt() {
  setObjectName(QStringLiteral("frmHtWt"));
  setWindowTitle(QStringLiteral("Height and Weight Entry"));
  auto* v = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  g->setHorizontalSpacing(8);
  const std::pair<QString, QString> captions[] = {{QStringLiteral("Height"), QStringLiteral("cm.")},
                                                  {QStringLiteral("Weight"), QStringLiteral("kg.")}};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtHeight.add(i, forms::Make<QLineEdit>(this));
    box->setMaxLength(6);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 14);
    g->addWidget(forms::Label(this, captions[i].first), i, 0);
    g->addWidget(box, i, 1);
    g->addWidget(forms::Label(this, captions[i].second), i, 2);
    // Only the characters of a number; Enter too is dropped.
    forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, this, [](int& KeyAscii) {
      if (!chart::NumericEntryKey(KeyAscii)) KeyAscii = 0;
    });
  }
  g->setColumnStretch(3, 1);
  v->addLayout(g);
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("Save")));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("Exit")));
  v->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  setMinimumWidth(forms::TitleWidth(*this));
  QWidget::setTabOrder(txtHeight[0], txtHeight[1]);
  QWidget::setTabOrder(txtHeight[1], cmdOption[0]);
  QWidget::setTabOrder(cmdOption[0], cmdOption[1]);
  forms::DiscardApostrophe(this);
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

void frmHtWt::Form_Load(frmFinal& chart) {
  chart_ = &chart;
  txtHeight[0]->setText(chart.txtHt->text());
  txtHeight[1]->setText(chart.txtWt->text());
  txtHeight[0]->setFocus();
}

void frmHtWt::cmdOption_Click(int Index) {
  if (Index != 0) {
    forms::Unload(this);
    return;
  }
  if (!chart_) throw std::runtime_error("The chart of this height and weight is no longer open.");
  const QString height = txtHeight[0]->text();
  const QString weight = txtHeight[1]->text();
  {
    // A failed save leaves nothing behind and the header as it was; the boxes keep what was typed.
    ado::Transaction transaction(modGlobals::Conn());
    modGlobals::Conn().Execute(
        ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {chart_->txtId->text(), height, weight}));
    transaction.Commit();
  }
  forms::MsgBox(QStringLiteral("Data Successfully Saved! "));
  chart_->txtHt->setText(height);
  chart_->txtWt->setText(weight);
}

namespace chart {

void RegisterHeightAndWeightWindow() {
  forms::Set(windows::frmHtWt, [](frmFinal& chart, const HandOver&) {
    frmHtWt& window = forms::Form<frmHtWt>::instance();
    window.Form_Load(chart);
    forms::ShowModal(window);
  });
}

}  // namespace chart
