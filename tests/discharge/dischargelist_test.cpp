// The list of patients ready for discharge and the discharge of a picked
// patient: the list, the pick and its refusal, the date and diagnosis checks,
// the options' coupling, the question and the validation with right "4",
// the discharge with its final diagnosis in one transaction, and the main
// window's discharge button and "genie" that open it.

#include <QKeySequence>
#include <QTabWidget>
#include <QTableView>

#include "chartwindows_fixture.h"
#include "core/rights.h"
#include "discharge/frmDischargeComm.h"
#include "platform/controls/flexgrid.h"
#include "shell/mdiOrMenu.h"
#include "support/chosenlines.h"

namespace dischargelist_test {
namespace {

using dischargetest::ChartWindowsTest;
using dischargetest::kAdmitted;
using dischargetest::kOtherAdmitted;
using dischargetest::kOtherPatient;
using dischargetest::kPatient;
using dischargetest::kServerNow;
using forms::vbCritical;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbNo;
using forms::vbOK;
using forms::vbYes;

// The warning the save asks first: No returns to the list, Yes goes on to the validation.
const QString kWarning = QStringLiteral("The Patient is about to be discharged. Do you want to proceed?");
// Asked after a validation is given up or refused: Yes validates again, No leaves the patient on
// the discharge page.
const QString kNotDischarged =
    QStringLiteral("Selected patient will not be discharged! \r\nAre you sure you want to discharge this patient?");

class DischargeListTest : public ChartWindowsTest {
 protected:
  void SetUp() override {
    ChartWindowsTest::SetUp();
    // Only the patients a test makes ready are on the list.
    exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'F' WHERE RECORDSTATUS = 'P'"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = '' WHERE IDNum IN (?, ?)"),
         {kPatient, kOtherPatient});
    // Later statement checks see only what the test itself does.
    clearLog();
  }

  // Billing has printed the processing sheet: the patient is ready.
  void ready(const QString& id, const QString& goodUpTo) {
    // Deleting first keeps one notice per patient however often ready is called; goodUpTo fills
    // the "Good Up To" column, e.g. 2026-05-04 09:00:00 shows as 05/04/2026 09:00:00 AM.
    exec(QStringLiteral("DELETE FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ?"), {id});
    exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                        "BillUpTo) VALUES (?, 'P', '2026-05-04 08:05:09', '2026-05-04 08:00:00', ?)"),
         {id, goodUpTo});
    clearLog();
  }
  void readyBoth() {
    // The tests expect kPatient in row 1 and kOtherPatient in row 2 after this.
    ready(kPatient, QStringLiteral("2026-05-04 09:00:00"));
    ready(kOtherPatient, QStringLiteral("2026-05-04 09:30:00"));
  }
  void history(const QString& id, const QString& diagnosis) {
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
         {diagnosis, id});
  }

  void openList(const std::function<void(frmDischargeComm&)>& use) {
    // The handler is registered before ShowDischargeComm, which runs the window modally and
    // returns after it closes; every use in this file closes the window itself.
    script().onModal(QStringLiteral("frmDischargeComm"), [use](QWidget& w) { use(static_cast<frmDischargeComm&>(w)); });
    discharge::ShowDischargeComm();
  }
  static void pick(frmDischargeComm& w, int row) {
    // Row 0 is the header, so row 1 is the first patient; the handler is called directly, without
    // a mouse event.
    w.mshFlexDcrList->setRow(row);
    w.mshFlexDcrList_DblClick();
  }
  // The label buttons respond to a left click at their centre; lblExit(1) is Save Discharge and
  // lblExit(0) is Exit.
  static void click(QLabel* label) { QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center()); }
  static void save(frmDischargeComm& w) { click(w.lblExit(1)); }
  static void exitWindow(frmDischargeComm& w) { click(w.lblExit(0)); }
  static QStringList row(const frmDischargeComm& w, int r) {
    QStringList cells;
    // Column 0 is skipped: for the nine-column list this gives eight cells, hidden columns
    // included.
    for (int c = 1; c < w.mshFlexDcrList->Cols(); ++c) cells << w.mshFlexDcrList->TextMatrix(r, c);
    return cells;
  }

  QString patientName(const QString& id) {
    // With no middle name the result ends in a space, so the heading label is compared with the
    // trimmed name.
    return value(QStringLiteral("SELECT M.LastName || ', ' || M.FirstName || ' ' || ifnull(M.MiddleName,'') FROM "
                                "PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
                                "WHERE P.IDNum = ?"),
                 {id})
        .toString();
  }
  QVariant admissionValue(const QString& column, const QString& id = kPatient) {
    // The column name is spliced into the SQL text; only the id is bound.
    return value(QStringLiteral("SELECT %1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?").arg(column), {id});
  }
  int readyCount() {
    int n = 0;
    // The same procedure call the list reads, so the count is the list's patients for station RR.
    for (auto rs = conn->Execute(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge 'RR'")); !rs->Eof();
         rs->MoveNext())
      ++n;
    return n;
  }
};

// --- The list and the pick ------------------------------------------------------------------

TEST_F(DischargeListTest, AnEmptyListShowsOneEmptyRowAndCannotBePicked) {
  startLog();
  openList([&](frmDischargeComm& w) {
    EXPECT_EQ(w.windowTitle(), "");
    EXPECT_EQ(w.lblInfo->text(), "Discharge Menu");
    // Header plus one blank row; the list is disabled and the discharge page cannot be reached.
    EXPECT_EQ(w.mshFlexDcrList->Rows(), 2);
    EXPECT_EQ(w.mshFlexDcrList->Cols(), 9);
    EXPECT_EQ(row(w, 1).join(QString()), "");
    EXPECT_FALSE(w.mshFlexDcrList->isEnabled());
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    EXPECT_FALSE(w.tabDcr->isTabEnabled(1));
    // A pick of the blank row leaves the window on the list.
    pick(w, 1);
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    exitWindow(w);
  });
  // The list is read through the station procedure with the station code.
  EXPECT_TRUE(statements().contains(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge 'RR'")));
}

TEST_F(DischargeListTest, TheListShowsTheReadyPatientsWithTheirDatesAndHidesWhatItOnlySends) {
  readyBoth();
  openList([&](frmDischargeComm& w) {
    controls::FlexGrid& grid = *w.mshFlexDcrList;
    // The header and the two patients readied.
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_TRUE(grid.isEnabled());
    const QString doctor =
        value(QStringLiteral("SELECT AttendingDr1 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {kPatient})
            .toString();
    EXPECT_EQ(row(w, 1), (QStringList{kPatient,
                                      value(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient "
                                                           "WHERE IDNum = ?"),
                                            {kPatient})
                                          .toString(),
                                      patientName(kPatient), "05/04/2026 08:05:09 AM", "05/04/2026 09:00:00 AM",
                                      "05/02/2026 08:00:00 AM", "RR-01", doctor}));
    EXPECT_EQ(grid.TextMatrix(2, 1), kOtherPatient);
    EXPECT_EQ(grid.TextMatrix(0, 5), "Good Up To");
    // A width of 0 hides a column: only the name (3) and the dates in columns 4 and 5 show, while
    // the numbers, the date in column 6, the room and the doctor stay in the row's cells, as row()
    // shows.
    const int widths[9] = {0, 0, 0, 2800, 2000, 2000, 0, 0, 0};
    for (int c = 0; c < 9; ++c) EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
    exitWindow(w);
  });
}

TEST_F(DischargeListTest, APickFillsTheDischargePageWithTheAdmissionAndTheHistorysDiagnosis) {
  readyBoth();
  history(kOtherPatient, QStringLiteral("FRACTURE, LEFT FEMUR, S/P ORIF"));
  openList([&](frmDischargeComm& w) {
    // Before a pick no patient is shown.
    EXPECT_FALSE(w.lblPatient->isVisible());
    EXPECT_FALSE(w.imgPatient->isVisible());
    pick(w, 2);
    EXPECT_EQ(w.PickedAdmission(), kOtherPatient);
    EXPECT_EQ(w.txtAdmDate->text(), "05/02/2026");
    EXPECT_EQ(w.txtADMTime->text(), "09:30:00 AM");
    // The discharge date starts at the server time and may range from the admission to that time.
    EXPECT_EQ(w.dtpDCR(0)->Value(), kServerNow);
    EXPECT_EQ(w.dtpDCR(0)->MinDate(), kOtherAdmitted);
    EXPECT_EQ(w.dtpDCR(0)->MaxDate(), kServerNow);
    EXPECT_EQ(w.txtFinalDiagnosis->toPlainText(), "FRACTURE, LEFT FEMUR, S/P ORIF");
    EXPECT_TRUE(w.lblPatient->isVisible());
    EXPECT_TRUE(w.imgPatient->isVisible());
    EXPECT_EQ(w.lblPatient->text(), patientName(kOtherPatient).trimmed());
    EXPECT_TRUE(w.tabDcr->isTabEnabled(1));
    EXPECT_EQ(w.tabDcr->currentIndex(), 1);

    // Back on the list: the window starts over.
    w.tabDcr->setCurrentIndex(0);
    EXPECT_FALSE(w.tabDcr->isTabEnabled(1));
    EXPECT_FALSE(w.lblPatient->isVisible());
    EXPECT_EQ(w.txtAdmDate->text(), "");
    EXPECT_EQ(w.PickedAdmission(), "");

    // A real double click picks the row under the mouse.
    QWidget* viewport = w.mshFlexDcrList->view()->viewport();
    // cellRect is in the grid's coordinates, so it is mapped to the viewport that receives the
    // click; row 1, column 3 is the first patient's name.
    const QRect cell = w.mshFlexDcrList->cellRect(1, 3);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(w.mshFlexDcrList, cell.center()));
    EXPECT_EQ(w.PickedAdmission(), kPatient);
    // kPatient's history diagnosis was blanked in SetUp, so the box is empty.
    EXPECT_EQ(w.txtFinalDiagnosis->toPlainText(), "");
    exitWindow(w);
  });
}

// A double-click picks the patient under the pointer: one below the last
// patient picks none, whatever row the list's reading made current.
TEST_F(DischargeListTest, ADoubleClickBelowTheLastPatientPicksNone) {
  readyBoth();
  openList([&](frmDischargeComm& w) {
    QWidget* viewport = w.mshFlexDcrList->view()->viewport();
    // Row 2 is made current first, so a pick of none shows the pick follows the pointer rather
    // than the current row; two pixels above the viewport's bottom lies below the last of the
    // three rows.
    w.mshFlexDcrList->setRow(2);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() / 2, viewport->height() - 2));
    EXPECT_EQ(w.PickedAdmission(), QString());
    EXPECT_FALSE(w.tabDcr->isTabEnabled(1));
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    exitWindow(w);
  });
}

TEST_F(DischargeListTest, APickOfAnAdmissionTheComponentDoesNotKnowIsRefused) {
  readyBoth();
  // Expected once, when the renamed row is picked.
  script().expectMessage(QStringLiteral("No Records Found!"), QStringLiteral("Message"), vbExclamation, vbOK);
  openList([&](frmDischargeComm& w) {
    // The component holds the first patient's admission.
    pick(w, 1);
    w.tabDcr->setCurrentIndex(0);
    // The list still shows a row the server no longer knows by that number.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET IDNum = '900199' WHERE IDNum = ?"), {kOtherPatient});
    pick(w, 2);
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    // The refused pick also clears the earlier pick.
    EXPECT_EQ(w.PickedAdmission(), "");
    // Nothing is checked against another patient's admission.
    EXPECT_FALSE(w.Check_Dcr(kServerNow));
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET IDNum = ? WHERE IDNum = '900199'"), {kOtherPatient});
}

// --- The checks before the discharge ---------------------------------------------------------

TEST_F(DischargeListTest, TheDischargeDateLiesBetweenTheAdmissionAndThePicksServerTime) {
  readyBoth();
  openList([&](frmDischargeComm& w) {
    EXPECT_FALSE(w.Check_Dcr(kServerNow));  // nothing picked
    pick(w, 1);
    // The server's clock moves on; the pick's time stays the limit.
    engine::Clock::set(kServerNow.addSecs(600));
    struct Case {
      QDateTime at;
      bool ok;
    };
    // One second before the admission is refused, both ends are accepted, and one second past the
    // pick's time is refused, but 400 ms past it is accepted.
    const Case cases[] = {
        {kAdmitted.addSecs(-1), false},   {kAdmitted, true}, {kServerNow, true}, {kServerNow.addSecs(1), false},
        {kServerNow.addMSecs(400), true},
    };
    for (const Case& c : cases) EXPECT_EQ(w.Check_Dcr(c.at), c.ok) << c.at.toString().toStdString();

    // The picker cannot leave the range; a range widened by hand is still refused at the save.
    w.dtpDCR(0)->setMaxDate(kServerNow.addDays(1));
    w.dtpDCR(0)->setValue(kServerNow.addSecs(1));
    script().expectMessage(QStringLiteral("Invalid Discharged Date....."), QStringLiteral("Message"), vbExclamation,
                           vbOK);
    // The save shows the date message and writes nothing; the window stays on the discharge page.
    save(w);
    w.dtpDCR(0)->setMinDate(kAdmitted.addDays(-1));
    w.dtpDCR(0)->setValue(kAdmitted.addSecs(-1));
    script().expectMessage(QStringLiteral("Invalid Discharged Date....."), QStringLiteral("Message"), vbExclamation,
                           vbOK);
    save(w);
    EXPECT_EQ(w.tabDcr->currentIndex(), 1);
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  // Neither refused save stored a discharge date.
  EXPECT_TRUE(admissionValue(QStringLiteral("DischargeDate")).isNull());
}

TEST_F(DischargeListTest, ADiagnosisOfBlanksAndLineBreaksIsRefusedAndTheHistorysComesBack) {
  readyBoth();
  history(kPatient, QStringLiteral("ACUTE APPENDICITIS"));
  const QString refused = QStringLiteral("Please Enter Final Diagnosis!");
  script().expectMessage(refused, QStringLiteral("Message"), vbCritical, vbOK);
  script().expectMessage(refused, QStringLiteral("Message"), vbCritical, vbOK);
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    // Blanks and line breaks alone count as no diagnosis: the message is shown and the history's
    // ACUTE APPENDICITIS is put back.
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("  \r\n \n  "));
    save(w);
    EXPECT_EQ(w.txtFinalDiagnosis->toPlainText(), "ACUTE APPENDICITIS");
    EXPECT_EQ(w.tabDcr->currentIndex(), 1);
    // Without a diagnosis in the history the box stays as typed.
    w.tabDcr->setCurrentIndex(0);
    pick(w, 2);
    // kOtherPatient's history is blank, so there is nothing to put back.
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("\n\n"));
    save(w);
    EXPECT_EQ(w.txtFinalDiagnosis->toPlainText(), "\n\n");
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  // The check text drops line breaks and outer blanks alike: " \r\nA\nB " gives "AB".
  EXPECT_EQ(discharge::DiagnosisCheckText(QStringLiteral(" \r\nA\nB ")), "AB");
}

TEST_F(DischargeListTest, DiedGoesWithAutopsiedAndWithNoOtherDisposition) {
  readyBoth();
  struct Click {
    const char* frame;  // "D" disposition, "R" result
    int index;
    int disposition, result;  // chosen afterwards (-1 none)
  };
  // Traced in order: R0 chooses Recovered alone, D3 brings Died (R3), R1 leaves Died chosen while
  // Autopsied stays, D0 clears Died, R3 is not chosen without Autopsied, R4 stays beside
  // Discharged, D5 leaves Diagnosis Only as it is, D3 brings Died again and D4 clears it.
  const Click clicks[] = {
      {"R", 0, -1, 0},                   // Recovered
      {"D", 3, 3, 3},                    // Autopsied: Died comes with it
      {"R", 1, 3, 3},                    // Improved cannot stay while Autopsied is chosen
      {"D", 0, 0, -1},                   // Discharged: Died goes
      {"R", 3, 0, -1},                   // Died cannot be chosen without Autopsied
      {"R", 4, 0, 4},                    // Diagnosis Only
      {"D", 5, 5, 4},                    // HPR leaves another result as it is
      {"D", 3, 3, 3},  {"D", 4, 4, -1},  // DAMA/HAMA
  };
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    // Index of the checked option in a group, or -1 when none is checked.
    auto chosen = [](const forms::ControlArray<QRadioButton>& options) {
      for (const auto& [i, option] : options.elements())
        if (option->isChecked()) return i;
      return -1;
    };
    for (const Click& c : clicks) {
      SCOPED_TRACE(std::string(c.frame) + std::to_string(c.index));
      QRadioButton* option =
          QString::fromLatin1(c.frame) == QLatin1String("D") ? w.optDisposition(c.index) : w.optResults(c.index);
      option->click();
      EXPECT_EQ(chosen(w.optDisposition), c.disposition);
      EXPECT_EQ(chosen(w.optResults), c.result);
    }
    exitWindow(w);
  });
  // Option index i is sent as code i + 1: Transferred (1) and Improved (1) are both sent as "2".
  for (int i = 0; i < 5; ++i) EXPECT_EQ(discharge::DischargeResultCode(i), QString::number(i + 1)) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(discharge::DischargeDispositionCode(i), QString::number(i + 1)) << i;
}

TEST_F(DischargeListTest, NoToTheWarningShowsTheListAgainAndNothingIsWritten) {
  startLog();
  readyBoth();
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbNo);
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
    // The log is emptied just before the save, so the list statement checked below shows the list
    // was read again after the No.
    clearLog();
    save(w);
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    EXPECT_FALSE(w.tabDcr->isTabEnabled(1));
    // Both patients are still listed, since nothing was discharged.
    EXPECT_EQ(w.mshFlexDcrList->Rows(), 3);
    exitWindow(w);
  });
  EXPECT_TRUE(statements().contains(QStringLiteral("Station..sp_Nurse_Get_Patient_ForDischarge 'RR'")));
  EXPECT_TRUE(sent(QStringLiteral("PATIENT_DATA..sp_Adm_DischargePatient")).isEmpty());
  EXPECT_TRUE(admissionValue(QStringLiteral("DischargeDate")).isNull());
}

TEST_F(DischargeListTest, TheValidationRepeatsWhileTheNurseSaysYesAndNeedsRightFour) {
  startLog();
  readyBoth();
  // The answers are expected in this order: Yes to the warning, the first validation given up, Yes
  // to validate again, a user without right 4 whose refusal is shown, and No, which gives up.
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  giveUpValidation();
  script().expectMessage(kNotDischarged, QStringLiteral("Message"), vbInformation, vbYes);
  validateAs(QStringLiteral("3001"), QStringLiteral("guest"));
  script().expectMessage(core::Refusal::DischargePatients, QStringLiteral("Notification"), vbInformation, vbOK);
  script().expectMessage(kNotDischarged, QStringLiteral("Message"), vbInformation, vbNo);
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
    save(w);
    // Given up: the picked patient stays on the discharge page, nothing reloaded.
    EXPECT_EQ(w.tabDcr->currentIndex(), 1);
    EXPECT_EQ(w.PickedAdmission(), kPatient);
    EXPECT_EQ(w.txtFinalDiagnosis->toPlainText(), "ACUTE APPENDICITIS");
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(sent(QStringLiteral("PATIENT_DATA..sp_Adm_DischargePatient")).isEmpty());
  EXPECT_TRUE(admissionValue(QStringLiteral("DischargeDate")).isNull());
}

// --- The discharge ----------------------------------------------------------------------------

TEST_F(DischargeListTest, TheDischargeRecordsTheValidatedUserCodesRoomDoctorAndTheFinalDiagnosis) {
  startLog();
  readyBoth();
  // The main window's watch lists both before.
  EXPECT_EQ(readyCount(), 2);
  history(kPatient, QStringLiteral("APPENDICITIS"));
  const QString doctor = admissionValue(QStringLiteral("AttendingDr1")).toString();
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  // The validated user 2001, not the logged-in user, is recorded as the one who discharged.
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("Patient Successfully Discharged !"), QString(), 0, vbOK);
  int rowsAfter = 0;
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    w.dtpDCR(0)->setValue(QDateTime(QDate(2026, 5, 4), QTime(9, 50, 5)));
    w.optDisposition(1)->click();  // Transferred
    w.optResults(1)->click();      // Improved
    // The outer blanks go, and the inner line break and the apostrophe stay in the stored
    // diagnosis.
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("  ACUTE APPENDICITIS, O'NEIL TYPE\nS/P APPENDECTOMY  "));
    save(w);
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    rowsAfter = w.mshFlexDcrList->Rows();
    EXPECT_EQ(w.mshFlexDcrList->TextMatrix(1, 1), kOtherPatient);
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  // The header plus the one patient left after the list is read again.
  EXPECT_EQ(rowsAfter, 2);
  const QStringList log = statements();
  // The call sends the admission, the discharge date as shown, the disposition and result codes,
  // the validated user, the room and the attending doctor.
  const QString call = QStringLiteral(
                           "PATIENT_DATA..sp_Adm_DischargePatient '900101','05/04/2026 09:50:05 AM','2','2','2001',"
                           "'RR-01','%1'")
                           .arg(doctor);
  const int at = int(log.indexOf(call));
  // At least 1 leaves room for a BEGIN TRANSACTION before the call.
  ASSERT_GE(at, 1) << log.join(QLatin1Char('\n')).toStdString();
  // The admission is read again inside the transaction, after the validation, before it is discharged.
  const int begun = int(log.lastIndexOf(QStringLiteral("BEGIN TRANSACTION"), at));
  ASSERT_GE(begun, 0);
  EXPECT_LT(begun + 1, at);
  EXPECT_TRUE(log[begun + 1].contains(QStringLiteral("FROM PATIENT_DATA..tbPatient P")))
      << log[begun + 1].toStdString();
  // No commit lies between the BEGIN and the call, so the read, the call and the update share one
  // transaction.
  EXPECT_FALSE(log.mid(begun, at - begun).contains(QStringLiteral("COMMIT TRANSACTION")));
  // The apostrophe is doubled in the SQL text.
  const QString update = QStringLiteral(
      "Update PATIENT_DATA..tbPatientHistory Set FinalDiagnosis ='ACUTE APPENDICITIS, O''NEIL TYPE\nS/P "
      "APPENDECTOMY' Where IDNum = '900101';");
  const int updated = int(log.indexOf(update));
  EXPECT_GT(updated, at) << log.join(QLatin1Char('\n')).toStdString();
  // The commit follows the diagnosis update directly.
  EXPECT_EQ(log.value(updated + 1), "COMMIT TRANSACTION");

  EXPECT_EQ(admissionValue(QStringLiteral("DischargeDate")).toDateTime(),
            QDateTime(QDate(2026, 5, 4), QTime(9, 50, 5)));
  EXPECT_EQ(admissionValue(QStringLiteral("ResultID")).toString(), "2");
  EXPECT_EQ(admissionValue(QStringLiteral("DispositionID")).toString(), "2");
  EXPECT_EQ(admissionValue(QStringLiteral("DischargedBy")).toString(), "2001");
  EXPECT_EQ(admissionValue(QStringLiteral("DischargeDr")).toString(), doctor);
  EXPECT_EQ(
      value(QStringLiteral("SELECT FinalDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {kPatient})
          .toString(),
      "ACUTE APPENDICITIS, O'NEIL TYPE\nS/P APPENDECTOMY");
  // The discharged patient drops off the station procedure's result.
  EXPECT_EQ(readyCount(), 1);
}

TEST_F(DischargeListTest, TheCodesStayForTheNextPatientAndARefusedDischargeIsTold) {
  startLog();
  readyBoth();
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  validateAsNurse();
  script().expectMessage(QStringLiteral("Patient Successfully Discharged !"), QString(), 0, vbOK);
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  validateAsNurse();
  script().expectMessage(
      QStringLiteral("The patient was not discharged: The discharge date is before the admission date."),
      QStringLiteral("Notification"), vbInformation, vbOK);
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    w.optDisposition(3)->click();  // Autopsied, Died
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("SEPSIS"));
    save(w);
    // The list was read again after the discharge, so row 1 is now kOtherPatient, and the options
    // keep the previous choice.
    pick(w, 1);
    EXPECT_TRUE(w.optDisposition(3)->isChecked());
    EXPECT_TRUE(w.optResults(3)->isChecked());
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("FRACTURE"));
    // His admission was corrected to a later time meanwhile: the server refuses, the nurse is told in its
    // words, and nothing is written.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = '2026-05-04 10:15:21' WHERE IDNum = ?"),
         {kOtherPatient});
    // From here the log holds only the second save: its call goes out with the kept codes and user
    // 1001, the server refuses it, and no history update follows.
    clearLog();
    save(w);
    EXPECT_EQ(w.tabDcr->currentIndex(), 0);
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
  // The first discharge stored Autopsied and Died as code 4 each.
  EXPECT_EQ(admissionValue(QStringLiteral("ResultID")).toString(), "4");
  EXPECT_EQ(admissionValue(QStringLiteral("DispositionID")).toString(), "4");
  const QStringList calls = sent(QStringLiteral("PATIENT_DATA..sp_Adm_DischargePatient"));
  ASSERT_EQ(calls.size(), 1);
  EXPECT_TRUE(calls[0].contains(QStringLiteral("'4','4','1001'"))) << calls[0].toStdString();
  EXPECT_TRUE(sent(QStringLiteral("Update PATIENT_DATA..tbPatientHistory")).isEmpty());
  // kOtherPatient's diagnosis stays as it was blanked in SetUp.
  EXPECT_EQ(value(QStringLiteral("SELECT FinalDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                  {kOtherPatient})
                .toString(),
            "");
}

// What another workstation does while the nurse types her code: the discharge
// decides on the admission as it then stands, and a refusal of the server is
// told in its own words; nothing is written and the list is shown again.
TEST_F(DischargeListTest, ADischargeDecidesOnTheAdmissionAsItStandsAfterTheValidationAndTellsARefusal) {
  struct Case {
    const char* what;
    // SQL another workstation runs during the validation.
    QString write;
    // The message the nurse must be shown.
    QString told;
    QVariant dischargedBy;  // afterwards
  };
  const Case cases[] = {
      {"discharged at another workstation",
       QStringLiteral("PATIENT_DATA..sp_Adm_DischargePatient '900101','05/04/2026 10:00:00 AM','1','1','2001',"
                      "'RR-01',''"),
       QStringLiteral("The patient is already discharged: another workstation discharged this patient meanwhile."),
       QStringLiteral("2001")},
      {"the admission corrected to a later time",
       QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmissionDate = '2026-05-04 09:55:00' WHERE IDNum = "
                      "'900101'"),
       QStringLiteral("The patient was not discharged: The discharge date is before the admission date."), QVariant()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an undischarged admission at kAdmitted, so the first case's discharge
    // does not carry into the second.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DischargeDate = NULL, DischargedBy = NULL, "
                        "AdmissionDate = ? WHERE IDNum = ?"),
         {stamp(kAdmitted), kPatient});
    readyBoth();
    history(kPatient, QStringLiteral("APPENDICITIS"));
    script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
    const QString write = c.write;
    // The other workstation's SQL runs on a second connection during the validation.
    validateAsNurse([write](ado::Connection& other) { other.Execute(write); });
    script().expectMessage(c.told, QStringLiteral("Notification"), vbInformation, vbOK);
    int page = -1;
    QString picked;
    openList([&](frmDischargeComm& w) {
      pick(w, 1);
      w.dtpDCR(0)->setValue(QDateTime(QDate(2026, 5, 4), QTime(9, 50, 5)));
      w.txtFinalDiagnosis->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
      save(w);
      page = w.tabDcr->currentIndex();
      picked = w.PickedAdmission();
      exitWindow(w);
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(page, 0);
    EXPECT_EQ(picked, "");
    // The first case keeps the other workstation's 2001; the second leaves it null.
    EXPECT_EQ(admissionValue(QStringLiteral("DischargedBy")), c.dischargedBy);
    // The typed diagnosis is written in neither case, so the history keeps APPENDICITIS.
    EXPECT_EQ(
        value(QStringLiteral("SELECT FinalDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {kPatient})
            .toString(),
        "APPENDICITIS");
  }
}

TEST_F(DischargeListTest, AFailingDiagnosisUpdateLeavesTheAdmissionUndischargedAndThePatientPicked) {
  readyBoth();
  // The diagnosis update on the history fails with this message.
  failAfter("UPDATE", "PATIENT_DATA.tbPatientHistory", "disk full while writing the history");
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  validateAsNurse();
  int page = -1;
  QString picked, typed;
  openList([&](frmDischargeComm& w) {
    pick(w, 1);
    w.txtFinalDiagnosis->setPlainText(QStringLiteral("ACUTE APPENDICITIS"));
    save(w);
    page = w.tabDcr->currentIndex();
    picked = w.PickedAdmission();
    typed = w.txtFinalDiagnosis->toPlainText();
    exitWindow(w);
  });
  // The failure ends before the checks read the database.
  serverWell();
  EXPECT_TRUE(reportedError.contains(QLatin1String("disk full while writing the history")))
      << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  // The patient stays picked on the discharge page with the typed diagnosis.
  EXPECT_EQ(page, 1);
  EXPECT_EQ(picked, kPatient);
  EXPECT_EQ(typed, "ACUTE APPENDICITIS");
  // No discharge date is stored and the patient is still ready, although the failure came at the
  // diagnosis update.
  EXPECT_TRUE(admissionValue(QStringLiteral("DischargeDate")).isNull());
  EXPECT_EQ(readyCount(), 2);
  // The shared patient search's admission is not marked discharged either.
  EXPECT_FALSE(core::SharedPatientSearch().Admission.IsDischarged());
}

TEST_F(DischargeListTest, TheImagesFollowTheMouseAndTheClosePictureCloses) {
  openList([&](frmDischargeComm& w) {
    // Exit's picture at open serves as the plain image.
    const QImage blue = w.imgOption(0)->pixmap().toImage();
    // Moving over one label lights its picture and puts the other one back.
    w.lblExit_MouseMove(1);
    EXPECT_NE(w.imgOption(1)->pixmap().toImage(), blue);
    EXPECT_EQ(w.imgOption(0)->pixmap().toImage(), blue);
    w.lblExit_MouseMove(0);
    EXPECT_NE(w.imgOption(0)->pixmap().toImage(), blue);
    EXPECT_EQ(w.imgOption(1)->pixmap().toImage(), blue);
    EXPECT_EQ(w.imgLegend->toolTip(), "Exit");
    // The close picture closes the window, which ends openList.
    click(w.imgLegend);
    EXPECT_FALSE(w.isVisible());
  });
}

// The label buttons show lit (yellow) only while she is on them: with the
// focus, or with the mouse over them; lit by neither, both show plain.
TEST_F(DischargeListTest, ALabelButtonShowsLitOnlyWhileItHasTheFocusOrTheMouse) {
  readyBoth();
  openList([&](frmDischargeComm& w) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    pick(w, 1);
    // A pick puts the focus in Final Diagnosis.
    ASSERT_EQ(w.focusWidget(), w.txtFinalDiagnosis);
    const QImage plain = w.imgOption(0)->pixmap().toImage();
    // Which of Exit (0) and Save Discharge (1) show lit.
    const auto lit = [&] {
      QList<int> shown;
      // A picture counts as lit when it differs from Exit's plain picture.
      for (int i : {0, 1})
        if (w.imgOption(i)->pixmap().toImage() != plain) shown << i;
      return shown;
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers held = {}) { QTest::keyClick(w.focusWidget(), k, held); };
    EXPECT_EQ(lit(), QList<int>{}) << "the caret in Final Diagnosis";
    // Tab order from the diagnosis is Save Discharge, then Exit; Shift+Tab twice comes back.
    key(Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), w.lblExit(1));
    EXPECT_EQ(lit(), QList<int>{1}) << "Save Discharge has the focus";
    key(Qt::Key_Tab);
    ASSERT_EQ(w.focusWidget(), w.lblExit(0));
    EXPECT_EQ(lit(), QList<int>{0}) << "Exit has the focus";
    key(Qt::Key_Tab, Qt::ShiftModifier);
    key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(w.focusWidget(), w.txtFinalDiagnosis);
    EXPECT_EQ(lit(), QList<int>{}) << "back in Final Diagnosis";

    // The mouse over Exit lights it while it stays there.
    QTest::mouseMove(w.lblExit(0), w.lblExit(0)->rect().center());
    EXPECT_EQ(lit(), QList<int>{0});
    QTest::mouseMove(w.txtFinalDiagnosis, w.txtFinalDiagnosis->rect().center());
    EXPECT_EQ(lit(), QList<int>{}) << "the mouse left Exit";
    // With the focus on Save Discharge and the mouse over Exit, the mouse's label shows lit, and
    // the focused one shows lit once the mouse leaves.
    w.lblExit(1)->setFocus(Qt::TabFocusReason);
    QTest::mouseMove(w.lblExit(0), w.lblExit(0)->rect().center());
    EXPECT_EQ(lit(), QList<int>{0}) << "the mouse over Exit, the focus on Save Discharge";
    QTest::mouseMove(w.txtFinalDiagnosis, w.txtFinalDiagnosis->rect().center());
    EXPECT_EQ(lit(), QList<int>{1}) << "the mouse gone, Save Discharge keeps the focus";
    exitWindow(w);
  });
}

// Opened, and again after a discharge, the list frames the line her keys are
// on and shows no patient as chosen. Enter there chooses that patient, drawn
// chosen, and picks none: her next Enter picks the patient she sees chosen.
TEST_F(DischargeListTest, EnterPicksOnlyAPatientSheSeesChosen) {
  readyBoth();
  script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbYes);
  validateAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("Patient Successfully Discharged !"), QString(), 0, vbOK);
  openList([&](frmDischargeComm& w) {
    controls::FlexGrid& list = *w.mshFlexDcrList;
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const auto key = [&](Qt::Key k) { QTest::keyClick(w.focusWidget(), k); };
    // The first pass discharges kPatient, after which the list is read again with kOtherPatient in
    // row 1; the second pass stops after the pick, so only one discharge message is expected.
    for (const QString& first : {kPatient, kOtherPatient}) {
      SCOPED_TRACE(first.toStdString());
      ASSERT_EQ(w.focusWidget(), list.view());
      ASSERT_EQ(list.TextMatrix(1, 1), first);
      EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
      EXPECT_EQ(testsupport::FramedRows(list), QList<int>{1}) << "her keys are on the first patient";
      // The first Enter only chooses the framed row.
      key(Qt::Key_Return);
      EXPECT_EQ(w.PickedAdmission(), QString()) << "Enter picked a patient not drawn chosen";
      EXPECT_EQ(w.tabDcr->currentIndex(), 0);
      EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
      key(Qt::Key_Return);
      EXPECT_EQ(w.PickedAdmission(), first);
      EXPECT_EQ(w.tabDcr->currentIndex(), 1);
      if (first == kOtherPatient) break;
      QTest::keyClicks(w.txtFinalDiagnosis, QStringLiteral("ACUTE APPENDICITIS"));
      key(Qt::Key_Tab);
      ASSERT_EQ(w.focusWidget(), w.lblExit(1)) << "Save Discharge";
      // Enter on the focused Save Discharge saves, with Yes to the warning and a validation as
      // 2001.
      key(Qt::Key_Return);
      EXPECT_EQ(w.tabDcr->currentIndex(), 0) << "discharged, the list again";
    }
    exitWindow(w);
  });
  EXPECT_TRUE(script().verifyDone());
}

}  // namespace

// --- The main window's ways in -------------------------------------------------------------------

namespace {

class DischargeButtonTest : public dischargetest::ChartWindowsTest {};

TEST_F(DischargeButtonTest, TheDischargeButtonAndGenieOpenTheList) {
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  main.tmrNotice->stop();
  int opened = 0;
  // Each way registers its own modal handler, which counts the opening and unloads the window so
  // the call returns.
  for (int way = 0; way < 2; ++way) {
    script().onModal(QStringLiteral("frmDischargeComm"), [&](QWidget& w) {
      ++opened;
      forms::Unload(&w);
    });
    if (way == 0)
      main.cmdDischarge_Click();
    else
      main.Agent1_DblClick(QStringLiteral("genie"));
  }
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(opened, 2);
  forms::Form<mdiOrMenu>::unload();
  forms::FlushUnloaded();
  forms::SetMdiArea(nullptr);
  forms::SetMainWindow(nullptr);
}

// By her keys alone: Enter on her line picks it, Tab leaves the final
// diagnosis for Save Discharge and then Exit, and Enter or Space presses them.
TEST_F(DischargeListTest, HerKeysPickAPatientAndPressSaveDischargeAndExit) {
  // Each key is tried in turn, with both patients readied again and one warning, answered No.
  for (Qt::Key press : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    SCOPED_TRACE(QKeySequence(press).toString().toStdString());
    readyBoth();
    script().expectMessage(kWarning, QStringLiteral("WARNING"), vbCritical, vbNo);
    bool closed = false;
    openList([&](frmDischargeComm& w) {
      auto key = [&w](int k) { QTest::keyClick(w.focusWidget(), Qt::Key(k)); };
      // From the framed first row the first Down chooses row 2 and the second cannot move further,
      // so Return picks kOtherPatient.
      key(Qt::Key_Down);
      key(Qt::Key_Down);
      key(Qt::Key_Return);
      EXPECT_EQ(w.PickedAdmission(), kOtherPatient);
      ASSERT_EQ(w.focusWidget(), w.txtFinalDiagnosis);
      QTest::keyClicks(w.txtFinalDiagnosis, QStringLiteral("ACUTE APPENDICITIS"));
      key(Qt::Key_Tab);
      EXPECT_EQ(w.focusWidget(), w.lblExit(1)) << "Save Discharge";
      key(press);
      EXPECT_EQ(w.tabDcr->currentIndex(), 0) << "the warning answered No shows the list again";
      // Read again, the list shows no patient as hers: Enter chooses the one
      // it frames, and her next Enter picks that one.
      key(Qt::Key_Return);
      EXPECT_EQ(w.tabDcr->currentIndex(), 0);
      key(Qt::Key_Return);
      EXPECT_EQ(w.tabDcr->currentIndex(), 1);
      // From the diagnosis, two Tabs reach Exit.
      key(Qt::Key_Tab);
      key(Qt::Key_Tab);
      EXPECT_EQ(w.focusWidget(), w.lblExit(0)) << "Exit";
      key(press);
      closed = !w.isVisible();
      // If the key did not close the window, Exit is clicked so openList returns and the failure
      // is still recorded.
      if (!closed) exitWindow(w);
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(closed);
  }
}

// The toolbar takes no focus: while the discharge button shows, F12 presses
// it from the main window; hidden, the key opens nothing.
TEST_F(DischargeButtonTest, F12PressesTheDischargeButtonWhileItShows) {
  mdiOrMenu& main = forms::Form<mdiOrMenu>::instance();
  main.tmrNotice->stop();
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  int opened = 0;
  script().onModal(QStringLiteral("frmDischargeComm"), [&](QWidget& w) {
    ++opened;
    forms::Unload(&w);
  });
  // With no pending notice the timer's check hides the button, and F12 opens nothing.
  exec(QStringLiteral("UPDATE STATION..TBNURSEDISCHARGENOTICE SET RECORDSTATUS = 'F' WHERE RECORDSTATUS = 'P'"));
  // The timer's handler is called directly so the button is updated at once.
  main.tmrChkDischarge_Timer();
  ASSERT_FALSE(main.DischargeButtonShown());
  QTest::keyClick(&main, Qt::Key_F12);
  EXPECT_EQ(opened, 0) << "no patient is ready";
  exec(QStringLiteral("INSERT INTO STATION..TBNURSEDISCHARGENOTICE (IDNUM, RECORDSTATUS, Noticedate, OrderedDate, "
                      "BillUpTo) VALUES (?, 'P', '2026-05-04 08:05:09', '2026-05-04 08:00:00', '2026-05-04 09:00:00')"),
       {kOtherPatient});
  // One pending notice makes the next check show the button, and F12 opens the list once.
  main.tmrChkDischarge_Timer();
  ASSERT_TRUE(main.DischargeButtonShown());
  QTest::keyClick(&main, Qt::Key_F12);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(script().verifyDone());
  forms::Form<mdiOrMenu>::unload();
  forms::FlushUnloaded();
  forms::SetMdiArea(nullptr);
  forms::SetMainWindow(nullptr);
}

// The arrow keys choose the patient they leave her on, also where they cannot
// move, and only that patient shows as chosen; opened, the list shows none
// although its first row is current (and framed: her keys start there).
TEST_F(DischargeListTest, TheArrowKeysChooseAPatientThatAloneShowsAsChosen) {
  readyBoth();
  openList([&](frmDischargeComm& w) {
    controls::FlexGrid& list = *w.mshFlexDcrList;
    ASSERT_EQ(list.Rows(), 3);
    // When the list opens, no row shows chosen although row 1 is current.
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{});
    QTest::keyClick(list.view(), Qt::Key_Down);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2}) << "her first Down: the patient below the framed one";
    QTest::keyClick(list.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1});
    // Up on the first patient cannot move and keeps row 1 chosen.
    QTest::keyClick(list.view(), Qt::Key_Up);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{1}) << "Up on the first patient keeps him";
    QTest::keyClick(list.view(), Qt::Key_Down);
    EXPECT_EQ(testsupport::HighlightedRows(list), QList<int>{2});
    exitWindow(w);
  });
}

}  // namespace

}  // namespace dischargelist_test
