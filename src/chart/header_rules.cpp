#include "chart/header_rules.h"

#include "components/patientsearch.h"

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/format.h"

namespace chart {

namespace {
QString rightTrimmed(const QString& text) {
  int end = text.size();
  while (end > 0 && text.at(end - 1).isSpace()) --end;
  return text.left(end);
}
}  // namespace

QString PatientNameText(const QString& lastName, const QString& firstName, const QString& middleName) {
  return rightTrimmed(lastName) + QStringLiteral(", ") + rightTrimmed(firstName) + QLatin1Char(' ') +
         rightTrimmed(middleName);
}

QString InPatientPhicLabel(const QString& membership) {
  const QString text = membership.trimmed();
  return QLatin1Char(' ') + (text.isEmpty() ? QStringLiteral("NON-PHIC") : text);
}

QString OutPatientPhicLabel(const QString& philhealthFlag) {
  // No flag on record is no membership: the label never claims insurance that
  // nothing shows.
  const QString flag = philhealthFlag.trimmed();
  const bool none = flag.isEmpty() || flag == QLatin1String("0");
  return QLatin1Char(' ') + (none ? QStringLiteral("NON-PHIC") : QStringLiteral("WITH-PHIC"));
}

// One rule for every reader of the flags (patient list, chart, component):
// false, 0 or Null puts the department on cash basis.
bool FlagOnCashBasis(const QVariant& flag) { return patientsearch::OnCashBasis(flag); }

HeaderCatalogues ReadHeaderCatalogues() {
  auto read = [](const QString& column, const QString& catalogue) {
    QStringList values;
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM BUILD_FILE..%2").arg(column, catalogue), modGlobals::Conn(),
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) values << forms::VbText(rs.value(column));
    rs.Close();
    return values;
  };
  HeaderCatalogues catalogues;
  catalogues.diets = read(QStringLiteral("Diet"), QStringLiteral("tbCoDiet"));
  catalogues.statuses = read(QStringLiteral("Description"), QStringLiteral("tbCoCivilStatus"));
  catalogues.rooms = read(QStringLiteral("RoomID"), QStringLiteral("tbCoRoom")) << QStringLiteral("ER/OPD");
  catalogues.accounts = read(QStringLiteral("COMPANY"), QStringLiteral("TBCOCOMPANY")) << QStringLiteral("PERSONAL");
  return catalogues;
}

QString StatementAccountName(const QString& hospitalNumber, const QString& accountNumber, const QString& company) {
  return hospitalNumber.trimmed() == accountNumber.trimmed() ? QStringLiteral("PERSONAL") : company.trimmed();
}

}  // namespace chart
