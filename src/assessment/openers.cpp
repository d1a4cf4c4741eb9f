// The chart's openers of the two assessment windows.

#include <QLineEdit>

#include "assessment/frmAssessmentClinical.h"
#include "assessment/frmCashAssessment.h"
#include "chart/windows.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/widgets.h"

namespace assessment {

namespace openers {
namespace {

// Returns the text of the hand-over's header field named "txtId", the first such entry, or an
// empty string when the header has none.
QString admissionOf(const chart::HandOver& handOver) {
  for (const auto& [name, text] : handOver.header)
    if (name == QLatin1String("txtId")) return text;
  return QString();
}

// The window open for another admission goes first; false: it stays, and nothing opens.
template <class Window>
bool leaveOtherAdmission(const QString& admission) {
  Window* open = forms::Form<Window>::loaded();
  // No loaded window, or one already showing this admission (compared trimmed), lets the opener go
  // on and reuse it.
  if (!open || open->txtId->text().trimmed() == admission.trimmed()) return true;
  const QString question = open->config().exitQuestion;
  // Asks only when the window holds entries and its configuration gives an exit question; any
  // answer but Yes keeps the window and stops the opening.
  if (open->HasEntries() && !question.isEmpty() &&
      forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation")) != forms::vbYes)
    return false;
  // Unloading lets Form::instance() in fill build a fresh window for the new admission.
  forms::Form<Window>::unload();
  return true;
}

template <class Window>
Window* fill(const chart::HandOver& handOver) {
  // When the user keeps the other admission's window, nothing is filled and the caller gets
  // nullptr.
  if (!leaveOtherAdmission<Window>(admissionOf(handOver))) return nullptr;
  Window& window = forms::Form<Window>::instance();
  // The hand-over is applied before TakePatient, which then works from the fields just filled.
  chart::ApplyHandOver(window, handOver);
  window.TakePatient();
  return &window;
}

}  // namespace
}  // namespace openers

void OpenCashAssessment(const chart::HandOver& handOver) {
  frmCashAssessment* window = openers::fill<frmCashAssessment>(handOver);
  if (!window) return;
  // LoadCDF runs before either kind of showing.
  window->LoadCDF();
  if (handOver.modal)
    forms::ShowModal(*window);
  else
    forms::ShowMdiChild(window);
}

void OpenClinicalAssessment(const chart::HandOver& handOver) {
  frmAssessmentClinical* window = openers::fill<frmAssessmentClinical>(handOver);
  if (!window) return;
  if (handOver.modal) {
    forms::ShowModal(*window);
    return;
  }
  // Its own window, maximized, its border fixed.
  window->setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  forms::MaximizeOnScreen(*window);
  forms::ShowModeless(*window);
}

}  // namespace assessment
