// The remarks and specimen dialog of a clinical assessment line: by
// department and number of specimens, "&Ok" without a pick, the window click,
// the close box, what the remarks keep, and a second opening.

#include "clinical_fixture.h"

namespace clinicalremarks_test {
namespace {

using clinicaltest::ClinicalTest;
using forms::vbExclamation;

// Fixture whose show() opens the remarks dialog for one department and exam, lets a test act as
// the nurse inside it, and then leaves the globals it wrote for checking.
class ClinicalRemarksTest : public ClinicalTest {
 protected:
  // Shows the dialog for (dept, exam) and runs `nurse` on it; the results as it left them.
  void show(const QString& dept, const QString& exam, std::function<void(frmClinicalAssessmentRemarks&)> nurse) {
    // The same instance comes back for each call; ExamID and DeptID are set on it before it is
    // shown, so each opening gets the pair the test passes.
    frmClinicalAssessmentRemarks& r = forms::Form<frmClinicalAssessmentRemarks>::instance();
    r.ExamID = exam;
    r.DeptID = dept;
    // ShowModal returns only after the dialog closes, so the handler is registered first, and
    // every `nurse` passed here ends by clicking "&Ok" or by closing the dialog.
    script().onModal(QStringLiteral("frmClinicalAssessmentRemarks"),
                     [nurse](QWidget& w) { nurse(static_cast<frmClinicalAssessmentRemarks&>(w)); });
    forms::ShowModal(r);
    forms::FlushUnloaded();
    // Fails if a message or modal handler queued during the dialog was never used, for example an
    // expect() whose message did not appear.
    EXPECT_TRUE(script().verifyDone());
  }
};

// Cases by how many specimens the exam has: XR/CXPA shows neither the frame nor the list, and each
// LB exam here shows the frame with its single specimen and no list.
TEST_F(ClinicalRemarksTest, BySpecimenCount) {
  struct Case {
    const char* dept;
    const char* exam;
    bool frame;
    bool list;
    const char* label;
    const char* specimen;  // after "&Ok" at once
  };
  const Case cases[] = {
      {"XR", "CXPA", false, false, "", ""},
      {"LB", "CBC", true, false, "WHOLE BLOOD (EDTA)", "WB"},
      {"LB", "BT", true, false, "None", "0"},
      {"LB", "HGT", true, false, "CAPILLARY BLOOD", "CAP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exam);
    // Both globals are seeded with "OLD" so that an empty expected value proves the dialog wrote
    // it. For XR/CXPA, both become "" after "&Ok".
    modGlobals::ClinAssessSpecimen = QStringLiteral("OLD");
    modGlobals::ClinAssessRemarks = QStringLiteral("OLD");
    show(QLatin1String(c.dept), QLatin1String(c.exam), [&c](frmClinicalAssessmentRemarks& r) {
      EXPECT_EQ(r.windowTitle(), QStringLiteral("Remarks and Lab Specimen"));
      EXPECT_EQ(r.fraSpecimen->isVisible(), c.frame);
      EXPECT_EQ(r.Picture1->isVisible(), c.list);
      EXPECT_TRUE(r.txtRemarks->isVisible());
      // lblSpecimen(1) is read only when the frame shows; XR has no label to check.
      if (c.frame) EXPECT_EQ(r.lblSpecimen(1)->text(), QLatin1String(c.label));
      r.cmdOption->click();
    });
    EXPECT_EQ(modGlobals::ClinAssessSpecimen, QLatin1String(c.specimen));
    EXPECT_EQ(modGlobals::ClinAssessRemarks, QString());
  }
}

// RBS offers several specimens: three list rows under the heading row, so Rows() is 4.
TEST_F(ClinicalRemarksTest, SeveralSpecimensArePickedFromTheList) {
  startLog();
  clearLog();
  show(QStringLiteral("LB"), QStringLiteral("RBS"), [this](frmClinicalAssessmentRemarks& r) {
    ASSERT_TRUE(r.Picture1->isVisible());
    EXPECT_EQ(r.lblSpecimen(1)->text(), QString());
    EXPECT_EQ(r.lblHeading->text(), QStringLiteral("Click on the list to Select a Specimen"));
    controls::FlexGrid& list = *r.mshflexSpecimen;
    EXPECT_EQ(list.TextMatrix(0, 2), QStringLiteral("List of Specimens"));
    EXPECT_EQ(list.Rows(), 4);
    // The code column has width 0, yet it holds the code ("SR" in row 1), and that code is what
    // ends up in ClinAssessSpecimen.
    EXPECT_EQ(list.ColWidth(1), 0);
    EXPECT_EQ(list.TextMatrix(1, 1), QStringLiteral("SR"));

    // "&Ok" without a pick: told, and the list offered again.
    expect(QStringLiteral("Please select specimen!"), QStringLiteral("Notification"), vbExclamation);
    r.cmdOption->click();
    EXPECT_TRUE(r.isVisible());
    EXPECT_TRUE(r.Picture1->isVisible());

    // A click on the window beside the list puts it away without a pick.
    r.Form_Click();
    EXPECT_FALSE(r.Picture1->isVisible());
    EXPECT_EQ(modGlobals::ClinAssessSpecimen, QString());

    r.cmdSpecimen->click();
    ASSERT_TRUE(r.Picture1->isVisible());
    // Row 3 is CAPILLARY BLOOD, so "CAP" is expected after "&Ok".
    list.setRow(3);
    r.mshflexSpecimen_Click();
    EXPECT_FALSE(r.Picture1->isVisible());
    EXPECT_EQ(r.lblSpecimen(1)->text(), QStringLiteral("CAPILLARY BLOOD"));
    // Worked example: "  patient's\nlast meal 6 AM  " becomes "patient`s last meal 6 AM". The ends
    // are trimmed, the newline becomes a space and the apostrophe becomes a backquote.
    r.txtRemarks->setText(QStringLiteral("  patient's\nlast meal 6 AM  "));
    r.cmdOption->click();
  });
  EXPECT_EQ(modGlobals::ClinAssessSpecimen, QStringLiteral("CAP"));
  EXPECT_EQ(modGlobals::ClinAssessRemarks, QStringLiteral("patient`s last meal 6 AM"));
  // The specimen list is read through the stored procedure, called with the exam ID.
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen 'RBS'")));
}

TEST_F(ClinicalRemarksTest, TheCloseBoxDropsTheRemarksAndASecondOpeningIsClean) {
  show(QStringLiteral("LB"), QStringLiteral("RBS"), [](frmClinicalAssessmentRemarks& r) {
    r.mshflexSpecimen->setRow(1);
    r.mshflexSpecimen_Click();
    r.txtRemarks->setText(QStringLiteral("typed, then closed"));
    // Closing through the close box keeps the specimen picked from row 1 ("SR") but drops the
    // typed remarks.
    r.close();
  });
  EXPECT_EQ(modGlobals::ClinAssessRemarks, QString());
  EXPECT_EQ(modGlobals::ClinAssessSpecimen, QStringLiteral("SR"));

  // A second opening, on a US exam without specimens, must show nothing left over from the first:
  // the remarks and label are empty and neither the frame nor the list shows.
  show(QStringLiteral("US"), QStringLiteral("WAB"), [](frmClinicalAssessmentRemarks& r) {
    EXPECT_EQ(r.txtRemarks->text(), QString());
    EXPECT_EQ(r.lblSpecimen(1)->text(), QString());
    EXPECT_FALSE(r.Picture1->isVisible());
    EXPECT_FALSE(r.fraSpecimen->isVisible());
    EXPECT_EQ(r.txtRemarks->MaxLength(), 100);
    // Remarks of blanks only come back as an empty string.
    r.txtRemarks->setText(QStringLiteral("   "));
    r.cmdOption->click();
  });
  EXPECT_EQ(modGlobals::ClinAssessSpecimen, QString());
  EXPECT_EQ(modGlobals::ClinAssessRemarks, QString());
}

TEST_F(ClinicalRemarksTest, AFailingSpecimenListIsToldAndTheDialogStays) {
  show(QStringLiteral("LB"), QStringLiteral("RBS"), [this](frmClinicalAssessmentRemarks& r) {
    // Dropping the table makes the specimen query fail when the button is clicked. The test then
    // expects the IT notice and a dialog that is still open, which it closes itself.
    exec(QStringLiteral("DROP TABLE BUILD_FILE..tbCoLabExamSpecimen"));
    script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QString(), forms::vbOK);
    r.cmdSpecimen->click();
    EXPECT_TRUE(r.isVisible());
    r.close();
  });
}

}  // namespace
}  // namespace clinicalremarks_test
