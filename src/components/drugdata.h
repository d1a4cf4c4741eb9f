#pragma once
// The suite's drug data component: the item catalogue (medicines and
// supplies with their generic, classification, prices and stock), the stock
// card that records what was issued to, reversed for and returned by a
// patient, the lists of posted items, and the credit memo and adjustment slip
// numbers. The program creates and connects it at start-up (DrugData); the
// charge, pharmacy, assessment and receivable windows call its Drug object:
//
//   if (DrugData->Drug.SearchDrug(code, "20")) price = DrugData->Drug.Invent.SellingPriceIn;
//
// Every member works on the program's connection, so what it writes joins
// the caller's transaction and rolls back with it. A failing statement or a
// component without a connection is an ado::Error.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "components/connected.h"

class DrugComponent;

namespace drugdata {

struct ClassificationInfo {
  QString ClassificationCode;  // "I" injectables, ...
  QString Classification;      // its name
};

struct InventInfo {
  double StockOnHand = 0;      // at the location searched ("20" when none was given)
  double SellingPriceIn = 0;   // in-patient price; the room class's rate when an admission was given
  double SellingPriceOut = 0;  // out-patient price
};

// The generic catalogue (Drug.Generic).
class GenericObject {
 public:
  // True when `Code` is a generic's code (leading zeros and case aside); the
  // members then describe it. False empties them.
  bool Search(const QString& Code);
  QString GenericName;
  QString ClassificationName;

 private:
  friend class ::DrugComponent;
  const DrugComponent* owner_ = nullptr;
};

// The credit memo and adjustment slip numbers (Drug.Chargeslip). Each read
// asks the server, so a number drawn inside a transaction that rolls back is
// given again.
class ChargeslipObject {
 public:
  QString CurrentCreditMemo() const;      // the number the next return's credit memo takes ("CM000101")
  QString CurrentAdjustmentSlip() const;  // the number the next adjustment slip takes ("AS000051")
  // Advances the credit memo number by one.
  void UpdateCreditMemo();

 private:
  friend class ::DrugComponent;
  const DrugComponent* owner_ = nullptr;
};

class DrugObject {
 public:
  // Finds an item by its code, ignoring case and leading zeros (the stored
  // code is then DrugCode). With a location ("20" pharmacy, "21" central
  // supply) the item must be kept there and StockOnHand is its stock there;
  // without one, any item is found and the stock is the pharmacy's. With an
  // admission number (the third value is left out; blanks around the number
  // do not matter) SellingPriceIn is the item's rate for the room class of the
  // admission where it has one (out-patients are class "A"). True when found;
  // false empties every member below.
  bool SearchDrug(const QString& Code, const QString& Location = QString(), const QVariant& Reserved = QVariant(),
                  const QString& AdmissionNumber = QString());
  bool Status = false;  // true: the item is inactive
  QString DrugCode;     // the code as stored
  QString DrugName;
  QString Description;
  QString GenericName;
  drugdata::ClassificationInfo Classification;
  drugdata::InventInfo Invent;
  GenericObject Generic;
  ChargeslipObject Chargeslip;

  // What the patient of that admission may still return of the item: the
  // quantity issued on each charge slip less what was reversed or returned
  // there, summed over the slips (of the one slip when ChargeSlip is given).
  // 0 when nothing is left (or was issued).
  double QuantityIssued(const QString& AdmissionNumber, const QString& ItemCode,
                        const QString& ChargeSlip = QString()) const;

  // Every movement of the admission's medicines (pharmacy, "20") or supplies
  // (central supply, "21"), in the order posted, read whole. Fields by
  // position: 0 date, 1 reference (the charge slip of an issue or reversal,
  // the credit memo of a return), 2 issued by, 3 name, 4 code, 5 the kind
  // ("ISSUED", "ADJUSTED" for a reversed charge, "Returned"), 6 quantity,
  // 7 amount with thousands separators ("1,250.50"), 8 encoder,
  // 9 description, 10 generic name, 11 room, 12 charge slip, 13 a note.
  // Mode 2 is the whole list; the server refuses another mode.
  ado::RecordsetPtr ListPostedDrugs(const QString& AdmissionNumber, int Mode) const;
  ado::RecordsetPtr ListPostedCSR(const QString& AdmissionNumber, int Mode) const;

  // Writes one stock card line and moves the stock at its location. Values
  // by position, 26 to 28 of them (an omitted one is a null QVariant):
  // 1 hospital number, 2 admission number, 3 item code, 4 date-time
  // ("mm/dd/yyyy hh:mm:ss" with or without AM/PM), 5 charge slip, 6 quantity,
  // 7 quantity issued on the slip (returns), 8 amount, 9 the user who issued
  // it, 10 (not kept), 11 doctor, 12 location, 13 (not kept), 14 room,
  // 15 (not kept), 16 revenue code, 17 (the same), 18 (not kept), 19 the kind:
  // omitted or empty an issue (the quantity leaves the location), "D" a
  // reversal, "C" a return (the quantity comes back to the location; the line
  // is listed as "Returned"), 20 and 21 (not kept), 22 patient type,
  // 23 and 24 (not kept), 25 credit memo, 26 and 27 (not kept), 28 the encoder
  // (the user of 9 when omitted). A reversal or return is kept negative,
  // whatever sign it is given. Runs in the caller's transaction when there is
  // one, else in its own: either the line and its stock move are written or nothing.
  void AppendStockCard(const QVariantList& Values);

 private:
  friend class ::DrugComponent;
  void clear();
  const DrugComponent* owner_ = nullptr;
};

}  // namespace drugdata

class DrugComponent : public components::ConnectedComponent {
 public:
  DrugComponent();
  DrugComponent(const DrugComponent&) = delete;
  DrugComponent& operator=(const DrugComponent&) = delete;

  // True when the component works on the program's connection of that string.
  virtual bool InitConnect(const QString& ConnectionString) { return ConnectTo(ConnectionString); }

  drugdata::DrugObject Drug;

  // The connection the members work on; an ado::Error when there is none.
  ado::Connection& db() const { return RequireConnection(QStringLiteral("drug data component")); }
};
