// The radiology results as the station reads them: the released x-ray,
// ultrasound and CT results of an admission (the results component's kinds
// "1" to "3") or of a patient (the inquiry window), the fields of one result
// that its print needs, and the print rows that Reports/RadioResult.Rpt reads.
// Demo rows: reports of each section on processed requests of three demo
// admissions, read by the section's radiologists.

#include "platform/text/rtf.h"
#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_radiology {
namespace {

// The result table of a section as the results component names it (1
// x-ray, 2 ultrasound, 3 CT); empty for any other.
QString tableOfKind(int kind) {
  if (kind == 1) return QStringLiteral("RADIOLOGY..tbXRResult");
  if (kind == 2) return QStringLiteral("RADIOLOGY..tbUlResult");
  if (kind == 3) return QStringLiteral("RADIOLOGY..tbCTResult");
  return {};
}

// "05/04/2026 09:45 AM": a result's date-time as the radiology lists give it.
QVariant listedDate(const QVariant& stored) {
  const QDateTime when = stored.toDateTime();
  return when.isValid() ? QVariant(when.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))) : QVariant();
}

// The eight fields of a result list, in the order the grids show them; the
// interpretation as its words on one line (a grid cell shows one line).
ado::ResultSetPtr listOfResults(const ado::ResultSet& rows) {
  auto out = NewRows({QStringLiteral("TRANS. NO"), QStringLiteral("EXAM. NAME"), QStringLiteral("TRANS. DATE"),
                      QStringLiteral("RESULT DATE"), QStringLiteral("DR. LASTNAME"), QStringLiteral("DR. FIRSTNAME"),
                      QStringLiteral("Dr. MiddleName"), QStringLiteral("Interpretation")},
                     QVector<ado::DataTypeEnum>(8, ado::adVarChar));
  out->cells.reserve(qsizetype(rows.rowCount) * 8);
  for (int r = 0; r < rows.rowCount; ++r) {
    const QVariant interpretation = rows.at(r, 7);
    QVariant words;
    if (!interpretation.isNull()) words = text::RtfToText(interpretation.toString()).simplified();
    AddRow(*out, {rows.at(r, 0), rows.at(r, 1), listedDate(rows.at(r, 2)), listedDate(rows.at(r, 3)), rows.at(r, 4),
                  rows.at(r, 5), rows.at(r, 6), words});
  }
  return out;
}

const QString kListSelect = QStringLiteral(
    "SELECT R.Requestnum, R.ExamName, R.TransDate, R.ResultDate, D.LastName, D.FirstName, D.MiddleName, "
    "R.Interpretation FROM %1 R LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.RadiologistID ");

// The released results of an admission in one section (1 x-ray, 2
// ultrasound, 3 CT), oldest first: the request number, the exam, when
// requested and resulted, the radiologist's names and the interpretation's
// words on one line.
void radiologyResults(engine::ProcContext& c) {
  const int kind = c.integer(1);
  const QString table = tableOfKind(kind);
  if (table.isEmpty()) c.raise(QStringLiteral("There are no radiology results of kind %1.").arg(kind));
  const auto rows = c.query(kListSelect.arg(table) + QStringLiteral("WHERE R.IDNum = ? AND R.Released = 1 "
                                                                    "ORDER BY R.ResultDate, R.TransDate, R.Requestnum"),
                            {c.text(0).trimmed()});
  c.returnRows(listOfResults(*rows));
}

// The released results of a patient's admissions in one section, newest
// first, as the inquiry window lists them: the fields of the chart's result
// grids.
void patientResults(engine::ProcContext& c, int kind) {
  const auto rows = c.query(kListSelect.arg(tableOfKind(kind)) +
                                QStringLiteral("WHERE R.HospNum = ? AND R.Released = 1 "
                                               "ORDER BY R.ResultDate DESC, R.TransDate DESC, R.Requestnum DESC"),
                            {c.text(0).trimmed()});
  c.returnRows(listOfResults(*rows));
}
void patientXray(engine::ProcContext& c) { patientResults(c, 1); }
void patientUltrasound(engine::ProcContext& c) { patientResults(c, 2); }
void patientCT(engine::ProcContext& c) { patientResults(c, 3); }

// What the print of one released result reads besides the chart's grid: the
// film and control numbers, the interpretation as it is kept (rich text), the
// hospital's telephone number, the co-reading radiologists, the remarks and
// the reading radiologist's code. Sections by their print codes: 1 x-ray,
// 2 CT, 3 ultrasound. No row when the request has no released result there.
void resultForPrint(engine::ProcContext& c) {
  const int section = c.integer(1);
  QString table;
  if (section == 1)
    table = QStringLiteral("RADIOLOGY..tbXRResult");
  else if (section == 2)
    table = QStringLiteral("RADIOLOGY..tbCTResult");
  else if (section == 3)
    table = QStringLiteral("RADIOLOGY..tbUlResult");
  else
    c.raise(QStringLiteral("There is no radiology section %1.").arg(section));
  c.returnQuery(QStringLiteral("SELECT R.XrayNum, R.Interpretation, "
                               "(SELECT PhoneNum FROM PATIENT_DATA..tbHospitalInfo LIMIT 1) AS TelNum, "
                               "R.ControlNum, R.Radiologist2, R.Remarks, R.RadCode, R.Radiologist3, R.Radiologist4, "
                               "R.Requestnum, R.ExamName, R.IDNum FROM %1 R "
                               "WHERE R.Requestnum = ? AND R.Released = 1")
                    .arg(table),
                {c.text(0).trimmed()});
}

// Adds the print row of a user and admission: the 24 values in the order the
// chart sends them (see tbRadioResult). The user (value 18) and admission
// (value 8) are kept trimmed, as the print and its clearing look them up.
void addPrintRow(engine::ProcContext& c) {
  constexpr int kValues = 24;
  if (c.args.size() != kValues)
    c.raise(QStringLiteral("A result print takes %1 values; %2 were given.").arg(kValues).arg(c.args.size()));
  QVariantList v;
  for (int i = 0; i < kValues; ++i) v << c.text(i);
  c.exec(QStringLiteral("INSERT INTO RADIOLOGY..tbRadioResult (PatientName, HospNum, Doctor, ExamName, CivilStatus, "
                        "Age, Sex, AdmNum, XrayNum, RoomID, TransDate, Interpretation, Radiologist, Address, TelNum, "
                        "FilmNum, ControlNum, UserID, Radiologist2, Remarks, Addendum, RadCode, Radiologist3, "
                        "Radiologist4, PrintedOn) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {v[0],
          v[1],
          v[2],
          v[3],
          v[4],
          v[5],
          v[6],
          v[7].toString().trimmed(),
          v[8],
          v[9],
          v[10],
          v[11],
          v[12],
          v[13],
          v[14],
          v[15],
          v[16],
          v[17].toString().trimmed(),
          v[18],
          v[19],
          v[20],
          v[21],
          v[22],
          v[23],
          engine::StoreDateTime(engine::Clock::now())});
}

// --- Demo rows --------------------------------------------------------------------

// The section's radiologists; one has no middle name.
struct DemoRadiologist {
  const char* id;
  const char* last;
  const char* first;
  const char* middle;  // nullptr: none
};
const DemoRadiologist kRadiologists[] = {
    {"R0001", "VILLAR", "RICARDO", "MANALO"},
    {"R0002", "D'ANGELO", "MARISSA", nullptr},
    {"R0003", "SISON", "ALBERTO", "REYES"},
};

struct DemoResult {
  const char* section;  // "XR", "US", "CT"
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  int requestedHoursAgo;
  int resultHoursAgo;
  const char* radiologist;
  bool released;
  const char* film;
  const char* control;
  const char* radCode;  // nullptr: none kept
  const char* remarks;
  const char* coReaders[3];
  // Paragraphs of the findings and of the impression; "\n" between paragraphs.
  const char* findings;
  const char* impression;
};

const DemoResult kResults[] = {
    {"XR",
     "RQ000102",
     "900101",
     "CXPA",
     "CHEST PA",
     28,
     20,
     "R0001",
     true,
     "XR-26-01184",
     "C-0451",
     "RAD-011",
     "Compared with the pre-admission film.",
     {"DR. ALBERTO R. SISON", nullptr, nullptr},
     "Both lung fields are clear. No infiltrates, masses or effusion are seen.\n"
     "The heart is not enlarged; the cardiothoracic ratio is 0.48. The aorta is unremarkable.\n"
     "The diaphragms and costophrenic sulci are intact. The visualized bones are intact.",
     "Normal chest."},
    {"XR",
     "XR260105",
     "900101",
     "ABSU",
     "ABDOMEN SUPINE AND UPRIGHT",
     9,
     5,
     "R0002",
     true,
     "XR-26-01302",
     "C-0477",
     "RAD-014",
     "",
     {nullptr, nullptr, nullptr},
     "There are a few non-dilated loops of small bowel in the central abdomen. Gas and stool are seen in the colon "
     "down to the rectum.\n"
     "No air-fluid levels are seen on the upright view. There is no free air under the hemidiaphragms.\n"
     "Surgical clips are noted in the right upper quadrant.",
     "Non-specific bowel gas pattern; no sign of obstruction.\nPost-cholecystectomy clips."},
    {"US",
     "US260106",
     "900101",
     "WAB",
     "WHOLE ABDOMEN ULTRASOUND",
     26,
     22,
     "R0002",
     true,
     "US-26-00612",
     "C-0455",
     "RAD-014",
     "Patient was fasting.",
     {nullptr, nullptr, nullptr},
     "The liver is normal in size with a homogeneous echopattern. No focal mass is seen. The intrahepatic ducts are "
     "not dilated; the common bile duct measures 4 mm.\n"
     "The gallbladder is not visualized (surgically removed). The pancreas, spleen and both kidneys are normal in "
     "size and echopattern. No ascites.",
     "Post-cholecystectomy state. Otherwise normal abdominal ultrasound."},
    {"US",
     "US260107",
     "900101",
     "KUBU",
     "KUB ULTRASOUND",
     3,
     1,
     "R0002",
     false,
     "",
     "",
     nullptr,
     "",
     {nullptr, nullptr, nullptr},
     "For reading.",
     ""},
    {"CT",
     "CT260108",
     "900101",
     "CTHP",
     "CT SCAN, HEAD (PLAIN)",
     40,
     34,
     "R0003",
     true,
     "CT-26-00208",
     "C-0430",
     "RAD-021",
     "Plain axial images, 5 mm sections.",
     {"DR. RICARDO M. VILLAR", "DR. MARISSA D'ANGELO", nullptr},
     "There is no intracranial hemorrhage, mass effect or midline shift. The gray-white matter differentiation is "
     "preserved.\n"
     "The ventricles and sulci are normal in size for the patient's age. The basal cisterns are patent.\n"
     "The calvarium is intact. The visualized paranasal sinuses and mastoid air cells are clear.",
     "No acute intracranial abnormality."},
    {"XR",
     "RQ000110",
     "900105",
     "CXPA",
     "CHEST PA",
     6,
     2,
     "R0001",
     true,
     "XR-26-01355",
     "C-0481",
     nullptr,
     "Portable film.",
     {nullptr, nullptr, nullptr},
     "There is minimal haziness in the right lower lung field, partly obscuring the right hemidiaphragm.\n"
     "The heart is not enlarged. The left lung is clear.",
     "Consider early pneumonia, right lower lobe. Suggest follow-up film after treatment."},
    {"XR",
     "XR260111",
     "900105",
     "ANKL",
     "ANKLE AP, LATERAL AND MORTISE",
     30,
     27,
     "R0001",
     true,
     "XR-26-01211",
     "C-0460",
     "RAD-011",
     "",
     {nullptr, nullptr, nullptr},
     "There is an oblique non-displaced fracture of the distal fibula at the level of the syndesmosis.\n"
     "The ankle mortise is preserved. The talar dome is intact. Soft tissue swelling over the lateral malleolus.",
     "Non-displaced distal fibular fracture (Weber B). The patient's mortise is congruent."},
    {"US",
     "US260112",
     "900105",
     "THYR",
     "THYROID ULTRASOUND",
     50,
     45,
     "R0002",
     true,
     "US-26-00590",
     "C-0421",
     "RAD-014",
     "",
     {nullptr, nullptr, nullptr},
     "The right lobe measures 4.6 x 1.8 x 1.6 cm and the left lobe 4.4 x 1.7 x 1.5 cm. The isthmus is 3 mm.\n"
     "A well-defined hypoechoic nodule of 0.9 x 0.7 cm is seen in the lower pole of the right lobe, without "
     "microcalcifications. No cervical lymphadenopathy.",
     "Solitary right thyroid nodule, TI-RADS 3. Follow-up ultrasound in one year is suggested."},
    {"US",
     "US260113",
     "900102",
     "PELU",
     "PELVIC ULTRASOUND",
     52,
     49,
     "R0002",
     true,
     "US-26-00588",
     "C-0419",
     "RAD-014",
     "Full bladder technique.",
     {nullptr, nullptr, nullptr},
     "The uterus is anteverted and measures 7.8 x 4.5 x 3.9 cm with a homogeneous myometrium. The endometrium "
     "measures 7 mm.\n"
     "Both ovaries are normal in size with small follicles. No adnexal mass. No free fluid in the cul-de-sac.",
     "Normal pelvic ultrasound."},
    {"CT",
     "CT260114",
     "900102",
     "CTWA",
     "CT SCAN, WHOLE ABDOMEN",
     60,
     55,
     "R0003",
     true,
     "CT-26-00199",
     "C-0412",
     "RAD-021",
     "With oral and intravenous contrast.",
     {"DR. RICARDO M. VILLAR", nullptr, nullptr},
     "The liver, spleen, pancreas and adrenal glands are unremarkable. Both kidneys enhance and excrete contrast "
     "symmetrically without hydronephrosis.\n"
     "The appendix is thickened at 11 mm with periappendiceal fat stranding. No abscess or free air.\n"
     "No enlarged abdominal or pelvic lymph nodes.",
     "Acute uncomplicated appendicitis."},
    {"XR",
     "XR260115",
     "900102",
     "KNEE",
     "KNEE AP AND LATERAL",
     70,
     66,
     "R0001",
     true,
     "XR-26-01120",
     "C-0405",
     "RAD-011",
     "",
     {nullptr, nullptr, nullptr},
     "There is mild narrowing of the medial joint space with small marginal osteophytes.\n"
     "No fracture or dislocation. No joint effusion.",
     "Mild osteoarthritis, left knee."},
};

// An interpretation as the section's word processor keeps it (InterpretationRtf).
QString interpretationRtf(const DemoResult& r) { return InterpretationRtf(Latin1(r.findings), Latin1(r.impression)); }

QString resultTable(const char* section) {
  const QString s = Latin1(section);
  if (s == QLatin1String("XR")) return QStringLiteral("RADIOLOGY..tbXRResult");
  if (s == QLatin1String("US")) return QStringLiteral("RADIOLOGY..tbUlResult");
  return QStringLiteral("RADIOLOGY..tbCTResult");
}

void demo(ado::Connection& conn) {
  for (const DemoRadiologist& d : kRadiologists) {
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {Latin1(d.id)}))
      continue;
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                "Specialization, Status) VALUES (?, ?, ?, ?, 'RADIOLOGY', 'A')"),
                 {Latin1(d.id), Latin1(d.last), Latin1(d.first), d.middle ? QVariant(Latin1(d.middle)) : QVariant()});
  }
  const QDateTime now = engine::Clock::now();
  auto hoursAgo = [&now](int hours) { return engine::StoreDateTime(now.addSecs(-3600LL * hours)); };
  auto optional = [](const char* text) { return text ? QVariant(Latin1(text)) : QVariant(); };
  for (const DemoResult& r : kResults) {
    const QString admission = Latin1(r.admission);
    const QVariant patient = HospitalNumberOf(conn, admission);
    if (patient.isNull()) continue;
    conn.Execute(QStringLiteral("INSERT INTO %1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, ResultDate, "
                                "RadiologistID, Released, Interpretation, XrayNum, ControlNum, Remarks, RadCode, "
                                "Radiologist2, Radiologist3, Radiologist4) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(resultTable(r.section)),
                 {Latin1(r.request), admission, patient, Latin1(r.exam), Latin1(r.name), hoursAgo(r.requestedHoursAgo),
                  hoursAgo(r.resultHoursAgo), Latin1(r.radiologist), r.released ? 1 : 0, interpretationRtf(r),
                  Latin1(r.film), Latin1(r.control), Latin1(r.remarks), optional(r.radCode), optional(r.coReaders[0]),
                  optional(r.coReaders[1]), optional(r.coReaders[2])});
    // The request the result answers, processed by the section.
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
               {Latin1(r.request)}))
      continue;
    QString radiologist;
    for (const DemoRadiologist& d : kRadiologists)
      if (qstrcmp(d.id, r.radiologist) == 0)
        radiologist = DoctorName(Latin1(d.last), Latin1(d.first), optional(d.middle));
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                "PatientType, RevenueID, ItemID, Description, Quantity, Amount, RequestDate, "
                                "DoctorID, DoctorName, UserID, Remarks, StationID, Stat, RecordStatus, ProcessDate, "
                                "ProcessBy, ResultDate, ResultBy) "
                                "VALUES (?, ?, ?, 'I', ?, ?, ?, 1, 0, ?, 'D0002', '', '1001', '', 'RR', 'N', 'X', "
                                "?, 'RT J. DOMINGO', ?, ?)"),
                 {Latin1(r.request), patient, admission, Latin1(r.section), Latin1(r.exam), Latin1(r.name),
                  hoursAgo(r.requestedHoursAgo), hoursAgo(r.requestedHoursAgo - 1),
                  r.released ? QVariant(hoursAgo(r.resultHoursAgo)) : QVariant(),
                  r.released ? QVariant(radiologist) : QVariant()});
  }
}

const NamedProcedure kProcedures[] = {
    {"RADIOLOGY", "Nurse_RadiologyResults", radiologyResults},
    {"STATION", "sp_Nurse_Get_RadiologyResults", resultForPrint},
    {"RADIOLOGY", "SPRADIO_ResultPrint", addPrintRow},
    {"STATION", "Nurse_GetXray", patientXray},
    {"STATION", "Nurse_GetUltra", patientUltrasound},
    {"STATION", "Nurse_GetCT", patientCT},
};

}  // namespace
}  // namespace topic_radiology

Topic RadiologyTopic() { return TopicOf(topic_radiology::kProcedures, topic_radiology::demo); }

}  // namespace server
