#include "chart/header_rules.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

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

namespace {

// One catalogue of the header: its values as read (with what the header
// shows besides them), whether it could be read, and its widest as measured.
struct Catalogue {
  QStringList values;
  bool read = false;
  int widest = -1;
};

// What the program keeps of the header's catalogues between charts.
struct Kept {
  QByteArray mark;  // the data mark they were read at; empty: read them at the next chart
  QFont font;       // and measured in
  int dpi = 0;
  Catalogue diets, statuses, rooms, accounts;
};

Kept& kept() {
  static Kept k;
  return k;
}

// The values of one catalogue's column, and `more` after them; nothing read
// when the table is missing or cannot be read.
bool readCatalogue(const QString& column, const QString& table, const QStringList& more, QStringList* values) {
  values->clear();
  try {
    ado::Recordset rs;
    rs.Open(QStringLiteral("SELECT %1 FROM BUILD_FILE..%2").arg(column, table), modGlobals::Conn(),
            ado::adOpenForwardOnly, ado::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) values->append(forms::VbText(rs.value(column)));
    rs.Close();
  } catch (const ado::Error&) {
    values->clear();
    return false;
  }
  values->append(more);
  return true;
}

int widestOf(const QFontMetrics& metrics, const QStringList& values, const QString& after = {}) {
  int widest = 0;
  for (const QString& value : values) widest = std::max(widest, metrics.horizontalAdvance(value + after));
  return widest;
}

}  // namespace

HeaderWidths HeaderCatalogueWidths(const QWidget& box) {
  Kept& k = kept();
  const QFontMetrics metrics = box.fontMetrics();
  const bool sameFont = k.font == box.font() && k.dpi == metrics.fontDpi();
  const QByteArray mark = modGlobals::Conn().DataMark();
  if (mark.isEmpty() || mark != k.mark || !sameFont) {
    // Read again; measured again where the values (or the font) differ from what was measured.
    bool all = true;
    auto take = [&](Catalogue& c, const QString& column, const QString& table, const QStringList& more,
                    const QString& after) {
      QStringList values;
      const bool read = readCatalogue(column, table, more, &values);
      all = all && read;
      if (read == c.read && values == c.values && sameFont) return;
      c.values = std::move(values);
      c.read = read;
      c.widest = read ? widestOf(metrics, c.values, after) : -1;
    };
    take(k.diets, QStringLiteral("Diet"), QStringLiteral("tbCoDiet"), {}, {});
    take(k.statuses, QStringLiteral("Description"), QStringLiteral("tbCoCivilStatus"), {}, {});
    take(k.rooms, QStringLiteral("RoomID"), QStringLiteral("tbCoRoom"), {QStringLiteral("ER/OPD")}, {});
    take(k.accounts, QStringLiteral("COMPANY"), QStringLiteral("TBCOCOMPANY"), {QStringLiteral("PERSONAL")},
         QStringLiteral("/"));
    k.font = box.font();
    k.dpi = metrics.fontDpi();
    // The mark from before the reads: a change landing while they ran is read at the next chart.
    k.mark = all ? mark : QByteArray();
  }
  return {k.diets.widest, k.statuses.widest, k.rooms.widest, k.accounts.widest};
}

QString StatementAccountName(const QString& hospitalNumber, const QString& accountNumber, const QString& company) {
  return hospitalNumber.trimmed() == accountNumber.trimmed() ? QStringLiteral("PERSONAL") : company.trimmed();
}

}  // namespace chart
