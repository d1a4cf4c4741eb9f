#include "platform/forms/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>

namespace forms {

namespace {

// The platform's style with the closer spacing of the designs: layouts that
// set no margins or spacing of their own keep their controls as near as the
// designs placed them.
class StationStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    switch (metric) {
      case PM_LayoutLeftMargin:
      case PM_LayoutTopMargin:
      case PM_LayoutRightMargin:
      case PM_LayoutBottomMargin:
        return kLayoutMargin;
      case PM_LayoutHorizontalSpacing:
      case PM_LayoutVerticalSpacing:
        return kLayoutSpacing;
      default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
  }
};

}  // namespace

QFont StationFont() {
  QFont font = QApplication::font();
  // The first family installed, by name: a family the font system only
  // substitutes would hand back the platform's wider default type at a size
  // meant for a narrower one.
  const QStringList families = QFontDatabase::families();
  for (const QString& family : {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}) {
    if (!families.contains(family)) continue;
    font.setFamily(family);
    font.setPointSize(8);
    break;
  }
  return font;
}

void UseStationLook() {
  QApplication::setStyle(new StationStyle(QApplication::style()->name()));
  QApplication::setFont(StationFont());
}

}  // namespace forms
