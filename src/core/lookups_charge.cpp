/*
 * Answers the charge windows' look-ups, mostly with one statement or stored procedure each, read
 * through FirstRow, which copies the first row into a map keyed by lower-case field name and
 * closes the record set before anything is inspected. A missing row gives "", 0 or false. The slip
 * number flows from GetNextChargeSlip through NextFreeChargeSlip and RefNumExists to the display
 * kept by SetNextChargeSlipDisplay in a function-local static; with none installed, the number is
 * worked out and shown nowhere. GetRevenueLocation alone writes shared state,
 * modGlobals::InventoryLocationID.
 */
#include "core/lookups_charge.h"

#include "core/modGlobals.h"
#include "core/patientnumber.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"

namespace core {

namespace {

// The first row of a statement, read whole; the record set is closed before
// the caller looks at the row.
struct FirstRow {
  // Defaults to a forward-only, read-only, server-side cursor; callers pass other settings only
  // where they need them, as HasDoctorBills does with a client-side cursor.
  explicit FirstRow(const QString& sql, ado::CursorTypeEnum cursor = ado::adOpenForwardOnly,
                    ado::LockTypeEnum lock = ado::adLockReadOnly, ado::CursorLocationEnum location = ado::adUseServer) {
    ado::Recordset rs;
    rs.CursorLocation = location;
    rs.Open(sql, modGlobals::Conn(), cursor, lock);
    found = !rs.Eof();
    if (found) {
      // Names are stored in lower case so field() matches whatever case the server returns:
      // "ARCode" and "arcode" reach the same entry.
      for (int i = 0; i < rs.FieldCount(); ++i) fields.insert(rs.fieldName(i).toLower(), rs.Fields(i).Value());
    }
    rs.Close();
  }
  QVariant field(const QString& name) const { return fields.value(name.toLower()); }
  QString text(const QString& name) const { return forms::VbText(field(name)); }
  // False when the statement gave no rows; fields then stays empty and every field() answers an
  // invalid QVariant.
  bool found = false;
  QHash<QString, QVariant> fields;
};

QString trimmed(const QString& value) { return value.trimmed(); }

// A function-local static, so the display exists before the first set or read and lasts until the
// program ends.
ChargeSlipDisplay& chargeSlipDisplay() {
  static ChargeSlipDisplay display;
  return display;
}

// The number text of the rate columns: a leading blank for zero or more.
QString rateText(double rate) {
  // Example: 150 gives " 150", -20 gives "-20" and 0 gives " 0"; the blank takes the place a minus
  // sign would have.
  const QString digits = forms::VbText(rate);
  return rate < 0 ? digits : QLatin1Char(' ') + digits;
}

}  // namespace

QString GetARCode(const QString& RevenueID, const QString& Category, const QString& Kind) {
  // Every argument is trimmed before the call.
  const FirstRow row(
      ado::ProcCall(QStringLiteral("STATION..sp_Get_ARCodes"), {trimmed(RevenueID), trimmed(Category), trimmed(Kind)}));
  return row.found ? row.text(QStringLiteral("ARCode")) : QString();
}

QString GetRoomClassification(const QString& RoomID) {
  const FirstRow row(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_RoomClassification"), {trimmed(RoomID)}));
  // Upper-cased so callers can compare it with capital class letters however the room table stores
  // them.
  return row.found ? row.text(QStringLiteral("RoomClassID")).toUpper() : QString();
}

QString GetPackageRate(const QString& PackageID, const QString& RateClass) {
  // The whole package row is read once, and the rate column is picked from it afterwards by class.
  const FirstRow row(QStringLiteral("Select * from INVENTORY..tbInvPackage where packageid =") +
                     ado::Quote(trimmed(PackageID)));
  if (!row.found) return QString();
  const QString rateClass = trimmed(RateClass);
  static const QStringList kClasses{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                                    QStringLiteral("E")};
  // Only "A" to "E", compared case-sensitively, pass, so only RateA to RateE are ever asked for;
  // "b" or "F" return "" at once.
  if (!kClasses.contains(rateClass)) return QString();
  // Example: class "C" reads field "RateC", found through the lower-cased key "ratec".
  const QVariant rate = row.field(QStringLiteral("Rate") + rateClass);
  return rate.isNull() ? QString() : rateText(rate.toDouble());
}

bool CheckItemPosted(const QString& IDNum, const QString& ItemID, const QString& DeptCode) {
  const FirstRow row(ado::ProcCall(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                   {trimmed(IDNum), trimmed(ItemID), trimmed(DeptCode)}),
                     ado::adOpenDynamic);
  if (!row.found) return false;
  const int answer = forms::MsgBox(QStringLiteral("This Item has been POSTED TODAY AT ") +
                                       row.text(QStringLiteral("ProcessDate")).trimmed() +
                                       QStringLiteral("! Do you wish to REPEAT it ?"),
                                   forms::vbYesNo | forms::vbCritical, QStringLiteral("Message "));
  // Only an explicit No blocks the line; Yes lets the caller repeat the item.
  return answer == forms::vbNo;
}

QString GetInventoryType(const QString& LocationID) {
  const FirstRow row(
      QStringLiteral(
          "Select Isnull(InventoryType,'') As InventoryType From INVENTORY..tbInvLocation Where LocationID =") +
      ado::Quote(trimmed(LocationID)));
  return row.found ? row.text(QStringLiteral("InventoryType")) : QString();
}

bool CheckReceivableUpdate(const QString& IDNum) {
  const FirstRow row(
      ado::ProcCall(QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {trimmed(IDNum)}));
  // Needs both a row and a true IsReceivableUpdate; no row is false.
  return row.found && ado::ToBool(row.field(QStringLiteral("IsReceivableUpdate")));
}

void GetNextChargeSlip() {
  const FirstRow row(QStringLiteral("Select * from STATION..tbRRChargeSlip"), ado::adOpenDynamic,
                     ado::adLockOptimistic);
  if (!row.found) return;
  // Blanks are removed from the stored counter before it is parsed.
  const QString number = NextFreeChargeSlip(row.text(QStringLiteral("Chargeslip")).remove(QLatin1Char(' ')));
  // The if tests whether the std::function holds a target, so an uninstalled display is skipped
  // rather than called empty.
  if (const ChargeSlipDisplay& show = chargeSlipDisplay()) show(number);
}

QString NextFreeChargeSlip(const QString& counter) {
  bool whole = false;
  qlonglong next = counter.trimmed().toLongLong(&whole);
  // Text that is not a whole number, such as "A12", comes back as it is and is never checked
  // against the references.
  if (!whole) return counter;
  QString number = counter.trimmed();
  while (RefNumExists(QStringLiteral("C") + number + QStringLiteral("R"))) number = QString::number(++next);
  return number;
}

// Moving in an empty function uninstalls the display.
void SetNextChargeSlipDisplay(ChargeSlipDisplay display) { chargeSlipDisplay() = std::move(display); }

bool RefNumExists(const QString& RefNum) {
  const QString number = ado::Quote(trimmed(RefNum));
  // Union All over the bill lines (in- and out-patient) and the stock cards: a match in any of the
  // three means the number is taken.
  const FirstRow row(QStringLiteral("Select Refnum From BILLING..tbBillDailyBill Where Refnum = ") + number +
                     QStringLiteral(" Union All ") +
                     QStringLiteral(" Select Refnum From BILLING..tbBillOPDailyOut Where Refnum = ") + number +
                     QStringLiteral(" Union All ") +
                     QStringLiteral(" Select Refnum From INVENTORY..tbInvStockcard Where Refnum = ") + number);
  return row.found;
}

double GetDoctorsRate(const QString& DoctorID, const QString& RateClass) {
  const FirstRow row(
      ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_Doctors_Rate"), {trimmed(DoctorID), trimmed(RateClass)}));
  // No row gives 0, and a Null Amount also converts to 0.
  return row.found ? row.field(QStringLiteral("Amount")).toDouble() : 0;
}

bool HasDoctorBills(const QString& DoctorID) {
  // Only whether a row exists matters; the fee rows themselves are not read.
  return FirstRow(QStringLiteral("Select * from BUILD_FILE..tbCoDoctorBill Where DoctorID =") +
                      ado::Quote(trimmed(DoctorID)) + QStringLiteral(" and Status = 1 and Amount >0"),
                  ado::adOpenForwardOnly, ado::adLockReadOnly, ado::adUseClient)
      .found;
}

bool IsOPDRateTypeH(const QString& IDNum) {
  try {
    // IDNum goes to the server untrimmed here, unlike most look-ups in this file.
    const FirstRow row(ado::ProcCall(QStringLiteral("Patient_data..sp_Get_OPD_Classification"), {IDNum}));
    // Exact, case-sensitive comparison: only "H" counts.
    return row.found && row.text(QStringLiteral("RateType")) == QLatin1String("H");
  } catch (const std::exception& e) {
    modGlobals::ShowErrorMessage(e);
    return false;
  }
}

bool HasPackage(const QString& IDNum) {
  try {
    // SELECT 1 asks only for existence; a Null or empty PackageId counts as no package.
    return FirstRow(QStringLiteral("SELECT 1 FROM Patient_Data..tbPatient2 WHERE IDNum = ") +
                    ado::Quote(trimmed(IDNum)) + QStringLiteral(" and isnull(PackageId,'') <> ''"))
        .found;
  } catch (const std::exception&) {
    // A package the server cannot confirm is no package: the line is priced as it stands.
    return false;
  }
}

bool GetRevenueLocation(const QString& RevenueID) {
  try {
    const FirstRow row(
        QStringLiteral(
            "Select isnull(locationid,'') AS LocationID from BUILD_FILE..tbCoRevenueCode where revenueid = ") +
        ado::Quote(trimmed(RevenueID)));
    const QString location = row.found ? row.text(QStringLiteral("LocationID")) : QString();
    // No row and a blank location both end here, leaving InventoryLocationID unchanged.
    if (location.isEmpty()) return false;
    // Shared state: later stock look-ups read this global as the location of the revenue code.
    modGlobals::InventoryLocationID = location;
    return true;
  } catch (const std::exception& e) {
    modGlobals::ShowErrorMessage(e);
    return false;
  }
}

long GetDrugOnHand(const QString& DrugID, const QString& LocationID) {
  const FirstRow row(ado::ProcCall(QStringLiteral("INVENTORY..Drug_Invent"), {DrugID, LocationID}));
  // OnHand is read as a double and truncated toward zero: 12.7 gives 12.
  return row.found ? long(row.field(QStringLiteral("OnHand")).toDouble()) : 0;
}

bool CheckRadiologyHMO(const QString& IDNum) {
  try {
    const FirstRow row(ado::ProcCall(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), {trimmed(IDNum)}));
    // Class "P" means HMO coverage; any other class, or no row, is false.
    return row.found && row.text(QStringLiteral("Class")) == QLatin1String("P");
  } catch (const std::exception& e) {
    modGlobals::ShowErrorMessage(e);
    return false;
  }
}

double GetHMORateByClass(const QString& IDNum, const QString& RoomID, const QString& DeptCode, const QString& ItemID) {
  double rate = 0;
  try {
    // The HMO test comes first, so a patient without HMO costs no class or rate look-up.
    if (!CheckRadiologyHMO(IDNum)) return rate;
    // An out-patient number is always priced at class "A"; an admission uses its room's class.
    const QString rateClass = IsOutPatientNumber(IDNum) ? QStringLiteral("A") : GetRoomClassification(RoomID);
    if (rateClass.trimmed().isEmpty()) return rate;
    const FirstRow row(ado::ProcCall(QStringLiteral("Station..Nurse_GetHMORateByClass"), {DeptCode, ItemID, rateClass}),
                       ado::adOpenForwardOnly, ado::adLockOptimistic);
    // rate stays 0 when the item has no HMO rate row; since this assignment is the last step, an
    // exception anywhere before it also leaves 0.
    if (row.found) rate = row.field(QStringLiteral("HMORate")).toDouble();
  } catch (const std::exception&) {
    // The line keeps the price it had; the nurse sees no HMO rate rather than a wrong one.
  }
  return rate;
}

}  // namespace core
