// The remarks dialog as each of its callers shows it: the set-up, the
// specimen box and picker, the check boxes on show, what Enter hands back and
// stores, the option and AM pick-up rules, the two refusals, Esc, the tall
// form's reader, the keys, and a fresh start at every showing.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "dialogs_fixture.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/textarea.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "requests/chartdialogs.h"
#include "requests/frmRemarks.h"

namespace remarks_test {
namespace {

namespace g = modGlobals;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;

// The admission SetUp opens the chart on; a test that needs another admission switches with
// chartOf, and the expected tag calls below quote this number.
const QString kAdmission = QStringLiteral("900101");
// The tag-storing procedure whose calls the tests pick out of the statement log with sentTo. Each
// expected call is this name, a space, then the admission, the transplant tag, the dialysis tag
// and 'I', for example " '900101','1','2','I'".
const QString kUpdateTags = QStringLiteral("STATION..sp_Nurse_Update_OtherInfo");

using Prepare = std::function<void(frmRemarks&)>;
using Act = std::function<void(frmRemarks&)>;

// The callers, each setting the dialog up in its own order before the show.
Prepare ChartLab(const QString& code) {
  // Trims the exam code before handing it over, so " CBC" as a case writes it reaches the dialog
  // as "CBC". The department is "LB", and the specimen controls are left enabled.
  return [code](frmRemarks& r) {
    r.ExamID = code.trimmed();
    r.DeptID = QStringLiteral("LB");
  };
}
// Greys out the specimen value box (index 1 of lblSpecimen) and the "..." button. Look counts the
// specimen as enabled only when both are enabled, so disabling just one would still read as
// disabled.
void DisableSpecimen(frmRemarks& r) {
  r.lblSpecimen[1]->setEnabled(false);
  r.cmdSpecimen->setEnabled(false);
}
// Disables the specimen controls before setting the department, the reverse of the order PickList
// uses.
Prepare ChartList(const QString& dept) {  // the chart's ultrasound and x-ray lists
  return [dept](frmRemarks& r) {
    DisableSpecimen(r);
    r.DeptID = dept;
  };
}
// The order of the department pick lists: department first, then the specimen controls disabled.
Prepare PickList(const QString& dept) {
  return [dept](frmRemarks& r) {
    r.DeptID = dept;
    DisableSpecimen(r);
  };
}
// For "LB" it takes the laboratory path: a trimmed code, specimen controls left enabled, and an
// early return. Any other department, such as "WC", gets the specimen controls disabled as
// PickList does.
Prepare Typed(const QString& dept, const QString& code = QString()) {
  return [dept, code](frmRemarks& r) {
    r.DeptID = dept;
    if (dept == QLatin1String("LB")) {
      r.ExamID = code.trimmed();
      r.DeptID = QStringLiteral("LB");
      return;
    }
    DisableSpecimen(r);
    if (QStringList{"XR", "US", "MI", "MR"}.contains(dept)) r.DeptID = dept;
  };
}

// Every test starts with the chart open on kAdmission and an empty statement log. The helpers show
// the dialog as a caller would, pick specimen rows, and read back what was sent to the server.
class RemarksTest : public requeststest::DialogTest {
 protected:
  // Shows the dialog over the chart as a caller does; `act` is the nurse, who
  // must leave it (Enter or Esc).
  void show(frmFinal& chart, const Prepare& setup, const Act& act) {
    // The dialog is fetched, handed the chart, then prepared by the caller, in that order. Only
    // after that is the modal handler registered and ShowModal run, so `setup` sees the chart
    // already handed.
    frmRemarks& r = forms::Form<frmRemarks>::instance();
    requests::HandChart(r, chart);
    setup(r);
    // `act` is captured by reference. This holds because ShowModal returns, with the handler done,
    // before show itself returns.
    script().onModal(QStringLiteral("frmRemarks"), [&act](QWidget& w) { act(static_cast<frmRemarks&>(w)); });
    forms::ShowModal(r);
    // Flushes the unload queue so a dialog that unloaded itself on Enter or Esc is really gone
    // before a test checks Form<frmRemarks>::isLoaded.
    forms::FlushUnloaded();
  }
  // Uses the chart window currently open: after chartOf this is the admission last opened.
  void show(const Prepare& setup, const Act& act) { show(chartWindow(), setup, act); }
  // Unloads and flushes the current chart before opening the next admission, so the frmFinal
  // returned is a fresh load for `admission`.
  frmFinal& chartOf(const QString& admission) {
    forms::Form<frmFinal>::unload();
    forms::FlushUnloaded();
    return open(admission);
  }
  void SetUp() override {
    DialogTest::SetUp();
    open(kAdmission);
    // Clears the log after the chart's own opening statements, so sentTo and statements() see only
    // what the test itself causes.
    clearLog();
  }
  // Sets the grid row, then emits Click, which is how the dialog sees a mouse pick. Rows count
  // from 1, as the row loops in this file skip row 0, so pick(r, 2) takes the second specimen
  // offered.
  static void pick(frmRemarks& r, int row) {
    r.mshflexSpecimen->setRow(row);
    Q_EMIT r.mshflexSpecimen->Click();
  }
  // Builds "code=description" from columns 1 and 2 of each row from row 1 on, for example
  // "SR=SERUM".
  static QStringList specimenRows(frmRemarks& r) {
    QStringList rows;
    for (int i = 1; i < r.mshflexSpecimen->Rows(); ++i)
      rows << r.mshflexSpecimen->TextMatrix(i, 1) + QLatin1Char('=') + r.mshflexSpecimen->TextMatrix(i, 2);
    return rows;
  }
  // Matches case-insensitively on the procedure name anywhere in a statement, so the full call
  // with its arguments is returned for comparison.
  QStringList sentTo(const QString& procedure) const { return statements().filter(procedure, Qt::CaseInsensitive); }
};

// What a showing looked like, as seen inside the dialog.
struct Seen {
  // Text of the specimen value box, lblSpecimen[1].
  QString specimen;
  bool specimenEnabled = false;
  bool picker = false;
  // Filled only while the picker is on show, so a case without a picker expects an empty list.
  QStringList specimens;  // code=description of the picker's rows
  bool portable = false;
  bool amPickUp = false;
  // True when either the reader frame or the on-call box is visible.
  bool tall = false;
  QString remarks;
  // True only when Routine is checked and both options are still enabled; a locked Stat or a
  // forced Routine reads false.
  bool routine = false;
};

// The snapshot must be taken inside `act`, while the dialog is shown. Once the dialog has been
// left, every isVisible check reads false.
Seen Look(frmRemarks& r) {
  Seen s;
  s.specimen = r.lblSpecimen[1]->text();
  s.specimenEnabled = r.lblSpecimen[1]->isEnabled() && r.cmdSpecimen->isEnabled();
  s.picker = r.Picture1->isVisible();
  // `s.picker` in the loop condition keeps `specimens` empty whenever the picker is hidden.
  for (int i = 1; i < r.mshflexSpecimen->Rows() && s.picker; ++i)
    s.specimens << r.mshflexSpecimen->TextMatrix(i, 1) + QLatin1Char('=') + r.mshflexSpecimen->TextMatrix(i, 2);
  s.portable = r.chkPortable->isVisible();
  s.amPickUp = r.chkAMPickUp->isVisible();
  s.tall = r.Frame2->isVisible() || r.txtOnCall->isVisible();
  s.remarks = r.txtRemarks->Text();
  s.routine = r.Option1[0]->isChecked() && r.Option1[0]->isEnabled() && r.Option1[1]->isEnabled();
  return s;
}

TEST_F(RemarksTest, EveryCallerGetsItsSpecimenBoxesAndHandsBackWhatEnterWrites) {
  startLog();
  // Tags 900101 with transplant '1' and dialysis '2'. Every case must then write those values back
  // on Enter and leave the server at "1/2".
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET transplantID = '1', dialysisID = '2' WHERE IDNum = ?"),
       {kAdmission});
  // The five specimens of GSTN in the picker's order. The typed laboratory case picks row 4, which
  // is "CSF=CEREBROSPINAL FLUID", so SpecimenCode must end as "CSF".
  const QStringList gramStain{"SP=SPUTUM", "WS=WOUND SWAB", "PUS=PUS", "CSF=CEREBROSPINAL FLUID", "BF=BODY FLUID"};
  struct Case {
    const char* caller;
    Prepare setup;
    const char* specimen;  // the value box as shown
    bool specimenEnabled;
    QStringList picker;  // rows offered; empty: no picker
    int pickRow;         // 0: nothing picked
    const char* code;    // SpecimenCode after Enter
    bool portable;       // the portable box on show
    bool amPickUp;       // the AM pick-up box on show
  };
  const Case cases[] = {
      {"chart laboratory list, one specimen",
       ChartLab(QStringLiteral(" CBC")),
       "WHOLE BLOOD (EDTA)",
       true,
       {},
       0,
       "WB",
       false,
       true},
      {"chart laboratory list, none", ChartLab(QStringLiteral("  BT")), "None", true, {}, 0, "0", false, true},
      {"chart laboratory list, several", ChartLab(QStringLiteral(" UCS")), "", true,
       QStringList{"UMS=URINE, MIDSTREAM CLEAN CATCH", "UCA=URINE, CATHETER"}, 2, "UCA", false, true},
      {"chart x-ray list", ChartList(QStringLiteral("XR")), "", false, {}, 0, "0", true, false},
      {"chart ultrasound list", ChartList(QStringLiteral("US")), "", false, {}, 0, "0", true, false},
      {"audiometry pick list", PickList(QStringLiteral("AU")), "", false, {}, 0, "0", false, false},
      {"CT pick list", PickList(QStringLiteral("CT")), "", false, {}, 0, "0", false, false},
      {"heart station pick list", PickList(QStringLiteral("HS")), "", false, {}, 0, "0", false, false},
      {"nuclear medicine pick list", PickList(QStringLiteral("NU")), "", false, {}, 0, "0", false, false},
      {"physical therapy pick list", PickList(QStringLiteral("PT")), "", false, {}, 0, "0", false, false},
      {"pulmonary pick list", PickList(QStringLiteral("PA")), "", false, {}, 0, "0", false, false},
      {"neurology pick list", PickList(QStringLiteral("NE")), "", false, {}, 0, "0", false, false},
      {"typed laboratory request", Typed(QStringLiteral("LB"), QStringLiteral("GSTN ")), "", true, gramStain, 4, "CSF",
       false, true},
      {"typed x-ray request", Typed(QStringLiteral("XR")), "", false, {}, 0, "0", true, false},
      {"typed MRI request", Typed(QStringLiteral("MI")), "", false, {}, 0, "0", false, false},
      {"typed centre for women request", Typed(QStringLiteral("WC")), "", false, {}, 0, "0", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caller);
    // Stale values left by an earlier request. Each case must overwrite them: the x-ray case, for
    // instance, has to end with SpecimenCode "0" and RequestPortable true.
    g::SpecimenCode = QStringLiteral("left over");
    g::RequestPortable = false;
    // Cleared per case so sentTo sees only the single tag call this showing makes.
    clearLog();
    Seen seen;
    Seen afterPick;
    show(c.setup, [&](frmRemarks& r) {
      seen = Look(r);
      if (c.pickRow > 0) {
        pick(r, c.pickRow);
        afterPick = Look(r);
      }
      r.txtReason->setText(QStringLiteral("RULE OUT FRACTURE"));
      // The portable box is ticked only when it is on show. So RequestPortable must end equal to
      // c.portable, which is true only for the x-ray and ultrasound callers.
      if (r.chkPortable->isVisible()) r.chkPortable->setChecked(true);
      r.Command1->click();
    });
    EXPECT_EQ(seen.specimen, QString::fromLatin1(c.specimen));
    EXPECT_EQ(seen.specimenEnabled, c.specimenEnabled);
    EXPECT_EQ(seen.picker, !c.picker.isEmpty());
    EXPECT_EQ(seen.specimens, c.picker);
    EXPECT_EQ(seen.portable, c.portable);
    EXPECT_EQ(seen.amPickUp, c.amPickUp);
    EXPECT_FALSE(seen.tall);
    EXPECT_TRUE(seen.routine);
    EXPECT_EQ(seen.remarks, QString());
    if (c.pickRow > 0) {
      // After a pick the picker is put away. The value box shows the description: for pickRow 2,
      // c.picker.value(1) is "UCA=URINE, CATHETER", and the text after '=' is "URINE, CATHETER".
      EXPECT_FALSE(afterPick.picker);
      EXPECT_EQ(afterPick.specimen, c.picker.value(c.pickRow - 1).section(QLatin1Char('='), 1));
    }

    // Enter unloads the dialog, and show has already flushed it.
    EXPECT_FALSE(forms::Form<frmRemarks>::isLoaded());
    EXPECT_FALSE(g::RemarksCancelled);
    EXPECT_EQ(g::SpecimenCode, QString::fromLatin1(c.code));
    // Routine was never changed, so Enter hands back "N".
    EXPECT_EQ(g::RequestStat, QStringLiteral("N"));
    EXPECT_EQ(g::RequestRemarks, QString());
    EXPECT_EQ(g::RequestReason, QStringLiteral("RULE OUT FRACTURE"));
    EXPECT_EQ(g::RequestPortable, c.portable);
    EXPECT_FALSE(g::RequestAMPickUp);
    EXPECT_EQ(g::TransplantID, QStringLiteral("1"));
    EXPECT_EQ(g::DialysisID, QStringLiteral("2"));
    // Exactly one tag call, with the values set above: '900101','1','2','I'.
    EXPECT_EQ(sentTo(kUpdateTags), QStringList{kUpdateTags + QStringLiteral(" '900101','1','2','I'")});
    // Read back from the server as transplant/dialysis.
    EXPECT_EQ(tags(kAdmission), QStringLiteral("1/2"));
  }
}

// Checks the order of the server calls around one laboratory showing, not only their results.
TEST_F(RemarksTest, LaboratoryShowingReadsTheSpecimensAndStoresTheTagsInThisOrder) {
  startLog();
  show(ChartLab(QStringLiteral("GSTN")), [](frmRemarks& r) {
    pick(r, 1);
    r.Command1->click();
  });
  const QString specimens = QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen 'GSTN'");
  QStringList order;
  for (const QString& s : statements()) {
    // Keeps only the tag read, the specimen list and the tag store, each cut to 40 characters, so
    // the long tag select compares by its start.
    if (s == specimens || s.startsWith(kUpdateTags) || s.contains(QStringLiteral("PATIENT_DATA..tbPatient2 A")))
      order << s.left(40);
  }
  const QString tagsRead = QStringLiteral("select isnull(A.transplantID,'0') as tra");
  // Expected order: tags read, specimen list read twice, tags stored with '0','0' (this admission
  // is untagged here), then tags read again after Enter.
  EXPECT_EQ(order, (QStringList{tagsRead, specimens.left(40), specimens.left(40),
                                (kUpdateTags + QStringLiteral(" '900101','0','0','I'")).left(40), tagsRead}));
  // Row 1 of GSTN is "SP=SPUTUM".
  EXPECT_EQ(g::SpecimenCode, QStringLiteral("SP"));
}

TEST_F(RemarksTest, EnterPutsTheTagsBackIntoTheChartsCaption) {
  frmFinal& chart = chartWindow();
  const QString vip = QStringLiteral("( Patient is Tag As VIP PATIENT )");
  EXPECT_FALSE(chart.Caption().contains(vip));
  // The VIP flag is set on the server after the chart was opened, so the caption cannot carry it
  // yet. After Enter it must, which shows that Enter re-reads the patient's tags into the caption.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET VIP = 1 WHERE IDNum = ?"), {kAdmission});
  show(PickList(QStringLiteral("PT")), [](frmRemarks& r) { r.Command1->click(); });
  EXPECT_TRUE(chart.Caption().contains(vip)) << chart.Caption().toStdString();
}

TEST_F(RemarksTest, TheTagsAreTheAdmissionsOwnAndAFailedStoreLeavesThemAsTheyWere) {
  startLog();
  struct Case {
    const char* admission;
    const char* transplant;  // the selections shown
    const char* dialysis;
    const char* stored;  // the call Enter makes
  };
  // Stored tags map to the selections: transplant 0 is Non-Transplant and 1 is Transplant;
  // dialysis 0 is None, 1 is Pre-Dialysis and 2 is Post-Dialysis. For example, 900103 holds 0/1
  // and is shown as Non-Transplant, Pre-Dialysis.
  const Case cases[] = {
      {"900102", "Transplant", "Post-Dialysis", "'900102','1','2','I'"},
      {"900103", "Non-Transplant", "Pre-Dialysis", "'900103','0','1','I'"},
      {"900101", "Non-Transplant", "None", "'900101','0','0','I'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.admission);
    frmFinal& chart = chartOf(QString::fromLatin1(c.admission));
    // Seeded with "9" so that a global left by another window, rather than the admission's own
    // tags, would show up in the stored call.
    g::TransplantID = QStringLiteral("9");  // what another window left
    g::DialysisID = QStringLiteral("9");
    clearLog();
    QString transplant, dialysis;
    show(chart, PickList(QStringLiteral("NU")), [&](frmRemarks& r) {
      transplant = r.cboTransplant->currentText();
      dialysis = r.cboDialysis->currentText();
      // The tag boxes are neither visible nor enabled, so the nurse cannot change the tags in this
      // dialog.
      EXPECT_FALSE(r.cboTransplant->isVisible() || r.cboTransplant->isEnabled());
      EXPECT_FALSE(r.cboDialysis->isVisible() || r.cboDialysis->isEnabled());
      r.Command1->click();
    });
    EXPECT_EQ(transplant, QString::fromLatin1(c.transplant));
    EXPECT_EQ(dialysis, QString::fromLatin1(c.dialysis));
    EXPECT_EQ(sentTo(kUpdateTags), QStringList{kUpdateTags + QLatin1Char(' ') + QString::fromLatin1(c.stored)});
  }

  // The store fails part-way: the dialog stays as it was, and the server keeps the old tags.
  failAfter("UPDATE", "PATIENT_DATA.tbPatient2", "disk full while saving");
  // The failure text must reach the nurse inside an information box.
  script().expectMessageContaining(QStringLiteral("disk full while saving"), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  bool stayed = false;
  QString remarks;
  show(PickList(QStringLiteral("NU")), [&](frmRemarks& r) {
    // Changes the transplant selection in code, so a store that went through would have altered
    // the server.
    r.cboTransplant->setCurrentIndex(1);
    r.txtRemarks->setText(QStringLiteral("FASTING"));
    r.Command1->click();
    // Read straight after the failed Enter: the dialog must still be up, with the remarks as
    // typed.
    stayed = r.isVisible();
    remarks = r.txtRemarks->Text();
    // Esc is the only way left out of the dialog, so the caller sees it as cancelled.
    forms::SendKeys(QStringLiteral("{ESC}"), r.txtRemarks);
  });
  // Restores the server so later statements in the test and the fixture run normally.
  serverWell();
  EXPECT_TRUE(stayed);
  EXPECT_EQ(remarks, QStringLiteral("FASTING"));
  EXPECT_TRUE(g::RemarksCancelled);
  // The last admission opened in the loop is 900101, whose tags stay "0/0": the failed store left
  // nothing half-written.
  EXPECT_EQ(tags(kAdmission), QStringLiteral("0/0"));
}

// Enter writes back the tags the dialog read when it opened (the nurse never
// changes them here): tags changed at another workstation meanwhile are not
// written over. She is told, the dialog stays with her remarks and shows the
// tags as stored, and Enter again goes on with those.
TEST_F(RemarksTest, TagsChangedAtAnotherWorkstationMeanwhileAreNotWrittenOver) {
  startLog();
  frmFinal& chart = chartOf(QStringLiteral("900102"));
  clearLog();
  QString transplant, dialysis, remarks;
  bool stayed = false;
  show(chart, PickList(QStringLiteral("NU")), [&](frmRemarks& r) {
    ASSERT_EQ(r.cboTransplant->currentText(), QStringLiteral("Transplant"));
    r.txtRemarks->setText(QStringLiteral("FASTING"));
    // Another connection changes 900102 from 1/2 to 0/1 while the dialog is open on the old
    // values.
    station->connect()->Execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET transplantID = '0', dialysisID = '1' "
                       "WHERE IDNum = '900102'"));
    script().expectMessage(
        QStringLiteral("The transplant and dialysis record of this patient was changed at another workstation since "
                       "it was opened here. Nothing was entered: your remarks are still on screen, with the tags as "
                       "they are stored now. Press Enter again to go on."),
        QStringLiteral("Notification"), vbInformation, vbOK);
    // The first Enter finds the stored tags differ from those read on opening. It shows the
    // message, stays open and reloads the boxes.
    r.Command1->click();
    stayed = r.isVisible();
    remarks = r.txtRemarks->Text();
    transplant = r.cboTransplant->currentText();
    dialysis = r.cboDialysis->currentText();
    // The second Enter goes on with the reloaded 0/1.
    r.Command1->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(remarks, QStringLiteral("FASTING"));
  EXPECT_EQ(transplant, QStringLiteral("Non-Transplant"));
  EXPECT_EQ(dialysis, QStringLiteral("Pre-Dialysis"));
  // Only one tag call appears, the one from the second Enter; the first Enter sent none.
  EXPECT_EQ(sentTo(kUpdateTags), QStringList{kUpdateTags + QStringLiteral(" '900102','0','1','I'")});
  EXPECT_EQ(tags(QStringLiteral("900102")), QStringLiteral("0/1"));
  EXPECT_FALSE(g::RemarksCancelled);
  EXPECT_EQ(g::RequestRemarks, QStringLiteral("FASTING"));
}

TEST_F(RemarksTest, AVisitWithoutTagsShowsNoneAndAnAdmissionNobodyHandedStoresNothing) {
  startLog();
  // A visit with no tag row of its own: it shows Non-Transplant and stores '0','0'.
  frmFinal& chart = chartOf(QStringLiteral("900201B"));
  clearLog();
  QString transplant;
  show(chart, PickList(QStringLiteral("HS")), [&](frmRemarks& r) {
    transplant = r.cboTransplant->currentText();
    r.Command1->click();
  });
  EXPECT_EQ(transplant, QStringLiteral("Non-Transplant"));
  EXPECT_EQ(sentTo(kUpdateTags), QStringList{kUpdateTags + QStringLiteral(" '900201B','0','0','I'")});

  // Shown without a chart: tags "0", nothing stored.
  g::TransplantID = QStringLiteral("1");
  clearLog();
  // No chart is handed to the dialog here. Enter must reset TransplantID from the seeded "1" to
  // "0" and send no tag call.
  frmRemarks& r = forms::Form<frmRemarks>::instance();
  r.DeptID = QStringLiteral("PA");
  script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Command1->click(); });
  forms::ShowModal(r);
  EXPECT_EQ(g::TransplantID, QStringLiteral("0"));
  EXPECT_TRUE(sentTo(kUpdateTags).isEmpty());
}

TEST_F(RemarksTest, OptionsAndAMPickUp) {
  // Marks CBC with stat = 'Y' in the exam catalogue. The steps below show that clearing AM pick-up
  // then falls back to Stat, with Routine disabled.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoLabExam SET stat = 'Y' WHERE LabexamID = 'CBC'"));
  show(ChartLab(QStringLiteral("CBC")), [](frmRemarks& r) {
    // Typed remarks give way to the option's own text, either way.
    r.txtRemarks->setText(QStringLiteral("AFTER MEALS"));
    // Choosing an option replaces whatever was typed: Stat writes "STAT" and Routine empties the
    // remarks.
    r.Option1[1]->click();
    EXPECT_EQ(r.txtRemarks->Text(), QStringLiteral("STAT"));
    r.txtRemarks->setText(QStringLiteral("AFTER MEALS"));
    r.Option1[0]->click();
    EXPECT_EQ(r.txtRemarks->Text(), QString());

    // AM pick-up after Stat: routine, Stat locked, the remarks say so.
    r.Option1[1]->click();
    // AM pick-up forces Routine and locks Stat, whatever the exam's rule.
    r.chkAMPickUp->click();
    EXPECT_TRUE(r.Option1[0]->isChecked());
    EXPECT_FALSE(r.Option1[1]->isEnabled());
    EXPECT_EQ(r.txtRemarks->Text(), QStringLiteral("In AM PICK UP"));
    EXPECT_TRUE(g::RequestAMPickUp);

    // Cleared again: the exam's own rule (STAT only) decides.
    r.chkAMPickUp->click();
    EXPECT_TRUE(r.Option1[1]->isChecked());
    EXPECT_TRUE(r.Option1[1]->isEnabled());
    EXPECT_FALSE(r.Option1[0]->isEnabled());
    EXPECT_EQ(r.txtRemarks->Text(), QStringLiteral("STAT"));
    EXPECT_FALSE(g::RequestAMPickUp);

    // Ticked again before Enter, so the hand-back is Routine, "In AM PICK UP" and AM pick-up set.
    r.chkAMPickUp->click();
    r.Command1->click();
  });
  EXPECT_EQ(g::RequestStat, QStringLiteral("N"));
  EXPECT_EQ(g::RequestRemarks, QStringLiteral("In AM PICK UP"));
  EXPECT_TRUE(g::RequestAMPickUp);

  // Cleared for an exam of either kind: routine in the morning, with empty remarks.
  show(ChartLab(QStringLiteral("RBS")), [](frmRemarks& r) {
    r.chkAMPickUp->click();
    r.chkAMPickUp->click();
    EXPECT_TRUE(r.Option1[0]->isChecked());
    EXPECT_TRUE(r.Option1[1]->isEnabled());
    EXPECT_EQ(r.txtRemarks->Text(), QString());
    pick(r, 1);
    // Stat chosen last gives RequestStat "Y" and remarks "STAT" on Enter.
    r.Option1[1]->click();
    r.Command1->click();
  });
  EXPECT_EQ(g::RequestStat, QStringLiteral("Y"));
  EXPECT_EQ(g::RequestRemarks, QStringLiteral("STAT"));
  EXPECT_FALSE(g::RequestAMPickUp);
}

TEST_F(RemarksTest, StatBypassOpensOnStatWithBothOptionsLocked) {
  // With this set, the dialog opens on Stat with both options locked, whatever the exam.
  g::StatBypassCashBasis = true;
  Seen seen;
  bool bothDisabled = false;
  show(ChartLab(QStringLiteral("CBC")), [&](frmRemarks& r) {
    seen = Look(r);
    bothDisabled = !r.Option1[0]->isEnabled() && !r.Option1[1]->isEnabled() && r.Option1[1]->isChecked();
    r.Command1->click();
  });
  EXPECT_TRUE(bothDisabled);
  EXPECT_EQ(seen.remarks, QStringLiteral("STAT"));
  EXPECT_EQ(g::RequestStat, QStringLiteral("Y"));
  EXPECT_EQ(g::RequestRemarks, QStringLiteral("STAT"));
}

TEST_F(RemarksTest, ReasonRuleByClientSettingAndDepartment) {
  struct Case {
    const char* client;
    bool requireReason;
    Prepare setup;
    const char* reason;
    bool refused;
  };
  // The refusals the table proves: TQV refuses an empty reason for x-ray and CT, but not for
  // laboratory. SEGH refuses one for MRI and ultrasound only when RequireRadioReason is on, and
  // never for heart station. WJD does not refuse CT. A reason of spaces or a line break alone
  // counts as empty.
  const Case cases[] = {
      {"TQV", false, ChartList(QStringLiteral("XR")), "", true},
      {"TQV", false, ChartList(QStringLiteral("XR")), "  \n ", true},
      {"TQV", false, ChartLab(QStringLiteral("CBC")), "", false},
      {"TQV", false, PickList(QStringLiteral("CT")), "", true},
      {"TQV", false, Typed(QStringLiteral("MR")), "R/O MASS", false},
      {"SEGH", true, Typed(QStringLiteral("MI")), "", true},
      {"SEGH", true, ChartList(QStringLiteral("US")), " ", true},
      {"SEGH", true, PickList(QStringLiteral("HS")), "", false},
      {"SEGH", false, ChartList(QStringLiteral("US")), "", false},
      {"WJD", false, PickList(QStringLiteral("CT")), "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.client) + " " + std::to_string(c.requireReason) + " reason '" + c.reason + "'");
    g::ClientName = QString::fromLatin1(c.client);
    g::RequireRadioReason = c.requireReason;
    // The refusal message is expected only for the refused rows, and it must come as a critical
    // box.
    if (c.refused) {
      script().expectMessage(QStringLiteral("Please enter reason of procedure!"), QStringLiteral("Notification"),
                             vbCritical, vbOK);
    }
    bool stayed = false;
    QString focus;
    show(c.setup, [&](frmRemarks& r) {
      r.txtReason->setText(QString::fromLatin1(c.reason));
      // Portable is ticked every time, so a refused Enter can be seen to have handed nothing back.
      r.chkPortable->setChecked(true);
      r.Command1->click();
      stayed = forms::Form<frmRemarks>::isLoaded() && r.isVisible();
      if (stayed && r.focusWidget()) focus = r.focusWidget()->objectName();
      // Esc is what lets a refused showing end, which is why RemarksCancelled matches `refused`
      // for each row.
      if (stayed) forms::SendKeys(QStringLiteral("{ESC}"), r.txtReason);
    });
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(g::RemarksCancelled, c.refused);
    if (c.refused) {
      EXPECT_EQ(focus, QStringLiteral("txtReason"));
      EXPECT_FALSE(g::RequestPortable);  // nothing else was taken
    }
  }
}

TEST_F(RemarksTest, SeveralSpecimensRefuseEnterUntilOneIsPicked) {
  // Expected once, for the Enter pressed before any pick.
  script().expectMessage(QStringLiteral("Please select specimen!"), QStringLiteral("Notification"), vbExclamation,
                         vbOK);
  bool pickerAgain = false, pickerAfterBackground = true;
  QStringList rowsAgain;
  show(ChartLab(QStringLiteral("TROP")), [&](frmRemarks& r) {
    // A click beside the picker puts it away without a pick.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, r.height() - 2), QPointF(2, r.height() - 2), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A press at the bottom-left corner of the dialog, outside the picker, hides the picker
    // without choosing.
    QApplication::sendEvent(&r, &press);
    pickerAfterBackground = r.Picture1->isVisible();
    // Enter with nothing picked is refused and brings the picker back with the same two rows.
    r.Command1->click();
    pickerAgain = r.Picture1->isVisible();
    rowsAgain = specimenRows(r);
    // Row 2 is "PL=PLASMA (HEPARIN)", so SpecimenCode ends as "PL".
    pick(r, 2);
    r.Command1->click();
  });
  EXPECT_FALSE(pickerAfterBackground);
  EXPECT_TRUE(pickerAgain);
  EXPECT_EQ(rowsAgain, (QStringList{"SR=SERUM", "PL=PLASMA (HEPARIN)"}));
  EXPECT_EQ(g::SpecimenCode, QStringLiteral("PL"));

  // "..." offers them again, and a picked specimen can be changed.
  show(ChartLab(QStringLiteral("TROP")), [&](frmRemarks& r) {
    pick(r, 1);
    // "..." reopens the picker after a pick, and a second pick replaces the first.
    r.cmdSpecimen->click();
    EXPECT_TRUE(r.Picture1->isVisible());
    pick(r, 2);
    EXPECT_EQ(r.lblSpecimen[1]->text(), QStringLiteral("PLASMA (HEPARIN)"));
    r.Command1->click();
  });
  EXPECT_EQ(g::SpecimenCode, QStringLiteral("PL"));
}

TEST_F(RemarksTest, EscAndTheCloseBoxDropThePickAndStoreNothing) {
  startLog();
  // Stale values. Loading the dialog must reset them, whichever way the nurse then leaves.
  g::RequestStat = QStringLiteral("Y");
  g::RequestReason = QStringLiteral("EARLIER PATIENT");
  for (const bool closeBox : {false, true}) {
    clearLog();
    show(PickList(QStringLiteral("CT")), [closeBox](frmRemarks& r) {
      r.txtReason->setText(QStringLiteral("TYPED"));
      // Stat and a typed reason are set before leaving, and must not come back to the caller.
      r.Option1[1]->click();
      if (closeBox)
        r.close();
      else
        forms::SendKeys(QStringLiteral("{ESC}"), r.txtRemarks);
    });
    EXPECT_TRUE(g::RemarksCancelled);
    EXPECT_FALSE(forms::Form<frmRemarks>::isLoaded());
    // What the loading reset stands; nothing typed is handed back.
    EXPECT_EQ(g::RequestStat, QStringLiteral("N"));
    EXPECT_EQ(g::RequestReason, QString());
    EXPECT_EQ(g::RequestRemarks, QString());
    EXPECT_TRUE(sentTo(kUpdateTags).isEmpty());
    // Cleared for the next round, so each round proves its own cancel.
    g::RemarksCancelled = false;  // as the caller does
  }
}

TEST_F(RemarksTest, EachShowingStartsAfreshAfterEscOrAnotherPatient) {
  startLog();
  frmFinal& first = chartOf(QStringLiteral("900102"));
  // Leaves Stat, a reason, a specimen and AM pick-up behind for admission 900102, tagged 1/2.
  show(first, ChartLab(QStringLiteral("UCS")), [](frmRemarks& r) {
    r.Option1[1]->click();
    r.txtReason->setText(QStringLiteral("FOR CULTURE"));
    pick(r, 1);
    r.chkAMPickUp->click();
    r.Command1->click();
  });
  EXPECT_EQ(g::TransplantID, QStringLiteral("1"));
  EXPECT_TRUE(g::RequestAMPickUp);

  frmFinal& second = chartOf(kAdmission);
  // Loading must clear this flag, as `fresh` checks first.
  g::RemarksCancelled = true;  // a caller that forgot to clear it
  auto fresh = [](frmRemarks& r) {
    EXPECT_FALSE(g::RemarksCancelled);
    EXPECT_EQ(r.txtRemarks->Text(), QString());
    EXPECT_EQ(r.txtReason->Text(), QString());
    EXPECT_TRUE(r.Option1[0]->isChecked());
    EXPECT_FALSE(r.chkAMPickUp->isChecked());
    // CBC has the single specimen WHOLE BLOOD (EDTA), so no picker opens.
    EXPECT_EQ(r.lblSpecimen[1]->text(), QStringLiteral("WHOLE BLOOD (EDTA)"));
    EXPECT_FALSE(r.Picture1->isVisible());
    // The tags are those of 900101, not the 1/2 of the earlier patient.
    EXPECT_EQ(r.cboTransplant->currentText(), QStringLiteral("Non-Transplant"));
    EXPECT_EQ(r.cboDialysis->currentText(), QStringLiteral("None"));
    EXPECT_EQ(g::RequestStat, QStringLiteral("N"));
    EXPECT_EQ(g::RequestReason, QString());
    EXPECT_FALSE(g::RequestAMPickUp);
  };
  show(second, ChartLab(QStringLiteral("CBC")), [&](frmRemarks& r) {
    fresh(r);
    r.txtRemarks->setText(QStringLiteral("DROPPED"));
    forms::SendKeys(QStringLiteral("{ESC}"), r.txtRemarks);
  });
  EXPECT_TRUE(g::RemarksCancelled);
  clearLog();
  show(second, ChartLab(QStringLiteral("CBC")), [&](frmRemarks& r) {
    fresh(r);
    r.Command1->click();
  });
  EXPECT_EQ(g::RequestRemarks, QString());
  // The single specimen's code comes back without any pick.
  EXPECT_EQ(g::SpecimenCode, QStringLiteral("WB"));
  EXPECT_EQ(sentTo(kUpdateTags), QStringList{kUpdateTags + QStringLiteral(" '900101','0','0','I'")});
}

TEST_F(RemarksTest, TallFormOnlyForTheHeartStationOfWJD) {
  struct Case {
    const char* client;
    Prepare setup;
    bool tall;
  };
  const Case cases[] = {
      {"WJD", PickList(QStringLiteral("HS")), true},   {"WJD", PickList(QStringLiteral("CT")), false},
      {"WJD", ChartLab(QStringLiteral("CBC")), false}, {"SEGH", PickList(QStringLiteral("HS")), false},
      {"TQV", PickList(QStringLiteral("HS")), false},
  };
  int shortHeight = 0, tallHeight = 0;
  g::RequireRadioReason = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client);
    g::ClientName = QString::fromLatin1(c.client);
    bool reader = false, onCall = false, codeEnabled = false, nameEnabled = true, tall = false;
    int height = 0;
    show(c.setup, [&](frmRemarks& r) {
      reader = r.Frame2->isVisible();
      onCall = r.txtOnCall->isVisible() || r.lblRemarks[2]->isVisible();
      // The reader's code box and its search button are enabled only on the tall form. The name
      // box, index 3, is never enabled.
      codeEnabled = r.txtRequestingDoctor[2]->isEnabled() && r.cmdReqDoc->isEnabled();
      nameEnabled = r.txtRequestingDoctor[3]->isEnabled();
      tall = r.TallForm();
      height = r.height();
      r.Command1->click();
    });
    EXPECT_EQ(reader, c.tall);
    EXPECT_EQ(onCall, c.tall);
    EXPECT_EQ(codeEnabled, c.tall);
    EXPECT_EQ(tall, c.tall);
    EXPECT_FALSE(nameEnabled);
    (c.tall ? tallHeight : shortHeight) = height;
  }
  // The heights come from the last tall and the last short case shown.
  EXPECT_GT(tallHeight, shortHeight);
}

TEST_F(RemarksTest, TheReaderIsLookedUpButHandedToNobody) {
  startLog();
  g::ClientName = QStringLiteral("WJD");
  // Three refusals are expected: Enter on ZZZ9, the search on QQQ, and leaving the box with QQQ.
  script().expectMessage(QStringLiteral("Doctor code does not exist!"), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  script().expectMessage(QStringLiteral("Doctor code does not exist!"), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  script().expectMessage(QStringLiteral("Doctor code does not exist!"), QStringLiteral("Notification"), vbInformation,
                         vbOK);
  QString found, foundName, afterUnknown, afterSearch, leftTo;
  show(PickList(QStringLiteral("HS")), [&](frmRemarks& r) {
    QLineEdit* code = r.txtRequestingDoctor[2];
    QLineEdit* name = r.txtRequestingDoctor[3];
    // "~" is Enter. The typed "d0001" is upper-cased to D0001, and its name is filled in from the
    // catalogue.
    forms::SendKeys(QStringLiteral("d0001~"), code);
    found = code->text();
    foundName = name->text();
    // Enter on a code the catalogue lacks empties the name first.
    code->setText(QStringLiteral("ZZZ9"));
    forms::SendKeys(QStringLiteral("~"), code);
    afterUnknown = name->text();
    // The search button: found, and not found (nothing changes).
    code->setText(QStringLiteral("D0002"));
    r.cmdReqDoc->click();
    afterSearch = name->text();
    code->setText(QStringLiteral("QQQ"));
    r.cmdReqDoc->click();
    // Leaving the box with an unknown code keeps the focus in it.
    requeststest::DialogTest::activate(r);
    // The Tab with an unknown code is refused, and the focus stays in the code box.
    requeststest::DialogTest::tabFrom(code);
    leftTo = r.focusWidget() ? r.focusWidget()->objectName() : QString();
    // The on-call note typed here must appear in no statement. Neither it nor the reader is
    // stored, and RequestRemarks stays empty.
    r.txtOnCall->setText(QStringLiteral("CALL DR. AT 5PM"));
    r.Command1->click();
  });
  EXPECT_EQ(found, QStringLiteral("D0001"));
  EXPECT_EQ(foundName, doctor(QStringLiteral("D0001")));
  EXPECT_EQ(afterUnknown, QString());
  EXPECT_EQ(afterSearch, doctor(QStringLiteral("D0002")));
  EXPECT_EQ(leftTo, QStringLiteral("txtRequestingDoctor_2"));
  EXPECT_FALSE(g::RemarksCancelled);
  EXPECT_EQ(g::RequestRemarks, QString());
  for (const QString& s : statements()) EXPECT_FALSE(s.contains(QStringLiteral("CALL DR."))) << s.toStdString();
}

// A reader's code the catalogue lacks, typed: leaving the box for another
// control tells her so and keeps her there; Esc and the close box drop the
// pick at once, with nothing looked up and nothing said.
TEST_F(RemarksTest, OnlyLeavingTheReaderForAnotherControlChecksIt) {
  startLog();
  g::ClientName = QStringLiteral("WJD");
  struct Case {
    const char* way;
    std::function<void(frmRemarks&)> leave;
    bool closed;
  };
  const Case cases[] = {
      {"Esc", [](frmRemarks& r) { QTest::keyClick(r.txtRequestingDoctor[2], Qt::Key_Escape); }, true},
      {"the close box", [](frmRemarks& r) { r.close(); }, true},
      {"Tab on", [](frmRemarks& r) { QTest::keyClick(r.txtRequestingDoctor[2], Qt::Key_Tab); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    // Only Tab checks the code, so only that way expects the message.
    if (!c.closed)
      script().expectMessage(QStringLiteral("Doctor code does not exist!"), QStringLiteral("Notification"),
                             vbInformation, vbOK);
    bool closed = false;
    QString focus;
    show(PickList(QStringLiteral("HS")), [&](frmRemarks& r) {
      requeststest::DialogTest::activate(r);
      r.txtRequestingDoctor[2]->setFocus();
      QTest::keyClicks(r.txtRequestingDoctor[2], QStringLiteral("zzz9"));
      // Cleared after typing, so a way that closes the dialog must leave the log empty: nothing
      // was looked up.
      clearLog();
      c.leave(r);
      closed = !r.isVisible();
      focus = r.focusWidget() ? r.focusWidget()->objectName() : QString();
      // The Tab case leaves the dialog open, and Esc on the remarks ends it. This is why every way
      // ends cancelled.
      if (r.isVisible()) forms::SendKeys(QStringLiteral("{ESC}"), r.txtRemarks);
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(script().messages().size(), c.closed ? 0 : 1);
    EXPECT_EQ(closed, c.closed);
    if (c.closed) {
      EXPECT_EQ(statements(), QStringList());
    } else {
      EXPECT_EQ(focus, QStringLiteral("txtRequestingDoctor_2"));
    }
    EXPECT_TRUE(g::RemarksCancelled);
    // Reset per case so messages() counts only this case's boxes.
    script().reset();
  }
}

TEST_F(RemarksTest, KeysUpperCaseDropTheApostropheAndEnterStartsALine) {
  g::ClientName = QStringLiteral("WJD");
  QString remarks, reason, reader, onCall;
  bool stillOpen = false;
  show(PickList(QStringLiteral("HS")), [&](frmRemarks& r) {
    // In the remarks "~" starts a line instead of closing, the apostrophe is dropped and the text
    // is upper-cased: "o'neil~bed 3" becomes "ONEIL\nBED 3".
    forms::SendKeys(QStringLiteral("o'neil~bed 3"), r.txtRemarks);
    stillOpen = r.isVisible();
    // 120 characters are cut to kRemarksLength and upper-cased.
    forms::SendKeys(QString(120, QLatin1Char('x')), r.txtReason);
    forms::SendKeys(QStringLiteral("d'x"), r.txtRequestingDoctor[2]);
    // The on-call box drops the apostrophe but keeps the case: "it's" becomes "its".
    forms::SendKeys(QStringLiteral("it's"), r.txtOnCall);
    remarks = r.txtRemarks->Text();
    reason = r.txtReason->Text();
    reader = r.txtRequestingDoctor[2]->text();
    onCall = r.txtOnCall->Text();
    r.Command1->click();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(remarks, QStringLiteral("ONEIL\nBED 3"));
  EXPECT_EQ(reason, QString(requests::kRemarksLength, QLatin1Char('X')));
  EXPECT_EQ(reader, QStringLiteral("DX"));
  EXPECT_EQ(onCall, QStringLiteral("its"));
  EXPECT_EQ(g::RequestRemarks, remarks);
  EXPECT_EQ(g::RequestReason, reason);
}

TEST_F(RemarksTest, AFailingSpecimenListIsToldAndTheDialogCanStillBeLeft) {
  // The table can be dropped only through the embedded SQLite session, so the test stops if
  // another backend is in use.
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  // With the specimen table gone, the laboratory showing's specimen read fails.
  ASSERT_EQ(sqlite3_exec(backend->session().handle(), "DROP TABLE \"BUILD_FILE.tbCoLabExamSpecimen\"", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  // The failure is told in an information box, the dialog is still shown, and Esc leaves it
  // cancelled.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  bool shown = false;
  show(ChartLab(QStringLiteral("CBC")), [&](frmRemarks& r) {
    shown = r.isVisible();
    forms::SendKeys(QStringLiteral("{ESC}"), r.txtRemarks);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(g::RemarksCancelled);
}

}  // namespace

}  // namespace remarks_test
