#include "platform/controls/celldelegate.h"

#include <QApplication>
#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QProxyStyle>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/controls/withapplication.h"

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
  // The line's glyphs placed, drawn as they stand where the font has no
  // lines of its own (underline and the like) for the layout to draw; empty
  // where the layout draws them.
  QList<QGlyphRun> runs;
  // Where the glyphs' ink lies, a pixel more each side for the smoothing of
  // their edges: a text whose ink lies inside its cell needs no clipping.
  QRectF ink;
};

// The glyph runs of a line laid out, and where they ink, for drawing them straight.
void keepGlyphRuns(LaidOutText& out, const QFont& font) {
  if (font.underline() || font.overline() || font.strikeOut()) return;
  out.runs = out.layout.glyphRuns();
  // Each glyph's own box: a run's bounding rectangle is the line's, which
  // italic or overhanging letters and tall accents may ink beyond.
  for (const QGlyphRun& run : std::as_const(out.runs)) {
    const QRawFont font = run.rawFont();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
      const QRectF box = font.boundingRect(glyphs[i]);
      if (!box.isEmpty()) out.ink |= box.translated(positions[i]);
    }
  }
  out.ink.adjust(-1, -1, 1, 1);
}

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

// The texts laid out lately, shared by every grid and list: a list painted
// again (scrolled, refreshed, uncovered) or a window opened again shows the
// same texts in the same columns, and shaping them is most of the drawing.
// The oldest go first; all go before the application does, with the fonts.
QCache<TextKey, LaidOutText>& laidOutTexts() {
  static auto* cache = new QCache<TextKey, LaidOutText>(2048);
  static bool registered = false;
  detail::EmptyWithApplication(registered, [] {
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

// What a cell's text is drawn in: the rest (the cell's place, direction,
// shortening and state) is the cell's option's.
struct CellText {
  const QFont& font;
  Qt::Alignment alignment;
  QColor colour;
};

// A cell's text laid out in its room as the style lays it out: as wide as it
// is (at most the room) placed in it by the cell's alignment, less a margin
// each side, and shortened as the style shortens it when it does not fit.
LaidOutText* layOut(const QString& text, const CellText& cell, const QStyleOptionViewItem& opt, const QRect& room,
                    int margin) {
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, cell.alignment));

  auto* out = new LaidOutText;
  QTextLayout& layout = out->layout;
  layout.setText(text);
  layout.setFont(cell.font);
  layout.setTextOption(textOption);
  layout.setCacheEnabled(true);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(kUnbounded);
  line.setPosition(QPointF(0, 0));
  out->natural = line.naturalTextWidth();
  out->height = line.height();
  const QSize textSize(qCeil(out->natural) + 2 * margin, qCeil(out->height));
  const QRect textRect = QStyle::alignedRect(opt.direction, cell.alignment, textSize.boundedTo(room.size()), room)
                             .adjusted(margin, 0, -margin, 0);
  if (out->natural <= textRect.width()) {
    line.setLineWidth(textRect.width());
    layout.endLayout();
    keepGlyphRuns(*out, cell.font);
    return out;
  }
  // Too wide: shortened, and laid out anew.
  layout.endLayout();
  layout.clearLayout();
  layout.setText(QFontMetrics(cell.font).elidedText(text, opt.textElideMode, textRect.width()));
  layout.beginLayout();
  QTextLine shortLine = layout.createLine();
  shortLine.setLineWidth(textRect.width());
  shortLine.setPosition(QPointF(0, 0));
  layout.endLayout();
  keepGlyphRuns(*out, cell.font);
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
  // The same in 64ths of a pixel, the unit widths are laid out in; -1 until
  // known, -2 for a width that is no whole number of them.
  std::array<qint32, 256> chars64;
  // The widest of the Latin-1 characters AtMost adds up; -1 until known.
  qreal widestChar = -1;
  explicit Font(const QFont& f) : font(f) {
    chars.fill(-1);
    chars64.fill(-1);
  }
};

CellTextWidths::Font& CellTextWidths::known(const QFont& font) {
  // Few fonts, kept for the program's life; their texts in bounds by starting afresh.
  static auto* fonts = new std::vector<std::unique_ptr<Font>>;
  static bool registered = false;
  detail::EmptyWithApplication(registered, [] {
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
  if (w < 0) {
    w = laidOutWidth(QString(QChar(u)), font_.font);
    const qreal in64ths = w * 64;
    font_.chars64[u] = in64ths == std::round(in64ths) && in64ths < 1e9 ? qint32(in64ths) : -2;
  }
  return w;
}

int CellTextWidths::AtMost(QStringView text) const {
  if (!usable_) return -1;
  // A list's names are read character by character: the widths known are
  // looked up in place, and added up in whole 64ths of a pixel, as they are
  // laid out (exactly, and quicker than in floating point).
  const qint32* known = font_.chars64.data();
  qint64 sum = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    qint32 w = u < 256 ? known[u] : -1;
    if (w == -1) {
      if (charWidth(u) < 0) return -1;
      w = known[u];
    }
    if (w < 0) return -1;
    sum += w;
  }
  return int((sum + 63) / 64) + margins_;
}

bool CellTextWidths::AddsUp(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 32 && u < 127) || (u >= 160 && u < 256);
  });
}

qsizetype CellTextWidths::CharsWithin(int limit) const {
  if (!usable_) return -1;
  if (font_.widestChar < 0) {
    qreal widest = 0;
    for (char16_t u = 32; u < 256; ++u)
      if (u < 127 || u >= 160) widest = std::max(widest, charWidth(u));
    font_.widestChar = widest;
  }
  // One pixel over for the rounding of a sum of widths that are not whole 64ths.
  const int room = limit - 1 - margins_;
  if (room < 0) return -1;
  if (font_.widestChar <= 0) return std::numeric_limits<qsizetype>::max();
  auto chars = qsizetype(room / font_.widestChar);
  while (chars >= 0 && qCeil(qreal(chars) * font_.widestChar) > room) --chars;
  return chars;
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

namespace {

// The style's margin either side of a cell's text.
int textMargin(const QStyle& style, const QStyleOptionViewItem& opt) {
  return style.pixelMetric(QStyle::PM_FocusFrameHMargin, &opt, opt.widget) + 1;
}

// A cell's text in its room (the cell less its check box): as wide as it is
// (at most the room), placed in it by the cell's alignment, less a margin
// each side, where the style draws it.
void drawText(QPainter* painter, const QString& text, const CellText& cell, const QStyleOptionViewItem& opt,
              const QRect& room, int margin) {
  TextKey key{text,
              cell.font,
              room.width(),
              margin,
              int(QStyle::visualAlignment(opt.direction, cell.alignment) & Qt::AlignHorizontal_Mask),
              int(opt.direction),
              int(opt.textElideMode)};
  QCache<TextKey, LaidOutText>& cache = laidOutTexts();
  LaidOutText* laidOut = cache.object(key);
  if (!laidOut) {
    laidOut = layOut(text, cell, opt, room, margin);
    cache.insert(std::move(key), laidOut);
  }
  const QSize textSize(qCeil(laidOut->natural) + 2 * margin, qCeil(laidOut->height));
  const QRect textRect = QStyle::alignedRect(opt.direction, cell.alignment, textSize.boundedTo(room.size()), room)
                             .adjusted(margin, 0, -margin, 0);
  const QRect lineRect = QStyle::alignedRect(opt.direction, cell.alignment & Qt::AlignVertical_Mask,
                                             QSize(textRect.width(), int(laidOut->height)), textRect);
  const QPointF at(textRect.left(), lineRect.top());
  // The ink's pixel of smoothing is a pixel only where the painter does not
  // scale or turn what it draws.
  if (laidOut->runs.isEmpty() || painter->worldTransform().type() > QTransform::TxTranslate ||
      !QRectF(opt.rect).contains(laidOut->ink.translated(at))) {
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(cell.colour);
    laidOut->layout.draw(painter, at);
    painter->restore();
    return;
  }
  // Ink that cannot leave the cell, drawn without a clip, and its glyphs as laid out.
  const QPen pen = painter->pen();
  painter->setPen(cell.colour);
  for (const QGlyphRun& run : std::as_const(laidOut->runs)) painter->drawGlyphRun(at, run);
  painter->setPen(pen);
}

// The palette's group a cell's text takes its colour from.
QPalette::ColorGroup textGroup(const QStyleOptionViewItem& opt) {
  QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
  return group;
}

// Whether the style would draw a cell's text where drawText does: left or
// right (centred text the style places by its own rounding), on one line.
bool placedAsDrawn(const QString& text, Qt::Alignment alignment, Qt::LayoutDirection direction) {
  const Qt::Alignment horizontal = QStyle::visualAlignment(direction, alignment) &
                                   (Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignJustify);
  return (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) && singleLine(text);
}

constexpr QStyle::State kMarked = QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing;

}  // namespace

// The style fills an unselected cell's background first of all
// (PE_PanelItemViewItem), and so does paintPlain.
bool CellDelegate::FillsWhole(const QStyle& style) { return isFusion(style); }

bool CellDelegate::FillsWhole(const QModelIndex& index) {
  const QVariant background = index.data(Qt::BackgroundRole);
  if (!background.canConvert<QBrush>()) return false;
  const QBrush brush = qvariant_cast<QBrush>(background);
  return brush.style() == Qt::SolidPattern && brush.color().alpha() == 255;
}

bool CellDelegate::DrawsText(const QStyleOptionViewItem& option, const QStyle& style) {
  return isFusion(style) && !option.text.isEmpty() && !(option.state & kMarked) &&
         !(option.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasDecoration)) &&
         option.decorationPosition == QStyleOptionViewItem::Left && option.direction == Qt::LeftToRight &&
         placedAsDrawn(option.text, option.displayAlignment, option.direction);
}

bool CellDelegate::paintPlain(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                              const QStyle& style) const {
  // As the view gives the option: a cell the style places otherwise is left to it.
  if ((option.state & kMarked) || (option.features & QStyleOptionViewItem::WrapText) ||
      option.direction != Qt::LeftToRight || !isFusion(style))
    return false;
  PlainCell cell;
  if (!plainCells_->plainCell(index, cell)) return false;
  // The text as the delegate shows a text of the display role.
  if (cell.text.contains(QLatin1Char('\n'))) return false;
  if (!cell.text.isEmpty() && !placedAsDrawn(cell.text, cell.alignment, option.direction)) return false;
  // The background as the style fills an unselected cell's; a solid brush has no origin to place.
  if (cell.background.isValid()) painter->fillRect(option.rect, cell.background);
  if (cell.text.isEmpty()) return true;
  const QFont font = cell.font ? cell.font->resolve(option.font) : option.font;
  const QColor colour =
      cell.foreground.isValid() ? cell.foreground : option.palette.color(textGroup(option), QPalette::Text);
  drawText(painter, cell.text, CellText{font, cell.alignment, colour}, option, option.rect, textMargin(style, option));
  return true;
}

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QWidget* widget = option.widget;
  const QStyle& style = widget ? *widget->style() : *QApplication::style();
  if (plainCells_ && index.model() == plainModel_ && paintPlain(painter, option, index, style)) return;

  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  if (!DrawsText(opt, style)) {
    // A cell with nothing to show, a background alone, as the style draws it under all else.
    if (opt.text.isEmpty() && isFusion(style) && !(opt.state & kMarked) &&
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

  // The text's room: the cell less its check box.
  const int margin = textMargin(style, opt);
  QRect room = opt.rect;
  if (opt.features & QStyleOptionViewItem::HasCheckIndicator)
    room.setLeft(room.left() + style.pixelMetric(QStyle::PM_IndicatorWidth, &opt, widget) + 2 * margin);
  drawText(painter, text, CellText{opt.font, opt.displayAlignment, opt.palette.color(textGroup(opt), QPalette::Text)},
           opt, room, margin);
}

}  // namespace controls
