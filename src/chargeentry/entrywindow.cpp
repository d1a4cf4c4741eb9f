/*
 * Builds and lays out the parts shared by every entry window: the patient its header names,
 * whether its entry grid holds anything, and the posted list with its empty-list box, note and
 * Reprint and Revoke buttons. MakePostedList must come before MakeListNote and the layout calls,
 * which use fraList, mshflexList and txtMessage; HasEntries needs mshflexEntry and entry_ set by
 * the window.
 */
#include "chargeentry/entrywindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chargeentry/chargeentrygrid.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/gridfit.h"
#include "platform/forms/widgets.h"

namespace charges {

core::PatientNumbers EntryWindowParts::NamedPatient() const {
  // With either header box missing, the window names no patient.
  if (!txtId || !txtPno) return {};
  return {txtId->text(), txtPno->text()};
}

bool EntryWindowParts::HasEntries() const {
  // Rows are scanned from 1, and the first row ChargeEntryGrid qualifies is enough.
  for (int r = 1; r < mshflexEntry->Rows(); ++r)
    if (entry_->QualifiedRow(r)) return true;
  return false;
}

void EntryWindowParts::MakePostedList(QWidget* window, const QString& caption, const QString& emptyText) {
  fraList = forms::Frame(window, QStringLiteral("fraList"), caption);
  mshflexList = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("mshflexList"));
  controls::FitColumnsToGrid(*mshflexList);
  // The list starts disabled.
  mshflexList->setEnabled(false);
  txtMessage = forms::TextBox(fraList, QStringLiteral("txtMessage"));
  txtMessage->setText(emptyText);
  txtMessage->setReadOnly(true);
  txtMessage->setAlignment(Qt::AlignCenter);
  // Over the list it reads whole from its first word.
  txtMessage->setMinimumWidth(txtMessage->fontMetrics().horizontalAdvance(emptyText) + 40);
}

void EntryWindowParts::MakeListNote(QWidget* parent, const QString& note, std::vector<int> lineKey) {
  lblNote = forms::Label(parent, note, QStringLiteral("lblNote"));
  cmdOption.add(0, forms::Button(parent, {}, QStringLiteral("Reprint")));
  cmdOption.add(1, forms::Button(parent, {}, QStringLiteral("Revoke")));
  // The callback handed to ChosenRow turns off both Reprint and Revoke; an empty lineKey is passed
  // on as given.
  chosenLine = new controls::ChosenRow(
      *mshflexList,
      [this] {
        cmdOption(0)->setEnabled(false);
        cmdOption(1)->setEnabled(false);
      },
      std::move(lineKey));
}

QGridLayout* EntryWindowParts::LayOutPostedList() {
  auto* listLayout = new QGridLayout(fraList);
  // The box shows only while the list is empty: it stands over the list and
  // takes no room of its own, so the window is no taller without lines.
  listLayout->addWidget(mshflexList, 0, 0);
  // Both share cell (0, 0), the box centred over the list.
  listLayout->addWidget(txtMessage, 0, 0, Qt::AlignCenter);
  listLayout->setRowStretch(0, 1);
  return listLayout;
}

void EntryWindowParts::LayOutListWithNote() {
  QGridLayout* listLayout = LayOutPostedList();
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(lblNote, 1);
  listButtons->addWidget(cmdOption(0));
  listButtons->addWidget(cmdOption(1));
  // Row 1 of the list's layout puts the note and buttons under the list, the note taking the spare
  // width.
  listLayout->addLayout(listButtons, 1, 0);
}

}  // namespace charges
