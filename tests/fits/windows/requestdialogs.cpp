// The remarks dialog for a laboratory exam with its specimen picker on show,
// and in the tall form of a heart station exam; the requesting doctor dialog
// with the patient's attending doctor looked up.
#include <QLabel>
#include <QPushButton>

#include "components/codesearch.h"
#include "core/modGlobals.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"
#include "requests/frmRemarks.h"
#include "chart/frmRequestingDoctor.h"

namespace requestdialogs {
namespace {
frmRemarks& remarksFor(const QString& admission) {
  frmRemarks& r = forms::Form<frmRemarks>::instance();
  r.AdmissionNumber = admission;
  return r;
}
}  // namespace
}  // namespace requestdialogs

FITS_WINDOW(frmRemarks_LabSpecimens) {
  frmRemarks& r = requestdialogs::remarksFor(QStringLiteral("900101"));
  r.ExamID = QStringLiteral("GSTN");
  r.DeptID = QStringLiteral("LB");
  return &r;
}

FITS_WINDOW(frmRemarks_HeartStationWJD) {
  modGlobals::ClientName = QStringLiteral("WJD");
  frmRemarks& r = requestdialogs::remarksFor(QStringLiteral("900102"));
  r.DeptID = QStringLiteral("HS");
  r.lblSpecimen[1]->setEnabled(false);
  r.cmdSpecimen->setEnabled(false);
  return &r;
}

FITS_WINDOW(frmRequestingDoctor) {
  auto search = std::make_shared<CodeSearchComponent>();
  search->Initialize_Classes();
  search->Connection = modGlobals::ConnPtr();
  modGlobals::CodeSearch = search;
  session.AtEnd([] { modGlobals::CodeSearch.reset(); });
  modGlobals::AttendingDoctor1Code = QStringLiteral("D0002");
  return &forms::Form<frmRequestingDoctor>::instance();
}
