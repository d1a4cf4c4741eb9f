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

#include <QDateTime>
#include <QString>
#include <utility>

#include "platform/error.h"

namespace ado {
class Connection;
}

namespace core {

class ChangedMeanwhile : public platform::Error {
 public:
  using platform::Error::Error;
};

// Shows the message alone, information icon, title "Notification".
void TellChangedMeanwhile(const ChangedMeanwhile& change);

// Who changed a record and when, as every refusal says it: " by AQUINO,
// ROSARIO (2001) on 05/04/2026 10:15:20 AM". `who` is an employee code, or a
// user's name as a validation records it ("AQUINO, ROSARIO LOPEZ") or as lists
// show it ("AQUINO, ROSARIO"); either way the user is named as the station's
// users list him, with his code. A code or name the station does not know (or
// a name more than one user has) stands as it is; each part is left out where
// it is not known.
QString ByWhomAndWhen(ado::Connection& conn, const QString& who, const QDateTime& when);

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
