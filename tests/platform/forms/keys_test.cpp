// Key events on a control and the window's key preview.

#include "platform/forms/keys.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/forms/widgets.h"
#include "support/focusdrawn.h"

namespace {

// An entry window: two boxes and a button inside a frame.
struct EntryWindow {
  QWidget window;
  QWidget* frame = new QWidget(&window);
  QLineEdit* txtName = new QLineEdit(frame);
  QLineEdit* txtCode = new QLineEdit(frame);
  QPushButton* cmdSave = new QPushButton(QStringLiteral("&Save"), frame);
  EntryWindow() {
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(txtName);
    inner->addWidget(txtCode);
    inner->addWidget(cmdSave);
    auto* outer = new QVBoxLayout(&window);
    outer->addWidget(frame);
  }
};

TEST(KeysTest, PreviewDiscardsTheApostropheInEveryControl) {
  EntryWindow w;
  forms::DiscardApostrophe(&w.window);
  QTest::keyClicks(w.txtName, QStringLiteral("O'NEIL"));
  QTest::keyClicks(w.txtCode, QStringLiteral("'A'"));
  EXPECT_EQ(w.txtName->text(), QStringLiteral("ONEIL"));
  EXPECT_EQ(w.txtCode->text(), QStringLiteral("A"));
}

TEST(KeysTest, RightArrowIsNotTakenForTheApostrophe) {
  // Both are code 39: the apostrophe as a character, Right as a key.
  EntryWindow w;
  forms::DiscardApostrophe(&w.window);
  w.txtName->setText(QStringLiteral("AB"));
  w.txtName->setCursorPosition(0);
  QTest::keyClick(w.txtName, Qt::Key_Right);
  EXPECT_EQ(w.txtName->cursorPosition(), 1);
}

TEST(KeysTest, ApostropheStaysInAWindowWithoutPreview) {
  EntryWindow w;
  EntryWindow other;
  forms::DiscardApostrophe(&other.window);
  QTest::keyClicks(w.txtName, QStringLiteral("O'NEIL"));
  EXPECT_EQ(w.txtName->text(), QStringLiteral("O'NEIL"));
}

TEST(KeysTest, KeyPressHandlerReplacesOrDropsCharacters) {
  EntryWindow w;
  QObject::connect(forms::KeyEvents::of(w.txtName), &forms::KeyEvents::KeyPress, [](int& KeyAscii) {
    if (KeyAscii >= '0' && KeyAscii <= '9')
      KeyAscii = 0;
    else if (KeyAscii >= 'a' && KeyAscii <= 'z')
      KeyAscii -= 32;
  });
  QTest::keyClicks(w.txtName, QStringLiteral("de1la c2ruz"));
  EXPECT_EQ(w.txtName->text(), QStringLiteral("DELA CRUZ"));
  QTest::keyClick(w.txtName, Qt::Key_Backspace);
  EXPECT_EQ(w.txtName->text(), QStringLiteral("DELA CRU")) << "Backspace reaches the box";
}

TEST(KeysTest, PreviewSeesAKeyOnceAndBeforeTheControl) {
  EntryWindow w;
  QStringList seen;
  QObject::connect(forms::KeyEvents::preview(&w.window), &forms::KeyEvents::KeyDown,
                   [&](int& KeyCode, int) { seen << QStringLiteral("window %1").arg(KeyCode); });
  QObject::connect(forms::KeyEvents::of(w.txtName), &forms::KeyEvents::KeyDown,
                   [&](int& KeyCode, int) { seen << QStringLiteral("box %1").arg(KeyCode); });
  // F3 is of no use to a text box and climbs up to the frame and the window.
  QTest::keyClick(w.txtName, Qt::Key_F3);
  EXPECT_EQ(seen, (QStringList{QStringLiteral("window 114"), QStringLiteral("box 114")}));
  seen.clear();
  QTest::keyClick(w.txtName, Qt::Key_F3);
  EXPECT_EQ(seen.size(), 2) << "a second press is a new key";
}

TEST(KeysTest, KeyDownSetToZeroKeepsTheKeyFromTheControl) {
  EntryWindow w;
  QObject::connect(forms::KeyEvents::preview(&w.window), &forms::KeyEvents::KeyDown, [](int& KeyCode, int Shift) {
    if (KeyCode == 'X' && (Shift & forms::vbShiftMask)) KeyCode = 0;
  });
  QTest::keyClicks(w.txtCode, QStringLiteral("ab"));
  QTest::keyClick(w.txtCode, Qt::Key_X, Qt::ShiftModifier);
  QTest::keyClick(w.txtCode, Qt::Key_X);
  EXPECT_EQ(w.txtCode->text(), QStringLiteral("abx"));
}

TEST(KeysTest, KeyCodesFollowTheDesktopsCodes) {
  struct Case {
    int qt;
    int vb;
  };
  const Case cases[] = {{Qt::Key_F3, 114},     {Qt::Key_Return, 13}, {Qt::Key_Enter, 13},  {Qt::Key_Escape, 27},
                        {Qt::Key_Up, 38},      {Qt::Key_Right, 39},  {Qt::Key_Home, 36},   {Qt::Key_End, 35},
                        {Qt::Key_A, 65},       {Qt::Key_7, 55},      {Qt::Key_Delete, 46}, {Qt::Key_Apostrophe, 222},
                        {Qt::Key_Exclam, '1'}, {Qt::Key_Tab, 9},     {Qt::Key_Space, 32}};
  for (const Case& c : cases) {
    EXPECT_EQ(forms::VbKeyCode(c.qt), c.vb) << "Qt key " << c.qt;
    if (c.vb != 222 && c.qt != Qt::Key_Exclam && c.qt != Qt::Key_Enter)
      EXPECT_EQ(forms::QtKeyOf(c.vb), c.qt) << "code " << c.vb;
  }
}

TEST(KeysTest, EnterPressesTheFocusedButtonWhenNothingOnItsWayTakesIt) {
  forms::InstallPlatformKeys();
  EntryWindow w;
  w.window.show();
  int saved = 0;
  QObject::connect(w.cmdSave, &QPushButton::clicked, [&] { ++saved; });
  QTest::keyClick(w.cmdSave, Qt::Key_Return);
  EXPECT_EQ(saved, 1);
  QTest::keyClick(w.cmdSave, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(saved, 2) << "the keypad's Enter too";
  QTest::keyClick(w.cmdSave, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClick(w.cmdSave, Qt::Key_Space);
  EXPECT_EQ(saved, 3) << "Ctrl+Enter is not Enter; Space still presses it";
  // Enter in a box is the box's.
  forms::SendKeys(QStringLiteral("{ENTER}"), w.txtName);
  EXPECT_EQ(saved, 3);
  // Taken on its way: by the button's own KeyDown, by the window's preview.
  QObject::connect(forms::KeyEvents::of(w.cmdSave), &forms::KeyEvents::KeyDown, [](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyReturn) KeyCode = 0;
  });
  QTest::keyClick(w.cmdSave, Qt::Key_Return);
  EXPECT_EQ(saved, 3);
  EntryWindow previewed;
  previewed.window.show();
  int pressed = 0;
  QObject::connect(previewed.cmdSave, &QPushButton::clicked, [&] { ++pressed; });
  QObject::connect(forms::KeyEvents::preview(&previewed.window), &forms::KeyEvents::KeyDown, [](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyReturn) KeyCode = 0;
  });
  QTest::keyClick(previewed.cmdSave, Qt::Key_Return);
  EXPECT_EQ(pressed, 0);
}

// An Alt letter that nothing takes types nothing, as on the desktop the
// station was made for; the letter alone is typed.
TEST(KeysTest, AnAltLetterTypesNothingIntoABox) {
  forms::InstallPlatformKeys();
  EntryWindow w;
  w.window.show();
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  w.txtName->setFocus();
  QTest::keyClicks(w.txtName, QStringLiteral("ab"));
  QTest::keyClick(w.txtName, Qt::Key_Q, Qt::AltModifier);
  QTest::keyClick(w.txtName, Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier);
  QTest::keyClick(w.txtName, Qt::Key_5, Qt::AltModifier);
  EXPECT_EQ(w.txtName->text(), QStringLiteral("ab")) << "an Alt letter was typed";
  QTest::keyClick(w.txtName, Qt::Key_C);
  EXPECT_EQ(w.txtName->text(), QStringLiteral("abc"));
  // An open menu takes its item's letter with Alt still held.
  QMenu menu(&w.window);
  int chosen = 0;
  QObject::connect(menu.addAction(QStringLiteral("&User Settings")), &QAction::triggered, [&] { ++chosen; });
  menu.popup(w.window.mapToGlobal(QPoint(0, 0)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  QTest::keyClick(&menu, Qt::Key_U, Qt::AltModifier);
  EXPECT_EQ(chosen, 1);
}

// Enter on a focused tool button (a look-up button beside a box) presses it
// as on a command button; a tick box keeps Enter from ticking it.
TEST(KeysTest, EnterPressesAFocusedToolButtonButTicksNoBox) {
  forms::InstallPlatformKeys();
  EntryWindow w;
  auto* lookUp = new QToolButton(w.frame);
  lookUp->setText(QStringLiteral("..."));
  lookUp->setFocusPolicy(Qt::StrongFocus);
  auto* tick = new QCheckBox(QStringLiteral("Addition Beds"), w.frame);
  w.frame->layout()->addWidget(lookUp);
  w.frame->layout()->addWidget(tick);
  w.window.show();
  int looked = 0;
  QObject::connect(lookUp, &QToolButton::clicked, [&] { ++looked; });
  QTest::keyClick(lookUp, Qt::Key_Return);
  EXPECT_EQ(looked, 1);
  QTest::keyClick(lookUp, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(looked, 2);
  QTest::keyClick(tick, Qt::Key_Return);
  EXPECT_FALSE(tick->isChecked());
}

// Tab and Shift+Tab move the focus on from a box whose key handlers drop
// every key they do not take (a code that comes only from a list), and none
// of the box's or the window's key handlers hears them.
TEST(KeysTest, TabLeavesABoxThatDropsEveryKeyAndNoHandlerHearsIt) {
  EntryWindow w;
  w.window.show();
  w.window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
  int heard = 0;
  QObject::connect(forms::KeyEvents::of(w.txtCode), &forms::KeyEvents::KeyPress, [&](int& KeyAscii) {
    if (KeyAscii == forms::vbKeyTab) ++heard;
    KeyAscii = 0;
  });
  QObject::connect(forms::KeyEvents::of(w.txtCode), &forms::KeyEvents::KeyDown, [&](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyTab) ++heard;
    if (KeyCode != forms::vbKeyReturn) KeyCode = 0;
  });
  QObject::connect(forms::KeyEvents::preview(&w.window), &forms::KeyEvents::KeyDown, [&](int& KeyCode, int) {
    if (KeyCode == forms::vbKeyTab) ++heard;
  });
  w.txtCode->setFocus();
  QTest::keyClick(w.txtCode, Qt::Key_Tab);
  EXPECT_EQ(w.window.focusWidget(), w.cmdSave);
  w.txtCode->setFocus();
  QTest::keyClick(w.txtCode, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(w.window.focusWidget(), w.txtName);
  EXPECT_EQ(heard, 0);
  QTest::keyClick(w.txtCode, Qt::Key_A);
  EXPECT_EQ(w.txtCode->text(), QString()) << "every other key is still the box's to drop";
}

// A window shown after a key of hers shows its focused control framed at
// once; one shown after a click waits for her first Tab, as her desktop does.
TEST(KeysTest, AWindowOpenedByKeysShowsWhereTheFocusIsAtOnce) {
  forms::InstallPlatformKeys();
  for (const bool byKeys : {true, false}) {
    SCOPED_TRACE(byKeys ? "opened by Enter" : "opened by a click");
    EntryWindow w;
    w.window.show();
    w.window.activateWindow();
    std::unique_ptr<QDialog> menu;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QObject::connect(w.cmdSave, &QPushButton::clicked, [&] {
      menu = std::make_unique<QDialog>();
      auto* layout = new QVBoxLayout(menu.get());
      first = forms::Button(menu.get(), QStringLiteral("cmdRequest"), QStringLiteral("Request Entry"));
      second = forms::Button(menu.get(), QStringLiteral("cmdClose"), QStringLiteral("Close"));
      layout->addWidget(first);
      layout->addWidget(second);
      menu->show();
      menu->activateWindow();
      first->setFocus();
    });
    w.cmdSave->setFocus();
    if (byKeys)
      QTest::keyClick(w.cmdSave, Qt::Key_Return);
    else
      QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_TRUE(menu && first);
    QApplication::processEvents();
    ASSERT_TRUE(first->hasFocus());
    EXPECT_EQ(testsupport::DrawsItsFocus(*first), byKeys);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(testsupport::DrawsItsFocus(*second)) << "after her Tab";
  }
}

TEST(KeysTest, InADialogTheFocusedButtonTakesEnterOnceAndBeforeTheDefault) {
  forms::InstallPlatformKeys();
  QDialog dialog;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  auto* layout = new QVBoxLayout(&dialog);
  QPushButton* print = forms::Button(&dialog, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
  layout->addWidget(print);
  layout->addLayout(forms::OkCancelRow(&dialog, ok, cancel, QStringLiteral("OK"), QStringLiteral("Cancel")));
  dialog.show();
  QStringList pressed;
  for (QPushButton* b : {ok, cancel, print})
    QObject::connect(b, &QPushButton::clicked, [&pressed, b] { pressed << b->text(); });
  QTest::keyClick(print, Qt::Key_Return);
  QTest::keyClick(cancel, Qt::Key_Return);
  QTest::keyClick(ok, Qt::Key_Return);
  EXPECT_EQ(pressed, (QStringList{"&Print", "Cancel", "OK"}));
}

// Esc in a dialog presses its Cancel or Exit, whatever control it is typed
// into, a box that drops every key but digits included; it is the box's own
// where its KeyDown takes it, and the dialog's own where the dialog has no
// one Cancel or Exit. A window that is no dialog keeps Esc.
TEST(KeysTest, EscPressesTheDialogsCancelOrExit) {
  forms::InstallPlatformKeys();
  struct Case {
    const char* name;
    QStringList buttons;  // captions
    bool dialog;          // a QDialog, or a window shown modeless
    bool boxTakesEsc;     // the box's KeyDown keeps Esc for itself
    const char* pressed;  // the button Esc presses; "reject" for the dialog's own Esc; "" for nothing
  };
  const Case cases[] = {
      {"Height and weight", {QStringLiteral("Save"), QStringLiteral("Exit")}, true, false, "Exit"},
      {"OK and Cancel", {QStringLiteral("OK"), QStringLiteral("&Cancel")}, true, false, "&Cancel"},
      {"Exit by its access key", {QStringLiteral("&Print"), QStringLiteral("E&xit")}, true, false, "E&xit"},
      {"the box takes Esc", {QStringLiteral("Save"), QStringLiteral("Exit")}, true, true, ""},
      {"no Cancel or Exit", {QStringLiteral("OK")}, true, false, "reject"},
      {"both Cancel and Exit", {QStringLiteral("Cancel"), QStringLiteral("Exit")}, true, false, "reject"},
      {"a modeless window", {QStringLiteral("Save"), QStringLiteral("Exit")}, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> window = c.dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    auto* box = new QLineEdit(window.get());
    layout->addWidget(box);
    // Digits only: every other key, Esc's character among them, is dropped.
    QObject::connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, [](int& KeyAscii) {
      if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
    });
    if (c.boxTakesEsc)
      QObject::connect(forms::KeyEvents::of(box), &forms::KeyEvents::KeyDown, [](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyEscape) KeyCode = 0;
      });
    QStringList pressed;
    for (const QString& caption : c.buttons) {
      QPushButton* b = forms::Button(window.get(), QString(), caption);
      layout->addWidget(b);
      QObject::connect(b, &QPushButton::clicked, [&pressed, caption] { pressed << caption; });
    }
    if (auto* dialog = qobject_cast<QDialog*>(window.get()))
      QObject::connect(dialog, &QDialog::rejected, [&pressed] { pressed << QStringLiteral("reject"); });
    window->show();
    box->setFocus();
    forms::SendKeys(QStringLiteral("7{ESC}"), box);
    EXPECT_EQ(box->text(), QStringLiteral("7"));
    EXPECT_EQ(pressed, *c.pressed ? QStringList{QLatin1String(c.pressed)} : QStringList{});
  }
}

TEST(KeysTest, SendKeysTabMovesTheFocusOn) {
  EntryWindow w;
  w.window.show();
  w.txtName->setFocus();
  forms::SendKeys(QStringLiteral("{TAB}"), w.txtName);
  EXPECT_EQ(w.window.focusWidget(), w.txtCode);
  forms::SendKeys(QStringLiteral("ab~"), w.txtCode);
  EXPECT_EQ(w.txtCode->text(), QStringLiteral("ab"));
}

TEST(KeysTest, SendKeysNamesTheArrowsHomeAndEnd) {
  EntryWindow w;
  QList<int> seen;
  QObject::connect(forms::KeyEvents::of(w.txtCode), &forms::KeyEvents::KeyDown,
                   [&seen](int& KeyCode, int) { seen << KeyCode; });
  w.txtCode->setText(QStringLiteral("abc"));
  forms::SendKeys(QStringLiteral("{UP}{DOWN}{HOME}{RIGHT}{END}{LEFT}"), w.txtCode);
  EXPECT_EQ(seen, (QList<int>{forms::vbKeyUp, forms::vbKeyDown, forms::vbKeyHome, forms::vbKeyRight, forms::vbKeyEnd,
                              forms::vbKeyLeft}));
  EXPECT_EQ(w.txtCode->cursorPosition(), 2) << "the box's own caret followed the keys";
  EXPECT_EQ(w.txtCode->text(), QStringLiteral("abc"));
}

}  // namespace
