#include "chart/profile/frmHtWt.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/frmFinal.h"
#include "chart/profile/vitalsigns.h"
#include "chart/windows.h"
#include "core/meanwhile.h"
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

namespace {

// The admission's height and weight as the header shows them: one row, a
// missing history row as two empty texts.
core::StoredRecord::Source heightAndWeightOf(const QString& admission) {
  return {.select = QStringLiteral("SELECT ISNULL(MAX(Height),'') AS Height, ISNULL(MAX(Weight),'') AS Weight "
                                   "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
          .values = {admission.trimmed()}};
}

}  // namespace

core::StoredRecord chart::HeightAndWeightShown(const QString& admission, const QString& height, const QString& weight) {
  return core::StoredRecord::Shown(heightAndWeightOf(admission), {QStringLiteral("Height"), QStringLiteral("Weight")},
                                   {height, weight});
}

void frmHtWt::Form_Load(frmFinal& chart) {
  chart_ = &chart;
  txtHeight[0]->setText(chart.txtHt->text());
  txtHeight[1]->setText(chart.txtWt->text());
  // As the header loaded them; a header that could not load its admission
  // leaves nothing to compare, and the server's own refusal speaks.
  shown_ = chart.HeightWeightRecord;
  txtHeight[0]->setFocus();
}

void frmHtWt::cmdOption_Click(int Index) {
  if (Index != 0) {
    forms::Unload(this);
    return;
  }
  if (!chart_) throw std::runtime_error("The chart of this height and weight is no longer open.");
  // The boxes take the characters of a number, not only numbers ("1.2.3",
  // "."): such a text would stand in the patient's record as her height or
  // weight. An empty box may still be saved.
  const QString names[] = {QStringLiteral("height"), QStringLiteral("weight")};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = txtHeight[i];
    if (box->text().trimmed().isEmpty() || chart::IsVitalNumber(box->text())) continue;
    // Her keys in the box as the refusal comes up and after it, its text
    // chosen so that what she types next replaces it.
    box->setFocus();
    box->selectAll();
    forms::MsgBox(QStringLiteral("The %1 is not a number.").arg(names[i]), forms::vbInformation,
                  QStringLiteral("Notification"));
    box->setFocus();
    box->selectAll();
    return;
  }
  const QString height = txtHeight[0]->text();
  const QString weight = txtHeight[1]->text();
  const QString admission = chart_->txtId->text();
  const bool saved = core::SaveOrReload(
      [&] {
        // A failed save leaves nothing behind and the header as it was; the boxes keep what was typed.
        ado::Transaction transaction(modGlobals::Conn());
        shown_.CheckUnchanged(modGlobals::Conn(), QStringLiteral("The height and weight record of this patient"),
                              QStringLiteral("Nothing was saved: what you typed is still in the boxes, and the chart "
                                             "now shows the height and weight as they are stored. Exit and open "
                                             "this window again to change them."));
        modGlobals::Conn().Execute(
            ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT"), {admission, height, weight}));
        transaction.Commit();
      },
      [&] {
        // The header shows what is stored; the boxes keep what she typed.
        const core::StoredRecord::Source stored = heightAndWeightOf(admission);
        ado::RecordsetPtr rs = modGlobals::Conn().Execute(stored.select, stored.values);
        if (rs->Eof() || !chart_) return;
        const QString storedHeight = rs->value(QStringLiteral("Height")).toString();
        const QString storedWeight = rs->value(QStringLiteral("Weight")).toString();
        chart_->txtHt->setText(storedHeight);
        chart_->txtWt->setText(storedWeight);
        chart_->HeightWeightRecord = chart::HeightAndWeightShown(admission, storedHeight, storedWeight);
      });
  if (!saved) return;
  shown_ = chart::HeightAndWeightShown(admission, height, weight);
  chart_->HeightWeightRecord = shown_;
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
