/*
 * Picks whose numbers to print: those the active window shows when it implements NamesPatient and
 * names someone, otherwise the global current patient's IDNum and HospNum.
 */
#include "core/namedpatient.h"

#include <QWidget>

#include "core/modGlobals.h"
#include "platform/forms/activation.h"

namespace core {

PatientNumbers PatientInFront() {
  if (const auto* window = dynamic_cast<const NamesPatient*>(forms::ActiveForm())) {
    const PatientNumbers named = window->NamedPatient();
    // A blank admission number, even one of only spaces, means the window names nobody, so the
    // globals are used instead.
    if (!named.IDNum.trimmed().isEmpty()) return named;
  }
  return {modGlobals::IDNum, modGlobals::HospNum};
}

}  // namespace core
