#include "platform/forms/richtext.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/text/rtf.h"

namespace forms {

namespace richtext {
namespace {

void fill(QTextDocument& document, const QString& stored) {
  document.clear();
  if (!text::IsRtf(stored)) {
    document.setPlainText(stored);
    return;
  }
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  const QTextCharFormat plain = cursor.charFormat();
  bool first = true;
  for (const text::RtfParagraph& paragraph : text::ReadRtf(stored)) {
    if (!first) cursor.insertBlock();
    first = false;
    for (const text::RtfRun& run : paragraph.runs) {
      QTextCharFormat format = plain;
      if (run.bold) format.setFontWeight(QFont::Bold);
      if (run.italic) format.setFontItalic(true);
      if (run.underline) format.setFontUnderline(true);
      if (run.points > 0) format.setFontPointSize(run.points);
      cursor.insertText(run.text, format);
    }
  }
  cursor.endEditBlock();
}

}  // namespace
}  // namespace richtext

void SetRichText(QTextDocument& document, const QString& stored) {
  // A text put in whole is not an edit to undo; recording each run of a long
  // report would cost more than laying it out.
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  richtext::fill(document, stored);
  document.setUndoRedoEnabled(undo);
}

void SetRichText(QTextEdit& box, const QString& text) {
  SetRichText(*box.document(), text);
  box.moveCursor(QTextCursor::Start);
}

}  // namespace forms
