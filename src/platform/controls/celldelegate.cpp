#include "platform/controls/celldelegate.h"

#include <QApplication>
#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace controls {

namespace {

// Wider than any cell: the line of the first layout holds the whole text.
constexpr qreal kUnbounded = 1e6;

// A cell's text as drawn: the line laid out (its glyphs kept, so drawing
// does not shape the text again) and the measures that place it.
struct LaidOutText {
  QTextLayout layout;
  qreal natural = 0;  // the whole text's width, before any shortening
  qreal height = 0;
};

// What the laying out of a cell's text depends on.
struct TextKey {
  QString text;
  QFont font;
  int roomWidth;
  int margin;
  int alignment;  // the horizontal part, after the direction
  int direction;
  int elide;
  bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.font, k.roomWidth, k.margin, k.alignment, k.direction, k.elide);
}

// Runs `empty` as the application goes, before the fonts do: once for each
// application the program makes (`registered` tells whether it is set).
void emptyWithApplication(bool& registered, void (*empty)()) {
  if (registered) return;
  registered = true;
  qAddPostRoutine(empty);
}

// The texts laid out lately, shared by every grid and list: a list painted
// again (scrolled, refreshed, uncovered) or a window opened again shows the
// same texts in the same columns, and shaping them is most of the drawing.
// The oldest go first; all go before the application does, with the fonts.
QCache<TextKey, LaidOutText>& laidOutTexts() {
  static auto* cache = new QCache<TextKey, LaidOutText>(2048);
  static bool registered = false;
  emptyWithApplication(registered, [] {
    cache->clear();
    registered = false;
  });
  return *cache;
}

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

// A cell's text laid out in its room as the style lays it out: as wide as it
// is (at most the room) placed in it by the cell's alignment, less a margin
// each side, and shortened as the style shortens it when it does not fit.
LaidOutText* layOut(const QString& text, const QStyleOptionViewItem& opt, const QRect& room, int margin) {
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));

  auto* out = new LaidOutText;
  QTextLayout& layout = out->layout;
  layout.setText(text);
  layout.setFont(opt.font);
  layout.setTextOption(textOption);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(kUnbounded);
  line.setPosition(QPointF(0, 0));
  out->natural = line.naturalTextWidth();
  out->height = line.height();
  const QSize textSize(qCeil(out->natural) + 2 * margin, qCeil(out->height));
  const QRect textRect = QStyle::alignedRect(opt.direction, opt.displayAlignment, textSize.boundedTo(room.size()), room)
                             .adjusted(margin, 0, -margin, 0);
  if (out->natural <= textRect.width()) {
    line.setLineWidth(textRect.width());
    layout.endLayout();
    return out;
  }
  // Too wide: shortened, and laid out anew.
  layout.endLayout();
  layout.clearLayout();
  layout.setText(QFontMetrics(opt.font).elidedText(text, opt.textElideMode, textRect.width()));
  layout.beginLayout();
  QTextLine shortLine = layout.createLine();
  shortLine.setLineWidth(textRect.width());
  shortLine.setPosition(QPointF(0, 0));
  layout.endLayout();
  return out;
}

// One line of text laid out as the style lays out a cell's text to size it.
qreal laidOutWidth(const QString& text, const QFont& font) {
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(Qt::LeftToRight);
  QTextLayout layout(text, font);
  layout.setTextOption(textOption);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(kUnbounded);
  const qreal natural = line.naturalTextWidth();
  layout.endLayout();
  return natural;
}
}  // namespace

// What is known of one font: the widths of the texts measured lately (laying
// a text out is most of measuring it, and a list measured again, refreshed or
// fitted after a change, measures nearly the same texts), and of its Latin-1
// characters each alone.
struct CellTextWidths::Font {
  QFont font;
  QHash<QString, qreal> texts;
  std::array<qreal, 256> chars;
  explicit Font(const QFont& f) : font(f) { chars.fill(-1); }
};

CellTextWidths::Font& CellTextWidths::known(const QFont& font) {
  // Few fonts, kept for the program's life; their texts in bounds by starting afresh.
  static auto* fonts = new std::vector<std::unique_ptr<Font>>;
  static bool registered = false;
  emptyWithApplication(registered, [] {
    fonts->clear();
    registered = false;
  });
  for (const auto& f : *fonts)
    if (f->font == font) return *f;
  fonts->push_back(std::make_unique<Font>(font));
  return *fonts->back();
}

CellTextWidths::CellTextWidths(const QFont& font, const QWidget& widget)
    : font_(known(font)), usable_(isFusion(*widget.style())) {
  if (usable_) margins_ = 2 * (widget.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &widget) + 1);
}

int CellTextWidths::Width(const QString& text) const {
  if (!usable_ || !singleLine(text)) return -1;
  auto known = font_.texts.constFind(text);
  if (known == font_.texts.cend()) {
    constexpr qsizetype kMost = 100000;
    if (font_.texts.size() >= kMost) font_.texts.clear();
    known = font_.texts.insert(text, laidOutWidth(text, font_.font));
  }
  return qCeil(*known) + margins_;
}

qreal CellTextWidths::charWidth(char16_t u) const {
  // Beyond Latin-1, or a line break or tab: not known so.
  if (u >= 256 || u < 32 || (u >= 127 && u < 160)) return -1;
  qreal& w = font_.chars[u];
  if (w < 0) w = laidOutWidth(QString(QChar(u)), font_.font);
  return w;
}

int CellTextWidths::AtMost(QStringView text) const {
  if (!usable_) return -1;
  // A list's names are read character by character: the widths known are looked up in place.
  const qreal* known = font_.chars.data();
  qreal sum = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    qreal w = u < 256 ? known[u] : -1;
    if (w < 0 && (w = charWidth(u)) < 0) return -1;
    sum += w;
  }
  return qCeil(sum) + margins_;
}

int CellTextWidths::AtMost(std::span<const QStringView> places) const {
  // Laid out widths are whole 64ths of a pixel: their sums are exact in any order.
  if (!usable_) return -1;
  qreal sum = 0;
  for (const QStringView place : places) {
    qreal widest = 0;
    for (const QChar c : place) {
      const qreal w = charWidth(c.unicode());
      if (w < 0) return -1;
      widest = std::max(widest, w);
    }
    sum += widest;
  }
  return qCeil(sum) + margins_;
}

int CellDelegate::TextOnlyWidth(const QString& text, const QFont& font, const QWidget& widget) {
  return CellTextWidths(font, widget).Width(text);
}

bool CellDelegate::DrawsText(const QStyleOptionViewItem& option, const QStyle& style) {
  constexpr QStyle::State placedElsewhere = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
  // Centred text the style places by its own rounding.
  const Qt::Alignment horizontal = QStyle::visualAlignment(option.direction, option.displayAlignment) &
                                   (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
  return isFusion(style) && !option.text.isEmpty() && (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) &&
         !(option.state & placedElsewhere) &&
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
    // A cell with nothing to show, a background alone, as the style draws it under all else.
    constexpr QStyle::State marked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;
    if (opt.text.isEmpty() && isFusion(style) && !(opt.state & marked) &&
        !(opt.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)))
      style.drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    else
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

  const Qt::Alignment alignment = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
  TextKey key{text,
              opt.font,
              room.width(),
              margin,
              int(alignment & Qt::AlignHorizontal_Mask),
              int(opt.direction),
              int(opt.textElideMode)};
  QCache<TextKey, LaidOutText>& cache = laidOutTexts();
  LaidOutText* laidOut = cache.object(key);
  if (!laidOut) {
    laidOut = layOut(text, opt, room, margin);
    cache.insert(std::move(key), laidOut);
  }
  const QSize textSize(qCeil(laidOut->natural) + 2 * margin, qCeil(laidOut->height));
  const QRect textRect = QStyle::alignedRect(opt.direction, opt.displayAlignment, textSize.boundedTo(room.size()), room)
                             .adjusted(margin, 0, -margin, 0);
  const QRect lineRect = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                             QSize(textRect.width(), int(laidOut->height)), textRect);

  QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
  painter->save();
  painter->setClipRect(opt.rect);
  painter->setPen(opt.palette.color(group, QPalette::Text));
  laidOut->layout.draw(painter, QPointF(textRect.left(), lineRect.top()));
  painter->restore();
}

}  // namespace controls
