/*
 * Fills the one process-wide registry with a maker for each of the program's sixteen component
 * identifiers, and lets callers remove, query and list them. Makers are kept under the lower-cased
 * identifier, so every lookup ignores case. The header's Create turns a stored maker back into the
 * held type.
 */
#include "shell/componentregistry.h"

#include "components/chargesliplist.h"
#include "components/codesearch.h"
#include "components/confinement.h"
#include "components/confinementresults.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "components/icdsearch.h"
#include "components/issuedmedicines.h"
#include "components/keypress.h"
#include "components/labresultviewer.h"
#include "components/nurserequest.h"
#include "components/nurseresults.h"
#include "components/patientrecord.h"
#include "components/patientsearch.h"
#include "components/usersession.h"

namespace shell {

namespace {

// Held is the type the maker is stored and later cast as; Made is the class actually built. For
// GenericDrugList, a GenericDrugListComponent is made but stored as a DrugListComponent, so
// Create<DrugListComponent> succeeds for it.
template <class Held, class Made = Held>
void add(ComponentRegistry& r, const QString& id) {
  r.Register<Held>(id, [] { return std::make_shared<Made>(); });
}

}  // namespace

ComponentRegistry& ComponentRegistry::instance() {
  // Built on the first call; its constructor installs the defaults.
  static ComponentRegistry registry;
  return registry;
}

ComponentRegistry::ComponentRegistry() { RestoreDefaults(); }

void ComponentRegistry::RestoreDefaults() {
  // Emptied first, so makers a test added or replaced are dropped.
  makers_.clear();
  add<UserSessionComponent>(*this, classid::UserSession);
  add<DrugListComponent>(*this, classid::DrugList);
  add<DrugListComponent, GenericDrugListComponent>(*this, classid::GenericDrugList);
  add<PatientSearchComponent>(*this, classid::PatientSearch);
  add<DrugComponent>(*this, classid::Drug);
  add<LabResultViewerComponent>(*this, classid::LabResultViewer);
  add<KeyPressComponent>(*this, classid::KeyPress);
  add<CodeSearchComponent>(*this, classid::CodeSearch);
  add<IcdCodeSearchComponent>(*this, classid::IcdCodeSearch);
  add<NurseRequestComponent>(*this, classid::NurseRequest);
  add<NurseResultsComponent>(*this, classid::NurseResults);
  add<ConfinementResultsComponent>(*this, classid::ConfinementResults);
  add<ConfinementComponent>(*this, classid::Confinement);
  add<ChargeSlipListComponent>(*this, classid::ChargeSlipList);
  add<IssuedMedicinesComponent>(*this, classid::IssuedMedicines);
  add<PatientRecordComponent>(*this, classid::PatientRecord);
}

// Lower-cased like the keys, so "druglistcomponent" removes DrugList.
void ComponentRegistry::Unregister(const QString& classId) { makers_.erase(classId.toLower()); }

bool ComponentRegistry::IsRegistered(const QString& classId) const {
  return makers_.find(classId.toLower()) != makers_.end();
}

QStringList ComponentRegistry::ClassIds() const {
  QStringList ids;
  // Identifiers come back as registered, in the order of their lower-case keys.
  for (const auto& [key, maker] : makers_) ids << maker.classId;
  return ids;
}

}  // namespace shell
