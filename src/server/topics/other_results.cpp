// The results of the heart station, rehabilitation medicine, nuclear
// medicine, the pulmonary section and neurology as the chart's result pages
// list them, the examinations of a heart-station package, the ECG and
// pulmonary readings the heart page copies for its reports, and the heading
// and measured values the printed results read. The tables are in RADIOLOGY
// (the ancillary sections' results); the procedures in STATION.
// Demo rows: a full set of results on admission 900101, a few on 900105 and
// 900102; admission 900103 has none.

#include <functional>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_other_results {
namespace {

// The released heart-station results of an admission, oldest first: single
// examinations and packages (a package's examinations are listed through it).
void heartResults(engine::ProcContext& c) {
  // Argument 0 is the admission, trimmed. Members of a package carry a PackageNum, so only single
  // exams and the package rows themselves pass the filter. With the demo rows, admission 900101
  // lists HS260201 to HS260205, whose results are 26, 25, 19, 15 and 8 hours old, in that order.
  // HS260206 to HS260208 are left out because they name HS260205 as their package. The aliases are
  // the headings the chart shows.
  c.returnQuery(QStringLiteral("SELECT Requestnum AS [Request No.], ExamName AS [EXAMINATION NAME], "
                               "TransDate AS [TRANS. DATE], ResultDate AS [RESULT DATE], FormType AS Form, "
                               "AttendingDoctor AS [ATTN. DOCTOR], Cardiologist AS CARDIOLOGIST "
                               "FROM RADIOLOGY..tbHSResult WHERE IDNum = ? AND Released = 1 AND PackageNum IS NULL "
                               "ORDER BY ResultDate, TransDate, Requestnum"),
                {c.text(0).trimmed()});
}

// The examinations of a heart-station package of an admission, in the order
// of their request numbers, with their form letters.
void packageExams(engine::ProcContext& c) {
  // Argument 0 is the admission and argument 1 the package's request number; unlike heartResults,
  // there is no Released filter. For admission 900101 and package HS260205 the demo gives HS260206
  // (I), HS260207 (D) and HS260208 (A).
  c.returnQuery(QStringLiteral("SELECT FormType, Requestnum AS REQUESTNUM FROM RADIOLOGY..tbHSResult "
                               "WHERE IDNum = ? AND PackageNum = ? ORDER BY Requestnum"),
                {c.text(0).trimmed(), c.text(1).trimmed()});
}

// Therapy results of an admission, oldest first.
void therapyResults(engine::ProcContext& c) {
  // There is no Released filter here, so every therapy row of the admission is listed. Ties on
  // ResultDate fall back to RefNum. The demo gives PT-26-0311 (20 hours old) before PT-26-0312 (6
  // hours old).
  c.returnQuery(QStringLiteral("SELECT RefNum AS [REF. NO], Requestnum AS [REQ. NO], ExamName AS [EXAM. NAME], "
                               "ResultDate AS [RESULT DATE], Result AS result, InitialEvaluation AS INITIALEVALUATION, "
                               "Endorsement FROM RADIOLOGY..tbPTResult WHERE IDNum = ? "
                               "ORDER BY ResultDate, RefNum"),
                {c.text(0).trimmed()});
}

// The released results of a section with a reading doctor (nuclear
// medicine, pulmonary), oldest first; `extra` adds fields after the eight.
void doctorResults(engine::ProcContext& c, const char* table, const char* extra) {
  // QString::arg with two arguments fills %1 with extra and %2 with table. extra therefore lands
  // directly after R.Interpretation and must be empty or start with a comma. Both strings come
  // from the two fixed callers below, never from the chart. The outer join keeps a result whose
  // DoctorID matches no doctor, with the three name columns null.
  c.returnQuery(QStringLiteral("SELECT R.Requestnum AS [TRANS. NO.], R.ExamName AS [EXAM. NAME], "
                               "R.TransDate AS [TRANS. DATE], R.ResultDate AS [RESULT DATE], "
                               "D.LastName AS [DR. LASTNAME], D.FirstName AS [DR. FIRSTNAME], "
                               "D.MiddleName AS [Dr. MiddleName], R.Interpretation%1 FROM %2 R "
                               "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.DoctorID "
                               "WHERE R.IDNum = ? AND R.Released = 1 ORDER BY R.ResultDate, R.TransDate, R.Requestnum")
                    .arg(Latin1(extra), Latin1(table)),
                {c.text(0).trimmed()});
}
// Eight columns: the request, exam, both dates, the reader's three name parts and the
// interpretation.
void nuclearResults(engine::ProcContext& c) { doctorResults(c, "RADIOLOGY..tbNUResult", ""); }
// Adds FormType as a ninth column. In the demo this is "A" for the blood gases and "B" for
// spirometry.
void pulmonaryResults(engine::ProcContext& c) { doctorResults(c, "RADIOLOGY..tbPAResult", ", R.FormType"); }

// Neurology results of an admission by request date.
void neurologyResults(engine::ProcContext& c) {
  // No Released filter; ties on RequestDate are ordered by FileNum. For 900101 the demo lists
  // EEG-26-0088 (requested 40 hours ago) before EMG-26-0041 (30 hours ago).
  c.returnQuery(QStringLiteral("SELECT ExamCode AS Code, ExamName AS Description, RequestDate AS [Request Date/Time], "
                               "ChargeSlip AS [Charge Slip], Requestnum AS [Request No.], Section, "
                               "FileNum AS [File Number] FROM RADIOLOGY..tbNEResult WHERE IDNum = ? "
                               "ORDER BY RequestDate, FileNum"),
                {c.text(0).trimmed()});
}

// The ECG ("E") or pulmonary ("R") readings of a heart-station request; no
// row for another kind or a request without readings.
void heartReadings(engine::ProcContext& c) {
  // The comparison below is case-sensitive after trimming, so "e" does not select the ECG table.
  const QString kind = c.text(0).trimmed();
  // An empty table name marks any kind other than exactly "E" or "R".
  const QString table = kind == QLatin1String("E")   ? QStringLiteral("RADIOLOGY..tbHSECG")
                        : kind == QLatin1String("R") ? QStringLiteral("RADIOLOGY..tbHSPulmo")
                                                     : QString();
  // An unknown kind is reported through c.raise with the kind as sent, trimmed.
  if (table.isEmpty()) c.raise(QStringLiteral("There are no heart-station readings of kind '%1'.").arg(kind));
  // Only one of the two fixed table names is spliced in; the request number from argument 1 is
  // bound. SELECT * makes the columns follow the chosen table. The demo has ECG readings for
  // HS260203 and HS260206 and a pulmonary reading for HS260204.
  c.returnQuery(QStringLiteral("SELECT * FROM %1 WHERE Requestnum = ?").arg(table), {c.text(1).trimmed()});
}

// The values of a copy, checked for their number; each kept as the chart sent it.
QVariantList copyValues(engine::ProcContext& c, int count, const char* what) {
  // The count must match exactly; both fewer and more values are refused. For example, 20 values
  // for an ECG give "A copy of an ECG takes 21 values; 20 were given."
  if (c.args.size() != count)
    c.raise(QStringLiteral("A copy of %1 takes %2 values; %3 were given.")
                .arg(Latin1(what))
                .arg(count)
                .arg(c.args.size()));
  // The values are bound by position, so their order is the order of the columns in the caller's
  // INSERT.
  QVariantList v;
  // c.text is taken without trimming, so each value is stored with the spacing the chart sent.
  for (int i = 0; i < count; ++i) v << c.text(i);
  // The server's current time is appended last, filling CopiedOn, which both INSERTs list last.
  // The list is therefore count + 1 long: 22 for an ECG, 13 for a pulmonary copy.
  v << engine::StoreDateTime(engine::Clock::now());
  return v;
}

// An ECG copied for its report: the ten readings, the patient's name,
// admission and age, the result date, the time of the tracing, the room,
// the two doctors, the resident, blood pressure and weight.
void copyECG(engine::ProcContext& c) {
  // There are 21 values from the chart plus CopiedOn, for 22 placeholders. To add a column, extend
  // the list, the placeholders and the count together, or copyValues will refuse the call or the
  // binding will shift.
  c.exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSECGCopy (rhythm, atrial, ventric, pwave, pr_inter, qrs, st_seg, "
                        "twave, qt_inter, interpret, PatientName, IDNum, Age, ResultDate, ExamTime, RoomID, "
                        "AttendingDoctor, Cardiologist, ResidentID, bp, WT, CopiedOn) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         copyValues(c, 21, "an ECG"));
}

// A pulmonary reading copied for its report, in the order the chart sends it.
void copyPulmonary(engine::ProcContext& c) {
  // There are 12 chart values plus CopiedOn, for 13 placeholders; the columns follow the order the
  // chart sends its arguments.
  c.exec(QStringLiteral("INSERT INTO RADIOLOGY..tbHSPulmoCopy (PatientName, Age, Extra, RoomID, Sex, "
                        "AttendingDoctor, Transtime, Height, ResultDate, result, Cardiologist, IDNum, CopiedOn) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         copyValues(c, 12, "a pulmonary reading"));
}

// The heading of a printed result: the exam, its dates, the doctors, the
// findings and impression, and the patient's particulars (name, hospital
// number, age on the result's day, sex, room, address). Sections: "HS" by
// request number, "PA" and "NU" by request number, "NE" by file number.
void reportHeading(engine::ProcContext& c) {
  // The section is trimmed and upper-cased, so " hs" selects the heart-station branch.
  const QString section = c.text(0).trimmed().toUpper();
  // Each branch must yield the same ten columns in the same order, because the loop below copies
  // them by position, with IDNum at 8 and HospNum at 9.
  QString select;
  if (section == QLatin1String("HS")) {
    // The heart station stores the doctors as text, so Doctor and Reader are read straight from
    // the result row.
    select = QStringLiteral("SELECT R.Requestnum, R.ExamName, R.TransDate, R.ResultDate, R.AttendingDoctor AS Doctor, "
                            "R.Cardiologist AS Reader, R.Findings, R.Impression, R.IDNum, R.HospNum "
                            "FROM RADIOLOGY..tbHSResult R WHERE R.Requestnum = ?");
  } else if (section == QLatin1String("PA") || section == QLatin1String("NU")) {
    // %1 becomes "PA" or "NU", giving tbPAResult or tbNUResult; no other value reaches this
    // branch. The reader's name joins first, middle and last name with missing parts as empty
    // text, and TRIM strips the outer spaces, so a result without a doctor row gives an empty
    // Reader rather than null. Doctor is the admission's AttendingDr1. The interpretation stands
    // as Findings, and Impression is always empty.
    select = QStringLiteral("SELECT R.Requestnum, R.ExamName, R.TransDate, R.ResultDate, P.AttendingDr1 AS Doctor, "
                            "TRIM(COALESCE(D.FirstName, '') || ' ' || COALESCE(D.MiddleName, '') || ' ' || "
                            "COALESCE(D.LastName, '')) AS Reader, R.Interpretation AS Findings, '' AS Impression, "
                            "R.IDNum, R.HospNum FROM RADIOLOGY..tb%1Result R "
                            "LEFT OUTER JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = R.DoctorID "
                            "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = R.IDNum WHERE R.Requestnum = ?")
                 .arg(section);
  } else if (section == QLatin1String("NE")) {
    // Neurology is keyed by file number, which is aliased to Requestnum, and its RequestDate
    // stands as TransDate, so the columns line up with the other branches.
    select = QStringLiteral("SELECT R.FileNum AS Requestnum, R.ExamName, R.RequestDate AS TransDate, R.ResultDate, "
                            "P.AttendingDr1 AS Doctor, R.Neurologist AS Reader, R.Findings, R.Impression, R.IDNum, "
                            "R.HospNum FROM RADIOLOGY..tbNEResult R "
                            "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = R.IDNum WHERE R.FileNum = ?");
  } else {
    // An unknown section leaves select empty and is reported through c.raise.
    c.raise(QStringLiteral("There are no printed results of section '%1'.").arg(section));
  }
  // Argument 1, trimmed, is bound to the key of the chosen branch: the request number, or the file
  // number for "NE".
  const auto result = c.query(select, {c.text(1).trimmed()});
  // There are fifteen columns: the ten from the query, then five built from the patient master and
  // admission.
  auto rows = NewRows({QStringLiteral("Requestnum"), QStringLiteral("ExamName"), QStringLiteral("TransDate"),
                       QStringLiteral("ResultDate"), QStringLiteral("Doctor"), QStringLiteral("Reader"),
                       QStringLiteral("Findings"), QStringLiteral("Impression"), QStringLiteral("IDNum"),
                       QStringLiteral("HospNum"), QStringLiteral("PatientName"), QStringLiteral("Age"),
                       QStringLiteral("Sex"), QStringLiteral("RoomID"), QStringLiteral("Address")},
                      {ado::adVarChar, ado::adVarChar, ado::adDBTimeStamp, ado::adDBTimeStamp, ado::adVarChar,
                       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar,
                       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  // One output row per result row; the patient lookup below is repeated for each.
  for (int r = 0; r < result->rowCount; ++r) {
    // The master row is found by hospital number (column 9). The join condition names only the
    // admission (column 8), so RoomID comes from that admission's row and is null when there is
    // none.
    const auto patient = c.query(QStringLiteral("SELECT M.LastName, M.FirstName, M.MiddleName, M.Sex, M.BirthDate, "
                                                "M.Street, M.Barangay, M.City, P.RoomID FROM PATIENT_DATA..tbMaster M "
                                                "LEFT OUTER JOIN PATIENT_DATA..tbPatient P ON P.IDNum = ? "
                                                "WHERE M.HospNum = ?"),
                                 {result->at(r, 8), result->at(r, 9)});
    QVariantList values;
    // Copies the ten shared columns unchanged and in order.
    for (int i = 0; i < 10; ++i) values << result->at(r, i);
    // With no master row, the patient's five fields are filled with nulls below, so every row
    // stays fifteen wide.
    if (patient->rowCount > 0) {
      QStringList address;
      // Columns 5 to 7 are street, barangay and city. Blank parts are skipped, so a blank street
      // with both others filled gives just "barangay, city".
      for (int i = 5; i < 8; ++i)
        if (!patient->at(0, i).toString().trimmed().isEmpty()) address << patient->at(0, i).toString().trimmed();
      // Age is counted to the result's date; a null or invalid ResultDate falls back to today's
      // date.
      const QDateTime resulted = result->at(r, 3).toDateTime();
      // The order matches the headings PatientName, Age, Sex, RoomID and Address: column 3 is the
      // sex and column 8 the room.
      values << PersonName(patient->at(0, 0), patient->at(0, 1), patient->at(0, 2))
             << AgeOn(patient->at(0, 4), resulted.isValid() ? resulted.date() : engine::Clock::now().date())
             << patient->at(0, 3) << patient->at(0, 8) << address.join(QStringLiteral(", "));
    } else {
      // Five nulls keep the row aligned with the fifteen headings.
      values << QVariant() << QVariant() << QVariant() << QVariant() << QVariant();
    }
    AddRow(*rows, values);
  }
  c.returnRows(rows);
}

// The measured values of a heart-station ("HS") or pulmonary ("PA") result
// in the order they print.
void resultLines(engine::ProcContext& c) {
  // The department is upper-cased to match the "HS" and "PA" codes the demo files lines under;
  // LineNo keeps the entry order. addLines numbers each request's lines from 1.
  c.returnQuery(QStringLiteral("SELECT Section, Item, Value, Unit, NormalRange FROM RADIOLOGY..tbResultLine "
                               "WHERE Department = ? AND Requestnum = ? ORDER BY LineNo"),
                {c.text(0).trimmed().toUpper(), c.text(1).trimmed()});
}

// --- Demo rows --------------------------------------------------------------------

struct Line {
  // addLines writes these five texts to Section, Item, Value, Unit and NormalRange. Everything
  // stays text, so values such as "28/6" or "Compressible" fit, and an empty string is stored
  // where there is no unit or range.
  const char* section;
  const char* item;
  const char* value;
  const char* unit;
  const char* normal;
};

// One tbHSResult row with its measured values; demoHeart skips it when its admission has no
// hospital number.
struct HeartDemo {
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  const char* form;     // nullptr: a package
  const char* package;  // the package it belongs to; nullptr: none
  // Both hour counts are turned into timestamps by hoursAgo. Requested 30 and resulted 26 puts the
  // ResultDate four hours after the TransDate.
  int requestedHoursAgo;
  int resultHoursAgo;
  const char* findings;
  const char* impression;
  // Filed under department "HS" with the row's request number; empty for the package row, whose
  // values lie in its members.
  std::initializer_list<Line> lines;
};

// Written as text into AttendingDoctor on every heart row.
const char* const kAttending = "DR. PEDRO REYES";
// Written as text into Cardiologist on every heart row.
const char* const kCardiologist = "DR. ELENA M. CASTRO";

// Eight rows on 900101 and two on 900105. The package HS260205 has an empty form and no findings,
// and HS260206 to HS260208 name it as their package, so heartResults lists five rows for 900101
// and packageExams returns the other three.
const HeartDemo kHeart[] = {
    {"HS260201", "900101", "2DE", "2D ECHO WITH DOPPLER (ADULT)", "A", nullptr, 30, 26,
     "Normal left ventricular dimensions with concentric remodelling. Good global systolic function; no "
     "regional wall motion abnormality.\nThe valves are structurally normal. Trace mitral and tricuspid "
     "regurgitation. No pericardial effusion.",
     "Concentric remodelling of the left ventricle with preserved systolic function (EF 64%).\nGrade I diastolic "
     "dysfunction.",
     {{"Chamber dimensions", "Aortic root", "3.1", "cm", "2.0 - 3.7"},
      {"Chamber dimensions", "Left atrium", "3.6", "cm", "1.9 - 4.0"},
      {"Chamber dimensions", "LV end-diastolic diameter", "4.8", "cm", "3.5 - 5.6"},
      {"Chamber dimensions", "LV end-systolic diameter", "3.0", "cm", "2.0 - 4.0"},
      {"Chamber dimensions", "Interventricular septum", "1.1", "cm", "0.6 - 1.1"},
      {"Chamber dimensions", "Posterior wall", "1.1", "cm", "0.6 - 1.1"},
      {"Chamber dimensions", "Right ventricle", "2.4", "cm", "0.7 - 2.6"},
      {"Function", "Ejection fraction (Teichholz)", "64", "%", "55 - 75"},
      {"Function", "Fractional shortening", "35", "%", "25 - 45"},
      {"Doppler", "Mitral E/A ratio", "0.7", "", "0.8 - 2.0"},
      {"Doppler", "Aortic peak velocity", "1.2", "m/s", "1.0 - 1.7"}}},
    {"HS260202", "900101", "CDS", "CAROTID DUPLEX SCAN", "C", nullptr, 29, 25,
     "Mild intimal thickening of both common carotid arteries. A small calcified plaque at the right carotid "
     "bulb without significant narrowing.\nAntegrade flow in both vertebral arteries.",
     "Mild carotid atherosclerosis; less than 50% stenosis on either side.",
     {{"Right", "Common carotid, peak systolic", "78", "cm/s", "< 125"},
      {"Right", "Common carotid, end diastolic", "21", "cm/s", "< 40"},
      {"Right", "Internal carotid, peak systolic", "96", "cm/s", "< 125"},
      {"Right", "Internal carotid, end diastolic", "28", "cm/s", "< 40"},
      {"Right", "Intima-media thickness", "0.9", "mm", "< 1.0"},
      {"Left", "Common carotid, peak systolic", "72", "cm/s", "< 125"},
      {"Left", "Internal carotid, peak systolic", "84", "cm/s", "< 125"},
      {"Left", "Internal carotid, end diastolic", "24", "cm/s", "< 40"},
      {"Left", "Intima-media thickness", "0.8", "mm", "< 1.0"}}},
    {"HS260203", "900101", "ECG", "ECG 12 LEADS", "I", nullptr, 20, 19,
     "Sinus rhythm at 78 per minute. Normal axis. Normal intervals.\nNon-specific ST-T changes in the lateral "
     "leads.",
     "Sinus rhythm with non-specific ST-T wave changes.",
     {{"Intervals", "Heart rate", "78", "/min", "60 - 100"},
      {"Intervals", "PR interval", "0.16", "s", "0.12 - 0.20"},
      {"Intervals", "QRS duration", "0.08", "s", "< 0.12"},
      {"Intervals", "QT / QTc", "0.38 / 0.43", "s", "QTc < 0.45"},
      {"Axis", "QRS axis", "+45", "degrees", "-30 to +90"}}},
    {"HS260204", "900101", "HEMO", "CARDIAC CATHETERIZATION, HEMODYNAMICS", "J", nullptr, 18, 15,
     "Right and left heart catheterization through the right femoral approach. No complications.",
     "Normal filling pressures and cardiac output. No significant gradient across the aortic valve.",
     {{"Pressures", "Right atrium (mean)", "6", "mmHg", "2 - 8"},
      {"Pressures", "Right ventricle", "28/6", "mmHg", "15-30/2-8"},
      {"Pressures", "Pulmonary artery", "26/12 (17)", "mmHg", "15-30/4-12"},
      {"Pressures", "Pulmonary capillary wedge", "11", "mmHg", "6 - 12"},
      {"Pressures", "Left ventricle", "132/10", "mmHg", "100-140/3-12"},
      {"Pressures", "Aorta", "130/78", "mmHg", "100-140/60-90"},
      {"Flow", "Cardiac output (Fick)", "5.1", "L/min", "4.0 - 8.0"},
      {"Flow", "Cardiac index", "2.9", "L/min/m2", "2.5 - 4.0"}}},
    {"HS260205", "900101", "CVPK", "PRE-OPERATIVE CARDIAC PACKAGE", "", nullptr, 12, 8, "", "", {}},
    {"HS260206", "900101", "ECG", "ECG 12 LEADS (PACKAGE)", "I", "HS260205", 12, 10,
     "Sinus rhythm at 72 per minute. No acute changes.", "Normal ECG.",
     {{"Intervals", "Heart rate", "72", "/min", "60 - 100"},
      {"Intervals", "PR interval", "0.15", "s", "0.12 - 0.20"},
      {"Intervals", "QRS duration", "0.08", "s", "< 0.12"}}},
    {"HS260207", "900101", "ALD", "ARTERIAL DUPLEX, LOWER EXTREMITIES", "D", "HS260205", 12, 9,
     "Triphasic waveforms from the common femoral to the dorsalis pedis arteries on both sides.",
     "No hemodynamically significant arterial disease of the lower extremities.",
     {{"Right", "Common femoral, peak systolic", "112", "cm/s", "80 - 120"},
      {"Right", "Popliteal, peak systolic", "68", "cm/s", "50 - 80"},
      {"Right", "Ankle-brachial index", "1.05", "", "0.9 - 1.3"},
      {"Left", "Common femoral, peak systolic", "108", "cm/s", "80 - 120"},
      {"Left", "Popliteal, peak systolic", "64", "cm/s", "50 - 80"},
      {"Left", "Ankle-brachial index", "1.02", "", "0.9 - 1.3"}}},
    {"HS260208", "900101", "2DE", "2D ECHO (PACKAGE)", "A", "HS260205", 12, 8,
     "Normal chamber sizes and wall thickness. Normal valves.", "Normal echocardiogram (EF 66%).",
     {{"Chamber dimensions", "Left atrium", "3.4", "cm", "1.9 - 4.0"},
      {"Chamber dimensions", "LV end-diastolic diameter", "4.6", "cm", "3.5 - 5.6"},
      {"Function", "Ejection fraction (Teichholz)", "66", "%", "55 - 75"}}},
    {"HS260209", "900105", "VDL", "VENOUS DUPLEX, LOWER EXTREMITIES", "L", nullptr, 26, 22,
     "The common femoral, femoral and popliteal veins are fully compressible on both sides with phasic flow.",
     "No deep vein thrombosis of either lower extremity.",
     {{"Right", "Common femoral vein", "Compressible", "", "Compressible"},
      {"Right", "Popliteal vein", "Compressible", "", "Compressible"},
      {"Left", "Common femoral vein", "Compressible", "", "Compressible"},
      {"Left", "Popliteal vein", "Compressible", "", "Compressible"}}},
    {"HS260210", "900105", "RAD", "RENAL ARTERY DUPLEX SCAN", "G", nullptr, 24, 20,
     "Both renal arteries are seen from their origin with low-resistance waveforms.",
     "No renal artery stenosis.",
     {{"Right", "Renal artery, peak systolic", "96", "cm/s", "< 180"},
      {"Right", "Resistive index", "0.64", "", "< 0.70"},
      {"Left", "Renal artery, peak systolic", "102", "cm/s", "< 180"},
      {"Left", "Resistive index", "0.66", "", "< 0.70"},
      {"Aorta", "Renal-aortic ratio", "1.2", "", "< 3.5"}}},
};

// A doctor that demoReadResults adds to tbCoDoctor unless the ID is already there.
struct DoctorDemo {
  const char* id;
  const char* last;
  const char* first;
  const char* middle;
  // Stored in Specialization; the result queries read only the name parts.
  const char* specialization;
};
// kRead's doctor field names these IDs: N0001 for the nuclear scans, P0001 for the pulmonary
// tests.
const DoctorDemo kDoctors[] = {
    {"N0001", "TAN", "GRACE", "LIM", "NUCLEAR MEDICINE"},
    {"P0001", "MENDOZA", "ARTURO", nullptr, "PULMONOLOGY"},
};

struct ReadDemo {
  // Also decides whether FormType is written: only tbPAResult rows get it.
  const char* table;  // tbNUResult or tbPAResult
  const char* request;
  const char* admission;
  const char* exam;
  const char* name;
  const char* doctor;
  // Bound only when the table is tbPAResult.
  const char* form;  // pulmonary only
  int requestedHoursAgo;
  int resultHoursAgo;
  const char* interpretation;
  // Filed under department "PA"; only the two blood gas rows carry any.
  std::initializer_list<Line> lines;
};

// Three nuclear and three pulmonary rows, four on 900101 and two on 900105. Every row is released,
// so each appears in nuclearResults or pulmonaryResults.
const ReadDemo kRead[] = {
    {"tbNUResult", "NU260301", "900101", "THYS", "THYROID SCAN (TC-99M)", "N0001", nullptr, 50, 46,
     "The thyroid gland is normal in size and position with homogeneous tracer uptake in both lobes.\n"
     "24-hour uptake 18% (normal 10 - 30%).\nImpression: normal thyroid scan.",
     {}},
    {"tbNUResult", "NU260302", "900101", "BONE", "WHOLE BODY BONE SCAN", "N0001", nullptr, 44, 40,
     "Physiologic tracer distribution throughout the skeleton. Mild increased uptake in both knees, "
     "degenerative in pattern.\nNo focal lesion to suggest metastatic disease.",
     {}},
    {"tbNUResult", "NU260303", "900105", "THYS", "THYROID SCAN (TC-99M)", "N0001", nullptr, 70, 66,
     "A cold nodule in the lower pole of the right lobe; the rest of the gland takes up the tracer evenly.",
     {}},
    {"tbPAResult", "PA260401", "900101", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", "P0001", "A", 10, 9,
     "Acute respiratory acidosis with mild hypoxemia on 2 L/min oxygen by nasal cannula.",
     {{"Blood gas", "pH", "7.29", "", "7.35 - 7.45"},
      {"Blood gas", "pCO2", "58", "mmHg", "35 - 45"},
      {"Blood gas", "pO2", "68", "mmHg", "80 - 100"},
      {"Blood gas", "HCO3", "26.8", "mmol/L", "22 - 26"},
      {"Blood gas", "Base excess", "-0.5", "mmol/L", "-2 to +2"},
      {"Blood gas", "O2 saturation", "91", "%", "95 - 100"},
      {"Conditions", "FiO2", "0.28", "", ""},
      {"Conditions", "Temperature", "37.2", "C", ""}}},
    {"tbPAResult", "PA260402", "900101", "PFT", "SPIROMETRY", "P0001", "B", 60, 57,
     "FEV1 1.62 L (64% predicted), FVC 2.61 L (82% predicted), FEV1/FVC 62%; 14% improvement after "
     "bronchodilator.\nModerate obstructive ventilatory defect with significant bronchodilator response.",
     {}},
    {"tbPAResult", "PA260403", "900105", "ABG", "ARTERIAL BLOOD GAS ANALYSIS", "P0001", "A", 8, 7,
     "Compensated metabolic acidosis.",
     {{"Blood gas", "pH", "7.36", "", "7.35 - 7.45"},
      {"Blood gas", "pCO2", "30", "mmHg", "35 - 45"},
      {"Blood gas", "pO2", "94", "mmHg", "80 - 100"},
      {"Blood gas", "HCO3", "16.6", "mmol/L", "22 - 26"},
      {"Blood gas", "O2 saturation", "97", "%", "95 - 100"}}},
};

// The measured values of a result, numbered in order.
void addLines(ado::Connection& conn, const char* department, const char* request, std::initializer_list<Line> lines) {
  // Restarts at 1 on each call, so each request's lines run 1..n in list order; an empty list
  // writes nothing.
  int n = 0;
  for (const Line& l : lines)
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbResultLine (Department, Requestnum, LineNo, Section, Item, "
                                "Value, Unit, NormalRange) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Latin1(department), Latin1(request), ++n, Latin1(l.section), Latin1(l.item), Latin1(l.value),
                  Latin1(l.unit), Latin1(l.normal)});
}

// hoursAgo turns an hour count into the stored timestamp of that many hours before the demo began.
void demoHeart(ado::Connection& conn, const std::function<QString(int)>& hoursAgo) {
  for (const HeartDemo& h : kHeart) {
    // The hospital number belonging to the admission; it fills HospNum on each row.
    const QVariant patient = HospitalNumberOf(conn, Latin1(h.admission));
    // An admission without a hospital number gets no heart rows and no lines.
    if (patient.isNull()) continue;
    // Released is fixed at 1, so every demo row passes the Released filter of heartResults.
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbHSResult (Requestnum, IDNum, HospNum, ExamID, ExamName, "
                                "TransDate, ResultDate, FormType, PackageNum, AttendingDoctor, Cardiologist, Released, "
                                "Findings, Impression) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                 {Latin1(h.request), Latin1(h.admission), patient, Latin1(h.exam), Latin1(h.name),
                  hoursAgo(h.requestedHoursAgo), hoursAgo(h.resultHoursAgo), Latin1(h.form),
                  h.package ? QVariant(Latin1(h.package)) : QVariant(), Latin1(kAttending), Latin1(kCardiologist),
                  Latin1(h.findings), Latin1(h.impression)});
    // Lines are written only after their result row, under the same request number.
    addLines(conn, "HS", h.request, h.lines);
  }
  // The readings of the ECGs, and a pulmonary reading.
  for (const char* request : {"HS260203", "HS260206"})
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbHSECG (Requestnum, rhythm, atrial, ventric, pwave, "
                                "pr_inter, qrs, st_seg, twave, qt_inter, interpret, ExamTime, ResidentID, bp, WT) "
                                "VALUES (?, 'Sinus', '78', '78', 'Normal', '0.16', '0.08', 'Isoelectric', "
                                "'Flat in V5-V6', '0.38', 'Sinus rhythm, non-specific ST-T changes', '08:40 AM', "
                                "'DR. J. SANTOS', '130/80', '68')"),
                 {Latin1(request)});
  // Gives HS260204 a pulmonary reading. Like the ECG readings above, it is written without
  // checking the admission.
  conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbHSPulmo (Requestnum, Transtime, Height, result) VALUES "
                              "('HS260204', '09:15 AM', '165', 'FEV1/FVC 0.78; normal spirometry')"));
}

// Doctors are added first, so every result's DoctorID finds a name in the joined queries.
void demoReadResults(ado::Connection& conn, const std::function<QString(int)>& hoursAgo) {
  for (const DoctorDemo& d : kDoctors) {
    // An existing doctor row is left as it is, so no duplicate ID is inserted.
    if (HasRow(conn, QStringLiteral("SELECT 1 FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {Latin1(d.id)}))
      continue;
    // A null middle name is stored as null rather than as text.
    conn.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                "Specialization, Status) VALUES (?, ?, ?, ?, ?, 'A')"),
                 {Latin1(d.id), Latin1(d.last), Latin1(d.first), d.middle ? QVariant(Latin1(d.middle)) : QVariant(),
                  Latin1(d.specialization)});
  }
  for (const ReadDemo& r : kRead) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(r.admission));
    // Results of admissions without a hospital number are skipped along with their lines.
    if (patient.isNull()) continue;
    // Decides both the extra column and the extra bound value below.
    const bool pulmonary = QLatin1String(r.table) == QLatin1String("tbPAResult");
    // %1 is the table, %2 adds the FormType column and %3 its placeholder. There are nine bound
    // values, plus the form for pulmonary rows, so the list length and the placeholder count stay
    // equal: nine for nuclear, ten for pulmonary.
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, "
                                "ResultDate, DoctorID, Released, Interpretation%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?%3)")
                     .arg(Latin1(r.table), pulmonary ? QStringLiteral(", FormType") : QString(),
                          pulmonary ? QStringLiteral(", ?") : QString()),
                 QVariantList{Latin1(r.request), Latin1(r.admission), patient, Latin1(r.exam), Latin1(r.name),
                              hoursAgo(r.requestedHoursAgo), hoursAgo(r.resultHoursAgo), Latin1(r.doctor),
                              Latin1(r.interpretation)} +
                     (pulmonary ? QVariantList{Latin1(r.form)} : QVariantList{}));
    // Both tables' lines go under "PA"; the nuclear rows' lists are empty, so in practice only
    // pulmonary lines are written.
    addLines(conn, "PA", r.request, r.lines);
  }
}

// Therapy rows for 900101, then two neurology results with the nerve-conduction and needle-EMG
// detail of the second.
void demoTherapyAndNeurology(ado::Connection& conn, const std::function<QString(int)>& hoursAgo) {
  struct Therapy {
    const char* ref;
    const char* request;
    const char* admission;
    const char* name;
    int resultHoursAgo;
    const char* result;
    const char* evaluation;
    const char* endorsement;
  };
  const Therapy therapy[] = {
      {"PT-26-0311", "PT260501", "900101", "PHYSICAL THERAPY EVALUATION", 20,
       "Tolerated sitting at the edge of the bed for 10 minutes; ambulated 15 metres with a walker and "
       "minimal assistance.",
       "Post-operative deconditioning. Right hip flexion 0-80 degrees, strength 3/5. Pain 4/10 on movement.",
       "Continue twice-daily ambulation with a walker. Incentive spirometry 10 times an hour while awake."},
      {"PT-26-0312", "PT260502", "900101", "CHEST PHYSIOTHERAPY", 6,
       "Percussion and postural drainage of both lower lobes; moderate whitish sputum cleared.",
       "Decreased breath sounds at both bases; weak cough.",
       "Chest physiotherapy every 8 hours; encourage deep breathing and coughing."},
  };
  // Each therapy row is skipped if its admission has no hospital number.
  for (const Therapy& t : therapy) {
    const QVariant patient = HospitalNumberOf(conn, Latin1(t.admission));
    if (patient.isNull()) continue;
    // tbPTResult has no Released column written, in line with therapyResults not filtering on it.
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbPTResult (RefNum, Requestnum, IDNum, HospNum, ExamName, "
                                "ResultDate, Result, InitialEvaluation, Endorsement) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Latin1(t.ref), Latin1(t.request), Latin1(t.admission), patient, Latin1(t.name),
                  hoursAgo(t.resultHoursAgo), Latin1(t.result), Latin1(t.evaluation), Latin1(t.endorsement)});
  }

  // Every neurology row belongs to 900101; without its hospital number, the EEG, the EMG and all
  // detail rows are skipped together.
  const QVariant patient = HospitalNumberOf(conn, QStringLiteral("900101"));
  if (patient.isNull()) return;
  // An EEG with its charge slip and section "A"; neurologyResults finds it by admission, and
  // reportHeading finds it by its file number.
  conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNEResult (FileNum, Requestnum, IDNum, HospNum, ExamCode, "
                              "ExamName, RequestDate, ChargeSlip, Section, Neurologist, ResultDate, Findings, "
                              "Impression) VALUES (?, ?, '900101', ?, ?, ?, ?, ?, ?, 'DR. MIGUEL A. RAMOS', ?, ?, ?)"),
               {QStringLiteral("EEG-26-0088"), QStringLiteral("NE260601"), patient, QStringLiteral("EEG"),
                QStringLiteral("ELECTROENCEPHALOGRAPHY"), hoursAgo(40), QStringLiteral("CS-0412"),
                QStringLiteral("A"), hoursAgo(36),
                QStringLiteral("The background shows a symmetric 9-10 Hz posterior dominant rhythm that attenuates with "
                               "eye opening.\nHyperventilation and photic stimulation produced no abnormality. No "
                               "epileptiform discharges were seen."),
                QStringLiteral("Normal awake EEG.")});
  // This file number is repeated in every NCV and needle EMG row below, which ties that detail to
  // this result.
  conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNEResult (FileNum, Requestnum, IDNum, HospNum, ExamCode, "
                              "ExamName, RequestDate, ChargeSlip, Section, Neurologist, ResultDate, Findings, "
                              "Impression) VALUES (?, ?, '900101', ?, ?, ?, ?, ?, ?, 'DR. MIGUEL A. RAMOS', ?, ?, ?)"),
               {QStringLiteral("EMG-26-0041"), QStringLiteral("NE260602"), patient, QStringLiteral("EMGN"),
                QStringLiteral("EMG / NERVE CONDUCTION, UPPER LIMBS"), hoursAgo(30), QStringLiteral("CS-0419"),
                QStringLiteral("B"), hoursAgo(26),
                QStringLiteral("Prolonged right median distal motor and sensory latencies with slowed sensory "
                               "conduction across the wrist. Ulnar studies normal.\nNeedle examination of the right "
                               "abductor pollicis brevis shows reduced recruitment without active denervation."),
                QStringLiteral("Moderate right carpal tunnel syndrome, demyelinating, without axonal loss.")});
  // One nerve-conduction point. All values are text, and velocity and its normal are empty for the
  // distal wrist points, where there is no segment to measure over.
  struct Ncv {
    const char* nerve;
    const char* kind;
    const char* site;
    const char* latency;
    const char* amplitude;
    const char* velocity;
    const char* normal;
  };
  // Six points: motor and sensory studies of the right median and ulnar nerves.
  const Ncv ncv[] = {
      {"Right median", "Motor", "Wrist", "5.2", "6.1 mV", "", ""},
      {"Right median", "Motor", "Elbow", "9.6", "5.8 mV", "52", "> 49"},
      {"Right median", "Sensory", "Wrist - digit 2", "4.1", "11 uV", "34", "> 50"},
      {"Right ulnar", "Motor", "Wrist", "2.8", "8.9 mV", "", ""},
      {"Right ulnar", "Motor", "Below elbow", "6.4", "8.6 mV", "61", "> 49"},
      {"Right ulnar", "Sensory", "Wrist - digit 5", "2.6", "24 uV", "56", "> 50"},
  };
  // Numbering starts at 1 for the NCV rows.
  int n = 0;
  for (const Ncv& l : ncv)
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNENCV (FileNum, HospNum, LineNo, Nerve, Kind, Site, Latency, "
                                "Amplitude, Velocity, NormalVelocity) VALUES ('EMG-26-0041', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {patient, ++n, Latin1(l.nerve), Latin1(l.kind), Latin1(l.site), Latin1(l.latency),
                  Latin1(l.amplitude), Latin1(l.velocity), Latin1(l.normal)});
  // One muscle of the needle examination; every row is filed under the right side.
  struct Emg {
    const char* muscle;
    const char* insertional;
    const char* fibs;
    const char* waves;
    const char* amplitude;
    const char* duration;
    const char* recruitment;
  };
  const Emg emg[] = {
      {"Abductor pollicis brevis", "Normal", "0", "0", "Normal", "Normal", "Reduced"},
      {"First dorsal interosseous", "Normal", "0", "0", "Normal", "Normal", "Full"},
      {"Pronator teres", "Normal", "0", "0", "Normal", "Normal", "Full"},
      {"Biceps brachii", "Normal", "0", "0", "Normal", "Normal", "Full"},
  };
  // The count is reset, so the four EMG rows are numbered 1 to 4 on their own, not 7 to 10 after
  // the six NCV rows.
  n = 0;
  for (const Emg& l : emg)
    conn.Execute(QStringLiteral("INSERT INTO RADIOLOGY..tbNEEMG (FileNum, HospNum, LineNo, Muscle, Side, Insertional, "
                                "Fibrillations, PositiveWaves, Amplitude, Duration, Recruitment) "
                                "VALUES ('EMG-26-0041', ?, ?, ?, 'Right', ?, ?, ?, ?, ?, ?)"),
                 {patient, ++n, Latin1(l.muscle), Latin1(l.insertional), Latin1(l.fibs), Latin1(l.waves),
                  Latin1(l.amplitude), Latin1(l.duration), Latin1(l.recruitment)});
}

void demo(ado::Connection& conn) {
  // One instant is taken for all the demo rows, so their timestamps are offsets from the same
  // moment and keep their relative order.
  const QDateTime now = engine::Clock::now();
  // The lambda holds its own copy of now; demoHeart, demoReadResults and demoTherapyAndNeurology
  // all turn hour counts into timestamps through it.
  const std::function<QString(int)> hoursAgo = [now](int hours) {
    return engine::StoreDateTime(now.addSecs(-3600LL * hours));
  };
  // Each part looks up its hospital numbers itself and writes only its own tables.
  demoHeart(conn, hoursAgo);
  demoReadResults(conn, hoursAgo);
  demoTherapyAndNeurology(conn, hoursAgo);
}

// Each entry pairs a database and procedure name the chart calls with the function that answers
// it; all of these are under "STATION".
const NamedProcedure kProcedures[] = {
    {"STATION", "Nurse_GetHrt", heartResults},
    {"STATION", "sp_Nurse_HS_Result_PackageExams", packageExams},
    {"STATION", "Nurse_GetPT", therapyResults},
    {"STATION", "Nurse_GetNuclear", nuclearResults},
    {"STATION", "Nurse_GetPulmo", pulmonaryResults},
    {"STATION", "Nurse_GetNeuro", neurologyResults},
    {"STATION", "sp_hrtsearchresult", heartReadings},
    {"STATION", "Nurse_addecg_rep", copyECG},
    {"STATION", "Nurse_addpulmo_rep", copyPulmonary},
    {"STATION", "Nurse_ResultReportHeading", reportHeading},
    {"STATION", "Nurse_ResultLines", resultLines},
};

}  // namespace
}  // namespace topic_other_results

// Hands the procedure table and the demo rows to TopicOf as this topic.
Topic OtherResultsTopic() { return TopicOf(topic_other_results::kProcedures, topic_other_results::demo); }

}  // namespace server
