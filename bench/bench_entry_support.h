#pragma once
// What the benchmarks of the charge-entry windows share: the look-up
// components their item steps use, made and connected as the main window
// makes them.

#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/modGlobals.h"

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

}  // namespace benchsupport
