#pragma once
// The suite's nurse's request component (requests sent from the chart): one of the four nurse-activity
// components that the main window tells to terminate when the program ends.

#include "components/connected.h"

class NurseRequestComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }
  // Ends the component's work before it is released; it lets its connection go.
  virtual void Class_Terminate() {
    Terminated = true;
    connection_.reset();
  }
  bool Terminated = false;
};
