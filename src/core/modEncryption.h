#pragma once
// The suite's module name for the access-code scrambling; the routine lives
// in the platform layer, so the login component, the validation dialogs and
// the embedded server's demo rows all use the same one.

#include "platform/security/encryption.h"
