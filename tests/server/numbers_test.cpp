// Amounts and quantities that procedures read from their values: what is no
// finite number is refused as a conversion error, however it comes (a text,
// a number written out, a bound value), and nothing of the call is kept.

#include <sqlite3.h>

#include <QStringList>
#include <algorithm>
#include <functional>

#include "platform/engine/engine.h"
#include "support/support.h"

namespace {

// Stands for the number under test in a call's values.
const QString kNumber = QStringLiteral("@number@");

struct Procedure {
  const char* name;
  std::function<QVariantList(const QVariant& amount, const QVariant& quantity)> values;
  const char* state;  // what the call writes, read back
  const char* table;  // where the amount (Amount, money) and the quantity (Quantity, a float) go
};

const Procedure kProcedures[] = {
    {"STATION..Nurse_AppendCharging",
     [](const QVariant& amount, const QVariant& quantity) {
       return QVariantList{"H1",     "900105",
                           "RR04",   amount,
                           quantity, "05/13/2014 10:00:00 AM",
                           "RR",     "X",
                           "1001",   "CARDIAC MONITORING",
                           "I",      "D",
                           "",       "RR",
                           " ",      "C900001R",
                           "",       "",
                           ""};
     },
     "SELECT (SELECT count(*) || '/' || total(Amount) || '/' || total(Quantity) FROM BILLING..tbBillDailyBill) || "
     "'/' || (SELECT count(*) FROM STATION..tbRRChargePrint)",
     "BILLING..tbBillDailyBill"},
    {"INVENTORY..Drug_AppendStockCard",
     [](const QVariant& amount, const QVariant& quantity) {
       return QVariantList{"H1",       "900101", "000501", "05/13/2014 10:00:00 AM",
                           "CS999001", quantity, 0,        amount,
                           "1001",     "",       "",       "21",
                           "",         "",       "",       "CS",
                           "",         "",       "",       "",
                           "",         "",       "",       "",
                           "",         "",       "",       ""};
     },
     "SELECT (SELECT count(*) || '/' || total(Amount) || '/' || total(Quantity) FROM INVENTORY..tbInvStockcard) || "
     "'/' || (SELECT total(OnHand) FROM INVENTORY..tbInvStock WHERE ItemID = '000501')",
     "INVENTORY..tbInvStockcard"},
    {"STATION..sp_Nurse_Append_tbBillAdjustInfo",
     [](const QVariant& amount, const QVariant& quantity) {
       return QVariantList{"900105", "RR", "RR04", amount, "2001", quantity, "C100103R", "WRONG PATIENT"};
     },
     "SELECT count(*) || '/' || total(Amount) || '/' || total(Quantity) FROM BILLING..tbBillAdjustInfo",
     "BILLING..tbBillAdjustInfo"},
};

class ProcedureNumbers : public testsupport::StationTest {
 protected:
  QString state(const Procedure& p) { return scalar(QString::fromLatin1(p.state)).toString(); }
};

TEST_F(ProcedureNumbers, NoFiniteNumberIsAConversionErrorAndNothingIsKept) {
  // How the number reaches the procedure: the call's text with the
  // number's place marked, and the values bound to its markers.
  struct Form {
    const char* name;
    std::function<QPair<QString, QVariantList>(const QString& call)> send;
  };
  const auto text = [](const char* value) {
    return [value](const QString& call) {
      return qMakePair(QString(call).replace(ado::Quote(kNumber), ado::Quote(QString::fromLatin1(value))),
                       QVariantList{});
    };
  };
  const Form forms[] = {
      {"'inf'", text("inf")},
      {"'-Inf'", text("-Inf")},
      {"'NaN'", text("NaN")},
      {"'1e999'", text("1e999")},
      {"' -1E+999 '", text(" -1E+999 ")},
      {"1e999 written out",
       [](const QString& call) {
         return qMakePair(QString(call).replace(ado::Quote(kNumber), QStringLiteral("1e999")), QVariantList{});
       }},
      {"'inf' bound",
       [](const QString& call) {
         return qMakePair(QString(call).replace(ado::Quote(kNumber), QStringLiteral("?")),
                          QVariantList{QStringLiteral("inf")});
       }},
  };
  for (const Procedure& p : kProcedures) {
    const QString before = state(p);
    for (const bool amount : {true, false}) {
      const QString call =
          ado::ProcCall(QString::fromLatin1(p.name), amount ? p.values(kNumber, 2) : p.values(250, kNumber));
      for (const Form& f : forms) {
        SCOPED_TRACE(std::string(p.name) + (amount ? ", amount " : ", quantity ") + f.name);
        const auto [sql, values] = f.send(call);
        try {
          conn->Execute(sql, values);
          ADD_FAILURE() << "taken: " << sql.toStdString();
        } catch (const ado::Error& e) {
          EXPECT_EQ(e.kind(), ado::ErrorKind::Conversion) << e.message().toStdString();
        }
        EXPECT_EQ(state(p), before);
      }
    }
    // The same call with a number goes through.
    conn->Execute(
        ado::ProcCall(QString::fromLatin1(p.name), p.values(QStringLiteral("1,250.50"), QStringLiteral(" 2 "))));
    EXPECT_NE(state(p), before) << p.name;
  }
}

// An amount past what its column holds (money) is the server's overflow,
// however it reaches the procedure, and nothing of the call is kept: a bill
// line of 1e20 from a quantity typed with twenty nines is never written, nor
// one of a ten-thousandth past money's edge. (Written with an exponent, as
// text, it is no money at all: see the test below.)
TEST_F(ProcedureNumbers, AnAmountPastItsColumnIsTheServersOverflowAndNothingIsKept) {
  for (const Procedure& p : kProcedures) {
    const QString before = state(p);
    for (const QVariant& amount : {QVariant(QStringLiteral("100000000000000000000")), QVariant(1e20),
                                   QVariant(QStringLiteral("99999999999999999999")), QVariant(922337203685478.0),
                                   QVariant(QStringLiteral("922337203685477.5808"))}) {
      SCOPED_TRACE(std::string(p.name) + ", amount " + amount.toString().toStdString());
      try {
        conn->Execute(ado::ProcCall(QString::fromLatin1(p.name), p.values(amount, 2)));
        ADD_FAILURE() << "taken";
      } catch (const ado::Error& e) {
        EXPECT_EQ(e.kind(), ado::ErrorKind::Arithmetic) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith("Arithmetic overflow error converting expression to data type money."))
            << e.message().toStdString();
      }
      EXPECT_EQ(state(p), before);
    }
  }
}

// An amount or a quantity sent as text is converted to its parameter's kind
// as the column it goes to converts a text written into it: an amount as
// money (no exponent: '1e3' is no money, where '1,000' and '$5' are), a
// quantity as a float ('1e3' is one, '1,000' none). Through the procedure
// each case comes out as it does written into the column: the same number
// kept, or the same refusal in the same words, and nothing of the call kept.
TEST_F(ProcedureNumbers, ATextIsTakenAsTheColumnItGoesToTakesIt) {
  const char* const texts[] = {"1e3",
                               "1E+2",
                               " 12.5 ",
                               "1,000",
                               "$5",
                               "0x1A",
                               "inf",
                               "nan",
                               "12abc",
                               "",
                               "1.23455",
                               "922337203685477.5807",
                               "922337203685477.5808",
                               "99999999999999999999"};
  // How a write came out: the number kept in the table's newest row, or the refusal.
  const auto outcome = [this](const QString& table, const QString& column, const std::function<void()>& write) {
    conn->BeginTrans();
    QString result;
    try {
      write();
      result = QStringLiteral("kept ") +
               scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = (SELECT max(rowid) FROM %2)").arg(column, table))
                   .toString();
    } catch (const ado::Error& e) {
      result = QStringLiteral("%1: %2")
                   .arg(int(e.kind()))
                   .arg(e.message().section(QStringLiteral(" in the statement: "), 0, 0));
    }
    conn->RollbackTrans();
    return result;
  };
  for (const Procedure& p : kProcedures) {
    const QString table = QString::fromLatin1(p.table);
    const QString before = state(p);
    for (const bool amount : {true, false}) {
      const QString column = amount ? QStringLiteral("Amount") : QStringLiteral("Quantity");
      for (const char* t : texts) {
        const QString text = QString::fromLatin1(t);
        SCOPED_TRACE(std::string(p.name) + ", " + column.toStdString() + " '" + t + "'");
        const QString written = outcome(table, column, [&] {
          conn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, column, ado::Quote(text)));
        });
        const QString bound = outcome(table, column, [&] {
          conn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {text});
        });
        EXPECT_EQ(bound, written);
        const QVariantList values = amount ? p.values(text, 2) : p.values(250, text);
        EXPECT_EQ(outcome(table, column, [&] { conn->Execute(ado::ProcCall(QString::fromLatin1(p.name), values)); }),
                  written);
        EXPECT_EQ(state(p), before);
      }
    }
  }
  // The bill line of 1000 that '1e3' sent as an amount used to write.
  const QString noMoney = QString::number(int(ado::ErrorKind::Conversion)) +
                          ": Cannot convert a char value to money. The char value has incorrect syntax.";
  EXPECT_EQ(
      outcome("BILLING..tbBillDailyBill", "Amount",
              [&] { conn->Execute(ado::ProcCall("STATION..Nurse_AppendCharging", kProcedures[0].values("1e3", 2))); }),
      noMoney);
}

class StationNumberColumns : public testsupport::StationTest {};

// Every number column of every table of the station is checked as what it
// is: the least number past its kind's range is the server's overflow, as
// the statement writes it, bound, or computed when it runs; a text that is
// no number is the conversion error naming its kind; the largest number of
// the kind is taken. A column of a kind this test does not know fails it,
// so that a new kind of column comes with its case.
TEST_F(StationNumberColumns, EveryNumberColumnOfEveryTableHoldsWhatItsKindHolds) {
  struct Kind {
    const char* declared;  // the declared type
    const char* type;      // as the server's messages name it
    const char* past;      // the least number past its range ("" a float: none can be written)
    const char* largest;
  };
  const Kind kinds[] = {
      {"MONEY", "money", "922337203685478", "922337203685477"},
      {"INTEGER", "int", "2147483648", "2147483647"},
      {"INT", "int", "2147483648", "2147483647"},
      {"SMALLINT", "smallint", "32768", "32767"},
      {"BIT", "bit", "", "1"},
      {"REAL", "float", "", "1.7e308"},
  };
  const auto refusal = [this](const QString& sql, const QVariantList& values = {}) {
    try {
      conn->Execute(sql, values);
    } catch (const ado::Error& e) {
      return QString::number(int(e.kind())) + ": " + e.message().section(QStringLiteral(" in the statement: "), 0, 0);
    }
    return QStringLiteral("taken");
  };
  sqlite3* db = static_cast<engine::EmbeddedBackend*>(conn->backend())->session().handle();
  const auto rows = [db](const QByteArray& sql) {
    QList<QStringList> out;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList row;
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      out << row;
    }
    sqlite3_finalize(st);
    return out;
  };
  int checked = 0;
  for (const QStringList& table : rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '%.%'")) {
    const QString stored = table[0];
    const QString written = stored.section('.', 0, 0) + ".." + stored.section('.', 1);
    for (const QStringList& column :
         rows("SELECT name, upper(type) FROM pragma_table_info(" + ado::Quote(stored).toUtf8() + ")")) {
      const auto kind = std::find_if(std::begin(kinds), std::end(kinds),
                                     [&](const Kind& k) { return column[1] == QLatin1String(k.declared); });
      if (kind == std::end(kinds)) {
        // Text and date-time columns hold no number.
        EXPECT_TRUE(column[1].contains("TEXT") || column[1].contains("CHAR") || column[1].startsWith("DATE"))
            << stored.toStdString() << "." << column[0].toStdString() << " " << column[1].toStdString();
        continue;
      }
      SCOPED_TRACE(stored.toStdString() + "." + column[0].toStdString());
      const QString name = "[" + column[0] + "]";
      const QString set = "UPDATE " + written + " SET " + name + " = ";
      if (*kind->past) {
        const QString overflow = QStringLiteral("%1: Arithmetic overflow error converting expression to data type %2.")
                                     .arg(int(ado::ErrorKind::Arithmetic))
                                     .arg(QLatin1String(kind->type));
        EXPECT_EQ(refusal(set + kind->past), overflow);
        EXPECT_EQ(refusal(set + "?", {QString::fromLatin1(kind->past).toLongLong()}), overflow);
        EXPECT_EQ(
            refusal("INSERT INTO " + written + " (" + name + ") SELECT CASE WHEN 1 = 1 THEN " + kind->past + " END"),
            overflow);
      }
      EXPECT_TRUE(refusal(set + "'abc'").startsWith(QString::number(int(ado::ErrorKind::Conversion)) + ": "));
      EXPECT_EQ(refusal(set + kind->largest + " WHERE 1 = 0"), "taken");
      ++checked;
    }
  }
  EXPECT_GT(checked, 200);
}

}  // namespace
