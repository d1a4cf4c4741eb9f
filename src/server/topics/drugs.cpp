// The inventory behind the drug data component and the item pickers: the
// item catalogue with prices, generics and classifications, the stock at each
// location, the stock card (issues, reversals and returns of an admission),
// what a patient may still return, the lists of posted items and the credit
// memo and adjustment slip counters. Demo rows: a catalogue of medicines and
// supplies, stock at the pharmacy ("20") and the central supply ("21") and
// issues to the demo admissions on several charge slips.

#include <QLocale>

#include "server/topic.h"
#include "server/topics/topics.h"

namespace server {

// Its own namespace: a library's sources are compiled together in batches.
namespace topic_drugs {
namespace {

// An item or generic code as the catalogue keys it: blanks and leading zeros
// dropped (codes are typed as numbers). Case is left to the column's collation.
QString codeKey(const QString& code) {
  QString key = code.trimmed();
  qsizetype zeros = 0;
  while (zeros < key.size() && key[zeros] == QLatin1Char('0')) ++zeros;
  return key.mid(zeros);
}

// The room class an admission is priced by: out-patients are class "A"; an
// in-patient takes the class of his room. Empty when the admission is unknown.
QString roomClassOf(engine::ProcContext& c, const QString& admission) {
  if (admission.isEmpty()) return {};
  if (IsOutPatientNumber(admission)) return QStringLiteral("A");
  const auto rows = c.query(QStringLiteral("SELECT RM.RoomClassID FROM PATIENT_DATA..tbPatient P "
                                           "INNER JOIN BUILD_FILE..tbCoRoom RM ON RM.RoomID = P.RoomID "
                                           "WHERE P.IDNum = ?"),
                            {admission});
  return rows->rowCount ? rows->at(0, 0).toString().trimmed().toUpper() : QString();
}

// One item by its code (leading zeros and case aside; an exact code wins over
// one that only matches without its zeros). With a location the item must be
// kept there, and OnHand is its stock there; without one, the pharmacy's
// stock. With an admission SellingPriceIn follows the admission's room class
// where the item has a rate for it. No row: no such item (there).
void searchDrug(engine::ProcContext& c) {
  const QString code = c.text(0).trimmed();
  const QString key = codeKey(code);
  const QString location = c.text(1).trimmed();
  const QString admission = c.text(2).trimmed();
  const auto none = NewRows({QStringLiteral("ItemID")}, {ado::adVarChar});
  if (key.isEmpty()) return c.returnRows(none);
  const auto rows = c.query(
      QStringLiteral(
          "SELECT TOP 1 M.ItemID, M.DrugName, M.Description, G.GenericName, M.ClassificationID, C.Classification, "
          "M.Inactive, M.ItemType, S.OnHand, S.ItemID AS Stocked, M.SellingPriceIn, M.SellingPriceOut, "
          "M.RateA, M.RateB, M.RateC, M.RateD, M.RateE, M.RateF, M.RateG, M.RateH "
          "FROM INVENTORY..tbInvMaster M "
          "LEFT OUTER JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
          "LEFT OUTER JOIN INVENTORY..tbInvClassification C ON C.ClassificationID = M.ClassificationID "
          "LEFT OUTER JOIN INVENTORY..tbInvStock S ON S.ItemID = M.ItemID AND S.LocationID = ? "
          "WHERE M.ItemKey = ? ORDER BY CASE WHEN M.ItemID = ? THEN 0 ELSE 1 END, M.ItemID"),
      {location.isEmpty() ? QStringLiteral("20") : location, key, code});
  if (rows->rowCount == 0) return c.returnRows(none);
  auto field = [&rows](const QString& name) { return rows->at(0, int(rows->names.indexOf(name))); };
  if (!location.isEmpty() && field(QStringLiteral("Stocked")).isNull()) return c.returnRows(none);

  QVariant priceIn = field(QStringLiteral("SellingPriceIn"));
  const QString roomClass = roomClassOf(c, admission);
  if (roomClass.size() == 1 && roomClass[0] >= QLatin1Char('A') && roomClass[0] <= QLatin1Char('H')) {
    const QVariant rate = field(QStringLiteral("Rate") + roomClass);
    if (!rate.isNull()) priceIn = rate;
  }
  auto out = NewRows({QStringLiteral("ItemID"), QStringLiteral("DrugName"), QStringLiteral("Description"),
                      QStringLiteral("GenericName"), QStringLiteral("ClassificationID"),
                      QStringLiteral("Classification"), QStringLiteral("Inactive"), QStringLiteral("ItemType"),
                      QStringLiteral("OnHand"), QStringLiteral("SellingPriceIn"), QStringLiteral("SellingPriceOut")},
                     {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar,
                      ado::adBoolean, ado::adVarChar, ado::adDouble, ado::adCurrency, ado::adCurrency});
  AddRow(*out, {field(QStringLiteral("ItemID")), field(QStringLiteral("DrugName")),
                field(QStringLiteral("Description")), field(QStringLiteral("GenericName")),
                field(QStringLiteral("ClassificationID")), field(QStringLiteral("Classification")),
                ado::ToBool(field(QStringLiteral("Inactive"))), field(QStringLiteral("ItemType")),
                field(QStringLiteral("OnHand")).isNull() ? QVariant(0.0) : field(QStringLiteral("OnHand")), priceIn,
                field(QStringLiteral("SellingPriceOut"))});
  c.returnRows(out);
}

// A generic by its code (leading zeros and case aside): its name and its
// classification's name. No row: not a generic.
void searchGeneric(engine::ProcContext& c) {
  c.returnQuery(QStringLiteral("SELECT TOP 1 G.GenericID, G.GenericName, C.Classification AS ClassificationName "
                               "FROM INVENTORY..tbInvGeneric G "
                               "LEFT OUTER JOIN INVENTORY..tbInvClassification C "
                               "ON C.ClassificationID = G.ClassificationID "
                               "WHERE G.GenericKey = ? AND G.GenericKey <> '' "
                               "ORDER BY CASE WHEN G.GenericID = ? THEN 0 ELSE 1 END, G.GenericID"),
                {codeKey(c.text(0)), c.text(0).trimmed()});
}

// What stays returnable of an item on one charge slip: the slip's issues less
// its reversals and returns (they are stored negative). Rounded so that
// 2.5 - 2.5 is nothing.
const char* const kRemaining = "round(SUM(K.Quantity), 4)";

// What the patient may still return of an item: the sum over the charge
// slips that still have some (of the one slip when a third value gives it).
// 0 when none.
void quantityIssued(engine::ProcContext& c) {
  const QString slip = c.text(2).trimmed();
  c.returnQuery(QStringLiteral("SELECT ifnull(SUM(R.Remaining), 0) AS QuantityIssued FROM ("
                               "SELECT %1 AS Remaining FROM INVENTORY..tbInvStockcard K "
                               "WHERE K.IDNum = ? AND K.ItemId = ? AND (? = '' OR K.Refnum = ?) GROUP BY K.Refnum) R "
                               "WHERE R.Remaining > 0")
                    .arg(Latin1(kRemaining)),
                {c.text(0).trimmed(), c.text(1).trimmed(), slip, slip});
}

// What remains returnable of the item issued to the admission on one charge
// slip, as the server now holds it; 0 when nothing does.
double remainingOnSlip(engine::ProcContext& c, const QString& admission, const QString& item, const QString& slip) {
  const auto rows = c.query(QStringLiteral("SELECT %1 FROM INVENTORY..tbInvStockcard K "
                                           "WHERE K.IDNum = ? AND K.ItemId = ? AND K.Refnum = ?")
                                .arg(Latin1(kRemaining)),
                            {admission, item, slip});
  return rows->rowCount ? std::max(0.0, rows->at(0, 0).toDouble()) : 0.0;
}

// The issues of an admission at a location that the patient may still
// return (of one charge slip when a third value is given), oldest first: the
// item, its name and description, the slip, when it was issued and what
// remains. An issue wholly returned or reversed is not listed.
void issuedItems(engine::ProcContext& c) {
  const QString slip = c.text(2).trimmed();
  c.returnQuery(
      QStringLiteral("SELECT K.ItemId AS ItemID, "
                     "ltrim(rtrim(ifnull(M.DrugName, '') + ' ' + ifnull(M.Description, ''))) AS ItemName, "
                     "K.Refnum, MIN(CASE WHEN ifnull(K.TransType, '') = '' THEN K.TransDate END) AS TransDate, "
                     "%1 AS Quantity "
                     "FROM INVENTORY..tbInvStockcard K "
                     "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = K.ItemId "
                     "WHERE K.IDNum = ? AND K.LocationID = ? AND (? = '' OR K.Refnum = ?) "
                     "GROUP BY K.Refnum, K.ItemId, M.DrugName, M.Description "
                     "HAVING %1 > 0 AND SUM(CASE WHEN ifnull(K.TransType, '') = '' THEN 1 ELSE 0 END) > 0 "
                     "ORDER BY TransDate, K.Refnum, K.ItemId")
          .arg(Latin1(kRemaining)),
      {c.text(0).trimmed(), c.text(1).trimmed(), slip, slip});
}

// "1,250.50": an amount as the posted lists show it.
QString amountText(double amount) { return QLocale(QLocale::English, QLocale::UnitedStates).toString(amount, 'f', 2); }

// Every movement of an admission's items at one location, in the order
// posted. The fields fill the posted list's columns by position: 0 date,
// 1 reference (the charge slip of an issue or reversal, the credit memo of a
// return), 2 issued by, 3 name, 4 code, 5 the kind ("ISSUED", "ADJUSTED" for
// a reversal, "Returned"), 6 quantity, 7 amount with thousands separators,
// 8 encoder, 9 description, 10 generic name, 11 room, 12 charge slip, 13 a
// note. Quantities and amounts are shown as given back or issued, without
// sign. Mode 2 is the whole list; mode 3 the lines of one item (the third
// value) that fill one medicine request (the fourth).
void listPosted(engine::ProcContext& c, const QString& location, const QString& nameCaption,
                const QString& codeCaption) {
  const int mode = c.integer(1);
  const bool oneRequest = mode == 3;
  if (mode != 2 && !oneRequest) c.raise(QStringLiteral("There is no list of posted items of mode %1.").arg(mode));
  const auto rows = c.query(QStringLiteral("SELECT K.TransDate, K.Refnum, K.CreditMemoNum, "
                                           "ifnull(U.LastName + ', ' + U.FirstName, K.UserID) AS IssuedBy, "
                                           "M.DrugName, K.ItemId, ifnull(K.TransType, '') AS TransType, K.Quantity, "
                                           "K.Amount, ifnull(E.LastName + ', ' + E.FirstName, ifnull(K.Encoder, "
                                           "K.UserID)) AS EncodedBy, M.Description, G.GenericName, K.RoomID, "
                                           "K.Remarks "
                                           "FROM INVENTORY..tbInvStockcard K "
                                           "LEFT OUTER JOIN INVENTORY..tbInvMaster M ON M.ItemID = K.ItemId "
                                           "LEFT OUTER JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
                                           "LEFT OUTER JOIN STATION..tbNurseUsers U ON U.EmployeeID = K.UserID "
                                           "LEFT OUTER JOIN STATION..tbNurseUsers E "
                                           "ON E.EmployeeID = ifnull(K.Encoder, K.UserID) "
                                           "WHERE K.IDNum = ? AND K.LocationID = ? "
                                           "AND (? = 0 OR (K.ItemId = ? AND K.RequestNum = ?)) "
                                           "ORDER BY K.TransDate, K.SequenceNumber"),
                            {c.text(0).trimmed(), location, oneRequest ? 1 : 0, c.text(2).trimmed(),
                             c.text(3).trimmed()});
  auto out = NewRows(
      {QStringLiteral("Trans. Date"), QStringLiteral("Ref. #"), QStringLiteral("Issued by"), nameCaption, codeCaption,
       QStringLiteral("Transaction"), QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Encoder"),
       QStringLiteral("Description"), QStringLiteral("Generic Name"), QStringLiteral("Room"),
       QStringLiteral("Charge Slip"), QStringLiteral("Note")},
      {ado::adDate, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDouble,
       ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar});
  for (int r = 0; r < rows->rowCount; ++r) {
    auto v = [&](int col) { return rows->at(r, col); };
    const QString kind = v(6).toString().trimmed().toUpper();
    const QString slip = v(1).toString().trimmed();
    const QString remarks = v(13).toString().trimmed();
    QString transaction = QStringLiteral("ISSUED");
    QString reference = slip;
    QString note = remarks;
    if (kind == QLatin1String("C")) {
      transaction = QStringLiteral("Returned");
      reference = v(2).toString().trimmed();
      note = QStringLiteral("Returned from charge slip %1 on credit memo %2").arg(slip, reference);
      if (!remarks.isEmpty()) note += QStringLiteral(": ") + remarks;
    } else if (kind == QLatin1String("D")) {
      transaction = QStringLiteral("ADJUSTED");
      note = QStringLiteral("Charge on slip %1 revoked").arg(slip);
      if (!remarks.isEmpty()) note += QStringLiteral(": ") + remarks;
    }
    AddRow(*out, {v(0), reference, v(3), v(4), v(5), transaction, std::abs(v(7).toDouble()),
                  amountText(std::abs(v(8).toDouble())), v(9), v(10), v(11), v(12), slip, note});
  }
  c.returnRows(out);
}

void listPostedDrugs(engine::ProcContext& c) {
  listPosted(c, QStringLiteral("20"), QStringLiteral("Drug Name"), QStringLiteral("Drug Code"));
}

void listPostedSupplies(engine::ProcContext& c) {
  listPosted(c, QStringLiteral("21"), QStringLiteral("Supply Name"), QStringLiteral("Item Code"));
}

// The items a picker offers for typed letters (found anywhere in the name or
// description; in the generic list also in the generic name, and the
// generics themselves come first), by name. With a location: the items kept
// there with their stock; without one, the medicines ("M") or the supplies
// ("S") with the stock of the pharmacy or the central supply. Inactive items
// only when asked for. Fields: Code, ItemName, Description, GenericName,
// OnHand (Null for a generic), IsGeneric.
void listItems(engine::ProcContext& c) {
  const QString pattern = ado::LikeContains(c.text(0).trimmed());
  const QString location = c.text(1).trimmed();
  const QString kind = c.text(2).trimmed().toUpper() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("M");
  const bool generics = c.flag(3);
  const bool inactive = c.flag(4);
  const QString stockAt =
      !location.isEmpty() ? location : (kind == QLatin1String("S") ? QStringLiteral("21") : QStringLiteral("20"));
  QString sql;
  QVariantList values;
  if (generics) {
    sql = QStringLiteral(
        "SELECT G.GenericID AS Code, G.GenericName AS ItemName, '' AS Description, "
        "G.GenericName, NULL AS OnHand, 1 AS IsGeneric, 0 AS Rank "
        "FROM INVENTORY..tbInvGeneric G WHERE G.GenericName LIKE ? ESCAPE '\\' "
        "AND (? = 1 OR ifnull(G.Inactive, 0) = 0) UNION ALL ");
    values << pattern << (inactive ? 1 : 0);
  }
  sql += QStringLiteral(
             "SELECT M.ItemID AS Code, M.DrugName AS ItemName, M.Description, G.GenericName, "
             "ifnull(S.OnHand, 0) AS OnHand, 0 AS IsGeneric, 1 AS Rank "
             "FROM INVENTORY..tbInvMaster M "
             "LEFT OUTER JOIN INVENTORY..tbInvGeneric G ON G.GenericID = M.GenericID "
             "%1 JOIN INVENTORY..tbInvStock S ON S.ItemID = M.ItemID AND S.LocationID = ? "
             "WHERE (? = 1 OR M.Inactive = 0) AND (? <> '' OR M.ItemType = ?) "
             "AND (M.DrugName LIKE ? ESCAPE '\\' OR M.Description LIKE ? ESCAPE '\\'%2) "
             "ORDER BY Rank, ItemName, Code")
             .arg(location.isEmpty() ? QStringLiteral("LEFT OUTER") : QStringLiteral("INNER"),
                  generics ? QStringLiteral(" OR G.GenericName LIKE ? ESCAPE '\\'") : QString());
  values << stockAt << (inactive ? 1 : 0) << location << kind << pattern << pattern;
  if (generics) values << pattern;
  const auto rows = c.query(sql, values);
  auto out = NewRows({QStringLiteral("Code"), QStringLiteral("ItemName"), QStringLiteral("Description"),
                      QStringLiteral("GenericName"), QStringLiteral("OnHand"), QStringLiteral("IsGeneric")},
                     {ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adVarChar, ado::adDouble, ado::adBoolean});
  for (int r = 0; r < rows->rowCount; ++r) {
    AddRow(*out, {rows->at(r, 0), rows->at(r, 1), rows->at(r, 2), rows->at(r, 3), rows->at(r, 4),
                  ado::ToBool(rows->at(r, 5))});
  }
  c.returnRows(out);
}

// The credit memo and adjustment slip numbers the next return and adjustment take.
void slipNumbers(engine::ProcContext& c) {
  const auto rows = c.query(QStringLiteral("SELECT CreditMemo, AdjustmentSlip FROM INVENTORY..tbInvSlipCounter"));
  if (rows->rowCount == 0) c.raise(QStringLiteral("The credit memo counter of the inventory is not set up."));
  auto out =
      NewRows({QStringLiteral("CreditMemo"), QStringLiteral("AdjustmentSlip")}, {ado::adVarChar, ado::adVarChar});
  AddRow(*out, {QStringLiteral("CM%1").arg(rows->at(0, 0).toLongLong(), 6, 10, QLatin1Char('0')),
                QStringLiteral("AS%1").arg(rows->at(0, 1).toLongLong(), 6, 10, QLatin1Char('0'))});
  c.returnRows(out);
}

void updateCreditMemo(engine::ProcContext& c) {
  if (c.exec(QStringLiteral("UPDATE INVENTORY..tbInvSlipCounter SET CreditMemo = CreditMemo + 1")) == 0)
    c.raise(QStringLiteral("The credit memo counter of the inventory is not set up."));
}

// One stock card line from the drug component's 28 positions (the trailing
// ones optional): 1 hospital number, 2 admission, 3 item, 4 date-time,
// 5 charge slip, 6 quantity, 7 quantity issued on the slip, 8 amount,
// 9 user who issued it, 11 doctor, 12 location, 14 room, 16 revenue code,
// 19 the kind (empty an issue, "D" a reversal, "C" a return), 22 patient
// type, 25 credit memo, 28 encoder (the user of 9 when not given). A
// reversal and a return are stored negative whatever sign they come with,
// and the line moves the stock at its location the other way. A return or a
// reversal of more than remains of its issue on that charge slip is refused;
// so is an issue of more than the location holds, where the hospital compares
// stock on hand (AllowZeroOnHand).
void appendStockCard(engine::ProcContext& c) {
  auto text = [&c](int position) { return c.text(position - 1).trimmed(); };
  // Quantities are kept as floats, amounts as money.
  auto quantityAt = [&c](int position) { return c.real(position - 1); };
  auto amountAt = [&c](int position) { return c.money(position - 1); };
  auto orNull = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
  const QString admission = text(2);
  const QString item = text(3);
  const QString location = text(12);
  if (admission.isEmpty()) c.raise(QStringLiteral("A stock card line needs the admission number."));
  if (item.isEmpty()) c.raise(QStringLiteral("A stock card line needs the item code."));
  if (location.isEmpty()) c.raise(QStringLiteral("A stock card line needs the inventory location."));
  bool ok = false;
  const QDateTime when = engine::ParseServerDateTime(text(4), &ok);
  if (!ok || !when.isValid()) c.raise(QStringLiteral("The stock card date is not a date ('%1').").arg(c.text(3)));
  const QString kind = text(19).toUpper();
  if (!kind.isEmpty() && kind != QLatin1String("D") && kind != QLatin1String("C"))
    c.raise(QStringLiteral("There is no stock card line of kind '%1'.").arg(kind));
  double quantity = quantityAt(6);
  double amount = amountAt(8);
  if (!kind.isEmpty()) {
    quantity = -std::abs(quantity);
    amount = -std::abs(amount);
  }
  // A return gives back no more than remains of its issue as the server now
  // holds it, whoever sends it: two stations returning the same vials at
  // once would otherwise both put them back in stock and on the bill.
  if (kind == QLatin1String("C")) {
    const QString slip = text(5);
    if (slip.isEmpty()) c.raise(QStringLiteral("A return needs the charge slip of its issue."));
    const double remaining = remainingOnSlip(c, admission, item, slip);
    if (-quantity > remaining + 1e-9)
      c.raise(QStringLiteral("Item %1 on charge slip %2: only %3 remain to be returned.")
                  .arg(item, slip, QString::number(remaining, 'g', 12)));
  }
  // A reversal takes back no more than the slip still holds of the item, by
  // the same measure: a line reversed at two stations at once, or reversed
  // whole after part of it came back, would otherwise return the stock twice.
  if (kind == QLatin1String("D")) {
    const QString slip = text(5);
    if (slip.isEmpty()) c.raise(QStringLiteral("A reversal needs the charge slip of its issue."));
    const double remaining = remainingOnSlip(c, admission, item, slip);
    if (-quantity > remaining + 1e-9)
      c.raise(QStringLiteral("Item %1 on charge slip %2: only %3 remain to be reversed.")
                  .arg(item, slip, QString::number(remaining, 'g', 12)));
  }
  const QString user = text(9);
  const QString encoder = text(28).isEmpty() ? user : text(28);
  c.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (HospNum, IDNum, ItemId, TransDate, Refnum, Quantity, "
                        "QtyIssued, Amount, UserID, DoctorName, LocationID, RoomID, RevenueID, TransType, "
                        "PatientType, CreditMemoNum, Encoder) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {orNull(text(1)), admission, item, engine::StoreDateTime(when), orNull(text(5)), quantity, quantityAt(7),
          amount, orNull(user), orNull(text(11)), location, orNull(text(14)), orNull(text(16)), orNull(kind),
          orNull(text(22)), orNull(text(25)), orNull(encoder)});
  // Where the hospital compares stock on hand, an issue moves the stock only
  // when the location holds enough as the server reads it now: two stations
  // issuing the last units at once would otherwise both take them and leave
  // the location below zero. The call is one whole, so a refusal leaves no
  // stock card line either.
  const bool issue = kind.isEmpty() && quantity > 0;
  if (c.exec(QStringLiteral("UPDATE INVENTORY..tbInvStock SET OnHand = OnHand - ? WHERE ItemID = ? AND LocationID = ? "
                            "AND (? = 0 OR OnHand + 0.000000001 >= ? OR NOT EXISTS (SELECT 1 FROM "
                            "PATIENT_DATA..tbHospitalInfo WHERE ifnull(AllowZeroOnHand, 0) <> 0))"),
             {quantity, item, location, issue ? 1 : 0, quantity}) == 0) {
    if (issue) {
      const auto held =
          c.query(QStringLiteral("SELECT (SELECT max(ifnull(AllowZeroOnHand, 0)) FROM PATIENT_DATA..tbHospitalInfo), "
                                 "(SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = ? AND LocationID = ?)"),
                  {item, location});
      if (held->at(0, 0).toInt() != 0)
        c.raise(QStringLiteral("Item %1 at location %2: only %3 on hand, %4 cannot be issued.")
                    .arg(item, location, QString::number(held->at(0, 1).toDouble(), 'g', 12),
                         QString::number(quantity, 'g', 12)));
    }
    c.exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES (?, ?, ?)"),
           {item, location, -quantity});
  }
}

// --- Demo rows --------------------------------------------------------------------

struct DemoCode {
  const char* id;
  const char* name;
};

const DemoCode kClassifications[] = {
    {"I", "INJECTABLE"}, {"T", "TABLETS AND CAPSULES"}, {"S", "SYRUPS AND SUSPENSIONS"},
    {"F", "IV FLUIDS"},  {"O", "OINTMENTS AND CREAMS"}, {"M", "MEDICAL SUPPLIES"},
};

struct DemoGeneric {
  const char* id;
  const char* name;
  const char* classification;
};

// Generic codes lie apart from the item codes: where medicines are picked by
// generic name, a typed code is tried as a generic first. They are five
// digits, so a nurse types them whole into the request grid's code box; each
// generic has one code.
const DemoGeneric kGenerics[] = {
    {"60001", "PARACETAMOL", "T"},     {"60002", "TRAMADOL", "I"},        {"60003", "KETOROLAC", "I"},
    {"60004", "CEFUROXIME", "I"},      {"60005", "ONDANSETRON", "I"},     {"60006", "METOCLOPRAMIDE", "I"},
    {"60007", "OMEPRAZOLE", "T"},      {"60008", "CEFAZOLIN", "I"},       {"60009", "MORPHINE SULFATE", "I"},
    {"60010", "DIPHENHYDRAMINE", "I"}, {"60011", "TRANEXAMIC ACID", "I"}, {"60012", "LACTATED RINGER'S", "F"},
    {"60013", "SODIUM CHLORIDE", "F"}, {"60014", "MUPIROCIN", "O"},       {"60015", "CO-AMOXICLAV", "S"},
};

struct DemoItem {
  const char* id;
  const char* name;
  const char* description;
  const char* generic;  // "" for supplies
  const char* classification;
  const char* type;  // "M" medicine, "S" supply
  bool inactive;
  double priceIn, priceOut;
  double rateA, rateD;                // 0: no rate for that room class
  double stockPharmacy, stockSupply;  // -1: not kept there
};

const DemoItem kItems[] = {
    {"000101", "BIOGESIC", "500 MG TABLET", "60001", "T", "M", false, 6.50, 5.75, 0, 7.50, 850, -1},
    {"000102", "TEMPRA", "120 MG/5 ML SYRUP 60 ML", "60001", "S", "M", false, 98, 92, 0, 0, 40, -1},
    {"000103", "ZINACEF", "750 MG VIAL", "60004", "I", "M", false, 420, 395, 440, 480, 60, -1},
    {"000104", "TORADOL", "30 MG/ML AMPULE", "60003", "I", "M", false, 185, 170, 0, 210, 75, -1},
    {"000105", "DOLOTRAM", "50 MG/ML AMPULE", "60002", "I", "M", false, 96, 90, 0, 0, 120, -1},
    {"000106", "ZOFRAN", "4 MG/2 ML AMPULE", "60005", "I", "M", false, 365, 340, 380, 410, 48, -1},
    {"000107", "PLASIL", "10 MG/2 ML AMPULE", "60006", "I", "M", false, 42, 39, 0, 0, 200, -1},
    {"000108", "LOSEC", "20 MG CAPSULE", "60007", "T", "M", false, 58, 54, 0, 0, 300, -1},
    {"000109", "CEFAZOLIN", "1 G VIAL", "60008", "I", "M", false, 145, 135, 0, 0, 90, -1},
    {"000110", "MORPHINE", "10 MG/ML AMPULE", "60009", "I", "M", false, 230, 215, 0, 0, 0, -1},
    {"000111", "BENADRYL", "50 MG/ML AMPULE", "60010", "I", "M", false, 88, 82, 0, 0, 35, -1},
    {"000112", "HEMOSTAN", "500 MG/5 ML AMPULE", "60011", "I", "M", false, 128, 120, 0, 0, 64, -1},
    {"000113", "LACTATED RINGER'S", "1 L BOTTLE", "60012", "F", "M", false, 165, 155, 0, 0, 140, 60},
    {"000114", "PLAIN NSS", "0.9% 500 ML BOTTLE", "60013", "F", "M", false, 120, 112, 0, 0, 110, 45},
    {"000115", "BACTROBAN", "2% OINTMENT 15 G", "60014", "O", "M", false, 540, 510, 0, 0, 12, -1},
    {"000116", "AUGMENTIN", "625 MG TABLET", "60015", "T", "M", true, 48, 45, 0, 0, 0, -1},
    {"000117", "DOLOTRAM", "50 MG CAPSULE", "60002", "T", "M", false, 24, 22, 0, 0, 180, -1},
    {"000501", "DISPOSABLE SYRINGE", "3 CC WITH NEEDLE G23", "", "M", "S", false, 12, 11, 0, 0, -1, 1500},
    {"000502", "IV CANNULA", "G20 PINK", "", "M", "S", false, 95, 90, 0, 0, -1, 300},
    {"000503", "GAUZE PAD", "4 X 4 STERILE, 10S", "", "M", "S", false, 45, 42, 0, 0, -1, 800},
    {"000504", "MICROPORE TAPE", "1 INCH", "", "M", "S", false, 85, 80, 0, 0, -1, 120},
    {"000505", "FOLEY CATHETER", "FR 16, 2-WAY", "", "M", "S", false, 150, 140, 0, 0, -1, 60},
    {"000506", "URINE BAG", "2000 ML", "", "M", "S", false, 65, 60, 0, 0, -1, 90},
    {"000507", "NASAL CANNULA", "ADULT", "", "M", "S", false, 70, 66, 0, 0, -1, 0},
    {"000508", "SURGICAL GLOVES", "STERILE, SIZE 7.5", "", "M", "S", false, 38, 35, 0, 0, -1, 400},
    {"000509", "IV SET", "MACRODRIP", "", "M", "S", true, 110, 104, 0, 0, -1, 25},
    {"000510", "ALCOHOL", "70% ISOPROPYL 500 ML", "", "M", "S", false, 95, 89, 0, 0, -1, 70},
};

// One line of the demo stock card: who got what, on which slip, how many
// hours ago, and of what kind ("" issue, "C" return, "D" reversal). A
// medicine issued goes on the patient's list of medicines with the dosage
// the doctor ordered, so the nurses record its doses as given.
struct DemoMovement {
  const char* admission;
  const char* slip;
  const char* item;
  const char* location;
  double quantity;
  int hoursAgo;
  const char* kind;
  const char* creditMemo;
  const char* user;
  const char* remarks;
  const char* dosage = nullptr;
};

const DemoMovement kMovements[] = {
    {"900101", "PH260101", "000103", "20", 3, 30, "", "", "1001", "", "750 MG IV Q8H"},
    {"900101", "PH260101", "000104", "20", 4, 30, "", "", "1001", "", "30 MG IV Q6H"},
    {"900101", "PH260101", "000107", "20", 2, 30, "", "", "1001", "", "10 MG IV PRN"},
    {"900101", "PH260118", "000106", "20", 2, 12, "", "", "2001", "", "4 MG IV Q8H"},
    {"900101", "PH260118", "000104", "20", 2, 12, "", "", "2001", "", "30 MG IV Q6H"},
    {"900101", "PH260118", "000113", "20", 2, 12, "", "", "2001", "", "1 L IV Q8H"},
    // Part of the first slip came back: one of three vials, two of four ampules.
    {"900101", "PH260101", "000103", "20", 1, 6, "C", "CM000100", "1001", "DISCONTINUED BY DOCTOR"},
    {"900101", "PH260101", "000104", "20", 2, 6, "C", "CM000100", "1001", "DISCONTINUED BY DOCTOR"},
    {"900101", "CS260044", "000501", "21", 10, 28, "", "", "1001", ""},
    {"900101", "CS260044", "000502", "21", 2, 28, "", "", "1001", ""},
    {"900101", "CS260044", "000503", "21", 5, 28, "", "", "1001", ""},
    {"900101", "CS260061", "000505", "21", 1, 10, "", "", "2001", ""},
    {"900101", "CS260061", "000506", "21", 1, 10, "", "", "2001", ""},
    {"900101", "CS260061", "000501", "21", 6, 10, "", "", "2001", ""},
    // A catheter charged by mistake and revoked.
    {"900101", "CS260061", "000505", "21", 1, 9, "D", "", "2001", "WRONG ITEM"},
    {"900102", "PH260122", "000101", "20", 12, 20, "", "", "1001", "", "500 MG PO Q4H PRN"},
    {"900102", "PH260122", "000108", "20", 7, 20, "", "", "1001", "", "20 MG PO OD"},
    {"900102", "CS260070", "000508", "21", 4, 19, "", "", "1001", ""},
    {"900105", "PH260130", "000109", "20", 2, 8, "", "", "2001", "", "1 G IV Q8H"},
    {"900105", "PH260130", "000111", "20", 1, 8, "", "", "2001", "", "50 MG IV ONCE"},
    {"900105", "CS260075", "000504", "21", 1, 7, "", "", "2001", ""},
    {"900201B", "PH260133", "000101", "20", 10, 5, "", "", "1001", "", "500 MG PO Q4H PRN"},
    {"900201B", "CS260079", "000503", "21", 2, 5, "", "", "1001", ""},
};

void demo(ado::Connection& conn) {
  for (const DemoCode& k : kClassifications) {
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationID, Classification) "
                                "VALUES (?, ?)"),
                 {Latin1(k.id), Latin1(k.name)});
  }
  for (const DemoGeneric& g : kGenerics) {
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID, "
                                "Inactive) VALUES (?, ?, ?, 0)"),
                 {Latin1(g.id), Latin1(g.name), Latin1(g.classification)});
  }
  auto money = [](double v) { return v > 0 ? QVariant(v) : QVariant(); };
  for (const DemoItem& i : kItems) {
    conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, GenericID, "
                                "ClassificationID, ItemType, Inactive, SellingPriceIn, SellingPriceOut, RateA, RateD) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Latin1(i.id), Latin1(i.name), Latin1(i.description),
                  *i.generic ? QVariant(Latin1(i.generic)) : QVariant(), Latin1(i.classification), Latin1(i.type),
                  i.inactive ? 1 : 0, i.priceIn, i.priceOut, money(i.rateA), money(i.rateD)});
    const std::pair<const char*, double> stock[] = {{"20", i.stockPharmacy}, {"21", i.stockSupply}};
    for (const auto& [location, onHand] : stock) {
      if (onHand < 0) continue;
      conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES (?, ?, ?)"),
                   {Latin1(i.id), Latin1(location), onHand});
    }
  }
  conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvSlipCounter (CreditMemo, AdjustmentSlip) VALUES (101, 51)"));

  // What a return's slip issued of the item, as the returns window sends it.
  auto issued = [&conn](const QString& admission, const QString& slip, const QString& item) {
    return conn
        .Execute(QStringLiteral("SELECT ifnull(SUM(Quantity), 0) FROM INVENTORY..tbInvStockcard "
                                "WHERE IDNum = ? AND Refnum = ? AND ItemId = ? AND ifnull(TransType, '') = ''"),
                 {admission, slip, item})
        ->Fields(0)
        .Value();
  };
  const QDateTime now = engine::Clock::now();
  int listed = 0;  // issues put on their patients' lists of medicines
  for (const DemoMovement& m : kMovements) {
    const QString admission = Latin1(m.admission);
    const bool visit = IsOutPatientNumber(admission);
    const QVariant patient = HospitalNumberOf(conn, admission);
    if (patient.isNull()) continue;
    const QVariant room = visit ? QVariant(QString())
                                : conn.Execute(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient "
                                                              "WHERE IDNum = ?"),
                                               {admission})
                                      ->Fields(0)
                                      .Value();
    auto price = conn.Execute(QStringLiteral("SELECT SellingPriceIn, SellingPriceOut FROM INVENTORY..tbInvMaster "
                                             "WHERE ItemID = ?"),
                              {Latin1(m.item)});
    const double unit =
        price->value(visit ? QStringLiteral("SellingPriceOut") : QStringLiteral("SellingPriceIn")).toDouble();
    const QString kind = Latin1(m.kind);
    const bool ph = QString::fromLatin1(m.location) == QLatin1String("20");
    const QString revenue = kind == QLatin1String("C") ? (ph ? QStringLiteral("PC") : QStringLiteral("CC"))
                                                       : (ph ? QStringLiteral("PH") : QStringLiteral("CS"));
    const QDateTime when = now.addSecs(-3600LL * m.hoursAgo);
    conn.Execute(
        ado::ProcCall(QStringLiteral("INVENTORY..Drug_AppendStockCard"),
                      {patient,
                       admission,
                       Latin1(m.item),
                       when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")),
                       Latin1(m.slip),
                       m.quantity,
                       kind == QLatin1String("C") ? issued(admission, Latin1(m.slip), Latin1(m.item)) : QVariant(0),
                       m.quantity * unit,
                       Latin1(m.user),
                       QString(),
                       QString(),
                       Latin1(m.location),
                       QString(),
                       room,
                       1,
                       revenue,
                       revenue,
                       QVariant(),
                       kind,
                       QVariant(),
                       QVariant(),
                       visit ? QStringLiteral("O") : QStringLiteral("I"),
                       QVariant(),
                       kind == QLatin1String("C") ? 2 : QVariant(),
                       Latin1(m.creditMemo),
                       0,
                       QVariant(),
                       Latin1(m.user)}));
    if (*m.remarks) {
      conn.Execute(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET Remarks = ? WHERE SequenceNumber = "
                                  "(SELECT MAX(SequenceNumber) FROM INVENTORY..tbInvStockcard)"),
                   {Latin1(m.remarks)});
    }
    if (m.dosage) {
      // On the patient's list of medicines, as the station keeps it for the
      // administered medicines, under a number the issue bears.
      const QString number = QStringLiteral("IS%1").arg(++listed, 8, 10, QLatin1Char('0'));
      conn.Execute(QStringLiteral("INSERT INTO STATION..tbNursePatientMedicines (Requestnum, IDNum, DrugID, DrugName, "
                                  "Dosage, QtyRequested, QtyAdministered, QtyFromPatient, OrderDate, UserID, "
                                  "UpdatedOn) VALUES (?, ?, ?, ?, ?, ?, 0, 0, NULL, ?, ?)"),
                   {number, admission, Latin1(m.item), ItemDescription(conn, Latin1(m.item)), Latin1(m.dosage),
                    m.quantity, Latin1(m.user), engine::StoreDateTime(when)});
      conn.Execute(QStringLiteral("UPDATE INVENTORY..tbInvStockcard SET RequestNum = ? WHERE SequenceNumber = "
                                  "(SELECT MAX(SequenceNumber) FROM INVENTORY..tbInvStockcard)"),
                   {number});
    }
  }
}

const NamedProcedure kProcedures[] = {
    {"INVENTORY", "Drug_SearchDrug", searchDrug},
    {"INVENTORY", "Drug_SearchGeneric", searchGeneric},
    {"INVENTORY", "Drug_QuantityIssued", quantityIssued},
    {"INVENTORY", "Drug_IssuedItems", issuedItems},
    {"INVENTORY", "Drug_ListPostedDrugs", listPostedDrugs},
    {"INVENTORY", "Drug_ListPostedCSR", listPostedSupplies},
    {"INVENTORY", "Drug_ListItems", listItems},
    {"INVENTORY", "Drug_SlipNumbers", slipNumbers},
    {"INVENTORY", "Drug_UpdateCreditMemo", updateCreditMemo},
    {"INVENTORY", "Drug_AppendStockCard", appendStockCard},
};

}  // namespace
}  // namespace topic_drugs

Topic DrugsTopic() { return TopicOf(topic_drugs::kProcedures, topic_drugs::demo); }

}  // namespace server
