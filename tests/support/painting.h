#pragma once
// Whether a list paints every pixel of its viewport, however it was
// scrolled: a viewport that paints itself opaque leaves whatever lay under a
// pixel it skips (another column's text, a window closed over it) on show.

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <vector>

namespace testsupport {

// Where the viewport of `view` (on show) keeps what lay under it when it
// is painted again: painted over two loud colours, whole and in parts (the
// strips along its edges that a scroll uncovers, a band across its middle),
// each part must show the same pixels as the whole does, whatever lay under
// them. Empty when it does; else how many pixels kept what lay under them
// and the first of them, for the failure message.
inline QString UnpaintedPixels(QAbstractItemView& view) {
  QApplication::processEvents();
  QWidget& viewport = *view.viewport();
  const QRect all = viewport.rect();
  const auto paintedOver = [&](const QColor& under, const QRegion& part) {
    QImage image(all.size(), QImage::Format_RGB32);
    image.fill(under);
    viewport.render(&image, part.boundingRect().topLeft(), part, QWidget::DrawChildren);
    return image;
  };
  const QImage whole = paintedOver(QColor(0, 255, 0), all);
  const int w = all.width(), h = all.height(), strip = 17;
  const std::pair<const char*, QRect> parts[] = {
      {"whole", all},
      {"left strip", QRect(0, 0, strip, h)},
      {"right strip", QRect(w - strip, 0, strip, h)},
      {"top strip", QRect(0, 0, w, strip)},
      {"bottom strip", QRect(0, h - strip, w, strip)},
      {"left third", QRect(0, 0, w / 3, h)},
      {"middle band", QRect(w / 4, h / 3, w / 2, h / 3)},
  };
  for (const auto& [name, part] : parts) {
    const QImage image = paintedOver(QColor(255, 0, 255), part);
    int kept = 0;
    QPoint first;
    for (int y = part.top(); y <= part.bottom(); ++y)
      for (int x = part.left(); x <= part.right(); ++x)
        if (image.pixel(x, y) != whole.pixel(x, y) && kept++ == 0) first = QPoint(x, y);
    if (kept > 0)
      return QStringLiteral("painting the %1: %2 pixels kept what lay under them, the first at %3,%4")
          .arg(QLatin1String(name))
          .arg(kept)
          .arg(first.x())
          .arg(first.y());
  }
  return QString();
}

// Her ways of scrolling a list (on show, in the active window), each from
// where the one before left it: her keys, the scroll bars' arrows clicked,
// the wheel turned up, down and sideways.
struct ScrollingWay {
  QString name;
  std::function<void()> scroll;
};
inline std::vector<ScrollingWay> ScrollingWays(QAbstractItemView& view) {
  const auto key = [&view](Qt::Key k) { return [&view, k] { QTest::keyClick(&view, k); }; };
  // The arrow at one end of a scroll bar, as her click meets it.
  const auto arrow = [](QScrollBar* bar, bool add) {
    return [bar, add] {
      const bool across = bar->orientation() == Qt::Horizontal;
      const int length = across ? bar->width() : bar->height(), thickness = across ? bar->height() : bar->width();
      const int along = add ? length - thickness / 2 : thickness / 2;
      QTest::mouseClick(bar, Qt::LeftButton, {}, across ? QPoint(along, thickness / 2) : QPoint(thickness / 2, along));
    };
  };
  const auto wheel = [&view](QPoint angle) {
    return [&view, angle] {
      QWidget* viewport = view.viewport();
      const QPointF at = viewport->rect().center();
      QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                        false);
      QApplication::sendEvent(viewport, &event);
    };
  };
  const auto lastColumn = [&view] {
    for (int i = 0, columns = view.model() ? view.model()->columnCount() : 0; i < columns; ++i) {
      const QModelIndex before = view.currentIndex();
      QTest::keyClick(&view, Qt::Key_Right);
      if (view.currentIndex() == before) break;
    }
  };
  QScrollBar* across = view.horizontalScrollBar();
  QScrollBar* down = view.verticalScrollBar();
  return {
      {QStringLiteral("Down"), key(Qt::Key_Down)},
      {QStringLiteral("End"), key(Qt::Key_End)},
      // In a list of whole lines End goes down to the last line: her Right
      // takes her along the line, to its last column.
      {QStringLiteral("Right to the last column"), lastColumn},
      {QStringLiteral("the left arrow of the scroll bar"), arrow(across, false)},
      {QStringLiteral("the left arrow again"), arrow(across, false)},
      {QStringLiteral("the right arrow"), arrow(across, true)},
      {QStringLiteral("the up arrow"), arrow(down, false)},
      {QStringLiteral("the down arrow"), arrow(down, true)},
      {QStringLiteral("the wheel up"), wheel(QPoint(0, 120))},
      {QStringLiteral("the wheel down"), wheel(QPoint(0, -120))},
      {QStringLiteral("the wheel sideways to the left"), wheel(QPoint(120, 0))},
      {QStringLiteral("the wheel sideways to the right"), wheel(QPoint(-120, 0))},
      {QStringLiteral("Home"), key(Qt::Key_Home)},
      {QStringLiteral("Right"), key(Qt::Key_Right)},
      {QStringLiteral("Page Down"), key(Qt::Key_PageDown)},
      {QStringLiteral("End again"), key(Qt::Key_End)},
      {QStringLiteral("Left"), key(Qt::Key_Left)},
  };
}

}  // namespace testsupport
