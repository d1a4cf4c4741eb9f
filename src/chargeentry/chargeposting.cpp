/*
 * Posts the charge entry grid's complete lines to the patient's admission and edits that grid
 * before saving. SaveCharges checks the grid with CheckedBeforeSave, asks the nurse, validates a
 * user, then runs one transaction through PostedOrReported: the window's gates, one slip number
 * drawn at the first complete row, and a Posting::line call for each complete row, ending with the
 * unused package items. The flag modGlobals::ChargeSlipReady is shared between the save and the
 * slip drawing: it is set once a slip is drawn and cleared by every failure. After the commit the
 * grid is cleared, the slip printed and the list reloaded; ViewPackages and DeleteLine change the
 * grid before a save.
 */
#include "chargeentry/chargeposting.h"

#include <QLineEdit>
#include <QPushButton>

#include "chargeentry/chargeentrygrid.h"
#include "chargeentry/chargeslipprint.h"
#include "chargeentry/entrywindow.h"
#include "chargeentry/frmListPackage.h"
#include "components/drugdata.h"
#include "core/clsSettings.h"
#include "core/lookups_charge.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validateduser.h"
#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace charges {

namespace chargeposting {
namespace {

using forms::MsgBox;

const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// False when no settings object is loaded; otherwise the given flag member of the settings, e.g.
// OnlyShowPackageCSlip.
bool Setting(bool (core::clsSettings::*flag)() const) {
  return modGlobals::Settings && (modGlobals::Settings.get()->*flag)();
}

// Draws the next free slip number: each candidate raises the counter by one,
// a number already carrying postings is skipped. Inside the posting's
// transaction, so two workstations never draw the same number.
QString DrawChargeSlip(ado::Connection& conn) {
  // Each pass reads the counter row, builds "C" + counter + "R" and writes counter + 1. Example:
  // counter 1042 gives "C1042R" and stores 1043; if C1042R already has postings, the next pass
  // tries C1043R.
  for (;;) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("Select * from STATION..tbRRChargeSlip"), conn, ado::adOpenDynamic, ado::adLockOptimistic);
    if (rs.Eof()) {
      rs.Close();
      // A table without a counter row throws NoCounter; PostedOrReported shows the window's own
      // text for it, and the transaction unwinds.
      throw NoCounter{};
    }
    const QVariant counter = rs.value(QStringLiteral("Chargeslip"));
    const QString candidate = QStringLiteral("C") + counter.toString().trimmed() + QStringLiteral("R");
    // The increment is written even when the candidate is then skipped, so every skipped number is
    // used up.
    rs.Fields(QStringLiteral("Chargeslip")) = counter.toLongLong() + 1;
    rs.Update();
    rs.Close();
    if (!core::RefNumExists(candidate)) return candidate;
  }
}

// One save's context: user is the validated user, while when and slip are filled inside the
// transaction; slip stays empty until the first complete row draws one.
struct Posting {
  const PostingWindow& w;
  const PostingRules& rules;
  ChargeEntryGrid& e;
  ado::Connection& conn;
  QString user;
  QString when;  // the server time as the statements carry it
  QString slip;

  QString cell(int r, int c) const { return e.Cell(r, c); }

  // Under AllowZeroOnHand a line issues no more than the location holds as
  // this transaction reads it (after the lines before it): the entry checked
  // the stock when the line was typed, and another workstation may have
  // issued the last units since.
  void stockStillThere(int r, const QString& location) {
    if (!modGlobals::AllowZeroOnHand) return;
    const double quantity = e.Number(r, col::Quantity);
    const long onHand = core::GetDrugOnHand(cell(r, col::Code).trimmed(), location);
    // The quantity is compared with the whole-number on-hand count: with 3 on hand, 3 passes and
    // 3.5 throws. The throw unwinds the whole transaction, so lines before this one are not kept
    // either.
    if (quantity <= onHand) return;
    throw core::ChangedMeanwhile(
        QStringLiteral("Stock is not enough for %1 on line %2: %3 left now, %4 charged. It may have been issued at "
                       "another workstation while these charges were being entered. Nothing was saved.")
            .arg(cell(r, col::Description).trimmed())
            .arg(r)
            .arg(onHand)
            .arg(NumberText(quantity)));
  }

  // A row with a location is a medicine or supply: a stock card line, its package tag and its slip
  // print line. A row without one is a service line, appended to the bill with the row's AR code
  // and package.
  void line(int r) {
    const QString location = cell(r, col::Location).trimmed();
    const QString package = cell(r, col::Package).trimmed();
    if (!location.isEmpty()) {
      stockStillThere(r, location);
      // "CS" when the location's inventory type is "C", else "PH"; the stock card carries it
      // twice.
      const QString kind =
          core::GetInventoryType(cell(r, col::Location)) == QLatin1String("C") ? QStringLiteral("CS") : QStringLiteral("PH");
      modGlobals::DrugData->Drug.AppendStockCard(
          {w.hospitalNumber->text(), w.admission->text(), cell(r, col::Code), when, slip, e.Number(r, col::Quantity), 0,
           e.Number(r, col::Amount), user, QString(), QString(), cell(r, col::Location), QString(), w.room->text(), 1,
           kind, kind, QVariant(), QVariant(), QVariant(), QVariant(), w.patientType, QVariant(), QVariant(),
           QVariant(), 0});
      // The newest line of this item on the slip is the one just written.
      ado::Recordset rs;
      // Only lines without a package ID count, newest sequence first, so the line just appended is
      // the one found.
      rs.Open(QStringLiteral("Select SequenceNumber From INVENTORY..tbInvStockcard  Where IDNum = ") +
                  ado::Quote(w.admission->text().trimmed()) + QStringLiteral(" and ItemId =") +
                  ado::Quote(cell(r, col::Code).trimmed()) + QStringLiteral(" and RefNum =") + ado::Quote(slip) +
                  QStringLiteral(" and Isnull(PackageID,'') ='' Order By SequenceNumber Desc"),
              conn, ado::adOpenForwardOnly, ado::adLockReadOnly);
      const qint64 sequence = rs.Eof() ? 0 : rs.value(QStringLiteral("SequenceNumber")).toLongLong();
      rs.Close();
      // Sequence 0 means no such line was found and nothing is tagged; otherwise PackageID is set
      // to the row's package text, empty for a line outside a package.
      if (sequence != 0)
        conn.Execute(QStringLiteral("Update INVENTORY..tbInvStockcard Set PackageID =") + ado::Quote(package) +
                     QStringLiteral(" Where SequenceNumber =") + QString::number(sequence));
      // A package line gets no print line when both the window's packageOnlySlip and the
      // OnlyShowPackageCSlip setting hold. For those saves the slip's print lines are made after
      // the commit by sp_RR_ReprintChargeSlip.
      if (package.isEmpty() || !rules.packageOnlySlip || !Setting(&core::clsSettings::OnlyShowPackageCSlip))
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_SaveChargePrint"),
                                   {cell(r, col::Code), cell(r, col::Amount), cell(r, col::Quantity),
                                    cell(r, col::Dept), cell(r, col::Description), slip}));
    } else {
      conn.Execute(ado::ProcCall(
          QStringLiteral("STATION..Nurse_AppendCharging"),
          {w.hospitalNumber->text(), w.admission->text(), cell(r, col::Code), cell(r, col::Amount),
           cell(r, col::Quantity), when, cell(r, col::Dept), QStringLiteral("X"), user, cell(r, col::Description),
           w.patientType, QStringLiteral("D"), w.room->text(), w.chargingStation, QStringLiteral(" "), slip,
           cell(r, col::ARCode).trimmed(), QString(), package}));
    }
    // The same statement runs once for each posted row. "O" selects the outpatient table; any
    // other patient type selects the inpatient one.
    if (rules.clearLateCharges)
      conn.Execute(QStringLiteral("Update %1 Set LateCharges = 0 Where IDNum =")
                       .arg(w.patientType == QLatin1String("O") ? QStringLiteral("Patient_Data..tbOutPatient")
                                                                 : QStringLiteral("Patient_Data..tbPatient")) +
                   ado::Quote(w.admission->text().trimmed()));
    // SaveOxygenReading writes only for an "OX" row whose reading flag is above 0.
    const bool oxygen = e.Department(r) == QLatin1String("OX");
    SaveOxygenReading(conn, e, r, w.admission->text().trimmed(), slip, user);
    // An oxygen line's column holds its reading flag: its approval travels with the row.
    const QString supervisor = oxygen ? e.OxygenSupervisor(r).trimmed() : cell(r, col::Flag).trimmed();
    // The price edit is recorded only when the window asks for it, amount editing is allowed and
    // the row names a supervisor. It records the item rate beside the unit price charged.
    if (rules.supervisorPrices && modGlobals::IsAllowEditAmount && !supervisor.isEmpty())
      conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Save_Supervisor_Transaction"),
                                 {w.admission->text(), cell(r, col::Dept), cell(r, col::Code), supervisor, slip,
                                  QStringLiteral("Editing of Unit Price"), NumberText(e.Number(r, col::ItemRate)),
                                  NumberText(e.Number(r, col::UnitPrice)), user}));
  }

  // The package items the nurse left out, when a package was charged.
  void packageItemsUnused() {
    controls::FlexGrid& items = *w.packageItems;
    // Nothing is saved when the package grid has no first item or when no grid row belongs to a
    // package.
    if (items.Rows() < 2 || items.TextMatrix(1, 1).trimmed().isEmpty()) return;
    bool hasPackageItems = false;
    for (int r = 1; r < w.grid->Rows() && !hasPackageItems; ++r)
      hasPackageItems = !cell(r, col::Package).trimmed().isEmpty();
    if (!hasPackageItems) return;
    const int columns = items.Cols();
    // Columns the package grid lacks are sent as empty text.
    auto at = [&](int r, int c) { return c < columns ? items.TextMatrix(r, c).trimmed() : QString(); };
    for (int r = 1; r < items.Rows(); ++r)
      conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Save_PackageItems_Unused"),
                                 {w.admission->text().trimmed(), at(r, col::Location), at(r, col::Dept),
                                  at(r, col::Code), at(r, col::Quantity), at(r, col::UnitPrice),
                                  at(r, col::Amount), user, slip}));
  }
};

// The checks before the question; true when the save may ask.
bool Checked(const PostingWindow& w, const PostingRules& rules) {
  // Only the window's three blank texts are passed; the other SaveChecks fields keep their
  // defaults.
  return CheckedBeforeSave(*w.entry, *w.grid, *w.editor, {rules.blankGrid, rules.blankGridTitle, rules.blankData});
}

}  // namespace
}  // namespace chargeposting

void ViewPackages(const PostingWindow& w, const PostingRules& rules) {
  using namespace chargeposting;
  // The tag check applies only to an inpatient window whose rules ask for it, with the
  // DisablePackageIfNotTagged setting on. In that case the message is shown and the editor box is
  // hidden.
  if (rules.packageNeedsTag && w.patientType == QLatin1String("I") &&
      Setting(&core::clsSettings::DisablePackageIfNotTagged) && !core::HasPackage(w.admission->text().trimmed())) {
    MsgBox(QStringLiteral("Sorry, no package was tagged for this patient.\r\n\r\nPlease call the Admitting Department."),
           forms::vbInformation, kNotification);
  } else {
    auto& picker = forms::Form<frmListPackage>::instance();
    picker.setSourceGrid(w.grid);
    picker.setPackageGrid(w.packageItems);
    forms::ShowModal(picker);
    w.entry->ApplyPackagePriceVisibility();
    // After the picker closes, entry resumes at the department column of the grid's last row.
    w.grid->setRow(w.grid->Rows() - 1);
    w.grid->setCol(col::Dept);
    w.entry->EnterCell();
    // Without packageHidesBox the editor stays as EnterCell left it.
    if (!rules.packageHidesBox) return;
  }
  w.editor->hide();
}

void DeleteLine(const PostingWindow& w, const PostingRules& rules) {
  using namespace chargeposting;
  ChargeEntryGrid& e = *w.entry;
  controls::FlexGrid& grid = *w.grid;
  const int row = grid.Row();
  // Package rows are protected only when both the window's rule and the NoPackageItemExclude
  // setting hold.
  if (rules.packageLinesStay && Setting(&core::clsSettings::NoPackageItemExclude) && e.IsPackageRow(row)) {
    MsgBox(QStringLiteral("Sorry, you are not allowed to exclude package items.\r\n\r\nIf you want to clear the "
                          "grid, please use Ignore All button."),
           forms::vbInformation, kNotification);
    return;
  }
  if (!e.QualifiedRow(row)) {
    MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), forms::vbInformation,
           rules.deleteTitle);
    return;
  }
  if (MsgBox(QStringLiteral("Are you sure to delete the request?"), forms::vbYesNo | forms::vbQuestion,
             rules.deleteQuestionTitle) != forms::vbYes)
    return;
  // With a heading and two or more lines the row is removed; with a single line the row stays and
  // its cells are blanked, so the grid keeps a row to type into.
  if (grid.Rows() >= 3) {
    grid.RemoveItem(row);
    w.editor->setText(grid.TextMatrix(grid.Row(), grid.Col()));
  } else {
    w.editor->clear();
    for (int c = 1; c < grid.Cols(); ++c) e.SetCell(row, c, QString());
  }
  w.editor->hide();
  for (int r = 1; r < grid.Rows(); ++r) grid.setTextMatrix(r, col::Number, QString::number(r));
}

// True only when post returned without throwing. Each caught failure clears ChargeSlipReady so the
// next save draws a fresh slip, and turns Save back on. Only a ChangedMeanwhile also reloads, with
// reload's own errors trapped.
bool PostedOrReported(QPushButton& save, const QString& noCounter, const std::function<void()>& post,
                      const std::function<void()>& reload) {
  try {
    post();
    return true;
  } catch (const NoCounter&) {
    modGlobals::ChargeSlipReady = false;
    save.setEnabled(true);
    forms::MsgBox(noCounter, forms::vbExclamation, QStringLiteral("Notification"));
  } catch (const core::ChangedMeanwhile& change) {
    modGlobals::ChargeSlipReady = false;
    save.setEnabled(true);
    core::TellChangedMeanwhile(change);
    if (reload) forms::Trapped(reload);
  } catch (const std::exception& error) {
    modGlobals::ChargeSlipReady = false;
    save.setEnabled(true);
    modGlobals::ShowErrorMessage(error);
  }
  return false;
}

// True when the grid may be saved; every false result has already told the nurse why.
bool CheckedBeforeSave(ChargeEntryGrid& e, controls::FlexGrid& grid, controls::GridEditor& editor,
                       const SaveChecks& checks) {
  using namespace chargeposting;
  const auto text = [&](int r, int c) {
    const QString t = grid.TextMatrix(r, c);
    // With untrimmed, a description or quantity of spaces counts as present.
    return checks.untrimmed ? t : t.trimmed();
  };
  bool blank = true;
  // Either the sole line's department cell is blank, or no line qualifies.
  if (checks.blankWithoutDepartment)
    blank = grid.Rows() == 2 && grid.TextMatrix(1, col::Dept).trimmed().isEmpty();
  else
    for (int r = 1; r < grid.Rows() && blank; ++r) blank = !e.QualifiedRow(r);
  if (blank) {
    MsgBox(checks.blankGrid, forms::vbExclamation, checks.blankGridTitle);
    grid.setFocus();
    return false;
  }
  QString descriptions;
  for (int r = 1; r < grid.Rows(); ++r) {
    const QString description = text(r, col::Description);
    if (!description.isEmpty() && text(r, col::Quantity).isEmpty()) {
      MsgBox(QStringLiteral("Please enter quantity to request for ") + description + QStringLiteral("."),
             forms::vbInformation, kNotification);
      editor.hide();
      editor.clear();
      return false;
    }
    descriptions += description.trimmed();
  }
  // Descriptions are joined trimmed, so lines holding only spaces still count as blank here.
  if (descriptions.isEmpty()) {
    MsgBox(checks.blankData, forms::vbExclamation, kNotification);
    grid.setFocus();
    return false;
  }
  QStringList incomplete;
  for (int r = 1; r < grid.Rows(); ++r)
    if (e.QualifiedRow(r) && !e.CompleteRow(r))
      incomplete << QStringLiteral("line %1 (%2)").arg(r).arg(grid.TextMatrix(r, col::Description).trimmed());
  if (!incomplete.isEmpty()) {
    MsgBox(QStringLiteral("These lines are not complete: ") + incomplete.join(QStringLiteral(", ")),
           forms::vbExclamation, kNotification);
    return false;
  }
  return true;
}

void SaveOxygenReading(ado::Connection& conn, const ChargeEntryGrid& e, int r, const QString& idNum,
                       const QString& number, const QString& user) {
  // Writes nothing for a non-oxygen row or for a reading flag of 0 or less.
  if (e.Department(r) != QLatin1String("OX") || forms::Val(e.Cell(r, col::Flag).trimmed()) <= 0) return;
  conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Save_Oxygen_Monitoring"),
                             {idNum, number, e.Cell(r, col::Code).trimmed(),
                              forms::Val(e.Cell(r, col::InitialReading).trimmed()),
                              forms::Val(e.Cell(r, col::LastReading).trimmed()), e.Cell(r, col::Quantity).trimmed(),
                              e.Cell(r, col::Amount).trimmed(), e.Cell(r, col::Tank).trimmed(), user,
                              modGlobals::StationCode}));
}

bool SaveCharges(const PostingWindow& w, const PostingRules& rules) {
  using namespace chargeposting;
  // The order is checks, the question, then user validation; refusing any of them ends the save
  // before anything is written.
  if (!Checked(w, rules)) return false;
  if (MsgBox(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                            "Code and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving this "
                            "charge(s)?"),
             forms::vbYesNo | forms::vbInformation, QStringLiteral("Important Message")) != forms::vbYes)
    return false;
  if (!core::ValidatedUser({.right = rules.right,
                            .refusal = rules.noRight,
                            .refusalIcon = forms::vbExclamation,
                            .refusalTitle = rules.noRightTitle,
                            .question = rules.givenUp,
                            .questionTitle = rules.givenUpTitle}))
    return false;

  QPushButton* save = w.save;
  // Save stays off while posting and comes back on after both success and failure.
  save->setEnabled(false);
  ado::Connection& conn = modGlobals::Conn();
  Posting posting{w, rules, *w.entry, conn, modGlobals::ValidatedUserID, QString(), QString()};
  const QString userName = modGlobals::ValidatedUserName;
  const bool posted = PostedOrReported(
      *save,
      QStringLiteral("No charge slip number can be drawn: the station has no charge slip counter. Nothing was saved."),
      [&] {
        // The server time is read once, so every line and the slip carry the same time.
        modGlobals::GetServerDate();
        posting.when = modGlobals::ServerDateTime.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        ado::Transaction transaction(conn);
        // The window's gates are asked inside the transaction; a throw there writes nothing.
        if (w.stillOpen) w.stillOpen();
        for (int r = 1; r < w.grid->Rows(); ++r) {
          // Rows that are not complete are skipped; qualified but incomplete rows were already
          // refused by the checks.
          if (!w.entry->CompleteRow(r)) continue;
          if (!modGlobals::ChargeSlipReady) {
            // The slip is drawn at the first complete row. Print lines left from an earlier failed
            // use of that number are removed, and the flag keeps the later rows on the same slip.
            posting.slip = DrawChargeSlip(conn);
            conn.Execute(QStringLiteral("Delete  STATION..tbRRChargePrint Where ChargeSlip = ") +
                         ado::Quote(posting.slip));
            modGlobals::ChargeSlipReady = true;
          }
          posting.line(r);
        }
        // An empty slip means no row was posted, so no unused package items are recorded either.
        if (!posting.slip.isEmpty()) posting.packageItemsUnused();
        transaction.Commit();
      },
      w.reload);
  if (!posted) return false;

  const QString slip = posting.slip;
  // The slip names the patient as the window showed him when the lines were posted.
  const SlipPatient patient = w.slipPatient();
  // The grid is cleared and the window reset only after the commit; the patient was taken before
  // the reset.
  w.grid->Clear();
  w.reset();
  w.editor->setFocus();
  save->setEnabled(true);
  if (!slip.isEmpty()) {
    // Printing errors are trapped and shown; the charges stay posted.
    forms::Trapped([&] {
      if (rules.packageOnlySlip && Setting(&core::clsSettings::OnlyShowPackageCSlip))
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..sp_RR_ReprintChargeSlip"), {slip}));
      if (modGlobals::IsPrintChargeSlip)
        PrintChargeSlip(patient,
                        ChargeSlipPrint{slip, modGlobals::ServerDateTime, posting.user, userName, false, QString()});
    });
  }
  // Each follow-up step is trapped separately, and SaveCharges still returns true when any of them
  // fails.
  forms::Trapped([] { core::GetNextChargeSlip(); });
  forms::Trapped([&w] { w.reload(); });
  return true;
}

// Maps the entry window's controls, with Command1(0) as Save. Fields not set here stay
// value-initialised; an empty stillOpen is skipped by the save.
PostingWindow PostingWindowOf(EntryWindowParts& window, controls::FlexGrid* packageItems) {
  PostingWindow posting{};
  posting.entry = &window.Entry();
  posting.grid = window.mshflexEntry;
  posting.packageItems = packageItems;
  posting.editor = window.txtEntry;
  posting.hospitalNumber = window.txtPno;
  posting.admission = window.txtId;
  posting.room = window.txtRoom;
  posting.save = window.Command1(0);
  return posting;
}

}  // namespace charges
