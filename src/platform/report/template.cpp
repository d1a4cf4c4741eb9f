/*
 * Turns the text of a report template into a Template, and converts, shows and formats the values
 * that parameters and fields take. Parse runs a Parser in two passes: split() cuts the lines into
 * sections and entries, and each section handler then fills the Template in file order, so a
 * handler sees what the sections before it set. Names that may be used before they are declared
 * are only recorded on the way: parameters in queries, parameter and text references, totals, and
 * sub-report places and links. resolve() checks and links them once every section is read. A
 * sub-report's text is gathered here, from its own file or from its inline sections, for a
 * separate parse with isSub set. The free functions after the parser coerce parameter values to
 * their declared type, render values and parameters in fixed US-style formats, and build SQL
 * literals.
 */
#include "platform/report/template.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include "platform/text/rtf.h"

namespace report::detail {

namespace {

// Every syntax error goes through here, so each message reads "<template name> line <n>: <what>"
// and is thrown as ErrorKind::Syntax.
[[noreturn]] void fail(const QString& name, int line, const QString& what) {
  throw Error(ErrorKind::Syntax, QStringLiteral("%1 line %2: %3").arg(name).arg(line).arg(what));
}

// Names of parameters, texts, data blocks, groups and sub-reports must match this pattern: a
// letter or underscore first, then letters, digits or underscores. An empty string fails it.
bool isIdentifier(const QString& s) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return re.match(s).hasMatch();
}

// One "key = value" line, with any indented continuation lines joined onto value by newlines; line
// is where the key stood, for messages.
struct Entry {
  QString key;  // lower case
  QString value;
  int line = 0;
  QString rawKey;  // as written: parameter and text names keep their spelling
};

// One "[kind arg]" header and the entries under it; kind is the first word, folded to lower case,
// and arg is the rest, trimmed.
struct Section {
  QString kind;  // lower case
  QString arg;
  int line = 0;
  QVector<Entry> entries;
};

// Everything a parse keeps until the names can be resolved.
class Parser {
 public:
  // The two built-in texts are seeded at indexes 0 and 1 with empty defaults; textsSection relies
  // on those two indexes to let [texts] give them a value.
  Parser(const QString& name, const QString& folder, bool isSub) : name_(name), isSub_(isSub) {
    t_ = std::make_unique<Template>();
    t_->name = name;
    t_->folder = folder;
    t_->textNames << QStringLiteral("HospitalName") << QStringLiteral("HospitalAddress");
    t_->textDefaults << QString() << QString();
  }

  // Section kinds other than data and group may appear once each; the sections are handled in the
  // order they were written, and names are resolved only after all of them are read.
  std::unique_ptr<Template> run(const QString& text) {
    split(text);
    QSet<QString> seen;
    for (const Section& s : sections_) {
      const bool repeatable = s.kind == QLatin1String("data") || s.kind == QLatin1String("group");
      if (!repeatable) {
        if (seen.contains(s.kind)) fail(name_, s.line, QStringLiteral("section [%1] appears twice").arg(s.kind));
        seen.insert(s.kind);
      }
      section(s);
    }
    resolve();
    return std::move(t_);
  }

 private:
  // Lines into sections; a sub-report's own sections are kept as text for its own parse.
  void split(const QString& text) {
    // Each line is handled by a small state machine: main-report lines; a [subreport]'s own keys
    // (sub set, subHeader true); or a sub-report's inline sections (sub set, subHeader false),
    // which are kept verbatim until [end subreport].
    const QStringList lines = text.split(QLatin1Char('\n'));
    Section* current = nullptr;
    Entry* last = nullptr;
    // Points into t_->subreports, whose entries are unique_ptr, so the pointer stays valid as more
    // sub-reports are added.
    SubreportSpec* sub = nullptr;  // collecting a sub-report's inline sections
    bool subHeader = false;        // still in the [subreport] section's own keys
    QStringList subLines;
    int subStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
      QString raw = lines[i];
      // Drops the carriage return of CRLF line endings so keys, values and headers compare the
      // same as with plain newlines.
      if (raw.endsWith(QLatin1Char('\r'))) raw.chop(1);
      const int lineNo = i + 1;
      const QString trimmed = raw.trimmed();
      // Only a '[' in the first column opens a section; an indented '[' line is a continuation of
      // the open value.
      const bool header = raw.startsWith(QLatin1Char('['));
      // Inside a sub-report's inline sections every line, comments and blanks too, is kept for its
      // own parse; only the closing marker and a nested [subreport] are acted on here.
      if (sub && !subHeader) {
        // Here the closing marker must read "[end subreport]" exactly once trimmed, in any case;
        // the header path below also takes extra spaces between the two words.
        if (header && trimmed.compare(QLatin1String("[end subreport]"), Qt::CaseInsensitive) == 0) {
          finishSub(sub, subLines, subStart, lineNo);
          sub = nullptr;
          current = nullptr;
          last = nullptr;
          continue;
        }
        if (header && trimmed.startsWith(QLatin1String("[subreport"), Qt::CaseInsensitive))
          fail(name_, lineNo, QStringLiteral("a sub-report cannot hold sub-reports"));
        subLines << raw;
        continue;
      }
      // Comment lines start with '#' or ';' in the first column only, and blank lines are skipped;
      // a blank line therefore does not end a value that indented lines go on continuing.
      if (raw.startsWith(QLatin1Char('#')) || raw.startsWith(QLatin1Char(';')) || trimmed.isEmpty()) continue;
      if (header) {
        if (!trimmed.endsWith(QLatin1Char(']')))
          fail(name_, lineNo, QStringLiteral("a section name must end with ']'"));
        // "[group Ward]" gives kind "group" and arg "Ward"; "[report-footer]" gives kind
        // "report-footer" and an empty arg.
        const QString inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
        const int sp = inner.indexOf(QRegularExpression(QStringLiteral("\\s")));
        Section s;
        s.kind = (sp < 0 ? inner : inner.left(sp)).toLower();
        s.arg = sp < 0 ? QString() : inner.mid(sp + 1).trimmed();
        s.line = lineNo;
        // A header that arrives while the [subreport] keys are still being read either closes the
        // sub-report, ends a file-based one, or opens the first of its inline sections.
        if (sub && subHeader) {
          if (s.kind == QLatin1String("end") && s.arg.compare(QLatin1String("subreport"), Qt::CaseInsensitive) == 0) {
            // An [end subreport] straight after the keys passes no lines, so finishSub loads the
            // file, or fails when no file was given.
            finishSub(sub, {}, lineNo, lineNo);
            sub = nullptr;
            continue;
          }
          if (!sub->file.isEmpty()) {
            // A sub-report kept in its own file has no inline sections; this section is the main report's again.
            finishSub(sub, {}, lineNo, lineNo);
            sub = nullptr;
          } else {
            subHeader = false;
            subStart = lineNo;
            subLines.clear();
            // The header itself is kept, since it opens the sub-report's own first section.
            subLines << raw;
            continue;
          }
        }
        // An [end ...] header reaching this point has no open sub-report before it.
        if (s.kind == QLatin1String("end"))
          fail(name_, lineNo, QStringLiteral("[%1] without a [subreport] before it").arg(inner));
        if (s.kind == QLatin1String("subreport")) {
          // Sub-reports nest one level only: a template parsed as a sub-report may not declare
          // sub-reports of its own.
          if (isSub_) fail(name_, lineNo, QStringLiteral("a sub-report cannot hold sub-reports"));
          if (!isIdentifier(s.arg)) fail(name_, lineNo, QStringLiteral("a sub-report needs a name: [subreport Name]"));
          // Sub-report names are compared case-insensitively, so "Labs" and "labs" count as the
          // same name.
          for (const auto& other : t_->subreports)
            if (other->name.compare(s.arg, Qt::CaseInsensitive) == 0)
              fail(name_, lineNo, QStringLiteral("sub-report '%1' appears twice").arg(s.arg));
          t_->subreports.push_back(std::make_unique<SubreportSpec>());
          sub = t_->subreports.back().get();
          sub->name = s.arg;
          subHeader = true;
          // Kept for the message about a missing [end subreport] at end of input.
          subLineNo_ = lineNo;
          current = nullptr;
          last = nullptr;
          continue;
        }
        sections_.append(s);
        current = &sections_.last();
        last = nullptr;
        continue;
      }
      // trimmed is not empty here, so raw holds at least one character and front() is defined. A
      // line starting with whitespace continues the last entry, e.g. "line = a" then "  b" gives
      // the value "a\nb".
      if (raw.front().isSpace()) {
        if (!last) fail(name_, lineNo, QStringLiteral("an indented line continues a value, but none is open"));
        last->value += QLatin1Char('\n') + trimmed;
        continue;
      }
      const int eq = raw.indexOf(QLatin1Char('='));
      if (eq < 0) fail(name_, lineNo, QStringLiteral("expected 'key = value'"));
      // The key is split at the first '=', so a value may itself hold '=' (link = Id = PatientId).
      // key is folded to lower case, and rawKey keeps the spelling as written.
      Entry e{raw.left(eq).trimmed().toLower(), raw.mid(eq + 1).trimmed(), lineNo, raw.left(eq).trimmed()};
      // Keys under [subreport] describe the sub-report and are never stored as section entries.
      if (sub && subHeader) {
        subKey(sub, e);
        continue;
      }
      if (!current) fail(name_, lineNo, QStringLiteral("a value before the first [section]"));
      current->entries.append(e);
      last = &current->entries.last();
    }
    // At end of input a sub-report still reading its keys is finished as file-based, and fails
    // there if it has no file. One inside its inline sections lacks its closing marker.
    if (sub) {
      if (!subHeader) fail(name_, subLineNo_, QStringLiteral("[subreport %1] has no [end subreport]").arg(sub->name));
      finishSub(sub, {}, lines.size(), lines.size());
    }
  }

  void subKey(SubreportSpec* sub, const Entry& e) {
    // The file must be a bare name in the template's folder: empty values, '/', '\' and ".." are
    // all refused.
    if (e.key == QLatin1String("file")) {
      const QString f = e.value;
      if (f.isEmpty() || f.contains(QLatin1Char('/')) || f.contains(QLatin1Char('\\')) ||
          f.contains(QLatin1String("..")))
        fail(name_, e.line, QStringLiteral("a sub-report file is a plain file name beside the template"));
      sub->file = f;
    } else if (e.key == QLatin1String("place")) {
      const QStringList w = e.value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      // "place = end" drops any earlier group-footer placement, so the sub-report has no entry in
      // subPlace_. "place = group-footer Ward" records the group name with its line for resolve().
      if (w.size() == 1 && w[0].compare(QLatin1String("end"), Qt::CaseInsensitive) == 0) {
        subPlace_.remove(sub);
      } else if (w.size() == 2 && w[0].compare(QLatin1String("group-footer"), Qt::CaseInsensitive) == 0) {
        subPlace_[sub] = qMakePair(w[1], e.line);
      } else {
        fail(name_, e.line, QStringLiteral("place is 'end' or 'group-footer <group>'"));
      }
    } else if (e.key == QLatin1String("link")) {
      // "link = PatientId = Id" splits at the first '=' into the sub-report parameter "PatientId"
      // and the field "Id"; links accumulate in order, and only the last link's line is kept for
      // messages.
      const int eq = e.value.indexOf(QLatin1Char('='));
      const QString param = eq < 0 ? QString() : e.value.left(eq).trimmed();
      const QString field = eq < 0 ? QString() : e.value.mid(eq + 1).trimmed();
      if (param.isEmpty() || field.isEmpty())
        fail(name_, e.line, QStringLiteral("link is '<sub-report parameter> = <field>'"));
      sub->links.append({param, field});
      linkLines_[sub] = e.line;
    } else {
      fail(name_, e.line, QStringLiteral("unknown key '%1' in [subreport]").arg(e.key));
    }
  }

  void finishSub(SubreportSpec* sub, const QStringList& lines, int start, int endLine) {
    // A sub-report takes its text either from a file or from inline sections, never both and never
    // neither.
    const bool inlineSections = !lines.isEmpty();
    if (!sub->file.isEmpty()) {
      if (inlineSections)
        fail(name_, start, QStringLiteral("sub-report '%1' has both a file and sections of its own").arg(sub->name));
      // The file is looked up beside the template, in t_->folder, and read as UTF-8.
      QFile f(QDir(t_->folder).filePath(sub->file));
      if (!f.open(QIODevice::ReadOnly))
        throw Error(ErrorKind::MissingTemplate,
                    QStringLiteral("The sub-report file '%1' of %2 cannot be read.").arg(sub->file, name_));
      sub->text = QString::fromUtf8(f.readAll());
    } else {
      if (!inlineSections)
        fail(name_, endLine, QStringLiteral("sub-report '%1' has neither a file nor sections").arg(sub->name));
      // Blank lines ahead keep the line numbers of its messages those of this file.
      sub->text = QString(start - 1, QLatin1Char('\n')) + lines.join(QLatin1Char('\n'));
    }
  }

  // --- Sections --------------------------------------------------------------

  void section(const Section& s) {
    const QString& k = s.kind;
    // A sub-report prints within its report's pages, so page layout, page bands and the form are
    // refused in it.
    if (isSub_ && (k == QLatin1String("page") || k == QLatin1String("page-header") ||
                   k == QLatin1String("page-footer") || k == QLatin1String("form")))
      fail(name_, s.line,
           QStringLiteral("a sub-report prints on its report's pages: [%1] belongs to the main template").arg(k));
    // Dispatch on the lower-cased kind; an unknown kind fails with its line.
    if (k == QLatin1String("report")) return reportSection(s);
    if (k == QLatin1String("page")) return pageSection(s);
    if (k == QLatin1String("parameters")) return parametersSection(s);
    if (k == QLatin1String("texts")) return textsSection(s);
    if (k == QLatin1String("data")) return dataSection(s);
    if (k == QLatin1String("title")) return linesSection(s, &t_->title);
    if (k == QLatin1String("page-header")) return linesSection(s, &t_->pageHeader);
    if (k == QLatin1String("page-footer")) return linesSection(s, &t_->pageFooter);
    if (k == QLatin1String("form")) return formSection(s);
    if (k == QLatin1String("columns")) return columnsSection(s);
    if (k == QLatin1String("group")) return groupSection(s);
    if (k == QLatin1String("report-footer")) return footerSection(s);
    if (k == QLatin1String("detail")) return detailSection(s);
    if (k == QLatin1String("graph")) return graphSection(s);
    fail(name_, s.line, QStringLiteral("unknown section [%1]").arg(s.kind));
  }

  // Only [data], [group] and the [subreport] handled in split carry a name; the other sections
  // call this to refuse one.
  void noArg(const Section& s) {
    if (!s.arg.isEmpty()) fail(name_, s.line, QStringLiteral("[%1] takes no name").arg(s.kind));
  }

  // Marked noreturn so callers can go on after it in the same branch without a return.
  [[noreturn]] void unknownKey(const Section& s, const Entry& e) {
    fail(name_, e.line, QStringLiteral("unknown key '%1' in [%2]").arg(e.key, s.kind));
  }

  void reportSection(const Section& s) {
    noArg(s);
    for (const Entry& e : s.entries) {
      // The detail block is kept by name and resolved in resolve(), since its [data] section may
      // come later in the file.
      if (e.key == QLatin1String("detail")) {
        detailName_ = e.value;
        detailLine_ = e.line;
      } else if (e.key == QLatin1String("font")) {
        // "Arial, 10" gives the family "Arial" and 10 points; anything other than exactly one
        // comma, an empty family, or a size outside 4 to 72 fails.
        const QStringList parts = e.value.split(QLatin1Char(','));
        bool ok = parts.size() == 2;
        const double size = ok ? parts[1].trimmed().toDouble(&ok) : 0;
        if (!ok || parts[0].trimmed().isEmpty() || size < 4 || size > 72)
          fail(name_, e.line, QStringLiteral("font is '<family>, <size in points>'"));
        t_->fontFamily = parts[0].trimmed();
        t_->fontSize = size;
      } else {
        unknownKey(s, e);
      }
    }
  }

  void pageSection(const Section& s) {
    noArg(s);
    static const QHash<QString, QPageSize::PageSizeId> sizes = {{QStringLiteral("a3"), QPageSize::A3},
                                                                {QStringLiteral("a4"), QPageSize::A4},
                                                                {QStringLiteral("a5"), QPageSize::A5},
                                                                {QStringLiteral("letter"), QPageSize::Letter},
                                                                {QStringLiteral("legal"), QPageSize::Legal},
                                                                {QStringLiteral("folio"), QPageSize::Folio},
                                                                {QStringLiteral("executive"), QPageSize::Executive}};
    for (const Entry& e : s.entries) {
      if (e.key == QLatin1String("size")) {
        // Page size names match case-insensitively against the fixed table above.
        const auto it = sizes.find(e.value.toLower());
        if (it == sizes.end()) fail(name_, e.line, QStringLiteral("unknown page size '%1'").arg(e.value));
        t_->pageSize = *it;
      } else if (e.key == QLatin1String("orientation")) {
        if (e.value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) == 0)
          t_->orientation = QPageLayout::Portrait;
        else if (e.value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0)
          t_->orientation = QPageLayout::Landscape;
        else
          fail(name_, e.line, QStringLiteral("orientation is 'portrait' or 'landscape'"));
      } else if (e.key == QLatin1String("margins")) {
        // "10" sets all four margins to 10 mm; "10 15 10 20" sets left, top, right and bottom in
        // that order. Two or three values fail.
        const QStringList w = e.value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (w.size() != 1 && w.size() != 4)
          fail(name_, e.line, QStringLiteral("margins are one value or four (left top right bottom), in mm"));
        for (int i = 0; i < 4; ++i) {
          bool ok = false;
          // With one value every pass reads w[0]; with four, pass i reads its own value, and each
          // is checked against 0 to 60.
          const double v = w[w.size() == 1 ? 0 : i].toDouble(&ok);
          if (!ok || v < 0 || v > 60) fail(name_, e.line, QStringLiteral("a margin is 0 to 60 mm"));
          t_->margins[i] = v;
        }
      } else {
        unknownKey(s, e);
      }
    }
  }

  void parametersSection(const Section& s) {
    noArg(s);
    static const QHash<QString, ParameterType> types = {{QStringLiteral("text"), ParameterType::Text},
                                                        {QStringLiteral("number"), ParameterType::Number},
                                                        {QStringLiteral("date"), ParameterType::Date},
                                                        {QStringLiteral("datetime"), ParameterType::DateTime},
                                                        {QStringLiteral("flag"), ParameterType::Flag}};
    for (const Entry& e : s.entries) {
      // Keys are folded to lower case; the parameter's own spelling is kept.
      const QString name = e.rawKey;
      if (!isIdentifier(name)) fail(name_, e.line, QStringLiteral("'%1' is not a parameter name").arg(name));
      // paramIndex compares without case, so "From" and "from" count as one parameter.
      if (t_->paramIndex(name) >= 0) fail(name_, e.line, QStringLiteral("parameter '%1' appears twice").arg(name));
      const auto it = types.find(e.value.toLower());
      // An unknown type raises its own error kind, not Syntax, though the message follows the same
      // "name line n:" form.
      if (it == types.end())
        throw Error(ErrorKind::UnknownParameterType,
                    QStringLiteral("%1 line %2: parameter '%3' has the unknown type '%4' "
                                   "(text, number, date, datetime or flag)")
                        .arg(name_)
                        .arg(e.line)
                        .arg(name, e.value));
      ParameterField f;
      f.name = name;
      f.type = *it;
      t_->params.append(f);
    }
  }

  void textsSection(const Section& s) {
    noArg(s);
    for (const Entry& e : s.entries) {
      const QString name = e.rawKey;
      if (!isIdentifier(name)) fail(name_, e.line, QStringLiteral("'%1' is not a text name").arg(name));
      // The built-in texts at indexes 0 and 1 only take a new default; any other name already
      // declared is a duplicate.
      const int at = t_->textIndex(name);
      if (at >= 2) fail(name_, e.line, QStringLiteral("text '%1' appears twice").arg(name));
      if (at >= 0) {
        t_->textDefaults[at] = e.value;
      } else {
        t_->textNames << name;
        t_->textDefaults << e.value;
      }
    }
  }

  void dataSection(const Section& s) {
    // Block names must be identifiers and unique regardless of case, since blockIndex compares
    // without case.
    if (!isIdentifier(s.arg)) fail(name_, s.line, QStringLiteral("a data block needs a name: [data Name]"));
    if (t_->blockIndex(s.arg) >= 0) fail(name_, s.line, QStringLiteral("data block '%1' appears twice").arg(s.arg));
    DataBlock b;
    b.name = s.arg;
    b.line = s.line;
    for (const Entry& e : s.entries) {
      if (e.key == QLatin1String("query")) {
        b.query = e.value;
        // The call flag is decided from the query's first word; see IsProcedureCall.
        b.call = IsProcedureCall(b.query);
        compileQuery(&b, e.line);
      } else if (e.key == QLatin1String("bind")) {
        if (e.value.compare(QLatin1String("parameters"), Qt::CaseInsensitive) == 0)
          b.bind = true;
        else if (e.value.compare(QLatin1String("literal"), Qt::CaseInsensitive) == 0)
          b.bind = false;
        else
          fail(name_, e.line, QStringLiteral("bind is 'literal' or 'parameters'"));
      } else if (e.key == QLatin1String("result")) {
        bool ok = false;
        b.result = e.value.toInt(&ok);
        // result picks a record set from 1 upward; zero, negatives and non-integers fail.
        if (!ok || b.result < 1) fail(name_, e.line, QStringLiteral("result is a record set number from 1"));
      } else {
        unknownKey(s, e);
      }
    }
    // Checked after all keys so a block whose query key is missing or blank is refused.
    if (b.query.trimmed().isEmpty()) fail(name_, s.line, QStringLiteral("data block '%1' has no query").arg(s.arg));
    t_->blocks.append(b);
  }

  // Splits the query at its {?Name} placeholders, outside quoted text and comments only.
  void compileQuery(DataBlock* b, int line) {
    // The query is cut into sqlParts around each {?Name}; there is always one more part than
    // placeholders. "WHERE Id = {?Id}" gives the parts "WHERE Id = " and "" with one placeholder.
    const QString& q = b->query;
    QString part;
    // Holds the closing character while inside a quoted run: the same quote for ' and ", and ']'
    // for a bracketed name; a null QChar means outside.
    QChar quote;  // ', " or ] while inside one
    // Turns a position in the query into a file line: the key's line plus the newlines before it,
    // so errors in a multi-line query point at the right line.
    auto lineAt = [&](int i) { return line + int(q.left(i).count(QLatin1Char('\n'))); };
    for (int i = 0; i < q.size(); ++i) {
      const QChar c = q[i];
      if (!quote.isNull()) {
        // A doubled quote inside a string closes and at once reopens the run, so such text stays
        // quoted.
        if (c == quote) quote = QChar();
        // Placeholders are never substituted inside quotes, so one found there is refused rather
        // than passed through unreplaced.
        if (c == QLatin1Char('{') && i + 1 < q.size() && q[i + 1] == QLatin1Char('?'))
          fail(name_, lineAt(i),
               QStringLiteral("a parameter inside quotes is never replaced: write it bare, the engine quotes "
                              "its value"));
        part += c;
        continue;
      }
      if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        quote = c;
      } else if (c == QLatin1Char('[')) {
        quote = QLatin1Char(']');
      } else if (c == QLatin1Char('-') && i + 1 < q.size() && q[i + 1] == QLatin1Char('-')) {
        const int end = q.indexOf(QLatin1Char('\n'), i);
        const int stop = end < 0 ? q.size() : end;
        part += q.mid(i, stop - i);
        i = stop - 1;
        continue;
      } else if (c == QLatin1Char('/') && i + 1 < q.size() && q[i + 1] == QLatin1Char('*')) {
        const int end = q.indexOf(QStringLiteral("*/"), i + 2);
        const int stop = end < 0 ? q.size() : end + 2;
        part += q.mid(i, stop - i);
        i = stop - 1;
        continue;
      } else if (c == QLatin1Char('{') && i + 1 < q.size() &&
                 (q[i + 1] == QLatin1Char('?') || q[i + 1] == QLatin1Char('@') || q[i + 1] == QLatin1Char('#'))) {
        const int close = q.indexOf(QLatin1Char('}'), i);
        if (close < 0) fail(name_, lineAt(i), QStringLiteral("'{' without '}' in the query"));
        if (q[i + 1] != QLatin1Char('?'))
          fail(name_, lineAt(i), QStringLiteral("a query uses parameters only ({?Name}), not texts or page fields"));
        const QString name = q.mid(i + 2, close - i - 2).trimmed();
        b->sqlParts << part;
        part.clear();
        // The parameter name is resolved later, as the parameters may be declared after the [data]
        // block; the entry order matches the order of this block's -1 placeholders.
        pendingSql_.append({b->name, name, lineAt(i)});
        b->placeholders << -1;  // resolved once every parameter is known
        i = close;
        continue;
      }
      part += c;
    }
    b->sqlParts << part;
  }

  // A line is cells split at "||"; each cell may start with "options |". "bold right | {Total}"
  // gives a bold, right-aligned cell showing the Total field.
  Line parseLine(const QString& value, int line) {
    Line l;
    if (value.trimmed().isEmpty()) return l;
    for (const QString& rawCell : value.split(QStringLiteral("||"))) {
      Cell c;
      QString text = rawCell.trimmed();
      const int bar = text.indexOf(QLatin1Char('|'));
      if (bar >= 0) {
        Cell opts;
        // Options count only when every word before the first '|' is an option; otherwise the bar
        // and all the text stay in the cell's expression.
        if (parseOptions(text.left(bar), &opts)) {
          c = opts;
          text = text.mid(bar + 1).trimmed();
        }
      }
      c.text = parseExpr(text, line);
      l.cells << c;
    }
    return l;
  }

  // An empty list of words succeeds with no options set; one unknown word makes the whole list
  // fail. A number counts as a size only from 4 to 72, so "100" fails the list.
  static bool parseOptions(const QString& words, Cell* c) {
    const QStringList w = words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& x : w) {
      const QString k = x.toLower();
      bool ok = false;
      const double size = k.toDouble(&ok);
      if (ok && size >= 4 && size <= 72)
        c->size = size;
      else if (k == QLatin1String("left"))
        c->align = Align::Left;
      else if (k == QLatin1String("center") || k == QLatin1String("centre"))
        c->align = Align::Center;
      else if (k == QLatin1String("right"))
        c->align = Align::Right;
      else if (k == QLatin1String("bold"))
        c->bold = true;
      else if (k == QLatin1String("italic"))
        c->italic = true;
      else
        return false;
    }
    return true;
  }

  // An expression is a run of literal and reference segments: "{{" and "}}" give literal braces,
  // and "{ref[:format]}" gives a reference.
  Expr parseExpr(const QString& text, int line) {
    Expr out;
    QString lit;
    auto flush = [&] {
      if (lit.isEmpty()) return;
      Segment s;
      s.text = lit;
      out << s;
      lit.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
        lit += c;
        ++i;
        continue;
      }
      if (c == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
        lit += c;
        ++i;
        continue;
      }
      // A lone '}' is refused so that literal braces are always written doubled.
      if (c == QLatin1Char('}')) fail(name_, line, QStringLiteral("'}' without '{' (write '}}' for the character)"));
      if (c != QLatin1Char('{')) {
        lit += c;
        continue;
      }
      const int close = text.indexOf(QLatin1Char('}'), i);
      if (close < 0) fail(name_, line, QStringLiteral("'{' without '}' (write '{{' for the character)"));
      QString ref = text.mid(i + 1, close - i - 1).trimmed();
      i = close;
      flush();
      Segment s;
      // The format follows the last colon; a colon at the very start does not count, so such a
      // reference is taken as a name.
      const int colon = ref.lastIndexOf(QLatin1Char(':'));
      if (colon > 0) {
        // "datetime:seconds" and "number:0" carry a colon of their own.
        QString fmt = ref.mid(colon + 1).trimmed();
        QString rest = ref.left(colon).trimmed();
        const int colon2 = rest.lastIndexOf(QLatin1Char(':'));
        Format f;
        // The two-part formats are tried first: in "{Admitted:datetime:seconds}" the last colon
        // alone leaves "seconds", so "datetime:seconds" is tried and the reference becomes
        // "Admitted". "{Amount:number:2}" works the same way.
        if (colon2 > 0 && ParseFormat(rest.mid(colon2 + 1).trimmed() + QLatin1Char(':') + fmt, &f)) {
          s.hasFormat = true;
          s.format = f;
          ref = rest.left(colon2).trimmed();
        } else if (ParseFormat(fmt, &f)) {
          s.hasFormat = true;
          s.format = f;
          ref = rest;
        } else {
          fail(name_, line, QStringLiteral("unknown format '%1'").arg(ref.mid(colon + 1)));
        }
      }
      if (ref.startsWith(QLatin1Char('?'))) {
        s.kind = Segment::Param;
        s.text = ref.mid(1).trimmed();
        // Parameter and text names are checked in resolve(), once [parameters] and [texts] have
        // been read wherever they stand.
        pendingRefs_.append({s.text, line, true});
      } else if (ref.startsWith(QLatin1Char('@'))) {
        s.kind = Segment::Text;
        s.text = ref.mid(1).trimmed();
        pendingRefs_.append({s.text, line, false});
      } else if (ref.startsWith(QLatin1Char('#'))) {
        // Page fields are matched without case: page, pages, printdate, printtime and records.
        const QString k = ref.mid(1).trimmed().toLower();
        if (k == QLatin1String("page"))
          s.kind = Segment::Page;
        else if (k == QLatin1String("pages"))
          s.kind = Segment::Pages;
        else if (k == QLatin1String("printdate"))
          s.kind = Segment::PrintDate;
        else if (k == QLatin1String("printtime"))
          s.kind = Segment::PrintTime;
        else if (k == QLatin1String("records"))
          s.kind = Segment::Records;
        else
          fail(name_, line, QStringLiteral("unknown page field '{%1}'").arg(ref));
      } else {
        if (ref.isEmpty()) fail(name_, line, QStringLiteral("'{}' names nothing"));
        // A name with a dot such as "Lab.Result" stays a plain Field here; resolve() turns it into
        // a BlockField when "Lab" names a data block.
        s.kind = Segment::Field;  // a block's field is told apart once the blocks are known
        s.text = ref;
      }
      out << s;
    }
    flush();
    return out;
  }

  void linesSection(const Section& s, QVector<Line>* into) {
    noArg(s);
    for (const Entry& e : s.entries) {
      // Title and page bands take only "line" keys; each adds one line, and an empty value adds a
      // line with no cells.
      if (e.key != QLatin1String("line")) unknownKey(s, e);
      into->append(parseLine(e.value, e.line));
    }
  }

  // A text block: one cell, its paragraphs wrapped across the width.
  Line parseTextBlock(const QString& value, int line) {
    Line l = parseLine(value, line);
    // A text block is one cell marked wrap, so the renderer flows its paragraphs across the width.
    if (l.cells.size() > 1) fail(name_, line, QStringLiteral("a text block holds one cell"));
    l.wrap = true;
    return l;
  }

  void detailSection(const Section& s) {
    noArg(s);
    for (const Entry& e : s.entries) {
      if (e.key == QLatin1String("line"))
        t_->detail.append(parseLine(e.value, e.line));
      else if (e.key == QLatin1String("text"))
        t_->detail.append(parseTextBlock(e.value, e.line));
      else
        unknownKey(s, e);
    }
    // Set even for an empty [detail], so resolve() still requires a data block for it.
    hasDetail_ = true;
  }

  void formSection(const Section& s) {
    noArg(s);
    for (const Entry& e : s.entries) {
      if (e.key != QLatin1String("text")) unknownKey(s, e);
      // "20 40 | bold | {?Name}" puts the text 20 mm across and 40 mm down; a third number gives a
      // width. Without a '|' the position is empty and the entry fails.
      const int bar = e.value.indexOf(QLatin1Char('|'));
      const QStringList pos = (bar < 0 ? QString() : e.value.left(bar))
                                  .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
      FormText f;
      bool ok = pos.size() == 2 || pos.size() == 3;
      double v[3] = {0, 0, 0};
      for (int i = 0; ok && i < pos.size(); ++i) {
        v[i] = pos[i].toDouble(&ok);
        // Each coordinate must be a number from 0 to 1000; a missing width stays 0.
        ok = ok && v[i] >= 0 && v[i] <= 1000;
      }
      if (!ok) fail(name_, e.line, QStringLiteral("a form text is '<x mm> <y mm> [<width mm>] | [options |] text'"));
      f.x = v[0];
      f.y = v[1];
      f.w = v[2];
      // The text after the first '|' is parsed as a line, so it may carry its own options and must
      // stay one cell.
      const Line l = parseLine(e.value.mid(bar + 1), e.line);
      if (l.cells.size() > 1) fail(name_, e.line, QStringLiteral("a form text holds one cell"));
      if (!l.cells.isEmpty()) f.cell = l.cells[0];
      t_->form.append(f);
    }
  }

  void columnsSection(const Section& s) {
    noArg(s);
    t_->hasColumns = true;
    for (const Entry& e : s.entries) {
      if (e.key != QLatin1String("column")) unknownKey(s, e);
      const QStringList p = e.value.split(QLatin1Char('|'));
      // From three to six '|'-separated parts: field, caption and width, then optional align,
      // format and grow.
      if (p.size() < 3 || p.size() > 6)
        fail(name_, e.line, QStringLiteral("column is 'field | caption | width [| align [| format [| grow]]]'"));
      Column c;
      c.field = p[0].trimmed();
      c.caption = p[1].trimmed();
      bool ok = false;
      c.width = p[2].trimmed().toDouble(&ok);
      if (c.field.isEmpty()) fail(name_, e.line, QStringLiteral("a column needs a field"));
      // Widths above 0 and up to 500 are taken.
      if (!ok || c.width <= 0 || c.width > 500)
        fail(name_, e.line, QStringLiteral("a column's width is a number above 0"));
      if (p.size() > 3) {
        const QString a = p[3].trimmed().toLower();
        if (a.isEmpty() || a == QLatin1String("auto"))
          c.align = Align::Auto;
        else if (a == QLatin1String("left"))
          c.align = Align::Left;
        else if (a == QLatin1String("center") || a == QLatin1String("centre"))
          c.align = Align::Center;
        else if (a == QLatin1String("right"))
          c.align = Align::Right;
        else
          fail(name_, e.line, QStringLiteral("unknown alignment '%1'").arg(p[3].trimmed()));
      }
      if (p.size() > 4 && !p[4].trimmed().isEmpty() && !ParseFormat(p[4].trimmed(), &c.format))
        fail(name_, e.line, QStringLiteral("unknown format '%1'").arg(p[4].trimmed()));
      if (p.size() > 5) {
        const QString option = p[5].trimmed().toLower();
        if (option == QLatin1String("grow"))
          c.grow = true;
        else if (!option.isEmpty())
          fail(name_, e.line, QStringLiteral("unknown column option '%1'").arg(p[5].trimmed()));
      }
      // Auto alignment becomes right for number-formatted columns and left for every other format.
      if (c.align == Align::Auto) c.align = c.format.kind == Format::Number ? Align::Right : Align::Left;
      // A name, a description or a remark runs on over the lines of its row
      // rather than print cut; a figure or a date never does (its column must
      // hold it whole).
      if (c.format.kind == Format::Text || c.format.kind == Format::Rtf) c.grow = true;
      t_->columns.append(c);
    }
    if (t_->columns.isEmpty()) fail(name_, s.line, QStringLiteral("[columns] holds no column"));
  }

  Total parseTotal(const Entry& e) {
    const QString v = e.value.trimmed();
    const int sp = v.indexOf(QRegularExpression(QStringLiteral("\\s")));
    Total t;
    // "sum Amount" gives Sum over the field "Amount"; a kind without a field, or any kind other
    // than sum and count, fails.
    const QString kind = sp < 0 ? v.toLower() : v.left(sp).toLower();
    if (kind == QLatin1String("sum"))
      t.kind = Total::Sum;
    else if (kind == QLatin1String("count"))
      t.kind = Total::Count;
    else
      fail(name_, e.line, QStringLiteral("total is 'sum <field>' or 'count <field>'"));
    t.field = sp < 0 ? QString() : v.mid(sp + 1).trimmed();
    if (t.field.isEmpty()) fail(name_, e.line, QStringLiteral("total is 'sum <field>' or 'count <field>'"));
    // Kept so that resolve() can report a total whose field has no column at the line where it was
    // written.
    totalLines_.append({t.field, e.line});
    return t;
  }

  void groupSection(const Section& s) {
    if (!isIdentifier(s.arg)) fail(name_, s.line, QStringLiteral("a group needs a name: [group Name]"));
    // Group names are unique without regard to case; place = group-footer looks them up the same
    // way.
    for (const Group& g : t_->groups)
      if (g.name.compare(s.arg, Qt::CaseInsensitive) == 0)
        fail(name_, s.line, QStringLiteral("group '%1' appears twice").arg(s.arg));
    Group g;
    g.name = s.arg;
    for (const Entry& e : s.entries) {
      if (e.key == QLatin1String("field")) {
        g.field = e.value;
      } else if (e.key == QLatin1String("sort")) {
        const QString v = e.value.toLower();
        if (v == QLatin1String("ascending"))
          g.sort = Group::Ascending;
        else if (v == QLatin1String("descending"))
          g.sort = Group::Descending;
        else if (v == QLatin1String("none"))
          g.sort = Group::None;
        else
          fail(name_, e.line, QStringLiteral("sort is 'ascending', 'descending' or 'none'"));
      } else if (e.key == QLatin1String("header")) {
        // A group may have several header lines but one footer; a later footer key replaces the
        // earlier one.
        g.header.append(parseLine(e.value, e.line));
      } else if (e.key == QLatin1String("footer")) {
        g.footer = parseLine(e.value, e.line);
        g.hasFooter = true;
      } else if (e.key == QLatin1String("total")) {
        g.totals.append(parseTotal(e));
        // A total makes the group print a footer even with no footer line.
        g.hasFooter = true;
      } else if (e.key == QLatin1String("tree")) {
        g.tree = parseExpr(e.value, e.line);
      } else if (e.key == QLatin1String("new-page")) {
        g.newPage = parseFlag(e);
      } else {
        unknownKey(s, e);
      }
    }
    if (g.field.isEmpty()) fail(name_, s.line, QStringLiteral("group '%1' has no field").arg(s.arg));
    // Without a tree key, the group tree shows the group's field value.
    if (g.tree.isEmpty()) {
      Segment seg;
      seg.kind = Segment::Field;
      seg.text = g.field;
      g.tree << seg;
    }
    t_->groups.append(g);
  }

  bool parseFlag(const Entry& e) {
    const QString v = e.value.toLower();
    // Flags match without case: yes or true, no or false.
    if (v == QLatin1String("yes") || v == QLatin1String("true")) return true;
    if (v == QLatin1String("no") || v == QLatin1String("false")) return false;
    fail(name_, e.line, QStringLiteral("'%1' is 'yes' or 'no'").arg(e.key));
  }

  void footerSection(const Section& s) {
    noArg(s);
    Footer& f = t_->reportFooter;
    for (const Entry& e : s.entries) {
      if (e.key == QLatin1String("footer")) {
        f.label = parseLine(e.value, e.line);
        f.hasLabel = true;
      } else if (e.key == QLatin1String("total")) {
        f.totals.append(parseTotal(e));
      } else if (e.key == QLatin1String("line")) {
        f.lines.append(parseLine(e.value, e.line));
      } else if (e.key == QLatin1String("text")) {
        f.lines.append(parseTextBlock(e.value, e.line));
      } else {
        unknownKey(s, e);
      }
    }
  }

  void graphSection(const Section& s) {
    noArg(s);
    // A graph is refused in a sub-report, as the page bands are in section().
    if (isSub_) fail(name_, s.line, QStringLiteral("[graph] belongs to the main template"));
    if (t_->hasGraph) fail(name_, s.line, QStringLiteral("a report has one [graph]"));
    t_->hasGraph = true;
    Graph& g = t_->graph;
    g.line = s.line;
    for (const Entry& e : s.entries) {
      const QString v = e.value.trimmed();
      if (e.key == QLatin1String("data"))
        g.data = v;
      else if (e.key == QLatin1String("x"))
        g.x = v;
      else if (e.key == QLatin1String("y"))
        g.y = v;
      else if (e.key == QLatin1String("low"))
        g.low = v;
      else if (e.key == QLatin1String("high"))
        g.high = v;
      else if (e.key == QLatin1String("text"))
        g.text = v;
      else if (e.key == QLatin1String("x-label"))
        g.xLabel = parseExpr(v, e.line);
      else if (e.key == QLatin1String("y-label"))
        g.yLabel = parseExpr(v, e.line);
      else if (e.key == QLatin1String("height")) {
        bool ok = false;
        g.height = v.toDouble(&ok);
        if (!ok || g.height < 20 || g.height > 250)
          fail(name_, e.line, QStringLiteral("a graph's height is 20 to 250 mm"));
      } else {
        unknownKey(s, e);
      }
    }
    if (g.x.isEmpty() || g.y.isEmpty())
      fail(name_, s.line, QStringLiteral("a graph needs x = <field> and y = <field>"));
    if (g.low.isEmpty() != g.high.isEmpty())
      fail(name_, s.line, QStringLiteral("a graph's band needs both low = <field> and high = <field>"));
    // The graph's text falls back to the y field when none is given.
    if (g.text.isEmpty()) g.text = g.y;
  }

  // --- Names across sections ------------------------------------------------

  void resolve() {
    Template& t = *t_;
    if (!detailName_.isEmpty()) {
      t.detailBlock = t.blockIndex(detailName_);
      if (t.detailBlock < 0) fail(name_, detailLine_, QStringLiteral("no data block '%1'").arg(detailName_));
    } else if (t.blocks.size() == 1) {
      t.detailBlock = 0;
    } else if (t.blocks.size() > 1 && (t.hasColumns || !t.groups.isEmpty() || hasDetail_)) {
      fail(name_, 1,
           QStringLiteral("with several data blocks, [report] names the one of the details: detail = <block>"));
    }
    if ((t.hasColumns || !t.groups.isEmpty() || hasDetail_) && t.detailBlock < 0)
      fail(name_, 1, QStringLiteral("columns, groups and [detail] need a [data] block"));
    // Each pending name fills the first unresolved placeholder of its block; pendingSql_ lists a
    // block's placeholders in query order, so they fill in the same order.
    for (const auto& p : pendingSql_) {
      const int idx = t.paramIndex(p.name);
      if (idx < 0) fail(name_, p.line, QStringLiteral("the query names the undeclared parameter '%1'").arg(p.name));
      DataBlock& b = t.blocks[t.blockIndex(p.block)];
      for (int& ph : b.placeholders)
        if (ph < 0) {
          ph = idx;
          break;
        }
    }
    for (const auto& r : pendingRefs_) {
      if (r.param && t.paramIndex(r.name) < 0) fail(name_, r.line, QStringLiteral("no parameter '%1'").arg(r.name));
      if (!r.param && t.textIndex(r.name) < 0) fail(name_, r.line, QStringLiteral("no text '%1'").arg(r.name));
    }
    auto resolveTotals = [&](QVector<Total>& totals) {
      for (Total& x : totals) {
        x.column = t.columnIndex(x.field);
        if (x.column < 0) {
          int line = 1;
          for (const auto& tl : totalLines_)
            if (tl.first == x.field) line = tl.second;
          fail(name_, line, QStringLiteral("a total is printed under its column: no column shows '%1'").arg(x.field));
        }
      }
    };
    for (Group& g : t.groups) resolveTotals(g.totals);
    resolveTotals(t.reportFooter.totals);
    // "{Block.Field}" names a field of another block when the part before the dot is a block.
    auto fixExpr = [&](Expr& e) {
      for (Segment& s : e) {
        if (s.kind != Segment::Field) continue;
        const int dot = s.text.indexOf(QLatin1Char('.'));
        if (dot > 0 && t.blockIndex(s.text.left(dot)) >= 0) {
          s.kind = Segment::BlockField;
          s.block = s.text.left(dot);
          s.text = s.text.mid(dot + 1);
        }
      }
    };
    auto fixLines = [&](QVector<Line>& lines) {
      for (Line& l : lines)
        for (Cell& c : l.cells) fixExpr(c.text);
    };
    fixLines(t.title);
    fixLines(t.pageHeader);
    fixLines(t.pageFooter);
    fixLines(t.reportFooter.lines);
    fixLines(t.detail);
    if (t.hasGraph) {
      Graph& g = t.graph;
      // A graph without data = draws from the detail block; with one, the name must be a block.
      g.block = g.data.isEmpty() ? t.detailBlock : t.blockIndex(g.data);
      if (g.block < 0)
        fail(name_, g.line,
             g.data.isEmpty() ? QStringLiteral("a graph needs a [data] block (data = <block>)")
                              : QStringLiteral("no data block '%1'").arg(g.data));
      fixExpr(g.xLabel);
      fixExpr(g.yLabel);
    }
    for (FormText& f : t.form) fixExpr(f.cell.text);
    for (Cell& c : t.reportFooter.label.cells) fixExpr(c.text);
    for (Group& g : t.groups) {
      fixLines(g.header);
      for (Cell& c : g.footer.cells) fixExpr(c.text);
      fixExpr(g.tree);
    }
    // Sub-reports without a placement print at the end; one placed in a group footer gets that
    // group's index, matched without case.
    for (auto& sub : t.subreports) {
      const auto it = subPlace_.find(sub.get());
      if (it == subPlace_.end()) continue;
      for (int i = 0; i < t.groups.size(); ++i)
        if (t.groups[i].name.compare(it->first, Qt::CaseInsensitive) == 0) sub->groupIndex = i;
      if (sub->groupIndex < 0) fail(name_, it->second, QStringLiteral("no group '%1'").arg(it->first));
    }
    // A linked sub-report needs a group footer placement, since its links take their values from
    // the group there.
    for (auto& sub : t.subreports)
      if (!sub->links.isEmpty() && sub->groupIndex < 0)
        fail(name_, linkLines_.value(sub.get()),
             QStringLiteral("a link gives a sub-report a group's value: place it in a group footer"));
  }

  // A placeholder in block's query that still waits for its parameter index.
  struct PendingSql {
    QString block;
    QString name;
    int line;
  };
  // A {?Name} or {@Name} reference to check once all sections are read; param tells which of the
  // two.
  struct PendingRef {
    QString name;
    int line;
    bool param;
  };
  QString name_;
  bool isSub_;
  std::unique_ptr<Template> t_;
  QVector<Section> sections_;
  QString detailName_;
  int detailLine_ = 0;
  bool hasDetail_ = false;
  // The line of the open [subreport] header, for the message when its end marker is missing.
  int subLineNo_ = 0;
  QVector<PendingSql> pendingSql_;
  QVector<PendingRef> pendingRefs_;
  // The field and line of every total, in file order, for the messages in resolve().
  QVector<QPair<QString, int>> totalLines_;
  // Sub-reports placed in a group footer, with the group's name and the place line; a sub-report
  // absent here prints at the end.
  QHash<SubreportSpec*, QPair<QString, int>> subPlace_;
  QHash<SubreportSpec*, int> linkLines_;
};

}  // namespace

// Format names match without case; "integer" is a number with 0 decimals and "number:N" takes 0 to
// 6 decimals. On failure *out is left unchanged.
bool ParseFormat(const QString& text, Format* out) {
  const QString t = text.trimmed().toLower();
  Format f;
  if (t == QLatin1String("text"))
    f.kind = Format::Text;
  else if (t == QLatin1String("number"))
    f.kind = Format::Number;
  else if (t == QLatin1String("integer")) {
    f.kind = Format::Number;
    f.decimals = 0;
  } else if (t.startsWith(QLatin1String("number:"))) {
    bool ok = false;
    f.kind = Format::Number;
    // "number:" is seven characters, so "number:2" leaves "2" and sets 2 decimals.
    f.decimals = t.mid(7).toInt(&ok);
    if (!ok || f.decimals < 0 || f.decimals > 6) return false;
  } else if (t == QLatin1String("date"))
    f.kind = Format::Date;
  else if (t == QLatin1String("time"))
    f.kind = Format::Time;
  else if (t == QLatin1String("time:seconds")) {
    f.kind = Format::Time;
    f.seconds = true;
  } else if (t == QLatin1String("datetime"))
    f.kind = Format::DateTime;
  else if (t == QLatin1String("datetime:seconds")) {
    f.kind = Format::DateTime;
    f.seconds = true;
  } else if (t == QLatin1String("flag"))
    f.kind = Format::Flag;
  else if (t == QLatin1String("rtf"))
    f.kind = Format::Rtf;
  else
    return false;
  *out = f;
  return true;
}

// These four lookups compare without case and return the first match's index, or -1 when there is
// none.
int Template::paramIndex(const QString& n) const {
  for (int i = 0; i < params.size(); ++i)
    if (params[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
int Template::blockIndex(const QString& n) const {
  for (int i = 0; i < blocks.size(); ++i)
    if (blocks[i].name.compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
int Template::columnIndex(const QString& f) const {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].field.compare(f, Qt::CaseInsensitive) == 0) return i;
  return -1;
}
int Template::textIndex(const QString& n) const {
  for (int i = 0; i < textNames.size(); ++i)
    if (textNames[i].compare(n, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// The entry point: one Parser per parse, so no state carries over between templates or into a
// sub-report's own parse.
std::unique_ptr<Template> Parse(const QString& text, const QString& name, const QString& folder, bool isSub) {
  Parser p(name, folder, isSub);
  return p.run(text);
}

// --- Values ---------------------------------------------------------------------

namespace {

// Fixed-format dates and times are read and written through the C locale so the workstation's
// locale does not change them.
const QLocale& cLocale() {
  static const QLocale c = QLocale::c();
  return c;
}

// Number formatting uses US English, so the decimal point and digit grouping are the same on every
// workstation.
const QLocale& usLocale() {
  static const QLocale us(QLocale::English, QLocale::UnitedStates);
  return us;
}

// Plain date formats are tried first, then the system short date, then the date-time formats; with
// dateOnly a date-time's time is dropped. A text carrying a time does not match the date-only
// formats, which must match the whole text.
QDateTime parseDateTime(const QString& text, bool dateOnly) {
  static const QStringList dateTimeFormats = {
      QStringLiteral("MM/dd/yyyy hh:mm:ss AP"),  QStringLiteral("M/d/yyyy h:mm:ss AP"),
      QStringLiteral("MM/dd/yyyy hh:mm AP"),     QStringLiteral("M/d/yyyy h:mm AP"),
      QStringLiteral("yyyy-MM-dd hh:mm:ss"),     QStringLiteral("yyyy-MM-ddThh:mm:ss"),
      QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddThh:mm:ss.zzz"),
      QStringLiteral("MM/dd/yyyy HH:mm:ss"),     QStringLiteral("yyyy-MM-dd hh:mm")};
  static const QStringList dateFormats = {QStringLiteral("MM/dd/yyyy"), QStringLiteral("M/d/yyyy"),
                                          QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd")};
  const QString t = text.trimmed();
  for (const QString& f : dateFormats) {
    const QDate d = cLocale().toDate(t, f);
    if (d.isValid()) return d.startOfDay();
  }
  // The workstation's short date format, which the date dialog writes.
  const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
  if (local.isValid()) return local.startOfDay();
  for (const QString& f : dateTimeFormats) {
    const QDateTime dt = cLocale().toDateTime(t, f);
    if (dt.isValid()) return dateOnly ? dt.date().startOfDay() : dt;
  }
  return {};
}

// Dates become the start of their day, strings are parsed, and any other type gives an invalid
// QDateTime, which callers treat as not a date.
QDateTime asDateTime(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDateTime:
      return v.toDateTime();
    case QMetaType::QDate:
      return v.toDate().startOfDay();
    case QMetaType::QString:
      return parseDateTime(v.toString(), false);
    default:
      return {};
  }
}

// Raised for any value that its parameter's type cannot take; the message names the expected type.
[[noreturn]] void badValue(const ParameterField& f, const QVariant& v) {
  throw Error(ErrorKind::ParameterValue, QStringLiteral("The parameter field '%1' takes a %2 value, not '%3'.")
                                             .arg(f.name, ParameterTypeName(f.type), v.toString()));
}

}  // namespace

// Lower-case type names as written in [parameters], used in messages such as badValue's.
QString ParameterTypeName(ParameterType type) {
  switch (type) {
    case ParameterType::Text:
      return QStringLiteral("text");
    case ParameterType::Number:
      return QStringLiteral("number");
    case ParameterType::Date:
      return QStringLiteral("date");
    case ParameterType::DateTime:
      return QStringLiteral("datetime");
    case ParameterType::Flag:
      return QStringLiteral("flag");
  }
  return {};
}

// Coerces a supplied value to the parameter's type: an invalid or null value gives a null result,
// a value that cannot be converted throws ParameterValue, and blank text gives null for number,
// date, datetime and flag.
QVariant ConvertParameter(const ParameterField& f, const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  const bool isText = v.typeId() == QMetaType::QString;
  const QString text = isText ? v.toString().trimmed() : QString();
  switch (f.type) {
    case ParameterType::Text:
      // Dates and date-times become text in the fixed US order; a date-time keeps its seconds
      // here.
      if (v.typeId() == QMetaType::QDateTime)
        return cLocale().toString(v.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
      if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      if (v.typeId() == QMetaType::Double) return ado::Number(v.toDouble());
      return v.toString();
    case ParameterType::Number: {
      // true becomes 1 and false 0, as a 64-bit integer.
      if (v.typeId() == QMetaType::Bool) return qlonglong(v.toBool() ? 1 : 0);
      if (IsNumeric(v)) {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return v.toDouble();
        return v.toLongLong();
      }
      if (!isText) badValue(f, v);
      if (text.isEmpty()) return {};
      bool ok = false;
      // Integer text stays an integer, "12" giving 12; other numeric text such as "1.5" becomes a
      // double, and a non-finite result is refused.
      const qlonglong i = text.toLongLong(&ok);
      if (ok) return i;
      const double d = text.toDouble(&ok);
      if (ok && std::isfinite(d)) return d;
      badValue(f, v);
    }
    case ParameterType::Date:
    case ParameterType::DateTime: {
      if (isText && text.isEmpty()) return {};
      // Besides text, only QDate and QDateTime values are taken; numbers and flags are refused.
      if (!isText && v.typeId() != QMetaType::QDate && v.typeId() != QMetaType::QDateTime) badValue(f, v);
      const QDateTime dt = isText ? parseDateTime(text, f.type == ParameterType::Date) : asDateTime(v);
      if (!dt.isValid()) badValue(f, v);
      // A Date parameter keeps only the date part, even when it was given a date-time.
      if (f.type == ParameterType::Date) return dt.date();
      return dt;
    }
    case ParameterType::Flag: {
      if (v.typeId() == QMetaType::Bool) return v.toBool();
      if (IsNumeric(v)) return v.toDouble() != 0;
      if (!isText) badValue(f, v);
      const QString t = text.toLower();
      if (t.isEmpty()) return {};
      // Text flags compare without case; "-1" also reads as true.
      if (t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("y") ||
          t == QLatin1String("1") || t == QLatin1String("-1"))
        return true;
      if (t == QLatin1String("false") || t == QLatin1String("no") || t == QLatin1String("n") || t == QLatin1String("0"))
        return false;
      badValue(f, v);
    }
  }
  return {};
}

// Renders a parameter's value for display: nothing when it has no value or a null one, and dates
// in the same fixed US order as FormatValue, with the date-time shown without seconds.
QString DisplayParameter(const ParameterField& f) {
  if (!f.hasValue || f.value.isNull()) return {};
  switch (f.type) {
    case ParameterType::Text:
      return f.value.toString();
    case ParameterType::Number:
      return f.value.typeId() == QMetaType::Double ? ado::Number(f.value.toDouble())
                                                   : QString::number(f.value.toLongLong());
    case ParameterType::Date:
      return f.value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case ParameterType::DateTime:
      return cLocale().toString(f.value.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
    case ParameterType::Flag:
      return f.value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  }
  return {};
}

// A parameter with no value binds as an invalid QVariant; otherwise its converted value is passed
// as it is.
QVariant ParameterBound(const ParameterField& f) {
  if (!f.hasValue) return {};
  return f.value;
}

QString ParameterLiteral(const ParameterField& f, bool inCall) {
  const QString literal = ado::Literal(ParameterBound(f));
  // Outside a procedure call a negative literal is wrapped, "-5" giving "(-5)", so that a '-'
  // written just before the placeholder cannot form "--", which would start an SQL comment.
  if (!inCall && literal.startsWith(QLatin1Char('-'))) return QLatin1Char('(') + literal + QLatin1Char(')');
  return literal;
}

// A query counts as a procedure call unless its first word is one of these statements, matched
// without case: "select ..." is not a call, "GetRows 3" is. Empty text or a leading '(' is never a
// call.
bool IsProcedureCall(const QString& query) {
  static const QStringList statements = {
      QStringLiteral("SELECT"), QStringLiteral("WITH"),   QStringLiteral("INSERT"),   QStringLiteral("UPDATE"),
      QStringLiteral("DELETE"), QStringLiteral("VALUES"), QStringLiteral("TRUNCATE"),
  };
  const QString q = query.trimmed();
  if (q.isEmpty() || q.startsWith(QLatin1Char('('))) return false;
  int end = 0;
  while (end < q.size() && (q[end].isLetterOrNumber() || q[end] == QLatin1Char('_'))) ++end;
  return !statements.contains(q.left(end).toUpper());
}

// Renders a field value in a column or segment format; a null or invalid value prints as empty,
// and a value the format cannot read prints as its plain text.
QString FormatValue(const QVariant& v, const Format& f) {
  if (!v.isValid() || v.isNull()) return {};
  switch (f.kind) {
    case Format::Text:
      switch (v.typeId()) {
        case QMetaType::QDateTime:
          return cLocale().toString(v.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
        case QMetaType::QDate:
          return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
        case QMetaType::Double:
          return ado::Number(v.toDouble());
        default:
          return v.toString();
      }
    case Format::Number: {
      bool ok = true;
      double d = 0;
      if (IsNumeric(v) || v.typeId() == QMetaType::Bool) {
        d = v.toDouble();
      } else {
        d = v.toString().trimmed().toDouble(&ok);
      }
      if (!ok) return v.toString();
      // Fixed decimals in US English: 1234.5 with 2 decimals prints "1,234.50".
      return usLocale().toString(d, 'f', f.decimals);
    }
    case Format::Date:
    case Format::Time:
    case Format::DateTime: {
      const QDateTime dt = asDateTime(v);
      // Values that are not dates, such as unparsable text, print unchanged.
      if (!dt.isValid()) return v.toString();
      if (f.kind == Format::Date) return dt.date().toString(QStringLiteral("MM/dd/yyyy"));
      const QString time = f.seconds ? QStringLiteral("hh:mm:ss AP") : QStringLiteral("hh:mm AP");
      if (f.kind == Format::Time) return cLocale().toString(dt.time(), time);
      return cLocale().toString(dt, QStringLiteral("MM/dd/yyyy ") + time);
    }
    case Format::Flag: {
      bool truth = false;
      if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        // Text is false only when empty, "0", "false", "n" or "no", without case; any other text
        // reads as Yes.
        truth = !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("false") || t == QLatin1String("n") ||
                  t == QLatin1String("no"));
      } else {
        truth = ado::ToBool(v);
      }
      return truth ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    case Format::Rtf:
      return text::RtfToText(v.toString());
  }
  return v.toString();
}

// Bool is not numeric here, which is why callers test for it on its own.
bool IsNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

}  // namespace report::detail
