// The one way a window asks for the acting user: the dialog's rounds, the
// right, the refusal and the question to try again, as the nurse meets them.

#include "core/validateduser.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "core/modGlobals.h"
#include "core/rights.h"
#include "core/validation.h"
#include "platform/forms/forms.h"
#include "platform/forms/keys.h"
#include "support/windows.h"

using testsupport::LoggedInTest;
namespace g = modGlobals;

namespace {

const QString kRefusal = QStringLiteral("Sorry, you don't have access right for Charge Slip Setting.");
const QString kQuestion = QStringLiteral("Record was not saved! \nDo you want to try again?");
const QString kNotification = QStringLiteral("Notification");
const QString kConfirmation = QStringLiteral("Confirmation");

// One showing of a dialog: the user and code typed, or no user for Esc.
struct Round {
  const char* user;
  const char* code;
};

// One message box: its text, title, icon and the nurse's answer.
struct Box {
  QString text;
  QString title;
  int icon;
  int answer;
};

class ValidatedUserTest : public LoggedInTest {
 protected:
  // Answers each showing of the dialog in turn; records the validation dialog's mode.
  void answer(const QString& dialog, const std::vector<Round>& rounds, QList<int>* modes) {
    for (const Round& r : rounds) {
      script().onModal(dialog, [r, modes](QWidget& w) {
        if (auto* v = qobject_cast<frmTransaction_UserValidation*>(&w)) modes->append(v->PostOrCancel());
        if (!r.user) {
          forms::SendKeys(QStringLiteral("{ESC}"), &w);
          return;
        }
        w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(QString::fromLatin1(r.user));
        auto* code = w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"));
        code->setText(QString::fromLatin1(r.code));
        if (auto* reason = w.findChild<QPlainTextEdit*>(QStringLiteral("txtRemarks")); reason && reason->isVisible())
          reason->setPlainText(QStringLiteral("Wrong patient"));
        forms::SendKeys(QStringLiteral("{ENTER}"), code);
      });
    }
  }
};

TEST_F(ValidatedUserTest, RoundsRightRefusalAndQuestion) {
  startLog();
  using V = core::Validation;
  const Box refusal{kRefusal, kNotification, forms::vbInformation, forms::vbOK};
  const Box yes{kQuestion, kConfirmation, forms::vbInformation, forms::vbYes};
  const Box no{kQuestion, kConfirmation, forms::vbInformation, forms::vbNo};
  const V guarded{.right = core::UserRightCode::ChargeSlipSetting,
                  .refusal = kRefusal,
                  .question = kQuestion,
                  .questionTitle = kConfirmation};
  auto with = [](V v, auto change) {
    change(v);
    return v;
  };
  const struct Case {
    const char* name;
    V how;
    std::vector<Round> rounds;
    std::vector<Box> boxes;
    std::optional<QString> result;
    QString leftUser;  // ValidatedUserID (SupervisorUserID for the supervisor) afterwards
    QList<int> modes;  // the validation dialog's mode at each showing
  } cases[] = {
      {"right held", guarded, {{"2001", "super"}}, {}, QStringLiteral("2001"), QStringLiteral("2001"), {0}},
      {"refused, then another user",
       guarded,
       {{"1001", "nurse"}, {"2001", "super"}},
       {refusal, yes},
       QStringLiteral("2001"),
       QStringLiteral("2001"),
       {0, 0}},
      {"refused, then given up", guarded, {{"1001", "nurse"}}, {refusal, no}, {}, QStringLiteral("1001"), {0}},
      {"refused user emptied",
       with(guarded, [](V& v) { v.clearRefused = true; }),
       {{"1001", "nurse"}},
       {refusal, no},
       {},
       QString(),
       {0}},
      {"cancelled, then another try",
       guarded,
       {{nullptr, nullptr}, {"2001", "super"}},
       {yes},
       QStringLiteral("2001"),
       QStringLiteral("2001"),
       {0, 0}},
      {"cancelled, then given up", guarded, {{nullptr, nullptr}}, {no}, {}, QString(), {0}},
      {"cancelled, one round only", V{}, {{nullptr, nullptr}}, {}, {}, QString(), {0}},
      {"any user, cancellation mode",
       V{.dialog = V::Cancellation},
       {{"1001", "nurse"}},
       {},
       QStringLiteral("1001"),
       QStringLiteral("1001"),
       {1}},
      {"a refused right ends without the question",
       with(guarded,
            [](V& v) {
              v.dialog = V::Cancellation;
              v.refusalEnds = true;
            }),
       {{"1001", "nurse"}},
       {refusal},
       {},
       QStringLiteral("1001"),
       {1}},
      {"silent refusal, question icon",
       V{.right = core::UserRightCode::RequestExams,
         .question = kQuestion,
         .questionIcon = forms::vbQuestion,
         .questionTitle = kConfirmation},
       {{"3001", "guest"}, {"1001", "nurse"}},
       {{kQuestion, kConfirmation, forms::vbQuestion, forms::vbYes}},
       QStringLiteral("1001"),
       QStringLiteral("1001"),
       {0, 0}},
      {"cancelled and tested as nobody",
       V{.right = core::UserRightCode::ChargeSlipSetting, .refusal = kRefusal, .testNobody = true},
       {{nullptr, nullptr}},
       {refusal},
       {},
       QString(),
       {0}},
      {"supervisor, after a cancelled round",
       V{.dialog = V::Supervisor, .question = kQuestion, .questionTitle = kConfirmation},
       {{nullptr, nullptr}, {"2001", "super"}},
       {yes},
       QStringLiteral("2001"),
       QStringLiteral("2001"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool supervisor = c.how.dialog == V::Supervisor;
    g::ValidatedUserID = QStringLiteral("stale");
    g::SupervisorUserID = QStringLiteral("stale");
    QList<int> modes;
    answer(supervisor ? QStringLiteral("frmSupervisorAccessCode") : QStringLiteral("frmTransaction_UserValidation"),
           c.rounds, &modes);
    for (const Box& b : c.boxes) script().expectMessage(b.text, b.title, b.icon, b.answer);
    clearLog();
    EXPECT_EQ(core::ValidatedUser(c.how), c.result);
    EXPECT_TRUE(script().verifyDone());
    EXPECT_EQ(supervisor ? g::SupervisorUserID : g::ValidatedUserID, c.leftUser);
    EXPECT_EQ(modes, c.modes);
    if (supervisor) EXPECT_EQ(g::ValidationRemarks, QStringLiteral("Allowed "));
    if (c.how.testNobody)
      EXPECT_TRUE(
          statements().contains(QStringLiteral("SELECT * FROM STATION..tbNurseUserRights WHERE EmployeeID = ''")))
          << statements().join(QLatin1Char('\n')).toStdString();
  }
}

// As the station calls it, one validation after another over the main window
// (not maximised, away from the screen's corner), each shown for real: a
// revocation (the taller cancellation mode, its reason typed), then a posting
// (the shorter mode: the chart's revocation, then Save in the cash
// assessment), then a revocation again, with the window system's events let
// in between as the station's questions and lists let them in. Each showing
// stands centred at the size it is shown at, however the last showing left it.
TEST_F(ValidatedUserTest, EachValidationStandsCentredAtTheSizeOfItsMode) {
  using V = core::Validation;
  const testsupport::MainWindowAwayFromTheCorner main;
  script().setActive(false);
  QStringList misplaced;
  QList<int> heights;
  for (const V::Dialog dialog : {V::Cancellation, V::Posting, V::Cancellation}) {
    auto& w = forms::Form<frmTransaction_UserValidation>::instance();
    QTimer::singleShot(0, &w, [&] {
      QApplication::processEvents();
      heights << w.height();
      if (const ::testing::AssertionResult centred = testsupport::StandsCentred(w); !centred)
        misplaced << (dialog == V::Posting ? QStringLiteral("posting: ") : QStringLiteral("revocation: ")) +
                         QString::fromStdString(centred.message());
      w.txtUserID->setText(QStringLiteral("1001"));
      w.txtAccessCode->setText(QStringLiteral("nurse"));
      if (w.txtRemarks->isVisible()) w.txtRemarks->setPlainText(QStringLiteral("Wrong patient"));
      forms::SendKeys(QStringLiteral("{ENTER}"), w.txtAccessCode);
    });
    EXPECT_EQ(core::ValidatedUser({.dialog = dialog}), QStringLiteral("1001"));
    QApplication::processEvents();
  }
  script().setActive(std::nullopt);
  EXPECT_TRUE(misplaced.isEmpty()) << misplaced.join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(heights.size(), 3);
  EXPECT_LT(heights[1], heights[0]) << "the posting is the shorter showing";
}

}  // namespace
