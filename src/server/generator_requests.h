#pragma once
// Request lines of the station in any number, for tests and benchmarks that
// need a long request history: spread over the given stays and over the
// laboratory, x-ray and ultrasound exams of the catalogue, each pending,
// processed or revoked, requested over the last thirty days.

#include <QDateTime>
#include <QStringList>

#include "platform/ado/ado.h"

namespace server {

struct RequestLineOptions {
  quint32 seed = 1;
  int lines = 0;
  // Request numbers are "G" and a running number from here, clear of the demo's.
  int firstNumber = 1;
  // "Now" of the history; invalid: the server clock.
  QDateTime now;
};

// Adds the lines through `conn` in one transaction; nothing when there are no
// stays or exams. Returns the number of lines written.
int GenerateRequestLines(ado::Connection& conn, const QStringList& stays, const RequestLineOptions& options);

}  // namespace server
