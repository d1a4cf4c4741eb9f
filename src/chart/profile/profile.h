#pragma once
// The chart's patient profile tab: the patient's allergies, the admission's
// past, family and personal and social history (check boxes kept as short
// lists of codes), a brief history and the physical examination findings; for
// in-patients also the admitting diagnosis and the chief complaint of the
// admission's history. "&Edit" opens the boxes, "&Save" writes the profile in
// one transaction under the logged-in employee after a user validation, and
// the page goes back to viewing.

#include <QString>
#include <QStringList>
#include <QVector>

#include "core/storedrecord.h"

class QCheckBox;
class frmFinal;

namespace forms {
template <class T>
class ControlArray;
}

namespace controls {
class TextArea;
}

namespace chart {

// --- The code tables -------------------------------------------------------------

// The page's four check-box arrays.
enum class ProfileList { Allergies, PastHistory, FamilyHistory, SocialHistory };
inline constexpr ProfileList kProfileLists[] = {ProfileList::Allergies, ProfileList::PastHistory,
                                                ProfileList::FamilyHistory, ProfileList::SocialHistory};

// What one array is: its boxes' captions, how many codes it stores, how many
// boxes may be checked together (0: no check, all of them may) and the notice
// of a box too many.
struct ProfileListInfo {
  QStringList captions;
  int capacity = 0;
  int limit = 0;
  QString limitMessage;
  int boxes() const { return int(captions.size()); }
};
const ProfileListInfo& InfoOf(ProfileList list);

// The code box `box` stands for: an allergy's code ("F1" to "F7" food, "M1" to
// "M3" medicine, "O1", "O2" other), a history's number ("1" for box 0).
QString BoxCode(ProfileList list, int box);

// The boxes checked, as the save's working list: the index of each checked box
// in ascending order, then the array's box count (no box) up to the capacity.
// Checked boxes past the capacity are not taken.
QVector<int> IndexList(ProfileList list, const QVector<bool>& checked);
// An index list as codes: each box's code, an empty text for no box.
QStringList CodesOfIndexes(ProfileList list, const QVector<int>& indexes);
// Both of the above: the codes stored for the checked boxes.
QStringList CodesOfCheckedBoxes(ProfileList list, const QVector<bool>& checked);

// The boxes a stored code list checks: a code equal (case and all) to a box's
// code checks it; an empty text or an unknown code checks nothing; a code
// stored twice checks its box once.
QVector<bool> BoxesOfCodes(ProfileList list, const QStringList& codes);

// True when `checked` boxes are more than the array allows.
bool OverLimit(ProfileList list, int checked);

// --- The page --------------------------------------------------------------------

// The chart's boxes of an array, and the chart's code list of it.
forms::ControlArray<QCheckBox>& ProfileBoxes(frmFinal& chart, ProfileList list);
QStringList& ProfileCodes(frmFinal& chart, ProfileList list);

// The ten physical examination boxes in the order the page and the save take them.
QVector<controls::TextArea*> PhysicalExaminationBoxes(frmFinal& chart);

// Fills the page for the patient in txtPno and the admission in txtId: the
// allergy row of the patient, the nurse profile of the admission and, for an
// in-patient, the brief history and physical examination of the admission's
// history, which take the place of the nurse profile's. A missing row leaves
// its boxes empty and a Null reads as an empty text. The lock states and Save
// are left as they are. Errors reach the caller (frmFinal::LoadPatientProfile
// reports them).
void LoadPatientProfile(frmFinal& chart);

// A click on box `index` of an array: more boxes checked than the array allows
// is refused with its notice and the clicked box is cleared again.
void ProfileBoxClick(frmFinal& chart, ProfileList list, int index);

// "&Edit": opens the profile's boxes; the admitting diagnosis and the chief
// complaint only for an in-patient, and never for the client "QELDA"; enables Save.
void cmdUpdate_Click(frmFinal& chart);

// "&Save": the codes of the checked boxes, the user validation (the user must
// hold right "11"; "No" to the question after a refusal saves nothing), then
// in one transaction the allergies (STATION..Nurse_Save_Allergy), the nurse
// profile under the logged-in employee (STATION..Nurse_Save_Profile) and, for
// an in-patient, the admission's history; after the commit the success notice,
// Save disabled, the boxes locked and the header reloaded. A failure is
// rolled back and reported and leaves the page as the nurse left it. So does a
// profile that the server no longer holds as the page and the header showed
// it (saved at another workstation meanwhile): nothing is written, the nurse
// is told who saved it and when where the profile says, and her typing stays.
void SaveProfile(frmFinal& chart);

// The admission's diagnosis and chief complaint as the chart now shows them
// (the header's load, or a save of them): what the profile's save writes over.
void ShowAdmissionTexts(frmFinal& chart, const QString& diagnosis, const QString& complaint);
// The same two texts of `admission`, as a window shows them: what a save of
// them checks is still stored so.
core::StoredRecord AdmissionTextsShown(const QString& admission, const QString& diagnosis, const QString& complaint);

// Enter in the lymph nodes box goes on to the next box instead of breaking the line.
void LympNodesKeyPress(frmFinal& chart, int& KeyAscii);

// Connects the page's boxes and buttons (once, from the chart's wiring). Exit
// is the chart's own; "View Clinical Summary" is the clinical summary's.
void WireProfile(frmFinal& chart);

}  // namespace chart
