#include "pharmacy/register.h"

namespace pharmacy {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
}

}  // namespace pharmacy
