#pragma once
// What the benchmarks of the charge-entry windows share: a large station
// whose catalogues hold `items` records each, with the look-up components
// their item steps use, made and connected as the main window makes them.

#include "bench_support.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/modGlobals.h"
#include "platform/forms/forms.h"

namespace benchsupport {

// Drug data, the supply list and the code search on `conn`, published as the program's components.
inline void MakeLookUpComponents(const ado::ConnectionPtr& conn) {
  components::PublishConnection(conn);
  modGlobals::DrugData = std::make_shared<DrugComponent>();
  modGlobals::DrugData->InitConnect(conn->ConnectionString);
  modGlobals::SupplyList = std::make_shared<DrugListComponent>();
  modGlobals::SupplyList->InitConnection(conn->ConnectionString);
  modGlobals::SupplyList->DrugsORCSR = false;
  modGlobals::CodeSearch = std::make_shared<CodeSearchComponent>();
  modGlobals::CodeSearch->Initialize_Classes();
  modGlobals::CodeSearch->Connection = conn;
}

// The demo station with catalogues of `items` records each, the nurse logged
// in and the look-up components made; otherRevenue counts the services.
struct EntryStation : LoggedInStation {
  int otherRevenue = 0;

  EntryStation(quint32 seed, int items) : LoggedInStation(options(seed, items)) {
    ado::ConnectionPtr conn = modGlobals::ConnPtr();
    MakeLookUpComponents(conn);
    otherRevenue =
        conn->Execute(QStringLiteral("SELECT count(*) FROM BUILD_FILE..TBCOOTHERREVENUE"))->Fields(0).Value().toInt();
  }
  ~EntryStation() {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    components::WithdrawConnections();
  }

  static server::GeneratorOptions options(quint32 seed, int items) {
    server::GeneratorOptions g = LargeStation(seed, 400, 100);
    g.catalogueItems = items;
    return g;
  }
};

}  // namespace benchsupport
