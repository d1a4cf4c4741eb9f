#pragma once
// Reading an ODBC connection string just far enough to keep its passwords out
// of every text the program produces.

#include <QString>
#include <QStringList>

namespace odbc::detail {

struct MaskedConnectionString {
  QString masked;       // the string with each password value replaced by asterisks
  QStringList secrets;  // the password values as written and as the driver sees them
};

MaskedConnectionString Mask(const QString& connectionString);

// `text` with every secret replaced by asterisks.
QString Scrub(QString text, const QStringList& secrets);

}  // namespace odbc::detail
