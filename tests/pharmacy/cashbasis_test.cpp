// Billing places the patient's account under cash basis, or tags an
// out-patient visit OPD Cash, while the nurse types her code. Each window that
// puts charges or requests on the account asks again, inside its save, the
// chart's gate that let it open: the save refuses by name, writes nothing and
// keeps her lines; where the gate that opened the window lets the cash basis
// through, the save goes through as well.

#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "chargeentry/chargeentrygrid.h"
#include "charges/frmCharge.h"
#include "charges/register.h"
#include "chart/actions.h"
#include "entry_driver.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy_fixture.h"

namespace cashbasis_test {
namespace {

using forms::vbInformation;
using forms::vbYes;

class CashBasisTest : public pharmacytest::PharmacyTest, public pharmacytest::EntryDriver<frmCSREntry> {
 protected:
  void SetUp() override {
    PharmacyTest::SetUp();
    charges::RegisterWindows();
    setHospital(QStringLiteral("IsPrintChargeSlip"), 0);
    setHospital(QStringLiteral("isstat"), 0);
  }
  void TearDown() override {
    closeAll();
    PharmacyTest::TearDown();
  }
  void closeAll() {
    forms::Form<frmCharge>::unload();
    forms::Form<frmPHEntry>::unload();
    forms::Form<frmCSREntry>::unload();
    forms::FlushUnloaded();
  }
  // What the windows of a stay have written: its bill lines and its request lines of this test.
  int written(const QString& stay) {
    const QString bill = stay.endsWith(QLatin1Char('B')) ? QStringLiteral("BILLING..tbBillOPDailyOut")
                                                         : QStringLiteral("BILLING..tbBillDailyBill");
    return text(QStringLiteral("SELECT count(*) FROM %1 WHERE IDNum = ?").arg(bill), {stay}).toInt() +
           text(QStringLiteral("SELECT count(*) FROM STATION..tbNurseCommunicationFile WHERE IDNum = ? AND "
                               "Requestnum NOT LIKE 'PHDEMO%'"),
                {stay})
               .toInt();
  }
};

enum class Way { PostCharges, MedicinesByF6, MedicinesFromTheMenu, Supplies };

// The code on the first line of a window's entry grid; empty when the window is closed.
template <class Window>
QString codeIn(int column) {
  Window* w = forms::Form<Window>::loaded();
  return w ? w->mshflexEntry->TextMatrix(1, column) : QString();
}

TEST_F(CashBasisTest, ACashBasisPlacedWhileTheNurseValidatesRefusesTheSaveOfItsWindowByName) {
  const QString charges = QStringLiteral(" while these charges were being entered. Nothing was saved.");
  const QString requests = QStringLiteral(" while these requests were being entered. Nothing was saved.");
  const QString placed = QStringLiteral("Billing placed the patient's account under cash basis for ");
  const QString opdCash = QStringLiteral("Billing tagged the patient's OPD registration as OPD Cash");
  struct Case {
    const char* name;
    Way way;
    const char* stay;
    bool personal;  // RRAllowRequestPersonalPx
    const char* write;
    QString refusal;  // empty: the save goes through
  };
  const char* const rrCash = "UPDATE PATIENT_DATA..tbPatient2 SET OkeyRR = 0 WHERE IDNum = '900101'";
  const char* const phCash = "UPDATE PATIENT_DATA..tbPatient2 SET OkeyPH = NULL WHERE IDNum = '900101'";
  const char* const csCash = "UPDATE PATIENT_DATA..tbPatient2 SET OkeyCS = 0 WHERE IDNum = '900101'";
  const char* const tagged = "UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'A' WHERE IDNum = '900204B'";
  const Case cases[] = {
      {"recovery room", Way::PostCharges, "900101", false, rrCash,
       placed + QStringLiteral("Recovery Room Charges") + charges},
      {"OPD cash, charges", Way::PostCharges, "900204B", false, tagged, opdCash + charges},
      {"pharmacy", Way::MedicinesByF6, "900101", false, phCash, placed + QStringLiteral("Pharmacy Charges") + requests},
      {"the pharmacy menu does not", Way::MedicinesFromTheMenu, "900101", true, phCash,
       placed + QStringLiteral("Pharmacy Charges") + requests},
      {"central supply", Way::Supplies, "900101", false, csCash,
       placed + QStringLiteral("Central Supply Charges") + requests},
      {"OPD cash, supplies", Way::Supplies, "900204B", false, tagged, opdCash + requests},
      // Last: the line it saves would be pending for the cases after it.
      {"F6 lets a personal patient through", Way::MedicinesByF6, "900101", true, phCash, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyRR = 1, OkeyPH = 1, OkeyCS = 1 WHERE IDNum = "
                       "'900101'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET RateType = 'H' WHERE IDNum = '900204B'"));
    setFlag(QStringLiteral("RRAllowRequestPersonalPx"), c.personal);
    const QString stay = QString::fromLatin1(c.stay);
    const int before = written(stay);
    frmFinal& chart = open(stay);
    chartWindow = &chart;

    // The window opened as its gate opens it, one line entered.
    std::function<void()> save;
    std::function<QString()> firstCode;
    switch (c.way) {
      case Way::PostCharges: {
        chart::PostCharges(chart);
        frmCharge* w = forms::Form<frmCharge>::loaded();
        ASSERT_NE(w, nullptr);
        w->show();
        charges::ChargeEntryGrid& e = w->Entry();
        e.InitEntryGrid();
        w->mshflexEntry->setRows(3);
        w->mshflexEntry->setTextMatrix(1, charges::col::Number, QStringLiteral("1"));
        const QStringList cells{QStringLiteral("RR"),
                                QStringLiteral("RR03"),
                                QStringLiteral("RECOVERY ROOM USE"),
                                QStringLiteral("1"),
                                QStringLiteral("150"),
                                QStringLiteral("150"),
                                QString()};
        for (int col = charges::col::Dept; col <= charges::col::Location; ++col) e.SetCell(1, col, cells[col - 1]);
        e.SetCell(1, charges::col::ItemRate, QStringLiteral("150"));
        w->mshflexEntry->setTextMatrix(2, charges::col::Number, QStringLiteral("2"));
        expect(QStringLiteral("Please verify that the item(s) entered are true and correct. Especially the Department "
                              "Code and the Item Code of the Procedure/Item.\n\rDo you want to proceed in saving this "
                              "charge(s)?"),
               vbInformation, vbYes, QStringLiteral("Important Message"));
        save = [w] { w->Command1(0)->click(); };
        firstCode = [] { return codeIn<frmCharge>(charges::col::Code); };
        break;
      }
      case Way::MedicinesByF6:
      case Way::MedicinesFromTheMenu: {
        frmPHEntry& w = forms::Form<frmPHEntry>::instance();
        w.Load(chart, c.way == Way::MedicinesByF6 ? chart::MedicineRequestWay::ChartKey
                                                  : chart::MedicineRequestWay::PharmacyMenu);
        w.show();
        for (const char* typed : {"101", "TID", "3", "", "N"}) enter(QLatin1String(typed));
        doctorAnswers();
        save = [&w] { w.cmdMedOption[0]->click(); };
        firstCode = [] { return codeIn<frmPHEntry>(1); };
        break;
      }
      case Way::Supplies: {
        frmCSREntry& w = forms::Form<frmCSREntry>::instance();
        w.Load(chart);
        w.show();
        for (const char* typed : {"501", "2", "", "N"}) type(QLatin1String(typed));
        doctorAnswers();
        save = [&w] { w.cmdMedOption[0]->click(); };
        firstCode = [] { return codeIn<frmCSREntry>(1); };
        break;
      }
    }
    validateWhileAnotherWorkstationWrites(QStringLiteral("1001"), QStringLiteral("nurse"),
                                          QString::fromLatin1(c.write));
    if (!c.refusal.isEmpty()) expect(c.refusal, vbInformation);
    save();
    EXPECT_TRUE(script().verifyDone());
    if (c.refusal.isEmpty()) {
      EXPECT_EQ(written(stay), before + 1);
    } else {
      EXPECT_EQ(written(stay), before);
      // Her line is still there to save once billing lifts the cash basis.
      EXPECT_FALSE(firstCode().trimmed().isEmpty());
    }
    closeAll();
  }
}

}  // namespace
}  // namespace cashbasis_test
