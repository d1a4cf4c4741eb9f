#include "platform/controls/textarea.h"

#include <QTextCursor>
#include <algorithm>

namespace controls {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { holdToMaxLength(); });
}

void TextArea::setText(const QString& text) {
  if (text == toPlainText()) return;
  setPlainText(text);
  moveCursor(QTextCursor::Start);
}

void TextArea::setMaxLength(int length) {
  maxLength_ = std::max(0, length);
  holdToMaxLength();
}

void TextArea::holdToMaxLength() {
  if (maxLength_ <= 0 || cutting_) return;
  const int excess = toPlainText().size() - maxLength_;
  if (excess <= 0) return;
  cutting_ = true;
  // What was just typed or pasted ends at the cursor: the excess goes from
  // there, as if the last characters had never gone in; else from the end.
  QTextCursor cursor = textCursor();
  const int end = cursor.position() >= excess ? cursor.position() : toPlainText().size();
  cursor.setPosition(end - excess);
  cursor.setPosition(end, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  setTextCursor(cursor);
  cutting_ = false;
}

int TextArea::heightForLines(int lines) const {
  const int frame = 2 * frameWidth();
  const int margins = contentsMargins().top() + contentsMargins().bottom();
  const int page = int(document()->documentMargin() * 2);
  return lines * fontMetrics().lineSpacing() + frame + margins + page;
}

}  // namespace controls
