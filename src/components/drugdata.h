#pragma once
// The suite's drug data component (drug data, stock, prices, stock cards,
// credit memo numbers). The program creates and connects it at start-up; the
// members the charge and pharmacy windows call join it with those windows.

#include "components/connected.h"

class DrugComponent : public components::ConnectedComponent {
 public:
  // True when the component works on the program's connection of that string.
  virtual bool InitConnect(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
};
