/*
 * Asks the server how many doses of an item remain unused for an admission; a failed call is
 * shown, returns false and sets *failed when the caller gave a pointer.
 */
#include "core/lookups_medicines.h"

#include "core/modGlobals.h"
#include "platform/ado/ado.h"

namespace core {

bool Check_NotAdministeredMeds(const QString& IDNum, const QString& ItemID, int Mode, bool* failed) {
  if (failed) *failed = false;
  try {
    auto rs = modGlobals::Conn().Execute(
        ado::ProcCall(QStringLiteral("STATION..Check_NotAdministeredMeds"), {IDNum, ItemID, QString::number(Mode)}));
    return !rs->Eof() && rs->Fields(QStringLiteral("Unused")).Value().toDouble() > 0;
  } catch (const std::exception& error) {
    if (failed) *failed = true;
    modGlobals::ShowErrorMessage(error);
    return false;
  }
}

}  // namespace core
