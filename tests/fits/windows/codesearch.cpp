// The code search's list of each kind of catalogue that shows a column of its
// own (diets' remarks, dosages' frequency, laboratory sections), of doctors
// ("LAST, FIRST"), of the longest caption and of one department's other
// revenue; the list of the longest caption saying that nothing begins with
// the longest text a grid's box takes (35 characters); and the ICD look-up as
// it opens (every code), after a search and after a search that finds nothing.
#include "components/codesearch.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "components/icdsearch.h"
#include "core/modGlobals.h"
#include "fits/fits.h"

namespace codesearch_fits {

QWidget* list(fits::Session& session, int kind, const QString& section = QString(), const QString& typed = QString()) {
  auto search = std::make_shared<CodeSearchComponent>();
  search->Initialize_Classes();
  search->Connection = modGlobals::ConnPtr();
  search->OtherSectionID = section;
  return session.Modal(QStringLiteral("frmCodeSearchList"),
                       [search, kind, typed] { search->SearchListing(typed, kind); });
}

QWidget* icd(fits::Session& session, const QString& typed) {
  auto search = std::make_shared<IcdCodeSearchComponent>();
  search->ActiveConnection = modGlobals::ConnPtr();
  return session.Modal(
      QStringLiteral("frmICDCodeSearch"), [search] { search->ValidateICDCode(); },
      [typed](QWidget& w) {
        if (typed.isNull()) return;
        w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(typed);
        w.findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
      });
}

}  // namespace codesearch_fits

FITS_WINDOW(frmCodeSearchList_Doctors) { return codesearch_fits::list(session, codesearch::Doctors); }
FITS_WINDOW(frmCodeSearchList_Diets) { return codesearch_fits::list(session, codesearch::Diets); }
FITS_WINDOW(frmCodeSearchList_Dosages) { return codesearch_fits::list(session, codesearch::Dosages); }
FITS_WINDOW(frmCodeSearchList_LabExams) { return codesearch_fits::list(session, codesearch::LabExams); }
FITS_WINDOW(frmCodeSearchList_NuclearExams) { return codesearch_fits::list(session, codesearch::NuclearExams); }
FITS_WINDOW(frmCodeSearchList_NothingBegins) {
  return codesearch_fits::list(session, codesearch::PTExams, QString(),
                               QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
}
FITS_WINDOW(frmCodeSearchList_OtherRevenue) {
  return codesearch_fits::list(session, codesearch::OtherRevenue, QStringLiteral("OR"));
}

FITS_WINDOW(frmICDCodeSearch) { return codesearch_fits::icd(session, QString()); }
FITS_WINDOW(frmICDCodeSearch_Found) { return codesearch_fits::icd(session, QStringLiteral("fracture")); }
FITS_WINDOW(frmICDCodeSearch_NoneFound) { return codesearch_fits::icd(session, QStringLiteral("nothing like this")); }
