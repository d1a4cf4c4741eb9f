#pragma once
// The suite's module name for the access-code scrambling; the routine lives
// with the components so the login component, which core builds on, uses the
// same one.

#include "components/encryption.h"
