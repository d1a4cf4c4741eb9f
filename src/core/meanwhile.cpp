#include "core/meanwhile.h"

#include "platform/forms/msgbox.h"

namespace core {

void TellChangedMeanwhile(const ChangedMeanwhile& change) {
  forms::MsgBox(change.message(), forms::vbInformation, QStringLiteral("Notification"));
}

}  // namespace core
