#include "receivables/register.h"

#include "receivables/frmRecievable.h"
#include "shell/mainmenus.h"

namespace receivables {

void RegisterWindows() { shell::MenuWindows().Receivable = &OpenRecievable; }

}  // namespace receivables
