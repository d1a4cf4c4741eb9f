// The requesting doctor dialog: the attending doctor proposed at opening
// (known, unknown, none), the code "0" with a typed name, Enter in the boxes,
// the search button, OK and its refusals, the keys, and the window's ways out.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>

#include "chart/frmRequestingDoctor.h"
#include "components/codesearchlist.h"
#include "dialogs_fixture.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"

namespace requestingdoctor_test {
namespace {

namespace g = modGlobals;
using forms::vbExclamation;
using forms::vbInformation;
using forms::vbOK;

const QString kNotExist = QStringLiteral("Doctor code not exist!");
const QString kProvide = QStringLiteral("Please provide requesting doctor.");
const QString kEnterName = QStringLiteral("Please Enter the Name of the requesting Doctor!");
const QString kSearchNotFound = QStringLiteral("Doctor code does not exist!");

class RequestingDoctorTest : public requeststest::DialogTest {
 protected:
  void TearDown() override {
    script().setShowsMessageBoxes(false);
    DialogTest::TearDown();
  }
  // Shows the dialog as a save does; `act` is the nurse, who must end with OK accepted.
  void show(const std::function<void(frmRequestingDoctor&)>& act) {
    script().onModal(QStringLiteral("frmRequestingDoctor"),
                     [&act](QWidget& w) { act(static_cast<frmRequestingDoctor&>(w)); });
    forms::ShowModal(forms::Form<frmRequestingDoctor>::instance());
    forms::FlushUnloaded();
  }
  void expect(const QString& message, int icon) {
    script().expectMessage(message, QStringLiteral("Notification"), icon, vbOK);
  }
  static QLineEdit* code(frmRequestingDoctor& d) { return d.txtRequestingDoctor[1]; }
  static QLineEdit* name(frmRequestingDoctor& d) { return d.txtRequestingDoctor[0]; }
  static bool loaded() { return forms::Form<frmRequestingDoctor>::isLoaded(); }
};

TEST_F(RequestingDoctorTest, TheChartPatientsAttendingDoctorIsProposed) {
  open(QStringLiteral("900101"));
  ASSERT_EQ(g::AttendingDoctor1Code, QStringLiteral("D0002"));
  g::RequestingDoctorCode = QStringLiteral("OLD");
  g::RequestingDoctorName = QStringLiteral("OLD");
  QString shownCode, shownName, heldCode;
  bool nameEnabled = true;
  show([&](frmRequestingDoctor& d) {
    shownCode = code(d)->text();
    shownName = name(d)->text();
    nameEnabled = name(d)->isEnabled();
    heldCode = g::RequestingDoctorCode;
    d.cmdOption->click();
  });
  EXPECT_EQ(shownCode, QStringLiteral("D0002"));
  EXPECT_EQ(shownName, doctor(QStringLiteral("D0002")));
  EXPECT_FALSE(nameEnabled);
  EXPECT_EQ(heldCode, QString());
  EXPECT_FALSE(loaded());
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0002"));
  EXPECT_EQ(g::RequestingDoctorName, doctor(QStringLiteral("D0002")));
}

TEST_F(RequestingDoctorTest, AnAttendingDoctorTheCatalogueLacksIsToldAndCannotLeave) {
  open(QStringLiteral("900105"));
  ASSERT_EQ(g::AttendingDoctor1Code, QStringLiteral("DX01"));
  expect(kNotExist, vbInformation);  // as the window opens
  expect(kNotExist, vbInformation);  // OK checks the code again
  QString nameAtOpening;
  bool stayed = false;
  show([&](frmRequestingDoctor& d) {
    nameAtOpening = name(d)->text();
    d.cmdOption->click();
    stayed = d.isVisible();
    code(d)->setText(QStringLiteral("D0003"));
    d.cmdOption->click();
  });
  EXPECT_EQ(nameAtOpening, QString());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0003"));
  EXPECT_EQ(g::RequestingDoctorName, doctor(QStringLiteral("D0003")));
}

TEST_F(RequestingDoctorTest, NoAttendingDoctorOpensEmptyAndOKAsksForOne) {
  g::AttendingDoctor1Code = QStringLiteral("   ");
  expect(kProvide, vbInformation);
  bool stayed = false;
  QString shownName;
  show([&](frmRequestingDoctor& d) {
    shownName = name(d)->text();
    code(d)->clear();
    d.cmdOption->click();
    stayed = d.isVisible();
    forms::SendKeys(QStringLiteral("d0004~"), code(d));
  });
  EXPECT_EQ(shownName, QString());
  EXPECT_TRUE(stayed);
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0004"));
}

TEST_F(RequestingDoctorTest, OKWithoutACodeAndANameHandsNothingBack) {
  g::AttendingDoctor1Code = QString();
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {{"", "Please provide requesting doctor."},
                        {"   ", "Please provide requesting doctor."},
                        {"0", "Please Enter the Name of the requesting Doctor!"}};
  for (const Case& c : cases) expect(QLatin1String(c.message), *c.code == '0' ? vbExclamation : vbInformation);
  QStringList after;
  show([&](frmRequestingDoctor& d) {
    for (const Case& c : cases) {
      code(d)->setText(QLatin1String(c.code));
      name(d)->clear();
      d.cmdOption->click();
      after << (d.isVisible() ? QStringLiteral("open|") : QStringLiteral("closed|")) + g::RequestingDoctorCode +
                   QLatin1Char('|') + g::RequestingDoctorName;
    }
    d.close();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(after, QStringList(3, QStringLiteral("open||")));
  EXPECT_FALSE(loaded());
}

TEST_F(RequestingDoctorTest, CodeZeroTakesATypedName) {
  g::AttendingDoctor1Code = QStringLiteral("0");
  expect(kEnterName, vbExclamation);  // opening: no name yet
  expect(kEnterName, vbExclamation);  // OK without the name
  bool enabledAtOpening = false;
  QString focusAtOpening;
  show([&](frmRequestingDoctor& d) {
    enabledAtOpening = name(d)->isEnabled();
    focusAtOpening = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    d.cmdOption->click();
    forms::SendKeys(QStringLiteral("dr. o'hara~"), name(d));
  });
  EXPECT_TRUE(enabledAtOpening);
  EXPECT_EQ(focusAtOpening, QStringLiteral("txtRequestingDoctor_0"));
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("0"));
  EXPECT_EQ(g::RequestingDoctorName, QStringLiteral("DR. OHARA"));

  // Blanks are a name, as typed.
  g::AttendingDoctor1Code = QString();
  show([&](frmRequestingDoctor& d) {
    forms::SendKeys(QStringLiteral("0"), code(d));
    name(d)->setText(QStringLiteral("  "));
    d.cmdOption->click();
  });
  EXPECT_EQ(g::RequestingDoctorName, QStringLiteral("  "));
}

TEST_F(RequestingDoctorTest, EnterInTheCodeBoxEmptiesTheNameBeforeTheLookUp) {
  g::AttendingDoctor1Code = QStringLiteral("D0002");
  expect(kNotExist, vbInformation);
  expect(kNotExist, vbInformation);
  QString nameAfterEnter, focus;
  show([&](frmRequestingDoctor& d) {
    code(d)->setText(QStringLiteral("ZZZ9"));
    forms::SendKeys(QStringLiteral("{ENTER}"), code(d));
    nameAfterEnter = name(d)->text();
    focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
    d.cmdOption->click();  // still no doctor of that code
    code(d)->setText(QStringLiteral("d0001"));
    forms::SendKeys(QStringLiteral("{ENTER}"), code(d));
  });
  EXPECT_EQ(nameAfterEnter, QString());
  EXPECT_EQ(focus, QStringLiteral("txtRequestingDoctor_1"));
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0001"));
  EXPECT_EQ(g::RequestingDoctorName, doctor(QStringLiteral("D0001")));
}

// Enter in either box presses OK: in the code box once the code has been
// looked up afresh, in the name box (code "0") with the name typed. A code
// that names no doctor, or "0" without a name, keeps the window open.
TEST_F(RequestingDoctorTest, EnterInEitherBoxPressesOK) {
  struct Case {
    const char* code;        // proposed at opening
    const char* keysInCode;  // typed into the code box
    const char* keysInName;  // then typed into the name box
    const char* message;     // the refusal, when the window stays
    const char* handedCode;
    const char* handedName;  // "" when a catalogue doctor's
  };
  const Case cases[] = {
      {"", "d0003~", "", nullptr, "D0003", ""},
      {"D0002", "~", "", nullptr, "D0002", ""},
      {"0", "", "dr. reyes~", nullptr, "0", "DR. REYES"},
      {"", "zzz9~", "", "Doctor code not exist!", nullptr, nullptr},
      {"", "0~", "", "Please Enter the Name of the requesting Doctor!", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keysInCode) + " / " + c.keysInName);
    g::AttendingDoctor1Code = QLatin1String(c.code);
    if (*c.code == '0') expect(kEnterName, vbExclamation);  // opening: no name yet
    if (c.message) expect(QLatin1String(c.message), *c.keysInCode == '0' ? vbExclamation : vbInformation);
    bool openAfterEnter = true;
    show([&](frmRequestingDoctor& d) {
      if (*c.keysInCode) code(d)->setFocus();
      forms::SendKeys(QLatin1String(c.keysInCode), code(d));
      if (*c.keysInName) forms::SendKeys(QLatin1String(c.keysInName), name(d));
      openAfterEnter = d.isVisible();
      if (openAfterEnter) d.close();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_FALSE(loaded());
    EXPECT_EQ(openAfterEnter, c.message != nullptr);
    if (!c.handedCode) continue;
    EXPECT_EQ(g::RequestingDoctorCode, QLatin1String(c.handedCode));
    EXPECT_EQ(g::RequestingDoctorName,
              *c.handedName ? QString(QLatin1String(c.handedName)) : doctor(QLatin1String(c.handedCode)));
  }
}

// Enter in the code box, then a reflex Enter, takes no doctor nobody chose,
// and the dialog stays with nothing handed back:
// - a wrong code: the dialog's own message alone, no list; the second Enter
//   dismisses it;
// - no attending doctor, the code empty: every doctor in a list, none of them
//   hers; the second Enter takes none and the list waits. Closed, the dialog
//   says that no doctor has the code.
TEST_F(RequestingDoctorTest, EnterThenAReflexEnterTakesNoDoctor) {
  struct Case {
    const char* name;
    const char* keys;
    bool list;
    const char* codeAfter;
  };
  const Case cases[] = {{"a wrong code", "zzz9~", false, "ZZZ9"}, {"an empty code", "~", true, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g::AttendingDoctor1Code = QString();
    const qsizetype shownBefore = script().modalWindows().size();
    bool listOpen = false;
    if (c.list) {
      script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
        auto& list = static_cast<frmCodeSearchList&>(w);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("List of Doctors"));
        forms::SendKeys(QStringLiteral("{ENTER}"), list.txtSearch);
        listOpen = list.isVisible();
        forms::SendKeys(QStringLiteral("{ESC}"), list.txtSearch);
      });
    }
    script().expectMessage(kNotExist, QStringLiteral("Notification"), vbInformation, forms::Script::kEnter);
    bool open = false;
    QString codeAfter, nameAfter, handed;
    show([&](frmRequestingDoctor& d) {
      code(d)->setFocus();
      forms::SendKeys(QLatin1String(c.keys), code(d));
      open = d.isVisible();
      codeAfter = code(d)->text();
      nameAfter = name(d)->text();
      handed = g::RequestingDoctorCode;
      d.close();
    });
    EXPECT_TRUE(script().verifyDone());
    QStringList shown{QStringLiteral("frmRequestingDoctor")};
    if (c.list) shown << QStringLiteral("frmCodeSearchList");
    EXPECT_EQ(script().modalWindows().mid(shownBefore), shown);
    if (c.list) EXPECT_TRUE(listOpen) << "Enter took a doctor she never chose";
    EXPECT_TRUE(open) << "the dialog closed on a doctor nobody chose";
    EXPECT_EQ(codeAfter, QLatin1String(c.codeAfter));
    EXPECT_EQ(nameAfter, QString());
    EXPECT_EQ(handed, QString());
    EXPECT_EQ(g::RequestingDoctorCode, QString());
  }
}

// A doctor she takes from the list with Enter is shown to her in the dialog,
// code and name, before anything is handed back: OK, or Enter again on his
// code, accepts him. (An exact code and Enter goes straight through:
// EnterInEitherBoxPressesOK.)
TEST_F(RequestingDoctorTest, ADoctorTakenFromTheListWaitsForOK) {
  g::AttendingDoctor1Code = QString();
  const QString lastName = text(QStringLiteral("SELECT LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0003'"));
  struct Case {
    const char* name;
    QString keysInCode;
    QString keysInList;
    bool acceptWithOK;  // else Enter again in the code box
  };
  const Case cases[] = {
      {"an empty code, Down and Enter in the list, then OK", QStringLiteral("~"), QStringLiteral("{DOWN}{ENTER}"),
       true},
      {"a name's first letters, Enter in the list, then Enter", lastName.left(3).toLower() + QLatin1Char('~'),
       QStringLiteral("{ENTER}"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString chosen;
    script().onModal(QStringLiteral("frmCodeSearchList"), [&](QWidget& w) {
      auto& list = static_cast<frmCodeSearchList&>(w);
      forms::SendKeys(c.keysInList.left(c.keysInList.indexOf(QStringLiteral("{ENTER}"))), list.txtSearch);
      chosen = list.grdList->currentIndex().siblingAtColumn(0).data().toString();
      forms::SendKeys(QStringLiteral("{ENTER}"), list.txtSearch);
    });
    bool open = false;
    QString codeShown, nameShown, handedMeanwhile;
    show([&](frmRequestingDoctor& d) {
      code(d)->setFocus();
      forms::SendKeys(c.keysInCode, code(d));
      open = d.isVisible();
      codeShown = code(d)->text();
      nameShown = name(d)->text();
      handedMeanwhile = g::RequestingDoctorCode;
      if (!open) return;
      if (c.acceptWithOK)
        d.cmdOption->click();
      else
        forms::SendKeys(QStringLiteral("~"), code(d));
      if (d.isVisible()) d.close();
    });
    EXPECT_TRUE(script().verifyDone());
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_TRUE(open) << "OK was pressed for her";
    EXPECT_EQ(codeShown, chosen);
    EXPECT_EQ(nameShown, doctor(chosen));
    EXPECT_EQ(handedMeanwhile, QString());
    EXPECT_FALSE(loaded());
    EXPECT_EQ(g::RequestingDoctorCode, chosen);
    EXPECT_EQ(g::RequestingDoctorName, doctor(chosen));
  }
}

TEST_F(RequestingDoctorTest, OKRightAfterTypingANewCodeTakesThatDoctor) {
  g::AttendingDoctor1Code = QStringLiteral("D0002");
  show([&](frmRequestingDoctor& d) {
    code(d)->setText(QStringLiteral("D0005"));  // the proposed doctor's name still beside it
    d.cmdOption->click();
  });
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0005"));
  EXPECT_EQ(g::RequestingDoctorName, doctor(QStringLiteral("D0005")));
}

TEST_F(RequestingDoctorTest, TheSearchButtonFindsPicksOrSaysSo) {
  g::AttendingDoctor1Code = QString();
  expect(kSearchNotFound, vbInformation);
  const QString lastName = text(QStringLiteral("SELECT LastName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = 'D0003'"));
  // A name's first letters bring the list; the nurse picks the doctor in it.
  script().onModal(QStringLiteral("frmCodeSearchList"), [](QWidget& w) {
    auto& list = static_cast<frmCodeSearchList&>(w);
    list.cmdSelect->click();
  });
  QString afterFound, afterNotFound, afterPick, pickedCode;
  bool nameEnabled = true;
  show([&](frmRequestingDoctor& d) {
    code(d)->setText(QStringLiteral("D0004"));
    d.cmdReqDoc->click();
    afterFound = name(d)->text();
    nameEnabled = name(d)->isEnabled();
    code(d)->setText(QStringLiteral("QQQ"));
    d.cmdReqDoc->click();
    afterNotFound = name(d)->text();
    code(d)->setText(lastName);
    d.cmdReqDoc->click();
    afterPick = name(d)->text();
    pickedCode = code(d)->text();
    d.cmdOption->click();
  });
  EXPECT_EQ(afterFound, doctor(QStringLiteral("D0004")));
  EXPECT_FALSE(nameEnabled);
  EXPECT_EQ(afterNotFound, afterFound);
  EXPECT_FALSE(pickedCode.isEmpty());
  EXPECT_TRUE(afterPick.startsWith(lastName + QStringLiteral(", "))) << afterPick.toStdString();
  EXPECT_EQ(g::RequestingDoctorCode, pickedCode);
}

TEST_F(RequestingDoctorTest, LeavingABoxChecksTheCodeAndAFailureKeepsTheFocus) {
  g::AttendingDoctor1Code = QStringLiteral("D0002");
  expect(kNotExist, vbInformation);
  expect(kEnterName, vbExclamation);
  QString afterBadCode, afterZero, afterGoodCode, goodName;
  show([&](frmRequestingDoctor& d) {
    activate(d);
    code(d)->setText(QStringLiteral("ZZZ9"));
    tabFrom(code(d));
    afterBadCode = d.focusWidget()->objectName();
    // "0": the name box opens for the name, and wants one.
    code(d)->setText(QStringLiteral("0"));
    name(d)->clear();
    tabFrom(code(d));
    afterZero = d.focusWidget()->objectName();
    // Back to a catalogue doctor: the name box closes and shows the doctor.
    code(d)->setText(QStringLiteral("D0001"));
    code(d)->setFocus();
    tabFrom(code(d));
    afterGoodCode = d.focusWidget()->objectName();
    goodName = name(d)->text();
    d.cmdOption->click();
  });
  EXPECT_EQ(afterBadCode, QStringLiteral("txtRequestingDoctor_1"));
  EXPECT_EQ(afterZero, QStringLiteral("txtRequestingDoctor_0"));
  EXPECT_NE(afterGoodCode, QStringLiteral("txtRequestingDoctor_1"));
  EXPECT_EQ(goodName, doctor(QStringLiteral("D0001")));
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0001"));
}

// Tab out of a code the catalogue lacks, the message standing on screen for
// a moment as the nurse's does: the last doctor's name goes, and once the
// window is active again the cursor is back in the code box with its text
// selected, so what she types next replaces the wrong code.
TEST_F(RequestingDoctorTest, TabOutOfAWrongCodeKeepsHerOnTheCodeWithNoName) {
  g::AttendingDoctor1Code = QStringLiteral("D0002");
  script().setShowsMessageBoxes(true);
  expect(kNotExist, vbInformation);
  QString nameAfter, focusAfter, selectedAfter;
  show([&](frmRequestingDoctor& d) {
    activate(d);
    code(d)->setFocus();
    code(d)->selectAll();
    forms::SendKeys(QStringLiteral("d9999{TAB}"), code(d));
    activate(d);  // the window manager's, once the message box is gone
    nameAfter = name(d)->text();
    focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    selectedAfter = code(d)->selectedText();
    forms::SendKeys(QStringLiteral("d0001~"), QApplication::focusWidget());
    if (d.isVisible()) d.close();
  });
  EXPECT_TRUE(script().verifyDone());
  EXPECT_EQ(nameAfter, QString());
  EXPECT_EQ(focusAfter, QStringLiteral("txtRequestingDoctor_1"));
  EXPECT_EQ(selectedAfter, QStringLiteral("D9999"));
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0001"));
}

TEST_F(RequestingDoctorTest, KeysEscAndTheWindowSystemsClose) {
  g::AttendingDoctor1Code = QString();
  // Letters come in capitals, an apostrophe never; Esc leaves the window open.
  QString typed;
  bool openAfterEsc = false;
  show([&](frmRequestingDoctor& d) {
    forms::SendKeys(QStringLiteral("d'0001"), code(d));
    typed = code(d)->text();
    forms::SendKeys(QStringLiteral("{ESC}"), code(d));
    openAfterEsc = d.isVisible();
    d.cmdOption->click();
  });
  EXPECT_EQ(typed, QStringLiteral("D0001"));
  EXPECT_TRUE(openAfterEsc);
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0001"));

  // Closed by the window system: nothing handed back, and the next showing starts clean.
  g::AttendingDoctor1Code = QStringLiteral("D0002");
  show([](frmRequestingDoctor& d) {
    code(d)->setText(QStringLiteral("D0003"));
    d.close();
  });
  EXPECT_FALSE(loaded());
  EXPECT_EQ(g::RequestingDoctorCode, QString());
  EXPECT_EQ(g::RequestingDoctorName, QString());
  QString again;
  show([&](frmRequestingDoctor& d) {
    again = code(d)->text();
    d.cmdOption->click();
  });
  EXPECT_EQ(again, QStringLiteral("D0002"));
  EXPECT_EQ(g::RequestingDoctorCode, QStringLiteral("D0002"));
}

// A code the catalogue lacks, typed: leaving the box for another control
// tells her so and keeps her there; Esc (which leaves the dialog open) and the
// window system's close check nothing and say nothing.
TEST_F(RequestingDoctorTest, OnlyLeavingTheCodeForAnotherControlChecksIt) {
  g::AttendingDoctor1Code = QString();
  struct Case {
    const char* way;
    std::function<void(frmRequestingDoctor&)> leave;
    bool closed;
    bool told;
  };
  const Case cases[] = {
      {"Esc", [](frmRequestingDoctor& d) { QTest::keyClick(code(d), Qt::Key_Escape); }, false, false},
      {"the window system's close", [](frmRequestingDoctor& d) { d.close(); }, true, false},
      {"Tab to the search button", [](frmRequestingDoctor& d) { QTest::keyClick(code(d), Qt::Key_Tab); }, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    if (c.told) expect(kNotExist, vbInformation);
    bool closed = false;
    QString focus;
    show([&](frmRequestingDoctor& d) {
      activate(d);
      code(d)->setFocus();
      QTest::keyClicks(code(d), QStringLiteral("d9999"));
      c.leave(d);
      closed = !d.isVisible();
      focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
      if (d.isVisible()) d.close();
    });
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(script().messages().size(), c.told ? 1 : 0);
    EXPECT_EQ(closed, c.closed);
    if (!c.closed) EXPECT_EQ(focus, QStringLiteral("txtRequestingDoctor_1"));
    EXPECT_EQ(g::RequestingDoctorCode, QString());
    EXPECT_FALSE(loaded());
    script().reset();
  }
}

TEST_F(RequestingDoctorTest, NoCloseBoxAndTheTitleFits) {
  frmRequestingDoctor& d = forms::Form<frmRequestingDoctor>::instance();
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Enter Requesting Doctor"));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(d.Label1->text(), QStringLiteral("Requesting Doctor :"));
  EXPECT_EQ(d.cmdOption->text(), QStringLiteral("OK"));
  EXPECT_TRUE(d.cmdReqDoc->text().isEmpty() || d.cmdReqDoc->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

}  // namespace

}  // namespace requestingdoctor_test
