#pragma once
// A date or a time typed as a nurse types it: a click with the mouse on a
// field of the box's text (the month, the day, the hour, AM/PM, ...), then
// keys.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <utility>

#include "support/base.h"

namespace testsupport {

// The fields of a shown date or time: its runs of letters and digits
// (first character, length).
inline QList<std::pair<int, int>> ShownFields(const QString& shown) {
  QList<std::pair<int, int>> fields;
  for (int i = 0; i < shown.size();) {
    if (!shown.at(i).isLetterOrNumber()) {
      ++i;
      continue;
    }
    int n = 0;
    while (i + n < shown.size() && shown.at(i + n).isLetterOrNumber()) ++n;
    fields.append({i, n});
    i += n;
  }
  return fields;
}

// Where on `text` field `field` of what it shows stands: a point the box
// itself maps to a place inside the field (between its first characters, or
// at the end of a field of one).
inline QPoint FieldPoint(QLineEdit* text, int field) {
  const QList<std::pair<int, int>> fields = ShownFields(text->text());
  if (field < 0 || field >= fields.size()) {
    ADD_FAILURE() << "no field " << field << " in \"" << text->text().toStdString() << '"';
    return {};
  }
  const auto [first, length] = fields.at(field);
  const int inside = first + std::max(1, int(length) / 2);
  const int y = text->height() / 2;
  for (int x = 0; x < text->width(); ++x) {
    if (text->cursorPositionAt(QPoint(x, y)) == inside) return {x, y};
  }
  ADD_FAILURE() << "field " << field << " of \"" << text->text().toStdString() << "\" is not on show";
  return {};
}

// Keys typed into `box`: characters, with the arrows (← → ↑ ↓) for the
// arrow keys, ⌫ for Backspace and ⌦ for Delete.
inline void TypeKeys(QWidget* box, const QString& keys) {
  static const std::pair<QChar, Qt::Key> named[] = {
      {QChar(0x2190), Qt::Key_Left}, {QChar(0x2192), Qt::Key_Right},     {QChar(0x2191), Qt::Key_Up},
      {QChar(0x2193), Qt::Key_Down}, {QChar(0x232B), Qt::Key_Backspace}, {QChar(0x2326), Qt::Key_Delete}};
  for (const QChar c : keys) {
    const auto* key = std::find_if(std::begin(named), std::end(named), [c](const auto& n) { return n.first == c; });
    if (key != std::end(named)) {
      QTest::keyClick(box, key->second);
    } else {
      QTest::keyClicks(box, QString(c));
    }
  }
}

// Keys as she presses them, to whatever has her keys: "F4", "Enter", "Esc",
// "PgUp", "PgDn" and the arrows, "Alt+" before one held with Alt, between blanks.
inline void PressKeys(const char* keys) {
  static const std::pair<const char*, Qt::Key> named[] = {
      {"F4", Qt::Key_F4},       {"Enter", Qt::Key_Return},  {"Esc", Qt::Key_Escape},
      {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown}, {"←", Qt::Key_Left},
      {"→", Qt::Key_Right},     {"↑", Qt::Key_Up},          {"↓", Qt::Key_Down}};
  for (QString key : QString::fromUtf8(keys).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (key.startsWith(QLatin1String("Alt+"))) {
      held = Qt::AltModifier;
      key = key.mid(4);
    }
    const auto* k = std::find_if(std::begin(named), std::end(named),
                                 [&](const auto& n) { return key == QString::fromUtf8(n.first); });
    ASSERT_NE(k, std::end(named)) << key.toStdString();
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    QTest::keyClick(keys, k->second, held);
  }
}

// The text box of a date picker or an editable combo box.
inline QLineEdit* TextOf(QWidget* box) {
  auto* text = qobject_cast<QLineEdit*>(box) ? qobject_cast<QLineEdit*>(box) : box->findChild<QLineEdit*>();
  EXPECT_NE(text, nullptr) << box->objectName().toStdString();
  return text;
}

// Her click on field `field` of the box (a date picker or an editable combo
// box, on show), then `keys` typed into it.
inline void TypeInField(QWidget* box, int field, const QString& keys = QString()) {
  QLineEdit* text = TextOf(box);
  if (!text) return;
  QTest::mouseClick(text, Qt::LeftButton, {}, FieldPoint(text, field));
  TypeKeys(box, keys);
}

// Her click in the empty part of `box` past its text (a date picker or an
// editable combo box, on show), then `keys` typed into it.
inline void TypePastText(QWidget* box, const QString& keys) {
  QLineEdit* text = TextOf(box);
  if (!text) return;
  const QPoint past(text->width() - 4, text->height() / 2);
  EXPECT_EQ(text->cursorPositionAt(past), text->text().size())
      << "\"" << text->text().toStdString() << "\" leaves no room past it";
  QTest::mouseClick(text, Qt::LeftButton, {}, past);
  TypeKeys(box, keys);
}

}  // namespace testsupport
