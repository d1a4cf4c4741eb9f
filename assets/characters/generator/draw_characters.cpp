// Draws the pictures of the assistant characters "merlin" (a wizard) and
// "genie" (a genie) with plain vector shapes, one PNG per frame, into the
// folder given as the only argument. The character files beside the pictures
// are written by hand; see src/platform/agent/FORMAT.md.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// Side in pixels of every square frame. All coordinates in the draw functions assume this 96-unit
// square, so x 48 is the vertical centre line that the mirrored genie parts are built around.
constexpr int kSide = 96;
const QColor kInk(0x2a, 0x22, 0x38);

// Flags for one frame. The defaults, all false, give the rest frame. main's table turns sparkle on
// only together with raised, so the stars surround the lifted staff or hands.
struct Pose {
  bool talk = false;     // mouth open
  bool raised = false;   // arms (or staff) up
  bool sparkle = false;  // little stars around the raised hand
};

// Round joins and caps soften the corners of every outlined path. The default width is 1.6.
QPen Outline(double width = 1.6) {
  QPen pen(kInk, width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// Walks 2*points vertices, alternating the outer and inner radius, each half a point apart. For
// example, points 5 gives 10 vertices 36° apart, and turn -π/2 puts the first tip straight up in
// y-down image space. With points 4 and turn 0, as Sparkles uses, there are 8 vertices 45° apart
// and the first tip points right.
QPainterPath Star(QPointF c, double outer, double inner, int points = 5, double turn = -M_PI / 2) {
  QPainterPath path;
  for (int i = 0; i < points * 2; ++i) {
    const double r = (i % 2 == 0) ? outer : inner;
    const double a = turn + i * M_PI / points;
    const QPointF p(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  // Joins the last inner vertex back to the first tip.
  path.closeSubpath();
  return path;
}

// A rounded limb from one point to another, outlined.
void Limb(QPainter& p, QPointF from, QPointF to, double width, const QColor& fill) {
  // The segment is stroked into a capsule of the given width. That capsule is then filled and
  // outlined by the pen, which gives the limb an ink edge. simplified() merges the stroke's
  // overlapping pieces so no seams are drawn inside.
  QPainterPath line;
  line.moveTo(from);
  line.lineTo(to);
  QPainterPathStroker stroker;
  stroker.setWidth(width);
  stroker.setCapStyle(Qt::RoundCap);
  p.setPen(Outline());
  p.setBrush(fill);
  p.drawPath(stroker.createStroke(line).simplified());
}

// A bracelet across a limb, at the fraction t of its length.
void Band(QPainter& p, QPointF from, QPointF to, double t, const QColor& fill) {
  // Covers the stretch from t to t+0.1 along the limb. For the genie's forearm (30.5,59)→(59,54)
  // with t 0.72: d is (28.5,-5), a is (51.02,55.4) and b is (53.87,54.9). The stroke width of 9 is
  // one more than the genie's 8-wide limbs, so the band overlaps their edges. Flat caps give the
  // band square ends.
  const QPointF d = to - from;
  const QPointF a = from + d * t, b = from + d * (t + 0.1);
  QPainterPath line;
  line.moveTo(a);
  line.lineTo(b);
  QPainterPathStroker stroker;
  stroker.setWidth(9);
  stroker.setCapStyle(Qt::FlatCap);
  p.setPen(Outline(1.0));
  p.setBrush(fill);
  p.drawPath(stroker.createStroke(line).simplified());
}

// Four-pointed stars alternate in size: even indices get outer radius 5.5, odd ones 4.0.
void Sparkles(QPainter& p, const QVector<QPointF>& at) {
  p.setPen(QPen(QColor(0xb8, 0x86, 0x0b), 1.0));
  p.setBrush(QColor(0xff, 0xe8, 0x5c));
  for (int i = 0; i < at.size(); ++i) p.drawPath(Star(at[i], i % 2 ? 4.0 : 5.5, 1.4, 4, 0));
}

// ------------------------------------------------------------------- wizard

void DrawMerlin(QPainter& p, const Pose& pose) {
  const QColor robe(0x3b, 0x4c, 0xc0), robeDark(0x2b, 0x37, 0x92), skin(0xf4, 0xc8, 0xa0), beard(0xf6, 0xf6, 0xf2);
  const QColor gold(0xff, 0xd4, 0x47), wood(0x8b, 0x5a, 0x2b);
  // Everything is painted back to front, so later shapes cover earlier ones. When raised, lift
  // moves the staff and orb up 12 and the hand up 18.
  const double lift = pose.raised ? 12 : 0;

  // Staff, behind the arm that holds it.
  p.setPen(Outline(1.4));
  p.setBrush(wood);
  // At rest the staff spans y 26 to 94. When raised it spans 14 to 80, shortened by 2.
  p.drawRoundedRect(QRectF(72, 26 - lift, 5, 68 - (pose.raised ? 2 : 0)), 2, 2);

  // Robe.
  QPainterPath body;
  body.moveTo(36, 50);
  body.lineTo(60, 50);
  body.cubicTo(66, 64, 72, 80, 76, 93);
  body.quadTo(48, 96, 20, 93);
  body.cubicTo(24, 80, 30, 64, 36, 50);
  // Horizontal gradient across the robe's full width, from x 20 to 76, darkening to the right.
  QLinearGradient shade(20, 0, 76, 0);
  shade.setColorAt(0, robe);
  shade.setColorAt(1, robeDark);
  p.setPen(Outline());
  p.setBrush(shade);
  p.drawPath(body);
  p.setPen(QPen(QColor(0xb8, 0x86, 0x0b), 0.8));
  p.setBrush(gold);
  p.drawPath(Star({31, 82}, 3.6, 1.5));
  p.drawPath(Star({57, 74}, 3.0, 1.2));
  p.drawPath(Star({45, 89}, 2.6, 1.1));

  // Free arm hanging at the side.
  QPainterPath sleeve;
  sleeve.moveTo(37, 53);
  sleeve.quadTo(27, 62, 24, 75);
  sleeve.lineTo(33, 77);
  sleeve.quadTo(36, 66, 41, 60);
  sleeve.closeSubpath();
  p.setPen(Outline());
  p.setBrush(robe);
  p.drawPath(sleeve);
  p.setBrush(skin);
  // Hand at the sleeve's open end, which runs from (24,75) to (33,77).
  p.drawEllipse(QPointF(28.5, 78.5), 3.8, 3.4);

  // Face, beard, nose, eyes, brows.
  p.setBrush(skin);
  // The face comes first so the beard path can cover its lower half.
  p.drawEllipse(QPointF(48, 40), 10, 10.5);
  QPainterPath chin;
  chin.moveTo(37.5, 42);
  chin.cubicTo(38, 55, 44, 64, 48, 71);
  chin.cubicTo(52, 64, 58, 55, 58.5, 42);
  chin.quadTo(48, 49, 37.5, 42);
  p.setBrush(beard);
  p.drawPath(chin);
  // Moustache halves in beard colour; the outline pen from the face is still set.
  p.drawEllipse(QPointF(44.2, 46), 4.4, 2.4);
  p.drawEllipse(QPointF(51.8, 46), 4.4, 2.4);
  // The open mouth is drawn after the moustache so it sits on top of it.
  if (pose.talk) {
    p.setBrush(QColor(0x5a, 0x20, 0x30));
    p.drawEllipse(QPointF(48, 50.5), 2.8, 2.4);
  }
  p.setBrush(QColor(0xe6, 0xa5, 0x7e));
  p.drawEllipse(QPointF(48, 43), 2.3, 2.1);
  // Pupils are drawn without an outline.
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(44, 39), 1.5, 1.7);
  p.drawEllipse(QPointF(52, 39), 1.5, 1.7);
  // Brows are drawn as thick round-capped lines in the beard's white.
  p.setPen(QPen(beard, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(41, 35.5), QPointF(46, 36));
  p.drawLine(QPointF(50, 36), QPointF(55, 35.5));

  // Hat with its moon and a star, the tip bent over.
  QPainterPath hat;
  // The hat is drawn after the face so its brim (the ellipse below) covers the top of the head.
  hat.moveTo(32, 31);
  hat.cubicTo(38, 22, 44, 10, 54, 2);
  hat.quadTo(61, 3, 62, 9);
  hat.quadTo(58, 9, 57, 11);
  hat.cubicTo(58, 18, 61, 25, 64, 31);
  hat.closeSubpath();
  p.setPen(Outline());
  p.setBrush(robe);
  p.drawPath(hat);
  p.setBrush(robeDark);
  p.drawEllipse(QPointF(48, 31.5), 19, 4.2);
  p.setPen(QPen(QColor(0xb8, 0x86, 0x0b), 0.8));
  p.setBrush(gold);
  QPainterPath moon;
  moon.addEllipse(QPointF(47, 20), 4.5, 4.5);
  QPainterPath bite;
  bite.addEllipse(QPointF(49.5, 18.5), 4, 4);
  // Crescent made by subtracting a smaller, offset circle from the moon disc.
  p.drawPath(moon.subtracted(bite));
  p.drawPath(Star({54.5, 12}, 2.6, 1.1));

  // Arm holding the staff, in front of it.
  const QPointF hand(74.5, 66 - lift * 1.5);
  QPainterPath arm;
  arm.moveTo(58, 52);
  arm.quadTo(68, 56 - lift, hand.x() - 2, hand.y() - 3);
  arm.lineTo(hand.x() + 2, hand.y() + 4);
  arm.quadTo(66, 66 - lift / 2, 55, 60);
  arm.closeSubpath();
  p.setPen(Outline());
  p.setBrush(robe);
  p.drawPath(arm);
  p.setBrush(skin);
  p.drawEllipse(hand, 4, 3.6);

  // Orb on the staff; it glows when raised.
  const QPointF orb(74.5, 23 - lift);
  // The glow is painted before the ball so the ball sits on top. Its alpha fades to 0 at radius
  // 11.
  if (pose.raised) {
    QRadialGradient glow(orb, 11);
    glow.setColorAt(0, QColor(0xc8, 0xf4, 0xff, 255));
    glow.setColorAt(0.6, QColor(0x8f, 0xe3, 0xff, 200));
    glow.setColorAt(1, QColor(0x8f, 0xe3, 0xff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(orb, 11, 11);
  }
  // Gradient centre shifted up-left, which puts the bright highlight on that side.
  QRadialGradient ball(orb + QPointF(-1.5, -1.5), 6);
  ball.setColorAt(0, QColor(0xf0, 0xfc, 0xff));
  ball.setColorAt(1, QColor(0x4a, 0xb8, 0xe8));
  p.setPen(Outline(1.3));
  p.setBrush(ball);
  p.drawEllipse(orb, 5.5, 5.5);
  if (pose.sparkle) Sparkles(p, {{62, 10}, {88, 14}, {86, 30}, {64, 26}, {82, 4}});
}

// ------------------------------------------------------------------- genie

void DrawGenie(QPainter& p, const Pose& pose) {
  const QColor skin(0x4f, 0xb3, 0xe8), skinDark(0x35, 0x8c, 0xc2), vest(0x7b, 0x2f, 0x9e), gold(0xf2, 0xc1, 0x4e);
  const QColor sash(0xd9, 0x4b, 0x4b), jewel(0x3f, 0xd1, 0x7a);

  // Smoke tail curling to the left at the bottom.
  QPainterPath tail;
  // The tail comes first so the torso, starting at y 50–66, covers its top.
  tail.moveTo(36, 64);
  tail.cubicTo(30, 74, 56, 78, 50, 86);
  tail.cubicTo(46, 92, 32, 92, 30, 86);
  tail.cubicTo(36, 90, 44, 88, 42, 84);
  tail.cubicTo(38, 78, 58, 76, 60, 64);
  tail.closeSubpath();
  // Vertical fade from skin colour at y 64 to a pale tint at y 92.
  QLinearGradient smoke(0, 64, 0, 92);
  smoke.setColorAt(0, skin);
  smoke.setColorAt(1, QColor(0xb4, 0xe2, 0xf7));
  p.setPen(Outline());
  p.setBrush(smoke);
  p.drawPath(tail);

  // Arms up, behind the body when raised.
  if (pose.raised) {
    // side -1 draws the left arm and +1 the right, mirroring every x about 48.
    for (int side : {-1, 1}) {
      QPainterPath arm;
      arm.moveTo(48 + side * 14, 50);
      arm.quadTo(48 + side * 26, 46, 48 + side * 30, 30);
      arm.lineTo(48 + side * 36, 32);
      arm.quadTo(48 + side * 32, 52, 48 + side * 16, 58);
      arm.closeSubpath();
      p.setPen(Outline());
      p.setBrush(skin);
      p.drawPath(arm);
      p.drawEllipse(QPointF(48 + side * 33.5, 27), 4.2, 4.2);
      p.setBrush(gold);
      // A bracelet just below each hand.
      p.drawRoundedRect(QRectF(48 + side * 33 - 4.5, 32, 9, 3.4), 1.5, 1.5);
    }
  }

  // Chest and open vest.
  QPainterPath torso;
  torso.moveTo(31, 50);
  torso.quadTo(48, 44, 65, 50);
  torso.quadTo(64, 60, 58, 66);
  torso.lineTo(38, 66);
  torso.quadTo(32, 60, 31, 50);
  p.setPen(Outline());
  p.setBrush(skin);
  p.drawPath(torso);
  // Vest panels mirrored about x 48 and edged in gold instead of ink.
  for (int side : {-1, 1}) {
    QPainterPath panel;
    panel.moveTo(48 + side * 17, 50);
    panel.quadTo(48 + side * 16, 60, 48 + side * 10, 66);
    panel.lineTo(48 + side * 5, 66);
    panel.quadTo(48 + side * 9, 56, 48 + side * 8, 47.5);
    panel.closeSubpath();
    p.setPen(QPen(gold, 1.4));
    p.setBrush(vest);
    p.drawPath(panel);
  }
  p.setPen(Outline());
  p.setBrush(sash);
  // The sash is drawn after the panels so it covers their lower ends.
  p.drawRoundedRect(QRectF(36.5, 63, 23, 6), 2.5, 2.5);
  p.setBrush(gold);
  p.drawEllipse(QPointF(48, 66), 2.2, 2.2);

  // Folded arms at rest: upper arms down the sides, forearms crossed over the chest.
  if (!pose.raised) {
    Limb(p, {32, 51}, {30.5, 59}, 8, skin);
    Limb(p, {64, 51}, {65.5, 59}, 8, skin);
    Limb(p, {30.5, 59}, {59, 54}, 8, skin);
    Band(p, {30.5, 59}, {59, 54}, 0.72, gold);
    Limb(p, {65.5, 59}, {37, 54}, 8, skin);
    Band(p, {65.5, 59}, {37, 54}, 0.72, gold);
  }

  // Head with pointed ears.
  p.setPen(Outline());
  p.setBrush(skin);
  for (int side : {-1, 1}) {
    QPainterPath ear;
    ear.moveTo(48 + side * 9, 31);
    ear.lineTo(48 + side * 17, 27);
    ear.lineTo(48 + side * 10, 38);
    ear.closeSubpath();
    p.drawPath(ear);
  }
  p.drawEllipse(QPointF(48, 35), 10.5, 11);

  // Eyes, brows, mouth, goatee.
  p.setBrush(Qt::white);
  p.setPen(QPen(kInk, 1.0));
  p.drawEllipse(QPointF(44, 34), 2.6, 2.0);
  p.drawEllipse(QPointF(52, 34), 2.6, 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  p.drawEllipse(QPointF(44.5, 34.2), 1.2, 1.3);
  p.drawEllipse(QPointF(52.5, 34.2), 1.2, 1.3);
  p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(41, 30.5), QPointF(46, 31.5));
  p.drawLine(QPointF(50, 31.5), QPointF(55, 30.5));
  // Talking replaces the smile line with an open mouth ellipse.
  if (pose.talk) {
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(0x5a, 0x20, 0x30));
    p.drawEllipse(QPointF(48, 40.5), 3.2, 2.4);
  } else {
    QPainterPath smile;
    smile.moveTo(43.5, 39.5);
    smile.quadTo(48, 43, 52.5, 39.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
  }
  QPainterPath goatee;
  goatee.moveTo(45.5, 44.5);
  goatee.lineTo(50.5, 44.5);
  goatee.lineTo(48, 51);
  goatee.closeSubpath();
  p.setPen(QPen(kInk, 1.0));
  p.setBrush(kInk);
  p.drawPath(goatee);

  // Turban with its jewel.
  QPainterPath turban;
  // The turban is drawn last over the head; its lower edge curves down to y 30 at both sides.
  turban.moveTo(36.5, 30);
  turban.cubicTo(34, 16, 44, 12, 48, 12);
  turban.cubicTo(52, 12, 62, 16, 59.5, 30);
  turban.quadTo(48, 25, 36.5, 30);
  p.setPen(Outline());
  p.setBrush(sash);
  p.drawPath(turban);
  p.setPen(QPen(QColor(0x9e, 0x2a, 0x2a), 1.0));
  p.drawLine(QPointF(40, 22), QPointF(56, 18));
  p.drawLine(QPointF(39, 26), QPointF(57, 22.5));
  p.setPen(Outline(1.2));
  p.setBrush(gold);
  p.drawEllipse(QPointF(48, 23), 4.2, 4.2);
  p.setBrush(jewel);
  p.drawEllipse(QPointF(48, 23), 2.4, 2.4);
  p.setBrush(gold);
  p.drawPath(Star({48, 9}, 3.2, 1.3));

  // Stars spread to both sides at the height of the raised hands (x 14.5 and 81.5, y 27).
  if (pose.sparkle) Sparkles(p, {{8, 18}, {18, 10}, {88, 18}, {78, 10}, {6, 34}, {90, 34}});
}

// Draws one frame through the given draw function and saves it as PNG into folder/file. On failure
// it prints the path to stderr and returns false.
bool Write(const QString& folder, const QString& file, void (*draw)(QPainter&, const Pose&), const Pose& pose) {
  QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
  // Transparent fill so only the character's shapes are opaque in the PNG.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p, pose);
  // Painting must end before the image is saved.
  p.end();
  const QString path = QDir(folder).filePath(file);
  if (!image.save(path, "png")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Made before the argc check because Qt strips its own options from argv and lowers argc.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    // Exit code 2 for wrong usage, unlike the 1 used for write failures.
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  struct Out {
    const char* file;
    void (*draw)(QPainter&, const Pose&);
    Pose pose;
  };
  // Eight frames, four per character, told apart only by their Pose flags.
  const Out outs[] = {
      {"merlin_rest.png", DrawMerlin, {}},
      {"merlin_talk.png", DrawMerlin, {.talk = true}},
      {"merlin_raise.png", DrawMerlin, {.raised = true}},
      {"merlin_sparkle.png", DrawMerlin, {.raised = true, .sparkle = true}},
      {"genie_rest.png", DrawGenie, {}},
      {"genie_talk.png", DrawGenie, {.talk = true}},
      {"genie_raise.png", DrawGenie, {.raised = true}},
      {"genie_sparkle.png", DrawGenie, {.raised = true, .sparkle = true}},
  };
  bool ok = true;
  // Write comes before && ok so every frame is still attempted after an earlier failure. The
  // reverse order would short-circuit the remaining writes.
  for (const Out& o : outs) ok = Write(folder, QString::fromLatin1(o.file), o.draw, o.pose) && ok;
  // Returns 1 if any frame could not be written.
  return ok ? 0 : 1;
}
