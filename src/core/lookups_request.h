#pragma once
// The look-ups the order-entry windows make about requests already sent.

#include <QString>

namespace controls {
class CheckList;
class FlexGrid;
}  // namespace controls

namespace core {

// --- Checks of a pick ------------------------------------------------------------
// Each sends its three values trimmed and quoted; a failing query reaches the
// caller.

// True when the same exam of that department is still pending for the
// admission, after showing ExamMessageHead, the request date (trimmed; empty
// for a Null) and ExamMessageTail (OK only, "Message "). False, silently, when
// there is no such request. Only the first request found is named.
bool CheckExamStatus(const QString& IDNum, const QString& ExamID, const QString& DeptCode);

// When the exam was processed today for the admission, asks whether to repeat
// it (Yes/No, critical, "Message "): True when the nurse answered No (the pick
// is dropped). False when the nurse answered Yes, and silently when nothing
// was processed today.
bool CheckExamPosted(const QString& IDNum, const QString& ExamID, const QString& DeptCode);

// --- Laboratory profiles -----------------------------------------------------------
// A profile grid has four columns after the blank column 0: 1 ExamID, 2
// ExamName, 3 ProfileID, 4 ProfileName, one row per member exam of every
// profile ordered since the grid was last laid out. It always keeps row 1; it
// is empty when it has two rows and ExamID of row 1 is blank. The order grids
// hold the exam code in column CodeColumn: 2 for the chart's basket (whose
// column 1 is the department), 1 for the typed request window's entry grid.

// True when ProfileID (trimmed) is a laboratory profile: its member exams are
// added to the grid (row 1 first when it is blank), each with the profile's
// code and name. False, the grid untouched, for an ordinary exam.
bool LoadProfileExams(const QString& ProfileID, controls::FlexGrid& ProfileGrid);

// True when an exam of the order grid is a member in the profile grid, after
// naming the first such exam and its profile (exclamation, "Message"). In the
// chart's basket only laboratory rows count: an exam of another department
// that happens to share a code is not a member of a laboratory profile.
bool CheckExamInProfile(controls::FlexGrid& ProfileGrid, controls::FlexGrid& OrderGrid, int CodeColumn);

// Takes out of the order grid every row whose exam is a member in the profile
// grid (the laboratory rows only, in the chart's basket). The grid keeps row
// 1: when the row is its only one, columns 1 to 11 (and 12 to 15 as far as
// the grid has them) are blanked instead. A basket row that came from
// `laboratoryList` (its INDEX set) puts its item back there unchecked; the
// item is found at INDEX or, should that item be another, by its text, so no
// other exam ever loses its check mark. Shows nothing.
void RemoveProfileExams(controls::FlexGrid& ProfileGrid, controls::FlexGrid& OrderGrid, int CodeColumn,
                        controls::CheckList* laboratoryList = nullptr);

// True when ExamID (as given) is a member of a profile in the grid, after
// naming the exam and the profile (exclamation, "Message"): the pick is refused.
// A blank row (the empty list's) is no member.
bool CheckProfileHasExam(const QString& ExamID, controls::FlexGrid& ProfileGrid);

// True when the request may not be revoked, after telling the nurse why: it
// was already revoked (by whom and when), the department has processed it (by
// whom and when), or it was requested from another station. False, without a
// message, for an active request of this station and for an unknown number.
// A failing query reaches the caller.
bool CheckRequestRevoke(const QString& RequestNum);

// Forgets a laboratory profile that left the order: every row of the profile
// list (columns 1 ExamID, 2 ExamName, 3 ProfileID, 4 ProfileName) whose
// ProfileID, trimmed, is ProfileID, trimmed. The list keeps row 1: when that
// row is the only one it is blanked instead. An empty list (two rows, ExamID
// of row 1 blank) and the code of an ordinary exam change nothing, so a caller
// passes the code of every laboratory row it removes. Shows nothing; never
// touches the order itself.
void RemoveProfileRows(const QString& ProfileID, controls::FlexGrid& ProfileGrid);

// --- Quantities ------------------------------------------------------------------

// The largest quantity of one request of the exam (its code trimmed): its
// MaxQty when it is both a procedure and of open quantity, else 1; 1 too for
// an unknown exam and for a MaxQty without a value. A failing query reaches
// the caller.
double GetLabMaxQty(const QString& LabExamID);
double GetXrayMaxQty(const QString& XrayExamID);
double GetUltraMaxQty(const QString& UltraExamID);

}  // namespace core
