/*
 * Builds a logged-in station with a fixed clock and rows of the tests' own: two generics, five
 * items, their stock, two rooms, two patients, two admissions and an outpatient visit. SetUp
 * inserts these through exec, item and stock, connects the drug component only after they exist,
 * and then clears the log so each test sees only what it does itself. onHand reads stock back to
 * compare with what SetUp set. charge and giveBack return the positional value lists a posting and
 * a return carry, so tests can post them without opening the windows. TearDown withdraws the
 * published connection before the logged-in base ends.
 */
#pragma once
// A logged-in station with a small catalogue, rooms and patients of the
// tests' own (codes starting "07", numbers starting "T"), so the demo rows may
// change freely, and the stock card values the charge and return windows send.

#include <QDateTime>

#include "components/connected.h"
#include "components/drugdata.h"
#include "platform/engine/engine.h"
#include "support/windows.h"

namespace inventorytest {

class InventoryTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    // A fixed clock puts the admissions inserted below before "now", and the posting times in
    // charge and giveBack later on the same day.
    engine::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
    components::PublishConnection(conn);
    exec(
        QStringLiteral("INSERT INTO INVENTORY..tbInvGeneric (GenericID, GenericName, ClassificationID, Inactive) "
                       "VALUES ('970001', 'TESTAMINOPHEN', 'T', 0), ('970002', 'TESTOMYCIN', 'I', 0)"));
    // Arguments: id, name, description, generic, class, type, inactive, in and out prices, RateA,
    // RateD. Only 070001 has rates; AB0701 has a letter code, 070002 is inactive, 070003 has no
    // generic, and 070004 has no stock.
    item("070001", "TESTADOL", "500 MG TABLET", "970001", "T", "M", false, 10, 9, 11, 14);
    item("AB0701", "LETTERCODE", "1 G VIAL", "970002", "I", "M", false, 1250.5, 1200, 0, 0);
    item("070002", "OLDADOL", "250 MG TABLET", "970001", "T", "M", true, 4, 3.5, 0, 0);
    item("070003", "TEST GAUZE", "4 X 4 STERILE", "", "M", "S", false, 45, 42, 0, 0);
    item("070004", "EMPTYCILLIN", "500 MG CAPSULE", "970002", "I", "M", false, 20, 19, 0, 0);
    // Stock is per item and location: 070003 is stocked only at 21, and 070004 stands at zero at
    // 20.
    stock("070001", "20", 50);
    stock("AB0701", "20", 12);
    stock("070002", "20", 5);
    stock("070003", "21", 30);
    stock("070004", "20", 0);

    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                       "Status) VALUES ('T-D1', 'D', 'RR', 6500, 1, 1, 'A'), ('T-X1', 'X', 'RR', 900, 1, 1, 'A')"));
    // The doubled quote in 'O''BRIEN' is how SQL writes one apostrophe inside a literal.
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate) "
                       "VALUES ('T90001', 'DELA PAZ', 'ROSALINDA', 'CRUZ', 'F', '1971-02-10 00:00:00'), "
                       "('T90002', 'O''BRIEN', 'MARK', '', 'M', '1990-07-01 00:00:00')"));
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, RoomID, AttendingDr1) "
                       "VALUES ('T7001', 'T90001', '2026-05-02 08:00:00', 'T-D1', 'D0001'), "
                       "('T7002', 'T90002', '2026-05-03 09:00:00', 'T-X1', NULL)"));
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, Doctor1, PatientType) "
                       "VALUES ('T7003B', 'T90002', '2026-05-04 07:30:00', 'D0002', 'E')"));
    drug.InitConnect(conn->ConnectionString);
    // Clearing the log after setup keeps the inserts above out of what the tests check.
    clearLog();
  }
  void TearDown() override {
    components::WithdrawConnections();
    LoggedInTest::TearDown();
  }

  // Values are bound to the "?" placeholders in order.
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  // An empty generic is stored as NULL, inactive as 1 or 0, and a rate of 0 or less as NULL; so
  // 070001 gets RateA 11 and RateD 14, while the other items leave both NULL.
  void item(const char* id, const char* name, const char* description, const char* generic, const char* cls,
            const char* type, bool inactive, double in, double out, double rateA, double rateD) {
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, DrugName, Description, GenericID, "
                        "ClassificationID, ItemType, Inactive, SellingPriceIn, SellingPriceOut, RateA, RateD) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {QString::fromLatin1(id), QString::fromLatin1(name), QString::fromLatin1(description),
          *generic ? QVariant(QString::fromLatin1(generic)) : QVariant(), QString::fromLatin1(cls),
          QString::fromLatin1(type), inactive ? 1 : 0, in, out, rateA > 0 ? QVariant(rateA) : QVariant(),
          rateD > 0 ? QVariant(rateD) : QVariant()});
  }
  void stock(const char* id, const char* location, double onHand) {
    exec(QStringLiteral("INSERT INTO INVENTORY..tbInvStock (ItemID, LocationID, OnHand) VALUES (?, ?, ?)"),
         {QString::fromLatin1(id), QString::fromLatin1(location), onHand});
  }
  // The current stock of one item at one location, for comparison with the amounts set in SetUp
  // after a posting or a return.
  double onHand(const QString& id, const QString& location) {
    return scalar(QStringLiteral("SELECT OnHand FROM INVENTORY..tbInvStock WHERE ItemID = '%1' AND LocationID = '%2'")
                      .arg(id, location))
        .toDouble();
  }

  // The 26 values a charge posting sends (a reversal: "D" and the quantity and amount negated).
  static QVariantList charge(const QString& admission, const QString& code, const QString& slip, double quantity,
                             double amount, const QString& location, const QString& kind = QString()) {
    // The revenue code depends on the location: 21 gives "CS", anything else, such as 20, gives
    // "PH". The same code fills both of its slots.
    const QString revenue = location == QLatin1String("21") ? QStringLiteral("CS") : QStringLiteral("PH");
    // Patient T90001, user 1001, room T-D1 and the posting time are fixed; an empty kind is sent
    // as NULL, and a reversal passes "D" with negated amounts.
    return {QStringLiteral("T90001"),
            admission,
            code,
            QStringLiteral("05/04/2026 10:15:00 AM"),
            slip,
            quantity,
            0,
            amount,
            QStringLiteral("1001"),
            QString(),
            QString(),
            location,
            QString(),
            QStringLiteral("T-D1"),
            1,
            revenue,
            revenue,
            QVariant(),
            kind.isEmpty() ? QVariant() : QVariant(kind),
            QVariant(),
            QVariant(),
            QStringLiteral("I"),
            QVariant(),
            QVariant(),
            QVariant(),
            0};
  }
  // The 28 values the returns window sends for one returned row.
  static QVariantList giveBack(const QString& admission, const QString& code, const QString& slip, double returned,
                               double issued, double amount, const QString& location, const QString& memo,
                               const QString& user = QStringLiteral("2001")) {
    // The credit code follows the same rule as in charge: "CC" at 21, otherwise "PC".
    const QString credit = location == QLatin1String("21") ? QStringLiteral("CC") : QStringLiteral("PC");
    // The user fills both the 9th and the last value; "C" marks the row as a return, and the memo
    // is passed through unchanged.
    return {QStringLiteral("T90001"),
            admission,
            code,
            QStringLiteral("05/04/2026 11:00:00"),
            slip,
            returned,
            issued,
            amount,
            user,
            QString(),
            QStringLiteral("DR. REYES"),
            location,
            QString(),
            QStringLiteral("T-D1"),
            1,
            credit,
            credit,
            QVariant(),
            QStringLiteral("C"),
            QVariant(),
            QVariant(),
            QVariant(),
            QVariant(),
            2,
            memo,
            0,
            QVariant(),
            user};
  }

  // Connected in SetUp, once the test rows exist.
  DrugComponent drug;
};

}  // namespace inventorytest
