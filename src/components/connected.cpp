/*
 * Keeps one process-wide list of published connections, held as weak references, and resolves
 * connection strings against it. Publishing a connection never keeps it alive. Components either
 * hold a strong reference from ConnectTo or resolve the string again on each request through
 * ConnectionFor.
 */
#include "components/connected.h"

#include <vector>

namespace components {

namespace {

// A function-local static, so the list exists on first use whatever the order of static
// initialisation.
std::vector<std::weak_ptr<ado::Connection>>& published() {
  static std::vector<std::weak_ptr<ado::Connection>> list;
  return list;
}

}  // namespace

void PublishConnection(const ado::ConnectionPtr& connection) {
  if (!connection) return;
  auto& list = published();
  // Drops expired entries and any earlier copy of the same connection, so publishing it again
  // moves it to the end (the newest) instead of adding a duplicate.
  std::erase_if(list, [&](const std::weak_ptr<ado::Connection>& w) {
    const auto c = w.lock();
    return !c || c == connection;
  });
  list.push_back(connection);
}

void WithdrawConnections() { published().clear(); }

ado::ConnectionPtr FindConnection(const QString& connectionString) {
  if (connectionString.isEmpty()) return nullptr;
  // The latest published first: a new login's connection wins over an older one.
  const auto& list = published();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const auto c = it->lock();
    if (c && c->State() == ado::adStateOpen && c->ConnectionString == connectionString) return c;
  }
  return nullptr;
}

bool ConnectedComponent::ConnectTo(const QString& connectionString) {
  connection_ = FindConnection(connectionString);
  return connection_ != nullptr;
}

ado::Connection& ConnectedComponent::RequireConnection(const QString& component) const {
  if (!IsConnected())
    throw ado::Error(ado::ErrorKind::Connection,
                     QStringLiteral("The %1 has no connection to the server.").arg(component));
  return *connection_;
}

ado::ConnectionPtr ConnectedComponent::ConnectionFor(const QString& connectionString, const QString& component) const {
  ado::ConnectionPtr conn = FindConnection(connectionString);
  // Falls back to the component's own connection when that connection is still open and its string
  // is identical, even if it was withdrawn from the list.
  if (!conn && IsConnected() && connection_->ConnectionString == connectionString) conn = connection_;
  if (!conn)
    throw ado::Error(ado::ErrorKind::Connection,
                     QStringLiteral("The %1 has no connection to the server.").arg(component));
  return conn;
}

}  // namespace components
