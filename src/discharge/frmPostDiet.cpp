/*
 * Implements the Post New Diet window. The constructor lays out the old diet, the new diet with
 * its list button, a hidden code box, the remarks and the extra-meal tick, and wires the buttons
 * and the Enter key. Form_Load runs once on first show and calls ShowStoredDiet, which reads the
 * stored diet into the boxes and records shown_ and OldRemarks. SearchDiet fills the new diet, its
 * code and its remarks from the diet listing. SaveNewDiet validates the user and, in one
 * transaction, checks shown_, posts the diet and writes the station log; on a refusal it reloads
 * the stored diet but keeps the nurse's pick and remarks.
 */
#include "discharge/frmPostDiet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "chart/actions.h"
#include "chart/frmFinal.h"
#include "components/codesearch.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "discharge/shared.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace discharge {

// Joins the four texts with tag prefixes and single spaces and no quoting. For example, old
// "Soft", old remarks "", new "NPO" and new remarks "after 8" give "OLDDIET:Soft OLDREMARKS:
// NEWDIET:NPO NEWREMARKS:after 8".
QString DietLogText(const QString& oldDiet, const QString& oldRemarks, const QString& newDiet,
                    const QString& newRemarks) {
  return QStringLiteral("OLDDIET:") + oldDiet + QStringLiteral(" ") + QStringLiteral("OLDREMARKS:") + oldRemarks +
         QStringLiteral(" ") + QStringLiteral("NEWDIET:") + newDiet + QStringLiteral(" ") +
         QStringLiteral("NEWREMARKS:") + newRemarks;
}

namespace {

// The admission's diet as stored, with the catalogue's name for it; who
// ordered it and when, where the latest diet order is the one stored.
core::StoredRecord::Source StoredDiet(const QString& admission) {
  // ISNULL on both sides lets null and empty remarks match each other. An order therefore counts
  // only if its code and remarks equal the patient row's, and TransDate DESC picks the newest such
  // order.
  return {.select = QStringLiteral("SELECT P.DietID, P.DietRemarks, D.Diet FROM PATIENT_DATA..tbPatient2 P "
                                   "LEFT OUTER JOIN BUILD_FILE..tbCoDiet D ON D.DietID = P.DietID WHERE P.IDNum = ?"),
          .values = {admission.trimmed()},
          .changedBy = QStringLiteral("ChangedBy"),
          .changedOn = QStringLiteral("ChangedOn"),
          .latestChange = QStringLiteral(
              "SELECT TOP 1 O.OrderedBy AS ChangedBy, O.OrderDate AS ChangedOn FROM STATION..tbNurseDietOrder O "
              "INNER JOIN PATIENT_DATA..tbPatient2 P ON P.IDNum = O.IDNum AND P.DietID = O.DietID "
              "AND ISNULL(P.DietRemarks,'') = ISNULL(O.DietRemarks,'') WHERE O.IDNum = ? ORDER BY O.TransDate DESC")};
}

// What a refusal says after the change: the diet now ordered.
QString NowOrdered(const ado::Recordset& now) {
  // With no row, the name and the code are both empty.
  const QString name = now.Eof() ? QString() : forms::VbText(now.value(QStringLiteral("Diet"))).trimmed();
  const QString code = now.Eof() ? QString() : forms::VbText(now.value(QStringLiteral("DietID"))).trimmed();
  // A code missing from the catalogue leaves the left-joined name null, so the code is shown in
  // its place.
  const QString ordered = name.isEmpty() ? code : name;
  // An empty name and an empty code give the no-diet sentence. Either way, the fixed tail tells
  // the nurse that nothing was written.
  return (ordered.isEmpty() ? QStringLiteral("No diet is ordered now.") : ordered + QStringLiteral(" is now ordered.")) +
         QStringLiteral(" Nothing was saved: Old Diet now shows the diet as it is stored, and your new diet and "
                        "remarks are still in their boxes. Save again to post them over it.");
}

}  // namespace

}  // namespace discharge

frmPostDiet::frmPostDiet() {
  setObjectName(QStringLiteral("frmPostDiet"));
  setWindowTitle(QStringLiteral("Post New Diet"));
  setModal(true);

  auto* grid = new QGridLayout;
  txtOldDiet = forms::LabelledBox(this, grid, 0, 0, QStringLiteral("Old Diet"), QStringLiteral("txtOldDiet"));
  txtOldDiet->setReadOnly(true);
  // Display only, and with no focus, so tabbing passes over it.
  txtOldDiet->setFocusPolicy(Qt::NoFocus);

  txtNewDiet = forms::TextBox(this, QStringLiteral("txtNewDiet"));
  cmdSearchDiet = forms::Button(this, QStringLiteral("cmdSearchDiet"), QStringLiteral("..."));
  // The width is the text width of "..." plus 24 pixels.
  cmdSearchDiet->setFixedWidth(cmdSearchDiet->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
  auto* newDiet = new QHBoxLayout;
  newDiet->setSpacing(2);
  newDiet->addWidget(txtNewDiet, 1);
  newDiet->addWidget(cmdSearchDiet);
  grid->addWidget(forms::Label(this, QStringLiteral("New Diet")), 1, 0, Qt::AlignRight);
  grid->addLayout(newDiet, 1, 1);

  txtDietCode = forms::TextBox(this, QStringLiteral("txtDietCode"));
  txtDietCode->setReadOnly(true);
  // The code carries the picked diet from the lookup to the save; SaveNewDiet treats an empty code
  // as no diet picked.
  txtDietCode->setVisible(false);

  txtRemarks = discharge::TextArea(this, QStringLiteral("txtRemarks"), 4);
  forms::AddLabelled(grid, 2, 0, QStringLiteral("Remarks"), txtRemarks)->setAlignment(Qt::AlignRight | Qt::AlignTop);

  chkExtraMeal = forms::Make<QCheckBox>(this, QStringLiteral("chkExtraMeal"));
  chkExtraMeal->setText(QStringLiteral("Extra Meal"));
  grid->addWidget(chkExtraMeal, 3, 1);
  grid->setColumnStretch(1, 1);
  // Column 1 is at least thirty widths of 'M' in the new diet box's font.
  grid->setColumnMinimumWidth(1, txtNewDiet->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 30);

  Command1.add(0, forms::Button(this, {}, QStringLiteral("Save New diet")));
  Command1.add(1, forms::Button(this, {}, QStringLiteral("Cancel")));

  auto* outer = new QVBoxLayout(this);
  outer->addLayout(grid);
  outer->addLayout(forms::ButtonRow({Command1(0), Command1(1)}));
  // Fixed at the size the layout asks for, so the window cannot be resized.
  setFixedSize(sizeHint());

  forms::On(cmdSearchDiet, &QPushButton::clicked, this, [this] { cmdSearchDiet_Click(); });
  Command1.onEach(&QPushButton::clicked, this, [this](int Index) { Command1_Click(Index); });
  // Enter looks the typed diet up; letters arrive in capitals.
  discharge::UpperCaseKeys(txtNewDiet);
  forms::On(forms::KeyEvents::of(txtNewDiet), &forms::KeyEvents::KeyPress, this, [this](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Clearing KeyAscii consumes the Enter; the typed text then becomes the search text.
    KeyAscii = 0;
    SearchDiet(txtNewDiet->text());
  });
  // The window previews keys: the apostrophe never arrives.
  forms::DiscardApostrophe(this);
}

// Empty when no chart is set or the chart window is gone, because the QPointer then reads null.
QString frmPostDiet::admissionNumber() const { return Chart ? Chart->txtId->text() : QString(); }

void frmPostDiet::Form_Load() {
  // The base dialog runs Form_Load inside forms::Trapped, so this throw is reported while the
  // window stays open.
  if (!Chart) throw std::runtime_error("The diet change needs the patient's chart.");
  ShowStoredDiet();
}

void frmPostDiet::ShowStoredDiet() {
  // The name comes from chart::ReadDietName for the admission, not from the chart header's text.
  txtOldDiet->setText(chart::ReadDietName(admissionNumber()));
  // With no stored row, the code and remarks are emptied so that nothing from an earlier load or
  // pick stays.
  if (!LoadCurrentDiet()) {
    txtDietCode->clear();
    txtRemarks->clear();
  }
  // Taken right after loading, so the log gets the remarks as stored and not as later typed.
  OldRemarks = txtRemarks->toPlainText();
}

bool frmPostDiet::LoadCurrentDiet() {
  ado::Recordset rs;
  rs.Open(QStringLiteral("Select DietID,DietRemarks from PATIENT_DATA..tbPatient2 where idnum = ") +
              ado::Quote(admissionNumber().trimmed()),
          modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
  // shown_ is built from this recordset and the StoredDiet source; SaveNewDiet's CheckUnchanged
  // compares the server against it.
  shown_ = core::StoredRecord::Loaded(discharge::StoredDiet(admissionNumber()), rs);
  const bool found = !rs.Eof();
  if (found) {
    txtDietCode->setText(forms::VbText(rs.value(QStringLiteral("DietID"))));
    txtRemarks->setPlainText(forms::VbText(rs.value(QStringLiteral("DietRemarks"))));
  }
  rs.Close();
  return found;
}

void frmPostDiet::SearchDiet(const QString& text) {
  CodeSearchComponent& codes = discharge::Codes();
  // When SearchListing returns false, all three boxes keep what they held.
  if (!codes.SearchListing(text, codesearch::Diets)) return;
  txtNewDiet->setText(codes.DietRecord.Diet);
  txtDietCode->setText(codes.DietRecord.ResultCode);
  txtRemarks->setPlainText(codes.DietRecord.Remarks);
}

// An empty search text opens the list unfiltered.
void frmPostDiet::cmdSearchDiet_Click() { SearchDiet(QString()); }

void frmPostDiet::Command1_Click(int Index) {
  if (Index == 0) {
    SaveNewDiet();
  } else if (Index == 1) {
    forms::Unload(this);
  }
}

void frmPostDiet::SaveNewDiet() {
  using namespace modGlobals;
  // Without a code the list comes first; the nurse saves once a diet is there.
  if (txtDietCode->text().trimmed().isEmpty()) {
    SearchDiet(QString());
    return;
  }
  // Checked again because the chart may have closed while this window was open.
  if (!Chart) throw std::runtime_error("The diet change needs the patient's chart.");
  // Sent to the procedure as "Y" when ticked and as an empty string otherwise.
  ExtraMealFlag = chkExtraMeal->isChecked() ? QStringLiteral("Y") : QString();
  // If validation fails, nothing is written and the window stays open. The procedure and the log
  // below use ValidatedUserName and ValidatedUserID from modGlobals.
  if (!core::ValidatedUser(
          {.right = core::UserRightCode::DietAndDischargeOrder, .refusal = core::Refusal::PostNewDiet}))
    return;
  // Refreshes ServerDateTime, which the order date below is formatted from.
  GetServerDate();
  const QString remarks = txtRemarks->toPlainText();
  const bool saved = core::SaveOrReload(
      [&] {
        ado::Transaction save(Conn());
        // Throws when the stored diet no longer matches shown_, with a message built by
        // NowOrdered. The throw skips both calls and the Commit.
        shown_.CheckUnchanged(Conn(), QStringLiteral("The patient's diet"), discharge::NowOrdered);
        // Apostrophes in the remarks become backquotes. The time is formatted as month/day/year
        // with a 12-hour clock.
        Conn().Execute(ado::ProcCall(
            QStringLiteral("STATION..Nurse_AppendDiet"),
            {Chart->txtId->text(), Chart->txtPno->text(), txtDietCode->text(),
             forms::Format(ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM")),
             QString(remarks).replace(QLatin1Char('\''), QLatin1Char('`')), ValidatedUserName, ExtraMealFlag}));
        // The log gets the old diet and remarks as shown, the new ones as typed, and the user and
        // station codes.
        Conn().Execute(QStringLiteral(" ") + ado::ProcCall(QStringLiteral("STATION..sp_Save_Station_Logs"),
                                                           {admissionNumber().trimmed(),
                                                            discharge::DietLogText(txtOldDiet->text(), OldRemarks,
                                                                                   txtNewDiet->text(), remarks),
                                                            ValidatedUserID, StationCode}));
        // Reached only after both calls succeed, so the diet and its log land together.
        save.Commit();
      },
      [&] {
        // The old diet as it is stored now; a new diet picked and the remarks typed stay. Posting
        // the old diet again now posts the one stored.
        const QString picked = txtNewDiet->text().trimmed().isEmpty() ? QString() : txtDietCode->text();
        ShowStoredDiet();
        if (!picked.isEmpty()) txtDietCode->setText(picked);
        // Restored after ShowStoredDiet, which overwrote the remarks; OldRemarks still holds the
        // stored ones.
        txtRemarks->setPlainText(remarks);
      });
  if (!saved) return;
  // The chart header shows the new diet's name at once, without a reread.
  Chart->txtAdiet->setText(txtNewDiet->text());
  forms::MsgBox(QStringLiteral("Successfully updated patient's diet."), forms::vbInformation,
                QStringLiteral("Notification"));
  forms::Unload(this);
}
