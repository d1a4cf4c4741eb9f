#include "core/lookups_room.h"

#include "core/modGlobals.h"
#include "platform/ado/ado.h"

namespace modGlobals {

bool CheckMaintainedRoom(const QString& IDNum) {
  ado::Recordset rs;
  rs.Open(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Check_Maintained_Room"), {IDNum.trimmed()}), Conn(),
          ado::adOpenForwardOnly, ado::adLockReadOnly);
  const bool kept = !rs.Eof();
  rs.Close();
  return kept;
}

}  // namespace modGlobals
