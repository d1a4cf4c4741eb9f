#pragma once
// A logged-in demo station with the discharge windows registered, the server
// clock fixed, and the demo patients' stays this file names moved to known
// times: the windows that the chart opens for its patient (discharge order,
// room transfer, diet, hemodialysis) and those of the main window (discharge
// list, maintained rooms) are driven from here.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "chart/chart_fixture.h"
#include "chart/windows.h"
#include "core/mainwindows.h"
#include "core/validation.h"
#include "discharge/windows.h"
#include "platform/controls/pickers.h"
#include "platform/forms/format.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "shell/mainmenus.h"

namespace dischargetest {

inline const QDateTime kServerNow(QDate(2026, 5, 4), QTime(10, 15, 20));
// The demo in-patients and their admissions (two days back, at 8:00 and
// 9:30), and an out-patient visit of this morning.
inline const QString kPatient = QStringLiteral("900101");
inline const QString kOtherPatient = QStringLiteral("900103");
inline const QString kVisit = QStringLiteral("900201B");
inline const QDateTime kAdmitted(QDate(2026, 5, 2), QTime(8, 0, 0));
inline const QDateTime kOtherAdmitted(QDate(2026, 5, 2), QTime(9, 30, 0));
inline const QDateTime kVisited(QDate(2026, 5, 4), QTime(7, 45, 0));

class ChartWindowsTest : public charttest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(kServerNow);
    discharge::RegisterWindows();
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = ? WHERE IDNum = ?"),
         {stamp(kAdmitted), kPatient});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = ? WHERE IDNum = ?"),
         {stamp(kOtherAdmitted), kOtherPatient});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbOutPatient SET AdmissionDate = ? WHERE IDNum = ?"),
         {stamp(kVisited), kVisit});
    clearLog();
  }
  void TearDown() override {
    forms::ClearOpeners();
    ChartTest::TearDown();
    engine::Clock::reset();
  }

  static QString stamp(const QDateTime& t) { return engine::StoreDateTime(t); }
  QVariant value(const QString& sql, const QVariantList& values = {}) {
    auto rs = conn->Execute(sql, values);
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
  }

  // The validation dialog accepts `user` next time it is shown. With
  // `meanwhile`, another workstation writes on a connection of its own while
  // the nurse types her code, after the window's questions and before its save.
  using Meanwhile = std::function<void(ado::Connection& other)>;
  void validateAs(const QString& user, const QString& code, const Meanwhile& meanwhile = {}) {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=, this](QWidget& w) {
      if (meanwhile) meanwhile(*station->connect());
      auto& d = static_cast<frmTransaction_UserValidation&>(w);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      if (d.fraRemarks->isVisible()) d.txtRemarks->setPlainText(QStringLiteral("Wrong patient's order"));
      d.cmdOK->click();
    });
  }
  void validateAsNurse(const Meanwhile& meanwhile = {}) {
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"), meanwhile);
  }
  // The nurse gives up the validation next time it is shown.
  void giveUpValidation() {
    script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                     [](QWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); });
  }
  // The error report the nurse reads (ShowErrorMessage) with `fragment` in its text.
  void expectError(const QString& fragment) {
    script().expectMessageContaining(fragment, QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  }

  // The statements sent since the log was cleared that begin with `start` (case ignored).
  QStringList sent(const QString& start) {
    QStringList out;
    for (const QString& s : statements())
      if (s.trimmed().startsWith(start, Qt::CaseInsensitive)) out << s;
    return out;
  }

  // The code search's list opens next: the nurse picks the row of `code`, or
  // closes the list when `code` is empty. `typed` receives the list's search text.
  void pickFromList(const QString& code, QString* typed = nullptr) {
    script().onModal(QStringLiteral("frmCodeSearchList"), [code, typed](QWidget& w) {
      if (typed) *typed = w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text();
      auto* grid = w.findChild<QTableView*>(QStringLiteral("grdList"));
      for (int r = 0; !code.isEmpty() && r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, 0).data().toString() != code) continue;
        grid->setCurrentIndex(grid->model()->index(r, 0));
        w.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
        return;
      }
      if (!code.isEmpty()) ADD_FAILURE() << "no " << code.toStdString() << " in the list";
      w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
  }

  // Opens `window` through the chart's key on the chart of `admission`;
  // `use` looks at it and must close it.
  template <class W>
  void openFromChart(const QString& admission, const chart::ChartWindow& window, const std::function<void(W&)>& use) {
    frmFinal& chart = open(admission);
    clearLog();
    script().onModal(QString::fromLatin1(window.name()), [use](QWidget& w) { use(static_cast<W&>(w)); });
    ASSERT_TRUE(forms::Open(window, chart, chart::HandOver{}));
  }

  // `window` on screen and active, so that the nurse's keys and clicks move the focus in it.
  static void activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  // The name of the control that has the focus in `window`.
  static QString focusIn(const QWidget& window) {
    return window.focusWidget() ? window.focusWidget()->objectName() : QString();
  }

  template <class T = QWidget>
  static T* childOf(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    EXPECT_TRUE(c) << name.toStdString();
    return c;
  }
};

}  // namespace dischargetest
