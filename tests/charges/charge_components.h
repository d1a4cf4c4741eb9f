#pragma once
// The components the charge window looks items up with (drug data, the supply
// list, the code search), made and connected as the main window makes them;
// shared by the charge tests and the text-fits pictures.

#include <memory>

#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "core/modGlobals.h"

namespace chargetest {

// True when both components that take a connection string took it.
inline bool MakeChargeComponents(const ado::ConnectionPtr& conn) {
  components::PublishConnection(conn);
  modGlobals::DrugData = std::make_shared<DrugComponent>();
  const bool drugs = modGlobals::DrugData->InitConnect(conn->ConnectionString);
  modGlobals::SupplyList = std::make_shared<DrugListComponent>();
  const bool supplies = modGlobals::SupplyList->InitConnection(conn->ConnectionString);
  modGlobals::SupplyList->DrugsORCSR = false;
  modGlobals::CodeSearch = std::make_shared<CodeSearchComponent>();
  modGlobals::CodeSearch->Initialize_Classes();
  modGlobals::CodeSearch->Connection = conn;
  return drugs && supplies;
}

}  // namespace chargetest
