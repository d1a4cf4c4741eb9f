// MsgBox and the scripted interaction that answers it in tests.

#include "platform/forms/msgbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/forms/forms.h"
#include "platform/forms/script.h"
#include "platform/forms/widgets.h"

namespace {

using namespace forms;

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Script::instance().reset();
    // The failure hook captures this fixture, which is why TearDown clears it before the fixture
    // is destroyed; while set, each script failure lands in the failures list, where tests count
    // and read it.
    Script::instance().setFailureHook([this](const QString& f) { failures << f; });
  }
  void TearDown() override {
    Script::instance().setFailureHook({});
    Script::instance().reset();
    // SetAppTitle sets global state that the title tests change, so it is put back to a null title
    // for the next test.
    SetAppTitle(QString());
  }
  QStringList failures;
};

// The code under test: asks, and acts on the answer.
QString askToSave() {
  // Only an answer equal to vbYes gives "saved"; any other answer gives "kept", including the No
  // the script returns for an unscripted box.
  if (MsgBox(QStringLiteral("Save the request?"), vbYesNo | vbQuestion, QStringLiteral("Confirmation")) == vbYes)
    return QStringLiteral("saved");
  return QStringLiteral("kept");
}

TEST_F(MsgBoxTest, ScriptAnswersAYesNoQuestion) {
  auto& script = Script::instance();
  EXPECT_TRUE(script.active()) << "tests run on the offscreen platform";
  // Expectations are consumed in the order they are queued, so the first askToSave gets vbYes and
  // the second gets vbNo; the second expectation leaves out the icon and still matches a box shown
  // with vbQuestion.
  script.expectMessage(QStringLiteral("Save the request?"), QStringLiteral("Confirmation"), vbQuestion, vbYes);
  script.expectMessage(QStringLiteral("Save the request?"), QStringLiteral("Confirmation"), vbNo);
  EXPECT_EQ(askToSave(), QStringLiteral("saved"));
  EXPECT_EQ(askToSave(), QStringLiteral("kept"));
  EXPECT_TRUE(script.verifyDone());
  EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
  // messages() records each scripted box in showing order, with its full style (buttons plus icon)
  // and the answer it was given.
  ASSERT_EQ(script.messages().size(), 2);
  EXPECT_EQ(script.messages()[0].text, QStringLiteral("Save the request?"));
  EXPECT_EQ(script.messages()[0].title, QStringLiteral("Confirmation"));
  EXPECT_EQ(script.messages()[0].style, vbYesNo | vbQuestion);
  EXPECT_EQ(script.messages()[0].answer, vbYes);
  EXPECT_EQ(script.messages()[1].answer, vbNo);
}

TEST_F(MsgBoxTest, UnexpectedMessageFailsNamingItsTextAndStops) {
  // With no expectation queued, the box counts as unexpected: it adds one failure and is answered
  // No, so askToSave takes its "kept" branch.
  EXPECT_EQ(askToSave(), QStringLiteral("kept")) << "an unscripted question is answered No";
  ASSERT_EQ(failures.size(), 1);
  // The failure quotes the box's text and names its title, so the unscripted box can be found from
  // the report alone.
  EXPECT_TRUE(failures[0].contains(QStringLiteral("\"Save the request?\""))) << failures[0].toStdString();
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Confirmation")));
}

TEST_F(MsgBoxTest, UnscriptedBoxAnswersItsSafeButton) {
  struct Case {
    int style;
    int answer;
  };
  // Each unscripted style is answered with its least committal button: Cancel where there is one,
  // otherwise Abort, No or OK. The vbDefaultButton1 case shows that the default button does not
  // decide the answer.
  const Case cases[] = {
      {vbOKOnly, vbOK},
      {vbOKCancel, vbCancel},
      {vbAbortRetryIgnore, vbAbort},
      {vbYesNoCancel, vbCancel},
      {vbYesNo | vbDefaultButton1, vbNo},
      {vbRetryCancel, vbCancel},
  };
  for (const Case& c : cases) EXPECT_EQ(MsgBox(QStringLiteral("x"), c.style), c.answer) << "style " << c.style;
  // Every case is unexpected, so each one adds exactly one failure.
  EXPECT_EQ(failures.size(), int(std::size(cases)));
}

TEST_F(MsgBoxTest, WrongTextTitleOrIconFailsAndKeepsTheExpectation) {
  auto& script = Script::instance();
  script.expectMessage(QStringLiteral("Patient saved."), QStringLiteral("Notification"), vbInformation, vbOK);
  // Each of these three calls differs from the expectation in one respect: the missing full stop,
  // the title, or the icon.
  MsgBox(QStringLiteral("Patient saved"), vbInformation, QStringLiteral("Notification"));   // text
  MsgBox(QStringLiteral("Patient saved."), vbInformation, QStringLiteral("Message"));       // title
  MsgBox(QStringLiteral("Patient saved."), vbExclamation, QStringLiteral("Notification"));  // icon
  // A mismatch fails without consuming the expectation, so after the list is cleared the matching
  // call still finds it and gets vbOK with no new failure.
  EXPECT_EQ(failures.size(), 3);
  for (const QString& f : failures) EXPECT_TRUE(f.contains(QStringLiteral("expected"))) << f.toStdString();
  failures.clear();
  EXPECT_EQ(MsgBox(QStringLiteral("Patient saved."), vbInformation, QStringLiteral("Notification")), vbOK);
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_TRUE(script.verifyDone());
}

TEST_F(MsgBoxTest, ContainsExpectationAndNullTitleMatchLoosely) {
  auto& script = Script::instance();
  // The expectation matches any text containing the fragment, and its null title matches whatever
  // title the box carries, here "Notification".
  script.expectMessageContaining(QStringLiteral("already cleared"), QString(), vbOK);
  MsgBox(QStringLiteral("Patient is already cleared by (Laboratory Department)."), vbInformation,
         QStringLiteral("Notification"));
  EXPECT_TRUE(failures.isEmpty());
  EXPECT_TRUE(script.verifyDone());
}

// What stands behind a box as it comes up is looked at then, not after the answer.
TEST_F(MsgBoxTest, ALookRunsAsItsBoxComesUpAndForNoOther) {
  auto& script = Script::instance();
  QStringList seen;
  QString state = QStringLiteral("before");
  // whenShown attaches the callback to the expectation just queued; it runs while that box is up,
  // before its answer returns, so it reads state as it stands at that moment.
  script.expectMessage(QStringLiteral("Save the request?"), QStringLiteral("Confirmation"), vbYes).whenShown([&] {
    seen << QStringLiteral("first while ") + state;
  });
  script.expectMessage(QStringLiteral("Save the request?"), QStringLiteral("Confirmation"), vbNo).whenShown([&] {
    seen << QStringLiteral("second while ") + state;
  });
  EXPECT_EQ(askToSave(), QStringLiteral("saved"));
  // The state changes between the two boxes, so the second entry in seen shows that its look ran
  // at the second showing, not when it was queued.
  state = QStringLiteral("between");
  // An unexpected box consumes no expectation, so neither look runs for it, and the second look
  // stays with the second expectation.
  MsgBox(QStringLiteral("Another"), vbOKOnly, QStringLiteral("Message"));  // unexpected: no look runs for it
  EXPECT_EQ(failures.size(), 1);
  EXPECT_EQ(askToSave(), QStringLiteral("kept"));
  EXPECT_EQ(seen, (QStringList{"first while before", "second while between"}));
  EXPECT_TRUE(script.verifyDone());

  // No expectation is left queued, so whenShown has nothing to attach to and is reported as a
  // failure.
  script.whenShown([] {});
  EXPECT_EQ(failures.size(), 2) << "a look needs a box to look at";
}

TEST_F(MsgBoxTest, ScriptedAnswerTheBoxDoesNotOfferFails) {
  // vbYes is scripted for a box that offers only OK; the box still returns vbOK, and the failure
  // names the answer it could not give.
  Script::instance().expectMessage(QStringLiteral("Done."), QStringLiteral("Notification"), vbYes);
  EXPECT_EQ(MsgBox(QStringLiteral("Done."), vbOKOnly, QStringLiteral("Notification")), vbOK);
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("vbYes")));
}

TEST_F(MsgBoxTest, ExpectationsLeftUnmetFailAtVerify) {
  auto& script = Script::instance();
  script.expectMessage(QStringLiteral("First"), QStringLiteral("Message"), vbOK);
  script.expectMessage(QStringLiteral("Second"), QStringLiteral("Message"), vbOK);
  MsgBox(QStringLiteral("First"), vbOKOnly, QStringLiteral("Message"));
  // verifyDone returns false while expectations remain, and reports each one left, naming its
  // text.
  EXPECT_FALSE(script.verifyDone());
  ASSERT_EQ(failures.size(), 1);
  EXPECT_TRUE(failures[0].contains(QStringLiteral("Second")));
  EXPECT_EQ(script.pendingMessages(), 0) << "verifyDone forgets what it reported";
}

TEST_F(MsgBoxTest, BoxWithoutATitleCarriesTheApplicationsTitle) {
  // A box called without a title records the title set here.
  SetAppTitle(QStringLiteral("Nursing Station - Recovery Room 1.0.0"));
  MsgBox(QStringLiteral("Hello"));
  ASSERT_EQ(Script::instance().messages().size(), 1);
  EXPECT_EQ(Script::instance().messages()[0].title, QStringLiteral("Nursing Station - Recovery Room 1.0.0"));
  // An explicitly empty title is recorded as a null QString and is not replaced by the application
  // title.
  MsgBox(QStringLiteral("Hello"), vbOKOnly, QStringLiteral(""));
  EXPECT_EQ(Script::instance().messages()[1].title, QString()) << "an empty title given stays empty";
}

TEST_F(MsgBoxTest, WithoutAHookAnUnexpectedMessageRaisesAQtWarning) {
  // With the fixture hook cleared, the unexpected box falls back to a Qt warning, which the
  // handler below catches.
  Script::instance().setFailureHook({});
  QString warned;
  // The handler must be a captureless lambda to convert to QtMessageHandler, so it reaches the
  // local string through this static pointer.
  static QString* sink = nullptr;
  sink = &warned;
  const QtMessageHandler previous =
      qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
        if (type == QtWarningMsg) *sink = m;
      });
  MsgBox(QStringLiteral("Nobody expects this."), vbOKOnly, QStringLiteral("Message"));
  // The previous handler is restored before asserting, so later Qt output goes where it went
  // before this test.
  qInstallMessageHandler(previous);
  EXPECT_TRUE(warned.contains(QStringLiteral("Nobody expects this."))) << warned.toStdString();
}

TEST_F(MsgBoxTest, WithoutTheScriptAQuestionIsARealModalBox) {
  // setActive(false) forces real boxes even on the offscreen platform; setActive(std::nullopt)
  // afterwards hands the choice back to the script's default.
  Script::instance().setActive(false);
  QString shownText, shownTitle;
  bool yesIsDefault = false;
  // MsgBox blocks in the box's modal loop; this zero-delay timer fires inside that loop, inspects
  // the active modal widget, and clicks No to end it.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    // vbYesNo with no default-button flag is expected to make Yes the default button.
    yesIsDefault = box->defaultButton() == box->button(QMessageBox::Yes);
    box->button(QMessageBox::No)->click();
  });
  const int answer = MsgBox(QStringLiteral("Save the request?"), vbYesNo | vbQuestion, QStringLiteral("Confirmation"));
  Script::instance().setActive(std::nullopt);
  EXPECT_EQ(answer, vbNo);
  EXPECT_EQ(shownText, QStringLiteral("Save the request?"));
  EXPECT_EQ(shownTitle, QStringLiteral("Confirmation"));
  EXPECT_TRUE(yesIsDefault);
  // A real box is not recorded in messages(); only scripted boxes are.
  EXPECT_TRUE(Script::instance().messages().isEmpty());
}

// A short prompt under a long title: the box is as wide as its title needs
// in a desktop's title bar, so the title shows whole ("Confirmati..." no more).
TEST_F(MsgBoxTest, WithoutTheScriptABoxIsAsWideAsItsTitleNeeds) {
  Script::instance().setActive(false);
  SetAppTitle(QStringLiteral("Recovery Room Station"));
  // The null entry means no title is passed, so the box should carry the application title set
  // above.
  const char* const titles[] = {"Confirmation", "Notification", "Height and Weight Entry",
                                "Enter Report Date for Income Report", nullptr};
  for (const char* title : titles) {
    const QString caption = title ? QString::fromLatin1(title) : QString();
    int width = 0, need = 0;
    QString shownTitle;
    // singleShot fires only once, so a new timer is armed for each box in the loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      // TitleWidth gives the width the title needs; the shown box must be at least that wide.
      need = TitleWidth(*box);
      shownTitle = box->windowTitle();
      box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Saved."), vbInformation, caption), vbOK);
    EXPECT_EQ(shownTitle, title ? caption : QStringLiteral("Recovery Room Station"));
    EXPECT_GE(width, need) << shownTitle.toStdString();
  }
  Script::instance().setActive(std::nullopt);
  // The box made for a look, unshown, is the same box.
  const auto box = MakeMsgBox(QStringLiteral("Saved."), vbOKCancel | vbQuestion, QStringLiteral("Confirmation"));
  // show and processEvents let the box lay itself out, so its width can be compared the same way
  // as the width of a box shown by MsgBox.
  box->show();
  QApplication::processEvents();
  EXPECT_GE(box->width(), TitleWidth(*box));
  // For vbOKCancel, OK is the default button and Cancel the escape button.
  EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Ok));
  EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::Cancel));
}

TEST_F(MsgBoxTest, WithoutTheScriptAModalWindowWaitsUntilItIsClosed) {
  Script::instance().setActive(false);
  QWidget window;
  bool modalWhileShown = false;
  // ShowModal does not return until the window closes, so the check and the close run from this
  // timer inside its wait.
  QTimer::singleShot(0, [&] {
    modalWhileShown = window.isVisible() && window.isModal();
    window.close();
  });
  ShowModal(window);
  Script::instance().setActive(std::nullopt);
  EXPECT_TRUE(modalWhileShown);
  EXPECT_FALSE(window.isVisible());
  // The modality ShowModal set while the window was shown is removed once the window closes.
  EXPECT_FALSE(window.isModal()) << "the window is modeless again for its next showing";
}

}  // namespace
