#pragma once
// Saving an assessment, its slip, its reprint and its revocation, for both
// assessment windows (each with its own texts; the clinical one adds the
// requesting doctor and the lines' remarks and specimens).
//
// The save refuses, in order: a blank grid, a line with a description and no
// quantity, a grid without descriptions, lines begun but not complete
// (named). The cash window then asks the nurse to verify; the clinical one
// asks the requesting doctor under ClinAssessRequireDx (closed without one,
// the lines go with an empty doctor code and name; not asked, they name
// none, whatever another window's save left in the shared values). The user is validated
// until one is given or the nurse gives up; for the cash window he must hold
// right "9". The save is one transaction: the
// number ("RR" + the station's counter, raised) drawn inside it, its print
// lines cleared, every complete line (STATION..sp_RR_AssessmentEntry), the
// oxygen readings taken and, when slips are printed, the print lines
// refilled. A failure rolls all of it back before it is reported; the grid
// keeps its lines and a retry draws again. After the commit the grid starts
// afresh, the slip prints (a failure there is reported as such) and the list
// reloads.
//
// Reprint and Revoke act on the line the nurse chose in the status list (a
// click, a move of hers, a double-click: the window's chosenLine), never on a
// row a reload made current. Reprint prints the slip of her assessment again
// (not a revoked one) for a validated user. Revoke revokes her line (not a
// revoked or given one) after a question and a validation in
// cancellation mode by a user holding right "22", in one transaction that
// reads the line again first: one revoked at another workstation, given at
// the cashier or removed meanwhile is told in plain words and nothing is
// written. Either way the list reloads, and Reprint and Revoke wait for the
// next choice.

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace controls {
class FlexGrid;
}

namespace assessment {

class AssessmentFrame;

// Wires Save (Command1(0)), Reprint (cmdOption(0)), Revoke (cmdOption(1))
// and the status list's double-click and Enter (Revoke) of a window.
void InstallSave(AssessmentFrame& window);

// Command1(0); true when the lines were saved.
bool SaveAssessment(AssessmentFrame& window);
// cmdOption(0).
void ReprintAssessment(AssessmentFrame& window);
// cmdOption(1), the status list's double-click and Enter in it.
void RevokeAssessment(AssessmentFrame& window);

struct AssessmentSlip {
  QString number;
  QDateTime when;  // the save's server time, or the assessment's date on a reprint
  QString userID;  // the validated user
  QString userName;
  bool reprint = false;
  QString remarks;  // what the clinical departments were asked for ("" for a cash slip)
};
// The 17 report values of the slip of the window's patient.
QVariantList AssessmentSlipValues(const AssessmentFrame& window, const AssessmentSlip& slip);
// Opens Reports/Assessment_Slip_BlankForm and shows it in a viewer captioned
// "Print Assessment Slip" or "Reprint Assessment Slip". Errors reach the caller.
void PrintAssessmentSlip(const AssessmentFrame& window, const AssessmentSlip& slip);

// Adds a line's part to the remark text of a clinical slip: "FOR <dept>: <remarks>",
// after ", " when the text so far is not blank.
void AddRemarkPart(QString& text, const QString& dept, const QString& remarks);
// The remark text of the assessment on `row` of a clinical status list: the
// parts of every row of the same number, in list order.
QString ListedRemarks(const controls::FlexGrid& list, int row);

}  // namespace assessment
