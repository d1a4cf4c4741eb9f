#pragma once
// The suite's ICD code search component; it works on the connection object it
// is given.

#include "platform/ado/ado.h"

class IcdCodeSearchComponent {
 public:
  virtual ~IcdCodeSearchComponent() = default;
  ado::ConnectionPtr ActiveConnection;
};
