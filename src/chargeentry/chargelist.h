#pragma once
// The charges already posted to the admission of the "Post Charges" window
// ("List of Charges Entered"): the list, a slip's reprint and the revocation
// of a posted line.
//
// The list is reloaded on every activation of the window, by Refresh, after a
// save and after a revocation. A click on a line makes it the nurse's choice
// and enables Reprint (only where slips are printed) and Revoke; an arrow key
// of hers in the list chooses the line it leaves her on, whether or not it
// moved (one line alone), as a click does, and a double-click chooses the
// line under the pointer. Only her line shows as chosen, none before she
// chooses. Reprint, Revoke and Enter act on her chosen line only: a
// reload finds it again by its texts and keeps it current, and where it is
// gone (or a revocation has done with it) both buttons go off until she
// chooses again. Reprint refills the slip's print lines and prints it as a
// reprinted copy by the logged-in user.
//
// A revocation refuses, in order, and writes nothing: a package line where
// package items may not be excluded, a line whose net amount is already 0, No
// to the question, a validation given up, a validated user without right
// "22", and (where the hospital asks for it) no supervisor's approval in
// addition. The reason typed at the validation is the one recorded. A service
// line is reversed on the bill; a medicine or supply line by a negative stock
// card line and its bill adjustment, both or neither. A failure rolls the
// reversal back before it is reported, and the line stays as it was.
//
// The reversal decides on the line as the server holds it inside its own
// transaction, after every question and dialog: a line another workstation
// reversed meanwhile (or a medicine partly returned meanwhile) is not
// reversed again, nor is a line on a bill the window's gates now find final;
// the nurse is told what happened and the list is reloaded. A line the list
// still showed as charged when it was chosen, but which the server already
// holds at zero, is told the same way (reversed at another workstation) and
// the list reloaded before anything is asked; a line the list itself showed
// at zero keeps the window's own refusal.

#include <QString>
#include <functional>

class QLineEdit;
class QPushButton;

namespace controls {
class ChosenRow;
class FlexGrid;
}

namespace charges {

struct SlipPatient;

// The list's columns.
namespace listcol {
enum : int {
  Dept = 1,
  Code = 2,
  Description = 3,
  Quantity = 4,
  Amount = 5,
  Slip = 6,
  Date = 7,
  Location = 9,
  Package = 10,
};
}  // namespace listcol

// The heading row of the posted charges list.
inline const QString kListFormat =
    QStringLiteral("  |<Dept. |<Item. #|< Item   Description    |<QTY|<Amount |<ChargeSlip #");

// Sets the list's eight columns for a list `width` twips wide, the amount
// column shown or hidden.
void SetChargeListWidths(controls::FlexGrid& list, int width, bool showAmount);

// The controls of a window that lists the charges posted to its patient:
// the list, its empty message, the header's numbers and room, Reprint and
// Revoke, and the nurse's choice of a line of the list.
struct PostedChargesView {
  controls::FlexGrid* list;
  QLineEdit* message;
  QLineEdit *hospitalNumber, *admission, *room;
  QPushButton *reprint, *revoke;
  controls::ChosenRow* chosen;
};

// How a window's revocation speaks and what it sends besides the line itself.
// Texts may hold "%1" for the line's description.
struct RevocationRules {
  QString refusalTitle, questionTitle;
  QString zeroAmount, confirm, validationGivenUp, noRight, supervisorGivenUp;
  // A package line is refused where package items may not be excluded.
  bool packageItemsStay = false;
  QString arCategory;
  // "I" or "O", asked when the line is about to be verified.
  std::function<QString()> patientClass;
  // The room a service line's reversal records.
  std::function<QString()> reversalRoom;
  // A service line's reversal is dated as the line was posted, else at the server's time.
  bool reversalAtPostedDate = false;
  // The window's gates asked again inside the reversal's transaction (none: the window has none to ask);
  // throws core::ChangedMeanwhile when the bill no longer takes a credit from this window.
  std::function<void()> stillOpen;
};

// Reloads the list from the server (Get_Charges), her chosen line found
// again or the buttons off. Errors reach the caller.
void LoadChargeList(const PostedChargesView& view);
// A click (her arrow keys' too): the current line is hers; Reprint by IsPrintChargeSlip, and Revoke.
void ChargeListClicked(const PostedChargesView& view);
// Revokes her chosen line by the window's rules; true when it was revoked.
// Nothing without a line of hers.
bool RevokeCharge(const PostedChargesView& view, const RevocationRules& rules);
// Prepares and reprints the slip of her chosen line for the patient; nothing
// without IsPrintChargeSlip or a line of hers. Errors reach the caller.
void ReprintChargeSlip(const PostedChargesView& view, const SlipPatient& patient, const QString& caption);

}  // namespace charges
