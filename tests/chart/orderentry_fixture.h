#pragma once
// The chart with the department pick lists registered, and the basket rows the
// list clicks write, made the way those clicks make them.

#include "chart/orderentry.h"
#include "chart/windows.h"
#include "chart_fixture.h"
#include "core/examitems.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "requests/exampicklists.h"

namespace charttest {

// The basket row a new exam takes: row 1 when its DEPT is blank, else a row appended.
inline int NextBasketRow(controls::FlexGrid& basket) {
  if (basket.TextMatrix(1, 1).isEmpty()) return 1;
  basket.AddItem(QString());
  return basket.Rows() - 1;
}

// Checks item `index` of the named list and writes its basket row as a list
// click does. Returns the row.
inline int Pick(frmFinal& chart, const QString& listName, int index, const QString& amount = QStringLiteral(" 100")) {
  controls::CheckList* list = chart::ExamList(chart, listName);
  const core::ExamItem exam = core::ExamItemOf(*list, index);
  list->setSelected(index, true);
  controls::FlexGrid& basket = *chart.mshflexOrders;
  const int row = NextBasketRow(basket);
  const QString text = list->List(index);
  const QStringList cells{exam.Dept, exam.Code,    core::ExamDescription(text), QStringLiteral("1"),
                          amount,    exam.Section, QStringLiteral("N"),         QString(),
                          listName,  text,         QString::number(index)};
  for (int c = 0; c < cells.size(); ++c) basket.setTextMatrix(row, c + 1, cells[c]);
  return row;
}

// A row as the typed request window writes it: no list behind it.
inline int Typed(frmFinal& chart, const QString& dept, const QString& code, const QString& description) {
  controls::FlexGrid& basket = *chart.mshflexOrders;
  const int row = NextBasketRow(basket);
  const QString cells[] = {dept, code, description, QStringLiteral("1")};
  for (int c = 0; c < 4; ++c) basket.setTextMatrix(row, c + 1, cells[c]);
  return row;
}

// Empties the basket of a loaded chart: picks left unsent would make closing
// the chart ask about them.
inline void ForgetUnsentPicks() {
  frmFinal* f = forms::Form<frmFinal>::loaded();
  if (!f) return;
  controls::FlexGrid& basket = *f->mshflexOrders;
  basket.setRows(2);
  for (int c = 0; c < basket.Cols(); ++c) basket.setTextMatrix(1, c, QString());
}

class OrderEntryTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    requests::RegisterPickLists();
  }
  void TearDown() override {
    ForgetUnsentPicks();
    ChartTest::TearDown();
    for (const chart::PickList& p : chart::PickLists()) chart::SetPickListWindow(QString::fromLatin1(p.window), {});
    forms::ClearOpeners();
  }

  // The index of the first item of `list` whose text starts with `description`; fails when none.
  static int find(const controls::CheckList& list, const QString& description) {
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.List(i).startsWith(description)) return i;
    ADD_FAILURE() << "no item " << description.toStdString() << " in " << list.objectName().toStdString();
    return -1;
  }

  int pick(frmFinal& chart, const QString& listName, int index) { return Pick(chart, listName, index); }
  int typed(frmFinal& chart, const QString& dept, const QString& code, const QString& description) {
    return Typed(chart, dept, code, description);
  }
  // DEPT:CODE of every basket row.
  static QStringList basketRows(const frmFinal& chart) {
    QStringList rows;
    const controls::FlexGrid& basket = *chart.mshflexOrders;
    for (int r = 1; r < basket.Rows(); ++r)
      rows << basket.TextMatrix(r, 1) + QLatin1Char(':') + basket.TextMatrix(r, 2);
    return rows;
  }
  // The texts of the checked items of a list.
  static QStringList checked(const controls::CheckList& list) {
    QStringList out;
    for (int i = 0; i < list.ListCount(); ++i)
      if (list.Selected(i)) out << list.List(i).left(45).trimmed();
    return out;
  }
};

}  // namespace charttest
