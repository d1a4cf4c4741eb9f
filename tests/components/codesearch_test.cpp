/*
 * Tests a catalogue search component that finds a record by its exact code or, failing that, opens
 * a modal list for the nurse to choose from, filling one record field per catalogue kind. Each
 * KindCase describes one kind: how to write a test record, which of the component's fields to read
 * back, and what they should then hold; EveryKind runs one scenario over all of them. Windows are
 * driven through the Script singleton: a test registers a handler with onModal before it calls
 * SearchListing, and that handler inspects the window and then closes it or picks from it. SetUp
 * resets the script and gives the component its classes and the fixture's connection; TearDown
 * calls verifyDone and resets the script again. The other tests cover typing in the list, the
 * keyboard rules of the whole list, doctor names, rates, wildcards and errors.
 */
#include "components/codesearch.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "components/codesearchlist.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"
#include "support/chosenlines.h"
#include "support/places.h"
#include "support/support.h"

namespace {

using forms::Script;

// The test records of every kind begin with "QUASAR" (no demo record does):
// TQ1 "QUASAR ONE" and TQ2 "QUASAR TWO" active, TQ3 "QUASAR OFF" inactive.
// Their rates: class A costs 100 (TQ1) or 200 (TQ2), each next letter 10 more.
struct KindCase {
  // Printed for the parameter and used as the instantiated test's name, so it must stay a valid
  // test name.
  const char* label;
  // Passed unchanged as SearchListing's kind argument.
  int kind;
  // Expected window title; "the " plus this caption is also the list name in the notice, except
  // for other revenue.
  QString caption;
  QString table;  // BUILD_FILE table, for counting the whole catalogue
  // When set, appended after " AND " to the count query; empty adds nothing.
  QString where;  // what limits the catalogue besides Status (kind 21: its section)
  // Writes one record.
  std::function<void(ado::Connection&, const QString& code, const QString& name, const QString& status, int a)> insert;
  // Every field of the kind's record, in a fixed order.
  std::function<QStringList(const CodeSearchComponent&)> fields;
  // What those fields hold for a record written by insert.
  std::function<QStringList(const QString& code, const QString& name, int a)> expected;
  QString extraHeading;  // the kind's own list column ("" when none)
  // Expected last cell of TQ1's list row; empty skips that check.
  QString extraOfTQ1;
};

// Lets gtest print a parameter by its label instead of its raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.label; }

// Rates as the component is expected to report them: a=100 with 3 letters gives "100", "110",
// "120".
QStringList ratesOf(int a, int letters) {
  QStringList r;
  for (int i = 0; i < letters; ++i) r << QString::number(a + 10 * i);
  return r;
}
// The same numbers as doubles, bound in the INSERT; 100.0 here must come back as "100" from
// ratesOf.
QVariantList rateValues(int a, int letters) {
  QVariantList r;
  for (int i = 0; i < letters; ++i) r << double(a + 10 * i);
  return r;
}
// Letters A to F in order, matching the order ratesOf builds.
QStringList rates6(const codesearch::RatesAToF& r) { return {r.RateA, r.RateB, r.RateC, r.RateD, r.RateE, r.RateF}; }
// The six rates followed by G and H, for the eight-rate catalogues.
QStringList rates8(const codesearch::RatesAToH& r) { return rates6(r) + QStringList{r.RateG, r.RateH}; }

// An exam table: code, Description, Status, Common and the rates (the laboratory also its section).
KindCase exam(const char* label, int kind, const char* caption, const char* table, const char* key, int letters,
              std::function<QStringList(const CodeSearchComponent&)> fields) {
  // The table name as QString, reused in the SQL and in the KindCase for the count query.
  const QString t = QString::fromLatin1(table);
  // Only the laboratory table has a section column, so only it gets one in the SQL, the expected
  // fields and the list.
  const bool lab = kind == codesearch::LabExams;
  QString columns = QString::fromLatin1(key) + QStringLiteral(", Description, Status, Common");
  // Common is always the literal 'Y'; only code, name and status are bound before the rates.
  QString marks = QStringLiteral("?, ?, ?, 'Y'");
  // The laboratory record is written in section CHEM, which is then expected between the name and
  // the rates and as the extra list column.
  if (lab) {
    columns += QStringLiteral(", SectionCode");
    marks += QStringLiteral(", 'CHEM'");
  }
  // letters=6 adds RateA to RateF, one ? each, so the marks always match the bound values.
  for (int i = 0; i < letters; ++i) {
    columns += QStringLiteral(", Rate") + QChar(u'A' + i);
    marks += QStringLiteral(", ?");
  }
  // For x-ray this becomes INSERT INTO BUILD_FILE..tbCoXrayExam (XrayexamID, Description, Status,
  // Common, RateA, …, RateF) VALUES (?, ?, ?, 'Y', ?, …).
  const QString sql = QStringLiteral("INSERT INTO BUILD_FILE..%1 (%2) VALUES (%3)").arg(t, columns, marks);
  return KindCase{
      label,
      kind,
      QString::fromLatin1(caption),
      t,
      QString(),
      [sql, letters](ado::Connection& c, const QString& code, const QString& name, const QString& status, int a) {
        // Code, name and status go first, then one rate per letter, in the order of the ? marks.
        c.Execute(sql, QVariantList{code, name, status} + rateValues(a, letters));
      },
      std::move(fields),
      [lab, letters](const QString& code, const QString& name, int a) {
        // Expected order: code, name, CHEM for the laboratory, then the rates.
        QStringList f{code, name};
        if (lab) f << QStringLiteral("CHEM");
        return f + ratesOf(a, letters);
      },
      lab ? QStringLiteral("Section") : QString(),
      lab ? QStringLiteral("CHEM") : QString()};
}

// One case per list kind, in the order the tests are instantiated.
std::vector<KindCase> kindCases() {
  using C = const CodeSearchComponent&;
  using S = QStringList;
  std::vector<KindCase> cases;
  cases.push_back(KindCase{
      "doctors", codesearch::Doctors, QStringLiteral("List of Doctors"), QStringLiteral("tbCoDoctor"), QString(),
      [](ado::Connection& c, const QString& code, const QString& name, const QString& status, int) {
        // "QUASAR ONE" splits into last name QUASAR and first name ONE; every test name holds
        // exactly one blank, so parts[1] exists.
        const QStringList parts = name.split(QLatin1Char(' '));
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                 "Specialization, Status) VALUES (?, ?, ?, 'M.', 'SURGERY', ?)"),
                  {code, parts[0], parts[1], status});
      },
      [](C c) {
        // Only code, last name and first name are compared; middle name and specialization are not
        // read back.
        return S{c.DoctorRecord.ResultCode, c.DoctorRecord.Lastname, c.DoctorRecord.FirstName};
      },
      [](const QString& code, const QString& name, int) { return S{code} + name.split(QLatin1Char(' ')); }, QString(),
      QString()});
  cases.push_back(KindCase{
      "diets", codesearch::Diets, QStringLiteral("List of Diets"), QStringLiteral("tbCoDiet"), QString(),
      [](ado::Connection& c, const QString& code, const QString& name, const QString& status, int) {
        // Remarks are derived from the code, so TQ1's remarks are "Remarks of TQ1", the extraOfTQ1
        // below.
        c.Execute(
            QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks, Status) VALUES (?, ?, ?, ?)"),
            {code, name, QStringLiteral("Remarks of ") + code, status});
      },
      [](C c) {
        return S{c.DietRecord.ResultCode, c.DietRecord.Diet, c.DietRecord.Remarks};
      },
      [](const QString& code, const QString& name, int) {
        return S{code, name, QStringLiteral("Remarks of ") + code};
      },
      QStringLiteral("Remarks"), QStringLiteral("Remarks of TQ1")});
  cases.push_back(KindCase{
      "stations", codesearch::Stations, QStringLiteral("List of Stations"), QStringLiteral("tbCoStation"), QString(),
      [](ado::Connection& c, const QString& code, const QString& name, const QString& status, int) {
        c.Execute(
            QStringLiteral("INSERT INTO BUILD_FILE..tbCoStation (StationID, Description, Status) VALUES (?, ?, ?)"),
            {code, name, status});
      },
      [](C c) {
        return S{c.StationRecord.ResultCode, c.StationRecord.Station};
      },
      [](const QString& code, const QString& name, int) {
        return S{code, name};
      },
      QString(), QString()});
  cases.push_back(KindCase{
      "dosages", codesearch::Dosages, QStringLiteral("List of Dosages"), QStringLiteral("tbCoDosage"), QString(),
      [](ado::Connection& c, const QString& code, const QString& name, const QString& status, int a) {
        // Frequency is a/100 + 0.5: TQ1 (a=100) gives 1.5 and TQ2 (a=200) gives 2.5.
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDosage (DosageID, Dosage, Frequency, Status) "
                                 "VALUES (?, ?, ?, ?)"),
                  {code, name, a / 100.0 + 0.5, status});
      },
      [](C c) {
        // The dosage's name is not read back, only its code and frequency.
        return S{c.DosageRecord.ResultCode, c.DosageRecord.Frequency};
      },
      [](const QString& code, const QString&, int a) {
        // Expected frequency as text: 200 gives "2.5".
        return S{code, QString::number(a / 100.0 + 0.5)};
      },
      QStringLiteral("Frequency"), QStringLiteral("1.5")});
  // Six rates (A to F) plus the section, which exam() adds because the kind is LabExams.
  cases.push_back(exam("laboratory", codesearch::LabExams, "List of Laboratory Examinations", "tbCoLabExam",
                       "LabexamID", 6, [](C c) {
                         const auto& r = c.LabExamRecord;
                         // The section sits between the name and the rates, as in exam()'s
                         // expected list.
                         return S{r.ResultCode, r.LabExam, r.LabSectionID} + rates6(r);
                       }));
  cases.push_back(
      exam("xray", codesearch::XrayExams, "List of X-Ray Examinations", "tbCoXrayExam", "XrayexamID", 6, [](C c) {
        // Six rates, no section.
        return S{c.XrayExamRecord.ResultCode, c.XrayExamRecord.XrayExam} + rates6(c.XrayExamRecord);
      }));
  cases.push_back(
      exam("ultrasound", codesearch::UltrasoundExams, "List of Ultrasound Examinations", "tbCoultraExam", "UltraexamID",
           6, [](C c) {
             // Six rates, no section.
             return S{c.UltrasoundRecord.ResultCode, c.UltrasoundRecord.UltraExam} + rates6(c.UltrasoundRecord);
           }));
  // CT and the kinds after it carry eight rates, A to H.
  cases.push_back(exam("ct", codesearch::CTExams, "List of CT Scan Examinations", "tbCoCTExam", "CTExamID", 8, [](C c) {
    return S{c.CTExamRecord.ResultCode, c.CTExamRecord.CTExam} + rates8(c.CTExamRecord);
  }));
  cases.push_back(
      exam("heart", codesearch::HSExams, "List of Heart Station Examinations", "tbCoHSExam", "HSExamID", 8, [](C c) {
        // Eight rates.
        return S{c.HSExamRecord.ResultCode, c.HSExamRecord.HSExam} + rates8(c.HSExamRecord);
      }));
  cases.push_back(
      exam("nuclear", codesearch::NuclearExams, "List of Nuclear Medicine Examinations", "tbCoNuclearExam",
           "NuclearExamID", 8, [](C c) {
             // Eight rates.
             return S{c.NuclearExamRecord.ResultCode, c.NuclearExamRecord.NuclearExam} + rates8(c.NuclearExamRecord);
           }));
  cases.push_back(exam("therapy", codesearch::PTExams, "List of Physical Therapy Examinations", "tbCoPTExam",
                       "PTExamID", 8, [](C c) {
                         // Eight rates.
                         return S{c.PTExamRecord.ResultCode, c.PTExamRecord.PTExam} + rates8(c.PTExamRecord);
                       }));
  cases.push_back(
      exam("pulmonary", codesearch::RTSExams, "List of Pulmonary Examinations", "tbCoRTSExam", "RTSExamID", 8, [](C c) {
        // Eight rates.
        return S{c.RTSExamRecord.ResultCode, c.RTSExamRecord.RTSExam} + rates8(c.RTSExamRecord);
      }));
  // Other revenue is limited to one section: every test record is written with RevenueID 'ZQ', and
  // the count only counts that section.
  cases.push_back(KindCase{
      "otherrevenue", codesearch::OtherRevenue, QStringLiteral("List of Other Revenue Items (ZQ)"),
      QStringLiteral("TBCOOTHERREVENUE"), QStringLiteral("RevenueID = 'ZQ'"),
      [](ado::Connection& c, const QString& code, const QString& name, const QString& status, int a) {
        // Always eight rates; RevenueID is the literal 'ZQ'.
        c.Execute(QStringLiteral("INSERT INTO BUILD_FILE..TBCOOTHERREVENUE (OTHERREVENUEID, OTHERREVENUE, RevenueID, "
                                 "Status, RateA, RateB, RateC, RateD, RateE, RateF, RateG, RateH) "
                                 "VALUES (?, ?, 'ZQ', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  QVariantList{code, name, status} + rateValues(a, 8));
      },
      [](C c) {
        // Code, name and eight rates, as the expected list builds them.
        return S{c.OtherRevenueRecord.ResultCode, c.OtherRevenueRecord.OtherRevenue} + rates8(c.OtherRevenueRecord);
      },
      [](const QString& code, const QString& name, int a) {
        return S{code, name} + ratesOf(a, 8);
      },
      QString(), QString()});
  // Passed to ValuesIn, which takes each case in turn as a parameter.
  return cases;
}

// A new fixture, and with it a new component, is built for each test.
class CodeSearchTest : public testsupport::StationTest {
 protected:
  // Calls the base setup first, then clears handlers left from any earlier test before this one
  // registers its own.
  void SetUp() override {
    StationTest::SetUp();
    Script::instance().reset();
    // Classes are set up before the connection is given; a component used without this throws (see
    // the last test).
    search.Initialize_Classes();
    search.Connection = conn;
  }
  void TearDown() override {
    // Checks the script before resetting it, so a handler that never ran can be reported for this
    // test.
    Script::instance().verifyDone();
    Script::instance().reset();
    StationTest::TearDown();
  }

  // Runs SQL on the fixture's connection with bound values.
  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }

  // Finds the list's grid by object name; null if the window has none.
  static QTableView* grid(QWidget& w) { return w.findChild<QTableView*>(QStringLiteral("grdList")); }
  // The list's search box, found by object name.
  static QLineEdit* box(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("txtSearch")); }
  // The list's rows as "code|name|extra".
  static QStringList rows(QWidget& w) {
    // Reads every cell through the model, so rows compare what the grid would show, not the
    // records behind it.
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    for (int r = 0; r < m->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < m->columnCount(); ++c) cells << m->index(r, c).data().toString();
      out << cells.join(QLatin1Char('|'));
    }
    return out;
  }
  static QStringList headings(QWidget& w) {
    QStringList out;
    QAbstractItemModel* m = grid(w)->model();
    // Horizontal header text, column by column.
    for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal).toString();
    return out;
  }
  // The next list, opened on the whole catalogue because nothing begins with
  // the text, says so in `notice`, shows `whole` records and is closed.
  static void closeSaying(const QString& notice, int whole = -1) {
    Script::instance().onModal(QStringLiteral("frmCodeSearchList"), [notice, whole](QWidget& w) {
      const auto* said = w.findChild<QLabel*>(QStringLiteral("lblNotice"));
      EXPECT_TRUE(said && said->isVisible());
      if (said) EXPECT_EQ(said->text(), notice);
      EXPECT_EQ(box(w)->text(), QString());
      if (whole >= 0) EXPECT_EQ(grid(w)->model()->rowCount(), whole);
      // Close, not Select, so the SearchListing call this handler serves must return false.
      w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
  }
  static QString nothingBegins(const QString& list, const QString& typed) {
    // The exact text lblNotice must show, with the list name and the typed text filled in.
    return QStringLiteral("No item of %1 begins with \"%2\". Every item of the list is shown below.").arg(list, typed);
  }
  // Makes the row current in column 0, then clicks Select to take it.
  static void pickRow(QWidget& w, int row) {
    grid(w)->setCurrentIndex(grid(w)->model()->index(row, 0));
    w.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
  }

  // Searched by every test; its record fields are what the tests read back.
  CodeSearchComponent search;
};

// Takes each KindCase from kindCases() as its parameter.
class EveryKind : public CodeSearchTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryKind, FindsByCodePicksFromTheListAndGivesNothingWhenNothingIsChosen) {
  const KindCase& k = GetParam();
  // Three test records: two active, one inactive (status I).
  k.insert(*conn, QStringLiteral("TQ1"), QStringLiteral("QUASAR ONE"), QStringLiteral("A"), 100);
  k.insert(*conn, QStringLiteral("TQ2"), QStringLiteral("QUASAR TWO"), QStringLiteral("A"), 200);
  k.insert(*conn, QStringLiteral("TQ3"), QStringLiteral("QUASAR OFF"), QStringLiteral("I"), 300);
  // The blanks around ZQ are to be ignored: the other revenue title must read "(ZQ)". The other
  // kinds do not use this section.
  search.OtherSectionID = QStringLiteral(" ZQ ");
  auto& script = Script::instance();

  // The exact code, in any case and with blanks around: the record at once, without a window.
  ASSERT_TRUE(search.SearchListing(QStringLiteral(" tq1 "), k.kind));
  EXPECT_EQ(k.fields(search), k.expected(QStringLiteral("TQ1"), QStringLiteral("QUASAR ONE"), 100));
  // An exact match opens no window at all.
  EXPECT_TRUE(script.modalWindows().isEmpty());

  // The first letters of a name: the active records in a list, the nurse picks the second.
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    EXPECT_EQ(w.windowTitle(), k.caption);
    EXPECT_EQ(box(w)->text(), QStringLiteral("quasar"));
    // The name column's heading is taken from the list itself, so only Code and the kind's extra
    // heading are fixed here.
    QStringList heads{QStringLiteral("Code"), headings(w).value(1)};
    if (!k.extraHeading.isEmpty()) heads << k.extraHeading;
    EXPECT_EQ(headings(w), heads);
    const QStringList shown = rows(w);
    // Exactly two rows: TQ3 is inactive, and no demo record begins with QUASAR.
    ASSERT_EQ(shown.size(), 2) << shown.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("TQ1|QUASAR"))) << shown[0].toStdString();
    if (!k.extraOfTQ1.isEmpty())
      EXPECT_TRUE(shown[0].endsWith(QLatin1Char('|') + k.extraOfTQ1)) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("TQ2|QUASAR"))) << shown[1].toStdString();
    // Row 1 is TQ2, so the fields must then hold TQ2's record with rate base 200.
    pickRow(w, 1);
  });
  // Returns true because a row was taken.
  ASSERT_TRUE(search.SearchListing(QStringLiteral("quasar"), k.kind));
  const QStringList second = k.expected(QStringLiteral("TQ2"), QStringLiteral("QUASAR TWO"), 200);
  EXPECT_EQ(k.fields(search), second);

  // An empty text: the whole active catalogue; closed, nothing changes.
  const QString where = k.where.isEmpty() ? QString() : QStringLiteral(" AND ") + k.where;
  const int whole =
      scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..%1 WHERE Status = 'A'%2").arg(k.table, where)).toInt();
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    EXPECT_EQ(grid(w)->model()->rowCount(), whole);
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QStringLiteral("%1 records").arg(whole));
    w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
  });
  // Closing the list returns false and leaves the fields at TQ2.
  EXPECT_FALSE(search.SearchListing(QString(), k.kind));
  EXPECT_EQ(k.fields(search), second);

  // Esc leaves the list the same way.
  script.onModal(QStringLiteral("frmCodeSearchList"),
                 [](QWidget& w) { forms::SendKeys(QStringLiteral("{ESC}"), box(w)); });
  // Esc in the box also returns false, with the fields unchanged.
  EXPECT_FALSE(search.SearchListing(QStringLiteral("QUASAR"), k.kind));
  EXPECT_EQ(k.fields(search), second);

  // A text no code or name begins with, and an inactive record's code: the
  // whole catalogue, the list saying why; closed, nothing changes.
  const QString list = k.kind == codesearch::OtherRevenue ? QStringLiteral("ZQ") : QStringLiteral("the ") + k.caption;
  closeSaying(nothingBegins(list, QStringLiteral("QUASARX")), whole);
  EXPECT_FALSE(search.SearchListing(QStringLiteral("QUASARX"), k.kind));
  // TQ3's own code finds nothing because it is inactive, and its name does not begin with TQ3
  // either.
  closeSaying(nothingBegins(list, QStringLiteral("TQ3")), whole);
  EXPECT_FALSE(search.SearchListing(QStringLiteral("TQ3"), k.kind));
  EXPECT_EQ(k.fields(search), second);
  // A first search that another catalogue's follows: false at once, without a window.
  const int windows = int(script.modalWindows().size());
  // NoMatch::Quiet returns false at once instead of opening the list.
  EXPECT_FALSE(search.SearchListing(QStringLiteral("QUASARX"), k.kind, codesearch::NoMatch::Quiet));
  EXPECT_EQ(script.modalWindows().size(), windows);
  EXPECT_EQ(k.fields(search), second);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(kindCases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CodeSearchTest, TheListNarrowsAndWidensAsTheNurseTypesAndEnterPicks) {
  auto& script = Script::instance();
  // Number of active laboratory exams, what the list shows for an empty box.
  const int whole = scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoLabExam WHERE Status = 'A'")).toInt();
  // Active exams whose code or description begins with C, what a box holding "c" should show.
  const int withC = scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoLabExam WHERE Status = 'A' AND "
                                          "(LabexamID LIKE 'C%' OR Description LIKE 'C%')"))
                        .toInt();
  // The list opened for "cr" holds these three rows, ordered by name.
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    // CRP by its code, CREATININE by both, CROSSMATCHING by its name; by name.
    EXPECT_EQ(rows(w), (QStringList{QStringLiteral("CRP|C-REACTIVE PROTEIN|SE"), QStringLiteral("CREA|CREATININE|CHEM"),
                                    QStringLiteral("XM|CROSSMATCHING, PER UNIT|BB")}));
    // A longer text narrows the rows already shown.
    box(w)->setText(QStringLiteral("CRE"));
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("CREA|CREATININE|CHEM")});
    // Shorter texts than the list was opened with ask the server again.
    box(w)->setText(QStringLiteral("c"));
    EXPECT_EQ(grid(w)->model()->rowCount(), withC);
    box(w)->setText(QString());
    EXPECT_EQ(grid(w)->model()->rowCount(), whole);
    // Typing makes the first matching row current, and Enter takes it: POTASSIUM, code K.
    box(w)->setText(QStringLiteral("po"));
    forms::SendKeys(QStringLiteral("{ENTER}"), box(w));
  });
  ASSERT_TRUE(search.SearchListing(QStringLiteral("cr"), codesearch::LabExams));
  EXPECT_EQ(search.LabExamRecord.ResultCode, QStringLiteral("K"));
  EXPECT_EQ(search.LabExamRecord.LabExam, QStringLiteral("POTASSIUM"));
  EXPECT_EQ(search.LabExamRecord.LabSectionID, QStringLiteral("CHEM"));
  // The demo record's class A rate, reported as text.
  EXPECT_EQ(search.LabExamRecord.RateA, QStringLiteral("250"));

  // The arrow keys in the box move through the list; a double-click picks.
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    // "ec" finds these two heart station exams.
    EXPECT_EQ(rows(w), (QStringList{QStringLiteral("ECG|ECG 12 LEADS"), QStringLiteral("ECGR|ECG WITH RHYTHM STRIP")}));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down in the box moves from the first row to the second, which the double-click then takes:
    // ECGR.
    QCoreApplication::sendEvent(box(w), &down);
    Q_EMIT grid(w)->doubleClicked(grid(w)->currentIndex());
  });
  ASSERT_TRUE(search.SearchListing(QStringLiteral("ec"), codesearch::HSExams));
  EXPECT_EQ(search.HSExamRecord.ResultCode, QStringLiteral("ECGR"));
  EXPECT_EQ(search.HSExamRecord.HSExam, QStringLiteral("ECG WITH RHYTHM STRIP"));
}

// The whole list, opened for a text nothing begins with or for an empty
// code, is no answer to her text: no row of it is current, and a reflex Enter
// (in the box, on the grid, on the dialog's default button) or Select takes
// nothing while the list waits. Once she moves to a row or types, the current
// row is taken as ever.
class WholeList : public CodeSearchTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WholeList, TakesNoRowUntilTheNurseMovesToOne) {
  auto& script = Script::instance();
  // Section LB's items fill the whole list in these tests.
  search.OtherSectionID = QStringLiteral("LB");
  // "CBC" gives the notice above the whole list; "" opens the same list with no notice.
  const QString typed = QLatin1String(GetParam());
  using Act = std::function<void(frmCodeSearchList&)>;
  auto enterIn = [](QWidget* w) { forms::SendKeys(QStringLiteral("{ENTER}"), w); };
  // Activates the window and focuses the box so sent keys reach the widgets as they would in use.
  auto shown = [](frmCodeSearchList& list) {
    list.activateWindow();
    QApplication::setActiveWindow(&list);
    list.txtSearch->setFocus();
  };
  struct Reflex {
    const char* name;
    Act act;
  };
  // Each reflex must leave the list open and nothing taken.
  const Reflex reflexes[] = {
      {"Enter in the box", [&](frmCodeSearchList& l) { enterIn(l.txtSearch); }},
      {"Tab to the grid and back, Enter in the box",
       [&](frmCodeSearchList& l) {
         // Tab must move focus to the grid, and Shift+Tab back to the box, before Enter.
         forms::SendKeys(QStringLiteral("{TAB}"), l.txtSearch);
         EXPECT_EQ(l.focusWidget(), l.grdList);
         QTest::keyClick(l.grdList, Qt::Key_Backtab, Qt::ShiftModifier);
         EXPECT_EQ(l.focusWidget(), l.txtSearch);
         enterIn(l.txtSearch);
       }},
      {"Tab to the grid, Select",
       [&](frmCodeSearchList& l) {
         forms::SendKeys(QStringLiteral("{TAB}"), l.txtSearch);
         l.cmdSelect->click();
       }},
      {"Select", [](frmCodeSearchList& l) { l.cmdSelect->click(); }},
      {"Enter for the default button", [&](frmCodeSearchList& l) { enterIn(&l); }},
  };
  for (const Reflex& r : reflexes) {
    SCOPED_TRACE(r.name);
    // Each starts at the value that fails, so a handler that never ran fails the checks.
    bool open = false, current = true, selectOn = true;
    script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
      auto& list = static_cast<frmCodeSearchList&>(w);
      shown(list);
      // The notice shows only when a text was typed.
      EXPECT_EQ(list.lblNotice->isVisible(), !typed.isEmpty());
      r.act(list);
      // Read before the close click, which hides the list anyway.
      open = list.isVisible();
      // A row her Tab framed may be current; none is chosen.
      current = list.grdList->selectionModel()->hasSelection();
      selectOn = list.cmdSelect->isEnabled();
      list.cmdClose->click();
    });
    // Close returns false for every reflex.
    EXPECT_FALSE(search.SearchListing(typed, codesearch::OtherRevenue));
    EXPECT_TRUE(open) << "a row was taken that she never chose";
    EXPECT_FALSE(current);
    EXPECT_FALSE(selectOn);
    // Stays empty because this fresh component never took a record.
    EXPECT_EQ(search.OtherRevenueRecord.ResultCode, QString());
  }

  // Moving to a row, or typing, makes a row hers.
  struct Choice {
    const char* name;
    Act act;
  };
  const Choice choices[] = {
      {"Down in the box, Enter",
       [&](frmCodeSearchList& l) {
         // Down makes a row current and chosen; Enter then takes it.
         forms::SendKeys(QStringLiteral("{DOWN}"), l.txtSearch);
         enterIn(l.txtSearch);
       }},
      {"a click on the third row, Select",
       [](frmCodeSearchList& l) {
         // Centre of row 2, column 1, in viewport coordinates.
         const QPoint at = l.grdList->visualRect(l.grdList->model()->index(2, 1)).center();
         // A press and then a release sent straight to the viewport, as a real click would arrive.
         for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
           QMouseEvent click(type, at, l.grdList->viewport()->mapToGlobal(at), Qt::LeftButton,
                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
           QCoreApplication::sendEvent(l.grdList->viewport(), &click);
         }
         l.cmdSelect->click();
       }},
      {"a name's first letters, Enter",
       [&](frmCodeSearchList& l) {
         // Typing narrows the list, and the first row becomes hers.
         l.txtSearch->setText(QStringLiteral("SP"));
         enterIn(l.txtSearch);
       }},
  };
  for (const Choice& c : choices) {
    SCOPED_TRACE(c.name);
    QString chosen;
    script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
      auto& list = static_cast<frmCodeSearchList&>(w);
      shown(list);
      // What she sees current just before she takes it.
      QObject::connect(list.grdList->selectionModel(), &QItemSelectionModel::currentChanged, &list,
                       [&chosen](const QModelIndex& now) { chosen = now.siblingAtColumn(0).data().toString(); });
      c.act(list);
    });
    ASSERT_TRUE(search.SearchListing(typed, codesearch::OtherRevenue));
    EXPECT_FALSE(chosen.isEmpty());
    // The record's code is trimmed before it is compared with the cell text.
    EXPECT_EQ(search.OtherRevenueRecord.ResultCode.trimmed(), chosen);
  }
}

// The whole list reached by her Tab shows where her keys are: its first row
// framed, not chosen, Select off. Enter there chooses that row, drawn chosen,
// the list staying open; her next Enter takes it.
TEST_P(WholeList, TabFramesTheFirstRowAndEnterChoosesItBeforeTakingIt) {
  search.OtherSectionID = QStringLiteral("LB");
  const QString typed = QLatin1String(GetParam());
  QString framed;
  bool framedSeen = false, chosenAfterTab = true, selectAfterTab = true, openAfterEnter = false,
       chosenAfterEnter = false, selectAfterEnter = false;
  Script::instance().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    list.activateWindow();
    QApplication::setActiveWindow(&list);
    list.txtSearch->setFocus();
    // Tab from the box must put focus on the grid.
    forms::SendKeys(QStringLiteral("{TAB}"), list.txtSearch);
    EXPECT_EQ(list.focusWidget(), list.grdList);
    const QModelIndex current = list.grdList->currentIndex();
    framed = current.siblingAtColumn(0).data().toString();
    // True only when row 0 is current and the helper finds that row's rectangle framed in the
    // grid.
    framedSeen = current.isValid() && current.row() == 0 &&
                 testsupport::FramesCurrentItem(*list.grdList, list.grdList->visualRect(current));
    chosenAfterTab = list.grdList->selectionModel()->hasSelection();
    selectAfterTab = list.cmdSelect->isEnabled();
    // The first Enter only chooses the framed row; the list must stay open.
    forms::SendKeys(QStringLiteral("{ENTER}"), list.grdList);
    openAfterEnter = list.isVisible();
    chosenAfterEnter = list.grdList->selectionModel()->isRowSelected(0, QModelIndex());
    selectAfterEnter = list.cmdSelect->isEnabled();
    // The second Enter, sent only while the list is open, takes the chosen row.
    if (openAfterEnter) forms::SendKeys(QStringLiteral("{ENTER}"), list.grdList);
  });
  // Called after the handler's registration so the handler runs inside it.
  const bool taken = search.SearchListing(typed, codesearch::OtherRevenue);
  EXPECT_TRUE(framedSeen) << "the list holds her keys and shows no line";
  EXPECT_FALSE(chosenAfterTab);
  EXPECT_FALSE(selectAfterTab);
  EXPECT_TRUE(openAfterEnter) << "Enter took a row she never saw chosen";
  EXPECT_TRUE(chosenAfterEnter);
  EXPECT_TRUE(selectAfterEnter);
  ASSERT_TRUE(taken);
  EXPECT_FALSE(framed.isEmpty());
  EXPECT_EQ(search.OtherRevenueRecord.ResultCode.trimmed(), framed);
}

// End in the list takes her to its last row and Home to its first, each
// chosen as an arrow key chooses the row it leaves her on; her Enter takes
// the row she sees chosen.
TEST_P(WholeList, EndAndHomeChooseTheLastAndTheFirstRowAndEnterTakesIt) {
  search.OtherSectionID = QStringLiteral("LB");
  const QString typed = QLatin1String(GetParam());
  struct Seen {
    int row = -1;
    bool chosen = false, selectOn = false;
  };
  Seen afterEnd, afterHome;
  // Filled inside the handler and checked after SearchListing returns.
  int rows = 0;
  QString last;
  Script::instance().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    list.activateWindow();
    QApplication::setActiveWindow(&list);
    list.txtSearch->setFocus();
    forms::SendKeys(QStringLiteral("{TAB}"), list.txtSearch);
    rows = list.grdList->model()->rowCount();
    // Records the current row, whether it is selected and whether Select is enabled.
    const auto seen = [&list] {
      const int row = list.grdList->currentIndex().row();
      return Seen{row, list.grdList->selectionModel()->isRowSelected(row, QModelIndex()), list.cmdSelect->isEnabled()};
    };
    forms::SendKeys(QStringLiteral("{END}"), list.grdList);
    afterEnd = seen();
    forms::SendKeys(QStringLiteral("{HOME}"), list.grdList);
    afterHome = seen();
    // End again, so the row taken is the last one and its code is kept.
    forms::SendKeys(QStringLiteral("{END}"), list.grdList);
    last = list.grdList->currentIndex().siblingAtColumn(0).data().toString();
    forms::SendKeys(QStringLiteral("{ENTER}"), list.grdList);
  });
  ASSERT_TRUE(search.SearchListing(typed, codesearch::OtherRevenue));
  // More than two rows, so End and Home must land on different rows.
  ASSERT_GT(rows, 2);
  EXPECT_EQ(afterEnd.row, rows - 1);
  EXPECT_TRUE(afterEnd.chosen);
  EXPECT_TRUE(afterEnd.selectOn);
  EXPECT_EQ(afterHome.row, 0);
  EXPECT_TRUE(afterHome.chosen);
  EXPECT_TRUE(afterHome.selectOn);
  EXPECT_FALSE(last.isEmpty());
  EXPECT_EQ(search.OtherRevenueRecord.ResultCode.trimmed(), last);
}

INSTANTIATE_TEST_SUITE_P(Openings, WholeList, ::testing::Values("CBC", ""), [](const auto& info) {
  // A non-empty parameter names the case ForACodeNothingBeginsWith, the empty one ForAnEmptyCode.
  return std::string(*info.param ? "ForACodeNothingBeginsWith" : "ForAnEmptyCode");
});

TEST_F(CodeSearchTest, DoctorsAreFoundByLastNameOrAsLastCommaFirst) {
  // Three doctors whose last names begin with ZAMORA; their middle names are given, empty and
  // NULL.
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, Status) VALUES "
                     "('TZ1', 'ZAMORA', 'ANA', 'LIM', 'A'), ('TZ2', 'ZAMORA', 'BENITO', '', 'A'), "
                     "('TZ3', 'ZAMORANO', 'CARLOS', NULL, 'A')"));
  auto& script = Script::instance();
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    // Rows show "LAST, FIRST MIDDLE"; an empty or NULL middle name adds nothing.
    EXPECT_EQ(rows(w), (QStringList{QStringLiteral("TZ1|ZAMORA, ANA LIM"), QStringLiteral("TZ2|ZAMORA, BENITO"),
                                    QStringLiteral("TZ3|ZAMORANO, CARLOS")}));
    // "last, first" narrows by last name and by the first name's first letters.
    box(w)->setText(QStringLiteral("zamora, b"));
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("TZ2|ZAMORA, BENITO")});
    pickRow(w, 0);
  });
  ASSERT_TRUE(search.SearchListing(QStringLiteral("ZAMORA"), codesearch::Doctors));
  EXPECT_EQ(search.DoctorRecord.ResultCode, QStringLiteral("TZ2"));
  // "Zamora, A" opens the list already narrowed to ANA.
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("TZ1|ZAMORA, ANA LIM")});
    pickRow(w, 0);
  });
  ASSERT_TRUE(search.SearchListing(QStringLiteral("Zamora, A"), codesearch::Doctors));
  EXPECT_EQ(search.DoctorRecord.FirstName, QStringLiteral("ANA"));
}

TEST_F(CodeSearchTest, AFiveCharacterCodeIsFoundWhole) {
  // All five characters match the code exactly, so no window opens.
  ASSERT_TRUE(search.SearchListing(QStringLiteral("HBA1C"), codesearch::LabExams));
  EXPECT_EQ(search.LabExamRecord.ResultCode, QStringLiteral("HBA1C"));
  EXPECT_EQ(search.LabExamRecord.LabExam, QStringLiteral("GLYCOSYLATED HEMOGLOBIN (HBA1C)"));
  EXPECT_EQ(search.LabExamRecord.LabSectionID, QStringLiteral("CHEM"));
  // Its first four characters are no code: the list shows it whole.
  Script::instance().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("HBA1C|GLYCOSYLATED HEMOGLOBIN (HBA1C)|CHEM")});
    pickRow(w, 0);
  });
  // Cleared so that the code checked next can only come from the row picked.
  search.LabExamRecord = {};
  // HBA1 is no code, so the list opens on what begins with it, and the row picked fills the
  // record.
  ASSERT_TRUE(search.SearchListing(QStringLiteral("HBA1"), codesearch::LabExams));
  EXPECT_EQ(search.LabExamRecord.ResultCode, QStringLiteral("HBA1C"));
}

TEST_F(CodeSearchTest, OtherRevenueIsLimitedToTheSectionGiven) {
  auto& script = Script::instance();
  search.OtherSectionID = QStringLiteral("OR");
  // Another section's code is not found in this one.
  closeSaying(nothingBegins(QStringLiteral("OR"), QStringLiteral("RR01")));
  EXPECT_FALSE(search.SearchListing(QStringLiteral("RR01"), codesearch::OtherRevenue));
  // Lower-case "or05" still matches an OR code exactly, without a window.
  ASSERT_TRUE(search.SearchListing(QStringLiteral("or05"), codesearch::OtherRevenue));
  EXPECT_EQ(search.OtherRevenueRecord.OtherRevenue, QStringLiteral("TOTAL ABDOMINAL HYSTERECTOMY"));
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("List of Other Revenue Items (OR)"));
    // Each row's code begins with OR, so no other section's item is shown.
    for (const QString& row : rows(w)) EXPECT_TRUE(row.startsWith(QStringLiteral("OR"))) << row.toStdString();
    EXPECT_EQ(grid(w)->model()->rowCount(),
              scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..TBCOOTHERREVENUE WHERE RevenueID = 'OR' "
                                    "AND Status = 'A'"))
                  .toInt());
    w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
  });
  // An empty code opens the whole section's list; closing it returns false.
  EXPECT_FALSE(search.SearchListing(QString(), codesearch::OtherRevenue));

  // Every section the windows search has items; no section finds nothing.
  for (const char* section :
       {"MI", "MR", "WC", "OR", "RR", "OX", "LB", "XR", "US", "CT", "HS", "NU", "PT", "PA", "AU", "NE"})
    EXPECT_GT(scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..TBCOOTHERREVENUE WHERE Status = 'A' AND "
                                    "RevenueID = '%1'")
                         .arg(QString::fromLatin1(section)))
                  .toInt(),
              0)
        << section;
  // No section: an empty list that says so.
  search.OtherSectionID.clear();
  // With no section the list is empty (0 rows) and says so.
  closeSaying(QStringLiteral("There is no item of the List of Other Revenue Items."), 0);
  EXPECT_FALSE(search.SearchListing(QString(), codesearch::OtherRevenue));
  // Three windows: the RR01 notice, the OR list and the empty list; the exact match on or05 opened
  // none.
  EXPECT_EQ(script.modalWindows().size(), 3);
}

// The notice that nothing begins with her text goes as she types, and takes
// nothing along: the box she types in and the list stay where they stood.
TEST_F(CodeSearchTest, TheBoxAndTheListStayPutAsTheNoticeGoes) {
  // RR01 is not in section OR, so the list opens on the whole section with the notice shown.
  search.OtherSectionID = QStringLiteral("OR");
  Script::instance().onModal(QStringLiteral("frmCodeSearchList"), [](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    // Lets pending layout and show events run before the notice is checked.
    QApplication::processEvents();
    ASSERT_TRUE(list.lblNotice->isVisible());
    // Where the box and the grid stand in the window while the notice is shown.
    const QString box = testsupport::PlaceInWindow(*list.txtSearch);
    const QString rows = testsupport::PlaceInWindow(*list.grdList);
    // Typed into the empty box, so its text becomes "OR0" and the notice goes.
    forms::SendKeys(QStringLiteral("OR0"), list.txtSearch);
    QApplication::processEvents();
    EXPECT_FALSE(list.lblNotice->isVisible());
    EXPECT_EQ(list.txtSearch->text(), QStringLiteral("OR0"));
    // Neither the box nor the grid may move when the notice hides.
    EXPECT_EQ(testsupport::PlaceInWindow(*list.txtSearch), box);
    EXPECT_EQ(testsupport::PlaceInWindow(*list.grdList), rows);
    list.cmdClose->click();
  });
  EXPECT_FALSE(search.SearchListing(QStringLiteral("RR01"), codesearch::OtherRevenue));
}

TEST_F(CodeSearchTest, RatesAnswerByLetterAndTellWhetherTheRecordHasThem) {
  search.OtherSectionID = QStringLiteral("RR");
  ASSERT_TRUE(search.SearchListing(QStringLiteral("RR01"), codesearch::OtherRevenue));  // class A 1500
  ASSERT_TRUE(search.SearchListing(QStringLiteral("CBC"), codesearch::LabExams));       // class A 350
  ASSERT_TRUE(search.SearchListing(QStringLiteral("CTHP"), codesearch::CTExams));       // class A 4500
  struct Case {
    const char* letter;
    const char* lab;  // nullptr: the record has no rate of that letter
    const char* ct;
    const char* other;
  };
  // Letters are trimmed but case matters: " C " matches C, while "c", "", "AB" and "I" answer
  // none; the laboratory record has no G or H.
  const Case cases[] = {
      {"A", "350", "4500", "1500"},     {"B", "315", "4050", "1350"},    {"C", "280", "3600", "1200"},
      {"D", "440", "5625", "1875"},     {"E", "405", "5175", "1725"},    {"F", "350", "4500", "1500"},
      {"G", nullptr, "5850", "1950"},   {"H", nullptr, "5400", "1800"},  {" C ", "280", "3600", "1200"},
      {"c", nullptr, nullptr, nullptr}, {"", nullptr, nullptr, nullptr}, {"AB", nullptr, nullptr, nullptr},
      {"I", nullptr, nullptr, nullptr},
  };
  auto str = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("<none>"); };
  auto want = [](const char* v) { return v ? QString::fromLatin1(v) : QStringLiteral("<none>"); };
  for (const Case& c : cases) {
    const QString letter = QString::fromLatin1(c.letter);
    // Each record is asked for the same letter, and the letter is printed if a check fails.
    EXPECT_EQ(str(search.LabExamRecord.Rate(letter)), want(c.lab)) << c.letter;
    EXPECT_EQ(str(search.CTExamRecord.Rate(letter)), want(c.ct)) << c.letter;
    EXPECT_EQ(str(search.OtherRevenueRecord.Rate(letter)), want(c.other)) << c.letter;
  }
  // The named fields hold the same values that Rate returns.
  EXPECT_EQ(search.LabExamRecord.RateD, QStringLiteral("440"));
  EXPECT_EQ(search.CTExamRecord.RateH, QStringLiteral("5400"));
  // A rate the catalogue leaves unset is a rate of that letter, empty.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoXrayExam SET RateB = NULL WHERE XrayexamID = 'KUB'"));
  ASSERT_TRUE(search.SearchListing(QStringLiteral("KUB"), codesearch::XrayExams));
  EXPECT_EQ(search.XrayExamRecord.Rate(QStringLiteral("B")), std::optional<QString>(QString()));
}

TEST_F(CodeSearchTest, TypedWildcardsAreData) {
  // Names holding %, [ ] and a code holding _, all characters that LIKE would otherwise treat as
  // wildcards.
  exec(
      QStringLiteral("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet, Remarks, Status) VALUES "
                     "('TW1', 'QUASAR 100% LIQUID', '', 'A'), ('TW2', 'QUASAR 1000 KCAL', '', 'A'), "
                     "('TW3', 'QUASAR [LOW] SALT', '', 'A'), ('T_X', 'QUASAR ZERO', '', 'A')"));
  auto& script = Script::instance();
  // Logs the SQL so the escaped LIKE can be looked for afterwards.
  conn->log().enabled = true;
  script.onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
    // Opened for "QUASAR 100%": only TW1, because % is matched as a character.
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("TW1|QUASAR 100% LIQUID|")});
    // Typing on: still only what begins with the text, wildcards as data.
    box(w)->setText(QStringLiteral("QUASAR 100"));
    // "QUASAR 100" begins both TW1 and TW2.
    EXPECT_EQ(rows(w).size(), 2);
    box(w)->setText(QStringLiteral("QUASAR ["));
    // "[" is matched literally, so only the [LOW] diet is shown.
    EXPECT_EQ(rows(w), QStringList{QStringLiteral("TW3|QUASAR [LOW] SALT|")});
    pickRow(w, 0);
  });
  ASSERT_TRUE(search.SearchListing(QStringLiteral("QUASAR 100%"), codesearch::Diets));
  EXPECT_EQ(search.DietRecord.ResultCode, QStringLiteral("TW3"));
  // The typed % is escaped with a backslash and the query declares that escape character.
  EXPECT_TRUE(
      conn->log().entries().join(QLatin1Char('\n')).contains(QStringLiteral("LIKE 'QUASAR 100\\%%' ESCAPE '\\'")))
      << conn->log().entries().join(QLatin1Char('\n')).toStdString();

  // Nothing begins with these: each shows the whole list of diets, saying so.
  for (const QString& typed : {QStringLiteral("QUASAR_1"), QStringLiteral("QUASAR [L]"), QStringLiteral("Q%"),
                               QStringLiteral("'; DROP TABLE tbCoDiet; --")}) {
    closeSaying(nothingBegins(QStringLiteral("the List of Diets"), typed));
    EXPECT_FALSE(search.SearchListing(typed, codesearch::Diets)) << typed.toStdString();
  }
  // "t_x" matches code T_X exactly, case aside, with _ as a plain character.
  ASSERT_TRUE(search.SearchListing(QStringLiteral("t_x"), codesearch::Diets));
  EXPECT_EQ(search.DietRecord.Diet, QStringLiteral("QUASAR ZERO"));
  // Five windows: the first list and the four notices.
  EXPECT_EQ(script.modalWindows().size(), 5);
}

TEST_F(CodeSearchTest, RefusesAnUnknownKindAndASearchWithoutConnection) {
  try {
    // Kind 99 must throw before any window opens; reaching FAIL means nothing was thrown.
    search.SearchListing(QStringLiteral("CBC"), 99);
    FAIL() << "no error";
  } catch (const codesearch::UnknownListKind& e) {
    EXPECT_EQ(e.kind(), 99);
    // The error carries the kind and names it in its message.
    EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("99")));
  }
  // Kind 2 is also refused.
  EXPECT_THROW(search.SearchListing(QStringLiteral("CBC"), 2), codesearch::UnknownListKind);

  CodeSearchComponent unset;
  unset.Connection = conn;  // set up without Initialize_Classes
  // Without Initialize_Classes the search throws ado::Error.
  EXPECT_THROW(unset.SearchListing(QStringLiteral("CBC"), codesearch::LabExams), ado::Error);
  CodeSearchComponent closed;
  closed.Initialize_Classes();
  // A default-constructed connection also makes the search throw ado::Error.
  closed.Connection = std::make_shared<ado::Connection>();
  EXPECT_THROW(closed.SearchListing(QStringLiteral("CBC"), codesearch::LabExams), ado::Error);
}

}  // namespace
