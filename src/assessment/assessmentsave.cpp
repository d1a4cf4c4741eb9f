/*
 * Carries out Save, Reprint and Revoke for both assessment windows and connects them to the
 * buttons and the status list; `TextsOf` picks each window's wording by `config().clinical`. Save
 * checks the grid, asks its questions and validates the user. Then, in one transaction, it posts
 * every complete line under one assessment number and queues the slip. After the commit it empties
 * the grid, prints and reloads the list. Reprint and Revoke act only on the list line the nurse
 * chose, reading its cells by the `listcol` columns. Revoke checks the line again on the server
 * inside its own transaction. Both read and set shared values in `modGlobals`: the validated user,
 * `ChargeSlipReady`, `ClinAssessRemarks` and the server time.
 */
#include "assessment/assessmentsave.h"

#include <QLineEdit>
#include <QPushButton>

#include "assessment/assessmentframe.h"
#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargeposting.h"
#include "chargeentry/chargeslipprint.h"
#include "chart/ordersave.h"
#include "core/clsSettings.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/chosenrow.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/trap.h"

namespace assessment {

namespace assessmentsave {
namespace {

using forms::MsgBox;
namespace col = charges::col;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");
// Status texts as the list shows them; Reprint and Revoke compare them exactly, while
// `RequireStillOpen` ignores case.
const QString kRevoked = QStringLiteral("REVOKED");
const QString kGiven = QStringLiteral("Given");

// The columns of the status lists the actions read.
namespace listcol {
// The revoke question names the line by its item description, which the list
// shows whether or not amounts are (the amount's column is hidden then).
enum : int { Line = 1, Dept = 3, Number = 6, Named = 8, Date = 9, Status = 11, Remarks = 12 };
}

// What one window says where the other says it differently.
struct Texts {
  // `blankCharge` and `blankData` go to `CheckedBeforeSave`, both titled `kNotification`.
  QString blankCharge;
  QString blankData;
  QString notSaved;  // the validation given up, on a save
  QString notSavedTitle;
  QString reprintRevoked;
  QString revokeRevoked;
  QString revokeGiven;
  // OR'ed with `vbYesNo` to give the revoke question its icon.
  int revokeQuestionIcon;
  QString notRevoked;  // the validation given up, on a revocation
  // The refusal shown when the validating user lacks `RevokeCharges`; the revocation then ends.
  QString revokeRight;
};

const Texts& TextsOf(const AssessmentFrame& w) {
  // Built once, on the first call; the values follow the order of the `Texts` fields.
  static const Texts cash{
      QStringLiteral("Can't save a blank charge! Please enter a charge first."),
      QStringLiteral("Can't save a blank data! Please enter assessment first."),
      QStringLiteral("Selected charge(s) will not be saved! \r\nAre you sure you want to save this Charge(s)?"),
      QStringLiteral("Message"),
      QStringLiteral("You can't print this assessment. This assessment is already REVOKED."),
      QStringLiteral("Can't revoke this assessment! It is already been REVOKED."),
      QStringLiteral("Can't revoke this assessment! It is already been PROCESSED by the CASHIER."),
      forms::vbQuestion,
      QStringLiteral("Selected Assessment(s) will not be cancelled! \r\nAre you sure you want to revoke this "
                     "assessment?"),
      core::Refusal::RevokeAssessmentsDot};
  static const Texts clinical{
      QStringLiteral("Can't save a blank charge! Please enter charges."),
      QStringLiteral("Can't save a blank data! Please enter charges first."),
      QStringLiteral("You have entered invalid user information. Entered charges were not saved! \r\nAre you sure "
                     "you want to save these charges?"),
      kConfirmation,
      QStringLiteral("Can't reprint this asssessment. It is already been REVOKED."),
      QStringLiteral("Can't revoke this asssessment. It is already been REVOKED."),
      QStringLiteral("Can't revoke this Assessment. It is already been PROCESSED BY the CASHIER."),
      forms::vbInformation,
      QStringLiteral("Selected Assessment(s) were not revoked! \r\nAre you sure you want to revoke this "
                     "Assessment(s)?"),
      core::Refusal::RevokeAssessments};
  return w.config().clinical ? clinical : cash;
}

// Draws the assessment number: the counter's value, the counter raised by
// one. Inside the save's transaction, so two workstations never draw the same.
QString DrawNumber(ado::Connection& conn) {
  ado::Recordset rs;
  // Opened dynamic with optimistic locking so the counter can be written back through the same
  // recordset; only the first row is read.
  rs.Open(QStringLiteral("Select * from STATION..tbRRChargeSlip"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
  // An empty table and a null counter both end in `NoCounter`, and the save supplies the message
  // for that case.
  const QVariant counter = rs.Eof() ? QVariant() : rs.value(QStringLiteral("AssessNum"));
  if (counter.isNull()) {
    rs.Close();
    throw charges::NoCounter{};
  }
  // For example, a counter of 1047 gives "RR1047" and leaves 1048 stored for the next draw.
  const QString number = QStringLiteral("RR") + counter.toString().trimmed();
  rs.Fields(QStringLiteral("AssessNum")) = counter.toLongLong() + 1;
  rs.Update();
  rs.Close();
  return number;
}

// Inside the revocation's transaction, after the question and the
// validation: the line must still be open as the server now holds it. The
// cashier may have processed it, or another workstation revoked it, while
// the nurse was answering.
void RequireStillOpen(ado::Connection& conn, const QString& admission, const QString& line) {
  // Looked up by line id alone; the admission is compared below, so a line of another admission
  // counts as gone.
  ado::RecordsetPtr rs = conn.Execute(
      QStringLiteral("SELECT IDNum, AssessmentStatus, RevokeBy, RevokeDate FROM STATION..tbRRAssessment "
                     "WHERE LineID = ?"),
      {line.trimmed()});
  QString change;
  if (rs->Eof() || forms::VbText(rs->value(QStringLiteral("IDNum"))).trimmed() != admission.trimmed()) {
    change = QStringLiteral("This assessment line is no longer on the server; there is nothing left to revoke.");
  } else {
    const QString status = forms::VbText(rs->value(QStringLiteral("AssessmentStatus"))).trimmed();
    if (status.compare(kRevoked, Qt::CaseInsensitive) == 0)
      change = QStringLiteral("This assessment was already revoked at another workstation") +
               core::ByWhomAndWhen(conn, forms::VbText(rs->value(QStringLiteral("RevokeBy"))),
                                   forms::ToDateTime(rs->value(QStringLiteral("RevokeDate")))) +
               QLatin1Char('.');
    else if (status.compare(kGiven, Qt::CaseInsensitive) == 0)
      change = QStringLiteral("This assessment was processed by the cashier meanwhile; it can no longer be revoked.");
    else if (!status.isEmpty())
      change = QStringLiteral("This assessment is no longer open (%1); it can no longer be revoked.").arg(status);
  }
  rs->Close();
  // Thrown out of the transaction's lambda, so the revocation procedure is never called.
  if (!change.isEmpty()) throw core::ChangedMeanwhile(change);
}

// The checks before any question; true when the save may go on.
bool Checked(AssessmentFrame& w, const Texts& t) {
  // Runs before any question, so an empty or incomplete grid never reaches the verification or the
  // validation.
  return charges::CheckedBeforeSave(w.Entry(), *w.mshflexEntry, *w.txtEntry,
                                    {t.blankCharge, kNotification, t.blankData, true, true});
}

// The list's current row, when it is an assessment line and the one the nurse chose.
bool HasLine(const AssessmentFrame& w) {
  const controls::FlexGrid& list = *w.mshflexList;
  // All four must hold: the list enabled, a line chosen, at least 12 columns, and a line id in the
  // current row; a header or blank row fails.
  return list.isEnabled() && w.chosenLine->Holds() && list.Cols() > listcol::Status &&
         !list.TextMatrix(list.Row(), listcol::Line).trimmed().isEmpty();
}

QString ListCell(const controls::FlexGrid& list, int row, int c) {
  // A column beyond the list's width reads as empty instead of failing.
  return c < list.Cols() ? list.TextMatrix(row, c) : QString();
}

}  // namespace
}  // namespace assessmentsave

void AddRemarkPart(QString& text, const QString& dept, const QString& remarks) {
  // For example, "" with LAB and "fasting" gives "FOR LAB: fasting"; then XR and "left" appends ",
  // FOR XR: left". Text of only spaces counts as empty.
  text += (text.trimmed().isEmpty() ? QStringLiteral("FOR ") : QStringLiteral(", FOR ")) + dept +
          QStringLiteral(": ") + remarks;
}

QString ListedRemarks(const controls::FlexGrid& list, int row) {
  using namespace assessmentsave;
  // Every row with the same assessment number adds its part, in list order, from row 1 down.
  const QString number = ListCell(list, row, listcol::Number).trimmed();
  QString text;
  for (int i = 1; i < list.Rows(); ++i)
    if (ListCell(list, i, listcol::Number).trimmed() == number)
      AddRemarkPart(text, ListCell(list, i, listcol::Dept), ListCell(list, i, listcol::Remarks));
  return text;
}

QVariantList AssessmentSlipValues(const AssessmentFrame& w, const AssessmentSlip& s) {
  // The name, numbers, membership, guarantor and admission type come from `Patient`, taken when
  // the window was opened; age, sex, room and doctor are read from the header boxes at print time.
  QVariantList values = charges::ChargeSlipValues(
      charges::SlipPatient{w.Patient.Name, w.Patient.HospNum, w.txtAge->text(), w.txtSex->text(),
                           w.Patient.Membership, w.Patient.Guarantor, w.txtRoom->text(), w.Patient.IDNum,
                           w.txtDoctor2->text(), w.Patient.ADMType},
      charges::ChargeSlipPrint{s.number, s.when, s.userID, s.userName, s.reprint, QString()});
  // The remarks go last, after the values `ChargeSlipValues` builds.
  values << s.remarks;
  return values;
}

void PrintAssessmentSlip(const AssessmentFrame& w, const AssessmentSlip& s) {
  modGlobals::OpenReport(modGlobals::ProgramFolder() + (s.reprint
                                                            ? QStringLiteral("\\Reports\\Assessment_Slip_BlankForm.RPT")
                                                            : QStringLiteral("\\Reports\\Assessment_Slip_BlankForm.rpt")),
                         AssessmentSlipValues(w, s));
  // `s.reprint` chooses both the report path and the caption.
  modGlobals::ShowReport(false, s.reprint ? QStringLiteral("Reprint Assessment Slip")
                                          : QStringLiteral("Print Assessment Slip"),
                         false, false);
}

bool SaveAssessment(AssessmentFrame& w) {
  using namespace assessmentsave;
  const Texts& t = TextsOf(w);
  const bool clinical = w.config().clinical;
  if (!Checked(w, t)) return false;
  // Cash window only: any answer but Yes ends the save before anything is written.
  if (!clinical &&
      MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                            "Code and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving this "
                            "charge(s)?"),
             forms::vbYesNo | forms::vbInformation, QStringLiteral("Important Message")) != forms::vbYes)
    return false;
  // The doctor named for this assessment by its own dialog, or none: never
  // the one another window's save left in the shared values.
  const chart::RequestingDoctor doctor =
      clinical ? chart::AskRequestingDoctor(modGlobals::SettingOn(&core::clsSettings::ClinAssessRequireDx))
               : chart::RequestingDoctor{};
  // The clinical save asks for no right code, while the cash save needs AssessmentEntry;
  // `notSaved` is the question asked when the validation is given up.
  if (!core::ValidatedUser({.right = clinical ? QString() : core::UserRightCode::AssessmentEntry,
                            .refusal = core::Refusal::AssessmentEntry,
                            .question = t.notSaved,
                            .questionTitle = t.notSavedTitle}))
    return false;

  QPushButton* save = w.Command1(0);
  // Disabled while posting; it is enabled again here only on the success path, and
  // `PostedOrReported` receives the button.
  save->setEnabled(false);
  ado::Connection& conn = modGlobals::Conn();
  charges::ChargeEntryGrid& e = w.Entry();
  // Taken once, so every row and the slip carry the same user and the same print choice.
  const QString user = modGlobals::ValidatedUserID;
  const QString userName = modGlobals::ValidatedUserName;
  const bool print = modGlobals::IsPrintChargeSlip;
  QString number;
  const bool saved = charges::PostedOrReported(
      *save,
      QStringLiteral("No assessment number can be drawn: the station has no assessment counter. Nothing was saved."),
      [&] {
        modGlobals::GetServerDate();
        // One server time for all rows of this save.
        const QString when = modGlobals::ServerDateTime.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        // Cleared so that the slip's remarks hold only this save's lines.
        if (clinical) modGlobals::ClinAssessRemarks.clear();
        // The number draw, every row and the print queue share this transaction.
        ado::Transaction transaction(conn);
        const int rows = w.mshflexEntry->Rows();
        for (int r = 1; r < rows; ++r) {
          // Row 0 is the header; incomplete rows are skipped without a message.
          if (!e.CompleteRow(r)) continue;
          // A number is drawn only while `ChargeSlipReady` is unset, at the first complete line;
          // setting it makes the later rows share that number. Old print rows under that number
          // are deleted first.
          if (!modGlobals::ChargeSlipReady) {
            number = DrawNumber(conn);
            conn.Execute(QStringLiteral("Delete STATION..tbRRAssessPrint Where AssessNum = ") + ado::Quote(number));
            modGlobals::ChargeSlipReady = true;
          }
          // Ten values in the procedure's order; the clinical window appends the doctor's code and
          // name, the remarks and the specimen.
          QVariantList values{
              w.Patient.HospNum,        w.Patient.IDNum, w.Patient.Name,         when, e.Cell(r, col::Code),
              e.Cell(r, col::Quantity), number,          e.Cell(r, col::Amount), user, e.Cell(r, col::Dept)};
          if (clinical) {
            values << doctor.code << doctor.name
                   << e.Cell(r, clinical_col::Remarks) << e.Cell(r, clinical_col::Specimen);
            AddRemarkPart(modGlobals::ClinAssessRemarks, e.Cell(r, col::Dept), e.Cell(r, clinical_col::Remarks));
          }
          conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_AssessmentEntry"), values));
          // Each posted row's oxygen reading is saved under the same number.
          charges::SaveOxygenReading(conn, e, r, w.Patient.IDNum.trimmed(), number, user);
        }
        // The slip is queued only when printing is on and this save drew a number.
        if (print && !number.isEmpty())
          conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_PrintAssessment"), {number}));
        transaction.Commit();
      });
  if (!saved) return false;

  // Captured before `Form_Load`, which reloads the settings.
  const QString remarks = clinical ? modGlobals::ClinAssessRemarks : QString();
  const QDateTime when = modGlobals::ServerDateTime;
  w.mshflexEntry->Clear();
  w.Form_Load();
  // Cash window only; a failure here is trapped, so the save still returns true.
  if (auto* cash = qobject_cast<frmCashAssessment*>(&w)) forms::Trapped([cash] { cash->LoadCDF(); });
  save->setEnabled(true);
  if (w.txtEntry->isVisible()) w.txtEntry->setFocus();
  // Printed after the commit; a failing print leaves the save done.
  if (print && !number.isEmpty())
    forms::Trapped([&] { PrintAssessmentSlip(w, {number, when, user, userName, false, remarks}); });
  forms::Trapped([&w] { w.Get_Charges(); });
  return true;
}

void ReprintAssessment(AssessmentFrame& w) {
  using namespace assessmentsave;
  const controls::FlexGrid& list = *w.mshflexList;
  // With no chosen line, nothing happens and nothing is shown.
  if (!HasLine(w)) return;
  const Texts& t = TextsOf(w);
  const int row = list.Row();
  if (ListCell(list, row, listcol::Status).trimmed() == kRevoked) {
    MsgBox(t.reprintRevoked, forms::vbExclamation, kNotification);
    return;
  }
  // No right is required; the question is asked when the validation is given up.
  if (!core::ValidatedUser({.question = QStringLiteral(
                                "Can't reprint this assessment! \r\nAre you sure you want to reprint this assessment?"),
                            .questionTitle = kConfirmation}))
    return;
  // With printing off, the validation passes but nothing is queued or printed.
  if (!modGlobals::IsPrintChargeSlip) return;
  const QString number = ListCell(list, row, listcol::Number).trimmed();
  // The clinical slip's remarks are rebuilt from every list row sharing the number.
  const QString remarks = w.config().clinical ? ListedRemarks(list, row) : QString();
  const QDateTime when = forms::ToDateTime(ListCell(list, row, listcol::Date).trimmed());
  modGlobals::Conn().Execute(QStringLiteral("STATION..sp_RR_PrintAssessment  ") + ado::Quote(number));
  // The slip names the user validated now, not the one who saved.
  PrintAssessmentSlip(w, {number, when, modGlobals::ValidatedUserID, modGlobals::ValidatedUserName, true, remarks});
}

void RevokeAssessment(AssessmentFrame& w) {
  using namespace assessmentsave;
  controls::FlexGrid& list = *w.mshflexList;
  if (!HasLine(w)) return;
  const Texts& t = TextsOf(w);
  const int row = list.Row();
  const QString status = ListCell(list, row, listcol::Status).trimmed();
  // Refused by the list's view of the line; the server is checked again inside the transaction.
  if (status == kRevoked || status == kGiven) {
    MsgBox(status == kRevoked ? t.revokeRevoked : t.revokeGiven, forms::vbExclamation, kNotification);
    return;
  }
  // Names the line by its item description in column 8.
  if (MsgBox(QStringLiteral("Are you sure you want to revoke ") + ListCell(list, row, listcol::Named) +
                 QStringLiteral("?"),
             forms::vbYesNo | t.revokeQuestionIcon, kConfirmation) != forms::vbYes) {
    // On No, only the clinical window reloads its list.
    if (w.config().clinical) w.Get_Charges();
    return;
  }
  // Passed to the procedure as the list holds it; `RequireStillOpen` trims its own copy.
  const QString line = ListCell(list, row, listcol::Line);
  // Without the right the revocation ends; only a validation given up asks again.
  if (!core::ValidatedUser({.dialog = core::Validation::Cancellation,
                            .right = core::UserRightCode::RevokeCharges,
                            .refusal = t.revokeRight,
                            .refusalEnds = true,
                            .question = t.notRevoked,
                            .questionTitle = kConfirmation}))
    return;
  ado::Connection& conn = modGlobals::Conn();
  forms::Trapped([&] {
    core::SaveOrReload(
        [&] {
          ado::Transaction transaction(conn);
          // Checked again inside the transaction, after the question and the validation.
          RequireStillOpen(conn, w.Patient.IDNum, line);
          conn.Execute(
              ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Revoke_Assessment"),
                            {w.Patient.IDNum, line, modGlobals::ValidatedUserID, modGlobals::ValidationRemarks}));
          transaction.Commit();
        },
        // Nothing was written; the list below shows the line as it now stands.
        [] {});
  });
  // Revoked, refused or failed, Reprint and Revoke wait for the next choice
  // in the list, which shows every line as it now stands.
  w.chosenLine->Forget();
  w.Get_Charges();
}

void InstallSave(AssessmentFrame& w) {
  // `Command1(0)` is Save, `cmdOption(0)` Reprint and `cmdOption(1)` Revoke.
  forms::On(w.Command1(0), &QPushButton::clicked, &w, [&w] { SaveAssessment(w); });
  forms::On(w.cmdOption(0), &QPushButton::clicked, &w, [&w] { ReprintAssessment(w); });
  forms::On(w.cmdOption(1), &QPushButton::clicked, &w, [&w] { RevokeAssessment(w); });
  // The line double-clicked is hers, whatever row a reload left current.
  forms::On(w.mshflexList, &controls::FlexGrid::DblClick, &w, [&w] {
    // Revokes only when the double-click itself chose a line.
    if (w.chosenLine->ChooseDoubleClicked()) RevokeAssessment(w);
  });
  // As the list's note tells her: the arrow keys choose a line, then Enter revokes it.
  forms::On(w.mshflexList, &controls::FlexGrid::KeyPress, &w, [&w](int& KeyAscii) {
    if (KeyAscii != forms::vbKeyReturn) return;
    // Enter is consumed so the list does nothing more with it; other keys pass through unchanged.
    KeyAscii = 0;
    RevokeAssessment(w);
  });
}

}  // namespace assessment
