/*
 * SetUp runs once the base has logged in: it pins the clock to kNow, registers the discharge
 * windows, stops tmrNotice so it cannot add to the log, and only then clears the log. TearDown
 * unloads the main window if it is loaded and drops the form registry's links before the base
 * tears down. The helpers run SQL on the fixture's connection.
 */
#pragma once
// A logged-in demo station with the discharge windows registered, the main
// window loaded (its notice count stopped) and the server clock fixed.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "core/modGlobals.h"
#include "discharge/frmClearPatient.h"
#include "discharge/frmDischargeNotice.h"
#include "discharge/frmRRStay.h"
#include "discharge/windows.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "shell/mainmenus.h"
#include "shell/mdiOrMenu.h"
#include "support/windows.h"

namespace dischargetest {

inline const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 15, 20));

class DischargeTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    engine::Clock::set(kNow);
    discharge::RegisterWindows();
    main().tmrNotice->stop();
    clearLog();
  }
  void TearDown() override {
    if (forms::Form<mdiOrMenu>::isLoaded()) forms::Form<mdiOrMenu>::unload();
    forms::FlushUnloaded();
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
    forms::ClearOpeners();
    LoggedInTest::TearDown();
  }

  mdiOrMenu& main() { return forms::Form<mdiOrMenu>::instance(); }

  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  QVariant value(const QString& sql, const QVariantList& values = {}) {
    auto rs = conn->Execute(sql, values);
    // A query with no rows gives a null QVariant rather than failing.
    return rs->Eof() ? QVariant() : rs->Fields(0).Value();
  }
  static QString stamp(const QDateTime& t) { return engine::StoreDateTime(t); }

  template <class T = QWidget>
  static T* child(QWidget& w, const QString& name) {
    T* c = w.findChild<T*>(name);
    // A missing child records a failure naming it but still returns nullptr to the caller.
    EXPECT_TRUE(c) << name.toStdString();
    return c;
  }
};

}  // namespace dischargetest
