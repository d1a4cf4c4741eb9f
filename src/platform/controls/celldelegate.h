#pragma once
// The drawing of the cells of the grids and check lists. A cell looks as the
// style draws it; but the style lays a cell's text out three times (to size
// it, to see whether it must be shortened, and to draw it), which for a list
// of a few hundred cells on show is most of the time the list takes to paint.
// Here the style draws the cell without its text (background, check box), and
// the text is laid out once and drawn where the style would draw it, in the
// same pen, shortened the same way when it does not fit. The glyphs laid out
// are drawn as they are, without the clip to the cell where their ink cannot
// leave it.
//
// Cells the style places differently are left to the style whole: selected,
// focused or edited cells, cells with a picture, centred, wrapped,
// several-line or right-to-left text, and any style but Fusion. A test
// compares both ways of drawing pixel by pixel.

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <optional>
#include <span>

namespace controls {

// A cell of a text alone as its model gives it whole: what the model's
// data() gives for its display, alignment, colours and font, without a call
// and a QVariant for each.
struct PlainCell {
  QString text;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
  QColor background;          // a solid background; invalid for none
  QColor foreground;          // a solid text colour; invalid for the palette's
  std::optional<QFont> font;  // the cell's own font, resolved by the delegate against the view's
};

// A model that gives its plain cells whole.
class PlainCells {
 public:
  virtual ~PlainCells() = default;
  // Fills `cell` as data() would give it; false for a cell with more than
  // that (a picture, a check box, another role's data), drawn from data().
  virtual bool plainCell(const QModelIndex& index, PlainCell& cell) const = 0;
};

class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The cells of `model` are taken from `cells` where they are plain, in
  // place of asking the model for each of their roles: a list of a few
  // hundred cells on show spends much of its painting in those calls.
  void setPlainCells(const QAbstractItemModel* model, const PlainCells* cells) {
    plainModel_ = model;
    plainCells_ = cells;
  }

  // Whether cells drawn here in `style` begin, when not selected, by filling
  // themselves whole with their background where it is an opaque colour.
  static bool FillsWhole(const QStyle& style);
  // Whether the cell of `index`, not selected, has such a background: what
  // lay under it before does not show (in a style where FillsWhole holds).
  static bool FillsWhole(const QModelIndex& index);

  // Whether the text of a cell (its option as initStyleOption leaves it) is drawn here.
  static bool DrawsText(const QStyleOptionViewItem& option, const QStyle& style);

  // The width the style gives a cell that shows only `text`, in `font`, left
  // to right: what sizeHint would say, without building the cell's option.
  // -1 where the style would measure the cell otherwise (see CellTextWidths).
  static int TextOnlyWidth(const QString& text, const QFont& font, const QWidget& widget);

 private:
  // A plain cell drawn as the style would draw it from its option; false
  // where the style would place it otherwise, to be drawn the general way.
  bool paintPlain(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const QStyle& style) const;

  const QAbstractItemModel* plainModel_ = nullptr;
  const PlainCells* plainCells_ = nullptr;
};

// The widths the style gives the cells of an item view (`widget`) that show a
// text alone, in one font, left to right. A list fitted to its texts measures
// thousands of them, most of them measured before: the texts measured are
// remembered by font, and a text that could not be the widest is found so
// without laying it out. Not usable for a style but Fusion (or a proxy over
// it), which may size a cell otherwise.
class CellTextWidths {
 public:
  CellTextWidths(const QFont& font, const QWidget& widget);
  bool Usable() const { return usable_; }
  // The cell's width for `text`; -1 for a text of several lines, or not usable.
  int Width(const QString& text) const;
  // No less than Width(text), found without laying the text out: its
  // characters' widths each alone added up (the station's fonts close pairs of
  // letters up, never apart; a test holds them to it). -1 for a text with a
  // character beyond Latin-1, a tab or a line break.
  int AtMost(QStringView text) const;
  // No less than AtMost(text) for every text that takes each of its
  // characters from a different one of `places`, one of the characters that
  // place lists. -1 where AtMost would be for one of those characters.
  int AtMost(std::span<const QStringView> places) const;
  // Whether AtMost(text) is known to be no more than `limit` from the text's
  // size alone: every character Latin-1 and none wider than the widest of
  // them. False where the sum would be needed to tell, or AtMost is -1.
  bool AtMostWithin(QStringView text, int limit) const { return text.size() <= CharsWithin(limit) && AddsUp(text); }
  // The most characters a text AtMostWithin `limit` can have (-1 for none),
  // so that a long list is told apart by size first.
  qsizetype CharsWithin(int limit) const;
  // Whether AtMost adds the text's characters up: none beyond Latin-1, a
  // control character, a tab or a line break.
  static bool AddsUp(QStringView text);

 private:
  struct Font;
  static Font& known(const QFont& font);
  // A Latin-1 character's width alone; -1 for others, line breaks and tabs.
  qreal charWidth(char16_t u) const;
  Font& font_;
  bool usable_;
  int margins_ = 0;
};

}  // namespace controls
