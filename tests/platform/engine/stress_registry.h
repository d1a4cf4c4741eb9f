#pragma once
// The station that the stress tests and their helper program share: one
// counter, and slips and lines that every posting writes beside it in three
// databases, so a posting is whole when the three agree.

#include "platform/ado/ado.h"
#include "platform/engine/engine.h"

namespace stress {

constexpr int kFillerRows = 3000;

inline engine::Registry& registry() {
  static engine::Registry* r = [] {
    auto* reg = new engine::Registry;
    reg->addSchema("STATION", "CREATE TABLE tbStressSlip (Seq INTEGER PRIMARY KEY, Filler TEXT)");
    reg->addSchema("PATIENT_DATA", "CREATE TABLE tbStressCounter (ID INTEGER PRIMARY KEY, Counter INTEGER)");
    reg->addSchema("BILLING", "CREATE TABLE tbStressLine (Seq INTEGER PRIMARY KEY, Amount MONEY, Filler TEXT)");
    // Rows that make a first start take a while, to be killed during it.
    reg->addSchema("HEMODIALYSIS", "CREATE TABLE tbStressFiller (ID INTEGER PRIMARY KEY, Filler TEXT)");
    // Reads the counter, then writes in three databases: the read-then-write
    // that two programs must not trip over.
    reg->addProcedure("STATION", "sp_StressPost", [](engine::ProcContext& c) {
      const auto rs = c.query("SELECT Counter FROM PATIENT_DATA..tbStressCounter WHERE ID = 1");
      const qint64 next = rs->at(0, 0).toLongLong() + 1;
      c.exec("UPDATE PATIENT_DATA..tbStressCounter SET Counter = ? WHERE ID = 1", {next});
      c.exec("INSERT INTO STATION..tbStressSlip (Seq, Filler) VALUES (?, ?)", {next, c.value(0)});
      c.exec("INSERT INTO BILLING..tbStressLine (Seq, Amount, Filler) VALUES (?, 1, ?)", {next, c.value(0)});
    });
    reg->addDemo([](ado::Connection& conn) {
      conn.Execute("INSERT INTO PATIENT_DATA..tbStressCounter (ID, Counter) VALUES (1, 0)");
      for (int i = 1; i <= kFillerRows; ++i)
        conn.Execute("INSERT INTO HEMODIALYSIS..tbStressFiller (ID, Filler) VALUES (?, ?)",
                     {i, QString(200, QLatin1Char('f'))});
    });
    return reg;
  }();
  return *r;
}

// One statement, so one snapshot: slips, counter and lines, and the highest slip and line.
inline const char* const kConsistency =
    "SELECT (SELECT count(*) FROM STATION..tbStressSlip), (SELECT Counter FROM PATIENT_DATA..tbStressCounter WHERE "
    "ID = 1), (SELECT count(*) FROM BILLING..tbStressLine), (SELECT ISNULL(max(Seq), 0) FROM STATION..tbStressSlip), "
    "(SELECT ISNULL(max(Seq), 0) FROM BILLING..tbStressLine)";

inline ado::ConnectionPtr connect(const QString& folder) {
  engine::Session::Options o;
  o.dataFolder = folder;
  o.registry = &registry();
  return std::make_shared<ado::Connection>(std::make_unique<engine::EmbeddedBackend>(o));
}

}  // namespace stress
