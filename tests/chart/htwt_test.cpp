// The height and weight window the chart's first action button opens: its
// load from the chart header, the save and what it writes back, the keys.

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "chart/profile/frmHtWt.h"
#include "chart/windows.h"
#include "chart_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"
#include "support/workstation.h"

namespace {

using charttest::ChartTest;

const QString kSaved = QStringLiteral("Data Successfully Saved! ");

class HeightWeightTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    chart::RegisterHeightAndWeightWindow();
  }
  void TearDown() override {
    forms::ClearOpeners();
    ChartTest::TearDown();
  }

  // Opens the window from the chart as its action button does; `work` runs on
  // it while it is shown and must leave it closed.
  void openWindow(frmFinal& chart, std::function<void(frmHtWt&)> work) {
    bool shown = false;
    script().onModal(QStringLiteral("frmHtWt"), [&](QWidget& w) {
      shown = true;
      work(static_cast<frmHtWt&>(w));
    });
    EXPECT_TRUE(forms::Open(chart::windows::frmHtWt, chart, chart::HandOver{}));
    EXPECT_TRUE(shown);
  }
  void expectSaved() { script().expectMessage(kSaved, forms::AppTitle(), 0, forms::vbOK); }
  QStringList history(const QString& admission) {
    ado::RecordsetPtr rs = conn->Execute(
        QStringLiteral("SELECT Height, Weight FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {admission});
    if (rs->Eof()) return {};
    return {rs->Fields(0).toString(), rs->Fields(1).toString()};
  }
  static QString box(frmHtWt& w, int i) { return w.txtHeight[i]->text(); }
};

TEST_F(HeightWeightTest, OpensOverTheChartWithTheHeadersValues) {
  startLog();
  EXPECT_TRUE(forms::IsSet(chart::windows::frmHtWt));
  // 900102's history holds the texts as they were typed.
  frmFinal& f = open(QStringLiteral("900102"));
  EXPECT_EQ(f.txtHt->text(), "158.5");
  EXPECT_EQ(f.txtWt->text(), "55.50");
  openWindow(f, [](frmHtWt& w) {
    EXPECT_EQ(w.windowTitle(), "Height and Weight Entry");
    EXPECT_EQ(box(w, 0), "158.5");
    EXPECT_EQ(box(w, 1), "55.50");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(w.txtHeight[i]->maxLength(), 6) << i;
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("txtHeight_1")), w.txtHeight[1]);
    EXPECT_EQ(w.cmdOption[0]->text(), "Save");
    EXPECT_EQ(w.cmdOption[1]->text(), "Exit");
    QStringList captions;
    for (QLabel* l : w.findChildren<QLabel*>()) captions << l->text();
    for (const char* caption : {"Height", "cm.", "Weight", "kg."}) EXPECT_TRUE(captions.contains(caption)) << caption;
    // Tab order: height, weight, Save, Exit.
    QWidget* at = w.txtHeight[0];
    for (QWidget* next : {static_cast<QWidget*>(w.txtHeight[1]), static_cast<QWidget*>(w.cmdOption[0]),
                          static_cast<QWidget*>(w.cmdOption[1])}) {
      do at = at->nextInFocusChain();
      while (at->focusPolicy() == Qt::NoFocus);
      EXPECT_EQ(at, next);
    }
    w.cmdOption[1]->click();
  });
  EXPECT_FALSE(forms::Form<frmHtWt>::isLoaded());
  EXPECT_TRUE(statements().filter(QStringLiteral("HTWT")).isEmpty()) << "Exit saves nothing";
}

TEST_F(HeightWeightTest, SaveSendsTheTextsAsTypedWritesTheHeaderAndStaysOpen) {
  startLog();
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  openWindow(f, [&](frmHtWt& w) {
    w.txtHeight[0]->setText(QStringLiteral("160"));
    w.txtHeight[1]->setText(QStringLiteral("55.50"));
    expectSaved();
    w.cmdOption[0]->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.txtHt->text(), "160");
    EXPECT_EQ(f.txtWt->text(), "55.50");
    // A second save, untrimmed as typed.
    w.txtHeight[0]->setText(QStringLiteral(" 161"));
    expectSaved();
    w.cmdOption[0]->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(f.txtHt->text(), " 161");
    w.cmdOption[1]->click();
  });
  const QStringList saves = statements().filter(QStringLiteral("HTWT"));
  EXPECT_EQ(saves, (QStringList{"STATION..sp_Nurse_Save_Patient_HTWT '900101','160','55.50'",
                                "STATION..sp_Nurse_Save_Patient_HTWT '900101',' 161','55.50'"}));
  const QStringList log = statements();
  const qsizetype first = log.indexOf(saves[0]);
  // Inside the transaction, the stored values are read again before they are written over.
  EXPECT_EQ(log.value(first - 2), "BEGIN TRANSACTION");
  EXPECT_EQ(log.value(first - 1),
            "SELECT ISNULL(MAX(Height),'') AS Height, ISNULL(MAX(Weight),'') AS Weight FROM "
            "PATIENT_DATA..tbPatientHistory WHERE IDNum = '900101'");
  EXPECT_EQ(log.value(first + 1), "COMMIT TRANSACTION");
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{" 161", "55.50"}));
  const auto& shown = script().messages();
  ASSERT_EQ(shown.size(), 2);
  for (const auto& m : shown) EXPECT_EQ(m.style, forms::vbOKOnly);

  // After Exit the header keeps the saved values, the next opening starts from
  // them, and the header read again from the server shows them as typed.
  EXPECT_EQ(f.txtHt->text(), " 161");
  openWindow(f, [](frmHtWt& w) {
    EXPECT_EQ(box(w, 0), " 161");
    EXPECT_EQ(box(w, 1), "55.50");
    w.cmdOption[1]->click();
  });
  f.txtHt->clear();
  f.Timer1_Timer();
  EXPECT_EQ(f.txtHt->text(), " 161");
  EXPECT_EQ(f.txtWt->text(), "55.50");
}

TEST_F(HeightWeightTest, EmptyValuesAreSavedAndAMissingHistoryRowIsMade) {
  exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '900103'"));
  frmFinal& f = open(QStringLiteral("900103"));
  EXPECT_EQ(f.txtHt->text(), "");
  openWindow(f, [&](frmHtWt& w) {
    EXPECT_EQ(box(w, 0), "");
    w.txtHeight[1]->setText(QStringLiteral("70"));
    expectSaved();
    w.cmdOption[0]->click();
    EXPECT_EQ(history(QStringLiteral("900103")), (QStringList{"", "70"}));
    w.txtHeight[1]->clear();
    expectSaved();
    w.cmdOption[0]->click();
    w.cmdOption[1]->click();
  });
  EXPECT_EQ(history(QStringLiteral("900103")), (QStringList{"", ""}));
  EXPECT_EQ(f.txtWt->text(), "");
}

// Another workstation saves the height and weight at the moment this window
// saves: nothing is written over them, the nurse is told, the header shows
// what is stored and the boxes what she typed; opened again, the window starts
// from the stored values and saves.
TEST_F(HeightWeightTest, ValuesSavedAtAnotherWorkstationMeanwhileAreNotWrittenOver) {
  frmFinal& f = open(QStringLiteral("900101"));
  ASSERT_EQ(f.txtHt->text(), "165");
  openWindow(f, [&](frmHtWt& w) {
    w.txtHeight[0]->setText(QStringLiteral("170"));
    w.txtHeight[1]->setText(QStringLiteral("80"));
    testsupport::OtherWorkstation other(*station, [](ado::Connection& there) {
      there.Execute(QStringLiteral("STATION..sp_Nurse_Save_Patient_HTWT '900101','166','63'"));
    });
    script().expectMessage(
        QStringLiteral("The height and weight record of this patient was changed at another workstation since it "
                       "was opened here. Nothing was saved: what you typed is still in the boxes, and the chart now "
                       "shows the height and weight as they are stored. Exit and open this window again to change "
                       "them."),
        QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
    w.cmdOption[0]->click();
    other.finish();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(box(w, 0), "170");
    EXPECT_EQ(box(w, 1), "80");
    w.cmdOption[1]->click();
  });
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{"166", "63"}));
  EXPECT_EQ(f.txtHt->text(), "166");
  EXPECT_EQ(f.txtWt->text(), "63");

  openWindow(f, [&](frmHtWt& w) {
    EXPECT_EQ(box(w, 0), "166");
    w.txtHeight[0]->setText(QStringLiteral("170"));
    expectSaved();
    w.cmdOption[0]->click();
    w.cmdOption[1]->click();
  });
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{"170", "63"}));
}

TEST_F(HeightWeightTest, BoxesTakeOnlyTheCharactersOfANumberAndEnterDoesNothing) {
  startLog();
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  openWindow(f, [](frmHtWt& w) {
    for (int i = 0; i < 2; ++i) {
      w.txtHeight[i]->clear();
      w.txtHeight[i]->setFocus();
      forms::SendKeys(QStringLiteral("1a,-'6 0/.5~{ENTER}9"), w.txtHeight[i]);
      EXPECT_EQ(box(w, i), "160/.5") << i;  // six characters at most
    }
    EXPECT_TRUE(w.isVisible());
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(statements().isEmpty());
  EXPECT_TRUE(script().messages().isEmpty());
  EXPECT_EQ(f.txtHt->text(), "165");
}

// Her keys: what each box is to hold typed over what it held (Backspace
// empties it), then Tab to Save and Enter on it.
void typeAndSave(frmHtWt& w, const QString& height, const QString& weight) {
  const QString texts[] = {height, weight};
  for (int i = 0; i < 2; ++i) {
    QLineEdit* box = w.txtHeight[i];
    box->setFocus();
    box->selectAll();
    forms::SendKeys(texts[i].isEmpty() ? QStringLiteral("{BACKSPACE}") : texts[i], box);
    ASSERT_EQ(box->text(), texts[i]);
  }
  QTest::keyClick(w.txtHeight[1], Qt::Key_Tab);
  ASSERT_EQ(w.focusWidget(), w.cmdOption[0]);
  QTest::keyClick(w.cmdOption[0], Qt::Key_Return);
}

// The boxes take the characters of a number, not only numbers: a filled box
// that is no number is refused, naming it, with her keys in it and its text
// chosen; nothing reaches the server and the header stays as it was.
TEST_F(HeightWeightTest, SaveRefusesABoxThatIsNoNumberAndLeavesHerKeysInIt) {
  startLog();
  const struct {
    const char* height;
    const char* weight;
    int refused;  // the box named
    const char* message;
  } cases[] = {
      {"1.2.3", "62", 0, "The height is not a number."},  {".", "62", 0, "The height is not a number."},
      {"165", "1/7", 1, "The weight is not a number."},   {"165", "6..2", 1, "The weight is not a number."},
      {"1/7", "1.2.3", 0, "The height is not a number."},  // the first in the tab order
  };
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  openWindow(f, [&](frmHtWt& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.height) + " / " + c.weight);
      QLineEdit* named = w.txtHeight[c.refused];
      script()
          .expectMessage(QString::fromLatin1(c.message), QStringLiteral("Notification"), forms::vbInformation,
                         forms::vbOK)
          .whenShown([&] {
            EXPECT_EQ(w.focusWidget(), named);
            EXPECT_EQ(named->selectedText(), named->text());
          });
      typeAndSave(w, QString::fromLatin1(c.height), QString::fromLatin1(c.weight));
      EXPECT_TRUE(script().verifyDone());
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.focusWidget(), named);
      EXPECT_EQ(named->selectedText(), named->text());
      EXPECT_EQ(f.txtHt->text(), "165");
      EXPECT_EQ(f.txtWt->text(), "62");
      // Her next key replaces what the box held.
      forms::SendKeys(QStringLiteral("7"), named);
      EXPECT_EQ(named->text(), "7");
    }
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(statements().filter(QStringLiteral("HTWT")).isEmpty());
  EXPECT_TRUE(statements().filter(QStringLiteral("TRANSACTION")).isEmpty());
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{"165", "62"}));
  EXPECT_EQ(f.txtHt->text(), "165");
  EXPECT_EQ(f.txtWt->text(), "62");
}

// Numbers, a trailing point and empty boxes are saved, sent as typed.
TEST_F(HeightWeightTest, SaveTakesNumbersAndEmptyBoxesAsTyped) {
  startLog();
  const struct {
    const char* height;
    const char* weight;
  } cases[] = {{"160", "55.5"}, {"37.", ".5"}, {"", "70"}, {"", ""}};
  frmFinal& f = open(QStringLiteral("900101"));
  clearLog();
  openWindow(f, [&](frmHtWt& w) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.height) + " / " + c.weight);
      expectSaved();
      typeAndSave(w, QString::fromLatin1(c.height), QString::fromLatin1(c.weight));
      EXPECT_TRUE(script().verifyDone());
      EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{c.height, c.weight}));
      EXPECT_EQ(f.txtHt->text(), c.height);
      EXPECT_EQ(f.txtWt->text(), c.weight);
    }
    w.cmdOption[1]->click();
  });
  // Blanks around a number, as a header may hold them, pass and are kept.
  f.txtHt->setText(QStringLiteral(" 161"));
  f.txtWt->setText(QStringLiteral(" 55.5 "));
  openWindow(f, [&](frmHtWt& w) {
    expectSaved();
    w.cmdOption[0]->click();
    w.cmdOption[1]->click();
  });
  EXPECT_EQ(statements().filter(QStringLiteral("HTWT")).last(),
            "STATION..sp_Nurse_Save_Patient_HTWT '900101',' 161',' 55.5 '");
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{" 161", " 55.5 "}));
}

TEST_F(HeightWeightTest, AFailedSaveIsReportedAndLeavesTheHeaderAndTheServerAsTheyWere) {
  frmFinal& f = open(QStringLiteral("900101"));
  failAfter("UPDATE", "PATIENT_DATA.tbPatientHistory", "disk full while saving");
  openWindow(f, [&](frmHtWt& w) {
    w.txtHeight[0]->setText(QStringLiteral("170"));
    w.txtHeight[1]->setText(QStringLiteral("80"));
    w.cmdOption[0]->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(box(w, 0), "170");
    w.cmdOption[1]->click();
  });
  serverWell();
  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while saving"))) << reportedError.toStdString();
  EXPECT_TRUE(reportedError.contains(QLatin1String("Please notify your IT department.")))
      << reportedError.toStdString();
  EXPECT_FALSE(reportedError.contains(kSaved));
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(history(QStringLiteral("900101")), (QStringList{"165", "62"}));
  EXPECT_EQ(f.txtHt->text(), "165");
  EXPECT_EQ(f.txtWt->text(), "62");

  // A chart whose admission the server does not know: refused, nothing written.
  f.txtId->setText(QStringLiteral("999999"));
  script().expectMessageContaining(QStringLiteral("The admission 999999 does not exist."),
                                   QStringLiteral("Notification"), forms::vbOK);
  openWindow(f, [](frmHtWt& w) {
    w.cmdOption[0]->click();
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(history(QStringLiteral("999999")).isEmpty());
  EXPECT_EQ(f.txtHt->text(), "165");
}

}  // namespace
