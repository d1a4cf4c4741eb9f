// The chart after its header load: of an in-patient with requests in every
// state and clinical assessments, and of one without assessments, over whose
// empty list "No Assessment Entered" shows; and of a patient with nothing on
// his chart, every page loaded; and of one whose header holds the longest
// value of every catalogue it shows.
#include "chart/frmFinal.h"

#include <QTabWidget>
#include <functional>

#include "chart/openchart.h"
#include "fits/fits.h"
#include "platform/forms/forms.h"

namespace {
QWidget* openChart(fits::Session& session, const QString& admission) {
  session.SelectPatient(admission);
  chart::OpenChart(chart::ChartTab::SendRequests);
  frmFinal& chart = forms::Form<frmFinal>::instance();
  chart.Timer1_Timer();
  return &chart;
}
}  // namespace

FITS_WINDOW(frmFinal) { return openChart(session, QStringLiteral("900101")); }

FITS_WINDOW(frmFinal_NoAssessments) { return openChart(session, QStringLiteral("900102")); }

// The chart of a patient with nothing on it: every page, nested ones too,
// loaded as her click on its tab loads it, each list empty.
FITS_STATE(frmFinal_Empty) {
  auto* chart = static_cast<frmFinal*>(openChart(session, QStringLiteral("900104")));
  chart->show();
  std::function<void(QTabWidget&)> load = [&load](QTabWidget& tabs) {
    for (int i = tabs.count() - 1; i >= 0; --i) {
      if (!tabs.isTabEnabled(i) || !tabs.isTabVisible(i)) continue;
      tabs.setCurrentIndex(i);
      fits::Settle();
      for (QTabWidget* inner : tabs.widget(i)->findChildren<QTabWidget*>()) load(*inner);
    }
  };
  load(*chart->tabSSTab1);
  return chart;
}

// The chart whose header holds, in each box filled from a catalogue, the
// longest value the station's catalogue can put there: the diet ("LOW SALT,
// LOW FAT DIET"), the civil status, the room; the blood type at its longest;
// the account of two guarantors, the catalogue's two longest companies joined
// ("RIVERSIDE ELECTRIC COOPERATIVE/PACIFIC HEALTH CARE (HMO)").
FITS_STATE(frmFinal_LongestHeader) {
  const QString admission = QStringLiteral("900103");
  auto longest = [&session](const char* column, const char* catalogue) {
    return session.Text(QStringLiteral("SELECT %1 FROM BUILD_FILE..%2 ORDER BY length(%1) DESC, %1")
                            .arg(QLatin1String(column), QLatin1String(catalogue)));
  };
  const QString hospitalNumber =
      session.Text(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {admission});
  session.Exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = (SELECT DietID FROM BUILD_FILE..tbCoDiet "
                              "WHERE Diet = ?) WHERE IDNum = ?"),
               {longest("Diet", "tbCoDiet"), admission});
  session.Exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BloodType = 'AB+', CivilStatusID = (SELECT "
                              "CivilStatusID FROM BUILD_FILE..tbCoCivilStatus WHERE Description = ?) WHERE HospNum = ?"),
               {longest("Description", "tbCoCivilStatus"), hospitalNumber});
  const QString companies = QStringLiteral("SELECT ACCOUNTNUM FROM BUILD_FILE..TBCOCOMPANY ORDER BY length(COMPANY) "
                                           "DESC, COMPANY LIMIT 1 OFFSET %1");
  session.Exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ?, AccountNum = ?, AccountNumII = ? "
                              "WHERE IDNum = ?"),
               {longest("RoomID", "tbCoRoom"), session.Text(companies.arg(0)), session.Text(companies.arg(1)),
                admission});
  return openChart(session, admission);
}
