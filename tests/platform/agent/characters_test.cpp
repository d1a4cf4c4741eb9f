/*
 * Drives the Characters manager and its Character widgets through a running Qt event loop.
 * Characters loads characters under names matched without regard to case, unloads them with
 * deferred deletion, and records these calls in a log. Each Character queues Show, Play and Speak
 * requests and works through them over time: a speech waits until the animation before it ends.
 * Stop clears the queue, and Hide also silences the character. WaitFor polls conditions while
 * pumping events, and Send and DoubleClick deliver synthetic mouse events synchronously. A
 * StagedWindow gives a shown window with a child area that Characters can use instead of top-level
 * windows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <functional>
#include <memory>

#include "platform/agent/agent.h"
#include "shipped.h"

namespace {

using agenttest::Shipped;

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
  // Checks the condition before every pass and gives up once more than ms has elapsed. Each pass
  // processes events for up to 20 ms, then sleeps 5 ms, so done runs many times and may gather
  // observations along the way.
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return true;
}

void Send(QWidget* w, QEvent::Type type, QPointF local, QPointF global, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
  // Built on the stack and delivered with sendEvent, so the widget has handled it before Send
  // returns.
  QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

void DoubleClick(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
  // Aims at the horizontal middle, 40 px above the bottom edge: on the picture, below the balloon
  // and away from the transparent corners.
  const QPointF local(w->width() / 2.0, w->height() - 40.0);
  const QPointF global = w->mapToGlobal(local);
  // Press, release, double-click, release is the order Qt delivers for a real double click.
  Send(w, QEvent::MouseButtonPress, local, global, button, button);
  Send(w, QEvent::MouseButtonRelease, local, global, button, Qt::NoButton);
  Send(w, QEvent::MouseButtonDblClick, local, global, button, button);
  Send(w, QEvent::MouseButtonRelease, local, global, button, Qt::NoButton);
}

// A window on show with a place at its right for its characters to stand on.
struct StagedWindow {
  StagedWindow() {
    // A 700x500 window whose rightmost 260 px, from x = 440, form the stage. It is shown so that
    // visibility checks on the stage and its characters mean something.
    window.resize(700, 500);
    stage->setGeometry(440, 0, 260, 500);
    window.show();
  }
  QWidget window;
  // Owned by window through the parent link, so it dies with window unless a test deletes it
  // first.
  QWidget* stage = new QWidget(&window);
};

class CharactersTest : public ::testing::Test {
 protected:
  // Each test starts from a fresh Characters with both shipped characters loaded. Load throws on
  // failure, which fails the test in SetUp.
  void SetUp() override {
    agents.Load(QStringLiteral("merlin"), Shipped(QStringLiteral("merlin.acs")));
    agents.Load(QStringLiteral("genie"), Shipped(QStringLiteral("genie.acs")));
    merlin = agents.Character(QStringLiteral("merlin"));
    genie = agents.Character(QStringLiteral("genie"));
  }
  agent::Characters agents;
  agent::Character* merlin = nullptr;
  agent::Character* genie = nullptr;
};

TEST_F(CharactersTest, LoadAndUnloadByNameWithoutRegardToCase) {
  EXPECT_EQ(agents.objectName(), QStringLiteral("Agent1"));
  // Names comes back sorted ("genie" before "merlin") while Log keeps the load order.
  EXPECT_EQ(agents.Names(), (QStringList{QStringLiteral("genie"), QStringLiteral("merlin")}));
  EXPECT_EQ(agents.Character(QStringLiteral("MERLIN")), merlin);
  EXPECT_EQ(merlin->Name(), QStringLiteral("merlin"));
  EXPECT_EQ(merlin->windowTitle(), QStringLiteral("Merlin"));
  EXPECT_FALSE(merlin->Visible()) << "loading does not show a character";

  // Shutdown unloads "Genie", loaded as "genie".
  const QPointer<agent::Character> gone(genie);
  genie->Show();
  EXPECT_TRUE(agents.Unload(QStringLiteral("Genie")));
  EXPECT_FALSE(gone.isNull()) << "still usable until the event loop runs";
  EXPECT_FALSE(gone->isVisible());
  EXPECT_EQ(agents.Find(QStringLiteral("genie")), nullptr);
  // A second Unload of the same name reports false instead of throwing.
  EXPECT_FALSE(agents.Unload(QStringLiteral("genie")));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull());
  // The log records the name the character was loaded under, not the spelling passed to Unload.
  EXPECT_EQ(agents.Log(),
            (QStringList{QStringLiteral("Load merlin"), QStringLiteral("Load genie"), QStringLiteral("Unload genie")}));

  // A name can be loaded again once it is free.
  agents.Load(QStringLiteral("genie"), Shipped(QStringLiteral("genie.acs")));
  EXPECT_NE(agents.Find(QStringLiteral("genie")), nullptr);
}

TEST_F(CharactersTest, LoadErrorsAreTypedAndLeaveNothingBehind) {
  struct Case {
    const char* what;
    QString name;
    QString file;
    agent::ErrorKind kind;
  };
  // "Merlin" clashes with the loaded "merlin", and a name of spaces counts as no name. A picture
  // passed as a character file is BadFile, not MissingFile.
  const Case cases[] = {
      {"missing file", QStringLiteral("wizard"), Shipped(QStringLiteral("wizard.acs")), agent::ErrorKind::MissingFile},
      {"picture given as file", QStringLiteral("wizard"), Shipped(QStringLiteral("merlin_rest.png")),
       agent::ErrorKind::BadFile},
      {"name taken", QStringLiteral("Merlin"), Shipped(QStringLiteral("genie.acs")), agent::ErrorKind::AlreadyLoaded},
      {"no name", QStringLiteral("  "), Shipped(QStringLiteral("genie.acs")), agent::ErrorKind::BadName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      agents.Load(c.name, c.file);
      ADD_FAILURE() << "loaded";
    } catch (const agent::Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.message().toStdString();
    }
  }
  // The failed loads left the names unchanged, and the taken name did not replace merlin's file
  // with genie's.
  EXPECT_EQ(agents.Names(), (QStringList{QStringLiteral("genie"), QStringLiteral("merlin")}));
  EXPECT_EQ(agents.Character(QStringLiteral("merlin"))->File().name, QStringLiteral("Merlin"));
  try {
    // Character throws NotLoaded for an unknown name, whereas Find returns nullptr.
    agents.Character(QStringLiteral("wizard"));
    ADD_FAILURE() << "found";
  } catch (const agent::Error& e) {
    EXPECT_EQ(e.kind(), agent::ErrorKind::NotLoaded);
  }
}

TEST_F(CharactersTest, CharacterIsASmallFramelessToolWindowOnTop) {
  const Qt::WindowFlags f = merlin->windowFlags();
  EXPECT_TRUE(merlin->isWindow());
  // WindowType_Mask isolates the window type bits, so this checks the type is Tool whatever hints
  // are set.
  EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(f & Qt::FramelessWindowHint);
  EXPECT_TRUE(f & Qt::WindowDoesNotAcceptFocus);
  EXPECT_LE(merlin->width(), 120);
  EXPECT_LE(merlin->height(), 120);
  // Its shape is the figure, not the square around it.
  EXPECT_FALSE(merlin->mask().isEmpty());
  // The shipped frames are transparent at the corners, so the mask leaves (1, 1) out.
  EXPECT_FALSE(merlin->mask().contains(QPoint(1, 1)));
  // Two characters do not start on top of each other, and both start on screen.
  EXPECT_FALSE(merlin->geometry().intersects(genie->geometry()));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(merlin->geometry()));
  EXPECT_TRUE(screen.contains(genie->geometry()));
}

// Given a stage, a character is a part of the stage's window, under every
// other window: shown only when asked, kept whole on the stage, its balloon
// too, and gone with the stage should the stage's window go first.
TEST(StagedCharactersTest, ACharacterOnAStageIsPartOfTheStagesWindow) {
  // The manager lives on the heap so it can be reset after the stage, and its characters, are
  // already gone.
  StagedWindow staged;
  QWidget& window = staged.window;
  QWidget* stage = staged.stage;
  auto agents = std::make_unique<agent::Characters>();
  // SetStage comes before Load, so the character becomes a child of the stage instead of a
  // top-level window.
  agents->SetStage(stage);
  agents->Load(QStringLiteral("merlin"), Shipped(QStringLiteral("merlin.acs")));
  QPointer<agent::Character> merlin = agents->Character(QStringLiteral("merlin"));
  EXPECT_FALSE(merlin->isWindow());
  EXPECT_EQ(merlin->window(), &window);
  EXPECT_FALSE(merlin->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(merlin->Visible()) << "not before it is shown";
  EXPECT_TRUE(stage->rect().contains(merlin->geometry()));
  merlin->Show();
  merlin->Speak(QStringLiteral("You have discharge notice."));
  EXPECT_TRUE(merlin->isVisible());
  EXPECT_TRUE(stage->rect().contains(merlin->geometry())) << "the balloon as well";
  // A point far outside the stage is pulled back so the whole picture stays within the stage's
  // rectangle.
  merlin->MoveTo(QPoint(-300, 900));
  EXPECT_TRUE(stage->rect().contains(QRect(merlin->Position(), merlin->File().frameSize)));
  // A character loaded later stands on the stage too.
  agents->Load(QStringLiteral("genie"), Shipped(QStringLiteral("genie.acs")));
  EXPECT_EQ(agents->Character(QStringLiteral("genie"))->parentWidget(), stage);

  // Deleting the stage deletes its child characters. The manager must notice and forget them, so
  // resetting it afterwards deletes nothing twice.
  delete stage;
  EXPECT_TRUE(merlin.isNull());
  EXPECT_EQ(agents->Find(QStringLiteral("merlin")), nullptr);
  EXPECT_TRUE(agents->Names().isEmpty());
  agents.reset();  // nothing left to let go twice
}

// The stage is on show exactly while one of its characters is: its window
// lends it room only meanwhile, whatever shows or hides the characters.
TEST(StagedCharactersTest, TheStageIsOnShowOnlyWhileOneOfItsCharactersIs) {
  StagedWindow staged;
  QWidget* stage = staged.stage;
  agent::Characters agents;
  agents.SetStage(stage);
  // The window is shown, yet the stage is hidden until a character shows.
  EXPECT_FALSE(stage->isVisible()) << "no character yet";
  agents.Load(QStringLiteral("merlin"), Shipped(QStringLiteral("merlin.acs")));
  agents.Load(QStringLiteral("genie"), Shipped(QStringLiteral("genie.acs")));
  agent::Character* merlin = agents.Character(QStringLiteral("merlin"));
  agent::Character* genie = agents.Character(QStringLiteral("genie"));
  EXPECT_FALSE(stage->isVisible()) << "loaded, none shown";

  struct Step {
    const char* what;
    std::function<void()> act;
    bool stageShown;
  };
  // Stop leaves the stage shown. Hiding or unloading the last visible character hides it, and
  // hiding an already hidden character keeps it hidden.
  const Step steps[] = {
      {"merlin shows", [&] { merlin->Show(); }, true},
      {"genie shows too", [&] { genie->Show(); }, true},
      {"merlin hides, genie stays", [&] { merlin->Hide(); }, true},
      {"genie stops, still on show", [&] { genie->Stop(); }, true},
      {"genie hides", [&] { genie->Hide(); }, false},
      {"genie speaks again", [&] { genie->Show(); }, true},
      {"genie is let go", [&] { agents.Unload(QStringLiteral("genie")); }, false},
      {"merlin hidden once more", [&] { merlin->Hide(); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(stage->isVisible(), step.stageShown) << step.what;
  }
}

// What the discharge-notice announcement does: show, play, speak.
TEST_F(CharactersTest, AnnounceThenSpeakIsRecordedAndShown) {
  const QString text = QStringLiteral("You have discharge notice.");
  // The picture at rest, captured before anything plays, for comparison with frames drawn during
  // the animation.
  const QImage atRest = merlin->grab().toImage();
  merlin->Show();
  merlin->Play(QStringLiteral("announce"));
  merlin->Speak(text);
  // The log records each request at the moment it is made, even though the speech has not yet
  // appeared.
  EXPECT_EQ(merlin->Log(),
            (QStringList{QStringLiteral("Show"), QStringLiteral("Play announce"), QStringLiteral("Speak ") + text}));
  EXPECT_TRUE(merlin->Visible());
  EXPECT_TRUE(merlin->Playing());
  EXPECT_EQ(merlin->CurrentAnimation(), QStringLiteral("announce"));
  EXPECT_EQ(merlin->BalloonText(), QString()) << "the speech follows the animation";

  // The animation moves the picture and changes what is drawn.
  bool moved = false, redrawn = false;
  // Samples while the animation plays. Redrawn needs both a frame other than rest and an image
  // that differs from the one at rest. 3000 ms leaves room beyond the 1.5 s maximum the shipped
  // announce may last.
  ASSERT_TRUE(WaitFor(
      [&] {
        if (!merlin->Playing()) return true;
        moved = moved || !merlin->CurrentOffset().isNull();
        redrawn = redrawn || (merlin->CurrentFrame() != QStringLiteral("rest") && merlin->grab().toImage() != atRest);
        return false;
      },
      3000));
  EXPECT_TRUE(moved);
  EXPECT_TRUE(redrawn);

  // The queued speech starts as soon as the animation ends.
  ASSERT_TRUE(merlin->Speaking());
  const auto* balloon = merlin->findChild<QLabel*>(QStringLiteral("balloon"));
  ASSERT_NE(balloon, nullptr);
  EXPECT_TRUE(balloon->isVisible());
  EXPECT_EQ(balloon->text(), text);
  EXPECT_EQ(merlin->BalloonText(), text);
  // The balloon sits inside the window, above the picture, which stayed where it was.
  EXPECT_TRUE(merlin->rect().contains(balloon->geometry()));
  // QRect::bottom is inclusive, hence the + 1. The balloon's lower edge sits MaxOffset above the
  // picture, so upward offsets never overlap it. A picture at y = 500 with MaxOffset 20 puts the
  // balloon's bottom at 480.
  EXPECT_EQ(merlin->mapToGlobal(QPoint(0, 0)).y() + balloon->geometry().bottom() + 1,
            merlin->Position().y() - merlin->File().MaxOffset());
  // The window's mask grows to include the balloon, so the balloon is drawn and clickable.
  EXPECT_TRUE(merlin->mask().contains(balloon->geometry().center()));

  // After a few seconds the balloon goes and the character rests.
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(WaitFor([&] { return !merlin->Busy(); }, 8000));
  // The speech must last close to SpeechMs(text); the +100 and -500 allow timer and polling slack.
  EXPECT_GE(clock.elapsed() + 100, agent::Character::SpeechMs(text) - 500);
  EXPECT_FALSE(balloon->isVisible());
  EXPECT_EQ(merlin->CurrentFrame(), QStringLiteral("rest"));
  EXPECT_TRUE(merlin->Visible()) << "it stays until hidden";
}

// Genie's announcement is two sentences: both appear, in order, never merged.
TEST_F(CharactersTest, SpeechesFollowOneAnother) {
  const QString first = QStringLiteral("There are available patients ready to be discharge.");
  const QString second = QStringLiteral(" Double click me to view the list!");
  genie->Show();
  genie->Speak(first);
  genie->Speak(second);
  EXPECT_EQ(genie->BalloonText(), first);
  // PendingRequests counts only requests still waiting, not the speech on show.
  EXPECT_EQ(genie->PendingRequests(), 1);
  // Waits at most the first speech's length plus one second for the second speech to replace it.
  ASSERT_TRUE(WaitFor([&] { return genie->BalloonText() == second; }, agent::Character::SpeechMs(first) + 1000));
  EXPECT_EQ(genie->PendingRequests(), 0);
}

TEST_F(CharactersTest, StopEndsThisCharacterOnly) {
  merlin->Show();
  genie->Show();
  merlin->Play(QStringLiteral("announce"));
  merlin->Speak(QStringLiteral("You have discharge notice."));
  genie->Play(QStringLiteral("announce"));
  int idle = 0;
  // Connected after the requests are queued, so idle counts only what Stop causes.
  QObject::connect(merlin, &agent::Character::Idle, [&] { ++idle; });
  // Waits until the animation has left the rest frame, so Stop interrupts it midway.
  ASSERT_TRUE(WaitFor([&] { return merlin->CurrentFrame() != QStringLiteral("rest"); }, 1000));

  // Stop ends the animation, drops the queued speech, returns to rest with no offset and emits
  // Idle exactly once.
  merlin->Stop();
  EXPECT_FALSE(merlin->Busy());
  EXPECT_EQ(merlin->PendingRequests(), 0);
  EXPECT_EQ(merlin->CurrentFrame(), QStringLiteral("rest"));
  EXPECT_TRUE(merlin->CurrentOffset().isNull());
  EXPECT_EQ(idle, 1);
  EXPECT_TRUE(merlin->Visible()) << "Stop does not hide";
  EXPECT_TRUE(genie->Playing()) << "another character goes on";
  EXPECT_EQ(merlin->Log().last(), QStringLiteral("Stop"));

  // The speech that was waiting behind the animation never comes.
  ASSERT_TRUE(WaitFor([&] { return !genie->Busy(); }, 3000));
  EXPECT_EQ(merlin->BalloonText(), QString());
  EXPECT_FALSE(merlin->Busy());
}

TEST_F(CharactersTest, HideSilencesAndStopEndsSpeech) {
  genie->Show();
  genie->Speak(QStringLiteral("There are available patients ready to be discharge."));
  ASSERT_TRUE(genie->Speaking());
  genie->Stop();
  EXPECT_EQ(genie->BalloonText(), QString());
  EXPECT_TRUE(genie->Visible());
  genie->Speak(QStringLiteral("Again."));
  genie->Hide();
  EXPECT_FALSE(genie->Visible());
  EXPECT_FALSE(genie->Busy());
  EXPECT_EQ(genie->BalloonText(), QString());
  // After Show, the first Speak and Stop, the log ends with the second Speak and Hide. The Hide
  // dropped that queued speech.
  EXPECT_EQ(genie->Log().mid(3), (QStringList{QStringLiteral("Speak Again."), QStringLiteral("Hide")}));
  // Shown again, it is at rest with no balloon left over.
  genie->Show();
  EXPECT_FALSE(genie->findChild<QLabel*>(QStringLiteral("balloon"))->isVisible());
}

TEST_F(CharactersTest, NothingToSayShowsNoBalloon) {
  merlin->Show();
  // Text of only spaces shows no balloon and leaves the character idle within half a second.
  merlin->Speak(QStringLiteral("   "));
  EXPECT_EQ(merlin->BalloonText(), QString());
  ASSERT_TRUE(WaitFor([&] { return !merlin->Busy(); }, 500));
}

TEST_F(CharactersTest, UnknownAnimationIsAnErrorAndNotRecorded) {
  // An unknown animation throws before being logged or queued, while the lookup ignores case
  // ("ANNOUNCE").
  try {
    merlin->Play(QStringLiteral("dance"));
    FAIL() << "played";
  } catch (const agent::Error& e) {
    EXPECT_EQ(e.kind(), agent::ErrorKind::UnknownAnimation);
  }
  EXPECT_TRUE(merlin->Log().isEmpty());
  EXPECT_FALSE(merlin->Busy());
  merlin->Play(QStringLiteral("ANNOUNCE"));
  EXPECT_TRUE(merlin->Playing());
}

TEST_F(CharactersTest, DoubleClickDeliversTheCharactersName) {
  QStringList clicked;
  QObject::connect(&agents, &agent::Characters::DblClick, [&](const QString& name) { clicked << name; });
  merlin->Show();
  genie->Show();
  DoubleClick(genie);
  DoubleClick(merlin);
  // A right-button double click emits nothing, hence only two names.
  DoubleClick(merlin, Qt::RightButton);
  EXPECT_EQ(clicked, (QStringList{QStringLiteral("genie"), QStringLiteral("merlin")}));
}

// The handler of a double-click may let the character go (or open a modal
// window and unload it there); the character must survive its own event.
TEST_F(CharactersTest, UnloadFromOwnDoubleClick) {
  // The handler unloads the character from inside its own mouse event. Deletion waits for
  // DeferredDelete, so the widget outlives that event.
  QObject::connect(&agents, &agent::Characters::DblClick, [&](const QString& name) { agents.Unload(name); });
  const QPointer<agent::Character> g(genie);
  genie->Show();
  DoubleClick(genie);
  EXPECT_EQ(agents.Find(QStringLiteral("genie")), nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(g.isNull());
}

TEST_F(CharactersTest, DraggingMovesTheCharacter) {
  merlin->Show();
  const QPoint before = merlin->Position();
  const QPointF local(merlin->width() / 2.0, merlin->height() / 2.0);
  const QPointF global = merlin->mapToGlobal(local);
  const QPointF by(-60, -30);
  // Each event is made just before it is sent: mouse events share their point data.
  Send(merlin, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
  Send(merlin, QEvent::MouseMove, local + by / 2, global + by / 2, Qt::NoButton, Qt::LeftButton);
  // The local position stays at the halfway point while the global one moves the full distance.
  // The character must follow the global delta to end exactly by (-60, -30) from where it began.
  Send(merlin, QEvent::MouseMove, local + by / 2, global + by, Qt::NoButton, Qt::LeftButton);
  Send(merlin, QEvent::MouseButtonRelease, local + by / 2, global + by, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(merlin->Position(), before + by.toPoint());
}

// A character moved to the left edge opens its balloon to the right, so the
// text stays on the screen.
TEST_F(CharactersTest, BalloonStaysOnScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Case {
    const char* where;
    QPoint at;
  };
  // Points near the left and right screen edges. After speaking, the window with its balloon must
  // fit on screen while the picture's position stays put, so the balloon opens towards whichever
  // side has room.
  const Case cases[] = {{"left edge", QPoint(screen.left() + 10, screen.top() + 300)},
                        {"right edge", QPoint(screen.right() - 110, screen.top() + 300)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    merlin->MoveTo(c.at);
    merlin->Show();
    merlin->Speak(QStringLiteral("There are available patients ready to be discharge."));
    EXPECT_TRUE(screen.contains(merlin->geometry()));
    EXPECT_EQ(merlin->Position(), c.at);
    // Clears the speech and its balloon before the next case moves the character.
    merlin->Stop();
  }
}

}  // namespace
