#include "platform/report/layout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace report::detail {

namespace {

constexpr double kGap = 1;            // width units between two columns
constexpr double kLineFactor = 1.45;  // line height per point of font size
constexpr double kMmToPt = 72.0 / 25.4;

double lineHeight(double size) { return size * kLineFactor; }

QString countText(qlonglong n) {
  static const QLocale us(QLocale::English, QLocale::UnitedStates);
  return us.toString(n);
}

// A cell shows one line: the paragraphs of a value (a multi-line text, an
// `rtf` field) run on with blanks.
QString oneLine(QString text) {
  const auto breaks = [](QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
  };
  // Most texts have none: left shared, not copied.
  if (std::none_of(text.cbegin(), text.cend(), breaks)) return text;
  for (QChar& c : text)
    if (breaks(c)) c = QLatin1Char(' ');
  return text;
}

// Text is set in a font of 16 pixels to the point, unhinted, and drawn
// scaled to the page. A font's pixel size is a whole number: set at the
// page's own resolution it would be rounded (7 points at the viewer's 120
// dots per inch are drawn 12 pixels high, 3 % wider than on paper), and a
// text that fits its column on paper would be cut on the screen. Unhinted,
// each glyph's advance is its design width scaled, so the layout, the PDF,
// the printer and the viewer at every zoom measure and draw the same widths.
// The size stays small enough for the font engine to keep every glyph it
// has measured or drawn (it keeps none wider or higher than 255 pixels).
constexpr double kPxPerPt = 16;

// One face of a report's font as it is measured and drawn, kept for the
// program's life: a station prints the same few faces all day, and a text or
// a pair of characters measured once is known from then on. Reports are laid
// out and painted on the program's one thread.
class TextFace {
 public:
  // The face; nullptr without a graphical application (no fonts to ask).
  static const TextFace* of(const QString& family, double size, bool bold, bool italic) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
    const int px = std::max(1, int(std::lround(size * kPxPerPt)));
    // Left to the end of the program: no font outlives the application's fonts.
    static auto& faces = *new std::map<std::tuple<QString, int, bool, bool>, std::unique_ptr<TextFace>>;
    std::unique_ptr<TextFace>& face = faces[{family, px, bold, italic}];
    if (!face) face.reset(new TextFace(family, px, bold, italic));
    return face.get();
  }

  const QFont font;
  const QFontMetricsF metrics;
  const double ptPerPx = 1 / kPxPerPt;  // points per pixel of the font
  const double size;                    // points: the size asked for, to a sixteenth of a point

  // A text's width in points.
  double width(const QString& text) const {
    if (const auto it = widths_.constFind(text); it != widths_.constEnd()) return *it;
    // Most texts printed once are figures and dates, which are not kept: the
    // known ones are the words and lines of names, descriptions and remarks.
    if (widths_.size() >= kKeptWidths) widths_.clear();
    return *widths_.insert(text, metrics.horizontalAdvance(text) * ptPerPx);
  }

  // Whether `text` is surely no wider than `width` points, told without
  // shaping it (which costs as much as a thousand look-ups): each character
  // at its own advance, and each pair of them at the room the font gives the
  // pair, measured once (a short text has room for any pair unmeasured).
  // Only a text of the font's own printable Latin-1 characters can be told
  // so; any other answers no, to be measured.
  bool plainlyFits(const QString& text, double width) const {
    double sum = 0;
    for (const QChar c : text) {
      const char16_t u = c.unicode();
      if (u >= advances_.size()) return false;
      double& a = advances_[u];
      if (a == kUnknown) a = plainAdvance(c);
      if (a == kNotPlain) return false;
      sum += a;
      if (sum > width) return false;
    }
    if (sum + double(std::max<qsizetype>(text.size() - 1, 0)) * (kKerning + kContext) * size <= width) return true;
    for (qsizetype i = 1; i < text.size(); ++i) {
      sum += pairRoom(text[i - 1].unicode(), text[i].unicode());
      if (sum > width) return false;
    }
    return true;
  }

 private:
  TextFace(const QString& family, int px, bool bold, bool italic)
      : font(fontOf(family, px, bold, italic)), metrics(font), size(px * ptPerPx) {}

  static QFont fontOf(const QString& family, int px, bool bold, bool italic) {
    QFont font(family);
    font.setPixelSize(px);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
  }

  static constexpr qsizetype kKeptWidths = 20000;
  static constexpr double kUnknown = -1;
  static constexpr double kNotPlain = -2;
  static constexpr char16_t kFirstPlain = 0x20;
  static constexpr int kPlain = 0x100 - kFirstPlain;
  // Well above the widest positive kerning of a pair among the fonts at
  // hand (about 0.15 of the size, a script font; the sans fonts below 0.08).
  static constexpr double kKerning = 0.25;
  // Where a font does anything to a pair (kerns it, joins it in a
  // ligature), three characters may come out wider than their two pairs
  // measured alone: "fff" by 0.06 of the size in a bold sans. A pair the font
  // leaves alone is never changed by its neighbours in the fonts at hand.
  static constexpr double kContext = 0.15;

  // A character's own advance, or kNotPlain for one whose width in a text
  // may differ from its width alone: a control character, the soft hyphen
  // (shown only where a line breaks), or one the font lacks and another
  // font would draw.
  double plainAdvance(QChar c) const {
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || !metrics.inFont(c)) return kNotPlain;
    return width(QString(c));
  }

  // The room a pair of plain characters takes beyond their own advances.
  double pairRoom(char16_t a, char16_t b) const {
    if (pairs_.empty()) pairs_.assign(size_t(kPlain) * kPlain, std::numeric_limits<float>::quiet_NaN());
    float& room = pairs_[size_t(a - kFirstPlain) * kPlain + (b - kFirstPlain)];
    if (std::isnan(room)) {
      const QChar pair[2] = {QChar(a), QChar(b)};
      const double kerned = metrics.horizontalAdvance(QString(pair, 2)) * ptPerPx - advances_[a] - advances_[b];
      room = float(kerned == 0 ? 0 : std::max(kerned, 0.0) + kContext * size);
    }
    return room;
  }

  mutable QHash<QString, double> widths_;
  mutable std::array<double, 0x100> advances_ = [] {
    std::array<double, 0x100> a;
    a.fill(kUnknown);
    return a;
  }();
  mutable std::vector<float> pairs_;  // by both characters less kFirstPlain; NaN: not measured yet
};

// Widths of text in points as a page sets it (TextFace). Without a graphical
// application a character counts 0.55 of the size.
class Measure {
 public:
  Measure(const QString& family, double size, bool bold, bool italic)
      : face_(TextFace::of(family, size, bold, italic)), size_(size) {}
  double width(const QString& text) const { return face_ ? face_->width(text) : text.size() * size_ * 0.55; }
  bool plainlyFits(const QString& text, double width) const {
    return face_ ? face_->plainlyFits(text, width) : this->width(text) <= width;
  }

 private:
  const TextFace* face_;
  double size_;
};

// The lines of one paragraph broken at blanks to `width` points; a word wider
// than a line is broken where it reaches the edge. Blanks at a break go with
// it; blanks before the first word (an indent) stay. An empty paragraph is one
// empty line.
QStringList wrapParagraph(const QString& paragraph, double width, const Measure& m) {
  QStringList lines;
  const double space = m.width(QStringLiteral(" "));
  QString line;
  double used = 0;
  bool atBreak = false;  // the line was just broken: no blank before its first word
  auto breakLine = [&] {
    while (line.endsWith(QLatin1Char(' '))) line.chop(1);
    lines << line;
    line.clear();
    used = 0;
    atBreak = true;
  };
  const QStringList words = paragraph.split(QLatin1Char(' '));
  for (int i = 0; i < words.size(); ++i) {
    const QString& word = words[i];
    if (atBreak && word.isEmpty()) continue;
    bool blank = i > 0 && !atBreak;
    const double w = m.width(word);
    if (used + (blank ? space : 0) + w > width && !line.trimmed().isEmpty()) {
      breakLine();
      if (word.isEmpty()) continue;
      blank = false;
    }
    if (blank) {
      line += QLatin1Char(' ');
      used += space;
    }
    atBreak = false;
    if (w <= width - used) {
      line += word;
      used += w;
      continue;
    }
    for (const QChar c : word) {
      const double cw = m.width(QString(c));
      if (used + cw > width && !line.trimmed().isEmpty()) {
        breakLine();
        atBreak = false;
      }
      line += c;
      used += cw;
    }
  }
  breakLine();
  return lines;
}

// Group order: nothing first, then numbers and date-times by value, text ignoring case.
int compareKeys(const QVariant& a, const QVariant& b) {
  const bool an = !a.isValid() || a.isNull();
  const bool bn = !b.isValid() || b.isNull();
  if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
  if (IsNumeric(a) && IsNumeric(b)) {
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  const bool ad = a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate;
  const bool bd = b.typeId() == QMetaType::QDateTime || b.typeId() == QMetaType::QDate;
  if (ad && bd) {
    const QDateTime x = a.typeId() == QMetaType::QDate ? a.toDate().startOfDay() : a.toDateTime();
    const QDateTime y = b.typeId() == QMetaType::QDate ? b.toDate().startOfDay() : b.toDateTime();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

class Builder {
 public:
  Builder(Layout& layout, const QDateTime& printTime) : L_(layout), printTime_(printTime) {}

  void buildMain(const Source& src) {
    const Template& t = *src.tpl;
    const double units = unitsOf(t);
    L_.units = units;
    const ado::ResultSet* rows = detailRows(src);
    const int first = rows && rows->rowCount > 0 ? 0 : -1;
    Ctx ctx{&src, rows, first, rows ? rows->rowCount : 0};
    for (const Line& l : t.title) L_.title << lineBand(l, units, ctx, Band::Title);
    for (const Line& l : t.pageHeader) L_.pageHeader << lineBand(l, units, ctx, Band::Header);
    for (const Line& l : t.pageFooter) L_.pageFooter << lineBand(l, units, ctx, Band::Footer);
    for (const FormText& f : t.form) {
      Line l;
      l.cells << f.cell;
      Band b = lineBand(l, units, ctx, Band::Header);
      if (b.cells.isEmpty()) continue;
      LCell& c = b.cells[0];
      c.x = f.x * kMmToPt;
      c.w = f.w > 0 ? f.w * kMmToPt : std::max(0.0, L_.page.width() - L_.margins[2] - c.x);
      L_.form << b;
      L_.formY << f.y * kMmToPt;
    }
    graph(src, units);
    body(src, rows, units, 0);
  }

 private:
  struct Ctx {
    const Source* src;
    const ado::ResultSet* rows;
    int row;
    int records;
  };

  static double unitsOf(const Template& t) {
    if (t.columns.isEmpty()) return 80;
    double u = kGap * (t.columns.size() - 1);
    for (const Column& c : t.columns) u += c.width;
    return u;
  }

  static const ado::ResultSet* detailRows(const Source& src) {
    const Template& t = *src.tpl;
    if (t.detailBlock < 0 || !src.data) return nullptr;
    const auto it = src.data->find(t.blocks[t.detailBlock].name.toLower());
    return it == src.data->end() || !*it ? nullptr : it->get();
  }

  // The graph above the detail rows: one band drawn from its points, then
  // the values that are no numbers (or have no date-time), listed as text.
  void graph(const Source& src, double units) {
    const Template& t = *src.tpl;
    if (!t.hasGraph) return;
    const Graph& g = t.graph;
    const ado::ResultSet* rows = nullptr;
    if (src.data) {
      const auto it = src.data->find(t.blocks[g.block].name.toLower());
      if (it != src.data->end() && *it) rows = it->get();
    }
    const int xi = requireField(rows, g.x, t.name);
    const int yi = requireField(rows, g.y, t.name);
    const int ti = requireField(rows, g.text, t.name);
    const int li = g.low.isEmpty() ? -1 : requireField(rows, g.low, t.name);
    const int hi = g.high.isEmpty() ? -1 : requireField(rows, g.high, t.name);
    const int n = rows && xi >= 0 ? rows->rowCount : 0;
    const Ctx ctx{&src, rows, n > 0 ? 0 : -1, n};
    auto plot = std::make_shared<GraphPlot>();
    bool dynamic = false;
    plot->xLabel = oneLine(eval(g.xLabel, ctx, &dynamic));
    plot->yLabel = oneLine(eval(g.yLabel, ctx, &dynamic));
    QStringList listed;
    for (int r = 0; r < n; ++r) {
      const QVariant xv = rows->at(r, xi);
      const QDateTime x = xv.typeId() == QMetaType::QDate ? xv.toDate().startOfDay() : xv.toDateTime();
      double y = 0;
      if (!x.isValid() || !number(rows->at(r, yi), &y)) {
        listed << FormatValue(xv, Format{Format::DateTime, 2, false}) + QStringLiteral("   ") +
                      oneLine(FormatValue(rows->at(r, ti), Format{}));
        continue;
      }
      GraphPoint p;
      p.x = x;
      p.y = y;
      p.ranged = li >= 0 && number(rows->at(r, li), &p.low) && number(rows->at(r, hi), &p.high);
      plot->points << p;
    }
    std::stable_sort(plot->points.begin(), plot->points.end(),
                     [](const GraphPoint& a, const GraphPoint& b) { return a.x < b.x; });
    Band b;
    b.kind = Band::Graph;
    b.units = units;
    // A graph fits on one page below the page header.
    double headerH = 0;
    for (const Band& h : L_.pageHeader) headerH += h.height;
    b.height = std::min(g.height * kMmToPt, L_.printableHeight() - headerH - lineHeight(L_.fontSize) * 2);
    b.graph = plot;
    L_.body << b;
    if (listed.isEmpty()) return;
    Line caption;
    Cell c;
    c.italic = true;
    Segment seg;
    seg.text = QStringLiteral("Not drawn (not a number):");
    c.text << seg;
    caption.cells << c;
    L_.body << lineBand(caption, units, ctx, Band::Line);
    for (const QString& text : listed) {
      Band lb;
      lb.kind = Band::Line;
      lb.units = units;
      lb.height = lineHeight(L_.fontSize);
      LCell lc;
      lc.text = QStringLiteral("    ") + text;
      lc.w = units;
      lb.cells << lc;
      L_.body << lb;
    }
  }

  // A value as a number: a number, or text that reads as one.
  static bool number(const QVariant& v, double* out) {
    if (!v.isValid() || v.isNull()) return false;
    if (IsNumeric(v)) {
      *out = v.toDouble();
      return true;
    }
    if (v.typeId() != QMetaType::QString) return false;
    bool ok = false;
    *out = QLocale::c().toDouble(v.toString().trimmed(), &ok);
    return ok && std::isfinite(*out);
  }

  // A field of the rows, or -1 when the rows have no columns at all (a block not run).
  static int requireField(const ado::ResultSet* rows, const QString& name, const QString& report) {
    if (!rows || rows->columnCount() == 0) return -1;
    const int idx = FieldIndex(*rows, name);
    if (idx < 0)
      throw Error(
          ErrorKind::MissingField,
          QStringLiteral("The report %1 shows the field '%2', which its data does not return.").arg(report, name));
    return idx;
  }

  QString eval(const Expr& e, const Ctx& c, bool* dynamic) const {
    QString out;
    const Template& t = *c.src->tpl;
    for (const Segment& s : e) {
      switch (s.kind) {
        case Segment::Literal:
          out += s.text;
          break;
        case Segment::Param: {
          const ParameterField& f = (*c.src->params)[t.paramIndex(s.text)];
          out += s.hasFormat ? (f.hasValue ? FormatValue(f.value, s.format) : QString()) : DisplayParameter(f);
          break;
        }
        case Segment::Text:
          out += c.src->texts.value(t.textIndex(s.text));
          break;
        case Segment::Field: {
          const int idx = requireField(c.rows, s.text, t.name);
          if (idx >= 0 && c.row >= 0 && c.row < c.rows->rowCount)
            out += FormatValue(c.rows->at(c.row, idx), s.hasFormat ? s.format : Format{});
          break;
        }
        case Segment::BlockField: {
          const ado::ResultSet* rs = nullptr;
          if (c.src->data) {
            const auto it = c.src->data->find(s.block.toLower());
            if (it != c.src->data->end()) rs = it->get();
          }
          const int idx = requireField(rs, s.text, t.name);
          if (idx >= 0 && rs->rowCount > 0) out += FormatValue(rs->at(0, idx), s.hasFormat ? s.format : Format{});
          break;
        }
        case Segment::Page:
          out += kPageMark;
          *dynamic = true;
          break;
        case Segment::Pages:
          out += kPagesMark;
          *dynamic = true;
          break;
        case Segment::PrintDate:
          out += printTime_.date().toString(QStringLiteral("MM/dd/yyyy"));
          break;
        case Segment::PrintTime:
          out += QLocale::c().toString(printTime_.time(), QStringLiteral("hh:mm AP"));
          break;
        case Segment::Records:
          out += countText(c.records);
          break;
      }
    }
    return out;
  }

  double cellSize(const Cell& c) const { return c.size > 0 ? c.size : L_.fontSize; }

  // A cell of a line or text block: across the width, in its options.
  static LCell fullWidth(const Cell& cell, const QString& text, double units) {
    LCell lc;
    lc.text = text;
    lc.x = 0;
    lc.w = units;
    lc.align = cell.align == Align::Auto ? Align::Left : cell.align;
    lc.bold = cell.bold;
    lc.italic = cell.italic;
    lc.size = cell.size;
    return lc;
  }

  Band lineBand(const Line& l, double units, const Ctx& c, Band::Kind kind) const {
    Band b;
    b.kind = l.cells.isEmpty() ? Band::Line : kind;
    b.units = units;
    double size = L_.fontSize;
    for (const Cell& cell : l.cells) {
      b.cells << fullWidth(cell, oneLine(eval(cell.text, c, &b.dynamic)), units);
      size = std::max(size, cellSize(cell));
    }
    b.height = lineHeight(size);
    return b;
  }

  // The lines a growing column's text takes, broken at blanks across the
  // column as the page prints it. A word is never broken: one wider than the
  // column stands alone on its line and prints shortened, so that it is told
  // as cut. An empty text is one empty line, and so is one word (a code, a
  // number), which is not measured here: most columns of text hold them.
  QStringList growLines(const QString& text, double columnUnits, double units) {
    if (!text.contains(QLatin1Char(' '))) return {text};
    if (!detailMeasure_) detailMeasure_.emplace(L_.fontFamily, L_.fontSize, false, false);
    const Measure& measure = *detailMeasure_;
    // The column less the gap kept from the next one, and a little short of that.
    const double width = (columnUnits * L_.printableWidth() / units - 0.6) * 0.98;
    if (measure.plainlyFits(text, width)) return {text};
    // A report repeats its texts (departments, items, users) over thousands
    // of rows: each is shaped once for each width.
    QHash<QString, QStringList>& known = grown_[width];
    if (const auto it = known.constFind(text); it != known.constEnd()) return *it;
    auto fits = [&](const QString& s) { return measure.plainlyFits(s, width) || measure.width(s) <= width; };
    QStringList lines;
    if (measure.width(text) <= width) {
      lines << text;
    } else {
      QString line;
      for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && !fits(longer)) {
          lines << line;
          line = word;
        } else {
          line = longer;
        }
      }
      lines << line;
    }
    known.insert(text, lines);
    return lines;
  }

  // A text block: its paragraphs (split at line breaks) wrapped across the
  // printable width, one band per line, so that it runs on over pages.
  QVector<Band> textBands(const Line& l, double units, const Ctx& c, Band::Kind kind) const {
    QVector<Band> out;
    if (l.cells.isEmpty()) return out;
    const Cell& cell = l.cells[0];
    bool dynamic = false;
    QString text = eval(cell.text, c, &dynamic);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\t'), QLatin1String("    "));
    const double size = cellSize(cell);
    const Measure measure(L_.fontFamily, size, cell.bold, cell.italic);
    // A little short of the edge.
    const double width = L_.printableWidth() * 0.98;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
      for (const QString& line : wrapParagraph(paragraph, width, measure)) {
        Band b;
        b.kind = kind;
        b.units = units;
        b.height = lineHeight(size);
        b.dynamic = dynamic;
        LCell lc = fullWidth(cell, line, units);
        lc.wrapped = true;
        b.cells << lc;
        out << b;
      }
    }
    return out;
  }

  // A line, or the lines of a text block, at the end of the body.
  void appendLine(const Line& l, double units, const Ctx& c, Band::Kind kind, int repeatHeader) {
    if (!l.wrap) {
      Band b = lineBand(l, units, c, kind);
      b.repeatHeader = repeatHeader;
      L_.body << b;
      return;
    }
    for (Band& b : textBands(l, units, c, kind)) {
      b.repeatHeader = repeatHeader;
      L_.body << b;
    }
  }

  struct Acc {
    QVector<double> sum;
    QVector<qlonglong> count;
    void reset(int n) {
      sum.fill(0, n);
      count.fill(0, n);
    }
  };

  static void accumulate(Acc& acc, const QVector<Total>& totals, const QVector<int>& fields, const ado::ResultSet* rows,
                         int row) {
    for (int i = 0; i < totals.size(); ++i) {
      if (fields[i] < 0) continue;
      const QVariant& v = rows->at(row, fields[i]);
      if (!v.isValid() || v.isNull()) continue;
      ++acc.count[i];
      if (totals[i].kind == Total::Sum) {
        bool ok = true;
        const double d = IsNumeric(v) || v.typeId() == QMetaType::Bool ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok) acc.sum[i] += d;
      }
    }
  }

  Band totalsBand(const Template& t, const QVector<double>& x, const Line* label, const QVector<Total>& totals,
                  const Acc& acc, double units, const Ctx& c) const {
    Band b;
    b.kind = Band::Totals;
    b.units = units;
    double size = L_.fontSize;
    double labelEnd = units;
    for (const Total& tot : totals) labelEnd = std::min(labelEnd, x[tot.column] - kGap);
    if (labelEnd <= 0) labelEnd = units;
    if (label) {
      for (const Cell& cell : label->cells) {
        LCell lc;
        lc.text = oneLine(eval(cell.text, c, &b.dynamic));
        lc.x = 0;
        lc.w = labelEnd;
        lc.align = cell.align == Align::Auto ? Align::Left : cell.align;
        lc.bold = cell.bold;
        lc.italic = cell.italic;
        lc.size = cell.size;
        size = std::max(size, cellSize(cell));
        b.cells << lc;
      }
    }
    for (int i = 0; i < totals.size(); ++i) {
      const Total& tot = totals[i];
      const Column& col = t.columns[tot.column];
      LCell lc;
      if (tot.kind == Total::Count) {
        lc.text = countText(acc.count[i]);
      } else {
        Format f = col.format;
        if (f.kind != Format::Number) f = Format{Format::Number, 2, false};
        lc.text = FormatValue(acc.sum[i], f);
      }
      lc.x = x[tot.column];
      lc.w = col.width;
      lc.align = Align::Right;
      lc.bold = true;
      b.cells << lc;
      b.rules << Rule{lc.x, lc.x + lc.w, true};
    }
    b.height = lineHeight(size) + 2;
    return b;
  }

  // Column header, groups, details and footers of one report (or sub-report instance).
  void body(const Source& src, const ado::ResultSet* rows, double units, int treeLevel) {
    const Template& t = *src.tpl;
    const int n = rows ? rows->rowCount : 0;
    Ctx ctx{&src, rows, n > 0 ? 0 : -1, n};

    QVector<double> x;
    double at = 0;
    for (const Column& col : t.columns) {
      x << at;
      at += col.width + kGap;
    }
    QVector<int> colField;
    for (const Column& col : t.columns) colField << requireField(rows, col.field, t.name);
    QVector<int> groupField;
    for (const Group& g : t.groups) groupField << requireField(rows, g.field, t.name);

    auto totalFields = [&](const QVector<Total>& totals) {
      QVector<int> f;
      for (const Total& tot : totals) f << colField[tot.column];
      return f;
    };

    int header = -1;
    if (t.hasColumns) {
      Band b;
      b.kind = Band::ColumnHeader;
      b.units = units;
      for (int i = 0; i < t.columns.size(); ++i) {
        const Column& col = t.columns[i];
        LCell lc;
        lc.text = col.caption;
        lc.x = x[i];
        lc.w = col.width;
        lc.align = col.align;
        lc.bold = true;
        b.cells << lc;
      }
      b.rules << Rule{0, units, false};
      b.height = lineHeight(L_.fontSize) + 2;
      b.keepWithNext = true;
      header = int(L_.body.size());
      L_.body << b;
    }

    // Rows in group order; rows of one group stay in the order the data gave them.
    QVector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    bool sorted = false;
    for (const Group& g : t.groups) sorted = sorted || g.sort != Group::None;
    if (sorted && rows && rows->columnCount() > 0) {
      std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (int gi = 0; gi < t.groups.size(); ++gi) {
          const Group& g = t.groups[gi];
          if (g.sort == Group::None) continue;
          const int c = compareKeys(rows->at(a, groupField[gi]), rows->at(b, groupField[gi]));
          if (c != 0) return g.sort == Group::Ascending ? c < 0 : c > 0;
        }
        return false;
      });
    }

    const int levels = int(t.groups.size());
    QVector<Acc> acc(levels);
    QVector<QVector<int>> accFields(levels);
    for (int g = 0; g < levels; ++g) {
      acc[g].reset(int(t.groups[g].totals.size()));
      accFields[g] = totalFields(t.groups[g].totals);
    }
    Acc grand;
    grand.reset(int(t.reportFooter.totals.size()));
    const QVector<int> grandFields = totalFields(t.reportFooter.totals);
    QVector<int> groupStart(levels, -1);  // first row (in `order`) of the open group instance per level
    QVector<int> instances(levels, 0);

    // A totals row never opens a page apart from what it totals: it goes with
    // the band before it (the group's last line, or the totals row of the
    // group inside it, itself kept with its own last line).
    auto addTotals = [&](Band b) {
      if (!L_.body.isEmpty()) L_.body.last().keepWithNext = true;
      b.repeatHeader = header;
      L_.body << std::move(b);
    };

    auto closeGroups = [&](int from) {
      for (int g = levels - 1; g >= from; --g) {
        if (groupStart[g] < 0) continue;
        const Group& grp = t.groups[g];
        Ctx gc{&src, rows, order[groupStart[g]], n};
        if (grp.hasFooter) addTotals(totalsBand(t, x, &grp.footer, grp.totals, acc[g], units, gc));
        placeSubs(src, g, gc);
        groupStart[g] = -1;
      }
    };

    const double detailHeight = lineHeight(L_.fontSize);
    for (int k = 0; k < n; ++k) {
      const int r = order[k];
      int changed = levels;
      for (int g = 0; g < levels; ++g) {
        if (groupStart[g] < 0 || (groupField[g] >= 0 && compareKeys(rows->at(order[groupStart[g]], groupField[g]),
                                                                    rows->at(r, groupField[g])) != 0)) {
          changed = g;
          break;
        }
      }
      if (changed < levels) {
        closeGroups(changed);
        for (int g = changed; g < levels; ++g) {
          const Group& grp = t.groups[g];
          groupStart[g] = k;
          acc[g].reset(int(grp.totals.size()));
          Ctx gc{&src, rows, r, n};
          bool dyn = false;
          L_.tree << TreeEntry{treeLevel + g, eval(grp.tree, gc, &dyn).remove(kPageMark).remove(kPagesMark),
                               int(L_.body.size())};
          for (int h = 0; h < grp.header.size(); ++h) {
            Band b = lineBand(grp.header[h], units, gc, Band::GroupHeader);
            if (h == 0) {
              b.height += L_.fontSize * 0.4;  // air above a group
              b.newPageBefore = grp.newPage && instances[g] > 0;
            }
            b.keepWithNext = true;
            b.repeatHeader = header;
            L_.body << b;
          }
          ++instances[g];
        }
      }
      if (t.hasColumns) {
        // One band for each line of the row: a growing column's text runs on
        // over as many lines as it needs, the others stand on the first.
        Band first;
        first.cells.reserve(t.columns.size());
        QVector<Band> more;
        for (int i = 0; i < t.columns.size(); ++i) {
          const Column& col = t.columns[i];
          LCell lc;
          if (colField[i] >= 0) lc.text = oneLine(FormatValue(rows->at(r, colField[i]), col.format));
          lc.x = x[i];
          lc.w = col.width;
          lc.align = col.align;
          if (col.grow) {
            const QStringList pieces = growLines(lc.text, col.width, units);
            lc.text = pieces[0];
            lc.wrapped = pieces.size() > 1;
            for (int k = 1; k < pieces.size(); ++k) {
              if (k > more.size()) more.resize(k);
              LCell on = lc;
              on.text = pieces[k];
              more[k - 1].cells << on;
            }
          }
          first.cells << lc;
        }
        auto place = [&](Band& b, bool last) {
          b.kind = Band::Detail;
          b.units = units;
          b.height = detailHeight;
          b.repeatHeader = header;
          b.keepWithNext = !last;  // a row is never split over two pages
          L_.body << std::move(b);
        };
        place(first, more.isEmpty());
        for (int k = 0; k < more.size(); ++k) place(more[k], k + 1 == more.size());
      }
      for (const Line& l : t.detail) appendLine(l, units, Ctx{&src, rows, r, n}, Band::Detail, header);
      for (int g = 0; g < levels; ++g) accumulate(acc[g], t.groups[g].totals, accFields[g], rows, r);
      accumulate(grand, t.reportFooter.totals, grandFields, rows, r);
    }
    closeGroups(0);

    const Footer& f = t.reportFooter;
    if (f.hasLabel || !f.totals.isEmpty()) {
      Band b = totalsBand(t, x, f.hasLabel ? &f.label : nullptr, f.totals, grand, units, ctx);
      b.height += L_.fontSize * 0.4;
      addTotals(std::move(b));
    }
    for (const Line& l : f.lines) appendLine(l, units, ctx, Band::Footer, -1);
    placeSubs(src, -1, ctx);
  }

  // The sub-reports placed at the end (group -1) or in group g's footer.
  void placeSubs(const Source& src, int group, const Ctx& at) {
    if (!src.subs) return;
    for (const auto& p : *src.subs) {
      if (p->spec->groupIndex != group) continue;
      Source sub = Access::source(*p->report);
      sub.subs = nullptr;
      Instance fallback;
      if (!p->links.isEmpty()) {
        QVariantList values;
        for (const auto& link : p->links) {
          const int idx = requireField(at.rows, link.second, src.tpl->name);
          values << (idx >= 0 && at.row >= 0 ? at.rows->at(at.row, idx) : QVariant());
        }
        const auto it = p->linked.find(Placement::LinkKey(values));
        if (it != p->linked.end()) {
          sub.params = &it->params;
          sub.data = &it->data;
        } else {
          // Not run for this value (data given directly): the linked fields still show the group's value.
          fallback.params = *sub.params;
          for (int i = 0; i < p->links.size(); ++i) {
            ParameterField& pf = fallback.params[p->links[i].first];
            pf.value = ConvertParameter(pf, values[i]);
            pf.hasValue = true;
          }
          fallback.data = *sub.data;
          sub.params = &fallback.params;
          sub.data = &fallback.data;
        }
      }
      const Template& st = *sub.tpl;
      const double units = unitsOf(st);
      const ado::ResultSet* rows = detailRows(sub);
      Ctx sc{&sub, rows, rows && rows->rowCount > 0 ? 0 : -1, rows ? rows->rowCount : 0};
      for (int i = 0; i < st.title.size(); ++i) {
        Band b = lineBand(st.title[i], units, sc, Band::Title);
        if (i == 0) b.height += L_.fontSize * 0.6;
        b.keepWithNext = true;
        L_.body << b;
      }
      body(sub, rows, units, group + 1);
    }
  }

  Layout& L_;
  QDateTime printTime_;
  std::optional<Measure> detailMeasure_;  // the detail rows' font, measured once for the growing columns
  // growLines' answers by column width (points), then by text.
  std::map<double, QHash<QString, QStringList>> grown_;
};

void paginate(Layout& L) {
  double titleH = 0, headerH = 0, footerH = 0;
  for (const Band& b : L.title) titleH += b.height;
  for (const Band& b : L.pageHeader) headerH += b.height;
  for (const Band& b : L.pageFooter) footerH += b.height;
  const double bottom = L.printableHeight() - footerH;
  L.pages.clear();
  L.pages.append(Page{});
  double y = titleH + headerH;
  bool hasBody = false;
  auto newPage = [&](const Band& next) {
    L.pages.append(Page{});
    y = headerH;
    hasBody = false;
    if (next.repeatHeader >= 0 && next.kind != Band::ColumnHeader) {
      L.pages.last().bands << PlacedBand{next.repeatHeader, y};
      y += L.body[next.repeatHeader].height;
    }
  };
  const int n = int(L.body.size());
  for (int i = 0; i < n; ++i) {
    const Band& b = L.body[i];
    if (b.newPageBefore && hasBody) newPage(b);
    double need = b.height;
    for (int j = i; j + 1 < n && L.body[j].keepWithNext; ++j) need += L.body[j + 1].height;
    if (y + need > bottom + 0.01 && hasBody) newPage(b);
    L.pages.last().bands << PlacedBand{i, y};
    y += b.height;
    hasBody = true;
  }

  QVector<int> pageOf(n, 0);
  for (int p = 0; p < L.pages.size(); ++p)
    for (const PlacedBand& pb : L.pages[p].bands) pageOf[pb.band] = p;
  // The tree: each entry under the last entry of the level above it.
  L.groupTree.clear();
  QVector<QVector<GroupNode>*> stack;
  for (const TreeEntry& e : L.tree) {
    GroupNode node;
    node.label = e.label;
    node.page = e.band < n ? pageOf[e.band] : int(L.pages.size()) - 1;
    while (stack.size() > e.level) stack.removeLast();
    QVector<GroupNode>* into = stack.isEmpty() ? &L.groupTree : stack.last();
    into->append(node);
    stack.append(&into->last().children);
  }
}

QString substitutePage(QString text, int page, int pages) {
  text.replace(kPageMark, QString::number(page + 1));
  text.replace(kPagesMark, QString::number(pages));
  return text;
}

}  // namespace

QString Placement::LinkKey(const QVariantList& values) {
  QStringList parts;
  for (const QVariant& v : values) parts << FormatValue(v, Format{Format::Text, 2, true});
  return parts.join(QChar(0x1f));
}

int FieldIndex(const ado::ResultSet& rows, const QString& name) {
  for (int i = 0; i < rows.names.size(); ++i)
    if (rows.names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

std::unique_ptr<Layout> BuildLayout(const Source& main, const QDateTime& printTime) {
  auto L = std::make_unique<Layout>();
  const Template& t = *main.tpl;
  L->fontFamily = t.fontFamily;
  L->fontSize = t.fontSize;
  const QPageSize size(t.pageSize);
  QSizeF pt = size.size(QPageSize::Point);
  if (t.orientation == QPageLayout::Landscape) pt.transpose();
  L->page = pt;
  for (int i = 0; i < 4; ++i) L->margins[i] = t.margins[i] * kMmToPt;
  Builder b(*L, printTime);
  b.buildMain(main);
  paginate(*L);
  return L;
}

// --- Graphs ----------------------------------------------------------------------

QString GraphNumber(double value) {
  if (std::abs(value) < 1e-12) value = 0;
  return QLocale::c().toString(value, 'g', 10);
}

GraphScale ScaleOf(const GraphPlot& plot) {
  GraphScale s;
  if (plot.points.isEmpty()) {
    s.xFrom = QDateTime(QDate(2000, 1, 1), QTime(0, 0));
    s.xTo = s.xFrom.addDays(1);
    s.days = 0;
    return s;
  }
  double lo = plot.points[0].y, hi = lo;
  for (const GraphPoint& p : plot.points) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
    if (p.ranged) {
      lo = std::min({lo, p.low, p.high});
      hi = std::max({hi, p.low, p.high});
    }
  }
  if (hi - lo < 1e-9) {
    const double pad = std::abs(lo) < 1e-9 ? 1 : std::abs(lo) * 0.1;
    lo -= pad;
    hi += pad;
  }
  const double raw = (hi - lo) / 5;
  const double mag = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / mag;
  s.yStep = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10) * mag;
  s.yMin = std::floor(lo / s.yStep + 1e-9) * s.yStep;
  s.yMax = std::ceil(hi / s.yStep - 1e-9) * s.yStep;
  if (s.yMax - s.yMin < s.yStep * 0.5) s.yMax = s.yMin + s.yStep;

  const QDate first = plot.points.first().x.date();
  const QDate last = plot.points.last().x.date();
  s.xFrom = first.startOfDay();
  s.xTo = last.addDays(1).startOfDay();
  const qint64 days = first.daysTo(last) + 1;
  s.days = days == 1 ? 0 : int((days + 9) / 10);
  return s;
}

namespace {

void graphText(QStringList& out, const GraphPlot& g) {
  const GraphScale s = ScaleOf(g);
  const Format dt{Format::DateTime, 2, false};
  out << QStringLiteral("[graph] %1 over %2").arg(g.yLabel, g.xLabel);
  out << QStringLiteral("  y axis %1 to %2 by %3; x axis %4 to %5, %6")
             .arg(GraphNumber(s.yMin), GraphNumber(s.yMax), GraphNumber(s.yStep), FormatValue(s.xFrom, dt),
                  FormatValue(s.xTo, dt),
                  s.days == 0 ? QStringLiteral("a tick every 6 hours")
                              : QStringLiteral("a tick every %1 day(s)").arg(s.days));
  for (const GraphPoint& p : g.points) {
    QString line = QStringLiteral("  point %1  %2").arg(FormatValue(p.x, dt), GraphNumber(p.y));
    if (p.ranged) {
      line += QStringLiteral("  band %1 to %2").arg(GraphNumber(p.low), GraphNumber(p.high));
      if (p.y < p.low || p.y > p.high) line += QStringLiteral("  outside");
    }
    out << line;
  }
}

}  // namespace

// --- Text ------------------------------------------------------------------------

namespace {

void put(QString& line, const LCell& c, const QString& text) {
  const int x0 = int(std::lround(c.x));
  const int w = std::max(0, int(std::lround(c.x + c.w)) - x0);
  QString t = text;
  t.replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (t.size() > w && !c.wrapped) t.truncate(w);
  int at = x0;
  if (c.align == Align::Right)
    at = x0 + w - int(t.size());
  else if (c.align == Align::Center)
    at = x0 + (w - int(t.size())) / 2;
  if (line.size() < at + t.size()) line.resize(at + t.size(), QLatin1Char(' '));
  line.replace(at, t.size(), t);
}

QString ruleLine(const Band& b, bool top) {
  QString line;
  bool any = false;
  for (const Rule& r : b.rules) {
    if (r.top != top) continue;
    any = true;
    const int x0 = int(std::lround(r.x0));
    const int x1 = int(std::lround(r.x1));
    if (line.size() < x1) line.resize(x1, QLatin1Char(' '));
    for (int i = x0; i < x1; ++i) line[i] = QLatin1Char('-');
  }
  return any ? line : QString();
}

void bandText(QStringList& out, const Band& b, int page, int pages) {
  if (b.kind == Band::Graph && b.graph) return graphText(out, *b.graph);
  const QString above = ruleLine(b, true);
  if (!above.isEmpty()) out << above;
  QString line;
  for (const LCell& c : b.cells) put(line, c, b.dynamic ? substitutePage(c.text, page, pages) : c.text);
  out << line;
  const QString below = ruleLine(b, false);
  if (!below.isEmpty()) out << below;
}

}  // namespace

QString RenderText(const Layout& L) {
  QStringList out;
  const int pages = int(L.pages.size());
  for (int p = 0; p < pages; ++p) {
    out << QStringLiteral("==== page %1 of %2 ====").arg(p + 1).arg(pages);
    // Form texts by their place on the paper, top to bottom.
    QVector<int> form(L.form.size());
    for (int i = 0; i < form.size(); ++i) form[i] = i;
    std::stable_sort(form.begin(), form.end(), [&](int a, int b) {
      return L.formY[a] != L.formY[b] ? L.formY[a] < L.formY[b] : L.form[a].cells[0].x < L.form[b].cells[0].x;
    });
    for (int i : form) {
      const Band& b = L.form[i];
      out << QStringLiteral("@(%1,%2) %3")
                 .arg(b.cells[0].x / kMmToPt, 0, 'f', 0)
                 .arg(L.formY[i] / kMmToPt, 0, 'f', 0)
                 .arg(b.dynamic ? substitutePage(b.cells[0].text, p, pages) : b.cells[0].text);
    }
    if (p == 0)
      for (const Band& b : L.title) bandText(out, b, p, pages);
    for (const Band& b : L.pageHeader) bandText(out, b, p, pages);
    for (const PlacedBand& pb : L.pages[p].bands) bandText(out, L.body[pb.band], p, pages);
    for (const Band& b : L.pageFooter) bandText(out, b, p, pages);
  }
  for (QString& s : out) {
    int end = int(s.size());
    while (end > 0 && s[end - 1] == QLatin1Char(' ')) --end;
    s.truncate(end);
  }
  return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// --- Painting ----------------------------------------------------------------------

namespace {

class Painter {
 public:
  using Face = TextFace;

  Painter(const Layout& L, QPainter& p, double dpi, QStringList* cuts = nullptr, int page = 0)
      : L_(L), p_(p), k_(dpi / 72.0), cuts_(cuts), page_(page) {}

  void band(const Band& b, double y, int page, int pages) {
    const double scale = L_.printableWidth() / b.units;
    const double left = L_.margins[0];
    const double top = L_.margins[1] + y;
    if (b.kind == Band::Graph && b.graph) return graph(*b.graph, left, top, L_.printableWidth(), b.height);
    if (!b.rules.isEmpty()) {
      QPen pen(Qt::black);
      pen.setWidthF(0.6 * k_);
      p_.setPen(pen);
      for (const Rule& r : b.rules) {
        const double ry = (r.top ? top + 0.5 : top + b.height - 0.5) * k_;
        p_.drawLine(QPointF((left + r.x0 * scale) * k_, ry), QPointF((left + r.x1 * scale - 1) * k_, ry));
      }
      p_.setPen(Qt::black);
    }
    // Where each text of a line stands: the cells of a line share its width, so one may run into another.
    QVector<std::pair<double, double>> drawn;
    for (const LCell& c : b.cells) {
      // A column's text keeps clear of the next column.
      const double gap = c.x + c.w < b.units - 0.01 ? 0.6 : 0;
      drawn << cell(c, left + c.x * scale, c.w * scale - gap, top, b.height, b.dynamic, page, pages);
    }
    if (!cuts_) return;
    for (int i = 0; i < b.cells.size(); ++i) {
      for (int j = i + 1; j < b.cells.size(); ++j) {
        const auto& [a0, a1] = drawn[i];
        const auto& [b0, b1] = drawn[j];
        if (a1 <= a0 || b1 <= b0) continue;  // nothing drawn
        // Two texts closer than a blank read as one.
        const double blank = 2 * k_;
        if (a0 < b1 + blank && b0 < a1 + blank)
          *cuts_ << QStringLiteral("page %1: \"%2\" runs into \"%3\"")
                        .arg(page_ + 1)
                        .arg(b.cells[i].text, b.cells[j].text);
      }
    }
  }

  // A graph in the box at (x, y) of w by h points: the band, the axes with
  // their ticks and labels, the points joined and marked (a point outside its
  // band filled red).
  void graph(const GraphPlot& g, double x, double y, double w, double h) {
    const GraphScale s = ScaleOf(g);
    const double size = L_.fontSize * 0.85;
    const Face& f = face(false, false, size);
    p_.setFont(f.font);
    current_ = &f;
    const double text = lineHeight(size);
    const double ascent = f.metrics.ascent() * scale(f);
    // The plot area, in points.
    const double left = x + text + 40, right = x + w - 12, top = y + 8, bottom = y + h - 2 * text - 4;
    if (right <= left || bottom <= top) return;
    const double span = std::max<qint64>(1, s.xFrom.secsTo(s.xTo));
    auto px = [&](const QDateTime& t) { return (left + (right - left) * s.xFrom.secsTo(t) / span) * k_; };
    auto py = [&](double v) { return (bottom - (bottom - top) * (v - s.yMin) / (s.yMax - s.yMin)) * k_; };
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, true);

    // The normal band, edge to edge, following each point's range.
    QVector<const GraphPoint*> ranged;
    for (const GraphPoint& p : g.points)
      if (p.ranged) ranged << &p;
    if (!ranged.isEmpty()) {
      QPolygonF band;
      band << QPointF(left * k_, py(ranged.first()->high));
      for (const GraphPoint* p : ranged) band << QPointF(px(p->x), py(p->high));
      band << QPointF(right * k_, py(ranged.last()->high)) << QPointF(right * k_, py(ranged.last()->low));
      for (int i = int(ranged.size()) - 1; i >= 0; --i) band << QPointF(px(ranged[i]->x), py(ranged[i]->low));
      band << QPointF(left * k_, py(ranged.first()->low));
      p_.setPen(Qt::NoPen);
      p_.setBrush(QColor(200, 235, 200));
      p_.drawPolygon(band);
    }

    // Grid lines and ticks.
    QPen grid(QColor(210, 210, 210));
    grid.setWidthF(0.4 * k_);
    QPen axis(Qt::black);
    axis.setWidthF(0.8 * k_);
    const int ySteps = int(std::lround((s.yMax - s.yMin) / s.yStep));
    for (int i = 0; i <= ySteps; ++i) {
      const double v = s.yMin + i * s.yStep;
      p_.setPen(grid);
      p_.drawLine(QPointF(left * k_, py(v)), QPointF(right * k_, py(v)));
      p_.setPen(Qt::black);
      const QString label = GraphNumber(v);
      const double adv = advance(f, label);
      draw(QPointF((left - 4) * k_ - adv, py(v) + ascent / 2 - 1), label);
    }
    const qint64 stepSecs = s.days == 0 ? 6 * 3600 : qint64(s.days) * 86400;
    for (QDateTime t = s.xFrom; t <= s.xTo; t = t.addSecs(stepSecs)) {
      p_.setPen(grid);
      p_.drawLine(QPointF(px(t), top * k_), QPointF(px(t), bottom * k_));
      p_.setPen(Qt::black);
      const QString label = s.days == 0 ? QLocale::c().toString(t, QStringLiteral("MM/dd hh:mm"))
                                        : QLocale::c().toString(t, QStringLiteral("MM/dd"));
      const double adv = advance(f, label);
      draw(QPointF(px(t) - adv / 2, (bottom + 3) * k_ + ascent), label);
    }
    p_.setPen(axis);
    p_.drawLine(QPointF(left * k_, top * k_), QPointF(left * k_, bottom * k_));
    p_.drawLine(QPointF(left * k_, bottom * k_), QPointF(right * k_, bottom * k_));

    // Axis labels: the x label under the ticks, the y label turned along the axis.
    p_.setPen(Qt::black);
    {
      const double adv = advance(f, g.xLabel);
      draw(QPointF(((left + right) / 2) * k_ - adv / 2, (y + h - 2) * k_ - f.metrics.descent() * scale(f)), g.xLabel);
      p_.save();
      p_.translate((x + text - 2) * k_, ((top + bottom) / 2) * k_);
      p_.rotate(-90);
      draw(QPointF(-advance(f, g.yLabel) / 2, 0), g.yLabel);
      p_.restore();
    }

    // The results, joined in time order and marked.
    if (g.points.size() > 1) {
      QPen line(QColor(30, 60, 150));
      line.setWidthF(1.0 * k_);
      p_.setPen(line);
      p_.setBrush(Qt::NoBrush);
      QPolygonF path;
      for (const GraphPoint& p : g.points) path << QPointF(px(p.x), py(p.y));
      p_.drawPolyline(path);
    }
    QPen mark(QColor(30, 60, 150));
    mark.setWidthF(1.0 * k_);
    p_.setPen(mark);
    for (const GraphPoint& p : g.points) {
      const bool outside = p.ranged && (p.y < p.low || p.y > p.high);
      p_.setBrush(outside ? QColor(210, 40, 40) : QColor(Qt::white));
      p_.drawEllipse(QPointF(px(p.x), py(p.y)), 2.6 * k_, 2.6 * k_);
    }
    p_.restore();
    current_ = nullptr;
  }

  // A form text: placed from the paper's corner.
  void at(const Band& b, double y, int page, int pages) {
    for (const LCell& c : b.cells) cell(c, c.x, c.w, y, b.height, b.dynamic, page, pages);
  }

 private:
  // One cell in points: left edge, width, top and height. Returns where its
  // text was drawn, left and right edge in device units (empty: nothing drawn).
  std::pair<double, double> cell(const LCell& c, double xPt, double wPt, double top, double height, bool dynamic,
                                 int page, int pages) {
    if (c.text.isEmpty()) return {0, 0};
    {
      const Face& f = face(c.bold, c.italic, c.size > 0 ? c.size : L_.fontSize);
      if (current_ != &f) {
        p_.setFont(f.font);
        current_ = &f;
      }
      QString text = dynamic ? substitutePage(c.text, page, pages) : c.text;
      const double x0 = xPt * k_;
      const double w = wPt * k_;
      // A text set from the cell's left edge that plainly fits it needs no
      // width, unless where it was drawn is to be told.
      const bool unmeasured = !cuts_ && c.align == Align::Left && f.plainlyFits(text, wPt);
      double adv = unmeasured ? 0 : advance(f, text);
      if (adv > w) {
        if (cuts_)
          *cuts_ << QStringLiteral("page %1: \"%2\" needs %3 pt, has %4")
                        .arg(page_ + 1)
                        .arg(text)
                        .arg(std::ceil(adv / k_))
                        .arg(std::floor(w / k_));
        text = f.metrics.elidedText(text, Qt::ElideRight, w / scale(f));
        adv = advance(f, text);
      }
      double x = x0;
      if (c.align == Align::Right)
        x = x0 + w - adv;
      else if (c.align == Align::Center)
        x = x0 + (w - adv) / 2;
      const double h = height * k_;
      const double ascent = f.metrics.ascent() * scale(f);
      const double descent = f.metrics.descent() * scale(f);
      draw(QPointF(x, top * k_ + h - (h - ascent - descent) / 2 - descent), text);
      return {x, x + adv};
    }
  }

  // Device units per pixel of a face's font.
  double scale(const Face& f) const { return k_ * f.ptPerPx; }
  // A text's width in device units, in the face `f`: the width the layout measured.
  double advance(const Face& f, const QString& text) const { return f.width(text) * k_; }
  // Draws a text of the current font with its baseline's left end at `at` (device units).
  void draw(const QPointF& at, const QString& text) {
    const double s = scale(*current_);
    const QTransform was = p_.worldTransform();
    p_.setWorldTransform(QTransform(s, 0, 0, s, at.x(), at.y()), true);
    p_.drawText(QPointF(0, 0), text);
    p_.setWorldTransform(was);
  }

  // The painter is made only with a graphical application, whose fonts it draws.
  const Face& face(bool bold, bool italic, double size) {
    const Face*& f = faces_[int(size * 10) * 4 + (bold ? 2 : 0) + (italic ? 1 : 0)];
    if (!f) f = TextFace::of(L_.fontFamily, size, bold, italic);
    return *f;
  }

  const Layout& L_;
  QPainter& p_;
  double k_;  // device units per point
  QStringList* cuts_;
  int page_;
  std::map<int, const Face*> faces_;
  const Face* current_ = nullptr;
};

}  // namespace

void PaintPage(const Layout& L, QPainter& painter, int page, double dpi, QStringList* cuts) {
  if (page < 0 || page >= L.pages.size()) return;
  const int pages = int(L.pages.size());
  Painter p(L, painter, dpi, cuts, page);
  painter.setPen(Qt::black);
  for (int i = 0; i < L.form.size(); ++i) p.at(L.form[i], L.formY[i], page, pages);
  double y = 0;
  if (page == 0)
    for (const Band& b : L.title) {
      p.band(b, y, page, pages);
      y += b.height;
    }
  for (const Band& b : L.pageHeader) {
    p.band(b, y, page, pages);
    y += b.height;
  }
  for (const PlacedBand& pb : L.pages[page].bands) p.band(L.body[pb.band], pb.y, page, pages);
  double footerH = 0;
  for (const Band& b : L.pageFooter) footerH += b.height;
  y = L.printableHeight() - footerH;
  for (const Band& b : L.pageFooter) {
    p.band(b, y, page, pages);
    y += b.height;
  }
}

}  // namespace report::detail
