// The list of an admission's laboratory requests for a reprint of the request
// form (900104: two print groups, STAT and routine), the notice shown while a
// request form prints, and the reprinted STAT form (a complete blood count on
// whole blood among them) in the report viewer.
#include <QLineEdit>
#include <QPushButton>

#include "core/validation.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmReprintLabForm.h"

namespace reprintlabform_fits {
namespace {
frmReprintLabForm& reprintList(fits::Session& session) {
  session.SelectPatient(QStringLiteral("900104"));
  frmReprintLabForm& w = forms::Form<frmReprintLabForm>::instance();
  w.setPxName(QStringLiteral("LOPEZ, CARMELITA DIMAANO"));
  w.setSetIDNum(QStringLiteral("900104"));
  return w;
}
}  // namespace
}  // namespace reprintlabform_fits

FITS_WINDOW(frmReprintLabForm) { return &reprintlabform_fits::reprintList(session); }

FITS_WINDOW(frmPrintRequestForm) { return &forms::Form<frmPrintRequestForm>::instance(); }

FITS_WINDOW(frmReportViewer_LabRequestForm) {
  frmReprintLabForm& w = reprintlabform_fits::reprintList(session);
  w.show();
  fits::Settle();
  session.script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& dialog) {
    auto& d = static_cast<frmTransaction_UserValidation&>(dialog);
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
  // The STAT form: its first line is the blood count.
  for (int r = 1; r < w.mshflexLabList->Rows(); ++r) {
    if (w.mshflexLabList->TextMatrix(r, 1).trimmed() == QLatin1String("CBC")) {
      w.mshflexLabList->setRow(r);
      break;
    }
  }
  w.cmdOption_Click(0);
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}
