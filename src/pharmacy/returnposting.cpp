/*
 * Checks and posts the lines of a return. PostReturns first reads, inside one transaction, what
 * remains of each line's issue on its charge slip, and refuses the whole posting with OverReturn's
 * messages if any line asks for more. Otherwise it picks a credit memo number no stock card line
 * carries yet. It then writes each line's stock card entry, log-book station mark, notice and bill
 * adjustment, as the Posting's flags allow. Last, it advances the counter once and commits. The
 * Posting's flags choose pharmacy or central supply codes and whether the direct writes happen.
 */
#include "pharmacy/returnposting.h"

#include "components/drugdata.h"
#include "core/modGlobals.h"
#include "platform/forms/format.h"

namespace returns {

namespace {
// A quantity or amount of the notice: the cell's number written from the
// number (a blank cell is 0), never the typed text itself.
QString noticeNumber(const QString& cell) { return ado::Number(forms::Val(cell)); }
}  // namespace

// Val reads the typed quantity, so a blank or non-numeric cell counts as 0 and always fits.
QString OverReturn(const PostingLine& line, double remaining) {
  // The 1e-9 tolerance lets a quantity equal to what remains pass despite floating-point rounding.
  // For example, remaining 2.9999999999 and a typed "3" pass, because 3 is not above 3.0000000009.
  if (forms::Val(line.QtyReturned) <= remaining + 1e-9) return {};
  const QString item = line.Description.trimmed().isEmpty() ? line.Code.trimmed() : line.Description.trimmed();
  // The remaining quantity is clamped at 0, so a negative remainder reads "only 0 remain".
  return QStringLiteral("line %1 (%2): only %3 remain to be returned")
      .arg(QString::number(line.Line), item, forms::VbText(std::max(0.0, remaining)));
}

PostOutcome PostReturns(const Posting& p, const QVector<PostingLine>& lines) {
  ado::Connection& db = modGlobals::Conn();
  drugdata::DrugObject& drug = modGlobals::DrugData->Drug;
  // The hidden Save always takes the pharmacy codes, even when csr is set.
  const bool csr = p.csr && !p.hiddenSave;
  const QString code = csr ? QStringLiteral("CC") : QStringLiteral("PC");
  const QString location = csr ? QStringLiteral("21") : QStringLiteral("20");
  // The stock card entry and the writes that go with it happen on a hidden Save, or whenever
  // direct returns are allowed; otherwise only the notices are written.
  const bool direct = p.hiddenSave || !p.noDirectReturn;

  // Leaving this scope without Commit rolls back. That covers an exception below and the early
  // refused return, which has written nothing.
  ado::Transaction t(db);
  // Read inside the transaction, which on the embedded server holds the write
  // lock from its start: no other station returns the same items between this
  // reading and the lines written below. The stock card's own procedure
  // refuses an over-return as well, on any server.
  QStringList refused;
  for (const PostingLine& line : lines) {
    const QString slip = line.ChargeSlip.trimmed();
    // A line without a charge slip counts as having nothing left, so any positive quantity on it
    // is refused.
    const double remaining = slip.isEmpty() ? 0 : drug.QuantityIssued(p.admission, line.Code, slip);
    const QString refusal = OverReturn(line, remaining);
    if (!refusal.isEmpty()) refused << refusal;
  }
  // The refusal carries an empty memo and every offending line. The guard then rolls back the
  // transaction, in which nothing was written.
  if (!refused.isEmpty()) return {QString(), refused};

  // The earlier memo print lines are erased before the new number is drawn, inside the same
  // transaction.
  if (p.eraseBefore) modGlobals::Pharma_EraseCM(p.eraseUser, p.admission.trimmed(), p.eraseMemo.trimmed());
  QString memo = drug.Chargeslip.CurrentCreditMemo().trimmed();
  // Each taken number advances the counter and reads the next, until an unused one comes up.
  while (modGlobals::CreditMemoExists(memo)) {
    drug.Chargeslip.UpdateCreditMemo();
    memo = drug.Chargeslip.CurrentCreditMemo().trimmed();
  }
  bool first = true;
  for (const PostingLine& line : lines) {
    if (direct) {
      // The server time is read again for each line, so lines posted across a second boundary
      // carry different times.
      modGlobals::GetServerDate();
      // Positional fields of the stock card entry. Quantities and amount go as numbers through
      // Val, together with the location chosen above, the revenue code twice, and the memo number.
      drug.AppendStockCard({p.hospitalNumber.trimmed(),
                            p.admission.trimmed(),
                            line.Code,
                            forms::Format(modGlobals::ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss")),
                            line.ChargeSlip.trimmed(),
                            forms::Val(line.QtyReturned),
                            forms::Val(line.QtyIssued),
                            forms::Val(line.Amount),
                            p.user,
                            QString(),
                            p.doctor.trimmed(),
                            location,
                            QString(),
                            p.room.trimmed(),
                            1,
                            code,
                            code,
                            QVariant(),
                            QStringLiteral("C"),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            QVariant(),
                            2,
                            memo,
                            0,
                            QVariant(),
                            p.user});
    }
    // The log-book mark is written only on a direct posting that is not the hidden Save. It
    // matches the row by admission, revenue code, item and charge slip.
    if (direct && !p.hiddenSave) {
      db.Execute(QStringLiteral(" Update STATION..tbNurseLogBook  Set StationID = %1  Where IDNum = %2  and RevenueID = "
                                "%3 and ItemID = %4  and ReferenceNum = %5;")
                     .arg(ado::Quote(p.station.trimmed()), ado::Quote(p.admission.trimmed()), ado::Quote(code),
                          ado::Quote(line.Code.trimmed()), ado::Quote(line.ChargeSlip.trimmed())));
    }
    // The notice is written for every line in every mode, its numbers through noticeNumber. The
    // second arg call fills %10 and %11, the lowest markers left after the first nine.
    db.Execute(QStringLiteral("STATION..sp_Nurse_Save_CreditMemo_CommunicationFile %1,%2,%3,%4,%5,%6,%7,%8,%9,'',%10,%11")
                   .arg(ado::Quote(p.hospitalNumber.trimmed()), ado::Quote(p.admission.trimmed()), ado::Quote(code),
                        ado::Quote(line.Code), noticeNumber(line.QtyIssued),
                        noticeNumber(line.QtyReturned), noticeNumber(line.Amount),
                        ado::Quote(line.ChargeSlip), ado::Quote(memo))
                   .arg(ado::Quote(p.user), ado::Quote(p.station)));
    if (direct && !p.hiddenSave) {
      db.Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                               {p.admission.trimmed(), code, line.Code, forms::Val(line.Amount),
                                p.supervisor.trimmed(), forms::Val(line.QtyReturned), memo, p.reason.trimmed()}));
      // The reason goes onto the stock card lines of this memo only when it is not blank. The
      // statement runs once per line and updates every line of the memo each time.
      if (!p.reason.trimmed().isEmpty()) {
        db.Execute(QStringLiteral("Update INVENTORY..tbInvStockcard  Set Remarks = %1  Where CreditMemoNum = %2;")
                       .arg(ado::Quote(p.reason.trimmed()), ado::Quote(memo)));
      }
    }
    // The counter advances once, after the first line, so the next posting draws a new number. On
    // failure it rolls back with everything else.
    if (first) {
      drug.Chargeslip.UpdateCreditMemo();
      first = false;
    }
  }
  t.Commit();
  // The memo is returned with an empty refusal list only after a successful commit; a throw from
  // Commit reaches the caller instead.
  return {memo, {}};
}

}  // namespace returns
