// The list of an admission's laboratory requests for a reprint of the request
// form (900104: two print groups, STAT and routine), the notice shown while a
// request form prints, and the reprinted forms in the report viewer (the STAT
// one with a complete blood count on whole blood, and the routine one); and
// the list of an admission without laboratory requests.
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
frmReprintLabForm& reprintList(fits::Session& session, const QString& admission = QStringLiteral("900104"),
                               const QString& name = QStringLiteral("LOPEZ, CARMELITA DIMAANO")) {
  session.SelectPatient(admission);
  frmReprintLabForm& w = forms::Form<frmReprintLabForm>::instance();
  w.setPxName(name);
  w.setSetIDNum(admission);
  return w;
}

// The reprinted form of the print group whose line of exam `code` is chosen.
QWidget* reprinted(fits::Session& session, const QString& code) {
  frmReprintLabForm& w = reprintlabform_fits::reprintList(session);
  w.show();
  fits::Settle();
  session.script().onModal(QStringLiteral("frmTransaction_UserValidation"), [](QWidget& dialog) {
    auto& d = static_cast<frmTransaction_UserValidation&>(dialog);
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
  for (int r = 1; r < w.mshflexLabList->Rows(); ++r) {
    if (w.mshflexLabList->TextMatrix(r, 1).trimmed() == code) {
      w.mshflexLabList->setRow(r);
      break;
    }
  }
  w.cmdOption_Click(0);
  return session.MainWindow()->findChild<QWidget*>(QStringLiteral("frmReportViewer"));
}
}  // namespace
}  // namespace reprintlabform_fits

FITS_WINDOW(frmReprintLabForm) { return &reprintlabform_fits::reprintList(session); }

// An admission without laboratory requests.
FITS_STATE(frmReprintLabForm_Empty) {
  return &reprintlabform_fits::reprintList(session, QStringLiteral("900103"), QStringLiteral("GARCIA, PEDRO"));
}

FITS_WINDOW(frmPrintRequestForm) { return &forms::Form<frmPrintRequestForm>::instance(); }

FITS_WINDOW(frmReportViewer_LabRequestForm) { return reprintlabform_fits::reprinted(session, QStringLiteral("CBC")); }

FITS_WINDOW(frmReportViewer_LabRequestForm_Routine) {
  return reprintlabform_fits::reprinted(session, QStringLiteral("FBS"));
}
