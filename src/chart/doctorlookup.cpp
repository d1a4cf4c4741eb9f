/*
 * Finds a doctor through the shared code search component and fills a code box and a name box from
 * the record it returns, and passes typed characters through an upper-casing key filter.
 */
#include "chart/doctorlookup.h"

#include <QLineEdit>
#include <stdexcept>

#include "components/codesearch.h"
#include "components/keypress.h"
#include "core/modGlobals.h"

namespace chart {

bool FindDoctor(const QString& text, QLineEdit* code, QLineEdit* name) {
  if (!modGlobals::CodeSearch) throw std::logic_error("The code search component is not loaded.");
  CodeSearchComponent& search = *modGlobals::CodeSearch;
  if (!search.SearchListing(text.trimmed(), codesearch::Doctors, codesearch::NoMatch::Quiet)) return false;
  code->setText(search.DoctorRecord.ResultCode);
  name->setText(search.DoctorRecord.Lastname.trimmed() + QStringLiteral(", ") +
                search.DoctorRecord.FirstName.trimmed());
  return true;
}

void AllUppers(const std::shared_ptr<KeyPressComponent>& filter, int& KeyAscii) {
  // A default-constructed component serves whenever the shared pointer is empty.
  const KeyPressComponent plain;
  KeyAscii = (filter ? *filter : plain).AllUppers(KeyAscii);
}

}  // namespace chart
