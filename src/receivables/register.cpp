/*
 * Binds the receivable window's opener to its key in the main window's opener registry.
 */
#include "receivables/register.h"

#include "core/mainwindows.h"
#include "platform/forms/openers.h"
#include "receivables/frmRecievable.h"

namespace receivables {

void RegisterWindows() { forms::Set(core::mainwindows::frmRecievable, &OpenRecievable); }

}  // namespace receivables
