#include "chargeentry/entrywindow.h"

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

bool EntryWindowParts::HasEntries() const {
  for (int r = 1; r < mshflexEntry->Rows(); ++r)
    if (entry_->QualifiedRow(r)) return true;
  return false;
}

void EntryWindowParts::MakePostedList(QWidget* window, const QString& caption, const QString& emptyText) {
  fraList = forms::Frame(window, QStringLiteral("fraList"), caption);
  mshflexList = forms::Make<controls::FlexGrid>(fraList, QStringLiteral("mshflexList"));
  controls::FitColumnsToGrid(*mshflexList);
  mshflexList->setEnabled(false);
  txtMessage = forms::TextBox(fraList, QStringLiteral("txtMessage"));
  txtMessage->setText(emptyText);
  txtMessage->setReadOnly(true);
  txtMessage->setAlignment(Qt::AlignCenter);
}

void EntryWindowParts::MakeListNote(QWidget* parent, const QString& note, std::vector<int> lineKey) {
  lblNote = forms::Label(parent, note, QStringLiteral("lblNote"));
  cmdOption.add(0, forms::Button(parent, {}, QStringLiteral("Reprint")));
  cmdOption.add(1, forms::Button(parent, {}, QStringLiteral("Revoke")));
  chosenLine = new controls::ChosenRow(
      *mshflexList,
      [this] {
        cmdOption(0)->setEnabled(false);
        cmdOption(1)->setEnabled(false);
      },
      std::move(lineKey));
}

void EntryWindowParts::LayOutListWithNote() {
  auto* listLayout = new QVBoxLayout(fraList);
  listLayout->addWidget(mshflexList, 1);
  listLayout->addWidget(txtMessage);
  auto* listButtons = new QHBoxLayout;
  listButtons->addWidget(lblNote, 1);
  listButtons->addWidget(cmdOption(0));
  listButtons->addWidget(cmdOption(1));
  listLayout->addLayout(listButtons);
}

}  // namespace charges
