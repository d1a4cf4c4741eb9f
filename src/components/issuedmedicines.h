#pragma once
// The suite's issued medicines component.

#include "components/connected.h"

class IssuedMedicinesComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
};
