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

// What a write or a call came to, with nothing of it kept: "kept " and what
// `run` gives (read inside the transaction it ran in), or the error's kind
// and the server's message without the statement.
QString Outcome(ado::Connection& conn, const std::function<QString()>& run) {
  conn.BeginTrans();
  QString result;
  try {
    result = QStringLiteral("kept ") + run();
  } catch (const ado::Error& e) {
    result = QStringLiteral("%1: %2")
                 .arg(int(e.kind()))
                 .arg(e.message().section(QStringLiteral(" in the statement: "), 0, 0));
  }
  conn.RollbackTrans();
  return result;
}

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
    return Outcome(*conn, [&] {
      write();
      return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = (SELECT max(rowid) FROM %2)").arg(column, table))
          .toString();
    });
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

class ProcedureIntegers : public testsupport::StationTest {};

// An integer argument (a mode, a kind, a category, a package set, the number
// of a row) is read as an int column reads a text written into it, and a
// flag as a bit column reads it: a text the column takes is the number it
// keeps (' 1', '+1', '01', a blank 0), and one it refuses ('1.0', '1e0',
// '1abc', '0x1', past an int) is refused in its words and picks nothing.
// So each call with a text comes out as the same call with the number a
// plain INSERT into such a column keeps of it (the rows it returns, what it
// writes), or as that INSERT's refusal, and nothing of it is kept.
TEST_F(ProcedureIntegers, ATextIsTakenAsAnIntColumnTakesIt) {
  conn->Execute("CREATE TABLE STATION..tbTaken (Whole INT, Flag BIT)");
  // Rows the writing procedures name, as the demo station holds them.
  const QString line = scalar(
                           "SELECT min(LineID) FROM STATION..tbRRAssessment "
                           "WHERE IDNum = '900103' AND ifnull(AssessmentStatus, '') = ''")
                           .toString();
  const QString note = scalar("SELECT min(TransNum) FROM STATION..tbNurseNotes").toString();
  const QString operation =
      scalar("SELECT min(RequestNum) FROM SCHEDULE..tbORScheduleRequest WHERE IDNum = '900101' AND Status = 'Pending'")
          .toString();
  const QString dialysis =
      scalar("SELECT min(RequestNum) FROM HEMODIALYSIS..tbHemo_Communication WHERE ifnull(recordstatus, '') = ''")
          .toString();
  ASSERT_FALSE(line.isEmpty() || note.isEmpty() || operation.isEmpty() || dialysis.isEmpty());
  const QString when = QStringLiteral("05/13/2014 10:00:00 AM");
  struct Argument {
    const char* name;                                     // the procedure
    QString number;                                       // the number it means
    bool flag;                                            // a flag (a bit column's reading) or an int
    std::function<QVariantList(const QVariant&)> values;  // the call's values with the argument in its place
    QString state;     // what the call writes, read back; empty for a call that returns rows
    bool blankIsNone;  // a blank is no choice, not 0
  };
  const Argument arguments[] = {
      {"STATION..GetRequestByRevenueID", "1", false,
       [](const QVariant& v) {
         return QVariantList{"PH", "900102", v, "TDEMO0001"};
       }},
      {"STATION..sp_Nurse_Get_CMRemarks", "10", false, [](const QVariant& v) { return QVariantList{v}; }},
      {"STATION..sp_Get_AdmPackages", "13", false, [](const QVariant& v) { return QVariantList{v}; }},
      {"STATION..sp_Get_ADMPackage_Items", "13", false,
       [](const QVariant& v) {
         return QVariantList{"RRP01", v};
       }},
      {"INVENTORY..Drug_ListPostedDrugs", "2", false,
       [](const QVariant& v) {
         return QVariantList{"900102", v, "", ""};
       }},
      {"STATION..Get_LaboratoryRequests", "0", false,
       [](const QVariant& v) {
         return QVariantList{"900104", "RR", "", v};
       }},
      {"STATION..Nurse_ConfinementResults", "1", false,
       [](const QVariant& v) {
         return QVariantList{"900101", v};
       }},
      {"RADIOLOGY..Nurse_RadiologyResults", "1", false,
       [](const QVariant& v) {
         return QVariantList{"900101", v};
       }},
      {"STATION..sp_Nurse_Get_Assess_ClinicalDeparment", "1", false,
       [](const QVariant& v) {
         return QVariantList{"900101", v};
       }},
      {"INVENTORY..Drug_ListItems", "1", true,
       [](const QVariant& v) {
         return QVariantList{"para", "", "M", v, 0};
       }},
      {"INVENTORY..Drug_ListItems", "1", true,
       [](const QVariant& v) {
         return QVariantList{"a", "", "M", 0, v};
       }},
      {"STATION..Nurse_PostedItemsReport", "1", true,
       [](const QVariant& v) {
         return QVariantList{"900102", "20", v};
       }},
      {"STATION..Nurse_StationIncomeSummary", "1", true,
       [](const QVariant& v) {
         return QVariantList{"01/01/2000", "12/31/2099", "RR", v};
       }},
      {"STATION..sp_Nurse_Revoke_Assessment", line, false,
       [](const QVariant& v) {
         return QVariantList{"900103", v, "2001", "WRONG ITEM"};
       },
       "SELECT group_concat(LineID || ':' || ifnull(AssessmentStatus, '')) FROM STATION..tbRRAssessment"},
      {"STATION..sp_Nurse_Update_NurseNotes_New", note, false,
       [when](const QVariant& v) {
         return QVariantList{"AM", when, "CORRECTED", v};
       },
       "SELECT group_concat(TransNum) FROM STATION..tbNurseNotes WHERE Notes = 'CORRECTED'"},
      {"SCHEDULE..sp_Revoke_ORSchedule_Request", operation, false,
       [](const QVariant& v) {
         return QVariantList{v, "900101", "2001"};
       },
       "SELECT group_concat(RequestNum || ':' || Status) FROM SCHEDULE..tbORScheduleRequest"},
      {"HEMODIALYSIS..sp_Revoke_Hemodialysis_Request", dialysis, false,
       [](const QVariant& v) { return QVariantList{v}; },
       "SELECT group_concat(RequestNum || ':' || recordstatus) FROM HEMODIALYSIS..tbHemo_Communication"},
      {"HEMODIALYSIS..sp_Save_Hemodialysis_Request", "2", false,
       [when](const QVariant& v) {
         return QVariantList{"900002", "900102", when,  "RR", "RR-02", "P", when, "4 HOURS", v,  "FX60",
                             "D0001",  "",       "CKD", "0",  "",      "",  "",   "0",       "I"};
       },
       "SELECT group_concat(AccessType) FROM HEMODIALYSIS..tbHemo_Communication WHERE idnum = '900102'", true},
  };
  // What a call, or the plain INSERT, came to: the rows it returned and what
  // it wrote, or its refusal.
  const auto outcome = [this](const std::function<ado::RecordsetPtr()>& run, const QString& state) {
    return Outcome(*conn, [&] {
      const ado::RecordsetPtr rs = run();
      QStringList rows;
      if (rs && rs->State() == ado::adStateOpen) {
        const ado::ResultSetPtr& data = rs->data();
        for (int r = 0; data && r < data->rowCount; ++r) {
          QStringList cells;
          for (int c = 0; c < data->columnCount(); ++c) cells << data->at(r, c).toString();
          rows << cells.join(QLatin1Char('|'));
        }
      }
      if (!state.isEmpty()) rows << scalar(state).toString();
      return rows.join(QLatin1Char(';'));
    });
  };
  int refused = 0;
  for (const Argument& a : arguments) {
    const auto call = [&](const QVariant& v) {
      return outcome([&] { return conn->Execute(ado::ProcCall(QString::fromLatin1(a.name), a.values(v))); }, a.state);
    };
    const QString meant = call(a.number.toLongLong());
    EXPECT_TRUE(meant.startsWith("kept ") && meant != "kept ") << a.name << ": " << meant.toStdString();
    const QString n = a.number;
    QStringList texts{n + ".0", n + "e0",    n + "abc", " " + n + " ", "+" + n, "0" + n,
                      "0x" + n, n + " " + n, "-" + n,   "2147483648",  ""};
    if (a.flag)
      texts << "true"
            << "false";
    if (a.blankIsNone) texts.removeAll(QString());
    const QString column = a.flag ? QStringLiteral("Flag") : QStringLiteral("Whole");
    for (const QString& text : texts) {
      SCOPED_TRACE(std::string(a.name) + " '" + text.toStdString() + "'");
      const QString written = outcome(
          [&] {
            conn->Execute(
                QStringLiteral("INSERT INTO STATION..tbTaken (%1) VALUES (%2)").arg(column, ado::Quote(text)));
            return conn->Execute(QStringLiteral("SELECT CAST(%1 AS INT) FROM STATION..tbTaken").arg(column));
          },
          {});
      if (written.startsWith("kept ")) {
        EXPECT_EQ(call(text), call(written.mid(5).toLongLong()));
      } else {
        EXPECT_EQ(call(text), written);
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 100);
  // The list of one transaction's items that junk sent as the mode used to pick.
  EXPECT_EQ(outcome([&] { return conn->Execute("STATION..GetRequestByRevenueID 'PH','900102', '1.0'"); }, {}),
            QString::number(int(ado::ErrorKind::Conversion)) +
                ": Conversion failed when converting the varchar value '1.0' to data type int.");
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
