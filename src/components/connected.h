#pragma once
// What the suite's sibling components share: they are handed the program's
// connection, either as the object or as its connection string, and work on
// that one connection. A string is resolved to the open connection that the
// program published under it, so no component opens a second connection of
// its own (and none needs the server password, which the string never holds).

#include <QString>

#include "platform/ado/ado.h"

namespace components {

// Makes `connection` findable by its ConnectionString. The program publishes
// the login's connection before it hands the string to the components.
void PublishConnection(const ado::ConnectionPtr& connection);
// Forgets every published connection (the program's shutdown, tests).
void WithdrawConnections();
// The open published connection whose ConnectionString is exactly
// `connectionString`; null when there is none.
ado::ConnectionPtr FindConnection(const QString& connectionString);

// A component that works on one connection of the program.
class ConnectedComponent {
 public:
  virtual ~ConnectedComponent() = default;
  const ado::ConnectionPtr& connection() const { return connection_; }
  bool IsConnected() const { return connection_ && connection_->State() == ado::adStateOpen; }
  // The component's own open connection; an ado::Error saying that `component`
  // has no connection to the server when it has none.
  ado::Connection& RequireConnection(const QString& component) const;
  // The program's connection that `connectionString` names (or the component's
  // own, when it is that one); the same error when there is none.
  ado::ConnectionPtr ConnectionFor(const QString& connectionString, const QString& component) const;

 protected:
  // True when the string names an open connection of the program; the
  // component then works on it. False leaves the component without one.
  bool ConnectTo(const QString& connectionString);

  ado::ConnectionPtr connection_;
};

}  // namespace components
