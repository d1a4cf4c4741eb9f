#pragma once
// The window toolkit in one include: the error trap and the one way of wiring
// a control's event to its handler (trap.h), and a timer's to its handler
// until the program's shutdown (shutdown.h), the control factories
// (widgets.h), control arrays, colours and twips (vb.h), the single-instance
// windows and modal showing (forms.h) and the message box (msgbox.h).

#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/shutdown.h"
#include "platform/forms/trap.h"
#include "platform/forms/vb.h"
#include "platform/forms/widgets.h"
