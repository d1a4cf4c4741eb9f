// The user validation and supervisor dialogs, the remarks picker and the
// message window.

#include "core/validation.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "core/modGlobals.h"
#include "platform/controls/flexgrid.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "platform/security/encryption.h"
#include "support/focusdrawn.h"
#include "support/windows.h"

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace {

// The refusal every failed sign-in shows, in both dialogs, under the title Notification.
const QString kUnauthorized = QStringLiteral("Unauthorized User for this department(RR-RECOVERY ROOM)");

class ValidationTest : public LoggedInTest {
 protected:
  // Shows the validation dialog modally as a caller does, typing into it as the nurse would.
  void validate(qint16 mode, const QString& user, const QString& code, const QString& reason = QString(),
                bool pressEscAfter = false) {
    // The dialog is one shared instance, so its mode is set before each showing. The scripted
    // handler runs once ShowModal opens it.
    auto& w = forms::Form<frmTransaction_UserValidation>::instance();
    w.setPostOrCancel(mode);
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [=](QWidget& win) {
      auto& d = static_cast<frmTransaction_UserValidation&>(win);
      d.txtUserID->setText(user);
      // Enter in the user box comes first, as a nurse moving on would press it. The Enter in the
      // code box afterwards is what submits.
      forms::SendKeys(QStringLiteral("{ENTER}"), d.txtUserID);
      d.txtAccessCode->setText(code);
      // A null reason leaves the box alone, but an empty non-null reason is still written, which
      // empties it.
      if (!reason.isNull()) d.txtRemarks->setPlainText(reason);
      forms::SendKeys(QStringLiteral("{ENTER}"), d.txtAccessCode);
      // Esc is sent only when the dialog is still open, that is, when the submit was refused, for
      // example for a missing reason.
      if (pressEscAfter && d.isVisible()) forms::SendKeys(QStringLiteral("{ESC}"), d.txtRemarks);
    });
    forms::ShowModal(w);
  }
  void supervise(const QString& user, const QString& code) {
    auto& w = forms::Form<frmSupervisorAccessCode>::instance();
    script().onModal(QStringLiteral("frmSupervisorAccessCode"), [=](QWidget& win) {
      auto& d = static_cast<frmSupervisorAccessCode&>(win);
      d.txtUserID->setText(user);
      d.txtAccessCode->setText(code);
      // cmdOption[0] acts as the supervisor dialog's OK.
      d.cmdOption[0]->click();
    });
    forms::ShowModal(w);
  }
};

TEST_F(ValidationTest, PostingLeavesTheUserAndKeepsTheRemarks) {
  startLog();
  g::ValidationRemarks = QStringLiteral("untouched");
  // The blanks around ' 1001 ' are trimmed, so the stored user is '1001'.
  validate(0, QStringLiteral(" 1001 "), QStringLiteral("nurse"));
  EXPECT_EQ(g::ValidatedUserID, "1001");
  EXPECT_FALSE(g::ValidatedUserName.isEmpty());
  EXPECT_EQ(g::ValidationRemarks, "untouched");
  // Neither the typed code nor its scrambled form may appear in any logged statement. The
  // department check is logged with the code as five asterisks.
  const QString scrambled = modEncryption::ScrambleAccessCode(QStringLiteral("nurse"));
  for (const QString& s : statements()) {
    EXPECT_FALSE(s.contains(scrambled)) << s.toStdString();
    EXPECT_FALSE(s.contains(QStringLiteral("nurse"))) << s.toStdString();
  }
  EXPECT_TRUE(statements().contains(QStringLiteral("Station..sp_Check_User_Department_Access '1001','*****','PACU'")));
}

TEST_F(ValidationTest, CancellationLeavesTheReasonOnOneLine) {
  // Each CR and LF becomes one blank and the ends are trimmed, so '\r\n' between words leaves two
  // blanks: 'wrong  patient  chart'.
  validate(1, QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("  wrong\r\npatient\r\nchart  "));
  EXPECT_EQ(g::ValidatedUserID, "1001");
  EXPECT_EQ(g::ValidationRemarks, "wrong  patient  chart");
  // After a showing the mode falls back to posting (0), so the next caller has to set it again.
  EXPECT_EQ(forms::Form<frmTransaction_UserValidation>::instance().PostOrCancel(), 0);
}

TEST_F(ValidationTest, CancellationWithoutAReasonAsksForOneAndEscGivesUp) {
  script().expectMessage(QStringLiteral("Please enter reason of cancellation!"), QStringLiteral("Notification"),
                         forms::vbCritical, forms::vbOK);
  // A reason of only blanks and line breaks counts as none. Esc after the warning gives up,
  // leaving both the user and the remarks empty.
  validate(1, QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral(" \r\n "), true);
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
  EXPECT_TRUE(g::ValidationRemarks.isEmpty());
}

TEST_F(ValidationTest, ReasonIsOptionalWhenTheHospitalDoesNotAskForIt) {
  g::IsAllowEntryOfReasonForCancellation = false;
  g::ValidationRemarks = QStringLiteral("old");
  // With the hospital's flag off, an empty reason passes, and the earlier remarks are overwritten
  // with the empty one.
  validate(1, QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral(""));
  EXPECT_EQ(g::ValidatedUserID, "1001");
  EXPECT_EQ(g::ValidationRemarks, "");
}

TEST_F(ValidationTest, EveryModeButPostingShowsTheReasonAndOnlyOneRequiresIt) {
  // Mode 1 requires a reason; -1 and 2 show the reason box without requiring it; posting (0) hides
  // it and leaves the remarks as they were before, here 'before'.
  const struct {
    qint16 mode;
    const char* reason;
    bool asked;           // "Please enter reason of cancellation!"
    const char* remarks;  // ValidationRemarks afterwards
  } cases[] = {
      {1, "", true, ""},
      {-1, "", false, ""},
      {2, "", false, ""},
      {-1, "wrong\r\nchart", false, "wrong  chart"},
      {0, "typed", false, "before"},
  };
  for (const auto& c : cases) {
    g::ValidationRemarks = QStringLiteral("before");
    auto& w = forms::Form<frmTransaction_UserValidation>::instance();
    w.setPostOrCancel(c.mode);
    bool reasonShown = false;
    int height = 0;
    script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QWidget& win) {
      auto& d = static_cast<frmTransaction_UserValidation&>(win);
      reasonShown = d.fraRemarks->isVisible();
      height = d.height();
      d.txtUserID->setText(QStringLiteral("1001"));
      d.txtAccessCode->setText(QStringLiteral("nurse"));
      d.txtRemarks->setPlainText(QString::fromLatin1(c.reason));
      forms::SendKeys(QStringLiteral("{ENTER}"), d.txtAccessCode);
      // Esc closes the dialog after the refusal, so the cases that are asked for a reason end with
      // no user.
      if (d.isVisible()) forms::SendKeys(QStringLiteral("{ESC}"), d.txtRemarks);
    });
    if (c.asked)
      script().expectMessage(QStringLiteral("Please enter reason of cancellation!"), QStringLiteral("Notification"),
                             forms::vbCritical, forms::vbOK);
    forms::ShowModal(w);
    EXPECT_EQ(reasonShown, c.mode != 0) << c.mode;
    // The heights come from the form's twip sizes: 4155 with the reason box and 2505 without it.
    EXPECT_EQ(height, forms::TwipsToPixels(c.mode != 0 ? 4155 : 2505)) << c.mode;
    EXPECT_EQ(g::ValidatedUserID, c.asked ? QString() : QStringLiteral("1001")) << c.mode;
    EXPECT_EQ(g::ValidationRemarks, QString::fromLatin1(c.remarks)) << c.mode;
    // Every mode, accepted or given up, leaves the dialog back in posting mode.
    EXPECT_EQ(w.PostOrCancel(), 0);
    EXPECT_TRUE(script().verifyDone());
  }
}

TEST_F(ValidationTest, ASecondOpeningStartsWithEmptyBoxes) {
  // A first showing that succeeds leaves text in all three boxes; the second showing must not
  // carry that text over.
  validate(1, QStringLiteral("1001"), QStringLiteral("nurse"), QStringLiteral("wrong patient"));
  ASSERT_EQ(g::ValidationRemarks, "wrong patient");
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  w.setPostOrCancel(1);
  QStringList seen;
  script().onModal(QStringLiteral("frmTransaction_UserValidation"), [&](QWidget& win) {
    auto& d = static_cast<frmTransaction_UserValidation&>(win);
    seen << d.txtUserID->text() << d.txtAccessCode->text() << d.txtRemarks->toPlainText();
    // Esc only after reading the boxes, so the emptied user below comes from this cancel.
    forms::SendKeys(QStringLiteral("{ESC}"), &win);
  });
  forms::ShowModal(w);
  EXPECT_EQ(seen, (QStringList{QString(), QString(), QString()}));
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
}

// As the nurse meets it, shown for real three times over the main window
// (not maximised, away from the screen's corner): a revocation she moved to
// the corner and typed a reason into, a posting, a revocation again. Each
// showing stands centred at its own size and starts clean with the focus in
// the user box, so nothing she types goes into another box.
TEST_F(ValidationTest, EveryShowingStandsCentredAndStartsCleanInTheUserBox) {
  const testsupport::MainWindowAwayFromTheCorner main;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // The scripted handlers are switched off so the dialog is shown for real. Each check then runs
  // from a zero timer that fires inside the modal loop.
  script().setActive(false);
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  struct Seen {
    QString focus, user, code, reason;
    int height = 0;
  };
  auto show = [&](qint16 mode, const std::function<void()>& work) {
    Seen seen;
    w.setPostOrCancel(mode);
    QTimer::singleShot(0, &w, [&] {
      // Pending events are let in first so that the dialog's showing and placing have settled
      // before it is measured and checked for centring.
      QApplication::processEvents();
      EXPECT_TRUE(testsupport::StandsCentred(w)) << "mode " << mode;
      seen = {QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), w.txtUserID->text(),
              w.txtAccessCode->text(), w.txtRemarks->toPlainText(), w.height()};
      work();
    });
    forms::ShowModal(w);
    return seen;
  };
  auto typeInto = [](QWidget* box, const QString& text) {
    box->setFocus();
    forms::SendKeys(text, box);
  };
  const Seen first = show(1, [&] {
    typeInto(w.txtUserID, QStringLiteral("1001"));
    typeInto(w.txtAccessCode, QStringLiteral("nurse"));
    typeInto(w.txtRemarks, QStringLiteral("wrong patient"));
    // The dialog is dragged to the corner of the available area before Esc, so the next two
    // showings must centre it again rather than keep this spot.
    w.move(area.topLeft());
    forms::SendKeys(QStringLiteral("{ESC}"), w.txtRemarks);
  });
  // Esc goes to whatever holds the focus, the way the nurse's key would.
  const Seen posting = show(0, [&] { forms::SendKeys(QStringLiteral("{ESC}"), QApplication::focusWidget()); });
  const Seen again = show(1, [&] { forms::SendKeys(QStringLiteral("{ESC}"), QApplication::focusWidget()); });
  script().setActive(std::nullopt);
  // All three showings must open with the focus in txtUserID and all three boxes empty, including
  // the reason box after the moved revocation.
  for (const Seen* s : {&first, &posting, &again}) {
    EXPECT_EQ(s->focus, "txtUserID");
    EXPECT_EQ(s->user + s->code + s->reason, QString());
  }
  EXPECT_LT(posting.height, first.height) << "the posting is the shorter showing";
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
}

// The sign-in that asks a reason, by keys alone, shown for real: Tab goes
// User Code, Password, OK, Reason, the remarks button and round again,
// leaving the reason as it leaves every box, and each control shows the
// focus while it has it. A tab that reaches the reason all the same (pasted
// in) is a blank in the reason saved.
TEST_F(ValidationTest, TabGoesRoundTheSignInAndEveryControlShowsTheFocus) {
  script().setActive(false);
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  // Revocation mode, so the reason box and the remarks button are in the tab order.
  w.setPostOrCancel(1);
  QStringList walked, unseen;
  QString reasonShown;
  QTimer::singleShot(0, &w, [&] {
    // If the dialog never becomes active, the keys would land elsewhere, so the test fails and
    // closes it with Esc rather than hang.
    if (!QTest::qWaitForWindowActive(&w)) {
      ADD_FAILURE() << "the sign-in is not the active window";
      forms::SendKeys(QStringLiteral("{ESC}"), &w);
      return;
    }
    const auto focus = [] { return QApplication::focusWidget(); };
    const auto at = [&] {
      QWidget* f = focus();
      walked << (f ? f->objectName() : QStringLiteral("nothing"));
      if (f && !testsupport::DrawsItsFocusFrame(*f)) unseen << f->objectName();
    };
    at();
    QTest::keyClicks(focus(), QStringLiteral("1001"));
    // The typed texts pair with the tabs: 'nurse' lands in the code box, nothing on OK, 'wrong
    // patient' in the reason box, nothing on the remarks button, and the last tab wraps back to
    // the user box.
    for (const QString& typed :
         {QStringLiteral("nurse"), QString(), QStringLiteral("wrong patient"), QString(), QString()}) {
      QTest::keyClick(focus(), Qt::Key_Tab);
      at();
      if (!typed.isEmpty()) QTest::keyClicks(focus(), typed);
    }
    // Back into the reason, where a tab comes in pasted.
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Two Shift+Tabs from the user box go back past Command1 to the reason box, where a typed Tab
    // would move on instead of entering text.
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    at();
    // A pasted tab does reach the text: the box shows 'wrong patient\tchart', and the reason saved
    // turns it into one blank.
    QApplication::clipboard()->setText(QStringLiteral("\tchart"));
    QTest::keyClick(focus(), Qt::Key_V, Qt::ControlModifier);
    reasonShown = w.txtRemarks->toPlainText();
    QTest::keyClick(focus(), Qt::Key_Backtab, Qt::ShiftModifier);
    at();
    // Shift+Tab from the reason box reaches OK, and Space presses it. If the dialog is still
    // visible afterwards, the test closes it so that it does not hang.
    QTest::keyClick(focus(), Qt::Key_Space);  // OK
    if (w.isVisible()) {
      ADD_FAILURE() << "the sign-in is still open";
      forms::SendKeys(QStringLiteral("{ESC}"), &w);
    }
  });
  forms::ShowModal(w);
  script().setActive(std::nullopt);
  EXPECT_EQ(walked, (QStringList{"txtUserID", "txtAccessCode", "cmdOK", "txtRemarks", "Command1", "txtUserID",
                                 "txtRemarks", "cmdOK"}));
  EXPECT_TRUE(unseen.isEmpty()) << "no focus shown on " << unseen.join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(reasonShown, "wrong patient\tchart");
  EXPECT_EQ(g::ValidatedUserID, "1001");
  EXPECT_EQ(g::ValidationRemarks, "wrong patient chart");
}

TEST_F(ValidationTest, RefusalsLeaveNoUser) {
  const struct {
    const char* user;
    const char* code;
  } cases[] = {{"1001", "wrong"}, {"1001", ""}, {"4001", "ward"}, {"O'Hara'; --", "x"}, {"", ""}};
  for (const auto& c : cases) {
    g::ValidatedUserID = QStringLiteral("stale");
    script().expectMessage(kUnauthorized, QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
    validate(0, QString::fromLatin1(c.user), QString::fromLatin1(c.code));
    // A refusal empties both the id and the name, including a stale id left from before.
    EXPECT_TRUE(g::ValidatedUserID.isEmpty()) << c.user;
    EXPECT_TRUE(g::ValidatedUserName.isEmpty()) << c.user;
  }
}

TEST_F(ValidationTest, AFailedServerCheckRefusesWithTheError) {
  // With the users table gone the server check fails, and its error is shown with a line asking to
  // notify IT.
  conn->Execute(QStringLiteral("DROP TABLE STATION.tbNurseUsers"));
  script().expectMessageContaining(QStringLiteral("Please notify your IT department."), QStringLiteral("Notification"),
                                   forms::vbOK);
  validate(0, QStringLiteral("1001"), QStringLiteral("nurse"));
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
}

TEST_F(ValidationTest, EscEmptiesTheUser) {
  g::ValidatedUserID = QStringLiteral("stale");
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  script().onModal(QStringLiteral("frmTransaction_UserValidation"),
                   [](QWidget& win) { forms::SendKeys(QStringLiteral("{ESC}"), &win); });
  forms::ShowModal(w);
  EXPECT_TRUE(g::ValidatedUserID.isEmpty());
}

TEST_F(ValidationTest, SupervisorApprovalComesFromASupervisor) {
  // The nurse at the keyboard lacks right 29; the supervisor who signs in holds it.
  supervise(QStringLiteral("2001"), QStringLiteral("super"));
  EXPECT_EQ(g::SupervisorUserID, "2001");
  EXPECT_EQ(g::ValidationRemarks, "Allowed ");

  // A valid user without right 29 is refused, even when the logged-in user has it.
  loginAs(QStringLiteral("2001"), QStringLiteral("super"));
  script().expectMessage(QStringLiteral("Sorry, you don't have supervisory rights."), QStringLiteral("Notification"),
                         forms::vbInformation, forms::vbOK);
  supervise(QStringLiteral("1001"), QStringLiteral("nurse"));
  EXPECT_TRUE(g::SupervisorUserID.isEmpty());
  EXPECT_TRUE(g::ValidationRemarks.isEmpty());

  script().expectMessage(kUnauthorized, QStringLiteral("Notification"), forms::vbInformation, forms::vbOK);
  // A wrong code gives the ordinary unauthorized refusal, not the supervisory one.
  supervise(QStringLiteral("2001"), QStringLiteral("wrong"));
  EXPECT_TRUE(g::SupervisorUserID.isEmpty());
}

TEST_F(ValidationTest, ACodeOutsideTheCodePageIsRefusedWhereItIsTyped) {
  startLog();
  // Each dialog: the code refused in place, nothing validated and nothing sent;
  // the user's stored code typed again is then checked as ever.
  struct Case {
    const char* dialog;
    const char* user;
    const char* code;
    QString* result;
  } cases[] = {{"frmTransaction_UserValidation", "1001", "nurse", &g::ValidatedUserID},
               {"frmSupervisorAccessCode", "2001", "super", &g::SupervisorUserID}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    clearLog();
    script().expectMessage(modEncryption::UnusableCodeMessage(), QStringLiteral("Notification"), forms::vbExclamation,
                           forms::vbOK);
    script().onModal(QLatin1String(c.dialog), [&c, this](QWidget& w) {
      auto* user = w.findChild<QLineEdit*>(QStringLiteral("txtUserID"));
      auto* code = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
      user->setText(QLatin1String(c.user));
      // A code with letters outside the code page, with blanks around it, is refused in the
      // dialog. The dialog stays open with the code box emptied, the user box kept, nothing stored
      // and no access check sent.
      code->setText(QStringLiteral(" ключ "));
      forms::SendKeys(QStringLiteral("{ENTER}"), code);
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(code->text().isEmpty());
      EXPECT_EQ(user->text(), QLatin1String(c.user));
      EXPECT_TRUE(c.result->isEmpty());
      EXPECT_TRUE(statements().filter(QStringLiteral("sp_Check_User_Department_Access")).isEmpty());
      code->setText(QLatin1String(c.code));
      forms::SendKeys(QStringLiteral("{ENTER}"), code);
    });
    if (QLatin1String(c.dialog) == QLatin1String("frmSupervisorAccessCode"))
      forms::ShowModal(forms::Form<frmSupervisorAccessCode>::instance());
    else
      forms::ShowModal(forms::Form<frmTransaction_UserValidation>::instance());
    EXPECT_EQ(*c.result, QLatin1String(c.user));
    // Only the second, valid code reaches the server, so exactly one access check is logged for
    // each dialog.
    EXPECT_EQ(statements().filter(QStringLiteral("sp_Check_User_Department_Access")).size(), 1);
  }
  // Nor does the check itself ever send such a code.
  clearLog();
  // Called directly, the check refuses such a code without sending any statement.
  EXPECT_EQ(core::CheckUserAccess(QStringLiteral("1001"), QStringLiteral("ключ")).result, core::AccessCheck::Refused);
  EXPECT_TRUE(statements().isEmpty());
}

TEST(Remarks, AddingAPickedRemark) {
  const struct {
    const char* box;
    const char* pick;
    const char* result;
  } cases[] = {
      {"", "Wrong patient", "Wrong patient"},
      {"   ", "Wrong patient", "   Wrong patient"},
      {"Duplicate", "Wrong patient", "Duplicate, Wrong patient"},
      {"Duplicate, Wrong patient", "Wrong patient", "Duplicate, Wrong patient"},
      {"Duplicate", "", "Duplicate"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::AppendRemark(QString::fromLatin1(c.box), QString::fromLatin1(c.pick)),
              QString::fromLatin1(c.result))
        << c.box << " + " << c.pick;
  }
}

TEST_F(ValidationTest, RemarksPickerFillsTheReason) {
  startLog();
  auto& w = forms::Form<frmTransaction_UserValidation>::instance();
  w.setPostOrCancel(1);
  script().onModal(QStringLiteral("frmTransaction_UserValidation"), [this](QWidget& win) {
    auto& d = static_cast<frmTransaction_UserValidation&>(win);
    EXPECT_TRUE(d.fraRemarks->isVisible());
    // The same row is picked twice through the remarks button; the remarks must hold it once, with
    // no ', ' joining a second copy.
    for (int pass = 0; pass < 2; ++pass) {
      script().onModal(QStringLiteral("frmCMRemarks"), [](QWidget& picker) {
        auto& p = static_cast<frmCMRemarks&>(picker);
        EXPECT_EQ(p.lblDoctor->text(), "List of CM Remarks");
        ASSERT_TRUE(p.mshFlexCMRemarks->isEnabled());
        p.mshFlexCMRemarks->setRow(1);
        Q_EMIT p.mshFlexCMRemarks->DblClick();
      });
      d.Command1->click();
    }
    d.txtUserID->setText(QStringLiteral("1001"));
    d.txtAccessCode->setText(QStringLiteral("nurse"));
    d.cmdOK->click();
  });
  forms::ShowModal(w);
  EXPECT_EQ(g::ValidatedUserID, "1001");
  EXPECT_FALSE(g::ValidationRemarks.isEmpty());
  EXPECT_FALSE(g::ValidationRemarks.contains(QStringLiteral(", ")));  // picked twice, added once
  // The picker fills its list with STATION..sp_Nurse_Get_CMRemarks called with 10.
  EXPECT_TRUE(statements().contains(QStringLiteral("STATION..sp_Nurse_Get_CMRemarks 10")));
}

TEST_F(ValidationTest, AnEmptyRemarksListLeavesTheBoxAsItWas) {
  conn->Execute(QStringLiteral("DELETE FROM STATION..tbNurseCMRemarks"));
  auto& picker = forms::Form<frmCMRemarks>::instance();
  script().onModal(QStringLiteral("frmCMRemarks"), [](QWidget& p) {
    // With no remarks stored the grid is disabled; clicking imgLegend closes the picker with no
    // selection.
    EXPECT_FALSE(static_cast<frmCMRemarks&>(p).mshFlexCMRemarks->isEnabled());
    static_cast<frmCMRemarks&>(p).imgLegend->click();
  });
  forms::ShowModal(picker);
  EXPECT_TRUE(picker.SelectedRemarks().isEmpty());
}

TEST_F(ValidationTest, MessageWindowTellsWhichButton) {
  for (int index : {0, 1}) {
    auto& w = forms::Form<frmMessage>::instance();
    EXPECT_EQ(w.windowTitle(), "IMPORTANT MESSAGE");
    script().onModal(QStringLiteral("frmMessage"), [index](QWidget& m) {
      auto& msg = static_cast<frmMessage&>(m);
      (index == 0 ? msg.cmdOption[0] : msg.cmdOption[1])->click();
    });
    forms::ShowModal(w);
    // MessageChoice is true for cmdOption[0] and false for cmdOption[1]; the shared instance is
    // reused for both.
    EXPECT_EQ(g::MessageChoice, index == 0);
  }
}

}  // namespace
