// Opens every built window on the demo station and fails on any text it shows
// wider than its control (see fits.h; the windows register under windows/).

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

#include "fits/fits.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"

namespace {

// Every text of the window on each of its pages, each cut once.
QStringList CutsOnEveryPage(QWidget& window) {
  QStringList cuts;
  fits::VisitPages(window, [&](QTabWidget*, int) {
    for (const QString& c : fits::CutTexts(window))
      if (!cuts.contains(c)) cuts << c;
  });
  return cuts;
}

// The check itself, on controls made too narrow and wide enough.
TEST(CutTexts, FindsWhatIsCutAndOnlyThat) {
  QWidget window;
  window.resize(600, 400);
  auto* narrow = new QLabel(QStringLiteral("No Assessment Entered"), &window);
  narrow->setObjectName(QStringLiteral("lblNarrow"));
  narrow->setGeometry(0, 0, 60, 30);
  auto* wide = new QLabel(QStringLiteral("No Assessment Entered"), &window);
  wide->setGeometry(0, 40, 400, 30);
  auto* button = new QPushButton(QStringLiteral("Discharge Patient / Room Transfer"), &window);
  button->setObjectName(QStringLiteral("cmdNarrow"));
  button->setGeometry(0, 80, 120, 30);
  auto* tabs = new QTabWidget(&window);
  tabs->setGeometry(0, 120, 600, 200);
  tabs->addTab(new QWidget, QStringLiteral("First"));
  auto* page = new QWidget;
  auto* hidden = new QLabel(QStringLiteral("Only on the second page"), page);
  hidden->setObjectName(QStringLiteral("lblSecondPage"));
  hidden->setGeometry(0, 0, 30, 20);
  tabs->addTab(page, QStringLiteral("Second"));
  auto* grid = new controls::FlexGrid(&window);
  grid->setObjectName(QStringLiteral("grdNarrow"));
  grid->setGeometry(0, 330, 600, 60);
  grid->setCols(2);
  grid->setRows(2);
  grid->setColWidth(1, 300);
  grid->setTextMatrix(1, 1, QStringLiteral("12/13/2026 12:45:34 AM"));
  window.show();
  fits::Settle();

  const QStringList cuts = CutsOnEveryPage(window);
  auto has = [&cuts](const char* name) {
    return std::any_of(cuts.begin(), cuts.end(),
                       [name](const QString& c) { return c.startsWith(QLatin1String(name)); });
  };
  EXPECT_TRUE(has("lblNarrow:")) << cuts.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(has("cmdNarrow:"));
  EXPECT_TRUE(has("lblSecondPage:"));
  EXPECT_TRUE(has("grdNarrow cell (1,1)"));
  EXPECT_EQ(cuts.size(), 4) << cuts.join(QLatin1Char('\n')).toStdString();
  // A grid that fits its cells to their texts shows the date whole.
  grid->setFitCellsToText(true);
  EXPECT_TRUE(fits::CutTexts(*grid).isEmpty());
}

class TextFitsTest : public fits::Session, public ::testing::WithParamInterface<fits::Entry> {};

TEST_P(TextFitsTest, EveryTextFitsItsControl) {
  QWidget* opened = GetParam().open(*this);
  ASSERT_NE(opened, nullptr);
  if (opened->isWindow() || qobject_cast<QMdiSubWindow*>(opened->parentWidget())) {
    opened->show();
  } else {
    forms::ShowMdiChild(opened);
  }
  fits::Settle();
  const QStringList cuts = CutsOnEveryPage(*opened);
  EXPECT_TRUE(cuts.isEmpty()) << GetParam().name.toStdString() << ":\n" << cuts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, TextFitsTest, ::testing::ValuesIn(fits::Entries()),
                         [](const ::testing::TestParamInfo<fits::Entry>& info) {
                           return info.param.name.toStdString();
                         });

}  // namespace
