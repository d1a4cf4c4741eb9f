// The check a box runs when the focus leaves it: where the focus is after a
// failed check, also when a message box of the check took the window's
// activation and the window manager gives it back only later; no check on the
// way out of the window (its Cancel, Esc, the close box), one put off while
// she stands on Cancel and goes on elsewhere.

#include "platform/forms/leave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <string>

namespace leave_test {
namespace {

// A code box with its check, the search button after it, a name box.
struct Window {
  QWidget window;
  QLineEdit* txtCode = new QLineEdit(&window);
  QPushButton* cmdSearch = new QPushButton(QStringLiteral("Search"), &window);
  QLineEdit* txtName = new QLineEdit(&window);
  Window() {
    txtCode->setObjectName(QStringLiteral("txtCode"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    txtName->setObjectName(QStringLiteral("txtName"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(txtCode);
    layout->addWidget(cmdSearch);
    layout->addWidget(txtName);
  }
};

// A modal box over the window, made active, then gone, as a message box of
// the check stands for the nurse; the window active again at once, or only
// later (a window manager hands the activation back after the box is gone).
void messageBox(Window& w, bool backAtOnce) {
  QDialog box(&w.window);
  box.setModal(true);
  box.show();
  box.activateWindow();
  QApplication::setActiveWindow(&box);
  QApplication::processEvents();
  box.hide();
  QApplication::setActiveWindow(backAtOnce ? &w.window : nullptr);
}

TEST(LeaveTest, AFailedCheckKeepsTheFocusInTheBoxItsTextSelected) {
  struct Case {
    const char* name;
    std::function<bool(Window&)> check;
    const char* focus;  // where the focus is once the window is active again
    const char* selected;
  };
  const Case cases[] = {
      {"fails", [](Window&) { return false; }, "txtCode", "D9999"},
      {"fails over a message box, the window active again at once",
       [](Window& w) {
         messageBox(w, true);
         return false;
       },
       "txtCode", "D9999"},
      {"fails over a message box, the window active again after the check",
       [](Window& w) {
         messageBox(w, false);
         return false;
       },
       "txtCode", "D9999"},
      {"fails and sends the focus to the box it wants filled",
       [](Window& w) {
         messageBox(w, false);
         w.txtName->setFocus();
         return false;
       },
       "txtName", ""},
      {"passes",
       [](Window& w) {
         messageBox(w, false);
         return true;
       },
       "cmdSearch", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window w;
    forms::OnLeave(w.txtCode, &w.window, [&] { return c.check(w); });
    w.window.show();
    QApplication::setActiveWindow(&w.window);
    w.txtCode->setFocus();
    QTest::keyClicks(w.txtCode, QStringLiteral("D9999"));
    QTest::keyClick(w.txtCode, Qt::Key_Tab);
    QApplication::setActiveWindow(&w.window);  // the window manager's, when it was not yet
    ASSERT_EQ(QApplication::activeWindow(), &w.window);
    const QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(focus ? focus->objectName() : QString(), QLatin1String(c.focus));
    EXPECT_EQ(w.txtCode->selectedText(), QLatin1String(c.selected));
    // What she types next goes where the focus is, in place of the selection.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("D1"));
    if (QLatin1String(c.focus) == QLatin1String("txtCode")) EXPECT_EQ(w.txtCode->text(), QStringLiteral("D1"));
  }
}

// A dialog with a code box and its check, "&Cancel" (its way out, which
// rejects it) next in the tab order, then OK and a name box.
struct Dialog {
  QDialog dialog;
  QLineEdit* txtCode = new QLineEdit(&dialog);
  QPushButton* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
  QPushButton* cmdOK = new QPushButton(QStringLiteral("OK"), &dialog);
  QLineEdit* txtName = new QLineEdit(&dialog);
  int checks = 0;
  bool passes = false;
  Dialog() {
    txtCode->setObjectName(QStringLiteral("txtCode"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    txtName->setObjectName(QStringLiteral("txtName"));
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(txtCode), static_cast<QWidget*>(cmdCancel), static_cast<QWidget*>(cmdOK),
                       static_cast<QWidget*>(txtName)})
      layout->addWidget(w);
    QObject::connect(cmdCancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    forms::WayOut(cmdCancel);
    forms::OnLeave(txtCode, &dialog, [this] {
      ++checks;
      return passes;
    });
  }
  // On screen and active, the code typed, the cursor in the code box.
  void open() {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    txtCode->setFocus();
    txtCode->setText(QStringLiteral("D9999"));
  }
  QString focus() const {
    const QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
  }
};

TEST(LeaveTest, LeavingTheWindowRunsNoCheckLeavingForAnotherControlDoes) {
  struct Case {
    const char* way;
    std::function<void(Dialog&)> act;
    bool closed;
    int checks;
  };
  const Case cases[] = {
      {"a click on Cancel", [](Dialog& d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); }, true, 0},
      {"Cancel's access key",
       [](Dialog& d) {
         QTest::keyClick(d.txtCode, Qt::Key_C, Qt::AltModifier);
         EXPECT_TRUE(QTest::qWaitFor([&] { return !d.dialog.isVisible(); }, 2000));
       },
       true, 0},
      {"Tab to Cancel and Space",
       [](Dialog& d) {
         QTest::keyClick(d.txtCode, Qt::Key_Tab);
         QTest::keyClick(d.cmdCancel, Qt::Key_Space);
       },
       true, 0},
      {"Esc", [](Dialog& d) { QTest::keyClick(d.txtCode, Qt::Key_Escape); }, true, 0},
      {"the close box", [](Dialog& d) { d.dialog.close(); }, true, 0},
      {"reject", [](Dialog& d) { d.dialog.reject(); }, true, 0},
      {"a click on OK", [](Dialog& d) { QTest::mouseClick(d.cmdOK, Qt::LeftButton); }, false, 1},
      {"Shift+Tab to the name box", [](Dialog& d) { QTest::keyClick(d.txtCode, Qt::Key_Backtab); }, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Dialog d;
    d.open();
    ASSERT_EQ(d.focus(), QLatin1String("txtCode"));
    c.act(d);
    EXPECT_EQ(!d.dialog.isVisible(), c.closed);
    EXPECT_EQ(d.checks, c.checks);
    if (!c.closed) EXPECT_EQ(d.focus(), QLatin1String("txtCode"));
  }
}

TEST(LeaveTest, ACheckPutOffOnCancelRunsWhenSheGoesOnToAnotherControl) {
  struct Case {
    const char* way;
    std::function<void(Dialog&)> onFromCancel;
    bool passes;
    int checks;
    const char* focus;
  };
  const Case cases[] = {
      {"Tab on to OK, refused", [](Dialog& d) { QTest::keyClick(d.cmdCancel, Qt::Key_Tab); }, false, 1, "txtCode"},
      {"Tab on to OK, passed", [](Dialog& d) { QTest::keyClick(d.cmdCancel, Qt::Key_Tab); }, true, 1, "cmdOK"},
      {"a click in the name box, refused", [](Dialog& d) { QTest::mouseClick(d.txtName, Qt::LeftButton); }, false, 1,
       "txtCode"},
      // Back in the box: checked when she leaves it again, not before.
      {"Shift+Tab back to the box", [](Dialog& d) { QTest::keyClick(d.cmdCancel, Qt::Key_Backtab); }, false, 0,
       "txtCode"},
      {"the window closed and shown again, then Tab on",
       [](Dialog& d) {
         d.dialog.hide();
         d.dialog.show();
         QApplication::setActiveWindow(&d.dialog);
         d.cmdCancel->setFocus();
         QTest::keyClick(d.cmdCancel, Qt::Key_Tab);
       },
       false, 0, "cmdOK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    Dialog d;
    d.passes = c.passes;
    d.open();
    QTest::keyClick(d.txtCode, Qt::Key_Tab);
    ASSERT_EQ(d.focus(), QLatin1String("cmdCancel"));
    ASSERT_EQ(d.checks, 0);
    c.onFromCancel(d);
    EXPECT_EQ(d.checks, c.checks);
    EXPECT_EQ(d.focus(), QLatin1String(c.focus));
    EXPECT_TRUE(d.dialog.isVisible());
    if (QLatin1String(c.focus) == QLatin1String("txtCode") && c.checks)
      EXPECT_EQ(d.txtCode->selectedText(), QStringLiteral("D9999"));
  }
}

}  // namespace
}  // namespace leave_test
