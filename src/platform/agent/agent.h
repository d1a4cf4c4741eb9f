#pragma once
// The assistant characters: small always-on-top figures that announce things
// to the nurse with a short animation and a speech balloon.
//
//   agent::Characters agents;                      // the control Agent1
//   agents.Load("merlin", dir + "/merlin.acs");
//   agent::Character* m = agents.Character("merlin");
//   m->Show(); m->Play("announce"); m->Speak("You have discharge notice.");
//
// Play and Speak are requests that a character carries out one after the
// other (the speech follows the animation); Show and Hide act at once. Names
// of characters and animations are matched without regard to case.
//
// A window that keeps a place for its characters hands it to the control
// before loading them (agents.SetStage(strip)): they then stand in that place
// as part of the window, under every other window of the program, and never
// over a control of another window. The place is on show only while one of
// its characters is: the control hides it when the last one hides (or goes)
// and shows it again when one shows, so a window that lays the place out
// beside its work gives that room back to its work meanwhile. Without a stage
// each character is a small window of its own, on top of the others.

#include <QLabel>
#include <QObject>
#include <QPainterPath>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <deque>
#include <map>
#include <memory>

#include "platform/agent/character_file.h"

namespace agent {

// The balloon a character speaks in; its objectName is "balloon".
class SpeechBalloon : public QLabel {
  Q_OBJECT
 public:
  explicit SpeechBalloon(QWidget* parent);
  // The shape (rounded box and tail toward the character) in this widget's coordinates.
  QPainterPath Outline() const;
  // The size the balloon takes for the text it holds.
  QSize BalloonSize() const;
  // Where the tail meets the bottom edge, in this widget's x coordinates.
  void setTailX(int x);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect TextRect() const;
  int tailX_ = 0;
};

// One loaded character: its picture and its balloon, either a frameless tool
// window of its own or, given a stage, a part of the stage's window.
// Everything it is asked to do is kept in Log(), in order, so tests (which run
// without a screen) can read what the nurse would have seen.
class Character : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int LanguageID READ LanguageID WRITE setLanguageID)

 public:
  // With a stage the character stands on it (see Characters::SetStage).
  Character(const QString& name, CharacterFile file, QWidget* stage = nullptr);
  ~Character() override;

  const QString& Name() const { return name_; }
  const CharacterFile& File() const { return file_; }

  void Show();
  void Hide();
  // Ends what the character is doing now and drops what it was still asked
  // to do; other characters are not touched.
  void Stop();
  // Throws Error(UnknownAnimation) when the file has no such animation.
  void Play(const QString& animation);
  void Speak(const QString& text);
  // Shown and not hidden since (on a stage: whether or not its window is on show yet).
  bool Visible() const { return !isHidden(); }

  int LanguageID() const { return languageId_; }
  void setLanguageID(int id) { languageId_ = id; }

  // Where the picture sits (its top-left corner at rest): on the screen, or
  // on the stage in the stage's coordinates, where it is kept whole.
  QPoint Position() const { return picturePos_; }
  void MoveTo(const QPoint& topLeft);

  // "Show", "Hide", "Stop", "Play <animation>", "Speak <text>", in the order asked.
  const QStringList& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  bool Busy() const { return current_ != Request::None; }
  bool Playing() const { return current_ == Request::Play; }
  bool Speaking() const { return current_ == Request::Speak; }
  QString CurrentAnimation() const { return Playing() ? currentArg_ : QString(); }
  QString BalloonText() const;
  QString CurrentFrame() const { return file_.frameNames.value(frame_); }
  QPoint CurrentOffset() const { return offset_; }
  int PendingRequests() const { return static_cast<int>(queue_.size()); }

  // How long a text stays in the balloon.
  static int SpeechMs(const QString& text);

 Q_SIGNALS:
  void DblClick(const QString& name);
  // Everything asked has been done (or stopped).
  void Idle();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  enum class Request { None, Play, Speak };
  struct Pending {
    Request kind;
    QString arg;
  };

  void Next();
  void Halt();
  void StartSteps(const QString& animation);
  void ShowStep();
  void OnStep();
  void OnSpeechDone();
  void Enqueue(Request kind, const QString& arg);
  void Relayout();
  void UpdateShape();
  // Where the character may stand: the screen's work area, or its stage.
  QRect Room() const;

  QString name_;
  CharacterFile file_;
  QVector<QPixmap> pixmaps_;
  QVector<QRegion> shapes_;  // opaque part of each frame, for the window's shape
  int pad_ = 0;
  int languageId_ = 1033;
  QStringList log_;

  std::deque<Pending> queue_;
  Request current_ = Request::None;
  QString currentArg_;
  QVector<AnimationStep> steps_;
  int step_ = 0;
  int frame_ = 0;
  QPoint offset_;

  QTimer stepTimer_;
  QTimer speechTimer_;
  SpeechBalloon* balloon_ = nullptr;
  QPoint picturePos_;
  QPoint pictureInWindow_;
  bool translucent_ = false;
  bool staged_ = false;
  QPoint dragFrom_;
  QPoint dragStartPos_;
  bool dragging_ = false;
};

// The character control of a window (Agent1): loads and unloads characters
// and passes on their double-clicks.
class Characters : public QObject {
  Q_OBJECT
 public:
  explicit Characters(QObject* parent = nullptr);
  ~Characters() override;

  // The place characters loaded from now on stand on; null: each its own
  // window. From now on the stage is on show exactly while one of its
  // characters is (Character::Visible); with none on show it is hidden at once.
  void SetStage(QWidget* stage);
  QWidget* Stage() const { return stage_; }

  // Throws Error(MissingFile/BadFile) for the file, Error(AlreadyLoaded) when
  // the name is taken, Error(BadName) for an empty name.
  void Load(const QString& name, const QString& file);
  // Hides the character and lets it go; false when no such character was loaded.
  // A pointer taken earlier stays valid until control returns to the event loop.
  bool Unload(const QString& name);
  // Throws Error(NotLoaded) for a name that is not loaded.
  ::agent::Character* Character(const QString& name) const;
  // Null for a name that is not loaded.
  ::agent::Character* Find(const QString& name) const;
  QStringList Names() const;

  // "Load <name>" and "Unload <name>", in order.
  const QStringList& Log() const { return log_; }

 Q_SIGNALS:
  void DblClick(const QString& characterName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint DefaultPosition(const QSize& picture) const;
  // Shows the stage while one of its characters is on show, hides it otherwise.
  void FitStage();

  QPointer<QWidget> stage_;
  std::map<QString, std::unique_ptr<::agent::Character>> loaded_;  // keyed by lower-case name
  QStringList log_;
};

}  // namespace agent
