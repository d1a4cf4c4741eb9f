#pragma once
// The ODBC backend: the same Connection and Recordset over a real database
// server of the hospital, reached through unixODBC. SQL text is sent as it
// stands; values are bound to '?' markers, never spliced.

#include <QString>
#include <memory>

#include "platform/ado/ado.h"

namespace odbc {

// The connection string with every password value (PWD=, PASSWORD=) replaced
// by asterisks, so it can be shown, logged or kept on the connection.
QString MaskConnectionString(const QString& connectionString);

class OdbcBackend : public ado::Backend {
 public:
  // Connects without prompting. Any failure (bad string, missing driver,
  // unreachable server, refused login) throws ado::Error of kind Connection
  // carrying the driver manager's or driver's diagnostic text, with the
  // password masked.
  static std::unique_ptr<OdbcBackend> Connect(const QString& connectionString, int timeoutSeconds = 15);
  ~OdbcBackend() override;
  OdbcBackend(const OdbcBackend&) = delete;
  OdbcBackend& operator=(const OdbcBackend&) = delete;

  ado::ExecResult execute(const QString& sql, const QVariantList& params) override;
  ado::ExecResult callProcedure(const QString& name, std::vector<ado::Parameter>& params) override;
  void begin() override;
  void commit() override;
  void rollback() override;
  void setTimeout(int seconds) override;
  QString serverName() const override;
  QString databaseName() const override;

  // True when statement texts travel through the wide (UTF-16) entry points;
  // false when the driver manager could not carry them to this driver without
  // loss and they go as UTF-8 through the narrow ones instead.
  bool wideText() const;

  struct Handles;

 private:
  OdbcBackend();
  std::unique_ptr<Handles> h_;
};

namespace ODBC {
// Opens a connection over ODBC; ConnectionString holds the masked form.
ado::ConnectionPtr OpenConnection(const QString& connectionString, int timeoutSeconds = 15);
}  // namespace ODBC

}  // namespace odbc
