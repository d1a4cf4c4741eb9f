// The patient profile the chart keeps: the patient's allergies (one row per
// hospital number), the nurse's profile of an admission (histories, brief
// history, physical examination) and the missing admission items the nurse
// completes (admitting diagnosis, chief complaint, diet).

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: the topics of server/ are compiled together.
namespace topic_profile {
namespace {

QString requirePatient(engine::ProcContext& c, int i) {
  const QString hospitalNumber = c.text(i).trimmed();
  if (hospitalNumber.isEmpty()) c.raise(QStringLiteral("No hospital number was given for the profile."));
  auto rows = c.query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospitalNumber});
  if (!rows || rows->rowCount == 0) c.raise(QStringLiteral("The patient %1 does not exist.").arg(hospitalNumber));
  return rows->at(0, 0).toString();
}

// Stores the patient's allergies as sent: the hospital number, five allergy
// codes (empty texts for none) and the free text of other allergies. The
// patient's row is replaced, so the chart reads back what it saved.
void saveAllergy(engine::ProcContext& c) {
  const QString patient = requirePatient(c, 0);
  QVariantList values{patient};
  for (int i = 1; i <= 6; ++i) values << c.text(i);
  c.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"), {patient});
  c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, "
                        "AllergyID4, AllergyID5, Others) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         values);
}

// Stores the nurse's profile of an admission, replacing the one it had: the
// hospital number and admission, the brief history, nine findings of the
// physical examination, four past history codes, three personal and social
// history codes, four family history codes, the time of the entry ("mm/dd/yyyy
// hh:mm:ss AM/PM") and the employee, other family history and other findings.
// The texts are kept as sent.
void saveProfile(engine::ProcContext& c) {
  const QString patient = requirePatient(c, 0);
  const QString stay = RequireStay(c, c.text(1).trimmed());
  bool ok = false;
  const QString when = c.text(23).trimmed();
  const QDateTime entered = engine::ParseServerDateTime(when, &ok);
  if (when.isEmpty() || !ok) c.raise(QStringLiteral("The time of the profile is not a date ('%1').").arg(when));
  const QString employee = c.text(24).trimmed();
  if (employee.isEmpty()) c.raise(QStringLiteral("The employee who saved the profile was not given."));
  QVariantList values{patient, stay};
  for (int i = 2; i <= 22; ++i) values << c.text(i);
  values << c.text(25) << c.text(26) << employee << engine::StoreDateTime(entered);
  c.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"), {patient, stay});
  c.exec(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, BriefHistory, PEskin, PEheadneck, "
                        "PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, PEneurological, "
                        "PH1, PH2, PH3, PH4, PSH1, PSH2, PSH3, FH1, FH2, FH3, FH4, Others, PEOthers, UserID, TransDate) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         values);
}

// Completes an admission's missing items: the admission, a diet code (empty:
// the admission keeps its diet), the admitting diagnosis and the chief
// complaint, kept as sent on the admission's history row (made when it has
// none). Only an in-patient admission has them; a diet code must be one of
// the diet list.
void updatePatientHistory(engine::ProcContext& c) {
  const QString id = c.text(0).trimmed();
  if (id.isEmpty()) c.raise(QStringLiteral("No admission number was given for the patient history."));
  auto stay = c.query(QStringLiteral("SELECT IDNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {id});
  if (!stay || stay->rowCount == 0) c.raise(QStringLiteral("The admission %1 does not exist.").arg(id));
  const QString admission = stay->at(0, 0).toString();
  const QString diet = c.text(1).trimmed();
  if (!diet.isEmpty()) {
    auto found = c.query(QStringLiteral("SELECT DietID FROM BUILD_FILE..tbCoDiet WHERE DietID = ?"), {diet});
    if (!found || found->rowCount == 0) c.raise(QStringLiteral("The diet %1 does not exist.").arg(diet));
    const QString code = found->at(0, 0).toString();
    if (c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ? WHERE IDNum = ?"), {code, admission}) ==
        0)
      c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, DietID) VALUES (?, ?)"), {admission, code});
  }
  const QString diagnosis = c.text(2);
  const QString complaint = c.text(3);
  if (c.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ?, ChiefComplaint = ? "
                            "WHERE IDNum = ?"),
             {diagnosis, complaint, admission}) == 0) {
    c.exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint) "
                          "VALUES (?, ?, ?)"),
           {admission, diagnosis, complaint});
  }
}

const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_Save_Allergy", saveAllergy},
    {"STATION", "Nurse_Save_Profile", saveProfile},
    {"STATION", "Nurse_UpdatePatientHistory", updatePatientHistory},
};

// A demo profile: the admission, its histories' codes (at most 4, 4, 3), the
// brief history and the findings in the order skin, head and neck, thorax,
// abdomen, extremities, lymph nodes, genitalia, rectal, neurological, others.
struct DemoProfile {
  const char* admission;
  const char* hospitalNumber;
  std::initializer_list<const char*> past, family, social;
  const char* brief;
  const char* findings[10];
  const char* familyOthers;
};

const DemoProfile kDemoProfiles[] = {
    {"900101",
     "900001",
     {"1", "4", "12"},
     {"4", "5"},
     {"1"},
     "Right lower quadrant pain for two days, with nausea; no previous operation.",
     {"Warm, dry, no rashes", "No lymphadenopathy, supple neck", "Clear breath sounds", "Tender at McBurney's point",
      "Full range of motion", "Not palpable", "Unremarkable", "Deferred", "Alert, oriented to time, place and person",
      "Nurse's note: guarding on deep palpation"},
     "Father hypertensive"},
    {"900102",
     "900002",
     {"13"},
     {"1", "5", "8"},
     {},
     "Recurrent epigastric pain after fatty meals.",
     {"Slightly icteric", "Anicteric sclerae", "Clear", "Murphy's sign positive", "No edema", "", "", "",
      "Conscious, coherent", ""},
     ""},
    {"900201B",
     "900006",
     {},
     {"2"},
     {"2"},
     "Follow-up of excision of a sebaceous cyst, left shoulder.",
     {"Healing wound, no discharge", "", "", "", "", "", "", "", "", "Sutures intact"},
     "Grandmother treated for tuberculosis"},
};

const struct {
  const char* hospitalNumber;
  std::initializer_list<const char*> codes;
  const char* others;
} kDemoAllergies[] = {
    {"900001", {"F2", "M1", "O2"}, "Adhesive tape"},
    {"900002", {"M2"}, ""},
    {"900006", {"F3", "F4"}, ""},
};

void demo(ado::Connection& conn) {
  const QString now = engine::StoreDateTime(engine::Clock::now().addSecs(-3600));
  for (const auto& a : kDemoAllergies) {
    QVariantList values{Latin1(a.hospitalNumber)};
    for (const char* code : a.codes) values << Latin1(code);
    while (values.size() < 6) values << QString();
    values << Latin1(a.others);
    conn.Execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, "
                                "AllergyID3, AllergyID4, AllergyID5, Others) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 values);
  }
  for (const DemoProfile& p : kDemoProfiles) {
    QVariantList values{Latin1(p.hospitalNumber), Latin1(p.admission), Latin1(p.brief)};
    for (const char* finding : p.findings) values << Latin1(finding);
    auto codes = [&values](std::initializer_list<const char*> list, int capacity) {
      for (const char* code : list) values << Latin1(code);
      for (int i = int(list.size()); i < capacity; ++i) values << QVariant();
    };
    codes(p.past, 4);
    codes(p.family, 4);
    codes(p.social, 3);
    values << Latin1(p.familyOthers) << QStringLiteral("1001") << now;
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, BriefHistory, PEskin, "
                                "PEheadneck, PEthorax, PEabdomen, PEextremeties, PElympnodes, PEgenitalia, PErectal, "
                                "PEneurological, PEOthers, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3, "
                                "Others, UserID, TransDate) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?)"),
                 values);
  }
  // The physician's history of 900101 says more than the nurse's profile: the
  // chart shows the history's texts for an in-patient.
  conn.Execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET BriefHistory = ?, PhysicalExamination = ? "
                              "WHERE IDNum = '900101'"),
               {QStringLiteral("Two-day history of periumbilical pain migrating to the right lower quadrant, "
                               "anorexia and low-grade fever."),
                QStringLiteral("T 37.9, PR 98; direct and rebound tenderness, right lower quadrant; "
                               "Rovsing's sign positive.")});
}

}  // namespace
}  // namespace topic_profile

Topic ProfileTopic() { return TopicOf(topic_profile::kProcedures, topic_profile::demo); }

}  // namespace server
