#pragma once
// What another workstation (or the billing office, or the pharmacy) did
// between the moment a window read its data and the moment the nurse saved.
//
// A save decides on what the database holds inside its own transaction, after
// every question and validation dialog. When that state is no longer what the
// save was about to act on, it throws ChangedMeanwhile from inside the
// transaction: the transaction guard rolls everything back as the error
// unwinds, and the window's handler tells the nurse in plain words and reloads
// what she sees:
//
//   core::SaveOrReload([&] {
//     ado::Transaction t(conn);
//     if (netOfLine(conn, slip, item) == 0)
//       throw core::ChangedMeanwhile(QStringLiteral("This line was already reversed at another workstation."));
//     ...writes...
//     t.Commit();
//   }, [&] { reloadPostedList(); });
//
// A ChangedMeanwhile that reaches a window's ordinary error trap is shown the
// same plain way (never as a fault to report to the IT department).

#include <QString>
#include <utility>

#include "platform/error.h"

namespace core {

class ChangedMeanwhile : public platform::Error {
 public:
  using platform::Error::Error;
};

// Shows the message alone, information icon, title "Notification".
void TellChangedMeanwhile(const ChangedMeanwhile& change);

// Runs `save`; when it throws ChangedMeanwhile, tells the nurse and runs
// `reload`. Any other error goes on to the caller's trap. True when `save`
// ran to its end.
template <class Save, class Reload>
bool SaveOrReload(Save&& save, Reload&& reload) {
  try {
    std::forward<Save>(save)();
    return true;
  } catch (const ChangedMeanwhile& change) {
    TellChangedMeanwhile(change);
    std::forward<Reload>(reload)();
    return false;
  }
}

}  // namespace core
