// Charge lines for stations of any size: bill lines of services and stock
// card lines of medicines and supplies of admissions and out-patient visits,
// under charge slip numbers, so slip look-ups, postings and the posted list
// can be measured on a station with years of postings.

#include "server/generator.h"
#include "server/topic.h"

namespace server {

void GenerateChargeLines(ado::Connection& conn, const GeneratorOptions& options, const GeneratedStation& made) {
  if (options.chargeLines <= 0 || (made.admissions.isEmpty() && made.outpatients.isEmpty())) return;
  struct Item {
    const char* revenue;
    const char* item;
    const char* description;
    const char* location;  // stock cards only for stocked items
    double price;
  };
  const Item items[] = {{"PH", "MED0042", "CEFUROXIME 750 MG VIAL", "20", 355},
                        {"PH", "MED0007", "PARACETAMOL 500 MG TABLET", "20", 7},
                        {"CS", "SUP0120", "IV CANNULA G18", "21", 95},
                        {"CS", "SUP0033", "SURGICAL GLOVES, STERILE", "21", 45},
                        {"RR", "RR01", "RECOVERY ROOM FEE, FIRST 2 HOURS", nullptr, 1500},
                        {"OX", "OX03", "OXYGEN BY NASAL CANNULA, PER HOUR", nullptr, 150}};
  quint64 state = quint64(options.seed) * 6364136223846793005ull + 1442695040888963407ull;
  auto next = [&state](int bound) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return int((state >> 33) % quint64(bound));
  };
  const QDateTime now = options.now.isValid() ? options.now : engine::Clock::now();
  // Slips of three lines, posted as the Post Charges window posts them: a
  // service to the bill, a stocked item to the stock card. The first
  // admission takes the first chargeLinesOfFirstAdmission lines.
  int written = 0;
  for (int slip = options.firstChargeSlip; written < options.chargeLines; ++slip) {
    const bool visit = !made.outpatients.isEmpty() && (made.admissions.isEmpty() || next(4) == 0);
    const QStringList& stays = visit ? made.outpatients : made.admissions;
    const bool first = written < options.chargeLinesOfFirstAdmission && !made.admissions.isEmpty();
    const QString id = first ? made.admissions.first() : stays.at(next(int(stays.size())));
    const QString refNum = QStringLiteral("C%1R").arg(slip);
    const QString when = engine::StoreDateTime(now.addSecs(-60 * qint64(next(525600))));
    for (int line = 0; line < 3 && written < options.chargeLines; ++line) {
      const Item& it = items[next(int(std::size(items)))];
      const int quantity = 1 + next(5);
      if (it.location)
        conn.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (Refnum, IDNum, ItemId, LocationID, "
                                    "RevenueID, Quantity, QtyIssued, Amount, TransDate, UserID) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, '1001')"),
                     {refNum, id, Latin1(it.item), Latin1(it.location), Latin1(it.revenue), quantity,
                      quantity * it.price, when});
      else
        conn.Execute(QStringLiteral("INSERT INTO %1 (IDNum, RefNum, RevenueID, ItemID, Description, Quantity, "
                                    "Amount, TransDate, UserID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1001')")
                         .arg(BillTable(id)),
                     {id, refNum, Latin1(it.revenue), Latin1(it.item), Latin1(it.description), quantity,
                      quantity * it.price, when});
      ++written;
    }
  }
}

}  // namespace server
