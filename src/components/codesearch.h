#pragma once
// The suite's code search component (modal code searches by list type). The
// program sets it up at start-up; the searches join it with the windows that
// use them.

#include <QString>

#include "platform/ado/ado.h"

class CodeSearchComponent {
 public:
  virtual ~CodeSearchComponent() = default;

  QString MTS_Server;
  bool SearchMode = false;
  // Readies the search classes; the searches refuse to run before it.
  virtual void Initialize_Classes() { classesReady_ = true; }
  bool ClassesReady() const { return classesReady_; }
  ado::ConnectionPtr Connection;
  QString CompanyName;

 private:
  bool classesReady_ = false;
};
