#include "requests/register.h"

#include "requests/chartdialogs.h"
#include "requests/exampicklists.h"

namespace requests {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  RegisterPickLists();
  RegisterChartDialogs();
  RegisterRequestWindow();
}

}  // namespace requests
