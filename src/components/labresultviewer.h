#pragma once
// The suite's laboratory result viewer component.

#include "components/connected.h"

class LabResultViewerComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
};
