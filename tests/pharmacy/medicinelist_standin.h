#pragma once
// The refresh of a patient's medicine list (STATION..sp_Nurse_InsertMedicines_
// Into_tbNursePatientMedicines) belongs to the medicine requests. Where the
// server does not hold it, tests of the administered medicines state the list
// themselves and this stand-in answers the window's call with nothing.

#include "platform/engine/engine.h"

namespace pharmacytest {

inline void EnsureMedicineListRefresh() {
  engine::Registry& registry = engine::Registry::global();
  const QString name = QStringLiteral("sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines");
  if (!registry.findProcedure(QStringLiteral("STATION"), name, QStringLiteral("STATION")))
    registry.addProcedure(QStringLiteral("STATION"), name, [](engine::ProcContext&) {});
}

}  // namespace pharmacytest
