#pragma once
// A text box of several lines with a vertical scroll bar, read and written as
// the one-line box is (text(), setText()), so a window can make a box
// multi-line without its readers changing. Tab moves the focus on, as in every
// other box; Enter breaks the line. A locked box (setReadOnly) can be read and
// selected but not changed. MaxLength (0: no limit) holds what can be typed or
// pasted; a longer text given by the program is cut there too. Line breaks
// count as one character each. With the focus its frame is drawn as a
// one-line box's is with the focus (the station's look, forms/look.h), so she
// sees where her keys go even while the caret blinks off.

#include <QPlainTextEdit>
#include <QString>

namespace controls {

class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);

  QString text() const { return toPlainText(); }
  QString Text() const { return toPlainText(); }
  // Replaces the text; the caret goes to the start, as a box newly filled shows its beginning.
  void setText(const QString& text);

  int MaxLength() const { return maxLength_; }
  void setMaxLength(int length);

  // The height of `lines` lines of text with the box's frame and margins.
  int heightForLines(int lines) const;

 private:
  void holdToMaxLength();
  int maxLength_ = 0;
  bool cutting_ = false;
};

}  // namespace controls
