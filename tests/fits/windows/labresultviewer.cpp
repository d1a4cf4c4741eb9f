// The laboratory result viewer of a patient with a long name: every released
// result on a charge slip (three requests under their headings), and one
// request.
#include "components/labresultviewer.h"

#include <memory>

#include "components/connected.h"
#include "components/patientrecord.h"
#include "core/modGlobals.h"
#include "fits/fits.h"

namespace labresultviewer_fits {

// Builds the result viewer for charge slip `slip`. An empty `request` shows every released result
// on the slip, and a request number shows only that one. It returns nullptr when the patient's
// details cannot be loaded.
QWidget* viewer(fits::Session& session, const QString& slip, const QString& request) {
  // The update runs before LoadInfo, so the name LoadInfo reads, and then copies into the viewer,
  // is the long one.
  session.Exec(QStringLiteral(
      "UPDATE PATIENT_DATA..tbMaster SET LastName = 'VILLAFRANCA-DE LOS SANTOS', FirstName = 'MARIA CONCEPCION', "
      "MiddleName = 'BUENAVENTURA' WHERE HospNum = (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = "
      "'900101')"));
  // The connection is published for the components and withdrawn through AtEnd when the session
  // ends.
  components::PublishConnection(modGlobals::ConnPtr());
  session.AtEnd([] { components::WithdrawConnections(); });
  PatientRecordComponent patient;
  patient.InitConnect(modGlobals::Conn().ConnectionString);
  if (!patient.LoadInfo(QStringLiteral("900101"))) return nullptr;

  // The lambda given to Modal captures `v` by value, which keeps the component alive after viewer
  // returns.
  auto v = std::make_shared<LabResultViewerComponent>();
  v->sqlconnection = modGlobals::ConnPtr();
  v->CSnumber = slip;
  v->REQUESTNUM = request;
  // Every patient field comes from the record loaded above. Status, user and station are fixed
  // values.
  v->HospitalNumber = patient.HospitalNumber;
  v->IDNumber = patient.AdmissionNumber;
  v->RoomNumber = patient.RoomNumber;
  v->PatientName = patient.PatientName;
  v->Age = patient.Age;
  v->Sex = patient.Sex;
  v->Status = QStringLiteral("IN-PATIENT");
  v->UserID = QStringLiteral("2001");
  v->StationID = QStringLiteral("RR");
  // Show_Results runs inside session.Modal, which is given the object name of the window expected
  // to open.
  return session.Modal(QStringLiteral("frmLabResultViewer"), [v] { v->Show_Results(); });
}

}  // namespace labresultviewer_fits

FITS_WINDOW(frmLabResultViewer) { return labresultviewer_fits::viewer(session, QStringLiteral("L260101"), QString()); }

FITS_WINDOW(frmLabResultViewer_Request) {
  // Same slip as frmLabResultViewer, but narrowed to request RQ000101.
  return labresultviewer_fits::viewer(session, QStringLiteral("L260101"), QStringLiteral("RQ000101"));
}
