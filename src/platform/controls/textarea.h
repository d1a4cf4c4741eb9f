#pragma once
// A text box of several lines with a vertical scroll bar, read and written as
// the one-line box is (text(), setText()), so a window can make a box
// multi-line without its readers changing. Tab moves the focus on, as in every
// other box; Enter breaks the line. A locked box (setReadOnly) can be read and
// selected but not changed.

#include <QPlainTextEdit>
#include <QString>

namespace controls {

class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  // Replaces the text; the caret goes to the start, as a box newly filled shows its beginning.
  void setText(const QString& text);

  // The height of `lines` lines of text with the box's frame and margins.
  int heightForLines(int lines) const;
};

}  // namespace controls
