/*
 * Hands out the program-wide code search and key filter components kept in modGlobals, making each
 * the first time it is needed when none exists yet. Every later call returns that same shared
 * object.
 */
#include "chart/profile/components.h"

#include <memory>

#include "components/codesearch.h"
#include "components/keypress.h"
#include "core/modGlobals.h"

namespace chart {

CodeSearchComponent& SharedCodeSearch() {
  if (!modGlobals::CodeSearch) {
    auto search = std::make_shared<CodeSearchComponent>();
    search->MTS_Server = modGlobals::MTSServerName;
    search->SearchMode = true;
    search->Initialize_Classes();
    search->Connection = modGlobals::ConnPtr();
    search->CompanyName = modGlobals::HospitalName;
    // Stored only once it is readied, so every later call from any window reuses this one.
    modGlobals::CodeSearch = search;
  }
  return *modGlobals::CodeSearch;
}

KeyPressComponent& SharedKeyFilter() {
  if (!modGlobals::KeyFilter) modGlobals::KeyFilter = std::make_shared<KeyPressComponent>();
  return *modGlobals::KeyFilter;
}

}  // namespace chart
