/*
 * Tests the ICD code search two ways: icdsearch::Find called directly on the chart fixture's
 * connection, and the look-up window that F10 opens from the final chart's diagnosis box, driven
 * through the forms script. Each window test puts its own component in modGlobals::IcdSearch, and
 * the fixture's teardown resets it so no component or connection reaches the next test.
 * Expectations about the window's contents sit inside the script's onModal handler, which is given
 * the open window. Expectations about which windows opened and which messages were shown come
 * after the key is sent.
 */
#include "components/icdsearch.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "chart/chart_fixture.h"
#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace {

using forms::Script;

// Column 0 of each row, kept in the order Find returned them, so every comparison also checks the
// order.
QStringList codes(const QVector<components::ListRow>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.cells.value(0);
  return out;
}

// The codes the window lists, read from column 0 of the grdICD grid's model, row by row.
QStringList shownCodes(QWidget& w) {
  QStringList out;
  QAbstractItemModel* m = w.findChild<QTableView*>(QStringLiteral("grdICD"))->model();
  for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
  return out;
}

class IcdSearchTest : public charttest::ChartTest {
 protected:
  // The window tests set the shared component themselves; clearing it here keeps one test's
  // component, and its connection, out of the next test.
  void TearDown() override {
    modGlobals::IcdSearch.reset();
    ChartTest::TearDown();
  }
  // Counted straight from the table: the number the empty search and the window's full list are
  // held to.
  int active() { return scalar(QStringLiteral("SELECT COUNT(*) FROM BUILD_FILE..tbCoICD WHERE Status = 'A'")).toInt(); }
};

TEST_F(IcdSearchTest, FindsCodesByTheirBeginningAndDescriptionsByEveryWordTyped) {
  // At least 100, so an empty search that listed every code is told apart from one cut short.
  EXPECT_GE(active(), 100);
  // An empty search lists every active code, no more and no fewer.
  EXPECT_EQ(icdsearch::Find(*conn, QString()).size(), active());
  EXPECT_EQ(codes(icdsearch::Find(*conn, QStringLiteral("k35"))),
            (QStringList{QStringLiteral("K35.2"), QStringLiteral("K35.3"), QStringLiteral("K35.8")}));
  // A whole code matches only itself: K35.8 and not the other K35 codes.
  EXPECT_EQ(codes(icdsearch::Find(*conn, QStringLiteral("K35.8"))), QStringList{QStringLiteral("K35.8")});
  // Words in any order and case; "Other appendicitis" lacks "acute".
  EXPECT_EQ(codes(icdsearch::Find(*conn, QStringLiteral("  appendicitis   ACUTE "))),
            (QStringList{QStringLiteral("K35.2"), QStringLiteral("K35.3"), QStringLiteral("K35.8")}));
  const auto rows = icdsearch::Find(*conn, QStringLiteral("gallbladder cholecystitis"));
  EXPECT_EQ(codes(rows), (QStringList{QStringLiteral("K80.0"), QStringLiteral("K80.2")}));
  // Column 1 holds the description, which contains both typed words.
  EXPECT_EQ(rows[0].cells.value(1), QStringLiteral("Calculus of gallbladder with acute cholecystitis"));
  // Wildcards typed are data; an inactive code is not listed.
  EXPECT_TRUE(icdsearch::Find(*conn, QStringLiteral("%")).isEmpty());
  // "_" would match any single character, so "K_5" would find K35 codes if it were not taken
  // literally.
  EXPECT_TRUE(icdsearch::Find(*conn, QStringLiteral("K_5")).isEmpty());
  EXPECT_TRUE(icdsearch::Find(*conn, QStringLiteral("[K]35")).isEmpty());
  // A word beginning with "[" still finds the description holding that literal text, so brackets
  // are only matched, never read as a set.
  EXPECT_EQ(codes(icdsearch::Find(*conn, QStringLiteral("[classical"))), QStringList{QStringLiteral("A90")});
  // Marking K35.3 inactive removes it from the next search, so Find filters on Status each time it
  // runs.
  exec(QStringLiteral("UPDATE BUILD_FILE..tbCoICD SET Status = 'I' WHERE ICDCode = 'K35.3'"));
  EXPECT_EQ(codes(icdsearch::Find(*conn, QStringLiteral("K35"))),
            (QStringList{QStringLiteral("K35.2"), QStringLiteral("K35.8")}));
}

TEST_F(IcdSearchTest, F10OpensTheLookUpOfTheChart) {
  frmFinal& f = open(QStringLiteral("900101"));
  // The component is given the fixture's connection; without one, F10 reports an error instead
  // (see the last test).
  modGlobals::IcdSearch = std::make_shared<IcdCodeSearchComponent>();
  modGlobals::IcdSearch->ActiveConnection = conn;
  const int all = active();
  script().onModal(QStringLiteral("frmICDCodeSearch"), [&](QWidget& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ICD Code Search"));
    EXPECT_EQ(shownCodes(w).size(), all);
    // The count label uses the plural form while the full list is shown.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QStringLiteral("%1 ICD codes").arg(all));
    auto* box = w.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
    box->setText(QStringLiteral("S72"));
    w.findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
    EXPECT_EQ(shownCodes(w), (QStringList{QStringLiteral("S72.0"), QStringLiteral("S72.3")}));
    // Enter in the box searches too.
    box->setText(QStringLiteral("femur shaft"));
    // Enter in the box runs the same search as the button.
    forms::SendKeys(QStringLiteral("{ENTER}"), box);
    EXPECT_EQ(shownCodes(w), QStringList{QStringLiteral("S72.3")});
    // With one row the label uses the singular form, "code" rather than "codes".
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QStringLiteral("1 ICD code"));
    box->setText(QStringLiteral("nothing like this"));
    forms::SendKeys(QStringLiteral("{ENTER}"), box);
    EXPECT_TRUE(shownCodes(w).isEmpty());
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("lblCount"))->text(), QStringLiteral("No ICD code found."));
    // Closing from inside the handler lets SendKeys below return.
    w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
  });
  forms::SendKeys(QStringLiteral("{F10}"), f.txtDiagnosis);
  // Exactly one modal window opened, and no message box was shown along the way.
  EXPECT_EQ(script().modalWindows(), QStringList{QStringLiteral("frmICDCodeSearch")});
  EXPECT_TRUE(script().messages().isEmpty());

  // Opened again, it starts clean.
  script().onModal(QStringLiteral("frmICDCodeSearch"), [&](QWidget& w) {
    // The second opening starts with an empty box and the full list again, not with "nothing like
    // this" from the first opening.
    EXPECT_TRUE(w.findChild<QLineEdit*>(QStringLiteral("txtSearch"))->text().isEmpty());
    EXPECT_EQ(shownCodes(w).size(), all);
    forms::SendKeys(QStringLiteral("{ESC}"), w.findChild<QLineEdit*>(QStringLiteral("txtSearch")));
  });
  forms::SendKeys(QStringLiteral("{F10}"), f.txtDiagnosis);
  // The script's record of modal windows keeps the first opening, so two entries mean the window
  // opened a second time.
  EXPECT_EQ(script().modalWindows().size(), 2);
}

TEST_F(IcdSearchTest, AFailingServerIsReportedByTheKeysTrap) {
  frmFinal& f = open(QStringLiteral("900101"));
  // Without an ActiveConnection, F10 must end in the message expected below rather than opening
  // the window.
  modGlobals::IcdSearch = std::make_shared<IcdCodeSearchComponent>();  // never given a connection
  // The message has to match in text, title and buttons (OK only).
  script().expectMessageContaining(QStringLiteral("The ICD code search is not connected to the server."),
                                   QStringLiteral("Notification"), forms::vbOK);
  forms::SendKeys(QStringLiteral("{F10}"), f.txtDiagnosis);
  // The window itself is never opened when the component has no connection.
  EXPECT_TRUE(script().modalWindows().isEmpty());
}

}  // namespace
