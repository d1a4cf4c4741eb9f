// Amounts and quantities that procedures read from their values: what is no
// finite number is refused as a conversion error, however it comes (a text,
// a number written out, a bound value), and nothing of the call is kept.

#include <QStringList>
#include <functional>

#include "support/support.h"

namespace {

// Stands for the number under test in a call's values.
const QString kNumber = QStringLiteral("@number@");

struct Procedure {
  const char* name;
  std::function<QVariantList(const QVariant& amount, const QVariant& quantity)> values;
  const char* state;  // what the call writes, read back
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
     "'/' || (SELECT count(*) FROM STATION..tbRRChargePrint)"},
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
     "'/' || (SELECT total(OnHand) FROM INVENTORY..tbInvStock WHERE ItemID = '000501')"},
    {"STATION..sp_Nurse_Append_tbBillAdjustInfo",
     [](const QVariant& amount, const QVariant& quantity) {
       return QVariantList{"900105", "RR", "RR04", amount, "2001", quantity, "C100103R", "WRONG PATIENT"};
     },
     "SELECT count(*) || '/' || total(Amount) || '/' || total(Quantity) FROM BILLING..tbBillAdjustInfo"},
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

}  // namespace
