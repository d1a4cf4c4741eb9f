#include "requests/register.h"

namespace requests {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
}

}  // namespace requests
