/*
 * Asks for an admission's admitting diagnosis, chief complaints and diet, then writes them to the
 * stored patient history and onto the open chart. ShowCheckData loads the single window from a
 * chart and shows it modally, and Form_Load fills the boxes from the refreshed admission history.
 * The diet is picked through the shared code search. Save checks that the stored record is
 * unchanged, writes everything in one transaction and copies the new values onto the chart.
 */
#include "chart/profile/frmCheckData.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "chart/frmFinal.h"
#include "chart/profile/components.h"
#include "chart/profile/profile.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/controls/textarea.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

// Boxes 0 and 1 of txtEntry hold the diagnosis and the complaints. txtDiet 0 is the typed diet
// name, and txtDiet 1 is the read-only code that a lookup fills and the focus never reaches.
frmCheckData::frmCheckData() {
  setObjectName(QStringLiteral("frmCheckData"));
  setWindowTitle(QStringLiteral("Please Enter the Missing Information"));
  auto* v = new QVBoxLayout(this);
  const QString captions[] = {QStringLiteral("Admitting Diagnosis"), QStringLiteral("Chief Complaints")};
  for (int i = 0; i < 2; ++i) {
    QGroupBox* frame = fraEntry.add(i, forms::Frame(this, {}, captions[i]));
    auto* fv = new QVBoxLayout(frame);
    controls::TextArea* box = txtEntry.add(i, forms::Make<controls::TextArea>(frame));
    box->setMinimumHeight(box->heightForLines(3));
    fv->addWidget(box);
    v->addWidget(frame, 1);
  }
  fraDiet = forms::Frame(this, QStringLiteral("fraDiet"), QStringLiteral("Diet Name"));
  auto* dh = new QHBoxLayout(fraDiet);
  txtDiet.add(0, forms::Make<QLineEdit>(fraDiet));
  cmdDiet = forms::Button(fraDiet, QStringLiteral("cmdDiet"), QStringLiteral("..."));
  cmdDiet->setFixedWidth(cmdDiet->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  txtDiet.add(1, forms::Make<QLineEdit>(fraDiet));
  txtDiet[1]->setReadOnly(true);
  txtDiet[1]->setFocusPolicy(Qt::NoFocus);
  txtDiet[1]->setFixedWidth(txtDiet[1]->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 12);
  dh->addWidget(txtDiet[0], 1);
  dh->addWidget(cmdDiet);
  dh->addWidget(txtDiet[1]);
  v->addWidget(fraDiet);
  cmdOption.add(0, forms::Button(this, {}, QStringLiteral("&Save")));
  cmdOption.add(1, forms::Button(this, {}, QStringLiteral("&Close")));
  v->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  resize(forms::TwipsToPixels(6600), forms::TwipsToPixels(5400));

  // The tab order follows the visual order and leaves out the diet code box.
  QWidget::setTabOrder(txtEntry[0], txtEntry[1]);
  QWidget::setTabOrder(txtEntry[1], txtDiet[0]);
  QWidget::setTabOrder(txtDiet[0], cmdDiet);
  QWidget::setTabOrder(cmdDiet, cmdOption[0]);
  QWidget::setTabOrder(cmdOption[0], cmdOption[1]);

  // The apostrophe never reaches a box of the window.
  forms::DiscardApostrophe(this);
  forms::On(cmdDiet, &QPushButton::clicked, this, [this] { cmdDiet_Click(); });
  for (int i : {0, 1}) {
    forms::On(forms::KeyEvents::of(txtDiet[i]), &forms::KeyEvents::KeyPress, this,
              [this, i](int& KeyAscii) { txtDiet_KeyPress(i, KeyAscii); });
  }
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
}

// Must run before each showing: it keeps the chart that the save writes to, and it refreshes the
// admission first so the boxes show what is stored now.
void frmCheckData::Form_Load(frmFinal& chart) {
  chart_ = &chart;
  PatientSearchComponent& search = core::SharedPatientSearch();
  search.Admission.Refresh();
  const patientsearch::HistoryInfo& history = search.Admission.History;
  txtEntry[0]->setText(history.AdmittingDiagnosis);
  txtEntry[1]->setText(history.ChiefComplaint);
  // An out-patient's texts are the visit's, which the save does not write.
  shown_ = core::IsOutPatientNumber(chart.txtId->text())
               ? core::StoredRecord()
               : chart::AdmissionTextsShown(chart.txtId->text(), history.AdmittingDiagnosis, history.ChiefComplaint);
  txtDiet[0]->setText(chart.txtAdiet->text());
  // Cleared on every load, so the code a save sends is the one a lookup made in this opening, or
  // empty.
  txtDiet[1]->clear();
  txtEntry[0]->setFocus();
}

// Esc closes the window as "&Close" does: unloaded, so the next opening starts from the admission again.
void frmCheckData::reject() {
  QDialog::reject();
  forms::Unload(this);
}

void frmCheckData::cmdDiet_Click() {
  CodeSearchComponent& search = chart::SharedCodeSearch();
  // A search left without a pick returns false and leaves both diet boxes as they were.
  if (!search.SearchListing(txtDiet[0]->text(), codesearch::Diets)) return;
  txtDiet[0]->setText(search.DietRecord.Diet);
  txtDiet[1]->setText(search.DietRecord.ResultCode);
}

void frmCheckData::txtDiet_KeyPress(int Index, int& KeyAscii) {
  // Only the diet name box reacts. Return runs the lookup instead of typing, and any other key
  // goes through AllUppers, which may change KeyAscii.
  if (Index != 0) return;
  if (KeyAscii == forms::vbKeyReturn) {
    cmdDiet_Click();
    return;
  }
  chart::SharedKeyFilter().AllUppers(KeyAscii);
}

void frmCheckData::cmdOption_Click(int Index) {
  if (Index == 0)
    save();
  else
    forms::Unload(this);
}

void frmCheckData::save() {
  // A blank diet name is refused before anything is checked; the diagnosis and complaints may be
  // left blank.
  if (txtDiet[0]->text().isEmpty()) {
    forms::MsgBox(QStringLiteral("Can't save a blank diet!"), forms::vbExclamation, QStringLiteral("Notification"));
    return;
  }
  if (!chart_) throw std::runtime_error("The chart of this admission is no longer open.");
  // Read once, so the history written and the chart boxes set afterwards hold the same text.
  const QString diagnosis = txtEntry[0]->text();
  const QString complaint = txtEntry[1]->text();
  ado::Connection& conn = modGlobals::Conn();
  const bool saved = core::SaveOrReload(
      [&] {
        // A failure leaves nothing written, the chart as it was and the window open with what was typed.
        ado::Transaction transaction(conn);
        // Compared with what Form_Load recorded, inside the transaction and before the update, so
        // a change stored since the window opened refuses the save.
        shown_.CheckUnchanged(conn, QStringLiteral("The admitting diagnosis and chief complaint record of this patient"),
                              QStringLiteral("Nothing was saved: what you typed is still in the boxes. Close this "
                                             "window and open it again to see them as they are stored now."));
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_UpdatePatientHistory"),
                                   {chart_->txtId->text(), txtDiet[1]->text(), diagnosis, complaint}));
        transaction.Commit();
      },
      [] {});
  if (!saved) return;
  // Reached only after a commit. The diagnosis fills both txtADMDiagnosis and txtDiagnosis, and
  // the chart takes the diet name, not its code.
  chart_->txtADMDiagnosis->setText(diagnosis);
  chart_->txtDiagnosis->setText(diagnosis);
  chart_->txtChiefComplaints->setText(complaint);
  chart::ShowAdmissionTexts(*chart_, diagnosis, complaint);
  chart_->txtAdiet->setText(txtDiet[0]->text());
  forms::Unload(this);
}

namespace chart {

void ShowCheckData(frmFinal& chart) {
  // The one instance is loaded from the given chart before every modal showing.
  frmCheckData& window = forms::Form<frmCheckData>::instance();
  window.Form_Load(chart);
  forms::ShowModal(window);
}

}  // namespace chart
