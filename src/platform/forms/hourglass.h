#pragma once
// The mouse pointer as an hourglass while a handler works, back to normal when
// the handler ends by any path (an error included).
//
//   void frmX::cmdSave_Click() {
//     forms::Hourglass busy;
//     ...   // server calls
//   }

#include <QApplication>
#include <QCursor>

namespace forms {

class Hourglass {
 public:
  Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~Hourglass() { QApplication::restoreOverrideCursor(); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace forms
