/*
 * Drives one validation round after another: ShowDialog empties the chosen dialog's global and
 * shows that dialog modally, and Result names the global it fills. ValidatedUser then reads that
 * global and tests the right. It repeats until a user is accepted, a refusal ends it, or the
 * question is not answered Yes.
 */
#include "core/validateduser.h"

#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/forms/forms.h"

namespace core {

namespace {

// Where the dialog leaves the user it accepted.
QString& Result(Validation::Dialog dialog) {
  return dialog == Validation::Supervisor ? modGlobals::SupervisorUserID : modGlobals::ValidatedUserID;
}

// One showing of the dialog, its result emptied first.
void ShowDialog(Validation::Dialog dialog) {
  Result(dialog).clear();
  if (dialog == Validation::Supervisor) {
    forms::ShowModal(forms::Form<frmSupervisorAccessCode>::instance());
    return;
  }
  auto& validation = forms::Form<frmTransaction_UserValidation>::instance();
  // Cancellation passes mode 1, which makes the dialog show the reason frame; posting passes 0.
  validation.setPostOrCancel(dialog == Validation::Cancellation ? 1 : 0);
  forms::ShowModal(validation);
}

}  // namespace

std::optional<QString> ValidatedUser(const Validation& how) {
  for (;;) {
    ShowDialog(how.dialog);
    const QString user = Result(how.dialog).trimmed();
    bool accepted = !user.isEmpty();
    if ((accepted || how.testNobody) && !how.right.isEmpty()) {
      // The right is tested on the untrimmed global, but the trimmed copy is what is returned.
      if (!HasUserRight(how.right, Result(how.dialog))) {
        if (!how.refusal.isEmpty()) forms::MsgBox(how.refusal, how.refusalIcon, how.refusalTitle);
        if (how.clearRefused) Result(how.dialog).clear();
        if (how.refusalEnds) return std::nullopt;
        // A refused round then goes on to the question, just as a cancelled one does.
        accepted = false;
      } else {
        accepted = true;
      }
    }
    if (accepted) return user;
    if (how.question.isEmpty()) return std::nullopt;
    if (forms::MsgBox(how.question, forms::vbYesNo | how.questionIcon, how.questionTitle) != forms::vbYes)
      return std::nullopt;
  }
}

}  // namespace core
