#pragma once
// The chart of admission 900101 with the typed request window registered, and
// what its tests do in the window: open it for a section, answer the remarks
// dialog, type into the grid's box and read the grids.

#include <QLineEdit>
#include <functional>

#include "chart/orderentry_fixture.h"
#include "chart/windows.h"
#include "dialogs_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "requests/chartdialogs.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"

namespace typedrequesttest {

class TypedRequestFixture : public requeststest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    requests::RegisterChartDialogs();
    requests::RegisterRequestWindow();
    chart_ = &open(QStringLiteral("900101"));
    modGlobals::RoomClassID = QStringLiteral("B");
    modGlobals::StatBypassCashBasis = false;
  }
  void TearDown() override {
    charttest::ForgetUnsentPicks();
    DialogTest::TearDown();
  }

  // Opens the window from the chart; `nurse` works in it and must leave it.
  void openWindow(const QString& dept, const std::function<void(frmRequest&)>& nurse) {
    script().onModal(QStringLiteral("frmRequest"), [nurse](QWidget& w) {
      auto& r = static_cast<frmRequest&>(w);
      nurse(r);
      if (forms::Form<frmRequest>::loaded()) r.cmdOption[1]->click();
    });
    chart::HandOver h;
    h.caption = QStringLiteral("Request");
    h.department = dept;
    ASSERT_TRUE(forms::Open(chart::windows::frmRequest, *chart_, h));
    forms::FlushUnloaded();
    EXPECT_TRUE(script().verifyDone());
  }
  // The remarks dialog answered with Enter (after `fill`).
  void enterRemarks(std::function<void(frmRemarks&)> fill = {}) {
    script().onModal(QStringLiteral("frmRemarks"), [fill](QWidget& w) {
      auto& r = static_cast<frmRemarks&>(w);
      r.txtReason->setText(QStringLiteral("post-operative check"));
      if (fill) fill(r);
      r.Command1_Click();
    });
  }
  static void type(frmRequest& w, const QString& text) {
    w.txtEntry->setText(text);
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtEntry);
  }
  static QString cell(frmRequest& w, int row, int col) { return w.mshflexEntry->TextMatrix(row, col); }
  QString rate(const QString& table, const QString& key, const QString& code, const QString& letter) {
    return text(QStringLiteral("SELECT Rate%1 FROM %2 WHERE %3 = ?").arg(letter, table, key), {code});
  }
  static QStringList column(controls::FlexGrid& grid, int col) {
    QStringList values;
    for (int r = 1; r < grid.Rows(); ++r) values << grid.TextMatrix(r, col);
    return values;
  }

  frmFinal* chart_ = nullptr;
};

}  // namespace typedrequesttest
