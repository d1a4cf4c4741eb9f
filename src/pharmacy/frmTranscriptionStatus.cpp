#include "pharmacy/frmTranscriptionStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"
#include "platform/forms/widgets.h"

namespace frmtranscriptionstatus {
namespace {

const QString kStatusFormat =
    QStringLiteral(" |<TRANSNUM|^PATIENT NAME |<CODE|<DESCRIPTION|<ASSESS #|<AMOUNT|<STATUS");

// The code column is wide enough for a whole six-digit item code.
const int kStatusWidths[] = {1, 1000, 3500, 800, 2450, 1000, 1, 2000};

void layOutStatus(controls::FlexGrid* grid) {
  grid->Clear();
  grid->setCols(8);
  grid->setRows(2);
  grid->setFormatString(kStatusFormat);
  for (int c = 0; c < 8; ++c) grid->setColWidth(c, kStatusWidths[c]);
}

}  // namespace
}  // namespace frmtranscriptionstatus

using namespace frmtranscriptionstatus;

frmTranscriptionStatus::frmTranscriptionStatus() {
  setObjectName(QStringLiteral("frmTranscriptionStatus"));
  setWindowTitle(QStringLiteral("Transcription Status"));
  lblInstruction = forms::Bold(forms::Label(this, QStringLiteral("Double click the request to cancel/revoke."),
                                            QStringLiteral("lblInstruction")));
  MSHFlexAssess = forms::Make<controls::FlexGrid>(this, QStringLiteral("MSHFlexAssess"));
  MSHFlexAssess->setMinimumHeight(220);
  cmdOption.add(0, forms::Button(this, QString(), QStringLiteral("&Revoke")));
  cmdOption.add(1, forms::Button(this, QString(), QStringLiteral("&Close")));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblInstruction);
  layout->addWidget(MSHFlexAssess, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addLayout(forms::ButtonRow({cmdOption[0], cmdOption[1]}));
  layout->addLayout(buttons);
  resize(forms::TwipsToPixels(11600), forms::TwipsToPixels(5200));

  forms::On(MSHFlexAssess, &controls::FlexGrid::DblClick, this, [this] { Revoke(); });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) {
    if (Index == 0) forms::Trapped([this] { Revoke(); });
    if (Index == 1) close();
  });
}

void frmTranscriptionStatus::Load(const QString& admission) {
  admission_ = admission;
  LoadList();
}

void frmTranscriptionStatus::LoadList() {
  layOutStatus(MSHFlexAssess);
  try {
    auto rs = modGlobals::Conn().Execute(
        ado::ProcCall(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {admission_.trimmed()}));
    if (!rs->Eof()) {
      MSHFlexAssess->setDataSource(*rs);
      // The captions stay those of the list, whatever the fields are named.
      const QStringList captions = kStatusFormat.split(QLatin1Char('|'));
      for (int c = 0; c < 8; ++c) MSHFlexAssess->setTextMatrix(0, c, captions.value(c).mid(c ? 1 : 0));
      for (int c = 0; c < 8; ++c) MSHFlexAssess->setColWidth(c, kStatusWidths[c]);
    }
    rs->Close();
  } catch (const std::exception& error) {
    modGlobals::ShowErrorMessage(error);
  }
  const bool rows = MSHFlexAssess->Rows() >= 2 && !MSHFlexAssess->TextMatrix(1, 1).isEmpty();
  MSHFlexAssess->setEnabled(rows);
  cmdOption[0]->setEnabled(rows);
}

void frmTranscriptionStatus::Revoke() {
  const int row = MSHFlexAssess->Row();
  if (row < 1 || MSHFlexAssess->TextMatrix(row, 1).isEmpty()) return;
  const QString status = MSHFlexAssess->TextMatrix(row, 7).trimmed();
  if (status == QLatin1String("REVOKED")) {
    forms::MsgBox(QStringLiteral("Can't Revoke this Transcription! It is already been REVOKED."), forms::vbExclamation,
                  QStringLiteral("Notification"));
    return;
  }
  if (status.left(2) == QLatin1String("OR")) {
    forms::MsgBox(QStringLiteral("Can't Revoke this Transcription! It is already been PROCESSED BY the PHARMACY."),
                  forms::vbExclamation, QStringLiteral("Notification"));
    return;
  }
  if (forms::MsgBox(QStringLiteral("Are you sure to revoke this transcription?"), forms::vbYesNo | forms::vbQuestion,
                    QStringLiteral("Confirmation")) != forms::vbYes)
    return;
  try {
    modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                                             {admission_.trimmed(), MSHFlexAssess->TextMatrix(row, 3).trimmed(),
                                              MSHFlexAssess->TextMatrix(row, 5).trimmed()}));
  } catch (const std::exception& error) {
    modGlobals::ShowErrorMessage(error);
  }
  LoadList();
}
