/*
 * Loads the station setup flags from the server. Each row of STATION..tbNurseSetup whose value is
 * exactly "1" and whose Field matches a name in kFields sets the flag at that name's position. The
 * first flag also switches StationLabel from "RR" to "PACU". Any flag that no such row names ends
 * the load false.
 */
#include "core/clsSettings.h"

#include "core/modGlobals.h"

namespace core {

const char* const clsSettings::kFields[kFlagCount] = {
    "RRChangeNamePACU",        "RRHideORScheduleTab",         "DisableLBCancellation",
    "RRHMORateByRoomClass",    "EnableRRHMORate",             "RRDisableDcrOrder",
    "NurseHideCSPHRequestAmt", "RRNoDefaultDosage",           "ClinAssessRequireDx",
    "HidePackageItemPrice",    "OnlyShowPackageCSlip",        "DontMixPackages",
    "NoDirectReturnSupplies",  "RRSupplyRateBasePType",       "NoPackageItemExclude",
    "RRAllowRequestPersonalPx", "InventoryRoomClassRate",     "DisablePackageIfNotTagged",
    "RRAllowPostChargeCashBasisPx", "EnablePulmoResultPrint", "RRSupervisorEditAmountPostCharge",
};

void clsSettings::LoadParameters() {
  // The flags and the label are reset first, so a reload drops a flag whose row was removed or no
  // longer holds "1".
  for (bool& f : flags_) f = false;
  modGlobals::StationLabel = QStringLiteral("RR");
  ado::Recordset rs;
  rs.Open(QStringLiteral("select * from STATION..tbNurseSetup"), modGlobals::Conn(), ado::adOpenDynamic,
          ado::adLockOptimistic);
  // A missing Field or value column gives -1. Each row then reads as empty text and sets nothing.
  const int fieldCol = rs.fieldIndex(QStringLiteral("Field"));
  const int valueCol = rs.fieldIndex(QStringLiteral("value"));
  while (!rs.Eof()) {
    const QString field = fieldCol < 0 ? QString() : rs.Fields(fieldCol).Value().toString();
    const QString value = valueCol < 0 ? QString() : rs.Fields(valueCol).Value().toString();
    // Only the text "1" counts: " 1", "true" or "yes" leave the flag false.
    if (value == QLatin1String("1")) {
      for (int i = 0; i < kFlagCount; ++i) {
        // Exact comparison, case included: "rrchangenamepacu" is not the flag.
        if (field == QLatin1String(kFields[i])) {
          flags_[i] = true;
          if (i == 0) modGlobals::StationLabel = QStringLiteral("PACU");
        }
      }
    }
    rs.MoveNext();
  }
  rs.Close();
}

}  // namespace core
