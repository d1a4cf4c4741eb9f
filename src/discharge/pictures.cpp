#include "discharge/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace discharge {

QPixmap OptionPicture(bool yellow, const QSize& size) {
  QPixmap picture(size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(picture.rect()).adjusted(1, 1, -1, -1);
  QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
  if (yellow) {
    fill.setColorAt(0, QColor(0xff, 0xf3, 0x9a));
    fill.setColorAt(1, QColor(0xf2, 0xc0, 0x1e));
    p.setPen(QPen(QColor(0xb0, 0x85, 0x00), 1.2));
  } else {
    fill.setColorAt(0, QColor(0x9c, 0xc3, 0xf0));
    fill.setColorAt(1, QColor(0x2f, 0x6d, 0xc0));
    p.setPen(QPen(QColor(0x1c, 0x45, 0x86), 1.2));
  }
  p.setBrush(fill);
  p.drawRoundedRect(frame, 6, 6);
  return picture;
}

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

QPixmap ExitPicture(int size) {
  QPixmap picture(size, size);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(QPen(QColor(0x8a, 0x1c, 0x0c), 1));
  p.setBrush(QColor(0xd3, 0x2f, 0x2f));
  p.drawEllipse(QRectF(1, 1, s - 2, s - 2));
  p.setPen(QPen(Qt::white, s / 8, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
  p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
  return picture;
}

}  // namespace discharge
