#pragma once
// The suite's patient record component.

#include "components/connected.h"

class PatientRecordComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnect(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
};
