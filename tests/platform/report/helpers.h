#pragma once
// Small builders shared by the report engine's tests.

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <ostream>

#include "platform/ado/ado.h"
#include "platform/report/report.h"

#include "support/base.h"  // readable QStrings in failure messages

namespace reporttest {

// A record set as the server would return it.
inline ado::ResultSetPtr Rows(const QStringList& names, std::initializer_list<QVariantList> rows) {
  auto rs = std::make_shared<ado::ResultSet>();
  rs->names = names;
  rs->types.fill(ado::adVarChar, names.size());
  for (const QVariantList& r : rows) {
    EXPECT_EQ(r.size(), names.size());
    for (const QVariant& v : r) rs->cells << v;
    ++rs->rowCount;
  }
  return rs;
}

inline void AddRow(ado::ResultSet& rs, const QVariantList& row) {
  for (const QVariant& v : row) rs.cells << v;
  ++rs.rowCount;
}

// The error a call throws, or fails the test when it throws none.
template <typename F>
report::Error Thrown(F&& f) {
  try {
    f();
  } catch (const report::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no report::Error was thrown";
  return report::Error(report::ErrorKind::Output, QStringLiteral("(none)"));
}

}  // namespace reporttest
