// The typed request window's steps section by section: the price by every
// room-class letter, the x-ray quantity limit, the request-history refusals in
// their order, a profile typed after one of its members, the movement keys at
// the edges, the key filters, Delete on a later row, Accept into a basket
// that already holds rows, and a code holding an apostrophe.

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/format.h"
#include "platform/forms/msgbox.h"
#include "typedrequest_fixture.h"

namespace typedrequest_steps_test {
namespace {

namespace g = modGlobals;
using namespace requests::reqcol;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

const QString kNotification = QStringLiteral("Notification");
const QStringList kLetters{"A", "B", "C", "D", "E", "F", "G", "H"};

// One exam of a section for the tests: its table, key and the rate letters it has.
struct Catalogue {
  const char* dept;
  const char* table;
  const char* key;
  const char* nameColumn;
  int letters;
};
const Catalogue kSections[] = {
    {"LB", "BUILD_FILE..tbCoLabExam", "LabexamID", "Description", 6},
    {"XR", "BUILD_FILE..tbCoXrayExam", "XrayexamID", "Description", 6},
    {"US", "BUILD_FILE..tbCoultraExam", "UltraexamID", "Description", 6},
    {"MI", "BUILD_FILE..TBCOOTHERREVENUE", "OTHERREVENUEID", "OTHERREVENUE", 8},
};

class TypedRequestStepsTest : public typedrequesttest::TypedRequestFixture {
 protected:
  // A catalogue exam of the section with the rates 110, 120, ... by letter; a
  // laboratory, x-ray or ultrasound exam takes up to `maximum` (0: one).
  void addExam(const Catalogue& s, const QString& code, const QString& name, double maximum = 0) {
    QStringList columns{QString::fromLatin1(s.key), QString::fromLatin1(s.nameColumn), QStringLiteral("Status")};
    QVariantList values{code, name, QStringLiteral("A")};
    for (int i = 0; i < s.letters; ++i) {
      columns << QStringLiteral("Rate") + kLetters[i];
      values << 110 + 10 * i;
    }
    if (QString::fromLatin1(s.dept) == QLatin1String("MI")) {
      columns << QStringLiteral("RevenueID");
      values << QStringLiteral("MI");
    } else if (maximum > 0) {
      columns << QStringLiteral("Isprocedure") << QStringLiteral("Openquantity") << QStringLiteral("MaxQty");
      values << 1 << 1 << maximum;
    }
    if (QString::fromLatin1(s.dept) == QLatin1String("LB")) {
      columns << QStringLiteral("SectionCode");
      values << QStringLiteral("HEMA");
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
    conn->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(QString::fromLatin1(s.table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                  values);
  }
  // A request line of admission 900101, pending or processed at `processed`.
  void request(const char* number, const char* dept, const char* code, const QDateTime& processed = {}) {
    conn->Execute(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, "
                                 "RevenueID, ItemID, Description, Quantity, RequestDate, StationID, RecordStatus, "
                                 "ProcessDate) VALUES (?, '900001', '900101', ?, ?, 'TEST', 1, ?, 'RR', ?, ?)"),
                  {QString::fromLatin1(number), QString::fromLatin1(dept), QString::fromLatin1(code),
                   engine::StoreDateTime(QDateTime(QDate(2026, 5, 5), QTime(7, 0))),
                   processed.isValid() ? QVariant(QStringLiteral("X")) : QVariant(),
                   processed.isValid() ? QVariant(engine::StoreDateTime(processed)) : QVariant()});
  }
  static void key(frmRequest& w, const char* keys) { forms::SendKeys(QString::fromLatin1(keys), w.txtEntry); }
  // A movement key pressed in the grid's box.
  static void press(frmRequest& w, int key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w.txtEntry, &down);
  }
};

TEST_F(TypedRequestStepsTest, AmountByEveryRoomClassLetterInEverySection) {
  for (const Catalogue& s : kSections) {
    const QString dept = QString::fromLatin1(s.dept);
    addExam(s, QStringLiteral("TQ") + dept, QStringLiteral("TEST EXAM OF ") + dept);
    QString remarksDept;
    bool specimen = false;
    openWindow(dept, [&](frmRequest& w) {
      // The letters the record lacks first: no AMOUNT, so the row never completes and no row follows.
      QStringList order = kLetters.mid(s.letters);
      order += kLetters.mid(0, s.letters);
      for (const QString& letter : order) {
        g::RoomClassID = QLatin1Char(' ') + letter + QLatin1Char(' ');
        enterRemarks([&](frmRemarks& r) {
          remarksDept = r.DeptID;
          specimen = r.cmdSpecimen->isEnabled();
        });
        w.mshflexEntry->setCurrentCell(1, Code);
        type(w, QStringLiteral("tq") + dept.toLower());
        const int index = int(kLetters.indexOf(letter));
        const QString expected = index < s.letters ? QString::number(110 + 10 * index) : QString();
        EXPECT_EQ(cell(w, 1, Code), QStringLiteral("TQ") + dept) << s.dept << " " << letter.toStdString();
        EXPECT_EQ(cell(w, 1, Description), QStringLiteral("TEST EXAM OF ") + dept);
        EXPECT_EQ(forms::Val(cell(w, 1, Amount)), forms::Val(expected)) << s.dept << " " << letter.toStdString();
        EXPECT_EQ(cell(w, 1, Amount).isEmpty(), expected.isEmpty()) << s.dept << " " << letter.toStdString();
        EXPECT_EQ(cell(w, 1, Section), dept == QLatin1String("LB") ? QStringLiteral("HEMA") : QString());
        if (order.indexOf(letter) < 8 - s.letters)
          EXPECT_EQ(w.mshflexEntry->Rows(), 2) << s.dept << " " << letter.toStdString();
        else
          EXPECT_EQ(w.mshflexEntry->Rows(), 3) << s.dept << " " << letter.toStdString();
      }
    });
    EXPECT_EQ(remarksDept, dept) << s.dept;
    EXPECT_EQ(specimen, dept == QLatin1String("LB")) << s.dept;
  }
  g::RoomClassID = QStringLiteral("B");
}

TEST_F(TypedRequestStepsTest, XrayQuantityWithinItsMaximumAndAmountAfterTwoConfirmations) {
  const Catalogue& xr = kSections[1];
  addExam(xr, QStringLiteral("TQX5"), QStringLiteral("TEST XRAY UP TO FIVE"), 5);
  addExam(xr, QStringLiteral("TQX1"), QStringLiteral("TEST XRAY ONE ONLY"), 1);
  openWindow(QStringLiteral("XR"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("TQX5"));
    EXPECT_EQ(cell(w, 1, Amount), QStringLiteral("120"));
    ASSERT_EQ(w.mshflexEntry->Col(), int(Qty)) << "a maximum above 1 makes QTY editable";
    script().expectMessage(QStringLiteral("Quantity should be > 0 and <= 5!"), kNotification, vbInformation, vbOK);
    type(w, QStringLiteral("6"));
    EXPECT_EQ(cell(w, 1, Qty), QStringLiteral("1"));
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("1")) << "the box shows the old quantity again";
    EXPECT_EQ(w.mshflexEntry->Col(), int(Qty));
    type(w, QStringLiteral("2"));
    EXPECT_EQ(cell(w, 1, Amount), QStringLiteral("240"));
    w.mshflexEntry->setCurrentCell(1, Qty);
    type(w, QStringLiteral("3"));
    EXPECT_EQ(cell(w, 1, Qty), QStringLiteral("3"));
    EXPECT_EQ(cell(w, 1, Amount), QStringLiteral("360")) << "unit rate times the last quantity";
    w.mshflexEntry->setCurrentCell(1, Qty);
    type(w, QStringLiteral("5"));
    EXPECT_EQ(cell(w, 1, Amount), QStringLiteral("600"));

    // An exam of maximum 1 makes QTY unreachable for every row.
    enterRemarks();
    w.mshflexEntry->setCurrentCell(2, Code);
    type(w, QStringLiteral("TQX1"));
    EXPECT_EQ(w.mshflexEntry->Col(), int(Stat));
    EXPECT_FALSE(w.txtEntry->isEditable(1, Qty));
    EXPECT_TRUE(w.ExcemptCol(Qty));
  });
}

TEST_F(TypedRequestStepsTest, RequestHistoryRefusalsInTheirOrder) {
  startLog();
  request("TR1", "XR", "TQP");                                             // pending
  request("TR2", "XR", "TQD", QDateTime(QDate(2026, 5, 5), QTime(9, 5)));  // processed today
  const Catalogue& xr = kSections[1];
  addExam(xr, QStringLiteral("TQP"), QStringLiteral("TEST PENDING"));
  addExam(xr, QStringLiteral("TQD"), QStringLiteral("TEST DONE TODAY"));
  charttest::Typed(*chart_, QStringLiteral("XR"), QStringLiteral("TQP"), QStringLiteral("TEST PENDING"));
  const QString repeat =
      QStringLiteral("This Request has been PROCCESSED TODAY AT 5/5/2026 9:05:00 AM! Do you wish to REPEAT it ?");
  openWindow(QStringLiteral("XR"), [&](frmRequest& w) {
    // In the basket and pending: the basket's message only, the history never asked.
    clearLog();
    script().expectMessage(QStringLiteral("Examination is already in the Orders List!"), kNotification, vbExclamation,
                           vbOK);
    type(w, QStringLiteral("TQP"));
    EXPECT_EQ(cell(w, 1, Code), QString());
    for (const QString& sent : statements())
      EXPECT_FALSE(sent.contains(QStringLiteral("CheckExam"), Qt::CaseInsensitive)) << sent.toStdString();
    charttest::ForgetUnsentPicks();

    // Pending: the routine's message, the row emptied.
    script().expectMessage(g::ExamMessageHead + QStringLiteral("5/5/2026 7:00:00 AM") + g::ExamMessageTail,
                           QStringLiteral("Message "), forms::vbOKOnly, vbOK);
    type(w, QStringLiteral("TQP"));
    EXPECT_EQ(cell(w, 1, Code), QString());
    EXPECT_EQ(cell(w, 1, Description), QString());

    // Processed today: No keeps it out, Yes repeats it.
    script().expectMessage(repeat, QStringLiteral("Message "), forms::vbYesNo | forms::vbCritical, vbNo);
    type(w, QStringLiteral("TQD"));
    EXPECT_EQ(cell(w, 1, Code), QString());
    script().expectMessage(repeat, QStringLiteral("Message "), forms::vbYesNo | forms::vbCritical, vbYes);
    enterRemarks();
    type(w, QStringLiteral("TQD"));
    EXPECT_EQ(cell(w, 1, Code), QStringLiteral("TQD"));
    EXPECT_EQ(w.mshflexEntry->Rows(), 3);
  });
}

TEST_F(TypedRequestStepsTest, ProfileAfterOneOfItsMembersTakesTheMemberOut) {
  charttest::Typed(*chart_, QStringLiteral("LB"), QStringLiteral("BUN"), QStringLiteral("BUN"));
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    enterRemarks();
    type(w, QStringLiteral("NA"));
    ASSERT_EQ(w.mshflexEntry->Rows(), 3);
    // The profile by its name, picked from the search's list: its member NA leaves the grid
    // and the step ends there, before the remarks.
    script().onModal(QStringLiteral("frmCodeSearchList"), [](QWidget& list) {
      auto* search = list.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
      ASSERT_NE(search, nullptr);
      search->setText(QStringLiteral("ELECTROLYTES"));
      list.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
    });
    script().expectMessage(
        QStringLiteral("The Exam SODIUM in the ORDER LIST is included in this Profile(ELECTROLYTES (NA, K, CL))"),
        QStringLiteral("Message"), vbExclamation, vbOK);
    w.mshflexEntry->setCurrentCell(2, Code);
    type(w, QStringLiteral("electro"));
    EXPECT_EQ(column(*w.mshflexEntry, Code), (QStringList{"ELEC"}));
    EXPECT_EQ(w.mshflexEntry->Row(), 1);
    EXPECT_EQ(cell(w, 1, Remarks), QString()) << "no remarks: the step ended before the dialog";
    EXPECT_EQ(cell(w, 1, Stat), QStringLiteral("N")) << "the default STAT";
    EXPECT_EQ(column(*w.mshflexProfileList, 1), (QStringList{"NA", "K", "CL"}));

    // Remarks typed into its row after all; Enter moves on to the next row.
    w.mshflexEntry->setCurrentCell(1, Remarks);
    type(w, QStringLiteral("FASTING"));
    EXPECT_EQ(cell(w, 1, Remarks), QStringLiteral("FASTING"));
    ASSERT_EQ(w.mshflexEntry->Row(), 2);

    // A profile whose member waits in the chart's basket takes it out of the basket.
    script().expectMessage(QStringLiteral("The Exam BLOOD UREA NITROGEN in the ORDER LIST is included in this "
                                          "Profile(RENAL FUNCTION TEST)"),
                           QStringLiteral("Message"), vbExclamation, vbOK);
    type(w, QStringLiteral("RFT"));
    EXPECT_EQ(cell(w, 2, Code), QStringLiteral("RFT"));
    EXPECT_EQ(chart_->mshflexOrders->TextMatrix(1, 2), QString()) << "BUN left the basket";
    EXPECT_EQ(column(*w.mshflexProfileList, 3), (QStringList{"ELEC", "ELEC", "ELEC", "RFT", "RFT", "RFT", "RFT"}));

    // F3 on the profile row takes its members out as Delete does.
    w.mshflexEntry->setCurrentCell(2, Code);
    key(w, "{F3}");
    EXPECT_EQ(column(*w.mshflexProfileList, 3), (QStringList{"ELEC", "ELEC", "ELEC"}));
    EXPECT_EQ(column(*w.mshflexEntry, Code), (QStringList{"ELEC", ""}));
  });
}

TEST_F(TypedRequestStepsTest, MovementKeysStopAtTheEdgesAndStatBypassSkipsStat) {
  g::StatBypassCashBasis = true;
  openWindow(QStringLiteral("MI"), [&](frmRequest& w) {
    EXPECT_EQ(w.ExcemptCols, (std::array<int, 8>{2, 4, 5, 0, 6, 0, 0, 0}));
    // An empty row: only CODE, and Up on row 1, Home on CODE and End move nothing.
    press(w, Qt::Key_Up);
    press(w, Qt::Key_Home);
    press(w, Qt::Key_End);
    EXPECT_EQ(w.mshflexEntry->Row(), 1);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Code));
    enterRemarks([](frmRemarks& r) { r.txtRemarks->setText(QStringLiteral("left arm")); });
    type(w, QStringLiteral("MI01"));
    EXPECT_EQ(cell(w, 1, Stat), QStringLiteral("Y")) << "the remarks dialog's STAT";
    ASSERT_EQ(w.mshflexEntry->Col(), int(Qty));
    press(w, Qt::Key_End);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Remarks)) << "STAT is not reachable";
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("left arm"));
    press(w, Qt::Key_End);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Remarks));
    press(w, Qt::Key_Home);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Qty));
    press(w, Qt::Key_Home);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Code));
    press(w, Qt::Key_Home);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Code));
    // Down to the appended row and no further; Up back.
    ASSERT_EQ(w.mshflexEntry->Rows(), 3);
    press(w, Qt::Key_Down);
    press(w, Qt::Key_Down);
    EXPECT_EQ(w.mshflexEntry->Row(), 2);
    press(w, Qt::Key_Up);
    press(w, Qt::Key_Up);
    EXPECT_EQ(w.mshflexEntry->Row(), 1);
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("MI01"));
    // Enter along the row: QTY, then REMARKS (STAT skipped), then the next row's CODE.
    w.mshflexEntry->setCurrentCell(1, Qty);
    type(w, QStringLiteral("1"));
    EXPECT_EQ(w.mshflexEntry->Col(), int(Remarks));
    type(w, QStringLiteral("right arm"));
    EXPECT_EQ(cell(w, 1, Remarks), QStringLiteral("right arm"));
    EXPECT_EQ(w.mshflexEntry->Row(), 2);
    EXPECT_EQ(w.mshflexEntry->Col(), int(Code));
    // A row without a DESCRIPTION takes the box only on CODE.
    w.mshflexEntry->setCurrentCell(2, Remarks);
    EXPECT_FALSE(w.txtEntry->isVisible());
  });
}

TEST_F(TypedRequestStepsTest, KeyFiltersAndACodeHoldingAnApostrophe) {
  startLog();
  const Catalogue& xr = kSections[1];
  addExam(xr, QStringLiteral("O'Q1"), QStringLiteral("TEST O'QUINN VIEW"), 5);
  openWindow(QStringLiteral("XR"), [&](frmRequest& w) {
    // Letters arrive in capitals; the apostrophe typed is discarded.
    w.txtEntry->clear();
    key(w, "o'q");
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("OQ"));
    // A code that holds one (pasted) is searched, checked and quoted as data.
    clearLog();
    enterRemarks();
    type(w, QStringLiteral("O'Q1"));
    EXPECT_EQ(cell(w, 1, Code), QStringLiteral("O'Q1"));
    EXPECT_EQ(cell(w, 1, Description), QStringLiteral("TEST O'QUINN VIEW"));
    const QStringList sent = statements();
    for (const char* call : {"STATION..Nurse_CheckExamStatus '900101','O''Q1','XR'",
                             "STATION..Nurse_CheckExam_Posted '900101','O''Q1','XR'"})
      EXPECT_TRUE(sent.contains(QString::fromLatin1(call))) << call;
    // QTY takes digits, the point and the slash only, and two characters.
    ASSERT_EQ(w.mshflexEntry->Col(), int(Qty));
    w.txtEntry->clear();
    key(w, "a-");
    EXPECT_EQ(w.txtEntry->text(), QString());
    key(w, "4");
    key(w, "/");
    key(w, "7");
    EXPECT_EQ(w.txtEntry->text(), QStringLiteral("4/"));
    // The same code typed again on the next row is refused.
    w.mshflexEntry->setCurrentCell(2, Code);
    script().expectMessage(QStringLiteral("Can't Request the Same Examination!"), kNotification, vbExclamation, vbOK);
    type(w, QStringLiteral("O'Q1"));
    EXPECT_EQ(cell(w, 2, Code), QString());
  });
}

TEST_F(TypedRequestStepsTest, DeleteOnALaterRowAndAcceptIntoAFilledBasket) {
  charttest::Typed(*chart_, QStringLiteral("MI"), QStringLiteral("MI03"), QStringLiteral("MRI CERVICAL SPINE"));
  for (const char* code : {"TQL1", "TQL2", "TQL3"})
    addExam(kSections[0], QString::fromLatin1(code), QStringLiteral("TEST LABORATORY ") + QString::fromLatin1(code));
  openWindow(QStringLiteral("LB"), [&](frmRequest& w) {
    for (const char* code : {"TQL1", "TQL2", "TQL3"}) {
      enterRemarks();
      w.mshflexEntry->setCurrentCell(w.mshflexEntry->Rows() - 1, Code);
      type(w, QString::fromLatin1(code));
    }
    ASSERT_EQ(column(*w.mshflexEntry, Code), (QStringList{"TQL1", "TQL2", "TQL3", ""}));
    // No keeps the row; Yes removes it.
    w.mshflexEntry->setCurrentCell(2, Code);
    script().expectMessage(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, vbNo);
    w.cmdOption[2]->click();
    EXPECT_EQ(column(*w.mshflexEntry, Code), (QStringList{"TQL1", "TQL2", "TQL3", ""}));
    w.mshflexEntry->setCurrentCell(2, Code);
    script().expectMessage(QStringLiteral("Are you sure to delete the request?"), QStringLiteral("Confirmation"),
                           forms::vbQuestion, vbYes);
    w.cmdOption[2]->click();
    EXPECT_EQ(column(*w.mshflexEntry, Code), (QStringList{"TQL1", "TQL3", ""}));
    w.cmdOption[0]->click();
  });
  controls::FlexGrid& basket = *chart_->mshflexOrders;
  QStringList rows;
  for (int r = 1; r < basket.Rows(); ++r) rows << basket.TextMatrix(r, 1) + QLatin1Char(':') + basket.TextMatrix(r, 2);
  EXPECT_EQ(rows, (QStringList{"MI:MI03", "LB:TQL1", "LB:TQL3"})) << "the typed rows follow the basket's own";
  EXPECT_EQ(basket.TextMatrix(2, 17), QStringLiteral("post-operative check"));
}

}  // namespace
}  // namespace typedrequest_steps_test
