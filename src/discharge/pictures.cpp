/*
 * Supplies the discharge windows' pictures. The option and exit pictures come straight from
 * platform/controls, and PatientPicture paints a simple figure on a transparent square.
 */
#include "discharge/pictures.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/controls/pictures.h"

namespace discharge {

QPixmap OptionPicture(bool yellow, const QSize& size) { return controls::ButtonPicture(yellow, size); }

// Paints a rounded body starting at 56% of the height and running past the bottom edge, where it
// is cut off, then a head circle 40% of the side across, drawn over the body. For size 32, the
// head spans 12.8 pixels from (9.6, 3.84).
QPixmap PatientPicture(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2f, 0x6d, 0xc0));
  QPainterPath shoulders;
  shoulders.addRoundedRect(QRectF(s * 0.14, s * 0.56, s * 0.72, s * 0.5), s * 0.24, s * 0.24);
  p.drawPath(shoulders);
  p.setBrush(QColor(0xf1, 0xc2, 0x9a));
  p.drawEllipse(QRectF(s * 0.3, s * 0.12, s * 0.4, s * 0.4));
  return picture;
}

QPixmap ExitPicture(int size) { return controls::ExitPicture(size); }

}  // namespace discharge
