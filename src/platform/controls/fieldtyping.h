#pragma once
// A date or a time typed field by field, as the desktop's date picker takes
// it. The fields of a box are those of its display format (Qt's notation):
// month, day, year, hour, minute, second and AM/PM.
//
// - A click on a field makes it the field she types in and selects it whole.
// - Digits typed there stand in for the field (shown as typed) until it is
//   full: two digits for a month, day, hour, minute or second, four for a
//   year, one where no second digit could follow (a month from 2 on, a day
//   from 4 on, ...). The value they make is then offered to the box, which
//   takes it when it lies within its limits; she goes on to the next field
//   when it was taken and stays on the field, its old value shown, when it
//   was not. A day the month does not have, a month 0 or an hour 24 is no
//   value and is not offered.
// - A month or a year typed onto a day the new month does not have (the 31st,
//   February 29th) brings the day to the month's last.
// - "a" or "p" sets the half of the day, in whichever field of a format that
//   shows AM/PM she is ("3 PM" typed from the hour is three in the
//   afternoon); digits typed in the field are taken first. A digit typed
//   in the AM/PM field (where a click past the text lands) starts the hour,
//   as in the hour's own field: "9a" there is nine in the morning.
// - A separator of the format ("/", ":", a blank) typed after digits takes
//   them and goes on to the next field ("3/4" is March 4th); after a field
//   that went on by itself it changes nothing ("12/14" too is month, day).
//   Leaving the field any other way (a click, Left or Right, Home or End,
//   leaving the box) takes what was typed as well.
// - Backspace drops the last digit typed; other keys that would edit the text
//   as text (Delete, paste, cut, undo) and other letters do nothing. A year
//   left with one or two digits is that year of the century shown; three
//   digits are no year.
//
// The box keeps its value: this reads it (`Box::value`) and offers what she
// typed (`Box::take`). A date picker steps a field with its own arrow keys;
// `Box::current` tells it which field that is.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QLocale;
class QWidget;

namespace controls {

// The fields of a display format in Qt's notation, the text of a value with
// what she is typing in a field, and the value a field's digits make.
class DateTimeFields {
 public:
  enum class Kind { Literal, Day, Month, Year, Hour12, Hour24, Minute, Second, AmPm, Other };

  explicit DateTimeFields(const QString& format = QString());

  // The fields in the order shown (literal text between them is not one).
  int count() const { return int(fields_.size()); }
  Kind kind(int field) const;

  // The text of `value` as `locale` shows it in this format, with `typed`
  // standing in for `field` when it is not empty; where each field stands in
  // it (first character, length).
  struct Shown {
    QString text;
    QList<std::pair<int, int>> spans;
  };
  Shown show(const QDateTime& value, const QLocale& locale, int field = -1, const QString& typed = QString()) const;
  // The field at a character position of a shown text: the one it stands in
  // or ends at, else the next one, else the last.
  int fieldAt(const Shown& shown, int position) const;

  // Whether the digits typed in `field` fill it.
  bool full(int field, const QString& digits) const;
  // `value` with `field` set to `digits`, or an invalid date-time when they
  // make no date or time there.
  QDateTime withDigits(const QDateTime& value, int field, const QString& digits) const;
  // `value` in the morning (false) or the afternoon (true), at the same hour on the clock.
  static QDateTime withHalfOfDay(const QDateTime& value, bool afternoon);
  // The first field of the hour; -1 when the format shows none.
  int hourField() const;
  // Whether the format shows AM or PM.
  bool showsHalfOfDay() const;
  // Whether `c` is one of the format's separators.
  bool separator(QChar c) const;

 private:
  struct Part {
    Kind kind;
    QString token;  // the format's letters of a field, or the literal text
  };
  QList<Part> parts_;
  QList<int> fields_;  // the parts that are fields
};

// Field typing on one box: the keys that type, the clicks on its text.
class FieldTyping : public QObject {
  Q_OBJECT
 public:
  struct Box {
    QWidget* widget = nullptr;  // the box, which has the focus
    QLineEdit* text = nullptr;  // its text
    std::function<QString()> format;
    std::function<QDateTime()> value;
    // Takes a typed value when it may; whether it did.
    std::function<bool(const QDateTime&)> take;
    // Whether she may type now (a box that shows no value may not).
    std::function<bool()> open = [] { return true; };
    // Told the field she is on, so that the box's own keys step that one.
    std::function<void(int)> current = {};
  };
  // Clicks on the box's text select a field. With `ownKeys` the keys and
  // focus changes of the box and its text are watched here too; without, the
  // box passes them on (Key, FocusIn, Commit).
  FieldTyping(Box box, bool ownKeys, QObject* parent);

  // Handles a key that types or moves between fields; false for any other key
  // (the box's own: arrows up and down, Tab, Enter, ...).
  bool Key(QKeyEvent* event);
  // Takes what she typed in the field, if anything.
  void Commit();
  // Drops what she typed: the box's value was set anew.
  void Forget() { typed_.clear(); }
  // Goes to `field` (what was typed in the field left is taken) and selects it.
  void SelectField(int field);
  int Field() const { return field_; }
  // The box has the focus for `reason`: Tab starts at the first field, Backtab
  // at the last; a click selects its own.
  void FocusIn(Qt::FocusReason reason);
  // Shows the value (and what is typed) with the field selected.
  void Show();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  DateTimeFields fields() const { return DateTimeFields(box_.format()); }
  void type(QChar c);
  bool offer();  // offers the typed digits; whether the box took them

  Box box_;
  bool ownKeys_;
  bool forwarding_ = false;
  int field_ = 0;
  QString typed_;
};

// Makes an editable combo box's text a time typed field by field, as a time
// picker takes it; `pickerFormat` in the desktop picker's notation
// ("h:mm:ss tt"). Any text the box holds that is no time reads as midnight.
FieldTyping* TypeTimeByFields(QComboBox* box, const QString& pickerFormat);

}  // namespace controls
