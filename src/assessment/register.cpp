#include "assessment/register.h"

namespace assessment {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
}

}  // namespace assessment
