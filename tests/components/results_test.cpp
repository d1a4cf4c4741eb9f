// The patient record, the results list and the laboratory result viewer.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "components/inventory_fixture.h"
#include "components/labresultviewer.h"
#include "components/nurseresults.h"
#include "components/patientrecord.h"
#include "core/modGlobals.h"
#include "core/report.h"
#include "core/rights.h"
#include "support/reference.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"

namespace {

using inventorytest::InventoryTest;
using PatientRecordTest = InventoryTest;

// LoadInfo trims its argument and fills the record's fields either from an admission (T7001) or
// from an outpatient visit (T7003B). A number that is not found makes it return false.
TEST_F(PatientRecordTest, LoadsAnAdmissionAVisitAndEmptiesOnAMiss) {
  PatientRecordComponent record;
  ASSERT_TRUE(record.InitConnect(conn->ConnectionString));
  ASSERT_TRUE(record.LoadInfo(QStringLiteral(" T7001 ")));
  const QStringList admission = {
      record.HospitalNumber, record.AdmissionNumber, record.PatientName, record.RoomNumber, record.Room,
      record.StationID,      record.Station,         record.Age,         record.Sex};
  EXPECT_EQ(admission, (QStringList{"T90001", "T7001", "DELA PAZ, ROSALINDA CRUZ", "T-D1", "SUITE", "RR",
                                    "RECOVERY ROOM", "55", "F"}));
  // Only the "DR. " prefix is checked, because the doctor's name comes from the demo data.
  EXPECT_TRUE(record.Doctor.startsWith(QStringLiteral("DR. "))) << record.Doctor.toStdString();

  ASSERT_TRUE(record.LoadInfo(QStringLiteral("T7003B")));
  const QStringList visit = {
      record.HospitalNumber, record.AdmissionNumber, record.PatientName, record.RoomNumber, record.Room,
      record.StationID,      record.Station,         record.Age,         record.Sex};
  EXPECT_EQ(visit,
            (QStringList{"T90002", "T7003B", "O'BRIEN, MARK", "OPD", "EMERGENCY", "ER", "EMERGENCY ROOM", "35", "M"}));

  // A failed load clears every field, Doctor included, so nothing from the previous patient is
  // left behind.
  EXPECT_FALSE(record.LoadInfo(QStringLiteral("T9999")));
  for (const QString* v :
       {&record.HospitalNumber, &record.AdmissionNumber, &record.PatientName, &record.Doctor, &record.RoomNumber,
        &record.Room, &record.StationID, &record.Station, &record.Age, &record.Sex})
    EXPECT_TRUE(v->isEmpty()) << v->toStdString();
  // A room without a doctor leaves the doctor empty, not "DR. ".
  ASSERT_TRUE(record.LoadInfo(QStringLiteral("T7002")));
  EXPECT_TRUE(record.Doctor.isEmpty());
}

// Each radiology table gets three rows: a released one with an RTF interpretation and an unknown
// radiologist, a released one with no interpretation, and an unreleased one. Of the four
// laboratory requests, TL4 is unreleased and has no result date.
class ResultsTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    const char* interpretation =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0 Heart not enlarged.\\par "
        "IMPRESSION: Normal chest \\'96 no change.\\par}";
    // `%1` is replaced by the table name in both the request numbers and the table name. The
    // single `?` is bound to the interpretation, so only the FIRST EXAM row gets it.
    for (const char* table : {"tbXRResult", "tbUlResult", "tbCTResult"}) {
      exec(QStringLiteral("INSERT INTO RADIOLOGY..%1 (Requestnum, IDNum, HospNum, ExamID, ExamName, TransDate, "
                          "ResultDate, RadiologistID, Released, Interpretation) VALUES "
                          "('T%1-2', 'T7001', 'T90001', 'E2', 'SECOND EXAM', '2026-05-03 08:00:00', "
                          "'2026-05-03 16:00:00', 'D0001', 1, NULL), "
                          "('T%1-1', 'T7001', 'T90001', 'E1', 'FIRST EXAM', '2026-05-02 08:00:00', "
                          "'2026-05-02 10:30:00', 'NOBODY', 1, ?), "
                          "('T%1-3', 'T7001', 'T90001', 'E3', 'NOT YET RELEASED', '2026-05-04 08:00:00', NULL, "
                          "'D0001', 0, NULL)")
               .arg(QString::fromLatin1(table)),
           {QString::fromLatin1(interpretation)});
    }
    exec(
        QStringLiteral("INSERT INTO LABORATORY..tbLabResult (RequestNum, IDNum, HospNum, LabExamID, ExamName, "
                       "SectionCode, Reference, RequestDate, ResultDate, Released, MedTech, Pathologist) VALUES "
                       "('TL2', 'T7001', 'T90001', 'LB0031', 'SERUM POTASSIUM', 'BC', 'TS100', "
                       "'2026-05-03 07:00:00', '2026-05-03 09:00:00', 1, 'RMT A. REYES', 'DR. B. LIM'), "
                       "('TL1', 'T7001', 'T90001', 'LB0001', 'COMPLETE BLOOD COUNT', 'HE', 'TS100', "
                       "'2026-05-03 07:00:00', '2026-05-03 08:00:00', 1, 'RMT A. REYES', 'DR. B. LIM'), "
                       "('TL3', 'T7001', 'T90001', 'LB0040', 'URINALYSIS', 'CM', 'TS200', "
                       "'2026-05-03 07:00:00', '2026-05-03 10:00:00', 1, 'RMT A. REYES', 'DR. B. LIM'), "
                       "('TL4', 'T7001', 'T90001', 'LB0090', 'CULTURE', 'MB', 'TS100', "
                       "'2026-05-03 07:00:00', NULL, 0, NULL, NULL)"));
    exec(
        QStringLiteral("INSERT INTO LABORATORY..tbLabResultLine (RequestNum, LineNo, Test, Result, Unit, NormalValue, "
                       "Flag) VALUES ('TL1', 1, 'HEMOGLOBIN', '128', 'g/L', '120 - 160', ''), "
                       "('TL1', 2, 'WBC COUNT', '12.4', 'x10^9/L', '5.0 - 10.0', 'H'), "
                       "('TL2', 1, 'POTASSIUM', '3.4', 'mmol/L', '3.5 - 5.1', 'L'), "
                       "('TL3', 1, 'COLOR', 'YELLOW', '', '', ''), ('TL4', 1, 'ORGANISM', 'PENDING', '', '', '')"));
    results.InitConnection(conn->ConnectionString);
  }
  // Reading moves the recordset to Eof, so it cannot be read again without moving back. Nulls
  // become "<null>" and QDateTime values are formatted as yyyy-MM-dd hh:mm; any other value,
  // including dates that arrive as text, goes through toString.
  static QStringList rows(ado::Recordset& rs) {
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
      QStringList row;
      for (int f = 0; f < rs.FieldCount(); ++f) {
        const QVariant v = rs.Fields(f).Value();
        row << (v.isNull()                           ? QStringLiteral("<null>")
                : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                                                     : v.toString());
      }
      out << row.join(QLatin1Char('|'));
    }
    return out;
  }
  NurseResultsComponent results;
};

// For kinds "1" to "3" the test expects released results only, oldest first, with the
// radiologist's names and the RTF turned into plain text.
TEST_F(ResultsTest, RadiologyKindsListReleasedResultsOldestFirstWithPlainInterpretations) {
  const QStringList names = {"TRANS. NO",    "EXAM. NAME",    "TRANS. DATE",    "RESULT DATE",
                             "DR. LASTNAME", "DR. FIRSTNAME", "Dr. MiddleName", "Interpretation"};
  // The names of D0001 are read from the doctor table instead of written out, so the expected row
  // follows the demo data.
  const auto doctor =
      conn->Execute(QStringLiteral("SELECT LastName, FirstName, MiddleName FROM BUILD_FILE..tbCoDoctor "
                                   "WHERE DoctorID = 'D0001'"));
  const QString d =
      doctor->Fields(0).toString() + '|' + doctor->Fields(1).toString() + '|' + doctor->Fields(2).toString();
  const std::pair<const char*, const char*> kinds[] = {{"1", "tbXRResult"}, {"2", "tbUlResult"}, {"3", "tbCTResult"}};
  for (const auto& [kind, table] : kinds) {
    SCOPED_TRACE(kind);
    // The leading space in " T7001" is trimmed before the lookup.
    ado::RecordsetPtr rs =
        results.GetResults(conn->ConnectionString, QStringLiteral(" T7001"), QString::fromLatin1(kind));
    EXPECT_EQ(rs->CursorLocation, ado::adUseClient);
    QStringList fields;
    for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->fieldName(f);
    EXPECT_EQ(fields, names);
    const QString t = QString::fromLatin1(table);
    // The radiology dates arrive already formatted as text, MM/dd/yyyy hh:mm AM/PM, so rows()
    // passes them through unchanged. In the expected text, the unknown radiologist NOBODY gives
    // three nulls, and the `\'96` escape is expected back as an en dash.
    EXPECT_EQ(rows(*rs),
              (QStringList{
                  QStringLiteral("T%1-1|FIRST EXAM|05/02/2026 08:00 AM|05/02/2026 10:30 AM|<null>|<null>|"
                                 "<null>|Heart not enlarged. IMPRESSION: Normal chest \u2013 no change.")
                      .arg(t),
                  QStringLiteral("T%1-2|SECOND EXAM|05/03/2026 08:00 AM|05/03/2026 04:00 PM|%2|<null>").arg(t, d),
              }));
  }
}

// Kind "4" lists released laboratory requests with their section code shown as a section name; TL4
// is unreleased and left out. Any other kind throws an ado::Error of kind General.
TEST_F(ResultsTest, LaboratoryKindListsReleasedResultsAndOtherKindsAreTypedErrors) {
  ado::RecordsetPtr rs = results.GetResults(conn->ConnectionString, QStringLiteral("T7001"), QStringLiteral("4"));
  QStringList fields;
  for (int f = 0; f < rs->FieldCount(); ++f) fields << rs->fieldName(f);
  EXPECT_EQ(fields, (QStringList{"REQUESTNUM", "Resultdate", "LabExamID", "LabExam", "SectionName", "Reference"}));
  EXPECT_EQ(rows(*rs), (QStringList{"TL1|2026-05-03 08:00|LB0001|COMPLETE BLOOD COUNT|HEMATOLOGY|TS100",
                                    "TL2|2026-05-03 09:00|LB0031|SERUM POTASSIUM|BLOOD CHEMISTRY|TS100",
                                    "TL3|2026-05-03 10:00|LB0040|URINALYSIS|CLINICAL MICROSCOPY|TS200"}));
  // An admission with no laboratory results gives an empty recordset rather than an error.
  EXPECT_EQ(results.GetResults(conn->ConnectionString, QStringLiteral("T7002"), QStringLiteral("4"))->RecordCount(), 0);

  for (const char* kind : {"5", "", "X"}) {
    try {
      results.GetResults(conn->ConnectionString, QStringLiteral("T7001"), QString::fromLatin1(kind));
      // This point is reached only if GetResults returned instead of throwing.
      ADD_FAILURE() << "kind " << kind << " gave a list";
    } catch (const ado::Error& e) {
      EXPECT_EQ(e.kind(), ado::ErrorKind::General);
    }
  }
  // A connection string that does not connect throws as well.
  EXPECT_THROW(results.GetResults(QStringLiteral("another server"), QStringLiteral("T7001"), QStringLiteral("4")),
               ado::Error);
  // After Class_Terminate the component no longer lists anything, even with a good connection
  // string.
  results.Class_Terminate();
  EXPECT_THROW(results.GetResults(conn->ConnectionString, QStringLiteral("T7001"), QStringLiteral("4")), ado::Error);
}

// Reports are looked up under the source tree. The environment variables make the printer write
// PDF files into the temporary folder, which printedFiles() lists. The two lent routines are
// cleared again in TearDown.
class LabViewerTest : public ResultsTest {
 protected:
  void SetUp() override {
    ResultsTest::SetUp();
    modGlobals::SetProgramFolder(testsupport::SourceDir());
    qputenv("RRS_PRINTER", "pdf");
    qputenv("RRS_PRINT_DIR", printDir.path().toLocal8Bit());
    // As the program lends them: the rights of the core and its report routines.
    forms::Set(labresultviewer::HasUserRight,
               [](const QString& right, const QString& employee) { return core::HasUserRight(right, employee); });
    // Each print's values are recorded before the report is opened and shown, so the tests can
    // check what was passed even when printing fails.
    forms::Set(labresultviewer::PrintReport, [this](const QString& file, const QVariantList& values) {
      printed << values;
      modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\") + file, values);
      modGlobals::ShowReport(false, QString(), true, false);
    });
    viewer.sqlconnection = conn;
    viewer.HospitalNumber = QStringLiteral("T90001");
    viewer.IDNumber = QStringLiteral("T7001");
    viewer.RoomNumber = QStringLiteral("T-D1");
    viewer.PatientName = QStringLiteral("DELA PAZ, ROSALINDA CRUZ");
    viewer.Age = QStringLiteral("55");
    viewer.Sex = QStringLiteral("F");
    viewer.UserID = QStringLiteral("1001");
    viewer.StationID = QStringLiteral("RR");
  }
  void TearDown() override {
    forms::ClearOpeners();
    modGlobals::SetProgramFolder(QString());
    qunsetenv("RRS_PRINTER");
    qunsetenv("RRS_PRINT_DIR");
    ResultsTest::TearDown();
  }
  // The old row is deleted before the insert, so the employee always has exactly one rights
  // string, such as "10|16|".
  void setRights(const QString& employee, const QString& rights) {
    exec(QStringLiteral("DELETE FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employee});
    exec(QStringLiteral("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES (?, ?)"),
         {employee, rights});
  }
  // The grid of the viewer, row by row from row 1, columns 1 to 5 joined by "|".
  static QStringList gridRows(frmLabResultViewer& w) {
    QStringList out;
    for (int r = 1; r < w.grdResults->Rows(); ++r) {
      QStringList cells;
      for (int c = 1; c < w.grdResults->Cols(); ++c) cells << w.grdResults->TextMatrix(r, c);
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  QStringList printedFiles() const { return QDir(printDir.path()).entryList(QDir::Files); }
  QTemporaryDir printDir;
  QList<QVariantList> printed;
  LabResultViewerComponent viewer;
};

// A request number is trimmed and takes precedence over CSnumber: TL1 belongs to TS100, yet it is
// shown while CSnumber is TS200. The test rows show an exam heading, its indented test lines, and
// then the staff lines.
TEST_F(LabViewerTest, OneRequestOrEveryReleasedRequestOfTheSlip) {
  setRights(QStringLiteral("1001"), QStringLiteral("10|16|"));
  viewer.REQUESTNUM = QStringLiteral(" TL1 ");
  viewer.CSnumber = QStringLiteral("TS200");
  QStringList shown;
  QString header;
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    auto& v = static_cast<frmLabResultViewer&>(w);
    shown = gridRows(v);
    header =
        QStringList{v.lblPatientName->text(), v.lblHospitalNumber->text(), v.lblIDNumber->text(), v.lblAgeSex->text(),
                    v.lblRoom->text(),        v.lblStation->text(),        v.lblShown->text()}
            .join(QLatin1Char('|'));
    EXPECT_TRUE(v.cmdPrint->isEnabled());
    // LineCount counts only TL1's two test lines, not the heading or staff rows.
    EXPECT_EQ(v.LineCount(), 2);
    v.cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_EQ(header, QStringLiteral("DELA PAZ, ROSALINDA CRUZ|T90001|T7001|55 / F|T-D1|RR|Result of request TL1"));
  EXPECT_EQ(shown, (QStringList{"COMPLETE BLOOD COUNT - HEMATOLOGY|TL1||05/03/2026 08:00 AM|",
                                "   HEMOGLOBIN|128|g/L|120 - 160|", "   WBC COUNT|12.4|x10^9/L|5.0 - 10.0|H",
                                "   Medical technologist: RMT A. REYES||||", "   Pathologist: DR. B. LIM||||"}));
  // Without AutoPrint, opening the viewer prints nothing.
  EXPECT_TRUE(printed.isEmpty());

  // No request: the slip's released results (the unreleased culture stays out).
  viewer.REQUESTNUM.clear();
  viewer.CSnumber = QStringLiteral("TS100");
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    auto& v = static_cast<frmLabResultViewer&>(w);
    shown = gridRows(v);
    header = v.lblShown->text();
    v.cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_EQ(header, QStringLiteral("Results on charge slip TS100"));
  QStringList exams;
  // Rows that do not start with a space are exam headings; their first two cells give the exam and
  // the request.
  for (const QString& row : shown)
    if (!row.startsWith(QLatin1Char(' '))) exams << row.section(QLatin1Char('|'), 0, 1);
  EXPECT_EQ(exams, (QStringList{"COMPLETE BLOOD COUNT - HEMATOLOGY|TL1", "SERUM POTASSIUM - BLOOD CHEMISTRY|TL2"}));

  // A request of another admission is not shown for this one.
  viewer.IDNumber = QStringLiteral("T7002");
  viewer.REQUESTNUM = QStringLiteral("TL1");
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    auto& v = static_cast<frmLabResultViewer&>(w);
    shown = gridRows(v);
    EXPECT_FALSE(v.cmdPrint->isEnabled());
    v.cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_EQ(shown, QStringList{QStringLiteral("No released result.||||")});
}

TEST_F(LabViewerTest, AutoPrintPrintsAtOnceWithRightSixteen) {
  setRights(QStringLiteral("1001"), QStringLiteral("10|16|"));
  viewer.REQUESTNUM = QStringLiteral("TL1");
  viewer.CSnumber = QStringLiteral("TS100");
  viewer.AutoPrint = true;
  // The expected notification names the written PDF.
  script().expectMessageContaining(QStringLiteral(".pdf"), QStringLiteral("Notification"), forms::vbOK);
  bool printedBeforeShown = false;
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    // The print has already happened when the form first comes up, so AutoPrint prints before the
    // viewer is shown.
    printedBeforeShown = !printed.isEmpty();
    static_cast<frmLabResultViewer&>(w).cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_TRUE(printedBeforeShown);
  ASSERT_EQ(printed.size(), 1);
  // The report values follow the viewer's fields: admission, request, slip, hospital number, name,
  // age, sex, room, an empty value, station and user.
  EXPECT_EQ(printed[0], (QVariantList{"T7001", "TL1", "TS100", "T90001", "DELA PAZ, ROSALINDA CRUZ", "55", "F", "T-D1",
                                      "", "RR", "1001"}));
  EXPECT_EQ(printedFiles().size(), 1);

  // The print button prints again.
  viewer.AutoPrint = false;
  script().expectMessageContaining(QStringLiteral(".pdf"), QStringLiteral("Notification"), forms::vbOK);
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    auto& v = static_cast<frmLabResultViewer&>(w);
    v.cmdPrint->click();
    v.cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_EQ(printed.size(), 2);
}

TEST_F(LabViewerTest, WithoutRightSixteenNothingPrints) {
  setRights(QStringLiteral("1001"), QStringLiteral("10|"));
  viewer.REQUESTNUM = QStringLiteral("TL1");
  viewer.AutoPrint = true;
  // Without right 16 an AutoPrint shows this message instead of printing, and the results are
  // still listed.
  script().expectMessage(QStringLiteral("Sorry, you don't have access right to Print Results!"),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    auto& v = static_cast<frmLabResultViewer&>(w);
    EXPECT_FALSE(v.cmdPrint->isEnabled());
    EXPECT_EQ(v.LineCount(), 2);
    v.cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_TRUE(printed.isEmpty());
  EXPECT_TRUE(printedFiles().isEmpty());

  // The right is another user's: the logged-in nurse's does not count for UserID.
  setRights(QStringLiteral("1001"), QStringLiteral("10|16|"));
  viewer.UserID = QStringLiteral("3001");
  script().expectMessage(QStringLiteral("Sorry, you don't have access right to Print Results!"),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  script().onModal(QStringLiteral("frmLabResultViewer"),
                   [](QWidget& w) { static_cast<frmLabResultViewer&>(w).cmdClose->click(); });
  viewer.Show_Results();
  EXPECT_TRUE(printed.isEmpty());

  // A program that lent no right check prints nothing either.
  forms::ClearOpeners();
  viewer.UserID = QStringLiteral("1001");
  script().expectMessage(QStringLiteral("Sorry, you don't have access right to Print Results!"),
                         QStringLiteral("Notification"), forms::vbExclamation, forms::vbOK);
  script().onModal(QStringLiteral("frmLabResultViewer"),
                   [](QWidget& w) { static_cast<frmLabResultViewer&>(w).cmdClose->click(); });
  viewer.Show_Results();
  EXPECT_TRUE(printedFiles().isEmpty());
}

// An exception from the lent print routine is caught and its message shown, and the viewer still
// opens with its two lines.
TEST_F(LabViewerTest, AFailingAutomaticPrintIsReportedAndTheResultStillShows) {
  setRights(QStringLiteral("1001"), QStringLiteral("16|"));
  forms::Set(labresultviewer::PrintReport, [](const QString&, const QVariantList&) {
    throw ado::Error(ado::ErrorKind::General, QStringLiteral("The printer is out of paper."));
  });
  viewer.REQUESTNUM = QStringLiteral("TL1");
  viewer.AutoPrint = true;
  script().expectMessageContaining(QStringLiteral("The printer is out of paper."), QStringLiteral("Notification"),
                                   forms::vbOK);
  bool shown = false;
  script().onModal(QStringLiteral("frmLabResultViewer"), [&](QWidget& w) {
    shown = static_cast<frmLabResultViewer&>(w).LineCount() == 2;
    static_cast<frmLabResultViewer&>(w).cmdClose->click();
  });
  viewer.Show_Results();
  EXPECT_TRUE(shown);
}

// The print of a charge slip's results, laid out at a fixed time, against its
// reference rendering in tests/components/ref/ (after an intended change:
// RRS_UPDATE_REFERENCE=1 <build>/tests/components/results_test; RRS_REPORT_PDF_DIR=<folder>
// also writes the PDF to look at).
TEST_F(LabViewerTest, LabResultTemplatePrintsTheSlipsReleasedResults) {
  // The hospital name and address are set before the report is opened with the viewer's
  // ReportValues for slip TS100.
  viewer.CSnumber = QStringLiteral("TS100");
  viewer.Status = QStringLiteral("ADMITTED");
  modGlobals::HospitalName = QStringLiteral("RIVERSIDE GENERAL HOSPITAL");
  modGlobals::HospitalAddress = QStringLiteral("12 Mabini Street, Port Mira");
  modGlobals::OpenReport(modGlobals::ProgramFolder() + QStringLiteral("\\Reports\\LabResult.rpt"),
                         viewer.ReportValues());
  report::Report& r = *modGlobals::CurrentReport;
  r.run(*conn);
  // A fixed print time keeps the rendering the same from run to run, so it can be compared with
  // the stored reference.
  r.setPrintTime(QDateTime(QDate(2026, 5, 4), QTime(10, 30)));
  testsupport::CheckReference(r, QStringLiteral("tests/components/ref/LabResult.txt"));
  // The shared current report is reset so that later tests do not find it open.
  modGlobals::CurrentReport.reset();
}

}  // namespace
