/*
 * Lists what an admission was issued from the pharmacy or central supply and lets the nurse pick
 * one line. IssuedItems reads the rows through INVENTORY..Drug_IssuedItems. ListIssuedbyDrugs and
 * ShowList both hand these rows to pick. On a choice, pick stores that line's charge slip and
 * quantity in Chargeslip and IssuedQuantity before returning its item code.
 */
#include "components/issuedmedicines.h"

#include <QApplication>
#include <QLabel>

#include "components/picklist.h"
#include "platform/controls/flexgrid.h"

QList<IssuedMedicinesComponent::IssuedItem> IssuedMedicinesComponent::IssuedItems(const QString& AdmissionNumber,
                                                                                  const QString& ChargeSlip) const {
  ado::Connection& db = RequireConnection(QStringLiteral("issued medicines component"));
  // DrugsORCSR picks the location: "20" for medicines, "21" for supplies.
  ado::RecordsetPtr rs = db.Execute(ado::ProcCall(
      QStringLiteral("INVENTORY..Drug_IssuedItems"),
      {AdmissionNumber.trimmed(), DrugsORCSR ? QStringLiteral("20") : QStringLiteral("21"), ChargeSlip.trimmed()}));
  QList<IssuedItem> items;
  const ado::ResultSetPtr& data = rs->data();
  for (int r = 0; data && r < data->rowCount; ++r) {
    // Columns by position: 0 item code, 1 name, 2 charge slip, 3 issue date-time, 4 quantity.
    items.append({data->at(r, 0).toString().trimmed(), data->at(r, 1).toString().trimmed(),
                  data->at(r, 2).toString().trimmed(), data->at(r, 3).toDateTime(), data->at(r, 4).toDouble()});
  }
  return items;
}

QString IssuedMedicinesComponent::ListIssuedbyDrugs(const QString& AdmissionNumber, const QString& Title) {
  return pick(IssuedItems(AdmissionNumber), Title, QString());
}

QString IssuedMedicinesComponent::ShowList(const QString& AdmissionNumber, const QString& ChargeSlip,
                                           const QLabel* Heading) {
  const QString kind = DrugsORCSR ? QStringLiteral("Medicines") : QStringLiteral("Supplies");
  // The caption names the kind and the trimmed slip, for example "Issued Supplies on Charge Slip
  // 123" for a supply list.
  return pick(IssuedItems(AdmissionNumber, ChargeSlip),
              QStringLiteral("Issued %1 on Charge Slip %2").arg(kind, ChargeSlip.trimmed()),
              Heading ? Heading->text().trimmed() : QString());
}

QString IssuedMedicinesComponent::pick(const QList<IssuedItem>& items, const QString& caption, const QString& heading) {
  components::frmPickList list(QStringLiteral("frmIssuedMedicines"), caption,
                               {{QStringLiteral("Item Code"), 1000, controls::flexAlignLeftCenter},
                                {QStringLiteral("Item Name"), 4800, controls::flexAlignLeftCenter},
                                {QStringLiteral("Charge Slip"), 1300, controls::flexAlignLeftCenter},
                                {QStringLiteral("Date Issued"), 2300, controls::flexAlignLeftCenter},
                                {QStringLiteral("Qty."), 800, controls::flexAlignRightCenter}},
                               QApplication::activeWindow());
  // The heading is shown only when text was given; otherwise the label keeps the visibility the
  // list gives it.
  if (!heading.isEmpty()) {
    list.lblHeading->setText(heading);
    list.lblHeading->setVisible(true);
  }
  QVector<QStringList> rows;
  rows.reserve(items.size());
  for (const IssuedItem& item : items) {
    rows.push_back({item.ItemID, item.ItemName, item.ChargeSlip,
                    item.Issued.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")),
                    components::QuantityText(item.Quantity)});
  }
  list.setRows(rows);
  const int picked = list.choose();
  // When nothing is picked, Chargeslip and IssuedQuantity keep their previous values and the
  // returned code is empty.
  if (picked < 0 || picked >= items.size()) return QString();
  Chargeslip = items[picked].ChargeSlip;
  IssuedQuantity = items[picked].Quantity;
  return items[picked].ItemID;
}
