/*
 * Wraps INVENTORY stored procedures as the drug data objects, each reaching the database through
 * the owning DrugComponent's db(), which throws when there is no open connection. Look-ups copy
 * the first row into public fields and report whether a row came back. Lists come back whole on a
 * static client-side cursor, and the stock card write runs inside a transaction.
 */
#include "components/drugdata.h"

namespace drugdata {

namespace {

// The first row of a procedure's answer; null when it gave none.
ado::RecordsetPtr firstRow(ado::Connection& db, const QString& procedure, const QVariantList& values) {
  ado::RecordsetPtr rs = db.Execute(ado::ProcCall(procedure, values));
  // A recordset that is not open (no result set) or that is at Eof counts as no row, so callers
  // test for null instead of Eof.
  return rs->State() == ado::adStateOpen && !rs->Eof() ? rs : nullptr;
}

QString text(const ado::RecordsetPtr& rs, const char* field) {
  return rs->value(QString::fromLatin1(field)).toString().trimmed();
}

ado::RecordsetPtr clientSide(ado::RecordsetPtr rs) {
  rs->CursorLocation = ado::adUseClient;
  rs->CursorType = ado::adOpenStatic;
  return rs;
}

}  // namespace

// --- Drug.Generic -------------------------------------------------------------------

bool GenericObject::Search(const QString& Code) {
  // Cleared first, so a miss leaves the fields empty instead of describing the previous code.
  GenericName.clear();
  ClassificationName.clear();
  const auto rs = firstRow(owner_->db(), QStringLiteral("INVENTORY..Drug_SearchGeneric"), {Code});
  if (!rs) return false;
  GenericName = text(rs, "GenericName");
  ClassificationName = text(rs, "ClassificationName");
  return true;
}

// --- Drug.Chargeslip ----------------------------------------------------------------

QString ChargeslipObject::CurrentCreditMemo() const {
  // Both slip numbers come from one procedure; each getter runs it afresh and reads only its own
  // field, so nothing is cached between calls.
  const auto rs = firstRow(owner_->db(), QStringLiteral("INVENTORY..Drug_SlipNumbers"), {});
  return rs ? text(rs, "CreditMemo") : QString();
}

QString ChargeslipObject::CurrentAdjustmentSlip() const {
  const auto rs = firstRow(owner_->db(), QStringLiteral("INVENTORY..Drug_SlipNumbers"), {});
  return rs ? text(rs, "AdjustmentSlip") : QString();
}

void ChargeslipObject::UpdateCreditMemo() {
  owner_->db().Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_UpdateCreditMemo"), {}));
}

// --- Drug ---------------------------------------------------------------------------

void DrugObject::clear() {
  Status = false;
  DrugCode.clear();
  DrugName.clear();
  Description.clear();
  GenericName.clear();
  Classification = {};
  Invent = {};
}

bool DrugObject::SearchDrug(const QString& Code, const QString& Location, const QVariant& /*Reserved*/,
                            const QString& AdmissionNumber) {
  // clear() runs before the query, so a miss or a thrown error leaves no stale item in the public
  // fields.
  clear();
  const auto rs = firstRow(owner_->db(), QStringLiteral("INVENTORY..Drug_SearchDrug"),
                           {Code, Location.trimmed(), AdmissionNumber.trimmed()});
  if (!rs) return false;
  Status = ado::ToBool(rs->value(QStringLiteral("Inactive")));
  DrugCode = text(rs, "ItemID");
  DrugName = text(rs, "DrugName");
  Description = text(rs, "Description");
  GenericName = text(rs, "GenericName");
  Classification = {text(rs, "ClassificationID"), text(rs, "Classification")};
  Invent.StockOnHand = rs->value(QStringLiteral("OnHand")).toDouble();
  Invent.SellingPriceIn = rs->value(QStringLiteral("SellingPriceIn")).toDouble();
  Invent.SellingPriceOut = rs->value(QStringLiteral("SellingPriceOut")).toDouble();
  return true;
}

double DrugObject::QuantityIssued(const QString& AdmissionNumber, const QString& ItemCode,
                                  const QString& ChargeSlip) const {
  // An empty or blank item code answers 0 without asking the server.
  if (ItemCode.trimmed().isEmpty()) return 0;
  QVariantList values{AdmissionNumber.trimmed(), ItemCode.trimmed()};
  // The slip is sent only when given, so the procedure receives two values (all slips) or three
  // (that one slip).
  if (!ChargeSlip.trimmed().isEmpty()) values << ChargeSlip.trimmed();
  const auto rs = firstRow(owner_->db(), QStringLiteral("INVENTORY..Drug_QuantityIssued"), values);
  return rs ? rs->value(QStringLiteral("QuantityIssued")).toDouble() : 0;
}

ado::RecordsetPtr DrugObject::ListPostedDrugs(const QString& AdmissionNumber, int Mode) const {
  return clientSide(owner_->db().Execute(
      ado::ProcCall(QStringLiteral("INVENTORY..Drug_ListPostedDrugs"), {AdmissionNumber.trimmed(), Mode})));
}

ado::RecordsetPtr DrugObject::ListPostedCSR(const QString& AdmissionNumber, int Mode) const {
  return clientSide(owner_->db().Execute(
      ado::ProcCall(QStringLiteral("INVENTORY..Drug_ListPostedCSR"), {AdmissionNumber.trimmed(), Mode})));
}

void DrugObject::AppendStockCard(const QVariantList& Values) {
  if (Values.size() < 26 || Values.size() > 28)
    throw ado::Error(ado::ErrorKind::General,
                     QStringLiteral("A stock card line takes 26 to 28 values; %1 were given.").arg(Values.size()));
  QVariantList values = Values;
  while (values.size() < 28) values << QVariant();
  ado::Connection& db = owner_->db();
  ado::Transaction transaction(db);
  db.Execute(ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"), values));
  // Commit is reached only after Execute returns, so a throwing statement skips it.
  transaction.Commit();
}

}  // namespace drugdata

// Points each nested object back at this component so their db() calls reach its connection;
// copies would still point at the original, hence copying is deleted.
DrugComponent::DrugComponent() {
  Drug.owner_ = this;
  Drug.Generic.owner_ = this;
  Drug.Chargeslip.owner_ = this;
}
