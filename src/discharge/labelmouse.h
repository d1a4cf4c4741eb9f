#pragma once
// Labels and pictures that act as buttons (see platform/forms/labelmouse.h).

#include "platform/forms/labelmouse.h"

namespace discharge {
using forms::LabelMouse;
}
