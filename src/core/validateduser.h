#pragma once
// Who performs an action: the one way a window asks for the acting user (or
// the approving supervisor) before it posts, saves, cancels or prints.
//
//   if (!core::ValidatedUser({.right = core::UserRightCode::PostCharges,
//                             .refusal = core::Refusal::PostCharges,
//                             .question = "Selected charges will not be saved! ...",
//                             .questionTitle = "Confirmation"}))
//     return;  // nobody validated, or the nurse gave up: nothing is done
//   ... the action, recording modGlobals::ValidatedUserID ...
//
// Contract:
// - Each round empties the dialog's result (ValidatedUserID, or SupervisorUserID
//   for the supervisor dialog), shows the dialog modally (the validation dialog
//   in posting or cancellation mode) and takes what the dialog left there,
//   trimmed: empty means cancelled or refused by the dialog itself. The dialogs
//   alone set ValidatedUserID, ValidatedUserName, ValidationRemarks and
//   SupervisorUserID on acceptance; this routine only ever empties them.
// - With a `right`, the user the dialog accepted must hold it
//   (HasUserRight(right, ValidatedUserID); SupervisorUserID for the supervisor
//   dialog). Without it `refusal` is shown (OK, `refusalIcon`, `refusalTitle`;
//   an empty `refusal` refuses without a word) and, with `clearRefused`,
//   the dialog's result is emptied so no later step takes the refused user.
// - A round without an accepted user (cancelled, refused by the dialog, or by
//   the right unless `refusalEnds`) asks `question` (Yes/No, `questionIcon`,
//   `questionTitle`): Yes runs another round, any other answer gives up. An
//   empty `question` gives one round only. A refusal by the right with
//   `refusalEnds` gives up at once.
// - `testNobody`: the right is tested even when the dialog left no user (the
//   empty user is looked up as it stands, so holds no right), so a cancelled
//   validation is refused with `refusal` as a user without the right is.
// - Returns the accepted user's ID (the supervisor's for the supervisor
//   dialog), or nothing when the nurse gave up or was refused. A database
//   failure of the checks is not caught: it reaches the caller's trap.

#include <QString>
#include <optional>

#include "platform/forms/msgbox.h"

namespace core {

struct Validation {
  enum Dialog { Posting, Cancellation, Supervisor };
  Dialog dialog = Posting;
  QString right{};  // a UserRightCode; empty: any accepted user will do
  QString refusal{};
  int refusalIcon = forms::vbInformation;
  QString refusalTitle = QStringLiteral("Notification");
  bool refusalEnds = false;
  bool clearRefused = false;
  bool testNobody = false;
  QString question{};  // empty: one round
  int questionIcon = forms::vbInformation;
  QString questionTitle{};
};

std::optional<QString> ValidatedUser(const Validation& how);

}  // namespace core
