#include "platform/text/rtf.h"

#include <QStringView>
#include <algorithm>

namespace text {

namespace {

// A character of the Windows code page that \ansi text is written in; it
// differs from Latin-1 only between 0x80 and 0x9F.
QChar ansiChar(int code) {
  // Indexed by code minus 0x80; codes outside 0x80..0x9F map straight to the same UTF-16 value.
  static const char16_t k80to9F[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return code >= 0x80 && code <= 0x9F ? QChar(k80to9F[code - 0x80]) : QChar(char16_t(code));
}

// Groups whose content is never shown (besides every \* destination).
bool isHiddenDestination(QStringView word) {
  static const char* const kHidden[] = {"fonttbl",      "colortbl",  "stylesheet", "info",
                                        "pict",         "header",    "headerl",    "headerr",
                                        "headerf",      "footer",    "footerl",    "footerr",
                                        "footerf",      "generator", "listtable",  "listoverridetable",
                                        "rsidtbl",      "xmlnstbl",  "themedata",  "datastore",
                                        "latentstyles", "object",    "fldinst",    "footnote",
                                        "filetbl",      "revtbl",    "pgdsctbl",   "template",
                                        "nonshppict",   "shpinst",   "bkmkstart",  "bkmkend",
                                        "annotation",   "atnid",     "atnauthor",  "xe",
                                        "tc",           "docvar",    "userprops",  "mmathPr"};
  for (const char* h : kHidden)
    if (word == QLatin1String(h)) return true;
  return false;
}

// Symbols written as control words.
QChar symbolOf(QStringView word) {
  struct Symbol {
    const char* word;
    char16_t ch;
  };
  // A word missing from this table gives a null QChar, which apply takes as "not a symbol"; the
  // three space words all give a plain space.
  static const Symbol kSymbols[] = {
      {"emdash", 0x2014},    {"endash", 0x2013},    {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},
      {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", 0x0020}, {"enspace", 0x0020}, {"qmspace", 0x0020}};
  for (const Symbol& s : kSymbols)
    if (word == QLatin1String(s.word)) return QChar(s.ch);
  return QChar();
}

// The character format of one open group; the reader keeps a stack of these and pushes a copy on
// '{', so a group's changes vanish when it closes.
struct State {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double points = 0;
  int unicodeSkip = 1;  // \uc: characters that stand in for each \u
  // Set by \* or a hidden destination word; put and endParagraph then drop everything until the
  // group closes, and nested groups inherit it through the copy.
  bool hidden = false;
};

// Holds a reference to the string, so the string must outlive the Reader; read() starts from the
// fresh object's empty stack and paragraph list.
class Reader {
 public:
  explicit Reader(const QString& rtf) : s_(rtf), n_(rtf.size()) {}

  QVector<RtfParagraph> read() {
    // A base state and a first paragraph, so state() and paragraphs_.last() always have something
    // to return.
    stack_.push_back(State{});
    paragraphs_.push_back(RtfParagraph{});
    while (i_ < n_) {
      const QChar ch = s_[i_];
      if (ch == QLatin1Char('{')) {
        ++i_;
        stack_.push_back(stack_.back());
        // Only the next token sees this flag, because any character, brace or control word clears
        // it; "{\fonttbl" hides its group, but "{\b \fonttbl" does not.
        groupStart_ = true;
        continue;
      }
      const bool atGroupStart = groupStart_;
      groupStart_ = false;
      if (ch == QLatin1Char('}')) {
        ++i_;
        // The base state is never popped, so an extra '}' is ignored.
        if (stack_.size() > 1) stack_.pop_back();
        pendingSkip_ = 0;
        continue;
      }
      if (ch == QLatin1Char('\\')) {
        controlAt(atGroupStart);
        continue;
      }
      ++i_;
      // Raw line breaks are layout in RTF, not text; only \par and the like end a paragraph.
      if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) continue;
      put(ch);
    }
    while (!paragraphs_.isEmpty() && paragraphs_.last().runs.isEmpty()) paragraphs_.removeLast();
    return paragraphs_;
  }

 private:
  State& state() { return stack_.back(); }

  // A character of the text in the current format (unless it stands in for a \u before it).
  void put(QChar ch) {
    if (pendingSkip_ > 0) {
      --pendingSkip_;
      return;
    }
    if (state().hidden) return;
    const State& st = state();
    QVector<RtfRun>& runs = paragraphs_.last().runs;
    // A new run starts only when one of the four format fields differs from the last run's, so
    // adjacent text in the same format merges.
    if (runs.isEmpty() || runs.last().bold != st.bold || runs.last().italic != st.italic ||
        runs.last().underline != st.underline || runs.last().points != st.points) {
      RtfRun run;
      run.bold = st.bold;
      run.italic = st.italic;
      run.underline = st.underline;
      run.points = st.points;
      runs.push_back(run);
    }
    runs.last().text += ch;
  }

  void endParagraph() {
    // Breaks inside hidden groups, such as a \par in a header, create no paragraph.
    if (state().hidden) return;
    paragraphs_.push_back(RtfParagraph{});
  }

  // A control word or symbol at i_ (the backslash).
  void controlAt(bool atGroupStart) {
    ++i_;
    if (i_ >= n_) return;
    const QChar next = s_[i_];
    if (!next.isLetter()) {
      ++i_;
      switch (next.unicode()) {
        case '\\':
        case '{':
        case '}':
          put(next);
          break;
        case '~':
          put(QChar(0x00A0));
          break;
        case '_':
          put(QLatin1Char('-'));
          break;
        case '*':
          // An optional destination: a reader that does not know it skips it.
          state().hidden = true;
          break;
        case '\'': {
          bool ok = false;
          // Exactly two characters are read as hex; when fewer remain or they do not parse,
          // nothing is put and those characters are read again as text.
          const int code = i_ + 2 <= n_ ? s_.mid(i_, 2).toInt(&ok, 16) : 0;
          if (ok) {
            i_ += 2;
            put(ansiChar(code));
          }
          break;
        }
        // A backslash before a raw line break counts as \par.
        case '\r':
        case '\n':
          endParagraph();
          break;
        default:  // \- (optional hyphen), \: and others show nothing
          break;
      }
      return;
    }
    const qsizetype wordStart = i_;
    while (i_ < n_ && s_[i_].isLetter() && s_[i_].unicode() < 128) ++i_;
    const QStringView word = QStringView(s_).mid(wordStart, i_ - wordStart);
    bool hasParameter = false;
    int parameter = 0;
    const qsizetype numberStart = i_;
    if (i_ < n_ && s_[i_] == QLatin1Char('-')) ++i_;
    while (i_ < n_ && s_[i_].isDigit()) ++i_;
    // A lone '-' with no digits is no parameter: i_ goes back so the hyphen is read as text, and
    // "\b-x" turns bold on and shows "-x".
    if (i_ > numberStart && !(i_ == numberStart + 1 && s_[numberStart] == QLatin1Char('-'))) {
      hasParameter = true;
      parameter = QStringView(s_).mid(numberStart, i_ - numberStart).toInt();
    } else {
      i_ = numberStart;
    }
    // One space after a control word is its delimiter and is consumed; a second space is text.
    if (i_ < n_ && s_[i_] == QLatin1Char(' ')) ++i_;
    apply(word, hasParameter, parameter, atGroupStart);
  }

  void apply(QStringView word, bool hasParameter, int parameter, bool atGroupStart) {
    State& st = state();
    // \b and \b1 turn bold on and \b0 turns it off; the same holds for \i and the underline words.
    const bool on = !hasParameter || parameter != 0;
    // Checked before any other meaning, so a destination word that opens a group always hides that
    // group.
    if (atGroupStart && isHiddenDestination(word)) {
      st.hidden = true;
      return;
    }
    if (word == QLatin1String("par") || word == QLatin1String("line") || word == QLatin1String("sect") ||
        word == QLatin1String("page")) {
      endParagraph();
    } else if (word == QLatin1String("row")) {
      if (!st.hidden) {
        QVector<RtfRun>& runs = paragraphs_.last().runs;
        // Each \cell puts a tab, so a row's last cell leaves one trailing tab: "a\cell b\cell\row"
        // becomes "a\tb". A run left empty by the chop is removed.
        if (!runs.isEmpty() && runs.last().text.endsWith(QLatin1Char('\t'))) runs.last().text.chop(1);
        if (!runs.isEmpty() && runs.last().text.isEmpty()) runs.removeLast();
      }
      endParagraph();
    } else if (word == QLatin1String("tab") || word == QLatin1String("cell") || word == QLatin1String("nestcell")) {
      put(QLatin1Char('\t'));
    } else if (word == QLatin1String("b")) {
      st.bold = on;
    } else if (word == QLatin1String("i")) {
      st.italic = on;
    } else if (word == QLatin1String("ul") || word == QLatin1String("uld") || word == QLatin1String("uldb") ||
               word == QLatin1String("ulw") || word == QLatin1String("uldash") || word == QLatin1String("ulth")) {
      st.underline = on;
    } else if (word == QLatin1String("ulnone")) {
      st.underline = false;
    } else if (word == QLatin1String("fs")) {
      // Half-points: \fs24 gives 12 points; \fs0, a negative value or no number gives 0, meaning
      // no size set.
      st.points = hasParameter && parameter > 0 ? parameter / 2.0 : 0;
    } else if (word == QLatin1String("plain")) {
      st.bold = st.italic = st.underline = false;
      st.points = 0;
    } else if (word == QLatin1String("uc")) {
      // A missing or negative count falls back to 1.
      st.unicodeSkip = hasParameter && parameter >= 0 ? parameter : 1;
    } else if (word == QLatin1String("u")) {
      if (!hasParameter) return;
      int code = parameter;
      if (code < 0) code += 65536;
      pendingSkip_ = 0;
      put(QChar(char16_t(code)));
      pendingSkip_ = st.unicodeSkip;
    } else if (word == QLatin1String("bin")) {
      // Binary data of that many characters; never text.
      if (hasParameter && parameter > 0) i_ = std::min<qsizetype>(n_, i_ + parameter);
    } else if (const QChar symbol = symbolOf(word); !symbol.isNull()) {
      put(symbol);
    }
    // Every other control word sets something this reader does not show.
  }

  const QString& s_;
  const qsizetype n_;
  qsizetype i_ = 0;
  QVector<State> stack_;
  QVector<RtfParagraph> paragraphs_;
  int pendingSkip_ = 0;
  bool groupStart_ = false;
};

}  // namespace

QString RtfParagraph::text() const {
  QString out;
  for (const RtfRun& r : runs) out += r.text;
  return out;
}

// Case-sensitive, so "{\RTF" is not RTF; leading blanks of any kind are skipped.
bool IsRtf(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  return QStringView(text).mid(i).startsWith(QLatin1String("{\\rtf"));
}

QVector<RtfParagraph> ReadRtf(const QString& text) {
  if (IsRtf(text)) {
    qsizetype start = 0;
    while (text[start].isSpace()) ++start;
    // Leading blanks are dropped first, because the reader would otherwise put them into the first
    // paragraph as text.
    const QString rtf = start ? text.mid(start) : text;
    return Reader(rtf).read();
  }
  QVector<RtfParagraph> out;
  if (text.isEmpty()) return out;
  QString normalised = text;
  // CRLF is replaced first so that it makes one break, not two; a lone CR then counts as a break
  // too.
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& line : normalised.split(QLatin1Char('\n'))) {
    RtfParagraph p;
    // Empty lines stay as empty paragraphs between others; only trailing ones are removed below.
    if (!line.isEmpty()) p.runs.push_back(RtfRun{line});
    out.push_back(p);
  }
  while (!out.isEmpty() && out.last().runs.isEmpty()) out.removeLast();
  return out;
}

QString RtfToText(const QString& text) {
  // Plain text comes back untouched, its line endings included.
  if (!IsRtf(text)) return text;
  QStringList lines;
  for (const RtfParagraph& p : ReadRtf(text)) lines << p.text();
  return lines.join(QLatin1Char('\n'));
}

}  // namespace text
