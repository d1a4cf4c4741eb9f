#include "platform/agent/agent.h"

#include <QApplication>
#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QScreen>
#include <algorithm>

namespace agent {

namespace {

// Ink of the pictures' outlines. Where the window cannot be see-through, its
// shape is cut from the pictures and this colour fills the anti-aliased edge,
// so the edge blends into the outline rather than into a stray background.
const QColor kInk(0x2a, 0x22, 0x38);
const QColor kPaper(0xff, 0xfd, 0xe8);

constexpr int kBalloonPad = 10;
constexpr int kBalloonRadius = 10;
constexpr int kTailHeight = 14;
constexpr int kTailHalf = 8;
constexpr int kBalloonTextWidth = 220;
constexpr int kBalloonMinWidth = 90;
constexpr int kScreenMargin = 24;

// A character that is asked faster than it can act (a watch ticking while it
// still speaks) keeps only the latest requests.
constexpr std::size_t kMaxPending = 32;

// Platforms whose windows are always composited; elsewhere (plain X11) a
// translucent window shows black where it should be clear.
bool ComposedPlatform() {
  const QString p = QGuiApplication::platformName();
  return p.startsWith(QLatin1String("wayland")) || p == QLatin1String("windows") || p == QLatin1String("cocoa");
}

}  // namespace

// ---------------------------------------------------------------- SpeechBalloon

SpeechBalloon::SpeechBalloon(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("balloon"));
  setWordWrap(true);
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

QRect SpeechBalloon::TextRect() const {
  return QRect(kBalloonPad, kBalloonPad, width() - 2 * kBalloonPad, height() - 2 * kBalloonPad - kTailHeight);
}

QSize SpeechBalloon::BalloonSize() const {
  const QFontMetrics fm(font());
  const QRect r = fm.boundingRect(QRect(0, 0, kBalloonTextWidth, 100000), Qt::TextWordWrap, text());
  return QSize(std::max(kBalloonMinWidth, r.width() + 2 * kBalloonPad + 2), r.height() + 2 * kBalloonPad + kTailHeight);
}

void SpeechBalloon::setTailX(int x) {
  tailX_ = x;
  update();
}

QPainterPath SpeechBalloon::Outline() const {
  const QRectF box(1, 1, width() - 2, height() - 2 - kTailHeight);
  QPainterPath body;
  body.addRoundedRect(box, kBalloonRadius, kBalloonRadius);
  const double lo = kBalloonRadius + kTailHalf;
  const double hi = std::max(lo, box.right() - kBalloonRadius - kTailHalf);
  const double x = std::clamp<double>(tailX_, lo, hi);
  QPainterPath tail;
  tail.moveTo(x - kTailHalf, box.bottom() - 2);
  tail.lineTo(x + kTailHalf / 2.0, height() - 1);
  tail.lineTo(x + kTailHalf, box.bottom() - 2);
  tail.closeSubpath();
  return body.united(tail);
}

void SpeechBalloon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1.5));
  p.setBrush(kPaper);
  p.drawPath(Outline());
  p.setPen(Qt::black);
  p.drawText(TextRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
}

// ---------------------------------------------------------------- Character

Character::Character(const QString& name, CharacterFile file, QWidget* stage)
    : QWidget(stage,
              stage ? Qt::WindowFlags()
                    : Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      name_(name),
      file_(std::move(file)) {
  setObjectName(name);
  setWindowTitle(file_.name);
  staged_ = stage != nullptr;
  if (staged_) {
    // Part of the stage's window: it comes on show only when asked to, and
    // the stage's own face shows around the figure.
    hide();
  } else {
    // The nurse may be typing when a character pops up; it must not take the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    translucent_ = ComposedPlatform();
    if (translucent_) setAttribute(Qt::WA_TranslucentBackground);
  }

  for (const QImage& image : file_.frames) {
    pixmaps_.append(QPixmap::fromImage(image));
    shapes_.append(QRegion(QBitmap::fromImage(image.createAlphaMask())));
  }
  pad_ = file_.MaxOffset();

  balloon_ = new SpeechBalloon(this);
  balloon_->hide();

  stepTimer_.setSingleShot(true);
  speechTimer_.setSingleShot(true);
  connect(&stepTimer_, &QTimer::timeout, this, &Character::OnStep);
  connect(&speechTimer_, &QTimer::timeout, this, &Character::OnSpeechDone);
  Relayout();
}

Character::~Character() = default;

void Character::Show() {
  log_ << QStringLiteral("Show");
  if (!isVisible()) {
    Relayout();
    show();
  }
  raise();
}

void Character::Hide() {
  log_ << QStringLiteral("Hide");
  Halt();
  hide();
}

void Character::Stop() {
  log_ << QStringLiteral("Stop");
  Halt();
}

void Character::Play(const QString& animation) {
  if (!file_.HasAnimation(animation))
    throw Error(ErrorKind::UnknownAnimation, QStringLiteral("Character %1 has no animation %2").arg(name_, animation),
                file_.path);
  log_ << QStringLiteral("Play ") + animation;
  Enqueue(Request::Play, animation);
}

void Character::Speak(const QString& text) {
  log_ << QStringLiteral("Speak ") + text;
  Enqueue(Request::Speak, text);
}

QString Character::BalloonText() const { return balloon_->isHidden() ? QString() : balloon_->text(); }

int Character::SpeechMs(const QString& text) {
  return std::clamp(1500 + 60 * static_cast<int>(text.size()), 2500, 12000);
}

void Character::MoveTo(const QPoint& topLeft) {
  picturePos_ = topLeft;
  const QRect room = Room();
  if (staged_ && room.width() >= file_.frameSize.width() && room.height() >= file_.frameSize.height()) {
    // On a stage the figure stays whole: nothing of it goes where the stage's window does not show it.
    picturePos_.setX(std::clamp(picturePos_.x(), room.left(), room.right() + 1 - file_.frameSize.width()));
    picturePos_.setY(std::clamp(picturePos_.y(), room.top(), room.bottom() + 1 - file_.frameSize.height()));
  }
  Relayout();
}

QRect Character::Room() const {
  if (staged_) return parentWidget() ? parentWidget()->rect() : QRect();
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect();
}

void Character::Enqueue(Request kind, const QString& arg) {
  if (queue_.size() >= kMaxPending) queue_.pop_front();
  queue_.push_back({kind, arg});
  if (current_ == Request::None) Next();
}

void Character::Next() {
  stepTimer_.stop();
  speechTimer_.stop();
  if (queue_.empty()) {
    Halt();
    return;
  }
  const Pending p = queue_.front();
  queue_.pop_front();
  current_ = p.kind;
  currentArg_ = p.arg;
  if (p.kind == Request::Play) {
    balloon_->hide();
    Relayout();
    StartSteps(p.arg);
    return;
  }
  if (p.arg.trimmed().isEmpty()) {
    // Nothing to say: no empty balloon, just move on.
    balloon_->hide();
    speechTimer_.start(0);
    return;
  }
  balloon_->setText(p.arg);
  balloon_->show();
  Relayout();
  if (file_.HasAnimation(QStringLiteral("speak"))) {
    StartSteps(QStringLiteral("speak"));
  } else {
    steps_.clear();
    frame_ = 0;
    offset_ = {};
    UpdateShape();
  }
  speechTimer_.start(SpeechMs(p.arg));
}

void Character::Halt() {
  const bool wasBusy = current_ != Request::None;
  queue_.clear();
  stepTimer_.stop();
  speechTimer_.stop();
  current_ = Request::None;
  currentArg_.clear();
  steps_.clear();
  step_ = 0;
  frame_ = 0;
  offset_ = {};
  balloon_->hide();
  Relayout();
  if (wasBusy) Q_EMIT Idle();
}

void Character::StartSteps(const QString& animation) {
  steps_ = file_.animations.value(animation.toLower());
  step_ = 0;
  ShowStep();
}

void Character::ShowStep() {
  const AnimationStep& s = steps_[step_];
  frame_ = s.frame;
  offset_ = s.offset;
  UpdateShape();
  stepTimer_.start(s.durationMs);
}

void Character::OnStep() {
  if (++step_ >= steps_.size()) {
    if (current_ != Request::Speak) {
      Next();
      return;
    }
    step_ = 0;  // the speaking animation runs as long as the balloon stays
  }
  ShowStep();
}

void Character::OnSpeechDone() { Next(); }

void Character::Relayout() {
  const QSize area = file_.frameSize + QSize(2 * pad_, 2 * pad_);
  const QRect picture(picturePos_ - QPoint(pad_, pad_), area);
  QRect window = picture;
  QRect balloon;
  if (!balloon_->isHidden()) {
    const QSize b = balloon_->BalloonSize();
    // Above the picture, reaching toward the middle of the screen (or stage) so it stays on it.
    const QRect avail = Room();
    const bool leftward = avail.isNull() || picture.right() + 1 - b.width() >= avail.left();
    int x = leftward ? picture.right() + 1 - b.width() : picture.left();
    // On a stage the balloon stays on it, even where it then reaches past the picture on both sides.
    if (staged_ && avail.width() >= b.width()) x = std::clamp(x, avail.left(), avail.right() + 1 - b.width());
    balloon = QRect(QPoint(x, picture.top() - b.height()), b);
    window = window.united(balloon);
  }
  setGeometry(window);
  pictureInWindow_ = picture.topLeft() - window.topLeft() + QPoint(pad_, pad_);
  if (balloon.isValid()) {
    balloon_->setGeometry(balloon.translated(-window.topLeft()));
    balloon_->setTailX(picture.center().x() - balloon.left());
  }
  UpdateShape();
}

void Character::UpdateShape() {
  QRegion shape;
  if (frame_ >= 0 && frame_ < shapes_.size()) shape = shapes_[frame_].translated(pictureInWindow_ + offset_);
  if (!balloon_->isHidden()) {
    QPainterPathStroker edge;
    edge.setWidth(3);
    const QPainterPath outline = balloon_->Outline();
    const QPainterPath full = edge.createStroke(outline).united(outline);
    shape += QRegion(full.toFillPolygon().toPolygon()).translated(balloon_->pos());
  }
  setMask(shape);
  update();
}

void Character::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (staged_) {
    // The stage's face is already drawn beneath.
  } else if (translucent_) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  } else {
    p.fillRect(rect(), kInk);
  }
  if (frame_ >= 0 && frame_ < pixmaps_.size()) p.drawPixmap(pictureInWindow_ + offset_, pixmaps_[frame_]);
}

void Character::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragFrom_ = event->globalPosition().toPoint();
  dragStartPos_ = picturePos_;
  dragging_ = false;
}

void Character::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
  const QPoint delta = event->globalPosition().toPoint() - dragFrom_;
  if (!dragging_ && delta.manhattanLength() < QApplication::startDragDistance()) return;
  dragging_ = true;
  MoveTo(dragStartPos_ + delta);
}

void Character::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void Character::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  Q_EMIT DblClick(name_);
}

// ---------------------------------------------------------------- Characters

Characters::Characters(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("Agent1")); }

void Characters::SetStage(QWidget* stage) {
  stage_ = stage;
  FitStage();
}

void Characters::FitStage() {
  if (!stage_) return;
  const bool anyShown = std::any_of(loaded_.begin(), loaded_.end(), [this](const auto& entry) {
    return entry.second->parentWidget() == stage_ && entry.second->Visible();
  });
  if (stage_->isHidden() == anyShown) stage_->setVisible(anyShown);
}

bool Characters::eventFilter(QObject* watched, QEvent* event) {
  // A character on the stage shown or hidden, whatever asked it (Show, Hide, Unload).
  if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) FitStage();
  return QObject::eventFilter(watched, event);
}

Characters::~Characters() {
  for (auto& [key, c] : loaded_) {
    c->disconnect(this);
    c->removeEventFilter(this);
  }
  loaded_.clear();
}

void Characters::Load(const QString& name, const QString& file) {
  if (name.trimmed().isEmpty()) throw Error(ErrorKind::BadName, QStringLiteral("A character needs a name"), file);
  const QString key = name.toLower();
  if (loaded_.count(key) != 0)
    throw Error(ErrorKind::AlreadyLoaded, QStringLiteral("Character %1 is already loaded").arg(name), file);
  auto c = std::make_unique<::agent::Character>(name, ReadCharacterFile(file), stage_);
  c->MoveTo(DefaultPosition(c->File().frameSize));
  connect(c.get(), &::agent::Character::DblClick, this, &Characters::DblClick);
  if (stage_) c->installEventFilter(this);
  // A character on a stage goes with the stage's window, should that go first.
  connect(c.get(), &QObject::destroyed, this, [this, key](QObject* gone) {
    const auto it = loaded_.find(key);
    if (it == loaded_.end() || it->second.get() != gone) return;
    (void)it->second.release();
    loaded_.erase(it);
  });
  loaded_.emplace(key, std::move(c));
  log_ << QStringLiteral("Load ") + name;
}

bool Characters::Unload(const QString& name) {
  const auto it = loaded_.find(name.toLower());
  if (it == loaded_.end()) return false;
  ::agent::Character* c = it->second.release();
  loaded_.erase(it);
  log_ << QStringLiteral("Unload ") + c->Name();
  c->disconnect(this);
  c->Hide();
  // Unload may be called from the character's own double-click; it goes once that returns.
  c->deleteLater();
  return true;
}

::agent::Character* Characters::Find(const QString& name) const {
  const auto it = loaded_.find(name.toLower());
  return it == loaded_.end() ? nullptr : it->second.get();
}

::agent::Character* Characters::Character(const QString& name) const {
  ::agent::Character* c = Find(name);
  if (!c) throw Error(ErrorKind::NotLoaded, QStringLiteral("Character %1 is not loaded").arg(name));
  return c;
}

QStringList Characters::Names() const {
  QStringList names;
  for (const auto& [key, c] : loaded_) names << c->Name();
  return names;
}

QPoint Characters::DefaultPosition(const QSize& picture) const {
  // Bottom right of the screen (or stage), each further character to the left of the last.
  const QScreen* s = QGuiApplication::primaryScreen();
  const QRect avail = stage_ ? stage_->rect() : s ? s->availableGeometry() : QRect(0, 0, 800, 600);
  const int index = static_cast<int>(loaded_.size());
  const int x = avail.right() + 1 - kScreenMargin - picture.width() - index * (picture.width() + kScreenMargin);
  const int y = avail.bottom() + 1 - kScreenMargin - picture.height();
  return QPoint(std::max(avail.left(), x), std::max(avail.top(), y));
}

}  // namespace agent
