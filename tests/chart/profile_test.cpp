// The chart's patient profile tab: the code tables, the page's load for
// patients of every kind, the limits of the check boxes, Edit, Refresh, the
// keys, and the save with its validation, its statements and its failures.

#include "chart/profile/profile.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>

#include "chart_fixture.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/forms/keys.h"

namespace profile_test {
namespace {

using chart::ProfileList;
using charttest::ChartTest;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbQuestion;
using forms::vbYes;

// Builds a tick vector of `count` entries, all false except the listed indexes, which must lie
// below `count`; boxes(12, {2}) gives twelve entries with only entry 2 true.
QVector<bool> boxes(int count, std::initializer_list<int> checked) {
  QVector<bool> out(count, false);
  for (int i : checked) out[i] = true;
  return out;
}

// Converts Latin-1 literals into a QStringList and keeps empty strings, so an expected list can
// spell out its empty trailing slots.
QStringList texts(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* t : list) out << QString::fromLatin1(t);
  return out;
}

// --- The code tables ----------------------------------------------------------------

TEST(ProfileCodesTest, CheckedBoxesGiveTheirCodesInBoxOrderThenEmptyTexts) {
  // Each case names a list, the box indexes to tick and the codes CodesOfCheckedBoxes must return.
  // The codes come in box order, not tick order: Allergies {11, 1} gives "F2" (box 1) before "O2"
  // (box 11). Allergies always have five slots, past and family history four, social history
  // three, and unused slots stay empty.
  const struct {
    ProfileList list;
    std::initializer_list<int> checked;
    QStringList codes;
  } cases[] = {
      {ProfileList::Allergies, {}, texts({"", "", "", "", ""})},
      {ProfileList::Allergies, {11, 1}, texts({"F2", "O2", "", "", ""})},
      {ProfileList::Allergies, {0, 6, 7, 9, 10}, texts({"F1", "F7", "M1", "M3", "O1"})},
      {ProfileList::PastHistory, {17, 0}, texts({"1", "18", "", ""})},
      {ProfileList::PastHistory, {}, texts({"", "", "", ""})},
      {ProfileList::FamilyHistory, {7, 3, 4, 5}, texts({"4", "5", "6", "8"})},
      {ProfileList::SocialHistory, {0, 1, 2}, texts({"1", "2", "3"})},
      {ProfileList::SocialHistory, {2}, texts({"3", "", ""})},
      // More boxes than the list holds: the first ones only.
      {ProfileList::FamilyHistory, {0, 1, 2, 3, 4}, texts({"1", "2", "3", "4"})},
  };
  // The tick vector is sized to the list's own box count, so every case passes a full-length
  // vector whichever boxes it ticks.
  for (const auto& c : cases) {
    const QVector<bool> checked = boxes(chart::InfoOf(c.list).boxes(), c.checked);
    EXPECT_EQ(chart::CodesOfCheckedBoxes(c.list, checked), c.codes)
        << int(c.list) << " " << c.codes.join('|').toStdString();
  }
  // The working lists stand for "no box" by the array's box count.
  EXPECT_EQ(chart::IndexList(ProfileList::Allergies, boxes(12, {2})), (QVector<int>{2, 12, 12, 12, 12}));
  // No box ticked fills all four past-history slots with 18, the array's box count, which is one
  // past the last valid index.
  EXPECT_EQ(chart::IndexList(ProfileList::PastHistory, boxes(18, {})), (QVector<int>{18, 18, 18, 18}));
  // Box 7 ticked takes the first slot; the other three hold 8, the family array's box count.
  EXPECT_EQ(chart::IndexList(ProfileList::FamilyHistory, boxes(8, {7})), (QVector<int>{7, 8, 8, 8}));
  // Social history has three boxes, so its empty list is three 3s.
  EXPECT_EQ(chart::IndexList(ProfileList::SocialHistory, boxes(3, {})), (QVector<int>{3, 3, 3}));
}

// Maps stored codes back onto ticks. A code ticks its box only on an exact, case-sensitive match
// with its blanks kept. Unknown codes are skipped, a code given twice ticks one box, and an empty
// code list ticks nothing.
TEST(ProfileCodesTest, StoredCodesCheckTheirBoxesExactly) {
  const struct {
    ProfileList list;
    QStringList codes;
    std::initializer_list<int> checked;
  } cases[] = {
      {ProfileList::Allergies, texts({"F2", "O2", "", "", ""}), {1, 11}},
      {ProfileList::Allergies, texts({"f2", "X9", "M1", "", ""}), {7}},  // other case, unknown
      {ProfileList::Allergies, texts({"M3", "M3", "", "", ""}), {9}},    // twice
      {ProfileList::Allergies, texts({" F1", "F1 ", "", "", ""}), {}},   // blanks are part of the code
      {ProfileList::PastHistory, texts({"1", "18", "19", "0"}), {0, 17}},
      {ProfileList::PastHistory, texts({"01", "a", "", ""}), {}},
      {ProfileList::FamilyHistory, texts({"8", "9", "4", "4"}), {3, 7}},
      {ProfileList::SocialHistory, texts({"3", "1", "4"}), {0, 2}},
      {ProfileList::SocialHistory, QStringList(), {}},
  };
  // The expected vector is built at the list's full box count, so the comparison also checks that
  // no box outside the listed ones is ticked.
  for (const auto& c : cases) {
    EXPECT_EQ(chart::BoxesOfCodes(c.list, c.codes), boxes(chart::InfoOf(c.list).boxes(), c.checked))
        << int(c.list) << " " << c.codes.join('|').toStdString();
  }
}

// Box counts per list and the allergy code table (box i gives allergyCodes[i]). BoxCode past the
// last box gives an empty string. OverLimit turns true at six allergies and at five past or family
// history items. Three social items are never over the limit, since that list has only three
// boxes.
TEST(ProfileCodesTest, TablesAndLimits) {
  EXPECT_EQ(chart::InfoOf(ProfileList::Allergies).boxes(), 12);
  EXPECT_EQ(chart::InfoOf(ProfileList::PastHistory).boxes(), 18);
  EXPECT_EQ(chart::InfoOf(ProfileList::FamilyHistory).boxes(), 8);
  EXPECT_EQ(chart::InfoOf(ProfileList::SocialHistory).boxes(), 3);
  const char* allergyCodes[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "M1", "M2", "M3", "O1", "O2"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(chart::BoxCode(ProfileList::Allergies, i), allergyCodes[i]);
  EXPECT_EQ(chart::BoxCode(ProfileList::PastHistory, 17), "18");
  EXPECT_EQ(chart::BoxCode(ProfileList::Allergies, 12), "");
  EXPECT_FALSE(chart::OverLimit(ProfileList::Allergies, 5));
  EXPECT_TRUE(chart::OverLimit(ProfileList::Allergies, 6));
  EXPECT_FALSE(chart::OverLimit(ProfileList::PastHistory, 4));
  EXPECT_TRUE(chart::OverLimit(ProfileList::PastHistory, 5));
  EXPECT_TRUE(chart::OverLimit(ProfileList::FamilyHistory, 5));
  EXPECT_FALSE(chart::OverLimit(ProfileList::SocialHistory, 3));
}

// --- The page ----------------------------------------------------------------------------

const QString kUpdated = QStringLiteral("Patient Profile Successfully Updated!");
// The question shown when validation gives up. The tests answer No to drop the save or Yes to be
// asked for a code again.
const QString kTryAgain =
    QStringLiteral("Unable to continue this transaction! \nAre you sure you want to update the Patient Profile?");
// The confirmation the profile's Exit button shows; every test answers No, so the chart stays
// open.
const QString kClose = QStringLiteral("Do you want to close the current window?");

// Fixture for the profile tab. It opens a chart on the tab, reads back ticks and texts, seeds
// profile and allergy rows directly, and reads the stored rows to compare with what a save sent.
class ProfileTest : public ChartTest {
 protected:
  // The chart of `admission` on the profile tab, as a nurse reaches it.
  frmFinal& tab(const QString& admission) {
    // The window is shown and activated so that focus, Tab and mouse tests reach real widgets;
    // TicksWaitForEdit waits for activation before it starts.
    frmFinal& f = open(admission);
    f.show();
    f.activateWindow();
    // The log is cleared before the tab switch, so statements() afterwards holds only what
    // selecting the profile tab sent.
    clearLog();
    // Index 5 is the "Patient Pro&File" page, as the first-state test checks.
    f.tabSSTab1->setCurrentIndex(5);
    return f;
  }
  // Lists the codes of ticked boxes in box order, with no empty padding, unlike
  // CodesOfCheckedBoxes. With F2, M1 and O2 ticked it gives {"F2", "M1", "O2"}.
  QStringList checkedCodes(ProfileList list) {
    QStringList out;
    for (const auto& [i, box] : chart::ProfileBoxes(chartWindow(), list).elements())
      if (box->isChecked()) out << chart::BoxCode(list, i);
    return out;
  }
  // Texts of the physical examination boxes, in the order PhysicalExaminationBoxes gives them.
  QStringList examTexts() {
    QStringList out;
    for (controls::TextArea* box : chart::PhysicalExaminationBoxes(chartWindow())) out << box->text();
    return out;
  }
  // Replaces the nurse profile row of `id`. Codes fill PH1–PH4, FH1–FH4 and PSH1–PSH3 in that
  // order, and slots past the given codes are inserted as NULL. brief, exam and others go into
  // BriefHistory, PEskin and Others.
  void profileRow(const QString& hosp, const QString& id, const QStringList& codes, const QString& brief,
                  const QString& exam, const QString& others) {
    // The old row is deleted first, so the inserted row is the only one the load can read for this
    // admission.
    exec(QStringLiteral("DELETE FROM STATION..tbNurseProfile WHERE IDNum = ?"), {id});
    QVariantList values{hosp, id};
    // Exactly eleven code columns, four past, four family and three social, matching the column
    // list of the INSERT below.
    for (int i = 0; i < 11; ++i) values << (i < codes.size() ? QVariant(codes[i]) : QVariant());
    values << brief << exam << others;
    exec(QStringLiteral("INSERT INTO STATION..tbNurseProfile (Hospnum, IDNum, PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, "
                        "PSH1, PSH2, PSH3, BriefHistory, PEskin, Others) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?, ?, ?)"),
         values);
  }
  // Replaces the master allergy row of a hospital number: five AllergyID columns, NULL past the
  // given codes, then Others.
  void allergyRow(const QString& hosp, const QStringList& codes, const QVariant& others) {
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"), {hosp});
    QVariantList values{hosp};
    for (int i = 0; i < 5; ++i) values << (i < codes.size() ? QVariant(codes[i]) : QVariant());
    values << others;
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (Hospnum, AllergyID1, AllergyID2, AllergyID3, "
                        "AllergyID4, AllergyID5, Others) VALUES (?, ?, ?, ?, ?, ?, ?)"),
         values);
  }
  // Runs a query and returns its first row's fields as strings, or an empty list when no row comes
  // back. A NULL field reads as an empty string through QVariant::toString.
  QStringList row(const QString& sql, const QVariantList& values) {
    ado::RecordsetPtr rs = conn->Execute(sql, values);
    QStringList out;
    if (rs->Eof()) return out;
    for (int i = 0; i < rs->FieldCount(); ++i) out << rs->Fields(i).Value().toString();
    return out;
  }
  // The column order matters to callers: value(0) is the admitting diagnosis, and the last field
  // is the physical examination text.
  QStringList historyOf(const QString& id) {
    return row(QStringLiteral("SELECT ADMDiagnosis, ChiefComplaint, BriefHistory, PhysicalExamination "
                              "FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
               {id});
  }
  QStringList allergiesOf(const QString& hosp) {
    return row(QStringLiteral("SELECT AllergyID1, AllergyID2, AllergyID3, AllergyID4, AllergyID5, Others "
                              "FROM PATIENT_DATA..tbMasterAllergies WHERE Hospnum = ?"),
               {hosp});
  }
  // Seventeen columns. Index 12 is PEskin and index 16 is UserID, which later tests read by
  // position.
  QStringList profileOf(const QString& id) {
    return row(QStringLiteral("SELECT PH1, PH2, PH3, PH4, FH1, FH2, FH3, FH4, PSH1, PSH2, PSH3, BriefHistory, PEskin, "
                              "PElympnodes, PEOthers, Others, UserID FROM STATION..tbNurseProfile WHERE IDNum = ?"),
               {id});
  }
  // The boxes Edit unlocks whatever the patient kind: brief history, the two Others boxes and
  // every physical examination box. Tests check them all for read-only together.
  QVector<controls::TextArea*> editedBoxes() {
    frmFinal& f = chartWindow();
    QVector<controls::TextArea*> out{f.txtBriefHistory, f.txtAllergyOthers, f.txtFMOthers};
    out << chart::PhysicalExaminationBoxes(f);
    return out;
  }
};

// Only opens the chart and never selects the profile tab, so it sees the widgets as created,
// before any load.
TEST_F(ProfileTest, PageHoldsItsNotebookFramesBoxesAndButtonsInTheirFirstState) {
  frmFinal& f = open(QStringLiteral("900101"));
  EXPECT_EQ(f.tabSSTab1->tabText(5), "Patient Pro&File");
  ASSERT_EQ(f.tabPatientProfile->count(), 2);
  EXPECT_EQ(f.tabPatientProfile->tabText(0), "Admitting Information");
  EXPECT_EQ(f.tabPatientProfile->tabText(1), "Physical Examination");
  const struct {
    ProfileList list;
    const char* name;
    int count;
    const char* frame;
  } arrays[] = {{ProfileList::Allergies, "chkAllergy", 12, "Allergies:"},
                {ProfileList::PastHistory, "chkPH", 18, "Past History:"},
                {ProfileList::FamilyHistory, "chkFH", 8, "Family History:"},
                {ProfileList::SocialHistory, "chkPSH", 3, ""}};
  // Each array element must be the very box found by the object name "<array>_<index>", so the
  // array and the form's widget names cannot drift apart.
  for (const auto& a : arrays) {
    const auto& array = chart::ProfileBoxes(f, a.list);
    EXPECT_EQ(array.Count(), a.count) << a.name;
    for (int i = 0; i < a.count; ++i) {
      QCheckBox* box = child<QCheckBox>(QStringLiteral("%1_%2").arg(QLatin1String(a.name)).arg(i));
      ASSERT_EQ(box, array[i]);
      EXPECT_EQ(box->text(), chart::InfoOf(a.list).captions[i]);
      EXPECT_TRUE(box->isEnabled());
      EXPECT_FALSE(box->isChecked());
    }
    // The first box's parent group box titles the list. Social history's frame has an empty title;
    // its caption is a separate label checked below.
    auto* frame = qobject_cast<QGroupBox*>(array[0]->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), a.frame);
  }
  EXPECT_EQ(f.chkAllergy[6]->text(), "Anchovy Sauce");
  EXPECT_EQ(f.chkPH[17]->text(), "Syphilis");
  EXPECT_EQ(f.chkFH[5]->text(), "Henophilia");
  EXPECT_EQ(f.chkPSH[2]->text(), "Use/Abuse of Prohibited Drugs");
  // Collects every label text under the profile notebook, so captions are checked whatever widget
  // holds them.
  QStringList labels;
  for (QLabel* l : f.tabPatientProfile->findChildren<QLabel*>()) labels << l->text();
  for (const char* caption :
       {"Personal & Social History", "Brief History:", "Chief Complaints:", "Admitting Diagnosis:",
        "Manner of Admission:", "Impression:", "Skin", "Head/ Neck", "Thorax", "Abdo- men", "Extre- meties",
        "Lymp Nodes", "Genitalia", "Rectal", "Neuro Exam", "Other Physical Examination Data"})
    EXPECT_TRUE(labels.contains(QString::fromLatin1(caption))) << caption;

  // Locked at creation: the brief history and the four admission boxes; one line only for the manner of admission.
  for (QWidget* w : {static_cast<QWidget*>(f.txtBriefHistory), static_cast<QWidget*>(f.txtChiefComplaints),
                     static_cast<QWidget*>(f.txtADMDiagnosis), static_cast<QWidget*>(f.txtImpression)})
    EXPECT_TRUE(qobject_cast<controls::TextArea*>(w)->isReadOnly()) << w->objectName().toStdString();
  // The manner of admission box is read-only at creation and stays so even after Edit (see
  // EditOpensTheBoxesByPatientKindAndClient).
  EXPECT_TRUE(f.txtMannerOfAdmission->isReadOnly());
  // These boxes start editable. A later load or Edit sets their lock, so this only pins the state
  // at creation.
  for (controls::TextArea* box :
       {f.txtAllergyOthers, f.txtFMOthers, f.txtSkin, f.txtLympNodes, f.txtNeurological, f.txtOtherPE})
    EXPECT_FALSE(box->isReadOnly()) << box->objectName().toStdString();
  EXPECT_EQ(f.findChild<controls::TextArea*>(QStringLiteral("txtExtremeties")), f.txtExtremeties);

  // Save stays disabled until Edit; the other four buttons work from the start.
  EXPECT_FALSE(f.cmdSaveprofile->isEnabled());
  for (QPushButton* b : {f.cmdProfileRefresh, f.cmdUpdate, f.cmdEXitProfile, f.cmdViewSummary})
    EXPECT_TRUE(b->isEnabled());
  EXPECT_EQ(f.cmdProfileRefresh->text(), "Refresh");
  EXPECT_EQ(f.cmdSaveprofile->text(), "&Save");
  EXPECT_EQ(f.cmdUpdate->text(), "&Edit");
  EXPECT_EQ(f.cmdEXitProfile->text(), "Exit");
  EXPECT_EQ(f.cmdViewSummary->text(), "View Clinical Summary");
}

// Loads in-patient 900101 through tab(). The demo's allergy and profile rows tick the boxes. The
// history row's brief history and physical examination then overwrite the nurse profile's texts.
TEST_F(ProfileTest, InPatientLoadTakesTheAllergiesTheProfileAndTheHistorysTexts) {
  startLog();
  // 900101: the demo's allergies and profile; the history's texts replace the nurse's.
  frmFinal& f = tab(QStringLiteral("900101"));
  // The notebook opens on its first page, Admitting Information.
  EXPECT_EQ(f.tabPatientProfile->currentIndex(), 0);
  EXPECT_EQ(checkedCodes(ProfileList::Allergies), texts({"F2", "M1", "O2"}));
  EXPECT_EQ(checkedCodes(ProfileList::PastHistory), texts({"1", "4", "12"}));
  EXPECT_EQ(checkedCodes(ProfileList::FamilyHistory), texts({"4", "5"}));
  EXPECT_EQ(checkedCodes(ProfileList::SocialHistory), texts({"1"}));
  // The working code lists keep the padded form: five allergy slots and four past-history slots,
  // empty after the ticked codes.
  EXPECT_EQ(f.AllergyCodes, texts({"F2", "M1", "O2", "", ""}));
  EXPECT_EQ(f.PastHistoryCodes, texts({"1", "4", "12", ""}));
  EXPECT_EQ(f.txtAllergyOthers->text(), "Adhesive tape");
  EXPECT_EQ(f.txtFMOthers->text(), "Father hypertensive");
  EXPECT_TRUE(f.txtBriefHistory->text().startsWith("Two-day history of periumbilical pain"));
  EXPECT_TRUE(f.txtOtherPE->text().startsWith("T 37.9, PR 98"));
  EXPECT_EQ(f.txtSkin->text(), "Warm, dry, no rashes");
  EXPECT_EQ(f.txtThorax->text(), "Clear breath sounds");
  EXPECT_EQ(f.txtNeurological->text(), "Alert, oriented to time, place and person");
  // The header's boxes are the header's.
  EXPECT_EQ(f.txtADMDiagnosis->text(), "ACUTE APPENDICITIS");
  EXPECT_EQ(f.txtChiefComplaints->text(), "ABDOMINAL PAIN");
  EXPECT_EQ(f.txtMannerOfAdmission->text(), "EMERGENCY ROOM");

  // The whole load, in order: the rights row of the logged-in nurse, the allergies by hospital
  // number 900001, the profile by hospital number and admission, then the history's two texts. No
  // other statement may appear.
  EXPECT_EQ(statements(),
            (QStringList{
                // The tab's gate: right "11" of the logged-in nurse.
                QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = '1001'"),
                QStringLiteral("Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum ='900001'"),
                QStringLiteral("Select * from STATION..tbNurseProfile where Hospnum = '900001' and IDNum = '900101'"),
                QStringLiteral(" Select Isnull(BriefHistory,'') As BriefHistory,  Isnull(PhysicalExamination,'') As "
                               "PhysicalExamination  From PATIENT_DATA..tbPatientHistory Where IDNum = '900101';")}));
  // A clean load shows no message box.
  EXPECT_TRUE(script().messages().isEmpty());
}

// Each case opens a fresh chart, so the load runs from scratch for every kind of patient.
TEST_F(ProfileTest, LoadForATableOfPatients) {
  startLog();
  // An in-patient whose history is empty, another with codes the boxes do not
  // know, an out-patient, and a patient with no rows at all.
  exec(
      QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET BriefHistory = '', PhysicalExamination = NULL "
                     "WHERE IDNum = '900104'"));
  // Past codes "18","19","1","1" tick boxes 17 and 0, since 19 is unknown and 1 is a duplicate, so
  // the case expects "1","18". Family "8","0","","2" gives "2","8", and social "3","3","x" gives
  // "3".
  profileRow(QStringLiteral("900004"), QStringLiteral("900104"),
             texts({"18", "19", "1", "1", "8", "0", "", "2", "3", "3", "x"}), QStringLiteral("nurse's brief"),
             QStringLiteral("pale"), QString());
  // "f2" (wrong case) and "Z1" match no box, and M3 appears twice, so only M3 and O1 end up
  // ticked.
  allergyRow(QStringLiteral("900004"), texts({"f2", "M3", "M3", "Z1", "O1"}), QVariant());
  // PEOthers is set here, yet the case expects txtOtherPE empty: the history's NULL physical
  // examination, read as '' by the load's Isnull, overwrites it. The same goes for brief history,
  // while PEskin "pale" is kept.
  exec(QStringLiteral("UPDATE STATION..tbNurseProfile SET PEOthers = 'nurse findings' WHERE IDNum = '900104'"));

  // historyRead says whether the load queried tbPatientHistory. Out-patient 900201B keeps the
  // profile's own brief and examination texts because the history is not read at all.
  const struct {
    const char* admission;
    QStringList allergies, past, family, social;
    const char* brief;
    const char* skin;
    const char* other;
    const char* allergyOthers;
    bool historyRead;
  } cases[] = {
      {"900104", texts({"M3", "O1"}), texts({"1", "18"}), texts({"2", "8"}), texts({"3"}), "", "pale", "", "", true},
      {"900201B", texts({"F3", "F4"}), texts({}), texts({"2"}), texts({"2"}),
       "Follow-up of excision of a sebaceous cyst, left shoulder.", "Healing wound, no discharge", "Sutures intact", "",
       false},
      {"900103", texts({}), texts({}), texts({}), texts({}), "", "", "", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.admission);
    frmFinal& f = tab(QString::fromLatin1(c.admission));
    EXPECT_EQ(checkedCodes(ProfileList::Allergies), c.allergies);
    EXPECT_EQ(checkedCodes(ProfileList::PastHistory), c.past);
    EXPECT_EQ(checkedCodes(ProfileList::FamilyHistory), c.family);
    EXPECT_EQ(checkedCodes(ProfileList::SocialHistory), c.social);
    EXPECT_EQ(f.txtBriefHistory->text(), c.brief);
    EXPECT_EQ(f.txtSkin->text(), c.skin);
    EXPECT_EQ(f.txtOtherPE->text(), c.other);
    EXPECT_EQ(f.txtAllergyOthers->text(), c.allergyOthers);
    // Checks that at least one logged statement mentions the history table, or none does when
    // historyRead is false.
    EXPECT_EQ(!statements().filter(QStringLiteral("tbPatientHistory")).isEmpty(), c.historyRead);
    EXPECT_TRUE(script().messages().isEmpty()) << "no limit message on a load";
    // Unloads the form so that the next case's tab() builds and loads a new chart.
    forms::Form<frmFinal>::unload();
  }
}

// All eleven profile codes plus five allergies put every list exactly at its limit. The load must
// tick them all without a limit message, and NULL text columns must show as empty.
TEST_F(ProfileTest, NullColumnsReadAsEmptyAndAFullProfileRaisesNoLimit) {
  profileRow(QStringLiteral("900003"), QStringLiteral("900103"),
             texts({"1", "2", "3", "4", "5", "6", "7", "8", "1", "2", "3"}), QString(), QString(), QString());
  exec(
      QStringLiteral("UPDATE STATION..tbNurseProfile SET BriefHistory = NULL, PEskin = NULL, Others = NULL "
                     "WHERE IDNum = '900103'"));
  allergyRow(QStringLiteral("900003"), texts({"F1", "F2", "F3", "F4", "F5"}), QVariant());
  frmFinal& f = tab(QStringLiteral("900103"));
  EXPECT_EQ(checkedCodes(ProfileList::Allergies).size(), 5);
  EXPECT_EQ(checkedCodes(ProfileList::PastHistory).size(), 4);
  EXPECT_EQ(checkedCodes(ProfileList::FamilyHistory).size(), 4);
  EXPECT_EQ(checkedCodes(ProfileList::SocialHistory).size(), 3);
  EXPECT_EQ(f.txtSkin->text(), "");
  EXPECT_EQ(f.txtFMOthers->text(), "");
  EXPECT_EQ(f.txtAllergyOthers->text(), "");
  EXPECT_TRUE(script().messages().isEmpty());
}

// Renames the profile table in the embedded SQLite file, so the load's profile query fails after
// the allergy query has already succeeded.
TEST_F(ProfileTest, ADatabaseErrorOnLoadIsReportedAndThePageStaysUsable) {
  frmFinal& f = open(QStringLiteral("900101"));
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  ASSERT_EQ(sqlite3_exec(backend->session().handle(),
                         "ALTER TABLE \"STATION.tbNurseProfile\" RENAME TO \"STATION.tbNurseProfileGone\"", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // The failing query must surface as one notification containing the IT department line, answered
  // OK.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbOK);
  f.tabSSTab1->setCurrentIndex(5);
  // The tab switch is not undone by the error.
  EXPECT_EQ(f.tabSSTab1->currentIndex(), 5);
  // What could be read stands; the page still works.
  EXPECT_EQ(checkedCodes(ProfileList::Allergies), texts({"F2", "M1", "O2"}));
  // Edit still works after the failed load, so the page can be saved.
  f.cmdUpdate->click();
  EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
}

// Patient 900103 has no profile rows, so every list starts empty. Boxes are ticked with
// QAbstractButton::click(), not mouse events.
TEST_F(ProfileTest, LimitsRefuseASixthAllergyAndAFifthHistoryItem) {
  frmFinal& f = tab(QStringLiteral("900103"));
  for (int i : {0, 1, 2, 3, 4}) f.chkAllergy[i]->click();
  EXPECT_TRUE(script().messages().isEmpty());
  // The sixth allergy must raise exactly this message, and the box must come back unticked.
  script().expectMessage(QStringLiteral("You may only choose five(5) allergies."), QStringLiteral("Notification"),
                         vbInformation, vbOK);
  f.chkAllergy[9]->click();
  EXPECT_FALSE(f.chkAllergy[9]->isChecked());
  EXPECT_EQ(checkedCodes(ProfileList::Allergies), texts({"F1", "F2", "F3", "F4", "F5"}));
  // Clearing one makes room again.
  f.chkAllergy[0]->click();
  f.chkAllergy[9]->click();
  EXPECT_TRUE(f.chkAllergy[9]->isChecked());

  // Past and family history share the four-item message. Box 7 is the fifth in each and is
  // refused.
  for (auto* array : {&f.chkPH, &f.chkFH}) {
    for (int i : {0, 2, 4, 6}) (*array)[i]->click();
    script().expectMessage(QStringLiteral("You may only choose four(4) items."), QStringLiteral("Notification"),
                           vbInformation, vbOK);
    (*array)[7]->click();
    EXPECT_FALSE((*array)[7]->isChecked());
  }
  // Ticking all three social items raises nothing, so the total stays at three messages: one for
  // allergies and one for each history list.
  for (int i : {0, 1, 2}) f.chkPSH[i]->click();
  EXPECT_EQ(checkedCodes(ProfileList::SocialHistory), texts({"1", "2", "3"}));
  EXPECT_EQ(script().messages().size(), 3);
}

// The page as opened is read, not changed: Tab walks the ticks and a click
// reaches them, but neither Space nor a click ticks or clears one in any of
// the four lists. Edit opens them; a save stores what she ticked there and
// locks them again.
TEST_F(ProfileTest, TicksWaitForEdit) {
  // The same ticks must survive every mouse click, double click and Space until Edit, whichever
  // list the box belongs to.
  frmFinal& f = tab(QStringLiteral("900101"));
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  // Snapshot of all four lists as comma-joined codes in kProfileLists order, compared whole so a
  // change in any list shows.
  const auto ticked = [this] {
    QStringList all;
    for (ProfileList list : chart::kProfileLists) all << checkedCodes(list).join(QLatin1Char(','));
    return all;
  };
  const QStringList loaded = ticked();
  const auto focus = [] { return QApplication::focusWidget(); };
  const auto space = [&focus] { QTest::keyClick(focus(), Qt::Key_Space); };

  // To Chicken by Tab from the first allergy.
  QTest::mouseClick(f.chkAllergy[0], Qt::LeftButton);
  ASSERT_EQ(focus(), f.chkAllergy[0]) << "a click reaches the tick box";
  // Four Tabs from the first allergy land on box 4, "Chicken" (code F5), so Tab moves through the
  // boxes in array order.
  for (int i = 0; i < 4; ++i) QTest::keyClick(focus(), Qt::Key_Tab);
  ASSERT_EQ(focus(), f.chkAllergy[4]);
  ASSERT_EQ(f.chkAllergy[4]->text(), "Chicken");
  space();
  QTest::mouseClick(f.chkAllergy[4], Qt::LeftButton);
  QTest::mouseDClick(f.chkAllergy[4], Qt::LeftButton);
  // Each list, a box ticked and one clear, by Space and by a click.
  for (QCheckBox* box : {f.chkAllergy[1], f.chkPH[0], f.chkPH[1], f.chkFH[3], f.chkFH[0], f.chkPSH[0], f.chkPSH[2]}) {
    SCOPED_TRACE(box->objectName().toStdString());
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(focus(), box);
    EXPECT_EQ(ticked(), loaded);
    space();
    EXPECT_EQ(ticked(), loaded);
  }
  EXPECT_TRUE(script().messages().isEmpty());

  // In Edit they tick as before.
  QTest::mouseClick(f.cmdUpdate, Qt::LeftButton);
  // After Edit a click ticks Chicken, adding F5.
  QTest::mouseClick(f.chkAllergy[4], Qt::LeftButton);
  EXPECT_TRUE(f.chkAllergy[4]->isChecked());
  // Past history box 0 (code 1) was ticked. The click clears it and Space ticks it again, so
  // "1,4,12" is unchanged.
  QTest::mouseClick(f.chkPH[0], Qt::LeftButton);
  space();
  EXPECT_TRUE(f.chkPH[0]->isChecked()) << "Space clears, and ticks again";
  // Family box 3 (code 4) was ticked, so a click leaves only "5". Social box 2 adds code 3, giving
  // "1,3".
  QTest::mouseClick(f.chkFH[3], Qt::LeftButton);
  EXPECT_FALSE(f.chkFH[3]->isChecked());
  QTest::mouseClick(f.chkPSH[2], Qt::LeftButton);
  EXPECT_TRUE(f.chkPSH[2]->isChecked());
  const QStringList edited = ticked();
  EXPECT_EQ(edited, (QStringList{"F2,F5,M1,O2", "1,4,12", "5", "1,3"}));

  // The save must end with the success message alone, and the allergy row then holds the four
  // codes in box order with Others untouched.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  QTest::mouseClick(f.cmdSaveprofile, Qt::LeftButton);
  ASSERT_TRUE(script().verifyDone());
  EXPECT_EQ(allergiesOf(QStringLiteral("900001")), texts({"F2", "F5", "M1", "O2", "", "Adhesive tape"}));

  // Saved, the page is read again as opened.
  QTest::mouseClick(f.chkAllergy[4], Qt::LeftButton);
  space();
  QTest::mouseClick(f.chkPH[2], Qt::LeftButton);
  EXPECT_EQ(ticked(), edited);
}

// Edit opens the admitting diagnosis and chief complaint only for an in-patient whose client name
// is not exactly "QELDA". "qelda" in lower case opens them, so the comparison is case-sensitive.
// Every other box in editedBoxes opens for everyone.
TEST_F(ProfileTest, EditOpensTheBoxesByPatientKindAndClient) {
  startLog();
  const struct {
    const char* admission;
    const char* client;
    bool admissionOpen;
  } cases[] = {{"900101", "", true}, {"900201B", "", false}, {"900101", "QELDA", false}, {"900101", "qelda", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.admission << " " << c.client);
    // On the server too: opening the chart reads the settings again.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET clientname = ?"), {QString::fromLatin1(c.client)});
    modGlobals::ClientName = QString::fromLatin1(c.client);
    frmFinal& f = tab(QString::fromLatin1(c.admission));
    const QString before = f.txtSkin->text();
    const int sent = int(statements().size());
    // Two exam boxes are locked beforehand, so the test proves that Edit unlocks them itself.
    for (controls::TextArea* box : {f.txtSkin, f.txtOtherPE}) box->setReadOnly(true);
    f.cmdUpdate->click();
    for (controls::TextArea* box : editedBoxes()) EXPECT_FALSE(box->isReadOnly()) << box->objectName().toStdString();
    EXPECT_EQ(f.txtADMDiagnosis->isReadOnly(), !c.admissionOpen);
    EXPECT_EQ(f.txtChiefComplaints->isReadOnly(), !c.admissionOpen);
    EXPECT_TRUE(f.txtMannerOfAdmission->isReadOnly());
    EXPECT_TRUE(f.txtImpression->isReadOnly());
    EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
    EXPECT_EQ(f.txtSkin->text(), before);
    // Edit changes only locks and the Save button; it sends no statement and leaves texts as
    // loaded.
    EXPECT_EQ(statements().size(), sent) << "Edit reads nothing";
    forms::Form<frmFinal>::unload();
  }
}

// Refresh mid-edit reloads the stored profile over the typed text and ticks. It returns the
// notebook to page 0 but leaves Save and the boxes open, including the admitting diagnosis of this
// in-patient.
TEST_F(ProfileTest, RefreshInTheMiddleOfAnEditDiscardsTheChangesAndStaysEditable) {
  frmFinal& f = tab(QStringLiteral("900101"));
  f.tabPatientProfile->setCurrentIndex(1);
  f.cmdUpdate->click();
  f.txtSkin->setText(QStringLiteral("changed"));
  f.chkAllergy[0]->click();
  f.chkAllergy[1]->click();
  f.cmdProfileRefresh->click();
  EXPECT_EQ(f.tabPatientProfile->currentIndex(), 0);
  EXPECT_EQ(f.txtSkin->text(), "Warm, dry, no rashes");
  EXPECT_EQ(checkedCodes(ProfileList::Allergies), texts({"F2", "M1", "O2"}));
  EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
  EXPECT_FALSE(f.txtSkin->isReadOnly());
  EXPECT_FALSE(f.txtADMDiagnosis->isReadOnly());
}

// Enter in the lymph nodes box is consumed and moves focus to the genitalia box. In the skin box,
// Enter inserts a newline.
TEST_F(ProfileTest, EnterInTheLymphNodesBoxMovesOnWithoutALineBreak) {
  frmFinal& f = tab(QStringLiteral("900103"));
  f.tabPatientProfile->setCurrentIndex(1);
  QApplication::processEvents();
  f.txtLympNodes->setFocus();
  forms::SendKeys(QStringLiteral("ab{ENTER}"), f.txtLympNodes);
  EXPECT_EQ(f.txtLympNodes->text(), "ab");
  EXPECT_EQ(QApplication::focusWidget(), f.txtGenitalia);
  // Elsewhere Enter breaks the line.
  f.txtSkin->setFocus();
  forms::SendKeys(QStringLiteral("a{ENTER}b"), f.txtSkin);
  EXPECT_EQ(f.txtSkin->text(), "a\nb");
}

// Exit asks to close the chart unless the patient name's first character is a blank. " DELA CRUZ"
// skips the question, an empty name asks, so exactly two questions are answered.
TEST_F(ProfileTest, ExitAsksToCloseTheChartUnlessTheNameStartsWithABlank) {
  frmFinal& f = tab(QStringLiteral("900101"));
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  f.cmdEXitProfile->click();
  f.txtPatient->setText(QStringLiteral(" DELA CRUZ"));
  f.cmdEXitProfile->click();
  f.txtPatient->clear();
  script().expectMessage(kClose, QStringLiteral("Confirmation"), vbQuestion, vbNo);
  f.cmdEXitProfile->click();
  EXPECT_EQ(script().messages().size(), 2);
}

// --- The save ---------------------------------------------------------------------

TEST_F(ProfileTest, SaveSendsTheCheckedBoxesAndTextsAndTheServerHoldsThem) {
  startLog();
  // The fixed clock appears in the profile statement as "05/04/2026 03:07:09 PM" and comes back
  // from TransDate as the same instant.
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));
  frmFinal& f = tab(QStringLiteral("900101"));
  f.cmdUpdate->click();
  // Eggs and House Dust; past history 18 and 1; family 8; all three social items.
  for (const auto& [i, box] : f.chkAllergy.elements()) box->setChecked(i == 1 || i == 11);
  for (const auto& [i, box] : f.chkPH.elements()) box->setChecked(i == 0 || i == 17);
  for (const auto& [i, box] : f.chkFH.elements()) box->setChecked(i == 7);
  for (const auto& [i, box] : f.chkPSH.elements()) box->setChecked(true);
  f.txtAllergyOthers->setText(QStringLiteral("Latex"));
  // Leading and trailing blanks plus apostrophes. The profile call doubles the quotes and keeps
  // the blanks. The history update trims the blanks, so the stored brief is "O'Neil's brief"
  // there.
  f.txtBriefHistory->setText(QStringLiteral("  O'Neil's brief  "));
  // Ten exam texts in PhysicalExaminationBoxes order. The last, "other findings", is sent twice:
  // as the profile's last argument and as the history's PhysicalExamination.
  const QStringList exam{"s", "h", "t", "a", "e", "l", "g", "r", "n", "other findings"};
  for (int i = 0; i < 10; ++i) chart::PhysicalExaminationBoxes(f)[i]->setText(exam[i]);
  f.txtFMOthers->setText(QStringLiteral("Mother asthmatic"));
  f.txtADMDiagnosis->setText(QStringLiteral(" ACUTE APPENDICITIS, RUPTURED "));
  f.txtChiefComplaints->setText(QStringLiteral("RLQ PAIN"));
  clearLog();
  // Validated by 2001, yet the profile statement and UserID carry 1001, the logged-in nurse.
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();

  const QStringList sent = statements();
  EXPECT_TRUE(sent.contains(QStringLiteral("STATION..Nurse_Save_Allergy '900001','F2','O2','','','','Latex'")));
  // Argument order of Nurse_Save_Profile: hospital, admission, brief, nine exam texts, four past
  // codes, three social codes, four family codes, date, user, family Others, then the last exam
  // text.
  EXPECT_TRUE(sent.contains(QStringLiteral(
      "STATION..Nurse_Save_Profile '900001','900101','  O''Neil''s brief  ','s','h','t','a','e','l','g','r','n',"
      "'1','18','','','1','2','3','8','','','','05/04/2026 03:07:09 PM','1001','Mother asthmatic','other findings'")))
      << sent.join('\n').toStdString();
  EXPECT_TRUE(sent.contains(QStringLiteral(
      "Update PATIENT_DATA..tbPatientHistory  Set ADMDiagnosis = 'ACUTE APPENDICITIS, RUPTURED' , ChiefComplaint= "
      "'RLQ PAIN' , BriefHistory= 'O''Neil''s brief' , PhysicalExamination= 'other findings' Where IDNum = "
      "'900101';")));

  // The server holds what a reload shows; the apostrophe as typed.
  EXPECT_EQ(allergiesOf(QStringLiteral("900001")), texts({"F2", "O2", "", "", "", "Latex"}));
  // Stored in column order: PH "1","18", FH "8", PSH "1","2","3", PEskin "s", PElympnodes "l",
  // PEOthers "other findings".
  EXPECT_EQ(profileOf(QStringLiteral("900101")),
            (QStringList{"1", "18", "", "", "8", "", "", "", "1", "2", "3", "  O'Neil's brief  ", "s", "l",
                         "other findings", "Mother asthmatic", "1001"}));
  EXPECT_EQ(historyOf(QStringLiteral("900101")),
            (QStringList{"ACUTE APPENDICITIS, RUPTURED", "RLQ PAIN", "O'Neil's brief", "other findings"}));
  EXPECT_EQ(scalar(QStringLiteral("SELECT TransDate FROM STATION..tbNurseProfile WHERE IDNum = '900101'")).toDateTime(),
            QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));

  // Viewing again, the header reloaded from the saved history.
  EXPECT_FALSE(f.cmdSaveprofile->isEnabled());
  for (controls::TextArea* box : editedBoxes()) EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
  EXPECT_TRUE(f.txtADMDiagnosis->isReadOnly());
  // The header's diagnosis box is reloaded from the trimmed history value.
  EXPECT_EQ(f.txtDiagnosis->text(), "ACUTE APPENDICITIS, RUPTURED");
  EXPECT_EQ(f.txtADMDiagnosis->text(), "ACUTE APPENDICITIS, RUPTURED");

  // Refresh shows the trimmed brief, since an in-patient's load takes the brief from the history
  // row.
  f.cmdProfileRefresh->click();
  EXPECT_EQ(checkedCodes(ProfileList::Allergies), texts({"F2", "O2"}));
  EXPECT_EQ(checkedCodes(ProfileList::PastHistory), texts({"1", "18"}));
  EXPECT_EQ(checkedCodes(ProfileList::FamilyHistory), texts({"8"}));
  EXPECT_EQ(checkedCodes(ProfileList::SocialHistory), texts({"1", "2", "3"}));
  EXPECT_EQ(f.txtBriefHistory->text(), "O'Neil's brief");
  EXPECT_EQ(f.txtFMOthers->text(), "Mother asthmatic");
}

// Nothing ticked and no text sends empty strings in every code slot of both calls, and the allergy
// row stores six empty strings rather than NULLs.
TEST_F(ProfileTest, NothingCheckedAndAllEmptySendsEmptyCodesEverywhere) {
  startLog();
  frmFinal& f = tab(QStringLiteral("900103"));
  f.cmdUpdate->click();
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  const QStringList sent = statements();
  EXPECT_TRUE(sent.contains(QStringLiteral("STATION..Nurse_Save_Allergy '900003','','','','','',''")));
  const QStringList profile = sent.filter(QStringLiteral("Nurse_Save_Profile"));
  ASSERT_EQ(profile.size(), 1);
  // Only a prefix is compared: hospital and admission followed by twenty empty arguments; the date
  // and user come later in the call.
  EXPECT_TRUE(profile[0].startsWith(QStringLiteral(
      "STATION..Nurse_Save_Profile '900003','900103','','','','','','','','','','','','','','','','','','','','',")));
  EXPECT_EQ(allergiesOf(QStringLiteral("900003")), texts({"", "", "", "", "", ""}));
}

// Out-patient 900201B: typing into the chief complaint box does not reach the history. Only the
// allergy and profile calls count as writes, matched by the regular expression on their leading
// words.
TEST_F(ProfileTest, AnOutPatientsSaveLeavesTheHistoryAlone) {
  startLog();
  const QStringList history = historyOf(QStringLiteral("900201B"));
  frmFinal& f = tab(QStringLiteral("900201B"));
  f.cmdUpdate->click();
  f.txtChiefComplaints->setText(QStringLiteral("typed anyway"));
  clearLog();
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  const QStringList writes = statements().filter(QRegularExpression(
      QStringLiteral("^(STATION\\.\\.Nurse_|Update |INSERT )"), QRegularExpression::CaseInsensitiveOption));
  ASSERT_EQ(writes.size(), 2) << writes.join('\n').toStdString();
  EXPECT_TRUE(writes[0].startsWith(QStringLiteral("STATION..Nurse_Save_Allergy '900006',")));
  EXPECT_TRUE(writes[1].startsWith(QStringLiteral("STATION..Nurse_Save_Profile '900006','900201B',")));
  EXPECT_EQ(historyOf(QStringLiteral("900201B")), history);
  // Index 16 of the profile row is UserID.
  EXPECT_EQ(profileOf(QStringLiteral("900201B")).value(16), "1001");
}

// Validation is a loop: giving up asks kTryAgain, and No drops the save with the page still in
// Edit and the typed text kept.
TEST_F(ProfileTest, ValidationLoopNoSavesNothingYesAsksAgainAndTheRightIsRequired) {
  startLog();
  frmFinal& f = tab(QStringLiteral("900101"));
  f.cmdUpdate->click();
  f.txtSkin->setText(QStringLiteral("changed"));
  const QStringList before = profileOf(QStringLiteral("900101"));
  clearLog();

  giveUpValidation();
  script().expectMessage(kTryAgain, QStringLiteral("Message"), vbInformation, vbNo);
  f.cmdSaveprofile->click();
  EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_Save")).isEmpty());
  EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
  EXPECT_FALSE(f.txtSkin->isReadOnly());
  EXPECT_EQ(f.txtSkin->text(), "changed");

  // A user without right 11 is refused and asked about; Yes shows the dialog again.
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(core::Refusal::UpdateProfile, QStringLiteral("Notification"), vbInformation, vbOK);
  script().expectMessage(kTryAgain, QStringLiteral("Message"), vbInformation, vbYes);
  giveUpValidation();
  script().expectMessage(kTryAgain, QStringLiteral("Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  EXPECT_TRUE(script().verifyDone());
  // Only the final pass writes, so exactly one allergy call and one profile call appear.
  EXPECT_EQ(statements().filter(QStringLiteral("Nurse_Save")).size(), 2);
  EXPECT_NE(profileOf(QStringLiteral("900101")), before);
  // Recorded under the logged-in nurse whoever validated.
  EXPECT_EQ(profileOf(QStringLiteral("900101")).value(16), "1001");
}

// failAfter makes the history update fail with "disk full" after the two stored procedure calls
// have run. The transaction must be rolled back before the error is reported, so levelWhenReported
// is 0 and all three rows keep their values.
TEST_F(ProfileTest, AFailureAtTheLastStatementLeavesNothingWrittenAndThePageEditable) {
  frmFinal& f = tab(QStringLiteral("900101"));
  const QStringList allergies = allergiesOf(QStringLiteral("900001"));
  const QStringList profile = profileOf(QStringLiteral("900101"));
  const QStringList history = historyOf(QStringLiteral("900101"));
  f.cmdUpdate->click();
  f.chkAllergy[0]->click();
  f.txtSkin->setText(QStringLiteral("new skin"));
  f.txtADMDiagnosis->setText(QStringLiteral("NEW DIAGNOSIS"));
  failAfter("UPDATE", "PATIENT_DATA.tbPatientHistory", "disk full");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  f.cmdSaveprofile->click();
  serverWell();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0) << "rolled back before the report";
  EXPECT_EQ(allergiesOf(QStringLiteral("900001")), allergies);
  EXPECT_EQ(profileOf(QStringLiteral("900101")), profile);
  EXPECT_EQ(historyOf(QStringLiteral("900101")), history);
  // The failed save leaves the page as typed and still in Edit, so the same click can retry.
  EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
  EXPECT_FALSE(f.txtSkin->isReadOnly());
  EXPECT_EQ(f.txtSkin->text(), "new skin");
  EXPECT_TRUE(f.chkAllergy[0]->isChecked());
  EXPECT_EQ(f.txtADMDiagnosis->text(), "NEW DIAGNOSIS");

  // A retry goes through.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  EXPECT_EQ(historyOf(QStringLiteral("900101")).value(0), "NEW DIAGNOSIS");
  // The retry stores F1 first because box 0 comes first in box order.
  EXPECT_EQ(allergiesOf(QStringLiteral("900001")).value(0), "F1");
}

// Another workstation writes the profile while the nurse types her code: her
// save writes nothing over it, she is told who saved it and when where the
// profile says, and what she typed stays, open for her to copy.
TEST_F(ProfileTest, AProfileWrittenAtAnotherWorkstationDuringTheValidationIsNotWrittenOver) {
  // Each case writes one table between validation and save. Only a change to the nurse profile row
  // names the user and time, taken from its UserID and TransDate. Changes to the allergies or the
  // history get the generic message.
  startLog();
  engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(15, 7, 9)));
  const QString kept = QStringLiteral(
      " since it was opened here. Nothing was saved: what you typed is still on screen for you to copy. Refresh "
      "shows the profile as it is now.");
  const QString unsaid = QStringLiteral("The patient's profile was changed at another workstation") + kept;
  const struct {
    const char* what;
    const char* write;
    QString told;
  } cases[] = {
      {"the profile saved there",
       "UPDATE STATION..tbNurseProfile SET PEskin = 'Pale and clammy', UserID = '2001', "
       "TransDate = '2026-05-04 15:05:00' WHERE IDNum = '900101'",
       QStringLiteral("The patient's profile was changed at another workstation by AQUINO, ROSARIO (2001) on "
                      "05/04/2026 03:05:00 PM") +
           kept},
      {"the allergies", "UPDATE PATIENT_DATA..tbMasterAllergies SET Others = 'Latex' WHERE Hospnum = '900001'", unsaid},
      {"the history's brief history",
       "UPDATE PATIENT_DATA..tbPatientHistory SET BriefHistory = 'Seen by the surgeon.' WHERE IDNum = '900101'",
       unsaid},
      {"the header's admitting diagnosis",
       "UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = 'PERFORATED APPENDIX' WHERE IDNum = '900101'", unsaid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frmFinal& f = tab(QStringLiteral("900101"));
    f.cmdUpdate->click();
    f.txtSkin->setText(QStringLiteral("Typed by this nurse"));
    f.chkAllergy[0]->setChecked(true);
    const QString write = QString::fromLatin1(c.write);
    // The write in c.write runs while the nurse's code is being validated, after her Edit.
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"), write);
    clearLog();
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    f.cmdSaveprofile->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statements().filter(QStringLiteral("Nurse_Save")).isEmpty());
    // PEskin, index 12, must not hold her text, and no allergy F1 was stored: neither of her
    // writes happened.
    EXPECT_NE(profileOf(QStringLiteral("900101")).value(12), "Typed by this nurse");
    EXPECT_NE(allergiesOf(QStringLiteral("900001")).value(0), "F1");
    // Hers, still open.
    EXPECT_EQ(f.txtSkin->text(), "Typed by this nurse");
    EXPECT_TRUE(f.chkAllergy[0]->isChecked());
    EXPECT_FALSE(f.txtSkin->isReadOnly());
    EXPECT_TRUE(f.cmdSaveprofile->isEnabled());
  }
}

// Here the other write runs before validation, after Edit, and is still refused, so the check is
// against what the page loaded.
TEST_F(ProfileTest, AfterARefusalRefreshLetsHerSaveAndTheSavedPageSavesAgainWithoutAReload) {
  frmFinal& f = tab(QStringLiteral("900101"));
  f.cmdUpdate->click();
  exec(QStringLiteral("UPDATE STATION..tbNurseProfile SET PEskin = 'Pale', UserID = '2001' WHERE IDNum = '900101'"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessageContaining(QStringLiteral("The patient's profile was changed at another workstation by "
                                                  "AQUINO, ROSARIO (2001)"),
                                   QStringLiteral("Notification"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  EXPECT_TRUE(script().verifyDone());

  // Refresh shows the profile as it is now; saved, the page stands for what it wrote.
  f.cmdProfileRefresh->click();
  EXPECT_EQ(f.txtSkin->text(), "Pale");
  // Two saves in a row without a Refresh. The second succeeds, so after a save the page counts
  // what it wrote as the stored state.
  for (const char* skin : {"Pale, now warm", "Warm and dry"}) {
    f.cmdUpdate->click();
    f.txtSkin->setText(QString::fromLatin1(skin));
    f.txtADMDiagnosis->setText(QString::fromLatin1(skin).toUpper());
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
    f.cmdSaveprofile->click();
    EXPECT_TRUE(script().verifyDone()) << skin;
    EXPECT_EQ(profileOf(QStringLiteral("900101")).value(12), skin);
    EXPECT_EQ(historyOf(QStringLiteral("900101")).value(0), QString::fromLatin1(skin).toUpper());
  }
}

// With the history row deleted, the save creates one holding the typed diagnosis and complaint and
// empty brief and examination.
TEST_F(ProfileTest, AnAdmissionWithoutAHistoryRowGetsOneOnSave) {
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '900103'"));
  frmFinal& f = tab(QStringLiteral("900103"));
  f.cmdUpdate->click();
  f.txtADMDiagnosis->setText(QStringLiteral("FRACTURE"));
  f.txtChiefComplaints->setText(QStringLiteral("PAIN"));
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  script().expectMessage(kUpdated, QStringLiteral("Message"), vbInformation, vbOK);
  f.cmdSaveprofile->click();
  EXPECT_EQ(historyOf(QStringLiteral("900103")), (QStringList{"FRACTURE", "PAIN", "", ""}));
}

}  // namespace
}  // namespace profile_test
