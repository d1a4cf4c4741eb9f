// The box saying a posted list is empty ("No Charges Entered", "No
// Assessment Entered") in the entry windows, on the screen of the run
// (fits.h): it stands over the list and takes no room of its own, so a window
// without lines needs no more room than one with lines.

#include <QLineEdit>
#include <algorithm>

#include "fits/fits.h"

namespace emptylistbox_fits_test {
namespace {

[[maybe_unused]] const bool kScreenChosen = [] {
  fits::UseScreen();
  return true;
}();

class EmptyListBoxFitsTest : public fits::Session {};

TEST_F(EmptyListBoxFitsTest, TheBoxSayingTheListIsEmptyTakesNoRoomOfItsOwn) {
  const std::vector<fits::Entry> all = fits::Entries();
  for (const char* name :
       {"frmCharge_Empty", "frmCashAssessment_Empty", "frmAssessmentClinical_Departments", "frmRecievable"}) {
    SCOPED_TRACE(name);
    const auto entry =
        std::find_if(all.begin(), all.end(), [name](const fits::Entry& e) { return e.name == QLatin1String(name); });
    ASSERT_NE(entry, all.end());
    fits::Inspect(*entry, *this, [](QWidget& window) {
      auto* box = window.findChild<QLineEdit*>(QStringLiteral("txtMessage"));
      ASSERT_TRUE(box && box->isVisibleTo(&window)) << "the list is empty and says so";
      const QSize least = window.minimumSizeHint();
      box->hide();
      fits::Settle();
      EXPECT_EQ(window.minimumSizeHint().height(), least.height());
      box->show();
      fits::Settle();
    });
  }
}

}  // namespace
}  // namespace emptylistbox_fits_test
