// The two reprint windows of the laboratory request form, driven as a caller
// would: the list of an admission's laboratory requests (its loading, the
// validation, the rows written for a print group across sections and the
// form shown), and the notice shown while a form prints (REPRINT straight to
// the printer, OK). Admission 900104 holds two demo print groups: LR000201 to
// LR000203 (STAT, hematology and chemistry, slip DC00090001) and LR000204.

#include "requests/frmPrintRequestForm.h"
#include "requests/frmReprintLabForm.h"

#include <sqlite3.h>

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "chart/chart_fixture.h"
#include "chart/orderentry.h"
#include "chart/ordersave.h"
#include "chart/windows.h"
#include "components/usersession.h"
#include "core/examitems.h"
#include "platform/controls/checklist.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/report/reportview.h"
#include "requests/chartdialogs.h"
#include "requests/exampicklists.h"
#include "requests/frmRemarks.h"

namespace reprintlabform_test {
namespace {

namespace g = modGlobals;
using controls::FlexGrid;
using forms::vbInformation;
using forms::vbOK;

// Drives the two reprint windows against a seeded chart fixture and checks their grids, the
// statements sent to the server, the rows left in the laboratory request-form table, and the
// report viewers or PDF files that result. SetUp routes printing to PDF files in a per-test
// directory and seeds two earlier form rows: one of user 2001 and one of 1001. The helpers read
// those rows back, filter the logged statements and find the open viewers. Most tests call
// startLog or clearLog just before the click so statements() holds only what the click sent,
// script the expected message boxes, and then check verifyDone.
const QString kAdmission = QStringLiteral("900104");
const QString kPatient = QStringLiteral("GARCIA, ANA MARIE");

// Fixture shared by every test here; prints_ is a fresh temporary directory per test, and the
// windows come from forms::Form<T>::instance(), so TearDown must unload them.
class ReprintTest : public charttest::ChartTest {
 protected:
  // The two seeded rows give the form cleanup one row to remove (OLD2 of user 1001) and one to
  // keep (OLD1 of user 2001), and later tests compare against both.
  void SetUp() override {
    ChartTest::SetUp();
    ASSERT_TRUE(prints_.isValid());
    qputenv("RRS_PRINTER", "pdf");
    qputenv("RRS_PRINT_DIR", prints_.path().toLocal8Bit());
    // Rows another user printed earlier, and this nurse's own last form.
    exec(QStringLiteral("INSERT INTO LABORATORY..tbLabRequestForm (Source, ExamID, UserID, Requestnum) VALUES "
                        "('NS', 'UA', '2001', 'OLD1'), ('NS', 'FBS', '1001', 'OLD2')"));
  }
  // Every loaded form is unloaded and flushed before the print variables are cleared and ChartTest
  // tears down, so no window of one test is still loaded when the next begins.
  void TearDown() override {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    qunsetenv("RRS_PRINTER");
    qunsetenv("RRS_PRINT_DIR");
    ChartTest::TearDown();
  }

  // Name and admission are set before show(); the failed-load test expects its message box during
  // this call, which shows the load runs by the time show() returns.
  frmReprintLabForm& listWindow(const QString& admission) {
    frmReprintLabForm& w = forms::Form<frmReprintLabForm>::instance();
    w.setPxName(kPatient);
    w.setSetIDNum(admission);
    w.show();
    return w;
  }

  // Report viewers are found among all loaded forms, so a count of zero means no report window was
  // opened.
  QList<core::ReportWindow*> viewers() {
    QList<core::ReportWindow*> out;
    for (QWidget* w : forms::LoadedForms())
      if (auto* v = qobject_cast<core::ReportWindow*>(w)) out << v;
    return out;
  }

  // The form rows of `user`: "exam|specimen|section|nurse|stat|request|doctor|encoder".
  QStringList formRows(const QString& user) {
    QStringList out;
    // Eight fields are joined with '|' and NULLs become empty text, so a seeded row reads
    // "FBS|||||OLD2||"; ordering by Requestnum puts LR000201 before LR000202 and LR000203, which
    // the notice test relies on.
    auto rs = conn->Execute(
        QStringLiteral("SELECT ExamID || '|' || ifnull(SpecimenID,'') || '|' || ifnull(SectionID,'') || '|' || "
                       "ifnull(NurseID,'') || '|' || ifnull(Stat,'') || '|' || Requestnum || '|' || "
                       "ifnull(DoctorID,'') || '|' || ifnull(EncodedBy,'') FROM LABORATORY..tbLabRequestForm "
                       "WHERE UserID = ? ORDER BY Requestnum"),
        {user});
    for (; !rs->Eof(); rs->MoveNext()) out << rs->Fields(0).Value().toString();
    return out;
  }

  // Only statements starting "LABORATORY..Lab_" are kept, which are the cleanup and save calls;
  // the list's reload starts with STATION and is excluded.
  QStringList formStatements() {
    QStringList out;
    for (const QString& s : statements())
      if (s.startsWith(QStringLiteral("LABORATORY..Lab_"))) out << s;
    return out;
  }

  // Row 0 is the heading, and column 8 holds each row's request number. On a miss the failure is
  // recorded but row 1 is returned, so the test continues on a real row.
  int rowOf(FlexGrid& list, const QString& requestNum) {
    for (int r = 1; r < list.Rows(); ++r)
      if (list.TextMatrix(r, 8) == requestNum) return r;
    ADD_FAILURE() << "no row of " << requestNum.toStdString();
    return 1;
  }

  // The stored RequestDate is read back so the expected save statement can format the same time
  // through chart::RequestTime.
  QString requestTime(const QString& requestNum) {
    return text(QStringLiteral("SELECT RequestDate FROM STATION..tbNurseCommunicationFile WHERE Requestnum = ?"),
                {requestNum});
  }

  // SetUp points RRS_PRINT_DIR at prints_, so each file here is one form sent to the PDF printer.
  QStringList printedFiles() { return QDir(prints_.path()).entryList(QDir::Files); }
  // The text of a form printed to a PDF file, when the machine can read one back.
  static std::optional<QString> pdfText(const QString& file) {
    // Without pdftotext the function returns nullopt, and callers skip their checks on the printed
    // text; "-" makes pdftotext write to standard output.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished());
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  QTemporaryDir prints_;
};

TEST_F(ReprintTest, TheListShowsTheAdmissionsLaboratoryRequests) {
  startLog();
  open(kAdmission);
  frmReprintLabForm& w = listWindow(kAdmission);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Requested Laboratory Exams - ") + kPatient);
  EXPECT_EQ(w.cmdOption[0]->text(), "&Reprint");
  EXPECT_EQ(w.cmdOption[1]->text(), "&Close");
  FlexGrid& list = *w.mshflexLabList;
  ASSERT_EQ(list.Cols(), 12);
  // Columns 0, 8, 9 and 10 have zero width. The expected rows below show that 8 is the request
  // number, 9 the first request of its print group and 10 the slip.
  const int widths[12] = {0, 800, 4000, 2000, 2000, 2000, 800, 1000, 0, 0, 0, 2000};
  const char* const headings[12] = {"",        "Code", "Description", "Request Date", "Requested By", "Section",
                                    "Type",    "Specimen", "",        "",             "",             "Remarks"};
  for (int c = 0; c < 12; ++c) {
    EXPECT_EQ(list.ColWidth(c), widths[c]) << c;
    EXPECT_EQ(list.TextMatrix(0, c), QString::fromLatin1(headings[c])) << c;
  }
  EXPECT_TRUE(list.isEnabled());
  // Four requests, oldest first, and the empty row after them.
  ASSERT_EQ(list.Rows(), 6);
  EXPECT_TRUE(list.TextMatrix(5, 1).isEmpty());
  const char* const expected[4][9] = {
      {"FBS", "FASTING BLOOD SUGAR", "CHEMISTRY", "ROUTINE", "SERUM", "LR000204", "LR000204", "DC00090002",
       "Fasting since midnight"},
      {"CBC", "COMPLETE BLOOD COUNT", "HEMATOLOGY", "STAT", "WHOLE BLOOD (EDTA)", "LR000201", "LR000201", "DC00090001",
       "Post-operative bleeding"},
      {"K", "POTASSIUM", "CHEMISTRY", "STAT", "SERUM", "LR000202", "LR000201", "DC00090001", ""},
      {"CREA", "CREATININE", "CHEMISTRY", "STAT", "SERUM", "LR000203", "LR000201", "DC00090001", ""},
  };
  // These are the grid columns compared against the nine expected fields of each row, in order.
  // Both sides are upper-cased, so letter case in the data does not matter.
  const int cols[9] = {1, 2, 5, 6, 7, 8, 9, 10, 11};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 9; ++i)
      EXPECT_EQ(list.TextMatrix(r + 1, cols[i]).toUpper(), QString::fromLatin1(expected[r][i]).toUpper())
          << "row " << r + 1 << " col " << cols[i];
  EXPECT_FALSE(list.TextMatrix(1, 3).isEmpty());  // the request date
  EXPECT_FALSE(list.TextMatrix(1, 4).isEmpty());  // the nurse who sent it
  for (int c = 1; c < 12; ++c) EXPECT_EQ(list.ColAlignment(c), controls::flexAlignLeftCenter) << c;
  // The first load sends the admission with 'RR', an empty request number and '0'. Compare the '1'
  // load by group leader in the print-group test.
  EXPECT_EQ(statements().filter(QStringLiteral("Get_LaboratoryRequests")).value(0),
            "STATION..Get_LaboratoryRequests '900104','RR','','0'");
}

TEST_F(ReprintTest, AFailedLoadSaysWhyAndTheWindowStays) {
  // The embedded SQLite handle is used directly, so the schema change below bypasses the logged
  // connection and statements().
  auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
  ASSERT_NE(backend, nullptr);
  auto run = [backend](const char* sql) {
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  };
  // Hiding the nurse communication table makes the list's load fail inside listWindow, which must
  // then show the scripted notification.
  run("ALTER TABLE \"STATION.tbNurseCommunicationFile\" RENAME TO \"STATION.tbAway\"");
  script().expectMessageContaining(QStringLiteral("\n\nPlease notify your IT department."),
                                   QStringLiteral("Notification"), vbInformation, vbOK);
  frmReprintLabForm& w = listWindow(kAdmission);
  // The table is restored right after the window is shown, before any ASSERT could end the test
  // with the schema still broken.
  run("ALTER TABLE \"STATION.tbAway\" RENAME TO \"STATION.tbNurseCommunicationFile\"");
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Requested Laboratory Exams - ") + kPatient);
  EXPECT_EQ(w.mshflexLabList->TextMatrix(0, 1), "Code");
  EXPECT_TRUE(w.mshflexLabList->TextMatrix(1, 1).isEmpty());
}

// Admission 900103 has no requests, so its grid is disabled with only the heading and one empty
// row. On kAdmission the empty last row is selected instead. Both must give the same notice and
// send nothing.
TEST_F(ReprintTest, WithoutLaboratoryRequestsOrWithTheEmptyRowNothingIsReprinted) {
  startLog();
  for (const QString& admission : {QStringLiteral("900103"), kAdmission}) {
    SCOPED_TRACE(admission.toStdString());
    frmReprintLabForm& w = listWindow(admission);
    FlexGrid& list = *w.mshflexLabList;
    if (admission == kAdmission) {
      list.setRow(list.Rows() - 1);  // the empty last row
    } else {
      EXPECT_FALSE(list.isEnabled());
      EXPECT_EQ(list.Rows(), 2);
      EXPECT_TRUE(list.TextMatrix(1, 1).isEmpty());
    }
    clearLog();
    script().expectMessage(QStringLiteral("No laboratory exams was selected."), QStringLiteral("Notification"),
                           vbInformation, vbOK);
    // Reprint is cmdOption[0]; with no request selected it stops at the message, before validation
    // or any statement.
    w.cmdOption[0]->click();
    EXPECT_TRUE(script().verifyDone());
    EXPECT_TRUE(statements().isEmpty());
    // Close unloads it: the next caller's window starts afresh.
    w.cmdOption[1]->click();
    forms::FlushUnloaded();
    EXPECT_FALSE(forms::Form<frmReprintLabForm>::isLoaded());
  }
}

TEST_F(ReprintTest, ACancelledValidationLeavesTheServerUntouched) {
  startLog();
  frmReprintLabForm& w = listWindow(kAdmission);
  // Row 2 is a real request, so the notice for an empty selection cannot be what stops the click;
  // the unfinished validation is.
  w.mshflexLabList->setRow(2);
  clearLog();
  giveUpValidation();
  w.cmdOption[0]->click();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_TRUE(statements().filter(QStringLiteral("Get_LaboratoryRequests")).isEmpty());
  EXPECT_TRUE(formStatements().isEmpty());
  // The cleanup never ran, so user 1001 still has only its seeded row.
  EXPECT_EQ(formRows(QStringLiteral("1001")), QStringList{"FBS|||||OLD2||"});
  EXPECT_TRUE(viewers().isEmpty());
}

TEST_F(ReprintTest, APrintGroupAcrossSectionsIsWrittenWholeAndPrintedOnce) {
  startLog();
  open(kAdmission);
  // This name must come out as the fifteenth report parameter, which shows the form takes the
  // global requesting doctor.
  g::RequestingDoctorName = QStringLiteral("DR. LAST REQUESTER");
  frmReprintLabForm& w = listWindow(kAdmission);
  FlexGrid& list = *w.mshflexLabList;
  // LR000202 is the middle request of the group LR000201 to LR000203. The reload at the assertion
  // below asks for 'LR000201' with '1', so selecting any member reprints the whole group.
  list.setRow(rowOf(list, QStringLiteral("LR000202")));  // any request of the group
  clearLog();
  // Validating as 1001 makes 1001 the user, nurse and encoder in every save statement below, and
  // the owner of the rows that are written.
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.cmdOption[0]->click();
  EXPECT_TRUE(script().verifyDone());

  const QString doctor = core::SharedPatientSearch().Admission.AttendingDoctor1.Code;
  const QString account = core::SharedPatientSearch().PatientMaster.Account.AccountNumber.trimmed();
  ASSERT_FALSE(doctor.isEmpty());
  // Expected order: one cleanup for 1001, then one save per request in request-number order,
  // across hematology (HE) and chemistry (CHEM). Each save carries the account, the request
  // number, the attending doctor's code and its own request time.
  QStringList expected{QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm '1001'")};
  for (const auto& [number, exam, specimen, section] :
       {std::tuple{"LR000201", "CBC", "WB", "HE"}, std::tuple{"LR000202", "K", "SR", "CHEM"},
        std::tuple{"LR000203", "CREA", "SR", "CHEM"}}) {
    // Each request's time is parsed from its stored ISO text, so the expected string matches
    // whatever the seed data holds.
    const QDateTime when = QDateTime::fromString(requestTime(QString::fromLatin1(number)), Qt::ISODate);
    expected << QStringLiteral("LABORATORY..Lab_SaveRequestForm 'NS','%1', '%2', '1001', '%3', '1001', 'Y','%4','%5',"
                               "'%6','%7','1001'")
                    .arg(QString::fromLatin1(exam), QString::fromLatin1(specimen), QString::fromLatin1(section),
                         account, QString::fromLatin1(number), doctor, chart::RequestTime(when));
  }
  EXPECT_EQ(statements().filter(QStringLiteral("Get_LaboratoryRequests")).value(0),
            "STATION..Get_LaboratoryRequests '900104','RR','LR000201','1'");
  EXPECT_EQ(formStatements(), expected);
  // The nurse's earlier row is replaced, another user's stays.
  EXPECT_EQ(formRows(QStringLiteral("1001")).size(), 3);
  EXPECT_EQ(formRows(QStringLiteral("2001")), QStringList{"UA|||||OLD1||"});

  const auto shown = viewers();
  // Although the group spans two sections, exactly one viewer opens.
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0]->windowTitle(), "REPRINT LABORATORY REQUEST FORM");
  EXPECT_FALSE(shown[0]->CRViewer1->groupTreeVisible());
  const auto& fields = shown[0]->report()->ParameterFields();
  ASSERT_EQ(fields.size(), 18);
  // The eighteen parameters in order: hospital address, phone and number, admission, patient,
  // three blanks, room accommodation, slip, a blank, priority, two fixed labels, requesting
  // doctor, patient class (index 15, read again in the in/out-patient test), user and section.
  // Only CHEM is passed as the section, even though the group also holds HE.
  const QVariantList values{g::HospitalAddress,
                            g::PhoneNum,
                            g::HospNum,
                            kAdmission,
                            kPatient,
                            QString(),
                            QString(),
                            QString(),
                            core::SharedPatientSearch().Admission.Room.Accomodation.Description,
                            QStringLiteral("DC00090001"),
                            QString(),
                            QStringLiteral("STAT"),
                            QStringLiteral("Non_Transplant"),
                            QStringLiteral("Pre-Dialysis"),
                            QStringLiteral("DR. LAST REQUESTER"),
                            QStringLiteral("In-Patient"),
                            QStringLiteral("1001"),
                            QStringLiteral("CHEM")};
  // Values are compared as text and reported numbered from 1.
  for (int i = 0; i < 18; ++i) EXPECT_EQ(fields[i].value.toString(), values[i].toString()) << "value " << i + 1;
  // The form prints the group's three rows.
  EXPECT_EQ(shown[0]->report()->data(QStringLiteral("requests"))->rowCount, 3);
}

TEST_F(ReprintTest, AFailedWriteKeepsTheEarlierRowsAndPrintsNothing) {
  frmReprintLabForm& w = listWindow(kAdmission);
  w.mshflexLabList->setRow(rowOf(*w.mshflexLabList, QStringLiteral("LR000203")));
  // Only the insert into the form table fails. The unchanged row of 1001 afterwards shows that the
  // cleanup is undone along with the failed insert.
  failAfter("INSERT", "LABORATORY.tbLabRequestForm", "the disk is full");
  validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
  w.cmdOption[0]->click();
  // The injected failure is lifted before the checks, so the queries of formRows run normally.
  serverWell();
  EXPECT_TRUE(reportedError.contains(QStringLiteral("the disk is full"))) << reportedError.toStdString();
  EXPECT_EQ(levelWhenReported, 0);
  EXPECT_EQ(formRows(QStringLiteral("1001")), QStringList{"FBS|||||OLD2||"});
  EXPECT_TRUE(viewers().isEmpty());
  // No report was made current, matching the empty viewer list.
  EXPECT_FALSE(g::CurrentReport);
}

TEST_F(ReprintTest, TheNoticesReprintGoesStraightToThePrinterAndCloses) {
  startLog();
  frmFinal& chart = open(kAdmission);
  // The surrounding spaces are trimmed before use: the lookup below sends 'DC00090001'.
  g::StatRequestReferenceNum = QStringLiteral(" DC00090001 ");
  // The notice writes its rows under this employee code, which formRows reads back.
  g::UserSession->EmployeeCode = QStringLiteral("1001");
  frmPrintRequestForm& notice = forms::Form<frmPrintRequestForm>::instance();
  EXPECT_EQ(notice.windowTitle(), "Printing of Request Form");
  EXPECT_EQ(notice.lblMessage[1]->text(), "If the request form is printed, click OK.");
  EXPECT_EQ(notice.lblMessage[2]->text(), "If the request form did not print, click REPRINT.");
  EXPECT_EQ(notice.cmdOption[0]->text(), "OK");
  EXPECT_EQ(notice.cmdOption[1]->text(), "REPRINT");
  notice.show();
  clearLog();
  // RRS_PRINTER=pdf makes the direct print save a file and announce it instead of opening a
  // viewer.
  script().expectMessageContaining(QStringLiteral("The report was saved as a PDF file"), QStringLiteral("Notification"),
                                   vbInformation, vbOK);
  // REPRINT is cmdOption[1]. It prints, unloads the notice and opens no viewer, which the three
  // checks after the flush confirm.
  notice.cmdOption[1]->click();
  forms::FlushUnloaded();
  EXPECT_TRUE(script().verifyDone());
  EXPECT_FALSE(forms::Form<frmPrintRequestForm>::isLoaded());
  EXPECT_TRUE(viewers().isEmpty());
  // The lookup is by the chart's own id text, then station 'RR', the trimmed slip and '1'.
  EXPECT_EQ(statements().filter(QStringLiteral("LaboratoryExamPosted")).value(0),
            QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted '") + chart.txtId->text() +
                QStringLiteral("','RR','DC00090001','1'"));
  // The rows carry STAT or ROUTINE, the nurse who sent each and the admission's attending doctor.
  const QString doctor = core::SharedPatientSearch().Admission.AttendingDoctor1.Code;
  const QStringList rows = formRows(QStringLiteral("1001"));
  ASSERT_EQ(rows.size(), 3);
  // The fields are exam, specimen, section, nurse, priority, request, doctor and encoder. Only the
  // first and third rows are checked; the second is K.
  EXPECT_EQ(rows[0], QStringLiteral("CBC|WB|HE|1001|STAT|LR000201|%1|1001").arg(doctor));
  EXPECT_EQ(rows[2], QStringLiteral("CREA|SR|CHEM|1001|STAT|LR000203|%1|1001").arg(doctor));
  const QStringList files = printedFiles();
  ASSERT_EQ(files.size(), 1);
  // The printed form names the doctor the rows record.
  if (const auto printed = pdfText(QDir(prints_.path()).filePath(files[0]))) {
    EXPECT_TRUE(printed->contains(core::SharedPatientSearch().Admission.AttendingDoctor1.CompleteName))
        << printed->toStdString();
    EXPECT_TRUE(printed->contains(QStringLiteral("DC00090001")));
  }
}

// Where the laboratory finds the patient: the form names an ER/OPD visit (its
// admission number ends in "B") an out-patient and an admission an
// in-patient, printed after Save, reprinted from the list and reprinted from
// the notice.
TEST_F(ReprintTest, TheFormNamesThePatientAsAnInOrOutPatient) {
  // Send Requests needs the exam pick lists and chart dialogs; both are reset after the loop.
  requests::RegisterPickLists();
  requests::RegisterChartDialogs();
  // The requesting-doctor window is replaced by a callback that sets the doctor's code and name
  // and shows nothing.
  forms::Set(chart::windows::frmRequestingDoctor, [](frmFinal&, const chart::HandOver&) {
    g::RequestingDoctorCode = QStringLiteral("D0001");
    g::RequestingDoctorName = QStringLiteral("DR. REQUESTER");
  });
  // The hospital flag is changed in the table, and LoadSettings rereads it into the globals before
  // the first case.
  exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 1"));
  g::LoadSettings();
  const struct {
    const char *admission, *shown, *notShown;
  } cases[] = {
      {"900204B", "Out-Patient", "In-Patient"},  // ESPIRITU, an ER/OPD visit paid by an HMO
      {"900101", "In-Patient", "Out-Patient"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.admission);
    const QString admission = QString::fromLatin1(c.admission);
    const QString shown = QString::fromLatin1(c.shown);
    const QString notShown = QString::fromLatin1(c.notShown);
    auto expectNamed = [&](const QString& printed, const char* where) {
      EXPECT_TRUE(printed.contains(shown)) << where << ":\n" << printed.toStdString();
      EXPECT_FALSE(printed.contains(notShown)) << where << ":\n" << printed.toStdString();
    };

    // Send Requests: a laboratory exam clicked in its list, its remarks taken as they come, Save.
    frmFinal& f = open(admission);
    controls::CheckList& lab = *chart::ExamList(f, QStringLiteral("lstListLaboratory"));
    // The list index of CBC is found by exam code; -1 means it is absent, and the ASSERT below
    // stops the case.
    int cbc = -1;
    for (int i = 0; i < lab.ListCount() && cbc < 0; ++i)
      if (core::ExamItemOf(lab, i).Code == QLatin1String("CBC")) cbc = i;
    ASSERT_GE(cbc, 0);
    // The remarks dialog that opens on the click is accepted as it comes, through its first
    // command.
    script().onModal(QStringLiteral("frmRemarks"), [](QWidget& w) { static_cast<frmRemarks&>(w).Command1_Click(); });
    lab.clickItem(cbc);
    ASSERT_TRUE(script().verifyDone());
    ASSERT_EQ(f.mshflexOrders->TextMatrix(1, 2), QStringLiteral("CBC"));
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    f.cmdSave->click();
    ASSERT_TRUE(script().verifyDone());
    // Exactly one viewer must be open. Parameter 15 must hold the expected class, and the rendered
    // text must name it and not the other. The viewer is then unloaded, so the next step's count
    // starts at zero.
    auto shownForm = [&](const char* where) {
      const auto v = viewers();
      ASSERT_EQ(v.size(), 1) << where;
      EXPECT_EQ(v[0]->report()->ParameterFields().value(15).value.toString(), shown) << where;
      expectNamed(v[0]->report()->renderText(), where);
      forms::Unload(v[0]);
      forms::FlushUnloaded();
    };
    shownForm("printed on Save");

    // The list's reprint of the request just sent.
    frmReprintLabForm& w = listWindow(admission);
    ASSERT_GE(w.mshflexLabList->Rows(), 2);
    // Row 1 must be the CBC just sent, so selecting it reprints that request and not an older one.
    ASSERT_EQ(w.mshflexLabList->TextMatrix(1, 1), QStringLiteral("CBC"));
    w.mshflexLabList->setRow(1);
    validateAs(QStringLiteral("1001"), QStringLiteral("nurse"));
    w.cmdOption[0]->click();
    ASSERT_TRUE(script().verifyDone());
    shownForm("reprinted from the list");
    w.cmdOption[1]->click();
    forms::FlushUnloaded();

    // The notice's reprint, straight to the printer.
    ASSERT_FALSE(g::StatRequestReferenceNum.trimmed().isEmpty());
    g::UserSession->EmployeeCode = QStringLiteral("1001");
    frmPrintRequestForm& notice = forms::Form<frmPrintRequestForm>::instance();
    notice.show();
    script().expectMessageContaining(QStringLiteral("The report was saved as a PDF file"),
                                     QStringLiteral("Notification"), vbInformation, vbOK);
    notice.cmdOption[1]->click();
    forms::FlushUnloaded();
    ASSERT_TRUE(script().verifyDone());
    // One file is expected because the previous case's file is removed after its check.
    const QStringList files = printedFiles();
    ASSERT_EQ(files.size(), 1);
    const QString file = QDir(prints_.path()).filePath(files[0]);
    if (const auto printed = pdfText(file)) expectNamed(*printed, "reprinted from the notice");
    QFile::remove(file);
    // All windows are unloaded so the next admission starts without the previous chart or list.
    forms::UnloadAllForms();
    forms::FlushUnloaded();
  }
  // Each pick list's window is reset to empty, and the openers are cleared, undoing the
  // registrations at the start.
  for (const chart::PickList& p : chart::PickLists()) chart::SetPickListWindow(QString::fromLatin1(p.window), {});
  forms::ClearOpeners();
}

TEST_F(ReprintTest, TheLaboratoryChargeOfASaveIsFoundAgainByItsSlip) {
  // A laboratory request the nurse just saved, not charged yet.
  exec(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (Requestnum, HospNum, IDNum, RevenueID, ItemID, "
                      "Description, Quantity, Amount, SectionID, RequestDate, UserID, StationID, Stat, SpecimenID) "
                      "VALUES ('TQ1', '900001', '900101', 'LB', 'CBC', 'COMPLETE BLOOD COUNT', 1, 350, 'HE', "
                      "'2026-05-05 09:00:00', '1001', 'RR', 'Y', 'WB')"));
  // A department charge for the same request, still without a slip number.
  exec(QStringLiteral("INSERT INTO STATION..tbNurse_DepartmentCharging (UserID, IDNum, RevenueID, ItemID, Description, "
                      "Quantity, Amount, Requestnum, TransDate) VALUES ('1001', '900101', 'LB', 'CBC', "
                      "'COMPLETE BLOOD COUNT', 1, 350, 'TQ1', '2026-05-05 09:00:00')"));
  // Running the charging procedure for the admission gives the charge a RefNum. The next checks
  // show the same number is copied into ChargeSlip on the request.
  exec(QStringLiteral("LABORATORY..Lab_NurseCharging2 '900101'"));
  const QString slip =
      text(QStringLiteral("SELECT RefNum FROM STATION..tbNurse_DepartmentCharging WHERE Requestnum = 'TQ1'"));
  ASSERT_FALSE(slip.isEmpty());
  EXPECT_EQ(text(QStringLiteral("SELECT ChargeSlip FROM STATION..tbNurseCommunicationFile WHERE Requestnum = 'TQ1'")),
            slip);
  // The call has the same shape as the notice's lookup: admission, 'RR', slip and '1'. It must
  // find exactly the one request, with Type 'Y' taken from its Stat.
  auto rs = conn->Execute(ado::ProcCall(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                        {QStringLiteral("900101"), QStringLiteral("RR"), slip, QStringLiteral("1")}));
  ASSERT_FALSE(rs->Eof());
  EXPECT_EQ(rs->Fields(QStringLiteral("REQUESTNUM")).Value().toString(), "TQ1");
  EXPECT_EQ(rs->Fields(QStringLiteral("Type")).Value().toString(), "Y");
  rs->MoveNext();
  EXPECT_TRUE(rs->Eof());
}

TEST_F(ReprintTest, TheNoticeWithoutRequestsAndItsOkOnlyClose) {
  startLog();
  open(kAdmission);
  // REPRINT (1) is tried first, then OK (0), each on a fresh notice.
  for (int button : {1, 0}) {
    SCOPED_TRACE(button);
    // No request in the data carries this slip, so both buttons only close the notice: nothing is
    // written or printed, and the seeded row of 1001 stays.
    g::StatRequestReferenceNum = QStringLiteral("DC99999999");
    frmPrintRequestForm& notice = forms::Form<frmPrintRequestForm>::instance();
    notice.show();
    clearLog();
    notice.cmdOption[button]->click();
    forms::FlushUnloaded();
    EXPECT_FALSE(forms::Form<frmPrintRequestForm>::isLoaded());
    EXPECT_TRUE(formStatements().isEmpty());
    EXPECT_TRUE(printedFiles().isEmpty());
    EXPECT_EQ(formRows(QStringLiteral("1001")), QStringList{"FBS|||||OLD2||"});
  }
}

}  // namespace
}  // namespace reprintlabform_test
