// A window the nurse opens and closes all day long leaves nothing behind:
// after its first openings (which fill what the program keeps for good, to
// its bounds: translated statements, laid-out texts), the heap stays flat
// however often it opens again.

#include <QApplication>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>

#include "charges/chargewindow.h"
#include "mainwindow_fixture.h"
#include "support/heap.h"

namespace windowmemory_test {
namespace {

class WindowMemoryTest : public apptest::InMainWindow {
 protected:
  // The heap once the windows closed are gone. The style's pixmap cache is
  // emptied first: Qt holds it to a bound of its own, and what it holds is
  // not the window's.
  static qint64 heapNow() {
    settle();
    forms::FlushUnloaded();
    QPixmapCache::clear();
    return testsupport::HeapInUse();
  }
};

// Post Charges opened over the chart of 900101 by its button and closed by
// Close (and Yes to leaving), over and over, as through a day's work.
TEST_F(WindowMemoryTest, PostChargesOpenedAndClosedOverAndOverKeepsTheHeapFlat) {
  if (testsupport::HeapInUse() < 0) GTEST_SKIP() << "the heap cannot be read on this platform";
  frmFinal& chart = chartAtWork(QStringLiteral("900101"));
  QPushButton* post = chart.cmdNextPatient[5];
  const auto openAndClose = [&] {
    QTest::mouseClick(post, Qt::LeftButton);
    frmCharge* charges = forms::Form<frmCharge>::loaded();
    ASSERT_NE(charges, nullptr);
    ASSERT_TRUE(atWork(charges));
    script().expectMessage(QStringLiteral("Are you sure to leave Post Charges?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, forms::vbYes);
    QTest::mouseClick(charges->Command1(2), Qt::LeftButton);
    settle();
    ASSERT_EQ(forms::Form<frmCharge>::loaded(), nullptr) << "Close closes Post Charges";
    // What the script keeps of the boxes it answered is the test's, not the station's.
    ASSERT_TRUE(script().verifyDone());
    script().reset();
  };
  for (int i = 0; i < 40; ++i) ASSERT_NO_FATAL_FAILURE(openAndClose());
  const qint64 before = heapNow();
  for (int i = 0; i < 200; ++i) ASSERT_NO_FATAL_FAILURE(openAndClose());
  const qint64 grown = heapNow() - before;
  EXPECT_LE(grown, 64 * 1024) << "200 openings kept " << grown << " bytes";
}

}  // namespace
}  // namespace windowmemory_test
