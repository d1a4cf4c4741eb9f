#include "pharmacy/frmTranscriptionStatus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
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

// The admission's lines as the server lists them now: each line's status by
// its transcription number, and every line whole, to tell whether a
// revocation changed anything.
struct Listed {
  std::map<QString, QString> status;
  QStringList rows;
};

Listed ReadListed(const QString& admission) {
  Listed listed;
  auto rs = modGlobals::Conn().Execute(
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_TranscriptionStatus"), {admission.trimmed()}));
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList fields;
    for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->Fields(f).Value().toString().trimmed();
    // In the list's column order: the transcription number first, the status last.
    listed.status[fields.value(0)] = fields.value(6);
    listed.rows << fields.join(QLatin1Char('|'));
  }
  rs->Close();
  return listed;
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

  // A line is known by its transcription number, item and assessment number.
  chosen_ = new controls::ChosenRow(*MSHFlexAssess, [this] { cmdOption[0]->setEnabled(false); }, {1, 3, 5});
  cmdOption[0]->setEnabled(false);
  forms::On(MSHFlexAssess, &controls::FlexGrid::Click, this, [this] { MSHFlexAssess_Click(); });
  // The line double-clicked is hers, whatever row the reading left current.
  forms::On(MSHFlexAssess, &controls::FlexGrid::DblClick, this, [this] {
    if (chosen_->ChooseDoubleClicked()) Revoke();
  });
  cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) {
    if (Index == 0) forms::Trapped([this] { Revoke(); });
    if (Index == 1) close();
  });
}

void frmTranscriptionStatus::Load(const QString& admission) {
  admission_ = admission;
  // Opened again, it waits for a choice in the list as it is read now.
  chosen_->Forget();
  LoadList();
}

void frmTranscriptionStatus::LoadList() {
  chosen_->Refill([this] { Fill(); });
  MSHFlexAssess->setEnabled(HasLines());
  cmdOption[0]->setEnabled(HasLines() && chosen_->Holds());
}

bool frmTranscriptionStatus::HasLines() const {
  return MSHFlexAssess->Rows() >= 2 && !MSHFlexAssess->TextMatrix(1, 1).isEmpty();
}

void frmTranscriptionStatus::Fill() {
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
}

void frmTranscriptionStatus::MSHFlexAssess_Click() {
  chosen_->Choose();
  cmdOption[0]->setEnabled(HasLines() && chosen_->Holds());
}

void frmTranscriptionStatus::Revoke() {
  const int row = MSHFlexAssess->Row();
  if (!chosen_->Holds() || MSHFlexAssess->TextMatrix(row, 1).isEmpty()) return;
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
  const QString line = MSHFlexAssess->TextMatrix(row, 1).trimmed();
  try {
    // The list is read again below in any case.
    core::SaveOrReload(
        [&] {
          ado::Transaction revoke(modGlobals::Conn());
          // Decided on the line as the server shows it now, not as the list showed it.
          const Listed before = ReadListed(admission_);
          const auto now = before.status.find(line);
          if (now == before.status.end())
            throw core::ChangedMeanwhile(
                QStringLiteral("This transcription is no longer listed for the patient. Nothing was revoked."));
          if (now->second == QLatin1String("REVOKED"))
            throw core::ChangedMeanwhile(
                QStringLiteral("This transcription was already revoked at another workstation."));
          if (now->second.left(2) == QLatin1String("OR"))
            throw core::ChangedMeanwhile(
                QStringLiteral("The pharmacy has processed this transcription meanwhile: it "
                               "can no longer be revoked."));
          modGlobals::Conn().Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_RevokeTranscriptionNotes"),
                                                   {admission_.trimmed(), MSHFlexAssess->TextMatrix(row, 3).trimmed(),
                                                    MSHFlexAssess->TextMatrix(row, 5).trimmed()}));
          // A server that revokes nothing says nothing: the list tells.
          if (ReadListed(admission_).rows == before.rows)
            throw core::ChangedMeanwhile(
                QStringLiteral("This transcription was not revoked: the server found nothing "
                               "of it left to revoke. The list shows it as it stands now."));
          revoke.Commit();
        },
        [] {});
  } catch (const std::exception& error) {
    modGlobals::ShowErrorMessage(error);
  }
  // Revoked, refused or failed, Revoke waits for her next choice.
  chosen_->Forget();
  LoadList();
}
