// Draws the main window's background picture, "Main Menu1.jpg": a calm wash
// of colour with a few soft waves and a faint pulse line, nothing that could
// be mistaken for a control. Run through the build target mainwindow_picture
// and commit the picture it rewrites.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

QPainterPath wave(double width, double baseY, double amplitude, double period, double phase) {
  QPainterPath path;
  path.moveTo(0, baseY);
  for (double x = 0; x <= width; x += 4) path.lineTo(x, baseY + amplitude * std::sin((x / period) * 2 * M_PI + phase));
  return path;
}

QPainterPath pulse(double width, double baseY) {
  // A resting heart trace: flat, a small bump, the spike, a small bump, flat again.
  QPainterPath path;
  path.moveTo(0, baseY);
  const double beat = 260;
  for (double x0 = 0; x0 < width; x0 += beat) {
    path.lineTo(x0 + 60, baseY);
    path.quadTo(x0 + 75, baseY - 10, x0 + 90, baseY);
    path.lineTo(x0 + 104, baseY);
    path.lineTo(x0 + 112, baseY + 12);
    path.lineTo(x0 + 122, baseY - 54);
    path.lineTo(x0 + 132, baseY + 20);
    path.lineTo(x0 + 140, baseY);
    path.lineTo(x0 + 160, baseY);
    path.quadTo(x0 + 182, baseY - 16, x0 + 204, baseY);
    path.lineTo(x0 + beat, baseY);
  }
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
  const int w = 1600, h = 1000;
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);

  QLinearGradient sky(0, 0, w, h);
  sky.setColorAt(0.0, QColor(0xE9, 0xF2, 0xF5));
  sky.setColorAt(0.55, QColor(0xCF, 0xE3, 0xEA));
  sky.setColorAt(1.0, QColor(0xB4, 0xD0, 0xDB));
  p.fillRect(image.rect(), sky);

  QRadialGradient glow(w * 0.28, h * 0.30, w * 0.45);
  glow.setColorAt(0.0, QColor(255, 255, 255, 150));
  glow.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(image.rect(), glow);

  const struct {
    double baseY, amplitude, period, phase;
    QColor colour;
  } waves[] = {
      {h * 0.62, 26, 900, 0.4, QColor(0x8F, 0xB9, 0xC8, 70)},
      {h * 0.70, 34, 1150, 1.7, QColor(0x7A, 0xAB, 0xBD, 80)},
      {h * 0.79, 22, 760, 2.9, QColor(0x6C, 0x9F, 0xB2, 90)},
      {h * 0.88, 30, 1300, 4.1, QColor(0x5E, 0x92, 0xA6, 100)},
  };
  for (const auto& wv : waves) {
    QPainterPath area = wave(w, wv.baseY, wv.amplitude, wv.period, wv.phase);
    area.lineTo(w, h);
    area.lineTo(0, h);
    area.closeSubpath();
    p.fillPath(area, wv.colour);
  }

  p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 150), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(pulse(w, h * 0.45));
  p.end();

  const QString out = QDir(folder).filePath(QStringLiteral("Main Menu1.jpg"));
  if (!image.save(out, "JPG", 88)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("wrote %s\n", qPrintable(out));
  return 0;
}
