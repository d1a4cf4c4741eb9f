#pragma once
// A logged-in station with the chart opened the way the patient list opens it.

#include <sqlite3.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "chart/frmFinal.h"
#include "chart/openchart.h"
#include "chart/statement.h"
#include "components/patientsearch.h"
#include "core/frmReportViewer.h"
#include "core/lookups_account.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/validation.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/forms.h"
#include "support/windows.h"

namespace charttest {

// The patient as the patient list leaves it after a click on its row: the
// shared state, the patient search component and the chart's first-visit flags.
inline void SelectPatient(ado::Connection& conn, const QString& admission, const QString& hospitalNumber = QString()) {
  const bool visit = admission.endsWith(QLatin1Char('B'), Qt::CaseInsensitive);
  auto text = [&conn](const QString& sql, const QVariantList& values) {
    auto rs = conn.Execute(sql, values);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
  };
  modGlobals::IDNum = admission;
  modGlobals::HospNum =
      hospitalNumber.isEmpty()
          ? text(visit ? QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IDNum = ?")
                       : QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                 {admission})
          : hospitalNumber;
  modGlobals::PatientType = visit ? QStringLiteral("O") : QStringLiteral("I");
  modGlobals::Guarantor = QStringLiteral("PERSONAL");
  PatientSearchComponent& search = core::SharedPatientSearch();
  search.ValidatePatient(modGlobals::HospNum);
  if (visit)
    search.PatientClass.clsOutPatient.OpenOutPatient(admission, modGlobals::HospNum);
  else
    search.ValidateAdmission(admission);
  for (bool* flag : {&modGlobals::ResultTabFirstVisitXray, &modGlobals::ResultTabFirstVisitUltrasound,
                     &modGlobals::ResultTabFirstVisitCT, &modGlobals::ResultTabFirstVisitLab,
                     &modGlobals::ResultTabFirstVisitHeart, &modGlobals::ResultTabFirstVisitPT,
                     &modGlobals::ResultTabFirstVisitNuclear, &modGlobals::ResultTabFirstVisitPulmonary,
                     &modGlobals::ResultTabFirstVisitNeuro, &modGlobals::ResultTabFirstVisitSummary})
    *flag = true;
}

class ChartTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
  }
  void TearDown() override {
    closeViewers();
    LoggedInTest::TearDown();
    modGlobals::SetProgramFolder(QString());
  }

  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  QString text(const QString& sql, const QVariantList& values = {}) {
    auto rs = conn->Execute(sql, values);
    return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
  }

  // The patient as the patient list leaves it after a click on its row.
  void selectPatient(const QString& admission, const QString& hospitalNumber = QString()) {
    SelectPatient(*conn, admission, hospitalNumber);
  }

  // Opens the chart on a tab and lets its header timer fire.
  frmFinal& open(const QString& admission, chart::ChartTab tab = chart::ChartTab::SendRequests) {
    selectPatient(admission);
    chart::OpenChart(tab);
    frmFinal& f = forms::Form<frmFinal>::instance();
    f.Timer1_Timer();
    return f;
  }

  frmFinal& chartWindow() { return forms::Form<frmFinal>::instance(); }

  template <class T = QWidget>
  T* child(const QString& name) {
    T* w = chartWindow().findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  void closeViewers() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->objectName() == QLatin1String("frmReportViewer")) delete w;
    }
  }

  // The next user validation answered by `user` with `code` (the posting mode),
  // or given up with Esc.
  void validateAs(const QString& user, const QString& code) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      EXPECT_EQ(d.PostOrCancel(), 0);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.cmdOK->click();
    });
  }
  // The next user validation of a revocation or a return answered by `user`
  // with `code` and her `reason` (the cancelling mode).
  void validateToCancelAs(const QString& user, const QString& code, const QString& reason) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& w) {
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      EXPECT_EQ(d.PostOrCancel(), 1);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      d.txtRemarks->setPlainText(reason);
      d.cmdOK->click();
    });
  }
  void giveUpValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), &w); });
  }

  // Makes the server fail with `message` once a row has been written by
  // `event` ("INSERT", "UPDATE") on `table` ("STATION.tbNurseNotes"): the
  // statement's own change stays, only a rollback removes it. The error report
  // the nurse then reads is kept in reportedError, with the transaction level
  // at that moment, instead of failing the test.
  void failAfter(const char* event, const char* table, const char* message) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    const QByteArray sql = QStringLiteral(
                               "CREATE TEMP TRIGGER failAfterWrite AFTER %1 ON \"%2\" "
                               "BEGIN SELECT RAISE(FAIL, '%3'); END")
                               .arg(QLatin1String(event), QLatin1String(table), QLatin1String(message))
                               .toUtf8();
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    script().setFailureHook([this](const QString& failure) {
      reportedError = failure;
      levelWhenReported = conn->TransactionLevel();
    });
  }
  // The server well again; reports fail the test again.
  void serverWell() {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    sqlite3_exec(backend->session().handle(), "DROP TRIGGER IF EXISTS temp.failAfterWrite", nullptr, nullptr, nullptr);
    script().setFailureHook({});
  }
  QString reportedError;
  int levelWhenReported = -1;

  // The report viewers on screen, by template: "file | caption | values".
  QStringList shownReports() {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* v = qobject_cast<core::ReportWindow*>(w);
      if (!v || !v->isVisible()) continue;
      QStringList values;
      for (const report::ParameterField& p : v->report()->ParameterFields()) values << p.value.toString();
      out << v->report()->name() + QStringLiteral(" | ") + v->windowTitle() + QStringLiteral(" | ") +
                 values.join(QLatin1Char(','));
    }
    out.sort();
    return out;
  }

  void setFlag(const QString& field, bool on) {
    exec(QStringLiteral("UPDATE STATION..tbNurseSetup SET value = ? WHERE Field = ?"),
         {on ? QStringLiteral("1") : QStringLiteral("0"), field});
    modGlobals::LoadSettings();
  }
};

}  // namespace charttest
