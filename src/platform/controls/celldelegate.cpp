#include "platform/controls/celldelegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

namespace controls {

namespace {

// Wider than any cell: the line of the first layout holds the whole text.
constexpr qreal kUnbounded = 1e6;

bool singleLine(const QString& text) {
  for (const QChar c : text) {
    if (c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return false;
  }
  return true;
}

// Fusion, or a proxy over it: the station's own proxy changes only the spacing
// of layouts, not how an item view draws a cell.
bool isFusion(const QStyle& style) {
  const QStyle* s = &style;
  while (auto* proxy = qobject_cast<const QProxyStyle*>(s)) s = proxy->baseStyle();
  return qstrcmp(s->metaObject()->className(), "QFusionStyle") == 0;
}

}  // namespace

bool CellDelegate::DrawsText(const QStyleOptionViewItem& option, const QStyle& style) {
  constexpr QStyle::State placedElsewhere = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
  // Centred text the style places by its own rounding.
  const Qt::Alignment horizontal = QStyle::visualAlignment(option.direction, option.displayAlignment) &
                                   (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
  return isFusion(style) && !option.text.isEmpty() &&
         (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) && !(option.state & placedElsewhere) &&
         !(option.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration)) &&
         option.decorationPosition == QStyleOptionViewItem::Left && option.direction == Qt::LeftToRight &&
         singleLine(option.text);
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  const QStyle& style = widget ? *widget->style() : *QApplication::style();
  if (!DrawsText(opt, style)) {
    style.drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    return;
  }

  // The cell without its text: the background and the check box do not
  // depend on the text. Without a check box the background is all there is.
  const QString text = opt.text;
  opt.text.clear();
  opt.features &= ~QStyleOptionViewItem::HasDisplay;
  if (opt.features & QStyleOptionViewItem::HasCheckIndicator)
    style.drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
  else
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  // The text's room: the cell less its check box, the text as wide as it is
  // (at most the room) placed in it by the cell's alignment, less a margin each side.
  const int margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, widget) + 1;
  QRect room = opt.rect;
  if (opt.features & QStyleOptionViewItem::HasCheckIndicator)
    room.setLeft(room.left() + style.pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget) + 2 * margin);

  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));

  QTextLayout layout(text, opt.font);
  layout.setTextOption(textOption);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(kUnbounded);
  line.setPosition(QPointF(0, 0));
  const qreal natural = line.naturalTextWidth();
  const qreal height = line.height();
  const QSize textSize(qCeil(natural) + 2 * margin, qCeil(height));
  const QRect textRect = QStyle::alignedRect(opt.direction, opt.displayAlignment, textSize.boundedTo(room.size()), room)
                             .adjusted(margin, 0, -margin, 0);

  // A text wider than its room is shortened as the style shortens it, and laid out anew.
  QTextLayout shortened;
  QTextLayout* shown = &layout;
  if (natural > textRect.width()) {
    layout.endLayout();
    shortened.setText(QFontMetrics(opt.font).elidedText(text, opt.textElideMode, textRect.width()));
    shortened.setFont(opt.font);
    shortened.setTextOption(textOption);
    shortened.beginLayout();
    QTextLine shortLine = shortened.createLine();
    shortLine.setLineWidth(textRect.width());
    shortLine.setPosition(QPointF(0, 0));
    shortened.endLayout();
    shown = &shortened;
  } else {
    line.setLineWidth(textRect.width());
    layout.endLayout();
  }
  const QRect lineRect = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                             QSize(textRect.width(), int(height)), textRect);

  QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
  painter->save();
  painter->setClipRect(opt.rect);
  painter->setPen(opt.palette.color(group, QPalette::Text));
  shown->draw(painter, QPointF(textRect.left(), lineRect.top()));
  painter->restore();
}

}  // namespace controls
