// Picking exams from the department pick lists: the catalogue each lists, a
// complete pick column by column, the price text, the audiometry window's
// differences, the pending and processed-today refusals, an item a basket row
// already carries, Esc in the remarks dialog, unchecking, failing server
// calls, Close with the marks kept, the chart's double-click and the
// neurology window's close box.

#include <sqlite3.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "picklists_fixture.h"
#include "platform/controls/textarea.h"
#include "platform/engine/engine.h"
#include "platform/forms/msgbox.h"

namespace picklist_picks_test {
namespace {

namespace g = modGlobals;
using picklisttest::PickListsTest;

// Turns a Latin-1 literal into a QString; the tests use it for codes and window names.
QString L(const char* text) { return QString::fromLatin1(text); }

// The seven windows with an exam of each that admission 900101 may order.
const struct Member {
  // The name handed to pickList and openFromTheChart.
  const char* window;
  // Both the window's design and every listed item must carry this department.
  const char* dept;
  // The list count must equal this table's count of active rows with a non-blank code.
  const char* catalogue;
  // An exam that must be listed. The Esc test clicks it, and every window picks it afterwards.
  const char* exam;
  const char* inactive;  // an exam of the catalogue the list leaves out
} kMembers[] = {
    {"frmAudio", "AU", "STATION..AudioExams", "TYMP", "ABR"},
    {"frmCTfile", "CT", "STATION..CTExams", "CTHP", "CTPN"},
    {"frmHeart", "HS", "STATION..HSExams", "ECGR", "PCG"},
    {"frmNuclear", "NU", "STATION..NuclearExams", "THSC", "GAST"},
    {"frmPTFile", "PT", "STATION..PTExams", "CPT", "GAIT"},
    {"frmRTfile", "PA", "STATION..RTSExams", "NEB", "PEAK"},
    {"frmNeuRoExams", "NE", "STATION..NeuroExams", "EMG", "VEP"},
};

class PickListPicksTest : public PickListsTest {
 protected:
  // Sets room class B after opening, the class that rate() reads by default, so the expected
  // prices match what the pick shows.
  frmFinal& chartOf(const char* admission) {
    frmFinal& f = open(L(admission));
    g::RoomClassID = QStringLiteral("B");
    return f;
  }
  // The letter is spliced in as the column suffix, for example rate("CTHP") reads RateB of CTHP.
  QString rate(const char* code, const char* letter = "B") {
    return text(QStringLiteral("SELECT Rate%1 FROM BUILD_FILE..tbCoCTExam WHERE CTExamID = ?").arg(L(letter)),
                {L(code)});
  }
  // Returns columns 1 to 17 of an orders row, leaving out column 0, so cells[i] is grid column
  // i+1.
  static QStringList row(const frmFinal& f, int r) {
    QStringList cells;
    for (int c = 1; c <= 17; ++c) cells << f.mshflexOrders->TextMatrix(r, c);
    return cells;
  }
  // Returns the list's texts in order. They are used to check the sorting and that a refusal
  // leaves the list unchanged.
  static QStringList texts(const ExamPickList& w) {
    QStringList out;
    for (int i = 0; i < w.list()->ListCount(); ++i) out << w.list()->List(i);
    return out;
  }
  // Gives the raw sqlite handle when the connection runs on the embedded backend, and null
  // otherwise.
  sqlite3* database() {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    return backend ? backend->session().handle() : nullptr;
  }
};

TEST_F(PickListPicksTest, EachWindowListsTheActiveExamsOfItsDepartment) {
  frmFinal& f = chartOf("900101");
  (void)f;
  for (const Member& m : kMembers) {
    ExamPickList& w = pickList(m.window);
    EXPECT_EQ(L(w.design().dept), L(m.dept));
    // The count comes back as text, so the list count is turned into a string to compare.
    const QString active = text(QStringLiteral("SELECT count(*) FROM %1 WHERE Status = 'A' AND trim(Code) <> ''")
                                    .arg(L(m.catalogue)));
    EXPECT_EQ(QString::number(w.list()->ListCount()), active) << m.window;
    for (int i = 0; i < w.list()->ListCount(); ++i) {
      EXPECT_EQ(core::ExamItemOf(*w.list(), i).Dept, L(m.dept)) << m.window;
      EXPECT_FALSE(w.list()->Selected(i));
    }
    EXPECT_GE(itemOf(w, L(m.exam)), 0);
    for (int i = 0; i < w.list()->ListCount(); ++i)
      EXPECT_NE(core::ExamItemOf(*w.list(), i).Code, L(m.inactive)) << m.window;
    // The list must equal a sorted copy of itself, so it is in ascending QString order.
    QStringList sorted = texts(w);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(texts(w), sorted) << m.window;
  }
}

TEST_F(PickListPicksTest, ACompletePickIntoAnEmptyAndAFilledBasket) {
  // The log is cleared after the chart and the window are open, so statements() holds only what
  // the pick sent.
  startLog();
  frmFinal& f = chartOf("900101");
  ExamPickList& ct = pickList("frmCTfile");
  clearLog();
  QString dept;
  bool specimenEnabled = true;
  // The callback records the dialog's department and its specimen controls. It chooses Option1[1],
  // which later shows as Y in the STAT cell.
  enterRemarks([&](frmRemarks& r) {
    dept = r.DeptID;
    // Either specimen control being enabled counts; for CT both must be disabled.
    specimenEnabled = r.cmdSpecimen->isEnabled() || r.lblSpecimen[1]->isEnabled();
    r.Option1[1]->setChecked(true);
    r.txtRemarks->setText(QStringLiteral("after the transfusion"));
    r.txtReason->setText(QStringLiteral("bleeding"));
  });
  click(ct, QStringLiteral("CTCH"));
  ASSERT_TRUE(script().verifyDone());
  EXPECT_EQ(dept, QStringLiteral("CT"));
  EXPECT_FALSE(specimenEnabled);
  const int index = itemOf(ct, QStringLiteral("CTCH"));
  const QString item = ct.list()->List(index);
  // ItemText is set to the list text of the picked item.
  EXPECT_EQ(ct.ItemText, item);
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  // The cells are: department, code, description, quantity 1, the rate with a leading space, an
  // empty cell, STAT, remarks, list name, item text, list index, four zeros, an empty cell, then
  // the reason.
  EXPECT_EQ(row(f, 1), (QStringList{"CT", "CTCH", "Ct scan, chest", "1", " " + rate("CTCH"), "", "Y",
                                    "after the transfusion", "lstListCT", item, QString::number(index), "0", "0",
                                    "0", "0", "", "bleeding"}));
  EXPECT_TRUE(ct.list()->Selected(index));
  const QStringList sent = statements();
  // Each check passes the admission, the code and the department. The price call passes the
  // department, room class B and the code.
  for (const char* call : {"STATION..Nurse_CheckExamStatus '900101','CTCH','CT'",
                           "STATION..Nurse_CheckExam_Posted '900101','CTCH','CT'",
                           "STATION..Nurse_GetExamAmount 'CT','B','CTCH'"})
    EXPECT_TRUE(sent.contains(L(call))) << call;

  // A typed row below it: the next pick is appended as row 3, the others untouched.
  charttest::Typed(f, QStringLiteral("MI"), QStringLiteral("MI03"), QStringLiteral("MRI CERVICAL SPINE"));
  const QStringList before = row(f, 1) + row(f, 2);
  // No option is chosen this time, so STAT is N and the remarks cell is empty.
  enterRemarks([](frmRemarks& r) { r.txtReason->setText(QStringLiteral("head injury")); });
  click(ct, QStringLiteral("CTHP"));
  ASSERT_TRUE(script().verifyDone());
  // The rows are the header, CTCH, the typed MRI row, and CTHP appended at row 3.
  ASSERT_EQ(f.mshflexOrders->Rows(), 4);
  EXPECT_EQ(row(f, 1) + row(f, 2), before);
  const int second = itemOf(ct, QStringLiteral("CTHP"));
  EXPECT_EQ(row(f, 3), (QStringList{"CT", "CTHP", "Ct scan, head (plain)", "1", " " + rate("CTHP"), "", "N", "",
                                    "lstListCT", ct.list()->List(second), QString::number(second), "0", "0", "0",
                                    "0", "", "head injury"}));
  EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(PickListPicksTest, ThePriceForTheRoomClass) {
  frmFinal& f = chartOf("900101");
  ExamPickList& ct = pickList("frmCTfile");
  const struct {
    const char* set;  // RateB of CTHP, as SQL
    const char* roomClass;
    const char* code;
    const char* amount;
  } cases[] = {
      {"1500.50", "B", "CTHP", " 1500.5"}, {"2000", "B", "CTHP", " 2000"}, {"0", "B", "CTHP", " 0"},
      {"NULL", "B", "CTHP", ""},           {"2000", "C", "CTAN", ""},      {"2000", "Z", "CTHP", ""},
  };
  // Only CTHP's RateB changes. For example, 1500.50 shows as " 1500.5" (leading space, trailing
  // zero dropped), 0 shows as " 0", and NULL shows as empty. CTAN under class C and CTHP under
  // class Z also show empty.
  for (const auto& c : cases) {
    exec(QStringLiteral("UPDATE BUILD_FILE..tbCoCTExam SET RateB = %1 WHERE CTExamID = 'CTHP'").arg(L(c.set)));
    g::RoomClassID = L(c.roomClass);
    // ExamAmount is made stale first, so the check shows the pick overwrites it, even with an
    // empty price.
    g::ExamAmount = QStringLiteral("stale");
    pickExam(ct, L(c.code));
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, 2), L(c.code)) << c.set << c.roomClass;
    EXPECT_EQ(f.mshflexOrders->TextMatrix(1, 5), L(c.amount)) << c.set << c.roomClass;
    EXPECT_EQ(g::ExamAmount, L(c.amount));
    // Unchecking the only row empties it.
    click(ct, L(c.code));
    EXPECT_EQ(f.mshflexOrders->Rows(), 2);
    EXPECT_EQ(row(f, 1), QStringList(17, QString()));
  }
}

TEST_F(PickListPicksTest, TheAudiometryWindowPricesNothingAndSendsNoStat) {
  startLog();
  frmFinal& f = chartOf("900101");
  // A CT pick first gives ExamAmount a value, so the check below can show that the audiometry pick
  // leaves it alone.
  pickExam(pickList("frmCTfile"), QStringLiteral("CTHP"));
  const QString ctAmount = g::ExamAmount;
  ASSERT_FALSE(ctAmount.isEmpty());
  clearLog();
  ExamPickList& audio = pickList("frmAudio");
  enterRemarks([](frmRemarks& r) {
    // Option1[1] is chosen, yet the STAT cell stays empty in this window.
    r.Option1[1]->setChecked(true);
    r.txtRemarks->setText(QStringLiteral("both ears"));
  });
  click(audio, QStringLiteral("TYMP"));
  ASSERT_TRUE(script().verifyDone());
  // The CT pick is row 1 and the audiometry pick is row 2.
  ASSERT_EQ(f.mshflexOrders->Rows(), 3);
  const QStringList cells = row(f, 2);
  EXPECT_EQ(cells[0], QStringLiteral("AU"));
  EXPECT_EQ(cells[1], QStringLiteral("TYMP"));
  EXPECT_EQ(cells[4], QString());  // AMOUNT
  EXPECT_EQ(cells[6], QString());  // STAT
  EXPECT_EQ(cells[7], QStringLiteral("both ears"));
  EXPECT_EQ(cells[8], QStringLiteral("lstListAudio"));
  EXPECT_EQ(g::ExamAmount, ctAmount);
  for (const QString& s : statements()) EXPECT_FALSE(s.contains(QStringLiteral("Nurse_GetExamAmount"))) << s.toStdString();
}

TEST_F(PickListPicksTest, APendingExamIsRefusedAndKeepsItsPlace) {
  // Admission 900105 is where the test expects CTCH to be pending. The expected title "Message "
  // keeps its trailing space.
  frmFinal& f = chartOf("900105");
  ExamPickList& ct = pickList("frmCTfile");
  const QStringList before = texts(ct);
  const int index = itemOf(ct, QStringLiteral("CTCH"));
  script().expectMessageContaining(QStringLiteral("The same exam had been requested at..."), QStringLiteral("Message "),
                                   forms::vbOK);
  click(ct, QStringLiteral("CTCH"));
  ASSERT_TRUE(script().verifyDone());
  // The list texts and the item's index are unchanged, the item is unchecked and no basket row is
  // added.
  EXPECT_EQ(texts(ct), before);
  EXPECT_EQ(itemOf(ct, QStringLiteral("CTCH")), index);
  EXPECT_FALSE(ct.list()->Selected(index));
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
}

TEST_F(PickListPicksTest, AnExamProcessedTodayIsRepeatedOnlyOnYes) {
  frmFinal& f = chartOf("900105");
  ExamPickList& heart = pickList("frmHeart");
  const QString asked = QStringLiteral("This Request has been PROCCESSED TODAY AT ");
  // Answering No leaves the exam unchecked and the basket empty. The second pickExam answers Yes
  // and adds the single HS:ECG row.
  script().expectMessageContaining(asked, QStringLiteral("Message "), forms::vbYesNo | forms::vbCritical, forms::vbNo);
  click(heart, QStringLiteral("ECG"));
  ASSERT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(heart, QStringLiteral("ECG")));
  EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty());

  script().expectMessageContaining(asked, QStringLiteral("Message "), forms::vbYesNo | forms::vbCritical, forms::vbYes);
  pickExam(heart, QStringLiteral("ECG"));
  EXPECT_TRUE(isChecked(heart, QStringLiteral("ECG")));
  EXPECT_EQ(basketRows(f), QStringList{"HS:ECG"});
}

TEST_F(PickListPicksTest, AnItemABasketRowAlreadyCarriesAddsNoSecondRow) {
  frmFinal& f = chartOf("900101");
  ExamPickList& nuclear = pickList("frmNuclear");
  const int index = itemOf(nuclear, QStringLiteral("THSC"));
  // The chart path adds a row for the item and a typed row follows it. The item is then unselected
  // in code, so clickItem checks it again.
  charttest::Pick(f, QStringLiteral("lstListNuclear"), index);
  charttest::Typed(f, QStringLiteral("MI"), QStringLiteral("MI03"), QStringLiteral("MRI CERVICAL SPINE"));
  nuclear.list()->setSelected(index, false);
  // No remarks dialog, no message: the item stays checked beside its row.
  nuclear.list()->clickItem(index);
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_TRUE(nuclear.ItemInOrders);
  EXPECT_TRUE(nuclear.list()->Selected(index));
  EXPECT_EQ(basketRows(f), (QStringList{"NU:THSC", "MI:MI03"}));
}

TEST_F(PickListPicksTest, EscInTheRemarksDialogDropsThePickInEveryWindow) {
  frmFinal& f = chartOf("900101");
  for (const Member& m : kMembers) {
    ExamPickList& w = pickList(m.window);
    const QStringList before = texts(w);
    // Esc is scripted for the remarks dialog before the click. The flag is expected to be false
    // again afterwards, once the pick has been dropped.
    escapeRemarks();
    click(w, L(m.exam));
    ASSERT_TRUE(script().verifyDone()) << m.window;
    EXPECT_FALSE(isChecked(w, L(m.exam))) << m.window;
    EXPECT_EQ(texts(w), before) << m.window;
    EXPECT_FALSE(g::RemarksCancelled) << m.window;
    EXPECT_TRUE(f.mshflexOrders->TextMatrix(1, 1).isEmpty()) << m.window;
    EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  }
  // Every window completes a pick after that.
  for (const Member& m : kMembers) pickExam(pickList(m.window), L(m.exam));
  EXPECT_EQ(basketRows(f),
            (QStringList{"AU:TYMP", "CT:CTHP", "HS:ECGR", "NU:THSC", "PT:CPT", "PA:NEB", "NE:EMG"}));
}

TEST_F(PickListPicksTest, UncheckingTakesTheItemsRowOut) {
  frmFinal& f = chartOf("900101");
  ExamPickList& pt = pickList("frmPTFile");
  // Each pick appends its own row.
  for (const char* code : {"CPT", "AMB", "ROM"}) pickExam(pt, L(code));
  EXPECT_EQ(basketRows(f), (QStringList{"PT:CPT", "PT:AMB", "PT:ROM"}));
  // Unchecking the middle item removes its row, and the remaining rows close up.
  click(pt, QStringLiteral("AMB"));
  EXPECT_FALSE(isChecked(pt, QStringLiteral("AMB")));
  EXPECT_EQ(basketRows(f), (QStringList{"PT:CPT", "PT:ROM"}));
  click(pt, QStringLiteral("CPT"));
  click(pt, QStringLiteral("ROM"));
  // Removing the last two items leaves one emptied row, not a grid with no lines.
  EXPECT_EQ(f.mshflexOrders->Rows(), 2);
  EXPECT_EQ(row(f, 1), QStringList(17, QString()));
  // The emptied row takes the next pick of any list.
  pickExam(pickList("frmRTfile"), QStringLiteral("NEB"));
  EXPECT_EQ(basketRows(f), QStringList{"PA:NEB"});
  EXPECT_TRUE(script().messages().isEmpty());
}

TEST_F(PickListPicksTest, AFailingServerCallIsReportedAndThePickDropped) {
  frmFinal& f = chartOf("900101");
  ExamPickList& ct = pickList("frmCTfile");
  pickExam(ct, QStringLiteral("CTHP"));
  // The failures below rename tables through this handle, so it must exist.
  ASSERT_NE(database(), nullptr);

  // The price.
  ASSERT_EQ(sqlite3_exec(database(), "ALTER TABLE \"BUILD_FILE.tbCoCTExam\" RENAME TO gone", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  // With the rate table gone, the price call fails after the remarks dialog. CTCH stays unchecked,
  // and the earlier CTHP pick keeps its check and its row.
  enterRemarks([](frmRemarks& r) { r.txtReason->setText(QStringLiteral("trauma")); });
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   forms::vbInformation, forms::vbOK);
  click(ct, QStringLiteral("CTCH"));
  ASSERT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(ct, QStringLiteral("CTCH")));
  EXPECT_TRUE(isChecked(ct, QStringLiteral("CTHP")));
  EXPECT_EQ(basketRows(f), QStringList{"CT:CTHP"});

  // The pending test: no remarks dialog.
  ASSERT_EQ(sqlite3_exec(database(), "ALTER TABLE \"STATION.tbNurseCommunicationFile\" RENAME TO gone2", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  // Only the IT message is scripted. CTWA stays unchecked and the basket still holds the one CTHP
  // row.
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   forms::vbInformation, forms::vbOK);
  click(ct, QStringLiteral("CTWA"));
  ASSERT_TRUE(script().verifyDone());
  EXPECT_FALSE(isChecked(ct, QStringLiteral("CTWA")));
  EXPECT_EQ(basketRows(f), QStringList{"CT:CTHP"});
}

TEST_F(PickListPicksTest, CloseAfterThreePicksKeepsTheMarksForTheNextShowing) {
  frmFinal& f = chartOf("900101");
  // The callback runs while the window is shown, picks three exams and closes the window with its
  // exit button.
  openFromTheChart(f, QStringLiteral("HS"), QStringLiteral("frmHeart"), [&](QWidget& w) {
    auto& heart = static_cast<frmHeart&>(w);
    EXPECT_TRUE(heart.isVisible());
    EXPECT_FALSE(heart.txtHSDept->text().trimmed().isEmpty());
    for (const char* code : {"ECGR", "2DE", "HOLT"}) pickExam(heart, L(code));
    heart.cmdHSexit->click();
  });
  // entryChecked stays false after each close.
  EXPECT_FALSE(entryChecked);
  // After Close the window stays loaded but hidden. Reopening it shows the same instance, still
  // holding its three selections.
  frmHeart* heart = forms::Form<frmHeart>::loaded();
  ASSERT_NE(heart, nullptr);
  EXPECT_FALSE(heart->isVisible());
  EXPECT_EQ(basketRows(f), (QStringList{"HS:ECGR", "HS:2DE", "HS:HOLT"}));

  openFromTheChart(f, QStringLiteral("HS"), QStringLiteral("frmHeart"), [&](QWidget& w) {
    auto& h = static_cast<frmHeart&>(w);
    EXPECT_EQ(h.lstListHS->SelCount(), 3);
    for (const char* code : {"ECGR", "2DE", "HOLT"}) EXPECT_TRUE(isChecked(h, L(code))) << code;
    h.cmdHSexit->click();
  });
  EXPECT_FALSE(entryChecked);

  // The chart's double-click on the middle row puts its exam back unchecked.
  const QStringList before = texts(*heart);
  // Row 2 holds 2DE. The double-click removes that row, unchecks only 2DE and leaves the list
  // texts as they were.
  f.mshflexOrders->setRow(2);
  chart::mshflexOrders_DblClick(f);
  EXPECT_EQ(basketRows(f), (QStringList{"HS:ECGR", "HS:HOLT"}));
  EXPECT_FALSE(isChecked(*heart, QStringLiteral("2DE")));
  EXPECT_TRUE(isChecked(*heart, QStringLiteral("ECGR")));
  EXPECT_TRUE(isChecked(*heart, QStringLiteral("HOLT")));
  EXPECT_EQ(texts(*heart), before);
  // And it can be picked again.
  pickExam(*heart, QStringLiteral("2DE"));
  // The re-picked exam is appended after the remaining rows.
  EXPECT_EQ(basketRows(f), (QStringList{"HS:ECGR", "HS:HOLT", "HS:2DE"}));
}

TEST_F(PickListPicksTest, TheNeurologyCloseBoxIsItsCloseButton) {
  frmFinal& f = chartOf("900101");
  openFromTheChart(f, QStringLiteral("NE"), QStringLiteral("frmNeuRoExams"), [&](QWidget& w) {
    auto& neuro = static_cast<frmNeuRoExams&>(w);
    pickExam(neuro, QStringLiteral("EEG"));
    // close() acts like the close button: the window stays loaded and hidden, with EEG still
    // checked and one basket row.
    neuro.close();
  });
  EXPECT_FALSE(entryChecked);
  frmNeuRoExams* neuro = forms::Form<frmNeuRoExams>::loaded();
  ASSERT_NE(neuro, nullptr);
  EXPECT_FALSE(neuro->isVisible());
  EXPECT_TRUE(isChecked(*neuro, QStringLiteral("EEG")));
  EXPECT_EQ(basketRows(f), QStringList{"NE:EEG"});
}

}  // namespace
}  // namespace picklist_picks_test
