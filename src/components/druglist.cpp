/*
 * Shows the modal item picker: a five-column pick list whose rows are reloaded from
 * INVENTORY..Drug_ListItems each time the list runs its search callback, starting from the
 * source's letters. Item codes are kept in a list parallel to the shown rows, so the chosen row's
 * index maps back to its code.
 */
#include "components/druglist.h"

#include <QLineEdit>

#include "components/picklist.h"
#include "platform/controls/flexgrid.h"

PickerSource::PickerSource(QLineEdit* box)
    : letters(box ? box->text() : QString()), window(box ? box->window() : nullptr) {}

PickerSource::PickerSource(const QString& letters) : letters(letters) {}

PickerSource::PickerSource(const char* letters) : letters(QString::fromUtf8(letters)) {}

QString DrugListComponent::ShowList(const PickerSource& Source, bool ShowInactive, const QString& Location) {
  const ado::ConnectionPtr conn = ListConnection();
  if (!conn || conn->State() != ado::adStateOpen)
    throw ado::Error(ado::ErrorKind::Connection, QStringLiteral("The item list has no connection to the server."));
  const QString location = Location.trimmed();
  // The generic view applies only in the generic variant, when listing medicines with no location;
  // any location gives the plain item list.
  const bool generics = ByGeneric() && location.isEmpty() && DrugsORCSR;
  // The supplies caption wins whenever supplies are listed or the location is "21"; for example, a
  // drug list called with "21" is titled "List of Supplies".
  const QString caption = !DrugsORCSR || location == QLatin1String("21") ? QStringLiteral("List of Supplies")
                          : generics ? QStringLiteral("List of Medicines by Generic Name")
                                     : QStringLiteral("List of Medicines");
  components::frmPickList list(QStringLiteral("frmDrugList"), caption,
                               {{QStringLiteral("Code"), 1000, controls::flexAlignLeftCenter},
                                {QStringLiteral("Item Name"), 3000, controls::flexAlignLeftCenter},
                                {QStringLiteral("Description"), 2800, controls::flexAlignLeftCenter},
                                {QStringLiteral("Generic Name"), 2400, controls::flexAlignLeftCenter},
                                {QStringLiteral("Stock"), 900, controls::flexAlignRightCenter}},
                               Source.window);
  QStringList codes;
  list.setSearch(Source.letters.trimmed(), [&](const QString& letters) {
    ado::RecordsetPtr rs = conn->Execute(
        ado::ProcCall(QStringLiteral("INVENTORY..Drug_ListItems"),
                      {letters.trimmed(), location, DrugsORCSR ? QStringLiteral("M") : QStringLiteral("S"),
                       generics ? 1 : 0, ShowInactive ? 1 : 0}));
    QVector<QStringList> rows;
    // Rebuilt together with the rows on every search, so indexes stay aligned with the latest
    // list.
    codes.clear();
    const ado::ResultSetPtr& data = rs->data();
    for (int r = 0; data && r < data->rowCount; ++r) {
      // Column 5 flags a generic entry, whose description cell shows "(GENERIC)" instead of column
      // 2.
      const bool generic = ado::ToBool(data->at(r, 5));
      const QString code = data->at(r, 0).toString().trimmed();
      codes << code;
      rows.push_back({code, data->at(r, 1).toString().trimmed(),
                      generic ? QStringLiteral("(GENERIC)") : data->at(r, 2).toString().trimmed(),
                      data->at(r, 3).toString().trimmed(), components::QuantityText(data->at(r, 4))});
    }
    list.setRows(rows);
  });
  const int picked = list.choose();
  // A negative or out-of-range pick gives an empty code.
  return picked >= 0 && picked < codes.size() ? codes[picked] : QString();
}
