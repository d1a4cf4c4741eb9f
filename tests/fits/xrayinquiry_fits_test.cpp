// The radiology examination inquiry on the screens of the run (fits.h): the
// list shows every column before the interpretation, the radiologist's names
// among them, without scrolling across.

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

#include "chart/results/frmXray.h"
#include "fits/fits.h"
#include "platform/controls/flexgrid.h"

namespace xrayinquiry_fits_test {
namespace {

// Calls fits::UseScreen during static initialization, so it runs before any test in this file and
// the inspected window is laid out on the run's screens; the bool only carries that side effect
// and is never read.
[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

// Adds nothing to fits::Session; the test passes itself to fits::Inspect as the session the window
// is opened in.
class XrayInquiryFitsTest : public fits::Session {};

TEST_F(XrayInquiryFitsTest, TheRadiologistsNamesShowWithoutScrollingAcross) {
  const std::vector<fits::Entry> all = fits::Entries();
  // Finds the registered entry named frmXray among all fits entries; the ASSERT stops the test if
  // no such entry is registered.
  const auto entry = std::find_if(all.begin(), all.end(), [](const fits::Entry& e) { return e.name == "frmXray"; });
  ASSERT_NE(entry, all.end());
  QStringList outOfSight, headings;
  // The callback collects every heading it checks and a note for each column out of sight; the
  // returned count is expected to be 1, one window inspected.
  const int shown = fits::Inspect(*entry, *this, [&](QWidget& window) {
    auto* w = qobject_cast<frmXray*>(&window);
    ASSERT_TRUE(w);
    const controls::FlexGrid& grid = *w->mshflexXray;
    // More than two rows means the heading row plus at least two examinations, so the column
    // widths are measured against real contents.
    ASSERT_GT(grid.Rows(), 2) << "examinations listed";
    QTableView* view = grid.view();
    const QHeaderView* columns = view->horizontalHeader();
    // Checks columns 1 up to, but not including, frmXray::kInterpretationColumn; column 0 is not
    // checked.
    for (int c = 1; c < frmXray::kInterpretationColumn; ++c) {
      headings << grid.TextMatrix(0, c);
      // A column is out of sight when its left edge is scrolled left of the viewport or its right
      // edge passes the viewport's width: a column at 900 that is 150 wide ends at 1050 and fails
      // in a 1000-wide viewport.
      const int right = columns->sectionViewportPosition(c) + columns->sectionSize(c);
      if (columns->sectionViewportPosition(c) < 0 || right > view->viewport()->width())
        outOfSight << QStringLiteral("%1 ends at %2 of %3")
                          .arg(grid.TextMatrix(0, c))
                          .arg(right)
                          .arg(view->viewport()->width());
    }
  });
  EXPECT_EQ(shown, 1);
  // On failure, the headings that were checked are printed joined by '|', showing which columns
  // were reached.
  EXPECT_TRUE(headings.contains(QStringLiteral("DR. LASTNAME"))) << headings.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(outOfSight.isEmpty()) << outOfSight.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace xrayinquiry_fits_test
