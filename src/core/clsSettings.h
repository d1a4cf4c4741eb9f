/*
 * Holds the station setup flags that LoadParameters reads from the server. Each accessor returns
 * one slot of flags_, and kFields names the tbNurseSetup field for the slot at the same position.
 * The accessors, the names in kFields and kFlagCount must therefore stay in the same order and
 * count.
 */
#pragma once
// The station setup flags of STATION..tbNurseSetup.

#include <QString>

namespace core {

class clsSettings {
 public:
  bool ChangeNamePACU() const { return flags_[0]; }
  bool HideORScheduleTab() const { return flags_[1]; }
  bool DisableLBCancellation() const { return flags_[2]; }
  bool RRHMORateByRoomClass() const { return flags_[3]; }
  bool EnableRRHMORate() const { return flags_[4]; }
  bool DisableDcrOrder() const { return flags_[5]; }
  bool HideCSPHRequestAmt() const { return flags_[6]; }
  bool NoDefaultDosage() const { return flags_[7]; }
  bool ClinAssessRequireDx() const { return flags_[8]; }
  bool HidePackageItemPrice() const { return flags_[9]; }
  bool OnlyShowPackageCSlip() const { return flags_[10]; }
  bool DontMixPackages() const { return flags_[11]; }
  bool NoDirectReturnSupplies() const { return flags_[12]; }
  bool SupplyRateBasePType() const { return flags_[13]; }
  bool NoPackageItemExclude() const { return flags_[14]; }
  bool RRAllowRequestPersonalPx() const { return flags_[15]; }
  bool InventoryRoomClassRate() const { return flags_[16]; }
  bool DisablePackageIfNotTagged() const { return flags_[17]; }
  bool AllowPostChargeCashBasisPx() const { return flags_[18]; }
  bool EnablePulmoResultPrint() const { return flags_[19]; }
  bool SupervisorEditAmountPostCharge() const { return flags_[20]; }

  // Reloads the flags and StationLabel from the server.
  void LoadParameters();

  // Adding a flag takes a new accessor, a new kFields name at the matching position and this count
  // raised by one.
  static constexpr int kFlagCount = 21;
  // The tbNurseSetup field that sets each flag, in property order.
  static const char* const kFields[kFlagCount];

 private:
  // All false until LoadParameters has run.
  bool flags_[kFlagCount] = {};
};

}  // namespace core
