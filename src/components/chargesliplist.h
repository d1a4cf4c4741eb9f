#pragma once
// The suite's charge slip list component.

#include "components/connected.h"

class ChargeSlipListComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
};
