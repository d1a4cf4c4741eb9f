#pragma once
// The chart of a demo patient open as the nurse leaves it, with the components
// the request dialogs use (the code search, the two key filters) made as the
// main window makes them, and the server's clock on a Tuesday morning.

#include <QApplication>
#include <QLineEdit>

#include "chart/chart_fixture.h"
#include "components/codesearch.h"
#include "components/keypress.h"
#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"

namespace requeststest {

class DialogTest : public charttest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    engine::Clock::set(QDateTime(QDate(2026, 5, 5), QTime(10, 0)));
    auto search = std::make_shared<CodeSearchComponent>();
    search->Initialize_Classes();
    search->Connection = conn;
    modGlobals::CodeSearch = search;
    modGlobals::KeyFilter = std::make_shared<KeyPressComponent>();
    modGlobals::KeyFilter2 = std::make_shared<KeyPressComponent>();
  }
  void TearDown() override {
    ChartTest::TearDown();
    engine::Clock::reset();
  }

  // "LAST, FIRST" of a catalogue doctor, as the dialogs show it.
  QString doctor(const QString& code) {
    return text(QStringLiteral("SELECT LastName || ', ' || FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"),
                {code});
  }
  // The admission's stored tags, "transplant/dialysis".
  QString tags(const QString& admission) {
    return text(QStringLiteral("SELECT ifnull(transplantID,'') || '/' || ifnull(dialysisID,'') "
                               "FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"),
                {admission});
  }
  // Makes `window` the active window, so moving the focus sends its events.
  static void activate(QWidget& window) {
    window.activateWindow();
    QApplication::setActiveWindow(&window);
  }
  // Moves the focus on from `box` with the Tab key, as the nurse does.
  static void tabFrom(QWidget* box) {
    box->setFocus();
    forms::SendKeys(QStringLiteral("{TAB}"), box);
  }
};

}  // namespace requeststest
