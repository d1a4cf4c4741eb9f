#pragma once
// A logged-in station with the components the charge window uses (drug data,
// supply list, code search, patient search) and the charge window opened from
// the chart as the post-charges action opens it.

#include <QCoreApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "charges/charge_components.h"
#include "chargeentry/chargeentrygrid.h"
#include "charges/frmCharge.h"
#include "charges/register.h"
#include "chart/actions.h"
#include "chart/chart_fixture.h"
#include "chart/windows.h"
#include "components/codesearch.h"
#include "components/connected.h"
#include "components/drugdata.h"
#include "components/druglist.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/listview.h"
#include "platform/engine/engine.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"

namespace chargetest {

using charges::ChargeEntryGrid;
namespace col = charges::col;

class ChargeTest : public charttest::ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    // Nothing the tests charge counts as posted today unless a test posts it.
    exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill"));
    exec(QStringLiteral("DELETE FROM BILLING..tbBillOPDailyOut"));
    ASSERT_TRUE(MakeChargeComponents(conn));
    charges::RegisterWindows();
    // No quantity asks "Is it Stat/Holiday?" unless a test sets it.
    setHospital(QStringLiteral("isstat"), 0);
  }
  void TearDown() override {
    forms::ClearOpeners();
    components::WithdrawConnections();
    ChartTest::TearDown();
  }

  // The station's settings as the charge window reloads them when it loads.
  void setHospital(const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET %1 = ?").arg(column), {value});
    modGlobals::LoadSettings();
  }
  void showAmounts(bool shown, bool editable = false) {
    setHospital(QStringLiteral("IsShowAmount"), shown ? 1 : 0);
    setHospital(QStringLiteral("isAllowEditAmount"), editable ? 1 : 0);
  }

  // The chart of the admission and its post-charges action: the charge window as the nurse finds it.
  frmCharge& openCharge(const QString& admission) {
    frmFinal& f = open(admission);
    chart::PostCharges(f);
    frmCharge* w = forms::Form<frmCharge>::loaded();
    EXPECT_NE(w, nullptr);
    if (w) w->show();
    clearLog();
    return *w;
  }
  frmCharge& window() { return *forms::Form<frmCharge>::loaded(); }
  ChargeEntryGrid& entry() { return window().Entry(); }
  controls::FlexGrid& grid() { return *window().mshflexEntry; }
  controls::GridEditor& box() { return *window().txtEntry; }
  QString prompt() { return window().lblMessage->text(); }

  // Types `text` into the box and presses Enter, as the nurse does.
  void enter(const QString& text) {
    box().setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), &box());
  }
  void key(const QString& keys) { forms::SendKeys(keys, &box()); }
  // A key with no text of its own (an arrow, Home, End) pressed in the box.
  void press(Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &down);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&box(), &up);
  }
  // Department and item of a new line on the current row.
  void line(const QString& dept, const QString& item) {
    enter(dept);
    enter(item);
  }
  void expect(const QString& text, const QString& title, int icon, int answer = forms::vbOK) {
    script().expectMessage(text, title, icon, answer);
  }

  // Columns 1 to 9 of a row.
  QStringList row(int r) {
    QStringList cells;
    for (int c = col::Dept; c <= col::ItemRate; ++c) cells << grid().TextMatrix(r, c);
    return cells;
  }
  // Where the box waits: (row, column), or (-1, -1) when it is hidden.
  std::pair<int, int> at() {
    if (!box().isVisible()) return {-1, -1};
    return {grid().Row(), grid().Col()};
  }
  bool rowEmpty(int r) { return !entry().QualifiedRow(r); }
};

}  // namespace chargetest
