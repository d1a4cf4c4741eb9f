#pragma once
// The one base of the platform's errors: data access (ado::Error), reports
// (report::Error) and the assistant characters (agent::Error). Each adds its
// own kinds; a window's error trap can catch them all here and show
// Description(), the message of whichever layer failed, to the nurse.

#include <QString>
#include <stdexcept>

namespace platform {

class Error : public std::runtime_error {
 public:
  explicit Error(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString& message() const { return message_; }
  QString Description() const { return message_; }

 private:
  QString message_;
};

}  // namespace platform
