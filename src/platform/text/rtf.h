#pragma once
// The rich text (RTF) that the departments keep their interpretations and
// reports in, read into paragraphs of formatted text. One reader serves every
// place such a text is shown: a rich-text box (forms::SetRichText), a grid
// cell, a printout (the report engine's `rtf` format) and the server's lists.
//
//   for (const text::RtfParagraph& p : text::ReadRtf(stored)) ...
//   grid.setTextMatrix(r, 8, text::RtfToText(stored).simplified());
//
// What is read: groups (formatting is restored when a group closes), \par,
// \line, \tab, \b, \i, \ul (and \ulnone), \fs (half-points), \plain, \'hh
// (the Windows code page of \ansi text), \uN with its \ucN fallback count, the
// quote, dash and bullet symbols, and the text of table cells (\cell as a tab,
// \row ending the paragraph). The font, colour and style tables, pictures,
// headers, footers, document information and every \* destination are
// skipped. Braces that do not match end or are ignored without an error.
// A text that is not RTF is taken as it is, one paragraph per line.

#include <QString>
#include <QVector>

namespace text {

// A stretch of text in one character format.
struct RtfRun {
  QString text;  // tabs stay '\t'
  bool bold = false;
  bool italic = false;
  bool underline = false;
  double points = 0;  // font size; 0 where the text sets none
};

struct RtfParagraph {
  QVector<RtfRun> runs;
  // The runs' text joined.
  QString text() const;
};

// True when `text` starts (after blanks) with "{\rtf".
bool IsRtf(const QString& text);

// The paragraphs of `text`. Empty paragraphs at its end are dropped (an RTF
// text usually ends with \par); an empty text has none.
QVector<RtfParagraph> ReadRtf(const QString& text);

// The words of `text` without codes: its paragraphs joined by '\n', tabs kept.
QString RtfToText(const QString& text);

}  // namespace text
