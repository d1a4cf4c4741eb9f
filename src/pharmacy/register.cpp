#include "pharmacy/register.h"

#include "pharmacy/frmListPosted.h"
#include "pharmacy/frmReturn.h"

namespace pharmacy {

void RegisterWindows() {
  // Each window adds the registration of its opener here.
  SetListPostedOpener(&ShowListPosted);
}

}  // namespace pharmacy
