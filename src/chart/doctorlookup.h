#pragma once
// What the two request dialogs share: finding a doctor by code in the
// doctors' catalogue, and the upper-casing key filters of their boxes.

#include <QString>
#include <memory>

class KeyPressComponent;
class QLineEdit;

namespace chart {

// Searches the doctors' catalogue (the code search, kind 1; it may let the
// nurse pick from a list) for `text` trimmed. Found or picked: `code` takes the
// doctor's code and `name` "LAST, FIRST", and the result is true. False, with
// both boxes as they were, when nothing was found or picked; a text that no
// doctor's code or name begins with gives false at once, without the list,
// since both dialogs say in their own words that the code does not exist.
bool FindDoctor(const QString& text, QLineEdit* code, QLineEdit* name);

// A typed character through a key filter's AllUppers (a program without the
// component upper-cases the same way).
void AllUppers(const std::shared_ptr<KeyPressComponent>& filter, int& KeyAscii);

}  // namespace chart
