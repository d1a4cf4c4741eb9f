// Message boxes under every title the program gives them, and under the
// program's own title (a box that names none), each with a short prompt: the
// narrowest box a title can get. The text-fits test checks each as shown.
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

FITS_WINDOW(MsgBox_Titles) {
  const QString appTitle = forms::AppTitle();
  session.AtEnd([appTitle] { forms::SetAppTitle(appTitle); });
  forms::SetAppTitle(QStringLiteral("Recovery Room Station"));
  const char* const titles[] = {"Notification", "Notification!", "Message",           "Message ", "MESSAGE",
                                "Confirmation", "Information",   "Important Message", "Login",    nullptr};
  for (const char* title : titles) {
    const QString caption = title ? QString::fromLatin1(title) : forms::AppTitle();
    session.script().expectMessage(QStringLiteral("Saved."), caption, forms::vbOK);
    forms::MsgBox(QStringLiteral("Saved."), forms::vbInformation, title ? caption : QString());
  }
  session.script().expectMessage(QStringLiteral("Save?"), QStringLiteral("Confirmation"), forms::vbNo);
  forms::MsgBox(QStringLiteral("Save?"), forms::vbYesNo | forms::vbQuestion, QStringLiteral("Confirmation"));
  return nullptr;
}
