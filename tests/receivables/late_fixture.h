#pragma once
// The receivable window with the charge components loaded (drug data, supply
// list, code search) and the slip templates found: the fixture of the posting
// and of the posted list. Its helpers answer the validation, read the report
// viewers on show and make a table refuse writes.

#include <QApplication>

#include "charges/charge_components.h"
#include "charges/register.h"
#include "components/connected.h"
#include "core/frmReportViewer.h"
#include "core/report.h"
#include "core/validation.h"
#include "receivables_fixture.h"

namespace receivabletest {

class LateTest : public ReceivableTest {
 protected:
  void SetUp() override {
    ReceivableTest::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
    ASSERT_TRUE(chargetest::MakeChargeComponents(conn));
    charges::RegisterWindows();
    setHospital(QStringLiteral("IsPrintChargeSlip"), 0);
    setHospital(QStringLiteral("IsShowAmount"), 1);
  }
  void TearDown() override {
    serverWell();
    closeViewers();
    components::WithdrawConnections();
    ReceivableTest::TearDown();
    modGlobals::SetProgramFolder(QString());
  }

  void setHospital(const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    modGlobals::LoadSettings();
  }
  void expect(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(text, title, icon, answer);
  }
  // The window with the patient of `admission` picked; the statement log from then on.
  frmRecievable& openFor(const QString& admission) {
    open();
    pickIntoWindow(admission);
    clearLog();
    return window();
  }
  // The next validation answered by `user` with `code` (and `reason` where one is asked), or given up.
  void validateAs(const QString& user, const QString& code, const QString& reason = QString()) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.txtRemarks->setPlainText(reason);
      d.cmdOK->click();
    });
  }
  void giveUp() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { static_cast<QDialog&>(w).reject(); });
  }
  // The statements sent whose text holds one of `names`, by name, in order.
  QStringList named(std::initializer_list<const char*> names) {
    QStringList out;
    for (const QString& s : statements())
      for (const char* name : names)
        if (s.contains(QLatin1String(name))) out << QString::fromLatin1(name);
    return out;
  }
  QString statement(const char* name) {
    for (const QString& s : statements())
      if (s.contains(QLatin1String(name))) return s;
    return QString();
  }

  void closeViewers() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<core::ReportWindow*>(w)) delete w;
  }
  // The report viewers on show: "template | caption | values" (the values joined by "|").
  QStringList shownReports() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* v = qobject_cast<core::ReportWindow*>(w);
      if (!v || !v->isVisible()) continue;
      QStringList values;
      for (const report::ParameterField& p : v->report()->ParameterFields()) values << p.value.toString();
      out << v->report()->name() + QStringLiteral(" | ") + v->windowTitle() + QStringLiteral(" | ") +
                 values.join(QLatin1Char('|'));
    }
    return out;
  }

  // Every write to `table` ("BILLING.tbBillAdjustInfo") fails with `message`;
  // the error the nurse then reads is kept in reported, with the transaction
  // level at that moment, instead of failing the test.
  void failOn(const char* table, const char* message) {
    sqlite(QStringLiteral("CREATE TEMP TRIGGER lateFail BEFORE INSERT ON \"%1\" BEGIN SELECT RAISE(FAIL, '%2'); END")
               .arg(QLatin1String(table), QLatin1String(message)));
    script().setFailureHook([this](const QString& failure) {
      reported = failure;
      levelWhenReported = conn->TransactionLevel();
    });
  }
  void serverWell() {
    sqlite(QStringLiteral("DROP TRIGGER IF EXISTS temp.lateFail"));
    script().setFailureHook({});
  }
  QString reported;
  int levelWhenReported = -1;

 private:
  void sqlite(const QString& sql) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql.toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
  }
};

}  // namespace receivabletest
