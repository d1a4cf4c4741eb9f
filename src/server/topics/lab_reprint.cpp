// What the laboratory request form's reprint asks of the server: the
// admission's laboratory requests from a station with the print group and
// charge slip of each, the requests of one print group, and the requests
// charged under one reference. Demo rows: two forms of admission 900104, one
// of them across two sections.
//
// A print group is the laboratory requests one nurse sent for an admission
// from a station in one save: they share the user and the request time. It is
// named by the first request number of the save, so it stays the same
// whatever becomes of the other requests.

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_lab_reprint {
namespace {

// The first request number of the save of the request line F.
const char* const kPrintGroup =
    "(SELECT MIN(G.Requestnum) FROM STATION..tbNurseCommunicationFile G WHERE G.IDNum = F.IDNum "
    "AND G.RevenueID = 'LB' AND ifnull(G.UserID, '') = ifnull(F.UserID, '') AND G.RequestDate = F.RequestDate "
    "AND ifnull(G.StationID, '') = ifnull(F.StationID, ''))";

// The transplant and dialysis tags of a request: as sent, else the admission's.
const char* const kTags =
    "ifnull(nullif(F.TransplantID, ''), ifnull(P2.transplantID, '0')) AS TRANSPLANT, "
    "ifnull(nullif(F.DialysisID, ''), ifnull(P2.dialysisID, '0')) AS DIALYSIS ";

// The laboratory requests of an admission from a station that still stand
// (not revoked).
const char* const kStationLabRequests =
    "FROM STATION..tbNurseCommunicationFile F "
    "LEFT OUTER JOIN PATIENT_DATA..tbPatient2 P2 ON P2.IDNum = F.IDNum "
    "WHERE F.IDNum = ? AND F.RevenueID = 'LB' AND ifnull(F.StationID, '') = ? "
    "AND ifnull(F.RecordStatus, '') <> 'R' ";

// STATION..Get_LaboratoryRequests 'admission','station','print group','mode'.
// Mode 0: the admission's laboratory requests from the station, oldest
// first, as the reprint list shows them. Mode 1: the requests of one print
// group with what the request form's rows take.
void laboratoryRequests(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  const QString station = c.text(1).trimmed();
  const int mode = c.integer(3);
  if (mode == 0) {
    c.returnQuery(
        QStringLiteral(
            "SELECT F.ItemID AS Code, F.Description, F.RequestDate AS Requestdate, "
            "ifnull((SELECT U.LastName + ', ' + U.FirstName FROM STATION..tbNurseUsers U "
            "WHERE U.EmployeeID = F.UserID), F.UserID) AS RequestedBy, "
            "ifnull((SELECT S.SectionName FROM LABORATORY..tbLabSection S WHERE S.SectionCode = F.SectionID), "
            "F.SectionID) AS Section, ifnull(F.Stat, 'N') AS Type, "
            "ifnull((SELECT P.Description FROM BUILD_FILE..tbCoSpecimen P WHERE P.SpecimenID = F.SpecimenID), "
            "F.SpecimenID) AS Specimen, F.Requestnum AS REQUESTNUM, %1 AS PrintGroup, "
            "F.ChargeSlip AS Chargeslip, F.Remarks %2"
            "ORDER BY F.RequestDate, F.Requestnum")
            .arg(Latin1(kPrintGroup), Latin1(kStationLabRequests)),
        {id, station});
    return;
  }
  if (mode != 1) c.raise(QStringLiteral("There is no list of laboratory requests of mode %1.").arg(mode));
  c.returnQuery(QStringLiteral("SELECT F.ItemID AS Code, F.SpecimenID, F.SectionID, F.UserID AS ProcessBy, "
                               "ifnull(F.Stat, 'N') AS Type, F.Requestnum AS REQUESTNUM, F.RequestDate AS Requestdate, "
                               "%1%2AND %3 = ? ORDER BY F.Requestnum")
                    .arg(Latin1(kTags), Latin1(kStationLabRequests), Latin1(kPrintGroup)),
                {id, station, c.text(2).trimmed()});
}

// STATION..sp_Nurse_Get_LaboratoryExamPosted 'admission','station','charge
// slip','1': the admission's laboratory requests from the station charged
// under that slip, in the order requested.
void laboratoryExamPosted(engine::ProcContext& c) {
  const QString slip = c.text(2).trimmed();
  c.returnQuery(QStringLiteral("SELECT F.ItemID AS Code, F.SpecimenID AS Specimen, F.SectionID AS Section, "
                               "F.UserID AS NURSE, ifnull(F.Stat, 'N') AS Type, F.Requestnum AS REQUESTNUM, "
                               "F.RequestDate AS [CHARGE DATE], %1%2AND F.ChargeSlip = ? ORDER BY F.Requestnum")
                    .arg(Latin1(kTags), Latin1(kStationLabRequests)),
                {c.text(0).trimmed(), c.text(1).trimmed(), slip});
}

// --- Demo rows --------------------------------------------------------------------

struct DemoLabRequest {
  const char* number;
  const char* code;
  const char* description;
  const char* section;
  const char* specimen;
  const char* stat;
  const char* slip;
  int hoursIn;  // the save's time, in hours after the admission
  const char* status;
  const char* remarks;
};

// Two saves of the recovery room's nurse 1001 for 900104 before the patient
// left: a STAT form across hematology and chemistry, and a routine one before
// it. The laboratory has processed them all.
const DemoLabRequest kRequests[] = {
    {"LR000201", "CBC", "COMPLETE BLOOD COUNT", "HE", "WB", "Y", "DC00090001", 5, "X", "Post-operative bleeding"},
    {"LR000202", "K", "POTASSIUM", "CHEM", "SR", "Y", "DC00090001", 5, "X", ""},
    {"LR000203", "CREA", "CREATININE", "CHEM", "SR", "Y", "DC00090001", 5, "X", ""},
    {"LR000204", "FBS", "FASTING BLOOD SUGAR", "CHEM", "SR", "N", "DC00090002", 2, "X", "Fasting since midnight"},
};

void demo(ado::Connection& conn) {
  const QString admission = QStringLiteral("900104");
  const QVariant patient = HospitalNumberOf(conn, admission);
  if (patient.isNull()) return;
  auto stay = conn.Execute(QStringLiteral("SELECT AdmissionDate FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                           {admission});
  if (stay->Eof() || stay->Fields(0).Value().isNull()) return;
  // Whole seconds, as the chart's save sends its time.
  QDateTime admitted = stay->Fields(0).Value().toDateTime();
  admitted = admitted.addMSecs(-admitted.time().msec());
  for (const DemoLabRequest& r : kRequests) {
    const QDateTime when = admitted.addSecs(3600LL * r.hoursIn);
    const QString requested = engine::StoreDateTime(when);
    const bool processed = QString::fromLatin1(r.status) == QLatin1String("X");
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Amount, SectionID, "
                                "RequestDate, DoctorID, DoctorName, UserID, Remarks, StationID, Stat, SpecimenID, "
                                "TransplantID, DialysisID, RecordStatus, ProcessDate, ProcessBy, ChargeSlip) "
                                "SELECT ?, ?, ?, 'I', 'LB', LabexamID, Description, 1, RateA, ?, ?, 'D0001', "
                                "'', '1001', ?, 'RR', ?, ?, '0', '1', ?, ?, ?, ? "
                                "FROM BUILD_FILE..tbCoLabExam WHERE LabexamID = ?"),
                 {Latin1(r.number), patient, admission, Latin1(r.section), requested, Latin1(r.remarks),
                  Latin1(r.stat), Latin1(r.specimen), processed ? QVariant(QStringLiteral("X")) : QVariant(),
                  processed ? QVariant(engine::StoreDateTime(when.addSecs(1800))) : QVariant(),
                  processed ? QVariant(QStringLiteral("RMT L. CRUZ")) : QVariant(), Latin1(r.slip), Latin1(r.code)});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Get_LaboratoryRequests", laboratoryRequests},
    {"STATION", "sp_Nurse_Get_LaboratoryExamPosted", laboratoryExamPosted},
};

}  // namespace
}  // namespace topic_lab_reprint

Topic LabReprintTopic() { return TopicOf(topic_lab_reprint::kProcedures, topic_lab_reprint::demo); }

}  // namespace server
