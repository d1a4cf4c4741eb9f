// The inventory of a generated station: a catalogue of medicines and supplies
// with generics, prices and stock at the pharmacy ("20") and the central
// supply ("21"), and stock card lines of the generated stays, issued on charge
// slips of a few items each, some partly returned, a few reversed.

#include <QRandomGenerator>

#include "server/generator.h"

namespace server {

namespace {

// Name stems of medicines; generic names add "INE" and a number to a random stem, drug names a
// space and the item number.
const char* const kMedicineStems[] = {"AMOXIL", "CEFALEX", "ZITHRO", "FLAGYL", "DOLO",   "NEURO",  "CARDIO",
                                      "LIPITA", "GLUCO",   "HEPARA", "SALBU",  "PREDNI", "RANITA", "METFO",
                                      "LOSAR",  "AMLO",    "CLINDA", "GENTA",  "VANCO",  "KETO",   "TRAMA",
                                      "DICLO",  "MEFENA",  "CETRI",  "LORA",   "BUDE",   "FUROS",  "SPIRO"};
// Forms used as the Description of medicine items.
const char* const kMedicineForms[] = {
    "500 MG TABLET", "250 MG CAPSULE", "1 G VIAL",    "10 MG/ML AMPULE",    "125 MG/5 ML SYRUP",   "2% CREAM 10 G",
    "500 ML BOTTLE", "40 MG TABLET",   "5 MG TABLET", "100 MG/2 ML AMPULE", "0.5% EYE DROPS 5 ML", "SUPPOSITORY"};
// Name stems of supply items, followed by the item number.
const char* const kSupplyStems[] = {"SYRINGE",   "GAUZE",        "CATHETER", "GLOVES", "CANNULA",   "TAPE",
                                    "DRESSING",  "SUTURE",       "BANDAGE",  "MASK",   "URINE BAG", "IV SET",
                                    "ELECTRODE", "SPECIMEN CUP", "NEEDLE",   "COTTON"};
// Sizes used as the Description of supply items.
const char* const kSupplySizes[] = {"SMALL", "MEDIUM", "LARGE", "G18",   "G20",   "G22",    "FR 12",  "FR 16",
                                    "3 CC",  "5 CC",   "10 CC", "2 X 2", "4 X 4", "1 INCH", "SIZE 7", "SIZE 8"};
// Classifications drawn for generics and medicines; "M" is kept for supplies.
const char* const kClassificationIds[] = {"I", "T", "S", "F", "O"};

// What stockCard needs of each catalogue item: its ID, whether it is a supply, and its price for
// line amounts.
struct Item {
  QString id;
  bool supply;
  double price;
};

class InventoryGenerator {
 public:
  // The seed is scrambled in 32-bit arithmetic; the connection, options and made are held by
  // reference and must outlive the generator.
  InventoryGenerator(ado::Connection& conn, const GeneratorOptions& o, GeneratedStation& made)
      : conn_(conn), o_(o), made_(made), rnd_(o.seed * 7919u + 17u) {}

  // Order matters: classifications exist before generics and items refer to them, and stockCard
  // draws only from items_, which catalogue fills. Zero or negative items skips everything, stock
  // card lines included.
  void run() {
    if (o_.items <= 0) return;
    classifications();
    catalogue();
    if (o_.stockCardLines > 0) stockCard();
  }

 private:
  // Zero or negative n gives 0 instead of calling bounded.
  int below(int n) { return n <= 0 ? 0 : int(rnd_.bounded(quint32(n))); }
  bool chance(double p) { return rnd_.generateDouble() < p; }
  template <class T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(int(N))];
  }

  void classifications() {
    const std::pair<const char*, const char*> kinds[] = {
        {"I", "INJECTABLE"}, {"T", "TABLETS AND CAPSULES"}, {"S", "SYRUPS AND SUSPENSIONS"},
        {"F", "IV FLUIDS"},  {"O", "OINTMENTS AND CREAMS"}, {"M", "MEDICAL SUPPLIES"}};
    for (const auto& [id, name] : kinds) {
      // A classification is inserted only when its ID is missing, so rerunning keeps the existing
      // names.
      if (!conn_
               .Execute(QStringLiteral("SELECT 1 FROM INVENTORY..tbInvClassification WHERE ClassificationID = ?"),
                        {QString::fromLatin1(id)})
               ->Eof())
        continue;
      conn_.Execute(QStringLiteral("INSERT INTO INVENTORY..tbInvClassification (ClassificationID, Classification) "
                                   "VALUES (?, ?)"),
                    {QString::fromLatin1(id), QString::fromLatin1(name)});
    }
  }

  // Rows go in batches: one statement per hundred rows keeps a large station quick to make.
  void insertBatch(const QString& head, int columns, QVariantList& values) {
    if (values.isEmpty()) return;
    // values must hold whole rows: its size is a multiple of columns.
    const int rows = int(values.size()) / columns;
    // One row's placeholders, for example "(?, ?, ?)" for three columns.
    QString marks = QStringLiteral("(?") + QStringLiteral(", ?").repeated(columns - 1) + QLatin1Char(')');
    QStringList all(rows, marks);
    // All rows go in one statement, their values flattened in row order; values is emptied for the
    // next batch.
    conn_.Execute(head + all.join(QStringLiteral(", ")), values);
    values.clear();
  }

  void catalogue() {
    // One generic per ten items, at least one: 25 items give 2 generics.
    const int generics = std::max(1, o_.items / 10);
    QVariantList batch;
    const QString genericHead = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID, Inactive) VALUES ");
    for (int g = 0; g < generics; ++g) {
      // Generic IDs are "8" and five digits: g 0 gives "800001".
      batch << QStringLiteral("8%1").arg(g + 1, 5, 10, QLatin1Char('0'))
            << QStringLiteral("%1INE %2").arg(QString::fromLatin1(pick(kMedicineStems))).arg(g + 1)
            << QString::fromLatin1(pick(kClassificationIds)) << 0;
      // 400 values of four columns is 100 rows per statement.
      if (batch.size() >= 400) insertBatch(genericHead, 4, batch);
    }
    insertBatch(genericHead, 4, batch);

    const QString itemHead = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, GenericID, ClassificationID, ItemType, "
        "Inactive, SellingPriceIn, SellingPriceOut, RateA, RateD) VALUES ");
    const QString stockHead = QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES ");
    QVariantList stock;
    for (int i = 0; i < o_.items; ++i) {
      // Item IDs count up from 1001, padded to six digits: "001001".
      const QString id = QStringLiteral("%1").arg(1001 + i, 6, 10, QLatin1Char('0'));
      const bool supply = chance(0.3);
      // Price from 5 to 2004, plus 0 to 99 cents.
      const double price = double(5 + below(2000)) + below(100) / 100.0;
      QString name, description;
      QVariant generic, classification;
      if (supply) {
        name = QString::fromLatin1(pick(kSupplyStems)) + QStringLiteral(" %1").arg(i + 1);
        description = QString::fromLatin1(pick(kSupplySizes));
        classification = QStringLiteral("M");
      } else {
        name = QString::fromLatin1(pick(kMedicineStems)) + QStringLiteral(" %1").arg(i + 1);
        description = QString::fromLatin1(pick(kMedicineForms));
        // Points at one of the generics made above, so the GenericID exists; supplies leave
        // GenericID and keep classification M.
        generic = QStringLiteral("8%1").arg(below(generics) + 1, 5, 10, QLatin1Char('0'));
        classification = QString::fromLatin1(pick(kClassificationIds));
      }
      // Eleven values per row in itemHead's column order: about 3% of items are inactive,
      // SellingPriceOut is 95% of the price, and RateA at 110% and RateD at 125% each appear on
      // about one item in five, otherwise null.
      batch << id << name << description << generic << classification
            << (supply ? QStringLiteral("S") : QStringLiteral("M")) << (chance(0.03) ? 1 : 0) << price << price * 0.95
            << (chance(0.2) ? QVariant(price * 1.1) : QVariant())
            << (chance(0.2) ? QVariant(price * 1.25) : QVariant());
      // Items and stock are flushed separately, each at 100 rows; the remainders go after the
      // loop.
      if (batch.size() >= 1100) insertBatch(itemHead, 11, batch);
      // Supplies are stocked at "21", medicines at "20", with 0 to 599 on hand.
      stock << id << (supply ? QStringLiteral("21") : QStringLiteral("20")) << double(below(600));
      if (stock.size() >= 300) insertBatch(stockHead, 3, stock);
      made_.items << id;
      items_.push_back({id, supply, price});
    }
    insertBatch(itemHead, 11, batch);
    insertBatch(stockHead, 3, stock);
  }

  void stockCard() {
    // Admissions and visits are drawn from alike; nothing is written when there are no stays or no
    // items.
    QStringList stays = made_.admissions + made_.outpatients;
    if (stays.isEmpty() || items_.isEmpty()) return;
    const QDateTime now = (o_.now.isValid() ? o_.now : engine::Clock::now());
    const QString head = QStringLiteral(
        "INSERT INTO INVENTORY..tbInvStockcard (HospNum, IDNum, ItemId, TransDate, Refnum, Quantity, QtyIssued, "
        "Amount, UserID, LocationID, RevenueID, TransType, PatientType, CreditMemoNum, Encoder) VALUES ");
    QVariantList batch;
    int lines = 0;
    int slipNumber = 0;
    int memo = 0;
    QHash<QString, QString> patientOf;
    while (lines < o_.stockCardLines) {
      const QString stay = stays[below(int(stays.size()))];
      // HospNum is looked up once per stay and cached; stays ending in B are read from
      // tbOutPatient, and a stay with no row gets an empty HospNum.
      if (!patientOf.contains(stay)) {
        const bool visit = stay.endsWith(QLatin1Char('B'));
        auto rs = conn_.Execute(visit ? QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?")
                                      : QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                                {stay});
        patientOf.insert(stay, rs->Eof() ? QString() : rs->value(QStringLiteral("HospNum")).toString());
      }
      const bool supplies = chance(0.3);
      const QString location = supplies ? QStringLiteral("21") : QStringLiteral("20");
      // Slip numbers count up across all slips, seven digits after PG for pharmacy or CG for
      // supplies: "PG0000001", then "CG0000002" if the next is a supply slip.
      const QString slip = QStringLiteral("%1%2")
                               .arg(supplies ? QStringLiteral("CG") : QStringLiteral("PG"))
                               .arg(++slipNumber, 7, 10, QLatin1Char('0'));
      // Issued between 60 minutes and 20 days 59 minutes before now, in whole minutes.
      const QDateTime issued = now.addSecs(-qint64(below(20 * 24 * 60) + 60) * 60);
      const QString patientType = stay.endsWith(QLatin1Char('B')) ? QStringLiteral("O") : QStringLiteral("I");
      // A slip has 1 to 8 issue lines, fewer when the line limit is reached.
      const int count = 1 + below(8);
      for (int k = 0; k < count && lines < o_.stockCardLines; ++k) {
        const Item* item = nullptr;
        // Up to 20 draws look for an item of the slip's kind; failing that any item is taken, so
        // with few items of one kind a slip can carry the other kind.
        for (int tries = 0; tries < 20 && !item; ++tries) {
          const Item& candidate = items_[below(int(items_.size()))];
          if (candidate.supply == supplies) item = &candidate;
        }
        if (!item) item = &items_[below(int(items_.size()))];
        const int quantity = 1 + below(10);
        const QString revenue = supplies ? QStringLiteral("CS") : QStringLiteral("PH");
        // Fifteen values in head's column order: the issued quantity, QtyIssued 0, the amount at
        // the item price, user and encoder 1001, and null TransType and CreditMemoNum.
        batch << patientOf.value(stay) << stay << item->id << engine::StoreDateTime(issued) << slip << double(quantity)
              << 0.0 << quantity * item->price << QStringLiteral("1001") << location << revenue << QVariant()
              << patientType << QVariant() << QStringLiteral("1001");
        ++lines;
        const bool returned = chance(0.08);
        // About 8% of lines are partly or wholly returned, and about 2% of the rest reversed in
        // full.
        const bool reversed = !returned && chance(0.02);
        // The follow-up line is written only while under the limit, so exactly stockCardLines
        // lines result.
        if ((returned || reversed) && lines < o_.stockCardLines) {
          // A return gives back 1 to quantity units, a reversal all of them.
          const int back = returned ? 1 + below(quantity) : quantity;
          const QString returnRevenue = supplies ? QStringLiteral("CC") : QStringLiteral("PC");
          // The follow-up is an hour after the issue on the same slip, with negative quantity and
          // amount. A return carries QtyIssued equal to the issued quantity, revenue CC or PC,
          // type C and the next credit memo ("CG000001", "CG000002"); a reversal keeps the
          // revenue, with QtyIssued 0, type D and no memo.
          batch << patientOf.value(stay) << stay << item->id << engine::StoreDateTime(issued.addSecs(3600)) << slip
                << -double(back) << (returned ? double(quantity) : 0.0) << -back * item->price << QStringLiteral("1001")
                << location << (returned ? returnRevenue : revenue)
                << (returned ? QStringLiteral("C") : QStringLiteral("D")) << patientType
                << (returned ? QVariant(QStringLiteral("CG%1").arg(++memo, 6, 10, QLatin1Char('0'))) : QVariant())
                << QStringLiteral("1001");
          ++lines;
        }
        // A pass adds one or two rows, so a batch holds 100 or 101 rows when flushed.
        if (batch.size() >= 1500) insertBatch(head, 15, batch);
      }
    }
    insertBatch(head, 15, batch);
  }

  ado::Connection& conn_;
  const GeneratorOptions& o_;
  GeneratedStation& made_;
  QRandomGenerator rnd_;
  QVector<Item> items_;
};

}  // namespace

void GenerateInventory(ado::Connection& conn, const GeneratorOptions& options, GeneratedStation& made) {
  InventoryGenerator(conn, options, made).run();
}

}  // namespace server
