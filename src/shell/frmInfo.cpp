/*
 * Fills the patient information window from the patient list's current row. The row index comes
 * from modGlobals::PatientListRow, and the cells come from the list's grid. The room comes from
 * the shared search component's admission, or is "ER/OPD" for the out-patient list. The read runs
 * at construction and again on every showing.
 */
#include "shell/frmInfo.h"

#include <QGridLayout>
#include <QShowEvent>

#include "components/patientsearch.h"
#include "core/modGlobals.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "shell/frmSearch.h"

frmInfo::frmInfo() {
  setObjectName(QStringLiteral("frmInfo"));
  setWindowTitle(QStringLiteral("Patient Information"));
  auto* grid = new QGridLayout(this);
  lblPatient = new QLabel;
  lblPatient->setObjectName(QStringLiteral("lblPatient"));
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSize(12);
  courier.setBold(true);
  lblPatient->setFont(courier);
  grid->addWidget(lblPatient, 0, 0, 1, 2);
  const char* const captions[] = {"Hospital Number", "Admission Number", "Admission Date ", "Room Number"};
  for (int i = 0; i < 4; ++i) {
    lblHopital.add(i, new QLabel(QString::fromLatin1(captions[i])));
    lblInfo.add(i, new QLabel);
    lblInfo(i)->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(lblHopital(i), i + 1, 0);
    grid->addWidget(lblInfo(i), i + 1, 1);
  }
  grid->setColumnMinimumWidth(1, 220);
  Form_Load();
}

void frmInfo::Form_Load() {
  frmSearch* list = forms::Form<frmSearch>::loaded();
  // With no loaded patient list, the labels keep the text they had.
  if (!list) return;
  const controls::FlexGrid& g = *list->mshflexList;
  const int row = modGlobals::PatientListRow;
  // A row outside the grid, or a grid of fewer than five columns, also leaves the labels
  // unchanged; columns 1 to 4 are read below.
  if (row < 0 || row >= g.Rows() || g.Cols() < 5) return;
  lblInfo(0)->setText(g.TextMatrix(row, 1));
  lblInfo(1)->setText(g.TextMatrix(row, 2));
  lblPatient->setText(g.TextMatrix(row, 3));
  lblInfo(2)->setText(forms::Format(g.TextMatrix(row, 4), QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")));
  // Only the in-patient list has a room, taken from the admission the search component holds;
  // empty when there is no component.
  if (list->InPatientList())
    lblInfo(3)->setText(modGlobals::PatientSearch ? QString(modGlobals::PatientSearch->Admission.Room) : QString());
  else
    lblInfo(3)->setText(QStringLiteral("ER/OPD"));
}

void frmInfo::showEvent(QShowEvent* event) {
  Form_Load();
  QDialog::showEvent(event);
}

namespace shell {
void ShowPatientInfo() { forms::ShowModal(forms::Form<frmInfo>::instance()); }
}  // namespace shell
