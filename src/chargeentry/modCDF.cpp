/*
 * Works out a patient's CDF figures and shows them in the single frmCdfViewing window. Get_CDF
 * drives the work: ReadTotals runs billing's transaction procedure and sums each row's Amount into
 * the group GroupOf picks for it. Two more queries then give the CDF entries' total and the CDF
 * already used. Compute turns these into the five figures, and Get_CDF pushes them into the
 * window's setters. The answer is true only for a CDF that still has a balance; nothing is kept
 * between calls.
 */
#include "chargeentry/modCDF.h"

#include <QHash>

#include "chargeentry/frmCdfViewing.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/trap.h"

namespace modCDF {

namespace modcdf {
namespace {

// Revenue codes that name their group whatever else the row says.
const QHash<QString, Group>& fixedGroups() {
  // Built once on first use and shared by every later call; several revenue codes map to one
  // group, for example "RA" and "X1" both count in X1.
  static const QHash<QString, Group> groups = {
      {QStringLiteral("CP"), CP}, {QStringLiteral("X1"), X1}, {QStringLiteral("RA"), X1}, {QStringLiteral("X4"), X4},
      {QStringLiteral("OR"), X4}, {QStringLiteral("OS"), X4}, {QStringLiteral("RM"), X4}, {QStringLiteral("X5"), X5},
      {QStringLiteral("X6"), X6}, {QStringLiteral("X7"), X7}, {QStringLiteral("DI"), X7}, {QStringLiteral("KS"), X7},
      {QStringLiteral("X8"), X8}, {QStringLiteral("XR"), X8}, {QStringLiteral("US"), X8}, {QStringLiteral("CT"), X8},
      {QStringLiteral("X9"), X9}, {QStringLiteral("NU"), X9}, {QStringLiteral("Y1"), Y1}, {QStringLiteral("LB"), Y1},
      {QStringLiteral("Y2"), Y2}, {QStringLiteral("PT"), Y2}, {QStringLiteral("Y3"), Y3}, {QStringLiteral("NE"), Y3},
      {QStringLiteral("Y4"), Y4}, {QStringLiteral("EL"), Y4}, {QStringLiteral("HS"), Y4}, {QStringLiteral("Y5"), Y5},
      {QStringLiteral("PA"), Y5}, {QStringLiteral("Y6"), Y6}, {QStringLiteral("PN"), Y6}, {QStringLiteral("Z1"), Z1},
      {QStringLiteral("Z2"), Z2}, {QStringLiteral("Z3"), Z3}, {QStringLiteral("Z4"), Z4}, {QStringLiteral("Z5"), Z5},
      {QStringLiteral("PY"), Z5}, {QStringLiteral("Z6"), Z6}, {QStringLiteral("CD"), Z6}, {QStringLiteral("Z7"), Z7},
      {QStringLiteral("PP"), Z7}, {QStringLiteral("Z8"), Z8}, {QStringLiteral("QF"), Z8}, {QStringLiteral("MD"), MD},
  };
  return groups;
}

// The senior-citizen items "SS1" to "SS4": Z1 to Z4.
Group seniorItem(const QString& item) {
  static const QHash<QString, Group> items = {{QStringLiteral("SS1"), Z1},
                                              {QStringLiteral("SS2"), Z2},
                                              {QStringLiteral("SS3"), Z3},
                                              {QStringLiteral("SS4"), Z4}};
  // Any item other than the four "SS" ones gives None, so such a row is added to no total.
  return items.value(item, None);
}

// Exact, case-sensitive match, so callers pass text that has already been UTrim-ed.
bool in(const QString& text, std::initializer_list<const char*> values) {
  for (const char* v : values)
    if (text == QLatin1String(v)) return true;
  return false;
}

double number(const QVariant& value) { return value.isNull() ? 0 : value.toDouble(); }

}  // namespace
}  // namespace modcdf

QString UTrim(const QString& Text) { return Text.toUpper().trimmed(); }

Group GroupOf(const TransactionRow& row) {
  using modcdf::in;
  const QString r = UTrim(row.RevenueID);
  const QString i = UTrim(row.ItemID);
  const QString l = UTrim(row.LocationID);
  // For these revenue codes the location decides the group, and the tests run in order. A row with
  // location "103" lands in X4 and one with "200" falls through to X2.
  if (in(r, {"X2", "PH", "PC"})) {
    if (l == QLatin1String("114")) return Other;
    if (in(l, {"93", "109", "110"})) return X8;
    if (l == QLatin1String("113")) return Y5;
    if (l == QLatin1String("103")) return X4;
    return X2;
  }
  if (in(r, {"X3", "CS", "CC", "NS"})) {
    // hemorequest is tested before any location, so a value of 1 gives X7 even at location "22",
    // which would otherwise give Other.
    if (row.hemorequest == 1) return X7;
    if (l == QLatin1String("22")) return Other;
    if (l == QLatin1String("100")) return X4;
    if (in(l, {"30", "26", "43"})) return X8;
    if (l == QLatin1String("41")) return X7;
    if (l == QLatin1String("31")) return Y5;
    if (l == QLatin1String("36")) return X4;
    return X3;
  }
  // An "SS" revenue row is grouped by its item alone; an unknown item gives None, so the DrCr and
  // LGRP rules never apply to it.
  if (r == QLatin1String("SS")) return modcdf::seniorItem(i);
  const auto fixed = modcdf::fixedGroups().constFind(r);
  // The fixed table wins over the item: a "CP" row whose item is "SS1" still counts in CP.
  if (fixed != modcdf::fixedGroups().constEnd()) return *fixed;
  const Group senior = modcdf::seniorItem(i);
  if (senior != None) return senior;
  // The DrCr and LGRP tests apply only when neither the revenue code nor the item has placed the
  // row.
  if (UTrim(row.DrCr) == QLatin1String("P")) return MD;
  if (UTrim(row.LGRP) == QLatin1String("D")) return Z6;
  return Other;
}

double Totals::Charges() const {
  double sum = 0;
  // Group indices 0 to Other, the 17 charge groups, rely on the enum's order; moving a group
  // across Other changes which side it sums into.
  for (int g = 0; g < kChargeGroups; ++g) sum += group[g];
  return sum;
}

double Totals::Credits() const {
  double sum = 0;
  // Z1 through CP; CP is summed here as a credit and also read on its own by Compute.
  for (int g = kChargeGroups; g < kGroups; ++g) sum += group[g];
  return sum;
}

double Totals::HospBill() const {
  const double credits = Credits();
  // Credits are taken off whatever their sign: charges 1000 with credits -200 or +200 both give
  // 800.
  return credits < 0 ? Charges() + credits : Charges() - credits;
}

Figures Compute(const Totals& totals, bool hasCDF, double totalCDF, double utilized) {
  Figures f;
  f.HasCDF = hasCDF;
  f.HospBill = totals.HospBill();
  f.TotalCDF = totalCDF;
  const double cp = totals.group[CP];
  // The used CDF moves the CP total away from zero in CP's own direction. For example, cp -500
  // with 200 used gives -700, and cp 500 gives 700; with 0 used, PaidCDF is cp.
  f.PaidCDF = utilized > 0 ? (cp < 0 ? cp - utilized : cp + utilized) : cp;
  f.CDFBalance = f.TotalCDF - f.PaidCDF;
  // With a bill of 10000, a CDF total of 3000 and 700 paid, the balance is 2300 and the net bill
  // is 6300.
  f.NetHospBill = f.HospBill - f.TotalCDF - f.PaidCDF;
  return f;
}

Totals ReadTotals(const QString& IDNum) {
  // An ID ending in 'B' goes to the consolidated procedure as the second argument after an empty
  // first one; any other ID goes first, followed by an empty second one.
  const QString sql =
      IDNum.endsWith(QLatin1Char('B'))
          ? QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney_Consolidated '', ") +
                ado::Quote(IDNum)
          : QStringLiteral("billing..sp_billing_search_for_patient_transactions_Kidney ") + ado::Quote(IDNum) +
                QStringLiteral(", ''");
  ado::Recordset rs;
  rs.CursorLocation = ado::adUseClient;
  rs.Open(sql, modGlobals::Conn(), ado::adOpenStatic, ado::adLockReadOnly);
  Totals totals;
  const ado::ResultSetPtr data = rs.data();
  if (data && data->rowCount > 0) {
    auto index = [&](const char* name) { return rs.fieldIndex(QString::fromLatin1(name)); };
    const int revenue = index("RevenueID"), item = index("ItemID"), location = index("LocationID"),
              hemo = index("hemorequest"), drcr = index("DrCr"), lgrp = index("LGRP"), amount = index("Amount");
    // A column the result lacks (index below 0) reads as empty text, and missing hemorequest and
    // Amount columns read as 0, so the row is still grouped.
    auto text = [&](int r, int c) { return c < 0 ? QString() : forms::VbText(data->at(r, c)); };
    for (int r = 0; r < data->rowCount; ++r) {
      TransactionRow row{text(r, revenue), text(r, item), text(r, location),
                         text(r, drcr),    text(r, lgrp), hemo < 0 ? 0 : modcdf::number(data->at(r, hemo))};
      totals.Add(GroupOf(row), amount < 0 ? 0 : modcdf::number(data->at(r, amount)));
    }
  }
  rs.Close();
  return totals;
}

bool Get_CDF(const QString& IDNum, const QString& HospNum) {
  // Set only at the very end of the trapped block, so a query that stops it early leaves the
  // answer false.
  bool result = false;
  forms::Trapped([&] {
    const Totals totals = ReadTotals(IDNum);
    ado::Connection& conn = modGlobals::Conn();
    const QString patient = ado::Quote(HospNum);

    ado::Recordset rs;
    rs.CursorLocation = ado::adUseClient;
    rs.Open(QStringLiteral("Select * from Billing..tbParsCDFTransaction where hospnum = ") + patient, conn,
            ado::adOpenStatic, ado::adLockReadOnly);
    const long entries = rs.RecordCount();
    // One entry is read directly. Several are summed by a second query, and no entry leaves the
    // total at 0 with HasCDF false.
    double totalCDF = entries == 1 ? modcdf::number(rs.value(QStringLiteral("Amount"))) : 0;
    rs.Close();
    if (entries > 1) {
      rs.Open(
          QStringLiteral("Select sum(amount) as amount from Billing..tbParsCDFTransaction where hospnum = ") + patient,
          conn, ado::adOpenStatic, ado::adLockReadOnly);
      totalCDF = rs.Eof() ? 0 : modcdf::number(rs.value(QStringLiteral("amount")));
      rs.Close();
    }

    rs.Open(QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF ") + patient, conn, ado::adOpenStatic,
            ado::adLockReadOnly);
    const double utilized = rs.Eof() ? 0 : modcdf::number(rs.value(QStringLiteral("Amount")));
    rs.Close();

    // The window is filled even when the answer is false, so it always shows the figures of the
    // last call.
    const Figures f = Compute(totals, entries > 0, totalCDF, utilized);
    frmCdfViewing& window = forms::Form<frmCdfViewing>::instance();
    window.setHospBill(f.HospBill);
    window.setTotalCDF(f.TotalCDF);
    window.setPaidCDF(f.PaidCDF);
    window.setCDFBalance(f.CDFBalance);
    window.setNetHospBill(f.NetHospBill);
    result = f.Result();
  });
  return result;
}

}  // namespace modCDF
