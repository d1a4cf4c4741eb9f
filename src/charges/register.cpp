#include "charges/register.h"

namespace charges {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
}

}  // namespace charges
