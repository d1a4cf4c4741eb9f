#pragma once
// Discharge notices on a generated station, for tests and benchmarks of the
// recovery room's notice list: one notice for each of the first admissions
// still in the house that have none, with orders sent to billing and
// processed by billing, some cleared already, a few without a notice time.

#include <QDateTime>

#include "platform/ado/ado.h"

namespace server {

struct DischargeNoticeOptions {
  int notices = 100;
  int clearedEvery = 4;   // every n-th notice is cleared already (0: none)
  int untimedEvery = 25;  // every n-th notice came without a notice time (0: none)
  QDateTime now;          // invalid: the server clock
};

// Writes the notices in one transaction; returns how many were written (fewer
// when fewer admissions are still in the house without a notice).
int GenerateDischargeNotices(ado::Connection& conn, const DischargeNoticeOptions& options);

}  // namespace server
