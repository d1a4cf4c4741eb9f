#include "platform/controls/textarea.h"

#include <QTextCursor>
#include <algorithm>

namespace controls {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { holdToMaxLength(); });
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

}  // namespace controls
