#pragma once
// A multi-line text box as the entry windows use one: Enter starts a new
// line, Tab moves on to the next control, and MaxLength (0: no limit) holds
// what can be typed or pasted; a longer text given by the program is cut
// there too. Line breaks count as one character each.

#include <QPlainTextEdit>

namespace controls {

class TextArea : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TextArea(QWidget* parent = nullptr);
  int MaxLength() const { return maxLength_; }
  void setMaxLength(int length);
  QString Text() const { return toPlainText(); }
  void setText(const QString& text) { setPlainText(text); }

 private:
  void holdToMaxLength();
  int maxLength_ = 0;
  bool cutting_ = false;
};

}  // namespace controls
