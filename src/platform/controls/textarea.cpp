#include "platform/controls/textarea.h"

#include <QTextCursor>

namespace controls {

TextArea::TextArea(QWidget* parent) : QPlainTextEdit(parent) {
  setTabChangesFocus(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TextArea::setText(const QString& text) {
  if (text == toPlainText()) return;
  setPlainText(text);
  moveCursor(QTextCursor::Start);
}

int TextArea::heightForLines(int lines) const {
  const int frame = 2 * frameWidth();
  const int margins = contentsMargins().top() + contentsMargins().bottom();
  const int page = int(document()->documentMargin() * 2);
  return lines * fontMetrics().lineSpacing() + frame + margins + page;
}

}  // namespace controls
