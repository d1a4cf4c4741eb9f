#pragma once
// Small conversions the windows use everywhere: colours written as &HBBGGRR,
// sizes in twips, and control arrays (cmdOption(1) is the control named
// "cmdOption_1").

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>
#include <map>
#include <stdexcept>

#include "platform/forms/trap.h"

namespace forms {

// Colours in blue-green-red order (&HFF is red, &HFF0000 blue).
enum ColorConstants : quint32 {
  vbBlack = 0x000000,
  vbRed = 0x0000FF,
  vbGreen = 0x00FF00,
  vbYellow = 0x00FFFF,
  vbBlue = 0xFF0000,
  vbMagenta = 0xFF00FF,
  vbCyan = 0xFFFF00,
  vbWhite = 0xFFFFFF,
};
// The desktop's own colours; VbColor reads them from the application palette.
enum SystemColorConstants : quint32 {
  vbWindowBackground = 0x80000005,
  vbWindowFrame = 0x80000006,
  vbMenuText = 0x80000007,
  vbWindowText = 0x80000008,
  vbHighlight = 0x8000000D,
  vbHighlightText = 0x8000000E,
  vbButtonFace = 0x8000000F,
  vbButtonShadow = 0x80000010,
  vbGrayText = 0x80000011,
  vbButtonText = 0x80000012,
  vbInfoText = 0x80000017,
  vbInfoBackground = 0x80000018,
};

// &HBBGGRR (or a system colour constant) as a QColor.
QColor VbColor(quint32 bgr);
// A QColor as &HBBGGRR.
quint32 ToVbColor(const QColor& color);

// 15 twips to the pixel (96 dots per inch).
constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(double twips);
int PixelsToTwips(int pixels);

// The objectName of element `index` of a control array: ControlName("cmdOption", 1) == "cmdOption_1".
QString ControlName(const QString& base, int index);

// The elements of a control array by index; the one way windows hold one.
// The array names its elements ("cmdOption_0", ...); indexes may have gaps.
//   forms::ControlArray<QPushButton> cmdOption{"cmdOption"};
//   cmdOption.add(0, forms::Button(this, {}, "Reprint"));
//   cmdOption(0)->setEnabled(false);      // cmdOption[0] reads the same
//   cmdOption.onEach(&QPushButton::clicked, this, [this](int Index) { cmdOption_Click(Index); });
// A missing element throws std::out_of_range naming the index: a wrong index
// is a fault of the window, reported by its error trap at once rather than
// met later as a null pointer.
template <class T>
class ControlArray {
 public:
  explicit ControlArray(QString base) : base_(std::move(base)) {}
  T* add(int index, T* control) {
    control->setObjectName(ControlName(base_, index));
    elements_[index] = control;
    return control;
  }
  T* operator()(int index) const {
    auto it = elements_.find(index);
    if (it == elements_.end())
      throw std::out_of_range(QStringLiteral("Control array element '%1' doesn't exist").arg(index).toStdString());
    return it->second;
  }
  T* operator[](int index) const { return (*this)(index); }
  bool contains(int index) const { return elements_.count(index) != 0; }
  int Count() const { return int(elements_.size()); }
  int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
  int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }
  const std::map<int, T*>& elements() const { return elements_; }
  // Connects `signal` of every element to `handler(Index)`, as one handler
  // serves an array; trapped as forms::On does.
  template <class Signal, class Handler>
  void onEach(Signal signal, QObject* context, Handler handler) const {
    for (const auto& [index, control] : elements_) {
      const int i = index;
      On(control, signal, context, [handler, i]() { handler(i); });
    }
  }
  const QString& name() const { return base_; }

 private:
  QString base_;
  std::map<int, T*> elements_;
};

}  // namespace forms
