#include "platform/forms/look.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QStyleOptionMenuItem>
#include <QStyleOptionViewItem>
#include <QTextEdit>
#include <QWidget>

namespace forms {

namespace {

// The platform's style with the closer spacing of the designs (layouts that
// set no margins or spacing of their own keep their controls as near as the
// designs placed them), and the menu bar's title drawn while it holds her keys.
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
  // An item view asks for the panel of a row under each cell it paints.
  // Fusion draws one only for a selected or alternate row, but works out its
  // frame colours first for whatever it is asked to draw: a list of a few
  // hundred cells on show spends as much on that as on filling the cells.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // A box she can read but not type in looks so, on the window's face as
    // on her desktop, not white as a box she types in.
    if (element == PE_PanelLineEdit && (option->state & State_ReadOnly) && (option->state & State_Enabled)) {
      if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
        QStyleOptionFrame readOnly(*frame);
        readOnly.palette.setBrush(QPalette::Base, frame->palette.brush(QPalette::Window));
        QProxyStyle::drawPrimitive(element, &readOnly, painter, widget);
        return;
      }
    }
    // A box of several lines, to type in or to read, with the focus: its
    // frame drawn as a one-line box's is with the focus. Fusion frames it as
    // a plain panel whatever holds the focus, and a box she can only read has
    // no caret to show where her keys are.
    if (element == PE_Frame && (option->state & State_HasFocus) && isTextBox(widget)) {
      QStyleOptionFrame box;
      if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option))
        box = *frame;
      else
        static_cast<QStyleOption&>(box) = *option;
      box.state |= State_Sunken;
      QProxyStyle::drawPrimitive(PE_FrameLineEdit, &box, painter, widget);
      return;
    }
    if (element == PE_PanelItemViewRow && fusion_) {
      const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
      if (item && !(item->state & (State_Selected | State_MouseOver)) &&
          !(item->features & QStyleOptionViewItem::Alternate))
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
  // While the menu bar holds her keys (a menu closed with Esc, Alt alone),
  // the title they are on is drawn as when its menu is open, as the platform
  // draws it: Fusion draws a chosen title only while its menu is open, and
  // her keys would go to a menu bar that shows nothing.
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem held = *item;
        held.state |= State_Sunken;
        QProxyStyle::drawControl(element, &held, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  // One picture of each kind, made once and handed to every window and every
  // paint. The platform's style makes a new one at each call (a frame's
  // title-bar buttons are asked for at each paint, a new frame asks for its
  // own), and the cache of pictures then keeps each under a name of its own:
  // the pictures go at the cache's bound, their names stay for good. A
  // standard picture depends on nothing of the widget or the option but the
  // way the text runs (arrows point back and forth); the style made anew (a
  // change of style) makes its own.
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const override {
    const bool rightToLeft = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
    const int key = int(which) * 2 + int(rightToLeft);
    auto made = icons_.constFind(key);
    if (made == icons_.cend()) made = icons_.insert(key, QProxyStyle::standardIcon(which, option, widget));
    return *made;
  }

 private:
  static bool isTextBox(const QWidget* widget) {
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
  }

  mutable QHash<int, QIcon> icons_;
  const bool fusion_ = qstrcmp(baseStyle()->metaObject()->className(), "QFusionStyle") == 0;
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
