#include "receivables/register.h"

namespace receivables {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
}

}  // namespace receivables
