// The item pickers on the demo catalogue, every item listed: medicines by
// brand, by generic name, and central supplies; and the issued-items list of
// an admission's medicines, of its supplies, and of one charge slip under the
// patient's name, and of an admission with nothing issued.
#include <QLabel>
#include <memory>

#include "components/connected.h"
#include "components/druglist.h"
#include "components/issuedmedicines.h"
#include "components/patientrecord.h"
#include "core/modGlobals.h"
#include "fits/fits.h"

namespace pickers_fits {

// The components find the program's connection by its string, as the main window publishes it.
QString publish(fits::Session& session) {
  components::PublishConnection(modGlobals::ConnPtr());
  session.AtEnd([] { components::WithdrawConnections(); });
  return modGlobals::Conn().ConnectionString;
}

QWidget* drugs(fits::Session& session, std::shared_ptr<DrugListComponent> list, const QString& location = QString()) {
  list->InitConnection(publish(session));
  return session.Modal(QStringLiteral("frmDrugList"), [list, location] { list->ShowList(QString(), false, location); });
}

std::shared_ptr<IssuedMedicinesComponent> issued(fits::Session& session, bool drugs) {
  auto component = std::make_shared<IssuedMedicinesComponent>();
  component->InitConnection(publish(session));
  component->DrugsORCSR = drugs;
  return component;
}

}  // namespace pickers_fits

FITS_WINDOW(frmDrugList) { return pickers_fits::drugs(session, std::make_shared<DrugListComponent>()); }

FITS_WINDOW(frmDrugList_Generic) { return pickers_fits::drugs(session, std::make_shared<GenericDrugListComponent>()); }

FITS_WINDOW(frmDrugList_Supplies) {
  return pickers_fits::drugs(session, std::make_shared<DrugListComponent>(), QStringLiteral("21"));
}

FITS_WINDOW(frmIssuedMedicines) {
  auto issued = pickers_fits::issued(session, true);
  return session.Modal(QStringLiteral("frmIssuedMedicines"), [issued] {
    issued->ListIssuedbyDrugs(QStringLiteral("900101"), QStringLiteral("List of Issued Medicines"));
  });
}

FITS_WINDOW(frmIssuedMedicines_Supplies) {
  auto issued = pickers_fits::issued(session, false);
  return session.Modal(QStringLiteral("frmIssuedMedicines"), [issued] {
    issued->ListIssuedbyDrugs(QStringLiteral("900101"), QStringLiteral("List of Issued Supplies"));
  });
}

FITS_WINDOW(frmIssuedMedicines_ChargeSlip) {
  auto issued = pickers_fits::issued(session, true);
  PatientRecordComponent patient;
  patient.InitConnect(modGlobals::Conn().ConnectionString);
  if (!patient.LoadInfo(QStringLiteral("900101"))) return nullptr;
  const QString name = patient.PatientName;
  return session.Modal(QStringLiteral("frmIssuedMedicines"), [issued, name] {
    QLabel heading(QStringLiteral(" ") + name);
    issued->ShowList(QStringLiteral("900101"), QStringLiteral("PH260118"), &heading);
  });
}

// An admission with nothing issued.
FITS_STATE(frmIssuedMedicines_Empty) {
  auto issued = pickers_fits::issued(session, true);
  return session.Modal(QStringLiteral("frmIssuedMedicines"), [issued] {
    issued->ListIssuedbyDrugs(QStringLiteral("900104"), QStringLiteral("List of Issued Medicines"));
  });
}
