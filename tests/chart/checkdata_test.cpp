// The missing information window over the chart: its load from the
// admission, the diet search, the keys, the blank diet, the save with what it
// copies into the chart, a failing save, texts saved at another workstation
// meanwhile and a second opening.

#include "chart/profile/frmCheckData.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "chart_fixture.h"
#include "platform/controls/textarea.h"
#include "platform/forms/keys.h"
#include "platform/forms/msgbox.h"

namespace checkdata_test {
namespace {

using charttest::ChartTest;
using forms::vbExclamation;
using forms::vbOK;

class CheckDataTest : public ChartTest {
 protected:
  // The chart of 900101 (header loaded), and the window opened over it by its
  // opener; `inside` runs while the window is up, as the nurse works in it.
  frmFinal& chart() {
    frmFinal& f = open(QStringLiteral("900101"));
    clearLog();
    return f;
  }
  void openWindow(frmFinal& f, std::function<void(frmCheckData&)> inside) {
    script().onModal(QStringLiteral("frmCheckData"),
                     [inside](QWidget& w) { inside(static_cast<frmCheckData&>(w)); });
    chart::ShowCheckData(f);
  }
  // The diet list answers with row `row` picked, or closed when row is -1.
  void dietList(int row, QString* filter = nullptr) {
    script().onModal(QStringLiteral("frmCodeSearchList"), [row, filter](QWidget& w) {
      if (filter) *filter = w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text();
      if (row < 0) {
        w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        return;
      }
      auto* grid = w.findChild<QAbstractItemView*>();
      grid->setCurrentIndex(grid->model()->index(row, 0));
      w.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
    });
  }
  // What the window sent to the server.
  QStringList writes() { return statements().filter(QStringLiteral("Nurse_UpdatePatientHistory")); }
  QStringList history(const QString& id) {
    return {text(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {id}),
            text(QStringLiteral("SELECT ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {id}),
            text(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {id})};
  }
};

TEST_F(CheckDataTest, OpensWithTheAdmissionsTextsAndTheChartsDiet) {
  startLog();
  frmFinal& f = chart();
  // What the server holds now, not what the header read earlier.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = 'PAIN SINCE MORNING' "
                      "WHERE IDNum = '900101'"));
  bool shown = false;
  openWindow(f, [&](frmCheckData& w) {
    shown = true;
    EXPECT_EQ(w.windowTitle(), "Please Enter the Missing Information");
    EXPECT_EQ(w.fraEntry[0]->title(), "Admitting Diagnosis");
    EXPECT_EQ(w.fraEntry[1]->title(), "Chief Complaints");
    EXPECT_EQ(w.fraDiet->title(), "Diet Name");
    EXPECT_EQ(w.cmdDiet->text(), "...");
    EXPECT_EQ(w.cmdOption[0]->text(), "&Save");
    EXPECT_EQ(w.cmdOption[1]->text(), "&Close");
    EXPECT_EQ(w.txtEntry[0]->text(), "ACUTE APPENDICITIS");
    EXPECT_EQ(w.txtEntry[1]->text(), "PAIN SINCE MORNING");
    EXPECT_EQ(w.txtDiet[0]->text(), f.txtAdiet->text());
    EXPECT_FALSE(w.txtDiet[0]->text().isEmpty());
    EXPECT_TRUE(w.txtDiet[1]->text().isEmpty());
    EXPECT_TRUE(w.txtDiet[1]->isReadOnly());
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(script().modalWindows().contains(QStringLiteral("frmCheckData")));
  EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CheckDataTest, DietSearchPickedCancelledByButtonAndByEnter) {
  startLog();
  frmFinal& f = chart();
  openWindow(f, [&](frmCheckData& w) {
    // Typed letters are capitals; the apostrophe never lands, here or in the other boxes.
    w.txtDiet[0]->clear();
    w.txtDiet[0]->setFocus();
    forms::SendKeys(QStringLiteral("so'f"), w.txtDiet[0]);
    EXPECT_EQ(w.txtDiet[0]->text(), "SOF");
    w.txtEntry[1]->clear();
    forms::SendKeys(QStringLiteral("o'clock"), w.txtEntry[1]);
    EXPECT_EQ(w.txtEntry[1]->text(), "oclock");

    // Closed without a pick: both boxes as they were.
    w.txtDiet[0]->setText(QStringLiteral("S"));
    QString filter;
    dietList(-1, &filter);
    w.cmdDiet->click();
    EXPECT_EQ(filter, "S");
    EXPECT_EQ(w.txtDiet[0]->text(), "S");
    EXPECT_TRUE(w.txtDiet[1]->text().isEmpty());

    // Enter in the name searches; the row picked fills the name and its code.
    w.txtDiet[0]->setText(QStringLiteral("CL"));
    dietList(0);
    forms::SendKeys(QStringLiteral("{ENTER}"), w.txtDiet[0]);
    EXPECT_EQ(w.txtDiet[0]->text(), "CLEAR LIQUID DIET");
    EXPECT_EQ(w.txtDiet[1]->text(), "CLD");

    // A name cleared opens the whole list; a later cancel keeps the last pick.
    w.txtDiet[0]->clear();
    filter = QStringLiteral("unchanged");
    dietList(-1, &filter);
    w.cmdDiet->click();
    EXPECT_EQ(filter, "");
    EXPECT_EQ(w.txtDiet[1]->text(), "CLD");
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(writes().isEmpty());
}

TEST_F(CheckDataTest, ABlankDietIsRefusedAndNothingIsWritten) {
  startLog();
  frmFinal& f = chart();
  const QStringList before = history(QStringLiteral("900101"));
  openWindow(f, [&](frmCheckData& w) {
    w.txtDiet[0]->clear();
    script().expectMessage(QStringLiteral("Can't save a blank diet!"), QStringLiteral("Notification"),
                           vbExclamation, vbOK);
    w.cmdOption[0]->click();
    EXPECT_TRUE(w.isVisible());
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(writes().isEmpty());
  EXPECT_EQ(history(QStringLiteral("900101")), before);
}

TEST_F(CheckDataTest, SaveWritesTheThreeItemsAndCopiesThemIntoTheChart) {
  startLog();
  struct Case {
    const char* name;
    bool searchDiet;
    QString statement;
    QString dietCode;  // on the server afterwards
    QString chartDiet;
  };
  const QString previousDiet = text(QStringLiteral("SELECT DietID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '900101'"));
  const Case cases[] = {
      {"diet picked", true,
       QStringLiteral("STATION..Nurse_UpdatePatientHistory '900101','NPO','RUPTURED APPENDIX ','Pain, patient''s words'"),
       QStringLiteral("NPO"), QStringLiteral("NOTHING PER ORAL")},
      // No search: the chart's diet name stays, an empty code leaves the admission's diet.
      {"no search", false,
       QStringLiteral("STATION..Nurse_UpdatePatientHistory '900101','','RUPTURED APPENDIX ','Pain, patient''s words'"),
       previousDiet, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET DietID = ? WHERE IDNum = '900101'"), {previousDiet});
    frmFinal& f = chart();
    const QString chartDiet = c.chartDiet.isEmpty() ? f.txtAdiet->text() : c.chartDiet;
    openWindow(f, [&](frmCheckData& w) {
      // Texts go as typed, untrimmed; an apostrophe pasted in is kept.
      w.txtEntry[0]->setText(QStringLiteral("RUPTURED APPENDIX "));
      w.txtEntry[1]->setText(QStringLiteral("Pain, patient's words"));
      if (c.searchDiet) {
        w.txtDiet[0]->setText(QStringLiteral("NPO"));
        w.cmdDiet->click();  // the exact code: found without the list
      }
      w.cmdOption[0]->click();
    });
    EXPECT_EQ(writes(), QStringList{c.statement});
    EXPECT_EQ(history(QStringLiteral("900101")),
              (QStringList{"RUPTURED APPENDIX ", "Pain, patient's words", c.dietCode}));
    EXPECT_EQ(f.txtADMDiagnosis->text(), "RUPTURED APPENDIX ");
    EXPECT_EQ(f.txtDiagnosis->text(), f.txtADMDiagnosis->text());
    EXPECT_EQ(f.txtChiefComplaints->text(), "Pain, patient's words");
    EXPECT_EQ(f.txtAdiet->text(), chartDiet);
    EXPECT_FALSE(forms::Form<frmCheckData>::isLoaded()) << "closed after the save";
    EXPECT_EQ(conn->TransactionLevel(), 0);
  }
}

TEST_F(CheckDataTest, AFailingSaveLeavesNothingTheChartAsItWasAndTheWindowOpen) {
  frmFinal& f = chart();
  const QStringList before = history(QStringLiteral("900101"));
  const QString diagnosis = f.txtADMDiagnosis->text();
  const QString diet = f.txtAdiet->text();
  failAfter("UPDATE", "PATIENT_DATA.tbPatientHistory", "disk full");
  openWindow(f, [&](frmCheckData& w) {
    w.txtEntry[0]->setText(QStringLiteral("NEW DIAGNOSIS"));
    w.txtDiet[0]->setText(QStringLiteral("NPO"));
    w.cmdDiet->click();
    w.cmdOption[0]->click();
    EXPECT_TRUE(reportedError.contains(QStringLiteral("disk full"))) << reportedError.toStdString();
    EXPECT_EQ(levelWhenReported, 0) << "rolled back before the report";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtEntry[0]->text(), "NEW DIAGNOSIS");
    EXPECT_EQ(w.txtDiet[1]->text(), "NPO");
    w.cmdOption[1]->click();
  });
  serverWell();
  // The diet was written before the failing statement: rolled back with it.
  EXPECT_EQ(history(QStringLiteral("900101")), before);
  EXPECT_EQ(f.txtADMDiagnosis->text(), diagnosis);
  EXPECT_EQ(f.txtAdiet->text(), diet);
}

// The chief complaint saved at another workstation after the window read
// it: the save would write the old one back, so it writes nothing, says so,
// and keeps what the nurse typed; the chart stays as it was.
TEST_F(CheckDataTest, TextsSavedAtAnotherWorkstationMeanwhileAreNotWrittenOver) {
  frmFinal& f = chart();
  const QString diagnosis = f.txtADMDiagnosis->text();
  openWindow(f, [&](frmCheckData& w) {
    w.txtEntry[0]->setText(QStringLiteral("RUPTURED APPENDIX"));
    station->connect()->Execute(
        QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ChiefComplaint = 'PAIN SINCE MORNING' "
                       "WHERE IDNum = '900101'"));
    script().expectMessage(
        QStringLiteral("The admitting diagnosis and chief complaint record of this patient was changed at another "
                       "workstation since it was opened here. Nothing was saved: what you typed is still in the boxes. "
                       "Close this window and open it again to see them as they are stored now."),
        QStringLiteral("Notification"), forms::vbInformation, vbOK);
    w.cmdOption[0]->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtEntry[0]->text(), "RUPTURED APPENDIX");
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(history(QStringLiteral("900101")).mid(0, 2), (QStringList{diagnosis, "PAIN SINCE MORNING"}));
  EXPECT_EQ(f.txtADMDiagnosis->text(), diagnosis);
}

TEST_F(CheckDataTest, ASecondOpeningStartsClean) {
  startLog();
  frmFinal& f = chart();
  openWindow(f, [&](frmCheckData& w) {
    w.txtEntry[0]->setText(QStringLiteral("TYPED, NOT SAVED"));
    w.txtDiet[0]->setText(QStringLiteral("NPO"));
    w.cmdDiet->click();
    ASSERT_EQ(w.txtDiet[1]->text(), "NPO");
    w.cmdOption[1]->click();
  });
  openWindow(f, [&](frmCheckData& w) {
    EXPECT_EQ(w.txtEntry[0]->text(), "ACUTE APPENDICITIS");
    EXPECT_EQ(w.txtDiet[0]->text(), f.txtAdiet->text());
    EXPECT_TRUE(w.txtDiet[1]->text().isEmpty());
    w.cmdOption[1]->click();
  });
  EXPECT_TRUE(writes().isEmpty());
}

}  // namespace
}  // namespace checkdata_test
