// The patient list on a demo station with a nurse logged in: its layout, the
// colours of each billing state, the search criteria and the patient type, the
// current patient a click makes, the failed look-up, the main window's menus,
// the chart links and the maintained-room check.

#include "shell/patientlist.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <map>
#include <set>

#include "components/patientsearch.h"
#include "core/lookups_room.h"
#include "core/modGlobals.h"
#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "shell/frmInfo.h"
#include "shell/frmSearch.h"
#include "support/places.h"
#include "support/windows.h"

namespace {

using forms::Script;
using patientlist::LookOfRow;

const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

QString stamp(const QDateTime& t) { return engine::StoreDateTime(t); }

// The main window as far as the list switches it: the patient menus, the
// progress bar and the MDI area.
struct FakeMainWindow {
  QMainWindow window;
  QMdiArea* area = new QMdiArea;
  QProgressBar* progress = new QProgressBar;
  QMenu* inquiry = nullptr;

  FakeMainWindow() {
    window.setCentralWidget(area);
    inquiry = window.menuBar()->addMenu(QStringLiteral("&Inquiry"));
    inquiry->menuAction()->setObjectName(QStringLiteral("mnuInquiry"));
    inquiry->addAction(QStringLiteral("Personal Info"))->setObjectName(QStringLiteral("mnuInfo"));
    inquiry->addAction(QStringLiteral("Request Status"))->setObjectName(QStringLiteral("mnuRS"));
    QMenu* reports = window.menuBar()->addMenu(QStringLiteral("R&eports"));
    reports->addAction(QStringLiteral("Patient's Ledger"))->setObjectName(QStringLiteral("mnuLedger"));
    QMenu* maintained = window.menuBar()->addMenu(QStringLiteral("&Maintained Room"));
    maintained->menuAction()->setObjectName(QStringLiteral("mnuMaintained"));
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    window.statusBar();
    window.menuBar()->setCornerWidget(progress);
    for (const char* name : kMenus) item(name)->setEnabled(false);
    window.resize(1280, 800);
  }
  QAction* item(const char* name) { return window.findChild<QAction*>(QString::fromLatin1(name)); }
  bool enabled(const char* name) { return item(name)->isEnabled(); }
  std::map<std::string, bool> states() {
    std::map<std::string, bool> s;
    for (const char* name : kMenus) s[name] = enabled(name);
    return s;
  }
  void setAll(bool on) {
    for (const char* name : kMenus) item(name)->setEnabled(on);
  }
  static constexpr const char* kMenus[] = {"mnuInquiry", "mnuRS", "mnuInfo", "mnuLedger", "mnuMaintained"};
};

std::map<std::string, bool> menuStates(bool inquiry, bool rs, bool info, bool ledger, bool maintained) {
  return {
      {"mnuInquiry", inquiry}, {"mnuRS", rs}, {"mnuInfo", info}, {"mnuLedger", ledger}, {"mnuMaintained", maintained}};
}

// Every shared variable of the current patient, for comparing in one go.
std::map<std::string, QString> currentPatient() {
  using namespace modGlobals;
  return {{"HospNum", HospNum},
          {"IDNum", IDNum},
          {"PatientType", PatientType},
          {"RoomClassID", RoomClassID},
          {"RoomID", RoomID},
          {"RoomRate", RoomRate},
          {"AdmissionDate", AdmissionDate},
          {"DischargeDate", DischargeDate},
          {"PatientName", PatientName},
          {"PatientAddress", PatientAddress},
          {"AccountNum", AccountNum},
          {"Guarantor", Guarantor},
          {"ListRow", QString::number(ListRow)},
          {"PatientListRow", QString::number(PatientListRow)}};
}

class PatientListTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    engine::Clock::set(kNow);
    seed();
    main = std::make_unique<FakeMainWindow>();
    forms::SetMdiArea(main->area);
    forms::SetMainWindow(&main->window);
    main->window.show();
    modGlobals::PatientSearch = std::make_shared<PatientSearchComponent>();
    modGlobals::PatientSearch->InitConnection(conn);
    forms::Set(frmSearch::ChartOpener, [this](chart::ChartTab tab) {
      opened.push_back({tab, modGlobals::HospNum, modGlobals::IDNum});
    });
    clearLog();
  }
  void TearDown() override {
    LoggedInTest::TearDown();
    forms::SetMdiArea(nullptr);
    forms::SetMainWindow(nullptr);
    main.reset();
    forms::Set(frmSearch::ChartOpener, nullptr);
  }

  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // Patients of the tests' own, named so that no demo patient shares a prefix.
  void seed() {
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID, RoomRate, Beds, Occupied, "
                       "Status) VALUES ('TR-01', 'T', 'RR', 2750.5, 2, 1, 'A')"));
    exec(
        QStringLiteral("INSERT INTO BUILD_FILE..TBCOCOMPANY (ACCOUNTNUM, COMPANY, CompanyType) "
                       "VALUES ('TC01', 'TEST GUARANTOR INC.', 'C')"));
    const QString master = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Street, Barangay, City, "
        "Province, AccountNum) VALUES (?, ?, ?, ?, ?, '', ?, 'RIVERSIDE', ?)");
    exec(master, {"T0001", "QXALVAREZ", "RUFINO", "ABAD", "12 Mabini Street", "Port Mira", "T0001"});
    exec(master, {"T0002", "QXALVARO", "LOURDES", "SY", "4 Rizal Avenue", "San Isidro", "T0002"});
    exec(master, {"T0003", "QXBAUTISTA", "ERNESTO", "", "", "San Isidro", "T0003"});
    const QString admission = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, AccountNum, "
        "RoomID) VALUES (?, ?, ?, ?, ?, ?, 'TR-01')");
    exec(admission, {"T1001", "T0001", "2026-03-01 08:15:00", QVariant(), QVariant(), "TC01"});
    // Discharged yesterday: still on the list; ten days ago: gone from it.
    exec(admission, {"T1002", "T0002", "2026-03-02 10:00:00", "2026-03-09 10:00:00", "2026-03-09 09:00:00", "T0002"});
    exec(admission, {"T1003", "T0002", "2026-02-20 10:00:00", "2026-02-28 10:00:00", QVariant(), "T0002"});
    exec(admission, {"T1004", "T0003", "2026-03-08 14:30:00", QVariant(), QVariant(), ""});
    exec(
        QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient2 (IDNum, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, "
                       "OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, OkeyRR) VALUES "
                       "('T1001', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), ('T1002', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), "
                       "('T1003', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1), "
                       "('T1004', 0, NULL, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    const QString visit = QStringLiteral(
        "INSERT INTO PATIENT_DATA..tbOutPatient (IDNum, HospNum, AdmissionDate, DischargeDate, BillingDate, "
        "AccountNum, "
        "PatientType, OkeyLab, OkeyXray, OkeyUltra, OkeyPH, OkeyCS, OkeyCT, OkeyPT, OkeyHS, OkeyRTS, OkeyNU, OkeyAU, "
        "OkeyRR) VALUES (?, ?, ?, ?, NULL, ?, 'E', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ?)");
    exec(visit, {"T2001B", "T0003", "2026-03-09 09:30:00", QVariant(), "T0003", 0});
    exec(visit, {"T2002B", "T0001", "2026-03-01 09:30:00", "2026-03-05 11:00:00", "TC01", 1});
  }

  frmSearch& open() {
    shell::OpenPatientList();
    frmSearch& w = forms::Form<frmSearch>::instance();
    QApplication::processEvents();
    return w;
  }
  controls::FlexGrid& grid() { return *forms::Form<frmSearch>::instance().mshflexList; }

  // The admission numbers (column 2) of every data row.
  QStringList listed() {
    QStringList ids;
    for (int r = 1; r < grid().Rows(); ++r) ids << grid().TextMatrix(r, 2);
    return ids;
  }
  int rowOf(const QString& id) {
    for (int r = 1; r < grid().Rows(); ++r)
      if (grid().TextMatrix(r, 2) == id) return r;
    ADD_FAILURE() << "no row for " << id.toStdString();
    return -1;
  }
  // Searches as a nurse does: the box gets the focus, the text, then Enter.
  void search(int box, const QString& text) {
    frmSearch& w = forms::Form<frmSearch>::instance();
    w.txtSearch(box)->setFocus();
    QApplication::processEvents();
    w.txtSearch(box)->setText(text);  // pasted: the key filter does not see it
    QTest::keyClick(w.txtSearch(box), Qt::Key_Return);
  }
  QPoint cellCentre(int row) {
    controls::FlexGrid& g = grid();
    g.ensureVisible(row, 1);
    QApplication::processEvents();
    const QRect r = g.cellRect(row, 1);
    EXPECT_FALSE(r.isEmpty()) << "row " << row << " not on show";
    return g.view()->viewport()->mapFrom(&g, r.center());
  }
  void clickRow(int row) { QTest::mouseClick(grid().view()->viewport(), Qt::LeftButton, {}, cellCentre(row)); }
  void clickLink(int index) {
    QLabel* link = forms::Form<frmSearch>::instance().lblProcedures(index);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
  }
  bool linksEnabled() {
    frmSearch& w = forms::Form<frmSearch>::instance();
    const bool on = w.lblProcedures(0)->isEnabled();
    EXPECT_EQ(w.lblProcedures(1)->isEnabled(), on);
    EXPECT_EQ(w.lblProcedures(2)->isEnabled(), on);
    return on;
  }

  struct Opened {
    chart::ChartTab tab;
    QString hospNum, idNum;
  };
  std::unique_ptr<FakeMainWindow> main;
  std::vector<Opened> opened;
};

// --- Rules beside the window ----------------------------------------------------

TEST(PatientListRules, RowColoursByBillingAndCashBasis) {
  // LookOfRow takes the row number, the billing text and the flag text. The back colour alternates
  // with the row's parity, white on odd rows and light blue on even ones. The fore colour is blue
  // when the billing text is non-blank. Otherwise it is red when the flag reads as the number 1,
  // and window text in every other case. Traced from the cases: " 1 " and "1.0" both read as 1 and
  // give red; "2", "X" and "" keep the window text; billing text of only spaces counts as
  // unbilled.
  const QColor white = forms::VbColor(0xFFFFFF), lightBlue = forms::VbColor(0xFEE2C5);
  const QColor text = forms::VbColor(forms::vbWindowText), blue = forms::VbColor(0xFF0000),
               red = forms::VbColor(0x0000FF);
  // One row of the table: the inputs to LookOfRow and the back colour, fore colour and billed
  // result expected from them.
  struct Case {
    const char* what;
    int row;
    const char* billing;
    const char* flag;
    QColor back, fore;
    bool billed;
  } cases[] = {
      {"odd row, open account", 1, "", "0", white, text, false},
      {"even row, open account", 2, "", "0", lightBlue, text, false},
      {"billed", 3, "3/9/2026 9:00:00 AM", "0", white, blue, true},
      {"cash basis", 4, "", "1", lightBlue, red, false},
      {"cash basis with blanks", 5, "  ", " 1 ", white, red, false},
      {"billed and cash basis: billed wins", 6, "3/9/2026", "1", lightBlue, blue, true},
      {"flag that is no number", 7, "", "X", white, text, false},
      {"flag 2", 8, "", "2", lightBlue, text, false},
      {"empty flag", 9, "", "", white, text, false},
      {"flag written as a number", 10, "", "1.0", lightBlue, red, false},
  };
  for (const Case& c : cases) {
    const auto look = LookOfRow(c.row, QString::fromLatin1(c.billing), QString::fromLatin1(c.flag));
    EXPECT_EQ(look.back, c.back) << c.what;
    EXPECT_EQ(look.fore, c.fore) << c.what;
    EXPECT_EQ(look.billed, c.billed) << c.what;
  }
  // LegendText trims the surrounding spaces and the trailing comma, and an empty text stays empty.
  // RecordCounter puts two spaces on each side of "out of".
  EXPECT_EQ(patientlist::LegendText(QStringLiteral(" LABORATORY, RECOVERY ROOM, ")), "LABORATORY, RECOVERY ROOM");
  EXPECT_EQ(patientlist::LegendText(QString()), QString());
  EXPECT_EQ(patientlist::RecordCounter(3, 12), "3  out of  12");
}

// --- The window -------------------------------------------------------------------

// The list is coloured from its record set's values read in place: each reads
// as the bound grid shows it, nulls of every type and numbers of every shape included.
TEST(PatientListRules, ValuesReadAsTheBoundListShowsThem) {
  // The values cover nulls of several types, ints of both widths, a double, a bool, strings with
  // and without blanks, and valid and null date-times. Each one's ShownText must match the grid's
  // own rendering.
  const QVariant values[] = {QVariant(),
                             QVariant(QMetaType::fromType<int>()),
                             QVariant(QMetaType::fromType<QString>()),
                             QVariant(QMetaType::fromType<QDateTime>()),
                             0,
                             1,
                             9,
                             10,
                             -1,
                             qint64(1),
                             1.0,
                             true,
                             QString(),
                             QStringLiteral("1"),
                             QStringLiteral(" 0 "),
                             QDateTime(QDate(2026, 3, 4), QTime(13, 5)),
                             QDateTime()};
  // A one-column result set with one row per value. Bound to a FlexGrid, it gives the reference
  // text for each value.
  ado::ResultSet rs;
  rs.names = {QStringLiteral("Value")};
  rs.types = {ado::adVarChar};
  for (const QVariant& v : values) rs.cells << v;
  rs.rowCount = int(std::size(values));
  controls::FlexGrid grid;
  grid.setDataSource(rs);
  // The grid's row 0 is its header, so value i is compared with grid row i + 1.
  for (int i = 0; i < rs.rowCount; ++i) {
    forms::VbTextBuffer buf;
    QString text;
    EXPECT_EQ(patientlist::ShownText(values[i], buf, text).toString(), grid.TextMatrix(i + 1, 1))
        << values[i].typeName() << " " << values[i].toString().toStdString();
  }
}

TEST_F(PatientListTest, OpensAsAnMdiChildLaidOutAsTheStationExpects) {
  // Logging starts before the window opens, so the list's load statement is the first one
  // recorded.
  startLog();
  frmSearch& w = open();
  auto* sub = qobject_cast<QMdiSubWindow*>(w.parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->mdiArea(), main->area);
  // The sub-window fills the MDI area's viewport from its top-left corner.
  EXPECT_EQ(sub->geometry(), QRect(QPoint(0, 0), main->area->viewport()->size()));
  EXPECT_EQ(w.windowTitle(), "Patient List");
  // On opening: the in-patient type is chosen, the search button is off, the links are off, the
  // cash-basis legend is hidden and the progress bar is hidden.
  EXPECT_TRUE(w.optPatientType(0)->isChecked());
  EXPECT_FALSE(w.Command1->isEnabled());
  EXPECT_FALSE(linksEnabled());
  EXPECT_FALSE(w.lblLegend(1)->isVisible());
  EXPECT_FALSE(main->progress->isVisible());
  // The load sent the in-patient list with no criterion.
  EXPECT_EQ(statements().first(), "STATION..sp_Get_OR_PatientList 'A','','',''");

  controls::FlexGrid& g = grid();
  // Column 0 and the two flag columns at the end have blank headings. The visible headings carry
  // trailing spaces, and the comparison keeps them.
  const QStringList headings = {"  ",
                                "Hospital #",
                                "ADM. Num.",
                                " Patient Name                    ",
                                "Admission Date     ",
                                "Discharged Date    ",
                                "Billing Date       ",
                                "",
                                ""};
  // The hidden columns get a width of 1. The rest are the widths the format string is expected to
  // set.
  const int widths[] = {1, 960, 960, 3840, 2160, 2160, 2160, 1, 1};
  // The same check runs after the load and again after an empty search. A result with no rows must
  // therefore keep the same format, headings, widths and hidden columns.
  auto checkLayout = [&](const char* when) {
    EXPECT_EQ(g.FormatString(), QString::fromLatin1(patientlist::kFormatString)) << when;
    ASSERT_EQ(g.Cols(), 9) << when;
    for (int c = 0; c < 9; ++c) {
      EXPECT_EQ(g.TextMatrix(0, c), headings[c]) << when << " heading " << c;
      EXPECT_EQ(g.ColWidth(c), widths[c]) << when << " width " << c;
      // Column 0 and the two flag columns are hidden, the others on show.
      EXPECT_EQ(g.view()->isColumnHidden(c), c == 0 || c == 7 || c == 8) << when << " column " << c;
    }
  };
  checkLayout("after the load");
  EXPECT_TRUE(g.isEnabled());
  // The station's demo rows together with the four seeded in-patient admissions give more than 60
  // rows.
  EXPECT_GT(g.Rows(), 60);

  // Nothing found: the header and one blank row, no counter, list enabled.
  search(1, QStringLiteral("NO-SUCH-NUMBER"));
  checkLayout("after an empty search");
  // An empty result still leaves one blank data row under the header. This is why listed() returns
  // {""} for a search that finds nothing.
  EXPECT_EQ(g.Rows(), 2);
  for (int c = 0; c < 9; ++c) EXPECT_EQ(g.TextMatrix(1, c), QString()) << c;
  EXPECT_TRUE(w.lblRecNum->text().isEmpty());
  EXPECT_TRUE(g.isEnabled());
}

TEST_F(PatientListTest, DemoRowsShowEveryColourState) {
  open();
  controls::FlexGrid& g = grid();
  // These are the same named colours the rules test gives to LookOfRow.
  const QColor white = forms::VbColor(0xFFFFFF), lightBlue = forms::VbColor(0xFEE2C5);
  const QColor text = forms::VbColor(forms::vbWindowText), blue = forms::VbColor(0xFF0000),
               red = forms::VbColor(0x0000FF);
  // Every data row, every column from 1 on: alternating backs from a white first row.
  std::set<QRgb> fores;
  // Every cell from column 1 on must carry its row's back colour and its row's fore colour. So the
  // colouring covers whole rows, not single cells.
  for (int r = 1; r < g.Rows(); ++r) {
    for (int c = 1; c < 9; ++c) {
      ASSERT_EQ(g.cellBackColor(r, c), r % 2 ? white : lightBlue) << "row " << r << " col " << c;
      ASSERT_EQ(g.cellForeColor(r, c), g.cellForeColor(r, 1)) << "row " << r << " col " << c;
    }
    fores.insert(g.cellForeColor(r, 1).rgb());
  }
  // Across the whole list exactly three fore colours appear, so each state the rules test names
  // has at least one demo row.
  EXPECT_EQ(fores, (std::set<QRgb>{text.rgb(), blue.rgb(), red.rgb()}));

  // Column 7 holds the flag after colouring has run. A billed row shows "0" even when its flag was
  // 1.
  struct Expect {
    const char* id;
    QColor fore;
    const char* flag;  // column 7 after colouring
  } rows[] = {
      {"900101", text, "0"},  // open account
      {"900102", blue, "0"},  // billed
      {"900103", red, "1"},   // cash basis
      {"900111", blue, "0"},  // billed while on cash basis: shown billed, flag cleared
      {"900104", blue, "0"},  // discharged yesterday and billed
      {"T1004", red, "1"},
  };
  // Each row is found by its admission number wherever the data puts it, so the order of the demo
  // data does not matter.
  for (const Expect& e : rows) {
    const int r = rowOf(QString::fromLatin1(e.id));
    ASSERT_GT(r, 0);
    EXPECT_EQ(g.cellForeColor(r, 3), e.fore) << e.id;
    EXPECT_EQ(g.TextMatrix(r, 7), QString::fromLatin1(e.flag)) << e.id;
  }
}

TEST_F(PatientListTest, EachCriterionAndThePatientTypeNarrowTheList) {
  startLog();
  frmSearch& w = open();
  // "sent" is the argument text expected after the procedure name. The first argument is 'A' for
  // in-patients and 'O' for out-patients, and the box's text goes in position 2, 3 or 4 for the
  // box numbered 0, 1 or 2.
  struct Case {
    int type;  // 0 in-patients, 1 out-patients
    int box;
    const char* text;
    const char* sent;
    QStringList ids;  // in the order shown
  } cases[] = {
      {0, 0, "QXALVA", "'A','QXALVA','',''", {"T1001", "T1002"}},
      {0, 0, "qxalvar", "'A','qxalvar','',''", {"T1001", "T1002"}},  // pasted in lower case
      {0, 0, "QX", "'A','QX','',''", {"T1001", "T1002", "T1004"}},
      {0, 1, "T0002", "'A','','T0002',''", {"T1002"}},  // T1003 was discharged ten days ago
      {0, 1, " T0003 ", "'A','',' T0003 ',''", {"T1004"}},
      {0, 2, "T1004", "'A','','','T1004'", {"T1004"}},
      {0, 2, "T1003", "'A','','','T1003'", {""}},
      {1, 0, "QX", "'O','QX','',''", {"T2001B"}},  // T2002B closed five days ago
      {1, 1, "T0003", "'O','','T0003',''", {"T2001B"}},
      {1, 2, "T2001B", "'O','','','T2001B'", {"T2001B"}},
      {1, 2, "T1004", "'O','','','T1004'", {""}},
  };
  for (const Case& c : cases) {
    const QString what = QStringLiteral("%1 in box %2").arg(QString::fromLatin1(c.text)).arg(c.box);
    // The type is switched only when a case needs the other type. The boxes are emptied first so
    // that the switch loads the whole list of that type.
    if (!w.optPatientType(c.type)->isChecked()) {
      for (int box = 0; box < 3; ++box) w.txtSearch(box)->clear();
      w.optPatientType(c.type)->click();
      EXPECT_EQ(modGlobals::PatientType, c.type == 0 ? "I" : "O");
      // The switch loads the whole list of that type and gives the last-name box the focus.
      const QStringList all = listed();
      EXPECT_GT(all.size(), 5);
      // All out-patient visit numbers end in "B", and no in-patient admission number does. So the
      // check shows the list holds just the chosen type.
      for (const QString& id : all) EXPECT_EQ(id.endsWith(QLatin1Char('B')), c.type == 1) << id.toStdString();
      EXPECT_TRUE(w.txtSearch(0)->hasFocus());
    }
    // The log is cleared so that the search's statement is the first one recorded.
    clearLog();
    search(c.box, QString::fromLatin1(c.text));
    // Focusing one box empties the other two, so only one criterion is ever sent.
    for (int other = 0; other < 3; ++other)
      if (other != c.box) EXPECT_TRUE(w.txtSearch(other)->text().isEmpty()) << what.toStdString();
    ASSERT_FALSE(statements().isEmpty());
    // The text goes out as it was pasted, lower case and blanks kept. Only the stored procedure's
    // answer decides which rows match.
    EXPECT_EQ(statements().first(), "STATION..sp_Get_OR_PatientList " + QString::fromLatin1(c.sent))
        << what.toStdString();
    EXPECT_EQ(listed(), c.ids) << what.toStdString();
  }
}

TEST_F(PatientListTest, SearchBoxesTakeOneCriterionThroughTheKeyFilter) {
  startLog();
  frmSearch& w = open();
  QLineEdit* name = w.txtSearch(0);
  QLineEdit* hosp = w.txtSearch(1);
  QLineEdit* adm = w.txtSearch(2);
  name->setFocus();
  // Typed into the name box, "qx1a'l9v" becomes "QXALV": the digits and the apostrophe are dropped
  // and the letters are raised to upper case.
  QTest::keyClicks(name, QStringLiteral("qx1a'l9v"));
  EXPECT_EQ(name->text(), "QXALV");  // digits dropped, letters upper case, apostrophe discarded
  EXPECT_TRUE(w.Command1->isEnabled());
  hosp->setFocus();
  QTest::keyClicks(hosp, QStringLiteral("t0'01"));
  EXPECT_EQ(hosp->text(), "t001");  // typed as it comes, but no apostrophe
  // Moving to the hospital-number box has emptied the name box.
  EXPECT_TRUE(name->text().isEmpty());
  adm->setFocus();
  // The focus alone empties the hospital box, before anything is typed in the admission box.
  EXPECT_TRUE(hosp->text().isEmpty());
  EXPECT_FALSE(w.Command1->isEnabled());  // follows the box that changed last, now empty
  QTest::keyClicks(adm, QStringLiteral("T1"));
  // Typing and then deleting back to empty switches the search button off again.
  QTest::keyClick(adm, Qt::Key_Backspace);
  QTest::keyClick(adm, Qt::Key_Backspace);
  EXPECT_FALSE(w.Command1->isEnabled());
  QTest::keyClicks(adm, QStringLiteral("T1004"));
  clearLog();
  // Command1 searches with the current box. Command2 refreshes with what the boxes hold, so both
  // send the same statement here.
  w.Command1->click();
  EXPECT_EQ(statements().first(), "STATION..sp_Get_OR_PatientList 'A','','','T1004'");
  EXPECT_EQ(listed(), QStringList{"T1004"});
  // Refresh sends what the boxes hold.
  clearLog();
  w.Command2->click();
  EXPECT_EQ(statements().first(), "STATION..sp_Get_OR_PatientList 'A','','','T1004'");
}

TEST_F(PatientListTest, PastedApostropheFindsNothingAndBreaksNothing) {
  startLog();
  frmSearch& w = open();
  // The row count taken before the searches is compared afterwards, to show that no pasted text
  // ran as a statement of its own.
  const QVariant before = scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient"));
  for (int box = 0; box < 3; ++box) {
    clearLog();
    search(box, QStringLiteral("ZZ' OR '1'='1"));
    EXPECT_EQ(listed(), QStringList{""}) << box;
    EXPECT_TRUE(w.lblRecNum->text().isEmpty());
    // Each apostrophe is doubled in the sent text, so the whole input arrives as one quoted
    // literal and matches no patient.
    EXPECT_TRUE(statements().first().contains(QStringLiteral("'ZZ'' OR ''1''=''1'")))
        << statements().first().toStdString();
  }
  search(0, QStringLiteral("X'; DELETE FROM PATIENT_DATA..tbPatient; --"));
  EXPECT_EQ(listed(), QStringList{""});
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PATIENT_DATA..tbPatient")), before);
  // A name that holds an apostrophe is found as it is written.
  search(0, QStringLiteral("O'BRIEN"));
  // A demo patient whose last name holds an apostrophe is still found by that exact spelling.
  EXPECT_EQ(listed(), QStringList{"900105"});
  // None of these searches raised a message box.
  EXPECT_TRUE(Script::instance().messages().isEmpty());
}

TEST_F(PatientListTest, RowEntryShowsTheCounterAndTheCashBasisText) {
  frmSearch& w = open();
  search(0, QStringLiteral("QX"));  // T1001, T1002, T1004
  controls::FlexGrid& g = grid();
  // After a search the first data row is the current row, and the counter counts from 1.
  EXPECT_EQ(g.Row(), 1);
  EXPECT_EQ(w.lblRecNum->text(), "1  out of  3");
  EXPECT_FALSE(w.lblLegend(1)->isVisible());
  // Row 3 is the seeded admission T1004, whose tbPatient2 row has OkeyLab 0 and OkeyXray NULL. The
  // legend shows those two departments and the selection takes the row's red fore colour.
  g.setRow(3);
  EXPECT_EQ(w.lblRecNum->text(), "3  out of  3");
  EXPECT_TRUE(w.lblLegend(1)->isVisible());
  EXPECT_EQ(w.lblLegend(1)->text(), "LABORATORY, X-RAY");
  EXPECT_EQ(g.ForeColorSel(), forms::VbColor(0x0000FF));
  // Up moves to row 2 in column 1. That row is billed, so the legend hides, its text empties and
  // the selection turns blue.
  QTest::keyClick(g.view(), Qt::Key_Up);
  EXPECT_EQ(g.Row(), 2);
  EXPECT_EQ(g.Col(), 1);
  EXPECT_FALSE(w.lblLegend(1)->isVisible());
  EXPECT_TRUE(w.lblLegend(1)->text().isEmpty());
  EXPECT_EQ(g.ForeColorSel(), forms::VbColor(0xFF0000));  // T1002 was billed
  // Moving along the rows chooses no patient.
  EXPECT_TRUE(modGlobals::HospNum.isEmpty());
  EXPECT_TRUE(modGlobals::IDNum.isEmpty());
  EXPECT_FALSE(linksEnabled());
  // A list that fails to load leaves no counter of the rows it had.
  exec(QStringLiteral("DROP TABLE PATIENT_DATA..tbPatient2"));
  QStringList reported;
  forms::Script::instance().setFailureHook([&](const QString& failure) { reported << failure; });
  w.Command2->click();
  // The hook is removed straight after, so later steps report failures in the normal way.
  forms::Script::instance().setFailureHook({});
  EXPECT_EQ(reported.size(), 1);
  EXPECT_TRUE(w.lblRecNum->text().isEmpty()) << w.lblRecNum->text().toStdString();
}

TEST_F(PatientListTest, AClickMakesTheRowsPatientTheCurrentPatient) {
  frmSearch& w = open();
  struct Case {
    int type;
    const char* search;
    const char* id;
    // An empty map means only IDNum, the links and the menus are checked for that case.
    // "maintained" is the state expected for the Maintained Room menu.
    std::map<std::string, QString> patient;
    bool maintained;
  } cases[] = {
      {0,
       "QX",
       "T1001",
       {{"HospNum", "T0001"},
        {"IDNum", "T1001"},
        {"PatientType", "I"},
        {"RoomClassID", "T"},
        {"RoomID", "TR-01"},
        {"RoomRate", "2750.5"},
        {"AdmissionDate", "3/1/2026 8:15:00 AM"},
        {"DischargeDate", ""},
        {"PatientName", "QXALVAREZ, RUFINO ABAD"},
        {"PatientAddress", "12 Mabini Street, Port Mira, RIVERSIDE"},
        {"AccountNum", "TC01"},
        {"Guarantor", "TEST GUARANTOR INC."},
        {"ListRow", "1"},
        {"PatientListRow", "1"}},
       false},
      {0,
       "QX",
       "T1002",
       {{"HospNum", "T0002"},
        {"IDNum", "T1002"},
        {"PatientType", "I"},
        {"RoomClassID", "T"},
        {"RoomID", "TR-01"},
        {"RoomRate", "2750.5"},
        {"AdmissionDate", "3/2/2026 10:00:00 AM"},
        {"DischargeDate", "3/9/2026 10:00:00 AM"},
        {"PatientName", "QXALVARO, LOURDES SY"},
        {"PatientAddress", "4 Rizal Avenue, San Isidro, RIVERSIDE"},
        {"AccountNum", "T0002"},
        {"Guarantor", "PERSONAL"},
        {"ListRow", "2"},
        {"PatientListRow", "2"}},
       false},
      // No account number: the hospital number, a personal account.
      {0,
       "QX",
       "T1004",
       {{"HospNum", "T0003"},
        {"IDNum", "T1004"},
        {"PatientType", "I"},
        {"RoomClassID", "T"},
        {"RoomID", "TR-01"},
        {"RoomRate", "2750.5"},
        {"AdmissionDate", "3/8/2026 2:30:00 PM"},
        {"DischargeDate", ""},
        {"PatientName", "QXBAUTISTA, ERNESTO "},
        {"PatientAddress", "San Isidro, RIVERSIDE"},
        {"AccountNum", "T0003"},
        {"Guarantor", "PERSONAL"},
        {"ListRow", "3"},
        {"PatientListRow", "3"}},
       false},
      {0, "DELA CRUZ", "900101", {}, true},
      // An out-patient ("B") registration.
      {1,
       "QX",
       "T2001B",
       {{"HospNum", "T0003"},
        {"IDNum", "T2001B"},
        {"PatientType", "O"},
        {"RoomClassID", "A"},
        {"RoomID", "OPD"},
        {"RoomRate", ""},
        {"AdmissionDate", "3/9/2026 9:30:00 AM"},
        {"DischargeDate", ""},
        {"PatientName", "QXBAUTISTA, ERNESTO "},
        {"PatientAddress", "San Isidro, RIVERSIDE"},
        {"AccountNum", "T0003"},
        {"Guarantor", "PERSONAL"},
        {"ListRow", "1"},
        {"PatientListRow", "1"}},
       false},
  };
  // All menus are switched off before each click, so the states read afterwards are the ones the
  // click set.
  for (const Case& c : cases) {
    if (!w.optPatientType(c.type)->isChecked()) w.optPatientType(c.type)->click();
    search(0, QString::fromLatin1(c.search));
    main->setAll(false);
    // The lab flag is cleared first to show that a click alone does not set it.
    modGlobals::ResultTabFirstVisitLab = false;
    const int row = rowOf(QString::fromLatin1(c.id));
    ASSERT_GT(row, 0);
    // The out-patient case expects room class "A", room "OPD" and a blank rate instead of
    // tbCoRoom's values. The account number falls back to the hospital number with the guarantor
    // "PERSONAL" when the admission has none or its own number is used.
    clickRow(row);
    if (!c.patient.empty()) EXPECT_EQ(currentPatient(), c.patient) << c.id;
    EXPECT_EQ(modGlobals::IDNum, QString::fromLatin1(c.id));
    EXPECT_TRUE(linksEnabled()) << c.id;
    EXPECT_EQ(main->states(), menuStates(true, true, true, true, c.maintained)) << c.id;
    EXPECT_FALSE(modGlobals::ResultTabFirstVisitLab);  // set only when the chart opens
  }
  // No single click, in any case, opened a chart.
  EXPECT_TRUE(opened.empty());
}

TEST_F(PatientListTest, AFailedLookUpLeavesNoCurrentPatient) {
  frmSearch& w = open();
  struct Case {
    const char* what;
    int type;
    const char* removal;  // what disappears from the server after the list was loaded
    const char* id;
  } cases[] = {
      {"admission gone", 0, "DELETE FROM PATIENT_DATA..tbPatient WHERE IDNum = 'T1004'", "T1004"},
      {"patient gone", 0, "DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'T0002'", "T1002"},
      {"visit gone", 1, "DELETE FROM PATIENT_DATA..tbOutPatient WHERE IDNum = 'T2001B'", "T2001B"},
  };
  // Each case first makes row 1 current, then removes that case's data on the server. The list
  // still shows the row, so the click must look the patient up and fail.
  for (const Case& c : cases) {
    if (!w.optPatientType(c.type)->isChecked()) w.optPatientType(c.type)->click();
    search(0, QStringLiteral("QX"));
    clickRow(1);  // a patient that is found, to be replaced
    ASSERT_FALSE(modGlobals::PatientName.isEmpty()) << c.what;
    ASSERT_TRUE(linksEnabled()) << c.what;
    exec(QString::fromLatin1(c.removal));
    // The expected message box is queued before the click so that the script can answer it.
    // pendingMessages shows it was used.
    script().expectMessage(QStringLiteral("No records found."), QStringLiteral("Notification"), forms::vbInformation,
                           forms::vbOK);
    clickRow(rowOf(QString::fromLatin1(c.id)));
    EXPECT_EQ(script().pendingMessages(), 0) << c.what;
    // A failed look-up empties every text variable and sets both row numbers to 0. The earlier
    // patient does not survive.
    for (const auto& [name, value] : currentPatient()) {
      if (name == "ListRow" || name == "PatientListRow")
        EXPECT_EQ(value, "0") << c.what << " " << name;
      else
        EXPECT_TRUE(value.isEmpty()) << c.what << " " << name << " = " << value.toStdString();
    }
    EXPECT_FALSE(linksEnabled()) << c.what;
    EXPECT_EQ(main->states(), menuStates(false, false, false, false, false)) << c.what;
    // A double-click on that row opens no chart.
    QTest::mouseDClick(grid().view()->viewport(), Qt::LeftButton, {}, cellCentre(grid().Row()));
    EXPECT_TRUE(opened.empty()) << c.what;
    script().verifyDone();
  }
  // The blank row of an empty result validates nothing and says so.
  search(1, QStringLiteral("NO-SUCH-NUMBER"));
  script().expectMessage(QStringLiteral("No records found."), QStringLiteral("Notification"), forms::vbInformation,
                         forms::vbOK);
  clickRow(1);
  EXPECT_TRUE(modGlobals::HospNum.isEmpty());
}

TEST_F(PatientListTest, MenusFollowTheChosenPatientAndTheWindow) {
  startLog();
  frmSearch& w = open();
  // Right after opening, with no patient chosen, every patient menu is off.
  EXPECT_EQ(main->states(), menuStates(false, false, false, false, false));
  struct Case {
    const char* name;
    const char* id;
    bool maintained;
  } cases[] = {
      {"DELA CRUZ", "900101", true},  // keeps his ward room
      {"GARCIA", "900103", true},
      {"REYES", "900102", false},  // his maintained room was revoked
      {"O'BRIEN", "900105", false},
  };
  for (const Case& c : cases) {
    search(0, QString::fromLatin1(c.name));
    clickRow(rowOf(QString::fromLatin1(c.id)));
    EXPECT_EQ(main->states(), menuStates(true, true, true, true, c.maintained)) << c.id;
    // Each click ends with one call of the maintained-room procedure for the clicked admission
    // number. The Maintained Room menu follows its answer.
    EXPECT_EQ(statements().last(), "STATION..sp_Nurse_Check_Maintained_Room '" + QString::fromLatin1(c.id) + "'");
  }
  // A new search ends the choice: the numbers go, the inquiry menus and the ledger too.
  w.Command2->click();
  EXPECT_TRUE(modGlobals::HospNum.isEmpty());
  EXPECT_TRUE(modGlobals::IDNum.isEmpty());
  EXPECT_EQ(modGlobals::PatientListRow, 1);
  EXPECT_EQ(main->states(), menuStates(false, false, true, false, false));
  // Closing the window switches every patient menu off.
  main->setAll(true);
  EXPECT_TRUE(forms::Form<frmSearch>::unload());
  EXPECT_EQ(main->states(), menuStates(false, false, false, false, false));
}

TEST_F(PatientListTest, RightClickOffersTheInquiryMenuOnceAPatientIsChosen) {
  open();
  search(0, QStringLiteral("QX"));
  // Without a chosen patient the right click shows no popup, because the Inquiry menu is disabled.
  QTest::mouseClick(grid().view()->viewport(), Qt::RightButton, {}, cellCentre(1));
  EXPECT_FALSE(main->inquiry->isVisible());  // no patient chosen: the menu is off
  clickRow(1);
  // Once a patient is chosen, a right click on another row pops the Inquiry menu up but leaves the
  // current patient as it was.
  QTest::mouseClick(grid().view()->viewport(), Qt::RightButton, {}, cellCentre(2));
  EXPECT_TRUE(main->inquiry->isVisible());
  EXPECT_EQ(modGlobals::IDNum, "T1001");  // the right button chooses nothing
  // The popup is hidden so that no open menu carries into teardown.
  main->inquiry->hide();
}

TEST_F(PatientListTest, WorksWithoutAMainWindow) {
  // Both window pointers are cleared, so the list must open as a top-level window and still choose
  // patients.
  forms::SetMainWindow(nullptr);
  forms::SetMdiArea(nullptr);
  frmSearch& w = open();
  EXPECT_TRUE(w.isVisible());
  search(0, QStringLiteral("DELA CRUZ"));
  clickRow(rowOf(QStringLiteral("900101")));
  EXPECT_EQ(modGlobals::IDNum, "900101");
  EXPECT_TRUE(linksEnabled());
}

TEST_F(PatientListTest, LinksAndDoubleClickOpenTheChartOnTheirTab) {
  open();
  search(0, QStringLiteral("QX"));
  clickRow(1);
  // Two of the ten first-visit flags are cleared, so the check below shows that opening the chart
  // sets them again.
  modGlobals::ResultTabFirstVisitXray = false;
  modGlobals::ResultTabFirstVisitNeuro = false;
  // Link 1 opens View Results, link 2 Clinical Summary and link 0 Send Requests. A double-click on
  // a row also opens Send Requests.
  clickLink(1);
  clickLink(2);
  clickLink(0);
  QTest::mouseDClick(grid().view()->viewport(), Qt::LeftButton, {}, cellCentre(1));
  ASSERT_EQ(opened.size(), 4u);
  const chart::ChartTab tabs[] = {chart::ChartTab::ViewResults, chart::ChartTab::ClinicalSummary,
                                  chart::ChartTab::SendRequests, chart::ChartTab::SendRequests};
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_EQ(opened[i].tab, tabs[i]) << i;
    EXPECT_EQ(opened[i].hospNum, "T0001") << i;
    EXPECT_EQ(opened[i].idNum, "T1001") << i;
  }
  using namespace modGlobals;
  // After the chart has opened, all ten first-visit flags are true.
  for (bool flag : {ResultTabFirstVisitUltrasound, ResultTabFirstVisitXray, ResultTabFirstVisitCT,
                    ResultTabFirstVisitSummary, ResultTabFirstVisitLab, ResultTabFirstVisitHeart, ResultTabFirstVisitPT,
                    ResultTabFirstVisitNuclear, ResultTabFirstVisitPulmonary, ResultTabFirstVisitNeuro})
    EXPECT_TRUE(flag);

  // A link opens the row on show: moved to with the keys, it is chosen first.
  opened.clear();
  // Down moves to row 2 without choosing it. The link then chooses that row before opening, which
  // updates the name and PatientListRow.
  QTest::keyClick(grid().view(), Qt::Key_Down);
  clickLink(0);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].idNum, "T1002");
  EXPECT_EQ(modGlobals::PatientName, "QXALVARO, LOURDES SY");
  EXPECT_EQ(modGlobals::PatientListRow, 2);

  // Enter in the list chooses the row and opens the chart on "Send Requests".
  opened.clear();
  // Down once more reaches T1004. Enter both chooses the row and opens the chart.
  QTest::keyClick(grid().view(), Qt::Key_Down);
  QTest::keyClick(grid().view(), Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].tab, chart::ChartTab::SendRequests);
  EXPECT_EQ(opened[0].idNum, "T1004");
  EXPECT_EQ(modGlobals::IDNum, "T1004");
}

// By the keys alone: Tab leaves the list for the next control and Shift+Tab
// for Refresh before it, her chosen patient staying chosen and on show.
TEST_F(PatientListTest, TabAndShiftTabLeaveTheListKeepingHerPatient) {
  frmSearch& w = open();
  search(0, QStringLiteral("QX"));  // T1001, T1002, T1004
  clickRow(2);
  QWidget* window = w.window();
  // The click leaves the focus on the grid's view, which is where Tab and Shift+Tab start from.
  ASSERT_EQ(window->focusWidget(), grid().view());
  // Each key goes to whatever widget holds the focus at that moment. Shift is added only for
  // Backtab.
  const auto press = [window](Qt::Key key) {
    QTest::keyClick(window->focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
  };
  press(Qt::Key_Tab);
  EXPECT_EQ(window->focusWidget(), w.optPatientType(0)) << "Tab stays in the list";
  press(Qt::Key_Backtab);
  EXPECT_EQ(window->focusWidget(), grid().view());
  press(Qt::Key_Backtab);
  EXPECT_EQ(window->focusWidget(), w.Command2) << "Shift+Tab stays in the list";
  // Leaving the list with either key keeps the current row, the counter and the chosen patient.
  EXPECT_EQ(grid().Row(), 2);
  EXPECT_EQ(w.lblRecNum->text(), "2  out of  3");
  EXPECT_EQ(modGlobals::IDNum, "T1002");
  // Back in the list, Enter opens the patient she chose.
  press(Qt::Key_Tab);
  press(Qt::Key_Return);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].idNum, "T1002");
}

// The cash-basis text of the row she clicks comes and goes with the row: the
// chart links stay where they stood, and her click where a link stood opens
// the chart of the patient she chose.
TEST_F(PatientListTest, TheChartLinksStayPutAsTheCashBasisTextComesAndGoes) {
  frmSearch& w = open();
  search(0, QStringLiteral("QX"));  // T1001, T1002, T1004 (on cash basis for two departments)
  QStringList links;
  // The three links' places are recorded as text before any row is clicked.
  for (int i = 0; i < 3; ++i) links << testsupport::PlaceInWindow(*w.lblProcedures(i));
  QWidget* window = w.lblProcedures(0)->window();
  const QPoint sendRequests = w.lblProcedures(0)->mapTo(window, w.lblProcedures(0)->rect().center());
  // Clicking T1004 shows the cash-basis legend and clicking T1001 hides it. Each time, the links
  // must stay at their recorded places.
  for (const auto& [id, cashBasis] : {std::pair{"T1004", true}, std::pair{"T1001", false}, std::pair{"T1004", true}}) {
    SCOPED_TRACE(id);
    clickRow(rowOf(QLatin1String(id)));
    QApplication::processEvents();
    ASSERT_EQ(w.lblLegend(1)->isVisible(), cashBasis);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(testsupport::PlaceInWindow(*w.lblProcedures(i)), links[i]) << i;
  }
  // The click goes to whatever widget now sits at the Send Requests link's first position. It must
  // still open Send Requests for T1004, the row clicked last.
  QWidget* there = window->childAt(sendRequests);
  ASSERT_NE(there, nullptr);
  QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(window, sendRequests));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].tab, chart::ChartTab::SendRequests);
  EXPECT_EQ(opened[0].idNum, "T1004");
}

TEST_F(PatientListTest, PatientInformationShowsTheChosenRow) {
  frmSearch& w = open();
  struct Case {
    int type;
    const char* id;
    const char* hosp;
    const char* name;
    const char* admitted;
    const char* room;
  } cases[] = {
      {0, "T1001", "T0001", "QXALVAREZ, RUFINO ABAD", "03/01/2026 08:15:00 AM", "TR-01"},
      {1, "T2001B", "T0003", "QXBAUTISTA, ERNESTO ", "03/09/2026 09:30:00 AM", "ER/OPD"},
  };
  for (const Case& c : cases) {
    if (!w.optPatientType(c.type)->isChecked()) w.optPatientType(c.type)->click();
    search(0, QStringLiteral("QX"));
    clickRow(rowOf(QString::fromLatin1(c.id)));
    QStringList shown;
    // The handler is registered before ShowPatientInfo, reads the window's labels and closes it.
    // Without closing, the modal window would not return.
    script().onModal(QStringLiteral("frmInfo"), [&shown](QWidget& window) {
      auto& info = static_cast<frmInfo&>(window);
      EXPECT_EQ(info.windowTitle(), "Patient Information");
      shown << info.lblInfo(0)->text() << info.lblInfo(1)->text() << info.lblPatient->text() << info.lblInfo(2)->text()
            << info.lblInfo(3)->text();
      window.close();
    });
    shell::ShowPatientInfo();
    // The window shows the admission time in a padded format, not the format held in
    // AdmissionDate. For an out-patient it shows "ER/OPD" where RoomID holds "OPD".
    EXPECT_EQ(shown, (QStringList{c.hosp, c.id, c.name, c.admitted, c.room})) << c.id;
  }
}

TEST_F(PatientListTest, MaintainedRoomCheck) {
  startLog();
  struct Case {
    const char* id;
    bool kept;
    const char* sent;
  } cases[] = {
      {"900101", true, "'900101'"},
      {" 900103 ", true, "'900103'"},  // trimmed
      {"900102", false, "'900102'"},   // revoked
      {"900105", false, "'900105'"},   // never had one
      {"", false, "''"},
      {"900101' OR '1'='1", false, "'900101'' OR ''1''=''1'"},
  };
  // Each call sends exactly one statement. The number is trimmed and its apostrophes are doubled,
  // and an empty number still sends ''.
  for (const Case& c : cases) {
    clearLog();
    EXPECT_EQ(modGlobals::CheckMaintainedRoom(QString::fromLatin1(c.id)), c.kept) << c.id;
    EXPECT_EQ(statements(), QStringList{"STATION..sp_Nurse_Check_Maintained_Room " + QString::fromLatin1(c.sent)});
  }
  // A room released by a transfer is no longer kept.
  exec(QStringLiteral("UPDATE STATION..tbNurseMaintainedRoom SET Status = 'R' WHERE IDNum = '900103'"));
  EXPECT_FALSE(modGlobals::CheckMaintainedRoom(QStringLiteral("900103")));
}

}  // namespace
