// The discharge windows on the demo station's notices and stays, beside a
// patient with a long name and a notice of a nurse with a long one: the
// notice list, the clearance of an open and of a cleared notice, and the stay
// log under the caption the main window gives it; and the notice list of a
// station without notices.
#include "discharge/windows.h"
#include "fits/fits.h"

namespace discharge_fits {

void longNames(fits::Session& session) {
  session.Exec(QStringLiteral(
      "UPDATE PATIENT_DATA..tbMaster SET LastName = 'VILLAFRANCA-DE LOS SANTOS', FirstName = 'MARIA CONCEPCION', "
      "MiddleName = 'BUENAVENTURA' WHERE HospNum = (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = "
      "'900101')"));
  session.Exec(
      QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                     "Remarks, DischargeNurse) VALUES ('900101', 'F', '2026-12-28 11:58:59', '2026-12-28 10:00:00', "
                     "'Home medicines and wound care explained to the daughter.', "
                     "'MAGSAYSAY-ESTRELLA, ANNA FRANCESCA')"));
}

}  // namespace discharge_fits

FITS_WINDOW(frmDischargeNotice) {
  discharge_fits::longNames(session);
  return session.Modal(QStringLiteral("frmDischargeNotice"), [] { discharge::ShowDischargeNotice(); });
}

FITS_WINDOW(frmClearPatient) {
  discharge_fits::longNames(session);
  return session.Modal(QStringLiteral("frmClearPatient"),
                       [] { discharge::ShowClearPatient(QStringLiteral("900101")); });
}

FITS_WINDOW(frmClearPatient_Cleared) {
  discharge_fits::longNames(session);
  const QString cleared = session.Text(QStringLiteral(
      "SELECT IDNUM FROM STATION..TBNURSEDISCHARGENOTICE WHERE ClearDate IS NOT NULL AND RECORDSTATUS IN ('F','P')"));
  if (cleared.isEmpty()) return nullptr;
  return session.Modal(QStringLiteral("frmClearPatient"), [cleared] { discharge::ShowClearPatient(cleared); });
}

FITS_WINDOW(frmRRStay) {
  discharge_fits::longNames(session);
  return session.Modal(QStringLiteral("frmRRStay"), [] {
    discharge::ShowRRStay(QStringLiteral("900101"),
                          QStringLiteral("Stay Time - VILLAFRANCA-DE LOS SANTOS, MARIA CONCEPCION BUENAVENTURA"));
  });
}

// No notice on the station.
FITS_STATE(frmDischargeNotice_Empty) {
  session.Exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE"));
  return session.Modal(QStringLiteral("frmDischargeNotice"), [] { discharge::ShowDischargeNotice(); });
}
