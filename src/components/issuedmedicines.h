#pragma once
// The suite's issued medicines component: the lists of what was issued to a
// patient that the returns window picks an item from. An issue is listed with
// what the patient may still return of it (issued on that charge slip less
// what was reversed or returned there); an issue wholly returned is not listed.
//
//   IssuedMedicines->DrugsORCSR = true;   // medicines; false: supplies
//   code = IssuedMedicines->ListIssuedbyDrugs(admission, "List of Issued Medicines");
//   if (!code.isEmpty()) slip = IssuedMedicines->Chargeslip, issued = IssuedMedicines->IssuedQuantity;

#include <QDateTime>
#include <QList>
#include <QString>

#include "components/connected.h"

class QLabel;

class IssuedMedicinesComponent : public components::ConnectedComponent {
 public:
  virtual bool InitConnection(const QString& ConnectionString) { return ConnectTo(ConnectionString); }

  // True: the lists offer medicines (the pharmacy, "20"); False: supplies (the central supply, "21").
  bool DrugsORCSR = true;

  // The last pick: the charge slip it was issued on and what may still be
  // returned of it. A list closed without a pick leaves them as they were.
  QString Chargeslip;
  double IssuedQuantity = 0;

  // A modal list, titled `Title`, of everything issued to the admission that
  // may still be returned: item, name, charge slip, date issued, quantity,
  // oldest first. The code picked, or "" when nothing was picked.
  QString ListIssuedbyDrugs(const QString& AdmissionNumber, const QString& Title);
  // The same list for one charge slip, headed by the caption of `Heading` (the patient's name).
  QString ShowList(const QString& AdmissionNumber, const QString& ChargeSlip, const QLabel* Heading);

  // One listed issue.
  struct IssuedItem {
    QString ItemID;
    QString ItemName;  // name and description
    QString ChargeSlip;
    QDateTime Issued;
    double Quantity = 0;  // what may still be returned
  };
  // What the lists show: the admission's issues at the component's location
  // (of one charge slip when given) that may still be returned.
  QList<IssuedItem> IssuedItems(const QString& AdmissionNumber, const QString& ChargeSlip = QString()) const;

 private:
  QString pick(const QList<IssuedItem>& items, const QString& caption, const QString& heading);
};
