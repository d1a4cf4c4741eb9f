// The check a box runs when the focus leaves it: where the focus is after a
// failed check, also when a message box of the check took the window's
// activation and the window manager gives it back only later.

#include "platform/forms/leave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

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

}  // namespace
}  // namespace leave_test
