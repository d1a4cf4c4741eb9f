#pragma once
// Pieces of the embedded server shared between its source files; nothing
// outside platform/engine includes this.

#include "platform/engine/engine.h"

#include <QDateTime>
#include <QString>

#include <sqlite3.h>

namespace engine::detail {

// The stored form "yyyy-MM-dd hh:mm:ss", checked and split without QRegularExpression:
// the read path calls this once per date-time cell.
bool ParseStored(const char* s, int len, QDateTime* out);
bool ParseStored(const QString& s, QDateTime* out);
bool LooksStored(const char* s, int len);

// Every date-time text the server accepts, in the order it tries them. `loose`
// adds the forms that only conversions take ("20140513", "May 13 2014 10:30AM",
// day-first styles when `dayFirst`).
bool ParseDateTime(const QString& text, QDateTime* out, bool loose, bool dayFirst = false);

// A date-time in one of the server's CONVERT styles; false for an unknown style.
bool FormatStyle(const QDateTime& dt, int style, QString* out);

// Registers the functions the translated dialect calls (rrs_*) on a connection.
void RegisterFunctions(sqlite3* db);

// The SQL text of a name for SQLite: quoted when SQLite would read it as a keyword
// or it is not a plain identifier.
QString SqlName(const QString& name);

// A CREATE TABLE / CREATE INDEX statement of the registry (SQLite syntax, no
// database prefix) rewritten for database `db`; text columns without a collation
// get COLLATE NOCASE, as the suite's server compares text ignoring case.
QString SchemaDdl(const QString& db, const QString& ddl);
// A CREATE TABLE of the dialect (sent through Execute) with the same collation rule.
QString WithNocase(const QString& createTable);

}  // namespace engine::detail
