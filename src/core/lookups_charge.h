#pragma once
// The look-ups of the windows that enter charges on a patient's account (the
// charge entry and its revocation, the receivable update, the cash and
// clinical assessments, the package list, the charge slip setting): accounting
// codes, rates and classes of a charge line, inventory facts of an item, a few
// facts about the patient, and whether a charge slip number is already used.
//
// Each runs one statement on the program's connection and closes what it
// opened. A field the server leaves Null answers "", 0 or false. A statement
// that fails reaches the caller, except where a routine says otherwise:
// GetRevenueLocation, IsOPDRateTypeH and CheckRadiologyHMO report their error
// through modGlobals::ShowErrorMessage and answer false; HasPackage and
// GetHMORateByClass answer false or 0 without a word.

#include <QString>
#include <functional>

namespace core {

// The accounts-receivable code of a revenue code for a category ("NIC", "ICU",
// "ERM") and kind ("1" charge, "2" revocation, "3" receivable); "" when none.
QString GetARCode(const QString& RevenueID, const QString& Category, const QString& Kind);

// The rate class letter of a room, in capitals; "" for an unknown room.
QString GetRoomClassification(const QString& RoomID);

// The package's rate for a class "A" to "E" as the plain number text the rate
// columns show (" 150", " 1250.5": a leading blank for zero or more, a minus
// sign otherwise); "" for another class, an unknown package or a Null rate.
QString GetPackageRate(const QString& PackageID, const QString& RateClass);

// True when the item was already processed or posted today for the admission
// and the nurse answers No to repeating it; asks nothing when it was not.
bool CheckItemPosted(const QString& IDNum, const QString& ItemID, const QString& DeptCode);

// The inventory type of a stock location ("C" central supply); "" when unknown.
QString GetInventoryType(const QString& LocationID);

// True while late charges may still be posted on the admission.
bool CheckReceivableUpdate(const QString& IDNum);

// Shows the number the station's next charge slip gets in the main window
// (through the display SetNextChargeSlipDisplay installed): the counter, or
// the first number past it that no posting carries yet (NextFreeChargeSlip).
// Reads the counter, changes nothing.
void GetNextChargeSlip();
// The number a slip drawn now would get from the counter's value `counter`:
// the postings draw it so, passing over every number already a reference
// (RefNumExists). A counter that is no whole number comes back as it is.
// Reads, changes nothing.
QString NextFreeChargeSlip(const QString& counter);
// Where GetNextChargeSlip shows the number: the main window installs it while
// it exists (core cannot see the main window); empty: the number shows nowhere.
using ChargeSlipDisplay = std::function<void(const QString& number)>;
void SetNextChargeSlipDisplay(ChargeSlipDisplay display);

// True when the number is already the reference of a bill line (in- or
// out-patient) or of a stock card, so a charge slip may not take it.
bool RefNumExists(const QString& RefNum);

// The doctor's rate for a rate class; 0 when none.
double GetDoctorsRate(const QString& DoctorID, const QString& RateClass);
// True when the doctor has active billable fees above 0 (the fee picker has rows).
bool HasDoctorBills(const QString& DoctorID);

// True when the out-patient registration carries the HMO rate type "H".
bool IsOPDRateTypeH(const QString& IDNum);

// True when the admission carries a package.
bool HasPackage(const QString& IDNum);

// True when the revenue code has a stock location; it then becomes
// modGlobals::InventoryLocationID. Otherwise that keeps its value.
bool GetRevenueLocation(const QString& RevenueID);

// The stock on hand of an item at a stock location ("20", "21"); 0 when the
// item has no stock there. The item comes first, the location second.
long GetDrugOnHand(const QString& DrugID, const QString& LocationID);

// True when the patient of the admission is covered by an HMO.
bool CheckRadiologyHMO(const QString& IDNum);

// The HMO price of an item of a department for an HMO patient: by class "A"
// for an out-patient visit, else by the class of the room. 0 for a patient
// without HMO, a room without a class, an item without an HMO rate, or on any
// error.
double GetHMORateByClass(const QString& IDNum, const QString& RoomID, const QString& DeptCode, const QString& ItemID);

}  // namespace core
