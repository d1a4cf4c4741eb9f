/*
 * Converts &HBBGGRR colours, system colour constants, twips and control-array names to their Qt
 * forms and back.
 */
#include "platform/forms/vb.h"

#include <QApplication>
#include <QPalette>
#include <cmath>

namespace forms {

QColor VbColor(quint32 bgr) {
  // The high bit marks a system colour, read from the current application palette; unlisted
  // constants fall back to the Window colour.
  if (bgr & 0x80000000u) {
    const QPalette palette = QApplication::palette();
    switch (bgr) {
      case vbWindowBackground:
        return palette.color(QPalette::Base);
      case vbWindowFrame:
      case vbButtonShadow:
        return palette.color(QPalette::Dark);
      case vbMenuText:
      case vbWindowText:
        return palette.color(QPalette::Text);
      case vbHighlight:
        return palette.color(QPalette::Highlight);
      case vbHighlightText:
        return palette.color(QPalette::HighlightedText);
      case vbButtonFace:
        return palette.color(QPalette::Button);
      case vbGrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
      case vbButtonText:
        return palette.color(QPalette::ButtonText);
      case vbInfoText:
        return palette.color(QPalette::ToolTipText);
      case vbInfoBackground:
        return palette.color(QPalette::ToolTipBase);
      default:
        return palette.color(QPalette::Window);
    }
  }
  // Red is the low byte: 0x0000FF gives QColor(255, 0, 0), 0xFF0000 gives blue.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

quint32 ToVbColor(const QColor& color) {
  // toRgb converts colours of any spec first; alpha is dropped.
  const QColor rgb = color.toRgb();
  return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

// Rounds halves away from zero: 22.5 twips is 1.5 pixels, giving 2.
int TwipsToPixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QString ControlName(const QString& base, int index) { return base + QLatin1Char('_') + QString::number(index); }

}  // namespace forms
