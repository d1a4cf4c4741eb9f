// The patient profile tab and its save. The shell loads it on every visit of
// the tab (after the right test).

#include "chart/profile/profile.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "chart/frmFinal.h"
#include "chart/header_rules.h"
#include "components/usersession.h"
#include "core/meanwhile.h"
#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/storedrecord.h"
#include "core/validateduser.h"
#include "platform/controls/textarea.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/toolkit.h"

namespace chart {

// Its own namespace: the chart's files are compiled together.
namespace profile {
namespace {

// The stored code of each of the twelve allergy boxes, in the order of the allergy captions in
// InfoOf; BoxCode uses it only for allergies, and the other lists store the box's number counted
// from one.
const QString kAllergyCodes[] = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
                                 QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("M1"),
                                 QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("O1"), QStringLiteral("O2")};

// The client whose admitting diagnosis and chief complaint are never edited here.
const QString kLockedAdmissionClient = QStringLiteral("QELDA");

// A NULL column reads as an empty string, so a missing code ticks nothing and a missing text
// leaves its box empty.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The tick of every box of one list, in the order the array hands its elements over; SaveProfile
// and ProfileBoxClick read the page's ticks through this.
QVector<bool> checkedBoxes(frmFinal& chart, ProfileList list) {
  QVector<bool> checked;
  for (const auto& [index, box] : ProfileBoxes(chart, list).elements()) checked << box->isChecked();
  return checked;
}

// Only sets ticks and never clears one, so a box ticked before stays ticked; LoadPatientProfile
// clears each list before it calls this. Position i in `checked` is taken as the box's index in
// the array.
void checkBoxes(frmFinal& chart, ProfileList list, const QVector<bool>& checked) {
  const auto& boxes = ProfileBoxes(chart, list);
  for (int i = 0; i < checked.size(); ++i) {
    if (checked[i]) boxes[i]->setChecked(true);
  }
}

// Unticks every box of the list; the code lists are reset separately in LoadPatientProfile.
void clearBoxes(frmFinal& chart, ProfileList list) {
  for (const auto& [index, box] : ProfileBoxes(chart, list).elements()) box->setChecked(false);
}

// The ticks wait for "&Edit" as the text boxes do: what she ticks outside it
// would stand on screen unsaved, and a later save would store it unseen.
void lockTicks(frmFinal& chart, bool locked) {
  // All four lists, the social history included, are locked and opened together.
  for (ProfileList list : kProfileLists) {
    for (const auto& [index, box] : ProfileBoxes(chart, list).elements()) forms::SetTickLocked(box, locked);
  }
}

// The boxes "&Edit" opens, whatever the patient.
QVector<controls::TextArea*> editedBoxes(frmFinal& chart) {
  // Only the first nine examination boxes come from PhysicalExaminationBoxes; txtOtherPE, its
  // tenth, is appended by name after the allergy remarks. The admitting diagnosis and chief
  // complaint are not in this list: cmdUpdate_Click opens them only under its own condition.
  QVector<controls::TextArea*> boxes{chart.txtBriefHistory};
  boxes << PhysicalExaminationBoxes(chart).mid(0, 9);
  boxes << chart.txtAllergyOthers << chart.txtOtherPE << chart.txtFMOthers;
  return boxes;
}

// The validation a save asks for: a user who holds the right to update the
// profile. Without one the nurse is asked whether to try again; false when she gives up.
bool validatedForProfile() {
  // has_value() turns the validated user into a yes or no: true when a user holding UpdateProfile
  // passed, false when the nurse gave up after the question.
  return core::ValidatedUser({.right = core::UserRightCode::UpdateProfile,
                              .refusal = core::Refusal::UpdateProfile,
                              .question = QStringLiteral("Unable to continue this transaction! \nAre you sure you "
                                                         "want to update the Patient Profile?"),
                              .questionTitle = QStringLiteral("Message")})
      .has_value();
}

}  // namespace
}  // namespace profile

// --- The code tables -------------------------------------------------------------

const ProfileListInfo& InfoOf(ProfileList list) {
  // Each table holds the captions, the number of codes kept, the most boxes that may be ticked,
  // and the message shown past that limit. For allergies, twelve boxes, five codes kept
  // (AllergyID1 to AllergyID5), and at most five ticks.
  static const ProfileListInfo allergies{
      {QStringLiteral("Fish (tuna)"), QStringLiteral("Eggs"), QStringLiteral("Shrimps"), QStringLiteral("Crabs"),
       QStringLiteral("Chicken"), QStringLiteral("Salted Fish"), QStringLiteral("Anchovy Sauce"),
       QStringLiteral("Penicillin"), QStringLiteral("Aspirin"), QStringLiteral("Urobison (IVP)"),
       QStringLiteral("Pollens"), QStringLiteral("House Dust")},
      5,
      5,
      QStringLiteral("You may only choose five(5) allergies.")};
  // Past history keeps four codes (PH1 to PH4) and allows four ticks out of its captions.
  static const ProfileListInfo past{
      {QStringLiteral("Measles"), QStringLiteral("Whooping Cough"), QStringLiteral("Mumps"),
       QStringLiteral("Chicken Pox"), QStringLiteral("Tonsilitis"), QStringLiteral("Scarlet Fever"),
       QStringLiteral("Diptheria"), QStringLiteral("Rheumatic Fever"), QStringLiteral("Typhoid Fever"),
       QStringLiteral("Malaria"), QStringLiteral("Pleurisy"), QStringLiteral("Asthma"), QStringLiteral("Influenza"),
       QStringLiteral("Arthritis"), QStringLiteral("Amoebiasis"), QStringLiteral("HIV"), QStringLiteral("Gonorrhea"),
       QStringLiteral("Syphilis")},
      4,
      4,
      QStringLiteral("You may only choose four(4) items.")};
  // Family history keeps four codes (FH1 to FH4) and allows four ticks.
  static const ProfileListInfo family{
      {QStringLiteral("Cancer"), QStringLiteral("Tuberculosis"), QStringLiteral("Kidney Disease"),
       QStringLiteral("Heart Disease"), QStringLiteral("Diabetes"), QStringLiteral("Henophilia"),
       QStringLiteral("Arthritis"), QStringLiteral("Nervous")},
      4,
      4,
      QStringLiteral("You may only choose four(4) items.")};
  // Social history keeps three codes (PSH1 to PSH3); its limit of 0 makes OverLimit always false,
  // so no message is needed.
  static const ProfileListInfo social{
      {QStringLiteral("Smoking"), QStringLiteral("Alcohol Intake"), QStringLiteral("Use/Abuse of Prohibited Drugs")},
      3,
      0,
      QString()};
  switch (list) {
    case ProfileList::Allergies:
      return allergies;
    case ProfileList::PastHistory:
      return past;
    case ProfileList::FamilyHistory:
      return family;
    case ProfileList::SocialHistory:
      return social;
  }
  // Reached only for a value outside the four named lists; the allergies then stand in.
  return allergies;
}

// Any index outside the list's boxes yields an empty code, which is how IndexList's padding turns
// into empty slots. Past history box 0 gives "1", box 4 gives "5"; allergy box 7 gives the eighth
// entry of kAllergyCodes.
QString BoxCode(ProfileList list, int box) {
  if (box < 0 || box >= InfoOf(list).boxes()) return QString();
  return list == ProfileList::Allergies ? profile::kAllergyCodes[box] : QString::number(box + 1);
}

// Always returns exactly `capacity` indexes: the ticked boxes in box order first, then the padding
// value boxes(), one past the last box. With past history boxes 2 and 5 ticked, the result is {2,
// 5, n, n}, where n is boxes(); CodesOfIndexes maps it to {"3", "6", "", ""}.
QVector<int> IndexList(ProfileList list, const QVector<bool>& checked) {
  const ProfileListInfo& info = InfoOf(list);
  QVector<int> indexes(info.capacity, info.boxes());
  int next = 0;
  // Stops at the shorter of the tick list and the box count, and once capacity slots are filled;
  // ticks past the capacity are dropped, not reported.
  for (int i = 0; i < std::min<int>(int(checked.size()), info.boxes()) && next < info.capacity; ++i) {
    if (checked[i]) indexes[next++] = i;
  }
  return indexes;
}

QStringList CodesOfIndexes(ProfileList list, const QVector<int>& indexes) {
  QStringList codes;
  for (int index : indexes) codes << BoxCode(list, index);
  return codes;
}

// The codes a save stores for one list, in slot order, empty slots last.
QStringList CodesOfCheckedBoxes(ProfileList list, const QVector<bool>& checked) {
  return CodesOfIndexes(list, IndexList(list, checked));
}

// The reverse of CodesOfCheckedBoxes. Empty codes (the padding slots and NULL columns) are
// skipped, a code matching no box is ignored, and a code repeated across slots ticks its box once.
QVector<bool> BoxesOfCodes(ProfileList list, const QStringList& codes) {
  QVector<bool> checked(InfoOf(list).boxes(), false);
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    for (int box = 0; box < checked.size(); ++box) {
      if (BoxCode(list, box) == code) checked[box] = true;
    }
  }
  return checked;
}

// A limit of 0 means no limit. For allergies (limit 5), 5 ticks pass and 6 are over.
bool OverLimit(ProfileList list, int checked) {
  const int limit = InfoOf(list).limit;
  return limit > 0 && checked > limit;
}

// --- The page --------------------------------------------------------------------

forms::ControlArray<QCheckBox>& ProfileBoxes(frmFinal& chart, ProfileList list) {
  // The chart's check-box array of each list; the fallback after the switch is reached only for a
  // value outside the four lists.
  switch (list) {
    case ProfileList::Allergies:
      return chart.chkAllergy;
    case ProfileList::PastHistory:
      return chart.chkPH;
    case ProfileList::FamilyHistory:
      return chart.chkFH;
    case ProfileList::SocialHistory:
      return chart.chkPSH;
  }
  return chart.chkAllergy;
}

// The chart's code list of each list: what the last load read, or what the last save took from the
// ticks.
QStringList& ProfileCodes(frmFinal& chart, ProfileList list) {
  switch (list) {
    case ProfileList::Allergies:
      return chart.AllergyCodes;
    case ProfileList::PastHistory:
      return chart.PastHistoryCodes;
    case ProfileList::FamilyHistory:
      return chart.FamilyHistoryCodes;
    case ProfileList::SocialHistory:
      return chart.SocialHistoryCodes;
  }
  return chart.AllergyCodes;
}

// Ten boxes in a fixed order that the load's column names and the save's parameters both follow.
// Position 9, txtOtherPE, is sent apart from the other nine when saving.
QVector<controls::TextArea*> PhysicalExaminationBoxes(frmFinal& chart) {
  return {chart.txtSkin,       chart.txtHeadNeck,  chart.txtThorax, chart.txtAbdomen,       chart.txtExtremeties,
          chart.txtLympNodes,  chart.txtGenitalia, chart.txtRectal, chart.txtNeurological, chart.txtOtherPE};
}

// Empties the whole page first and then reads three tables in turn: the allergies, the nurse's
// profile row, and, for an admission that is not an out-patient number, the patient history. Each
// read also records its row for the save's check; the ticks are set from the codes read.
void LoadPatientProfile(frmFinal& chart) {
  // The load always reopens the notebook on its first page.
  chart.tabPatientProfile->setCurrentIndex(0);
  for (ProfileList list : kProfileLists) profile::clearBoxes(chart, list);
  // Each code list is sized to its capacity with empty strings, so the writes by index further
  // down stay in range and unread slots stay empty.
  for (ProfileList list : kProfileLists) ProfileCodes(chart, list) = QStringList(InfoOf(list).capacity);
  chart.txtBriefHistory->clear();
  for (controls::TextArea* box : PhysicalExaminationBoxes(chart)) box->clear();
  chart.txtAllergyOthers->clear();
  chart.txtFMOthers->clear();

  // What this load reads is what a save may write over (kept from the reads themselves).
  chart.ProfileAllergyRecord = {};
  chart.ProfileRecord = {};
  chart.ProfileHistoryRecord = {};

  // The hospital number keys the allergy and nurse-profile reads; the admission number in txtId is
  // used as well for the profile row and the history.
  const QString hospitalNumber = chart.txtPno->text();
  {
    ado::Recordset rs;
    const QString select =
        QStringLiteral("Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum =") + ado::Quote(hospitalNumber);
    rs.Open(select, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The select and the row it returned are kept, so that SaveProfile can check with
    // CheckUnchanged that no one changed the row since this load.
    chart.ProfileAllergyRecord = core::StoredRecord::Loaded({.select = select}, rs);
    if (!rs.Eof()) {
      QStringList& codes = chart.AllergyCodes;
      // Columns AllergyID1 to AllergyID5 fill the five allergy slots in order.
      for (int i = 0; i < 5; ++i) codes[i] = profile::textOf(rs.value(QStringLiteral("AllergyID%1").arg(i + 1)));
      chart.txtAllergyOthers->setText(profile::textOf(rs.value(QStringLiteral("Others"))));
    }
    rs.Close();
  }
  profile::checkBoxes(chart, ProfileList::Allergies, BoxesOfCodes(ProfileList::Allergies, chart.AllergyCodes));

  for (ProfileList list : {ProfileList::PastHistory, ProfileList::FamilyHistory, ProfileList::SocialHistory})
    profile::clearBoxes(chart, list);
  {
    ado::Recordset rs;
    // The nurse's profile row is keyed by both the hospital number and the admission, so each
    // admission has its own row.
    const QString select = QStringLiteral("Select * from STATION..tbNurseProfile where Hospnum = ") +
                           ado::Quote(hospitalNumber) + QStringLiteral(" and IDNum = ") +
                           ado::Quote(chart.txtId->text());
    rs.Open(select, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    // The profile row says who saved it last and when.
    chart.ProfileRecord = core::StoredRecord::Loaded(
        {.select = select, .changedBy = QStringLiteral("UserID"), .changedOn = QStringLiteral("TransDate")}, rs);
    if (!rs.Eof()) {
      auto field = [&rs](const QString& name) { return profile::textOf(rs.value(name)); };
      // The loop counts match the capacities in InfoOf: four past, four family and three social
      // codes.
      for (int i = 0; i < 4; ++i) chart.PastHistoryCodes[i] = field(QStringLiteral("PH%1").arg(i + 1));
      for (int i = 0; i < 4; ++i) chart.FamilyHistoryCodes[i] = field(QStringLiteral("FH%1").arg(i + 1));
      for (int i = 0; i < 3; ++i) chart.SocialHistoryCodes[i] = field(QStringLiteral("PSH%1").arg(i + 1));
      chart.txtBriefHistory->setText(field(QStringLiteral("BriefHistory")));
      const QVector<controls::TextArea*> exam = PhysicalExaminationBoxes(chart);
      // The columns line up one to one with PhysicalExaminationBoxes, so PEOthers lands in
      // txtOtherPE.
      const char* const columns[] = {"PEskin",    "PEheadneck",  "PEthorax", "PEabdomen",      "PEextremeties",
                                     "PElympnodes", "PEgenitalia", "PErectal", "PEneurological", "PEOthers"};
      for (int i = 0; i < exam.size(); ++i) exam[i]->setText(field(QString::fromLatin1(columns[i])));
      chart.txtFMOthers->setText(field(QStringLiteral("Others")));
    }
    rs.Close();
  }

  const QString admission = chart.txtId->text().trimmed();
  // Runs after the profile row, so for an in-patient the history table's brief history and
  // examination text overwrite what tbNurseProfile held in those two boxes.
  if (!IsOutPatientNumber(admission)) {
    ado::Recordset rs;
    const QString select = QStringLiteral(
                               " Select Isnull(BriefHistory,'') As BriefHistory,  Isnull(PhysicalExamination,'') As "
                               "PhysicalExamination  From PATIENT_DATA..tbPatientHistory Where IDNum = ") +
                           ado::Quote(admission) + QStringLiteral(";");
    rs.Open(select, modGlobals::Conn(), ado::adOpenForwardOnly, ado::adLockReadOnly);
    chart.ProfileHistoryRecord = core::StoredRecord::Loaded({.select = select}, rs);
    if (!rs.Eof()) {
      chart.txtBriefHistory->setText(profile::textOf(rs.value(QStringLiteral("BriefHistory"))));
      chart.txtOtherPE->setText(profile::textOf(rs.value(QStringLiteral("PhysicalExamination"))));
    }
    rs.Close();
  }

  // The three history lists are ticked only once all reads are done; the allergies were ticked
  // right after their own read.
  for (ProfileList list : {ProfileList::PastHistory, ProfileList::FamilyHistory, ProfileList::SocialHistory})
    profile::checkBoxes(chart, list, BoxesOfCodes(list, ProfileCodes(chart, list)));
}

// Called after the click has already changed the box, so the count includes the new tick. With
// five allergies ticked, a sixth click counts 6, shows the message and unticks that sixth box. An
// untick never brings the count over the limit.
void ProfileBoxClick(frmFinal& chart, ProfileList list, int index) {
  const QVector<bool> checked = profile::checkedBoxes(chart, list);
  if (!OverLimit(list, int(std::count(checked.begin(), checked.end(), true)))) return;
  forms::MsgBox(InfoOf(list).limitMessage, forms::vbInformation, QStringLiteral("Notification"));
  ProfileBoxes(chart, list)[index]->setChecked(false);
}

// Opens the text boxes and ticks and enables Save. The admitting diagnosis and chief complaint
// stay read-only for an out-patient number or for the client named in kLockedAdmissionClient.
void cmdUpdate_Click(frmFinal& chart) {
  for (controls::TextArea* box : profile::editedBoxes(chart)) box->setReadOnly(false);
  profile::lockTicks(chart, false);
  const bool lockAdmission =
      IsOutPatientNumber(chart.txtId->text()) || modGlobals::ClientName == profile::kLockedAdmissionClient;
  chart.txtADMDiagnosis->setReadOnly(lockAdmission);
  chart.txtChiefComplaints->setReadOnly(lockAdmission);
  chart.cmdSaveprofile->setEnabled(true);
}

// The admission texts as now shown become the record the next save checks before it writes them.
void ShowAdmissionTexts(frmFinal& chart, const QString& diagnosis, const QString& complaint) {
  chart.AdmissionTextsRecord = AdmissionTextsShown(chart.txtId->text(), diagnosis, complaint);
}

// Records texts that are already on screen (Shown) rather than rows read now, so that
// CheckUnchanged can compare them with the table later.
core::StoredRecord AdmissionTextsShown(const QString& admission, const QString& diagnosis, const QString& complaint) {
  // One row whether or not the admission has its history yet: a missing row
  // shows as two empty texts.
  return core::StoredRecord::Shown(
      {.select = QStringLiteral("SELECT ISNULL(MAX(ADMDiagnosis),'') AS ADMDiagnosis, ISNULL(MAX(ChiefComplaint),'') "
                                "AS ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
       .values = {admission.trimmed()}},
      {QStringLiteral("ADMDiagnosis"), QStringLiteral("ChiefComplaint")}, {diagnosis, complaint});
}

// Takes the codes from the ticks, asks for a validated user, then writes allergies, profile and
// (for in-patients) the admission's history in one transaction. It first checks that every row it
// read is unchanged, and rereads those rows before committing. Only after success are the records
// replaced and the page locked again.
void SaveProfile(frmFinal& chart) {
  // The code lists take the ticks before validation, so they hold the page's ticks even when the
  // nurse gives up at the next line.
  for (ProfileList list : kProfileLists) ProfileCodes(chart, list) = CodesOfCheckedBoxes(list, profile::checkedBoxes(chart, list));
  if (!profile::validatedForProfile()) return;
  // Refreshes the server time that the profile row's date is formatted from.
  modGlobals::GetServerDate();

  const QString hospitalNumber = chart.txtPno->text();
  const QString admission = chart.txtId->text();
  // Seven values: the hospital number, the five allergy codes in slot order, and the allergy
  // remarks.
  QVariantList allergy{hospitalNumber};
  for (const QString& code : chart.AllergyCodes) allergy << code;
  allergy << chart.txtAllergyOthers->text();

  // Twenty-seven values in this order: hospital number, admission, brief history, the nine
  // examination texts, four past, three social, four family codes, the save's server time, the
  // user's employee code (empty without a session), family remarks, and other examination data.
  QVariantList profile{hospitalNumber, admission, chart.txtBriefHistory->text()};
  for (controls::TextArea* box : PhysicalExaminationBoxes(chart).mid(0, 9)) profile << box->text();
  for (const QString& code : chart.PastHistoryCodes) profile << code;
  for (const QString& code : chart.SocialHistoryCodes) profile << code;
  for (const QString& code : chart.FamilyHistoryCodes) profile << code;
  profile << forms::Format(modGlobals::ServerDateTime, QStringLiteral("mm/dd/yyyy hh:mm:ss AM/PM"))
          << (modGlobals::UserSession ? modGlobals::UserSession->EmployeeCode : QString())
          << chart.txtFMOthers->text() << chart.txtOtherPE->text();

  // Only an in-patient admission has its history row checked, written and reread.
  const bool inPatient = !IsOutPatientNumber(admission);
  // Read again after the writes, so a second save from the page as it stands
  // writes over what the first one stored, and nothing else.
  core::StoredRecord savedAllergies, savedProfile, savedHistory;
  QStringList savedAdmissionTexts;
  // The first lambda does the work; `saved` tells whether it finished. On failure the second
  // lambda runs, and here it does nothing.
  const bool saved = core::SaveOrReload(
      [&] {
        // Everything or nothing: a failure rolls back before it is reported, and
        // the page stays as the nurse left it, Save enabled for another try.
        ado::Connection& conn = modGlobals::Conn();
        ado::Transaction transaction(conn);
        // The profile's own row first: it says who saved it and when.
        const QString what = QStringLiteral("The patient's profile");
        const QString kept = QStringLiteral(
            "Nothing was saved: what you typed is still on screen for you to copy. Refresh shows the profile as it is "
            "now.");
        // Any of these checks that finds its row changed stops the save before anything is
        // written, with the `kept` message.
        chart.ProfileRecord.CheckUnchanged(conn, what, kept);
        chart.ProfileAllergyRecord.CheckUnchanged(conn, what, kept);
        if (inPatient) {
          chart.ProfileHistoryRecord.CheckUnchanged(conn, what, kept);
          chart.AdmissionTextsRecord.CheckUnchanged(conn, what, kept);
        }
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_Save_Allergy"), allergy));
        conn.Execute(ado::ProcCall(QStringLiteral("STATION..Nurse_Save_Profile"), profile));
        if (inPatient) {
          const QString diagnosis = chart.txtADMDiagnosis->text().trimmed();
          const QString complaint = chart.txtChiefComplaints->text().trimmed();
          const QString brief = chart.txtBriefHistory->text().trimmed();
          const QString exam = chart.txtOtherPE->text().trimmed();
          qint64 changed = 0;
          // `changed` receives the count of rows the update touched; a count of 0 leads to the
          // insert.
          conn.Execute(QStringLiteral("Update PATIENT_DATA..tbPatientHistory  Set ADMDiagnosis = ") +
                           ado::Quote(diagnosis) + QStringLiteral(" , ChiefComplaint= ") + ado::Quote(complaint) +
                           QStringLiteral(" , BriefHistory= ") + ado::Quote(brief) +
                           QStringLiteral(" , PhysicalExamination= ") + ado::Quote(exam) +
                           QStringLiteral(" Where IDNum = ") + ado::Quote(admission) + QStringLiteral(";"),
                       &changed);
          // An admission without its history row yet gets one, so what was typed is kept.
          if (changed == 0) {
            conn.Execute(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientHistory (IDNum, ADMDiagnosis, ChiefComplaint, "
                               "BriefHistory, PhysicalExamination) VALUES (?, ?, ?, ?, ?)"),
                {admission.trimmed(), diagnosis, complaint, brief, exam});
          }
          // Kept for after the commit, so the record of the shown admission texts matches what was
          // stored.
          savedAdmissionTexts = {diagnosis, complaint};
        }
        // A record that was never loaded stays empty instead of being read, such as the history of
        // an out-patient number.
        auto reread = [&conn](const core::StoredRecord& record) {
          return record.isLoaded() ? core::StoredRecord::Read(conn, record.source()) : core::StoredRecord();
        };
        // Read inside the transaction after the writes, so the new records hold what this save
        // stored.
        savedAllergies = reread(chart.ProfileAllergyRecord);
        savedProfile = reread(chart.ProfileRecord);
        savedHistory = reread(chart.ProfileHistoryRecord);
        transaction.Commit();
      },
      // Her typing stays, the boxes open: Refresh is hers to press once she has what she needs.
      [] {});
  if (!saved) return;
  // The records are replaced only after a successful commit; after a failure they still hold the
  // rows the page was loaded from.
  chart.ProfileAllergyRecord = savedAllergies;
  chart.ProfileRecord = savedProfile;
  chart.ProfileHistoryRecord = savedHistory;
  // Built from the trimmed texts that were stored, not from the boxes.
  if (inPatient) ShowAdmissionTexts(chart, savedAdmissionTexts.value(0), savedAdmissionTexts.value(1));
  forms::MsgBox(QStringLiteral("Patient Profile Successfully Updated!"), forms::vbInformation,
                QStringLiteral("Message"));
  // The page returns to its read-only state: Save off, text boxes and ticks locked, and the
  // admission texts locked whatever the client.
  chart.cmdSaveprofile->setEnabled(false);
  for (controls::TextArea* box : profile::editedBoxes(chart)) box->setReadOnly(true);
  profile::lockTicks(chart, true);
  chart.txtADMDiagnosis->setReadOnly(true);
  chart.txtChiefComplaints->setReadOnly(true);
  // The chart's header is loaded again once the save has succeeded.
  chart.LoadChartHeader();
}

// Enter in the lymph nodes box is swallowed (KeyAscii set to 0), and a Tab is sent instead, so
// focus moves on by the tab order set in buildProfileTab, to txtGenitalia.
void LympNodesKeyPress(frmFinal& chart, int& KeyAscii) {
  if (KeyAscii != forms::vbKeyReturn) return;
  KeyAscii = 0;
  forms::SendKeys(QStringLiteral("{TAB}"), chart.txtLympNodes);
}

// The limit check is wired for three lists; the social history boxes get no click handler, and
// their limit of 0 would never be exceeded anyway.
void WireProfile(frmFinal& chart) {
  for (ProfileList list : {ProfileList::Allergies, ProfileList::PastHistory, ProfileList::FamilyHistory}) {
    ProfileBoxes(chart, list).onEach(&QCheckBox::clicked, &chart,
                                     [&chart, list](int Index) { ProfileBoxClick(chart, list, Index); });
  }
  forms::On(chart.cmdUpdate, &QPushButton::clicked, &chart, [&chart] { cmdUpdate_Click(chart); });
  forms::On(chart.cmdProfileRefresh, &QPushButton::clicked, &chart, [&chart] { LoadPatientProfile(chart); });
  forms::On(chart.cmdSaveprofile, &QPushButton::clicked, &chart, [&chart] { SaveProfile(chart); });
  forms::On(forms::KeyEvents::of(chart.txtLympNodes), &forms::KeyEvents::KeyPress, &chart,
            [&chart](int& KeyAscii) { LympNodesKeyPress(chart, KeyAscii); });
}

}  // namespace chart

namespace chart::profile {
namespace {

// A text area with a name, locked or open, at least `lines` lines high.
controls::TextArea* profileBox(QWidget* parent, const QString& name, bool locked, int lines) {
  auto* box = forms::Make<controls::TextArea>(parent, name);
  box->setReadOnly(locked);
  box->setMinimumHeight(box->heightForLines(lines));
  return box;
}

// The frame of a check-box array: its boxes in `columns` columns, filled down each column.
QGroupBox* boxFrame(QWidget* parent, const QString& title, forms::ControlArray<QCheckBox>& array,
                    chart::ProfileList list, int columns) {
  // The frame gets a grid with one check box per caption, created in caption order so that the
  // array index matches BoxCode's index.
  auto* frame = forms::Frame(parent, {}, title);
  auto* g = new QGridLayout(frame);
  // Close under the title and row under row, as designed: the profile's
  // histories stand in one column of the chart's height, and the chart opens
  // whole in the main window of a laptop.
  g->setContentsMargins(6, 2, 6, 3);
  g->setVerticalSpacing(0);
  const QStringList& captions = chart::InfoOf(list).captions;
  // Rows are the caption count divided by the columns, rounded up, and box i goes to row i % rows,
  // column i / rows. Past history's 18 captions in 3 columns give 6 rows, with box 7 at row 1,
  // column 1. The 12 allergies give 4 rows and the 8 family captions give 3.
  const int rows = (int(captions.size()) + columns - 1) / columns;
  for (int i = 0; i < captions.size(); ++i) {
    // Box i is registered under index i, the index ProfileBoxClick and the code tables use.
    QCheckBox* box = array.add(i, forms::Make<QCheckBox>(frame));
    box->setText(captions[i]);
    // Until "&Edit".
    forms::SetTickLocked(box, true);
    g->addWidget(box, i % rows, i / rows);
  }
  return frame;
}

}  // namespace
}  // namespace chart::profile

// The profile page: a two-page notebook with the buttons beside it. The admitting page has the
// tick frames on the left and the histories and admission texts on the right; the examination page
// has nine labelled boxes and the other findings.
QWidget* frmFinal::buildProfileTab() {
  using forms::Label;
  auto* page = new QWidget;
  auto* h = new QHBoxLayout(page);
  // The tallest page of the chart: the notebook and its pages keep close to their frames.
  h->setContentsMargins(4, 4, 4, 4);
  tabPatientProfile = forms::Make<QTabWidget>(page, QStringLiteral("tabPatientProfile"));

  // Page 0, "Admitting Information": the histories on the left, the admission on the right.
  auto* admitting = new QWidget;
  auto* columns = new QHBoxLayout(admitting);
  columns->setContentsMargins(4, 4, 4, 4);
  auto* left = new QVBoxLayout;
  QGroupBox* allergies = chart::profile::boxFrame(admitting, QStringLiteral("Allergies:"), chkAllergy, chart::ProfileList::Allergies, 3);
  txtAllergyOthers = chart::profile::profileBox(allergies, QStringLiteral("txtAllergyOthers"), false, 2);
  // Row 4 is the first free row under the allergies' four rows of boxes; the remarks span all
  // three columns.
  static_cast<QGridLayout*>(allergies->layout())->addWidget(txtAllergyOthers, 4, 0, 1, 3);
  left->addWidget(allergies);
  left->addWidget(chart::profile::boxFrame(admitting, QStringLiteral("Past History:"), chkPH, chart::ProfileList::PastHistory, 3));
  QGroupBox* family =
      chart::profile::boxFrame(admitting, QStringLiteral("Family History:"), chkFH, chart::ProfileList::FamilyHistory, 3);
  txtFMOthers = chart::profile::profileBox(family, QStringLiteral("txtFMOthers"), false, 2);
  // Row 3 is the first free row under the family history's three rows.
  static_cast<QGridLayout*>(family->layout())->addWidget(txtFMOthers, 3, 0, 1, 3);
  left->addWidget(family);
  left->addStretch();

  auto* right = new QVBoxLayout;
  right->addWidget(Label(admitting, QStringLiteral("Personal & Social History")));
  // No frame title: the label added above it stands in for one.
  QGroupBox* social = chart::profile::boxFrame(admitting, QString(), chkPSH, chart::ProfileList::SocialHistory, 3);
  right->addWidget(social);
  right->addWidget(Label(admitting, QStringLiteral("Brief History:")));
  txtBriefHistory = chart::profile::profileBox(admitting, QStringLiteral("txtBriefHistory"), true, 4);
  // The brief history and the admission frame share the right column's extra height two to three.
  right->addWidget(txtBriefHistory, 2);
  auto* admission = forms::Frame(admitting, {});
  auto* av = new QVBoxLayout(admission);
  txtChiefComplaints = chart::profile::profileBox(admission, QStringLiteral("txtChiefComplaints"), true, 2);
  txtADMDiagnosis = chart::profile::profileBox(admission, QStringLiteral("txtADMDiagnosis"), true, 2);
  txtMannerOfAdmission = forms::TextBox(admission, QStringLiteral("txtMannerOfAdmission"));
  txtMannerOfAdmission->setReadOnly(true);
  txtImpression = chart::profile::profileBox(admission, QStringLiteral("txtImpression"), true, 2);
  // Each admission text comes under its caption, one above another.
  for (auto [caption, box] : {std::pair<QString, QWidget*>{QStringLiteral("Chief Complaints:"), txtChiefComplaints},
                              {QStringLiteral("Admitting Diagnosis:"), txtADMDiagnosis},
                              {QStringLiteral("Manner of Admission:"), txtMannerOfAdmission},
                              {QStringLiteral("Impression:"), txtImpression}}) {
    av->addWidget(Label(admission, caption));
    av->addWidget(box);
  }
  right->addWidget(admission, 3);
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  tabPatientProfile->addTab(admitting, QStringLiteral("Admitting Information"));

  // Page 1, "Physical Examination": each box beside its label, the other findings below.
  auto* exam = new QWidget;
  auto* g = new QGridLayout(exam);
  txtSkin = chart::profile::profileBox(exam, QStringLiteral("txtSkin"), false, 3);
  txtHeadNeck = chart::profile::profileBox(exam, QStringLiteral("txtHeadNeck"), false, 3);
  txtThorax = chart::profile::profileBox(exam, QStringLiteral("txtThorax"), false, 3);
  txtAbdomen = chart::profile::profileBox(exam, QStringLiteral("txtAbdomen"), false, 3);
  txtExtremeties = chart::profile::profileBox(exam, QStringLiteral("txtExtremeties"), false, 3);
  txtLympNodes = chart::profile::profileBox(exam, QStringLiteral("txtLympNodes"), false, 3);
  txtGenitalia = chart::profile::profileBox(exam, QStringLiteral("txtGenitalia"), false, 3);
  txtRectal = chart::profile::profileBox(exam, QStringLiteral("txtRectal"), false, 3);
  txtNeurological = chart::profile::profileBox(exam, QStringLiteral("txtNeurological"), false, 3);
  txtOtherPE = chart::profile::profileBox(exam, QStringLiteral("txtOtherPE"), false, 3);
  // Only nine findings: txtOtherPE gets its own caption and place below.
  const std::pair<const char*, controls::TextArea*> findings[] = {
      {"Skin", txtSkin},         {"Head/ Neck", txtHeadNeck},     {"Thorax", txtThorax},
      {"Abdo- men", txtAbdomen}, {"Extre- meties", txtExtremeties}, {"Lymp Nodes", txtLympNodes},
      {"Genitalia", txtGenitalia}, {"Rectal", txtRectal},         {"Neuro Exam", txtNeurological}};
  // Two columns of label and box; the labels are narrow, so the longer ones break as designed.
  int labelWidth = 0;
  // The label width is that of the widest single word, so word wrap breaks the multi-word captions
  // onto lines; "Head/ Neck" shows as two lines.
  for (const auto& [caption, box] : findings) {
    for (const QString& word : QString::fromLatin1(caption).split(QLatin1Char(' ')))
      labelWidth = std::max(labelWidth, exam->fontMetrics().horizontalAdvance(word));
  }
  for (int i = 0; i < 9; ++i) {
    QLabel* label = Label(exam, QString::fromLatin1(findings[i].first));
    label->setWordWrap(true);
    label->setFixedWidth(labelWidth + 8);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Findings 0 to 4 fill rows 0 to 4 of columns 0 and 1; findings 5 to 8 fill rows 0 to 3 of
    // columns 2 and 3, with Rectal (i = 7) at row 2, column 2. That leaves row 4 of columns 2 and
    // 3 for the other findings.
    const int row = i % 5;
    const int col = (i / 5) * 2;
    g->addWidget(label, row, col);
    g->addWidget(findings[i].second, row, col + 1);
  }
  auto* other = new QVBoxLayout;
  other->addWidget(Label(exam, QStringLiteral("Other Physical Examination Data")));
  other->addWidget(txtOtherPE, 1);
  g->addLayout(other, 4, 2, 1, 2);
  // Only the box columns take extra width; the label columns keep their fixed width.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  tabPatientProfile->addTab(exam, QStringLiteral("Physical Examination"));

  // The buttons beside the notebook.
  auto* buttons = new QVBoxLayout;
  cmdProfileRefresh = forms::Button(page, QStringLiteral("cmdProfileRefresh"), QStringLiteral("Refresh"));
  cmdSaveprofile = forms::Button(page, QStringLiteral("cmdSaveprofile"), QStringLiteral("&Save"));
  // Save stays off until "&Edit" opens the page.
  cmdSaveprofile->setEnabled(false);
  cmdUpdate = forms::Button(page, QStringLiteral("cmdUpdate"), QStringLiteral("&Edit"));
  cmdEXitProfile = forms::Button(page, QStringLiteral("cmdEXitProfile"), QStringLiteral("Exit"));
  cmdViewSummary = forms::Button(page, QStringLiteral("cmdViewSummary"), QStringLiteral("View Clinical Summary"));
  for (QPushButton* b : {cmdProfileRefresh, cmdSaveprofile, cmdUpdate, cmdEXitProfile}) {
    // All buttons are 420 twips high in the screen's pixels; View Clinical Summary sits apart at
    // the bottom, below the stretch.
    b->setMinimumHeight(forms::TwipsToPixels(420));
    buttons->addWidget(b);
  }
  buttons->addStretch();
  cmdViewSummary->setMinimumHeight(forms::TwipsToPixels(420));
  buttons->addWidget(cmdViewSummary);
  h->addWidget(tabPatientProfile, 1);
  h->addLayout(buttons);

  // Tab walks the examination boxes column by column down to the other findings; LympNodesKeyPress
  // relies on this order.
  QWidget::setTabOrder(txtSkin, txtHeadNeck);
  QWidget::setTabOrder(txtHeadNeck, txtThorax);
  QWidget::setTabOrder(txtThorax, txtAbdomen);
  QWidget::setTabOrder(txtAbdomen, txtExtremeties);
  QWidget::setTabOrder(txtExtremeties, txtLympNodes);
  QWidget::setTabOrder(txtLympNodes, txtGenitalia);
  QWidget::setTabOrder(txtGenitalia, txtRectal);
  QWidget::setTabOrder(txtRectal, txtNeurological);
  QWidget::setTabOrder(txtNeurological, txtOtherPE);
  return page;
}

// The member form used by the shell wraps the chart's load so that a failure is reported without
// leaving the page.
void frmFinal::LoadPatientProfile() {
  // The page stays usable when the profile cannot be read: the failure is told.
  forms::Trapped([this] { chart::LoadPatientProfile(*this); });
}
