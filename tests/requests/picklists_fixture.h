#pragma once
// The chart opened on a patient with the department pick lists and the
// remarks dialog registered: a pick list reached the way the chart reaches
// it, shown from lstListOthers or clicked on while it stays hidden, and the
// remarks dialog answered by the script.

#include <functional>

#include "chart/orderentry_fixture.h"
#include "core/modGlobals.h"
#include "requests/chartdialogs.h"
#include "requests/exampicklists.h"
#include "requests/frmRemarks.h"

namespace picklisttest {

class PickListsTest : public charttest::OrderEntryTest {
 protected:
  void SetUp() override {
    OrderEntryTest::SetUp();
    requests::RegisterChartDialogs();
  }

  // Checks the department's entry and shows its pick list, where `inside` runs.
  void openFromTheChart(frmFinal& f, const QString& code, const QString& window,
                        const std::function<void(QWidget&)>& inside) {
    int index = -1;
    for (int i = 0; i < f.lstListOthers->ListCount(); ++i)
      if (core::ExamItemOf(*f.lstListOthers, i).Dept == code) index = i;
    ASSERT_GE(index, 0);
    script().onModal(window, inside);
    f.lstListOthers->clickItem(index);
    ASSERT_TRUE(script().verifyDone());
    entryChecked = f.lstListOthers->Selected(index);
  }
  bool entryChecked = false;

  // The pick list `window` as the chart reaches it (loaded hidden, handed the chart).
  ExamPickList& pickList(const char* window) {
    return *static_cast<ExamPickList*>(chart::PickListWindow(QString::fromLatin1(window)));
  }
  // The index of the exam `code` in a pick list; fails when it is not listed.
  static int itemOf(ExamPickList& w, const QString& code) {
    for (int i = 0; i < w.list()->ListCount(); ++i)
      if (core::ExamItemOf(*w.list(), i).Code == code) return i;
    ADD_FAILURE() << "no " << code.toStdString() << " in " << w.objectName().toStdString();
    return -1;
  }
  static bool isChecked(ExamPickList& w, const QString& code) { return w.list()->Selected(itemOf(w, code)); }
  static void click(ExamPickList& w, const QString& code) { w.list()->clickItem(itemOf(w, code)); }

  // The nurse in the remarks dialog: `fill`, then Enter; or Esc.
  void enterRemarks(std::function<void(frmRemarks&)> fill = {}) {
    script().onModal(QStringLiteral("frmRemarks"), [fill](QWidget& w) {
      auto& r = static_cast<frmRemarks&>(w);
      if (fill) fill(r);
      r.Command1_Click();
    });
  }
  void escapeRemarks() {
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Cancel(); });
  }
  // A complete pick, the remarks accepted as they come.
  void pickExam(ExamPickList& w, const QString& code) {
    enterRemarks([](frmRemarks& r) { r.txtReason->setText(QStringLiteral("post-operative check")); });
    click(w, code);
    EXPECT_TRUE(script().verifyDone()) << code.toStdString();
  }
};

}  // namespace picklisttest
