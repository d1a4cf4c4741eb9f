// Date pickers, status bar panels and the toolbar's button menus.

#include "platform/controls/pickers.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QTableView>

#include "platform/controls/bars.h"
#include "platform/controls/flexgrid.h"

namespace {

TEST(PickersTest, DisplayFormatsOfTheDesktopPicker) {
  const std::pair<const char*, const char*> cases[] = {
      {"MM/dd/yyy hh:mm:ss tt", "MM/dd/yyyy hh:mm:ss AP"},
      {"MM/dd/yyyy", "MM/dd/yyyy"},
      {"hh:mm tt", "hh:mm AP"},
      {"dd-MMM-yy", "dd-MMM-yy"},
  };
  for (const auto& [desktop, qt] : cases)
    EXPECT_EQ(controls::PickerFormatToQt(QString::fromLatin1(desktop)), QString::fromLatin1(qt)) << desktop;
}

TEST(PickersTest, ValueStaysBetweenMinDateAndMaxDate) {
  // The operating-room schedule: from the server's now to six days later.
  const QDateTime now(QDate(2024, 3, 5), QTime(14, 0));
  controls::DatePicker dtp;
  dtp.setMinDate(now);
  dtp.setMaxDate(now.addDays(6));
  dtp.setValue(now.addDays(3));
  EXPECT_EQ(dtp.Value(), now.addDays(3));
  dtp.setValue(now.addDays(10));
  EXPECT_EQ(dtp.Value(), now.addDays(6));
  dtp.setValue(now.addDays(-1));
  EXPECT_EQ(dtp.Value(), now);
  int changes = 0;
  QObject::connect(&dtp, &controls::DatePicker::Change, [&] { ++changes; });
  dtp.setValue(QDate(2024, 3, 7));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dtp.Value().date(), QDate(2024, 3, 7));
}

// A blank picker shows nothing, keeps its value and its size, and shows the
// value again once it is no longer blank.
TEST(PickersTest, ABlankPickerShowsNothingUntilItHasAValueToShow) {
  controls::DatePicker dtp;
  dtp.setCustomFormat(QStringLiteral("MM/dd/yyyy"));
  dtp.setValue(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
  auto* text = dtp.findChild<QLineEdit*>();
  ASSERT_TRUE(text);
  const QSize size = dtp.sizeHint();
  const QSize least = dtp.minimumSizeHint();
  EXPECT_EQ(text->text(), QStringLiteral("03/05/2024"));
  dtp.setBlank(true);
  EXPECT_TRUE(dtp.Blank());
  EXPECT_EQ(text->text(), QString());
  EXPECT_EQ(dtp.Value(), QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
  EXPECT_EQ(dtp.sizeHint(), size);
  EXPECT_EQ(dtp.minimumSizeHint(), least);
  dtp.setBlank(false);
  EXPECT_EQ(text->text(), QStringLiteral("03/05/2024"));
}

TEST(BarsTest, PanelsCountFromOneAndAreKnownByKey) {
  controls::StatusBar bar;
  bar.AddPanel(QStringLiteral("ID"), 2293, QStringLiteral("USER'S INITIAL "));
  bar.AddPanel(QStringLiteral("User"), 794);
  bar.AddPanel(QString(), 2540, QString(), controls::sbrDate);
  bar.Panels(2)->setText(QStringLiteral("RN"));
  EXPECT_EQ(bar.Panels(QStringLiteral("user"))->text(), QStringLiteral("RN"));
  EXPECT_EQ(bar.Panels(1)->text(), QStringLiteral("USER'S INITIAL "));
  EXPECT_FALSE(bar.Panels(3)->text().isEmpty()) << "a date panel shows the date";
  EXPECT_THROW(bar.Panels(0), std::out_of_range);
  EXPECT_THROW(bar.Panels(4), std::out_of_range);
}

TEST(BarsTest, ButtonMenusTellTheirButtonAndKey) {
  controls::ToolBar bar;
  bar.AddButton(QStringLiteral("Open"), QStringLiteral("Patient List"));
  bar.AddButton(QStringLiteral("Report"), QStringLiteral("View Reports"), QStringLiteral("Reports"));
  bar.AddButtonMenu(QStringLiteral("Report"), QStringLiteral("Census"), QStringLiteral("Census Report"));
  QStringList events;
  QObject::connect(&bar, &controls::ToolBar::ButtonClick, [&](const QString& Key) { events << Key; });
  QObject::connect(&bar, &controls::ToolBar::ButtonMenuClick,
                   [&](const QString& ButtonKey, const QString& Key) { events << ButtonKey + QLatin1Char('/') + Key; });
  bar.Buttons(QStringLiteral("Open"))->click();
  bar.Buttons(QStringLiteral("Report"))->menu()->actions().first()->trigger();
  EXPECT_EQ(events, (QStringList{QStringLiteral("Open"), QStringLiteral("Report/Census")}));
  EXPECT_EQ(bar.Buttons(QStringLiteral("Report"))->toolTip(), QStringLiteral("Reports"));
}

TEST(FlexGridScrollTest, TopRowScrollsTheListAndReadsBack) {
  controls::FlexGrid grid;
  grid.resize(300, 200);
  grid.setRows(101);
  grid.show();
  EXPECT_EQ(grid.TopRow(), 1);
  grid.setTopRow(50);
  EXPECT_EQ(grid.TopRow(), 50);
  EXPECT_TRUE(grid.cellRect(20, 1).isNull()) << "rows scrolled away have no place on show";
  EXPECT_FALSE(grid.cellRect(50, 1).isNull());
}

}  // namespace
