#pragma once
// A logged-in station with a main window carrying the patient items the
// receivable update switches, the receivable window's opener registered, and
// helpers that drive the receivable search as the nurse does.

#include <sqlite3.h>

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "chart/chart_fixture.h"
#include "components/patientsearch.h"
#include "core/lookups_account.h"
#include "core/mainwindows.h"
#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/engine/engine.h"
#include "platform/forms/format.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "receivables/frmRecievable.h"
#include "receivables/frmSearchRecievable.h"
#include "receivables/receivablepatient.h"
#include "receivables/register.h"
#include "shell/mainmenus.h"
#include "support/windows.h"

namespace receivabletest {

namespace g = modGlobals;

class ReceivableTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    main_ = std::make_unique<QMainWindow>();
    QMenu* menu = main_->menuBar()->addMenu(QStringLiteral("&Patient"));
    for (const char* name : {"mnuInfo", "mnuLedger", "mnuRS", "mnuRecvbles"}) {
      QAction* a = menu->addAction(QString::fromLatin1(name));
      a->setObjectName(QString::fromLatin1(name));
    }
    forms::SetMainWindow(main_.get());
    receivables::RegisterWindows();
  }
  void TearDown() override {
    forms::UnloadAllForms();
    forms::FlushUnloaded();
    forms::Set(core::mainwindows::frmRecievable, nullptr);
    forms::SetMainWindow(nullptr);
    main_.reset();
    LoggedInTest::TearDown();
  }

  void exec(const QString& sql, const QVariantList& values = {}) { conn->Execute(sql, values); }
  QString text(const QString& sql, const QVariantList& values = {}) {
    auto rs = conn->Execute(sql, values);
    return rs->Eof() ? QString() : forms::VbText(rs->Fields(0).Value());
  }
  // Drops a table under the program's feet (the embedded file's own name: "DB.table").
  void dropTable(const char* table) {
    auto* backend = dynamic_cast<engine::EmbeddedBackend*>(conn->backend());
    ASSERT_NE(backend, nullptr);
    ASSERT_EQ(sqlite3_exec(backend->session().handle(), (QByteArray("DROP TABLE \"") + table + "\"").constData(),
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
  }

  QAction* item(const char* name) { return main_->findChild<QAction*>(QString::fromLatin1(name)); }

  // The receivable window as the menu opens it.
  frmRecievable& open() {
    receivables::OpenRecievable();
    clearLog();
    return *forms::Form<frmRecievable>::loaded();
  }
  frmRecievable& window() { return *forms::Form<frmRecievable>::loaded(); }
  frmSearchRecievable& search() { return forms::Form<frmSearchRecievable>::instance(); }
  controls::FlexGrid& list() { return *search().mshflexList; }

  // A criterion typed as the nurse types it: the box takes the focus (the
  // other boxes empty), then the keys.
  void type(int box, const QString& keys) {
    QLineEdit* b = search().txtSearch(box);
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(b, &in);
    forms::SendKeys(keys, b);
  }
  // Searches by one criterion (box 0 last name, 1 hospital number, 2 admission number).
  void find(int box, const QString& keys, bool inPatients = true) {
    search().optPatientType(inPatients ? 0 : 1)->setChecked(true);
    search().txtSearch(box)->clear();
    type(box, keys);
    search().Command1->click();
  }
  // The list row of an admission number; 0 when not listed.
  int rowOf(const QString& admission) {
    for (int r = 1; r < list().Rows(); ++r)
      if (list().TextMatrix(r, 2) == admission) return r;
    return 0;
  }
  // Double-clicks the row of the admission.
  void pick(const QString& admission) {
    const int r = rowOf(admission);
    ASSERT_GT(r, 0) << admission.toStdString();
    list().setRow(r);
    Q_EMIT list().DblClick();
  }
  // "Search Patient" in the receivable window, the search driven by `inside`.
  void searchPatient(std::function<void()> inside) {
    script().onModal(QStringLiteral("frmSearchRecievable"), [inside](QWidget& w) {
      inside();
      w.hide();  // as Close does, when the pick did not already
    });
    window().Command1(3)->click();
  }
  // The receivable window's patient picked by last name (or, for a visit, by its number).
  void pickIntoWindow(const QString& admission, const QString& lastName = QString()) {
    const bool visit = admission.endsWith(QLatin1Char('B'));
    searchPatient([&] {
      if (lastName.isEmpty())
        find(2, admission, !visit);
      else
        find(0, lastName, !visit);
      pick(admission);
    });
  }

  std::unique_ptr<QMainWindow> main_;
};

}  // namespace receivabletest
