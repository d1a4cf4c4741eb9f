#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/forms/forms.h"
#include "shell/frmSearch.h"
#include "shell/patientlist.h"

namespace shell {

void OpenPatientList() {
  frmSearch& list = forms::Form<frmSearch>::instance();
  const bool opening = !list.isVisible();
  forms::ShowMdiChild(&list);
  // The list is the nurse's main view: it opens over the whole of the main
  // window's work area; later openings only bring it to the front.
  auto* frame = qobject_cast<QMdiSubWindow*>(list.parentWidget());
  if (opening && frame && frame->mdiArea())
    frame->setGeometry(QRect(QPoint(0, 0), frame->mdiArea()->viewport()->size()));
  // She opens it to search: the last name is the first box she types into.
  if (opening) list.txtSearch(0)->setFocus();
}

}  // namespace shell
