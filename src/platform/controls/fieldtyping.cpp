#include "platform/controls/fieldtyping.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/controls/pickers.h"

namespace controls {

namespace {

using Kind = DateTimeFields::Kind;

bool digitsField(Kind kind) {
  switch (kind) {
    case Kind::Day:
    case Kind::Month:
    case Kind::Year:
    case Kind::Hour12:
    case Kind::Hour24:
    case Kind::Minute:
    case Kind::Second:
      return true;
    default:
      return false;
  }
}

// The length of the run of `c` at `at`, at most `most`.
int runAt(const QString& format, int at, QChar c, int most) {
  int n = 0;
  while (at + n < format.size() && format.at(at + n) == c && n < most) ++n;
  return n;
}

// The date with the day brought to the month's last when the month has no such day.
QDate dayInMonth(int year, int month, int day) {
  const QDate first(year, month, 1);
  if (!first.isValid()) return {};
  return QDate(year, month, std::min(day, first.daysInMonth()));
}

}  // namespace

// --- The fields of a format ----------------------------------------------------------

DateTimeFields::DateTimeFields(const QString& format) {
  QString literal;
  auto field = [&](Kind kind, const QString& token) {
    if (!literal.isEmpty()) parts_.append({Kind::Literal, std::exchange(literal, QString())});
    fields_.append(int(parts_.size()));
    parts_.append({kind, token});
  };
  for (int i = 0; i < format.size();) {
    const QChar c = format.at(i);
    int n = 0;
    if (c == QLatin1Char('\'')) {
      // Quoted text; two quotes are one.
      if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
        literal += c;
        i += 2;
        continue;
      }
      int end = format.indexOf(QLatin1Char('\''), i + 1);
      if (end < 0) end = int(format.size());
      literal += format.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    switch (c.unicode()) {
      case 'd':
        n = runAt(format, i, c, 4);
        field(n <= 2 ? Kind::Day : Kind::Other, QString(n, c));
        break;
      case 'M':
        n = runAt(format, i, c, 4);
        field(Kind::Month, QString(n, c));
        break;
      case 'y':
        n = runAt(format, i, c, 4);
        if (n == 4 || n == 2) {
          field(Kind::Year, QString(n, c));
        } else if (n == 3) {
          n = 2;
          field(Kind::Year, QString(n, c));
        } else {
          literal += c;
        }
        break;
      case 'h':
        // The 12-hour clock's when the format shows AM or PM (known at its end).
        n = runAt(format, i, c, 2);
        field(Kind::Hour24, QString(n, c));
        break;
      case 'H':
        n = runAt(format, i, c, 2);
        field(Kind::Hour24, QString(n, c));
        break;
      case 'm':
        n = runAt(format, i, c, 2);
        field(Kind::Minute, QString(n, c));
        break;
      case 's':
        n = runAt(format, i, c, 2);
        field(Kind::Second, QString(n, c));
        break;
      case 'z':
        n = runAt(format, i, c, 3) == 3 ? 3 : 1;
        field(Kind::Other, QString(n, c));
        break;
      case 't':
        n = 1;
        field(Kind::Other, QString(c));
        break;
      case 'a':
      case 'A':
        n = i + 1 < format.size() && format.at(i + 1).toLower() == QLatin1Char('p') ? 2 : 1;
        field(Kind::AmPm, format.mid(i, n));
        break;
      default:
        n = 1;
        literal += c;
        break;
    }
    i += std::max(n, 1);
  }
  if (!literal.isEmpty()) parts_.append({Kind::Literal, literal});
  const bool halfDays = showsHalfOfDay();
  for (Part& part : parts_) {
    if (halfDays && part.token.startsWith(QLatin1Char('h')) && part.kind == Kind::Hour24) part.kind = Kind::Hour12;
  }
}

DateTimeFields::Kind DateTimeFields::kind(int field) const {
  return field >= 0 && field < count() ? parts_.at(fields_.at(field)).kind : Kind::Literal;
}

DateTimeFields::Shown DateTimeFields::show(const QDateTime& value, const QLocale& locale, int field,
                                           const QString& typed) const {
  Shown shown;
  int f = 0;
  for (const Part& part : parts_) {
    if (part.kind == Kind::Literal) {
      shown.text += part.token;
      continue;
    }
    QString text;
    if (f == field && !typed.isEmpty()) {
      text = typed;
    } else if (part.kind == Kind::Hour12) {
      // Alone, "h" is the 24-hour clock's: the half of the day is elsewhere in the format.
      const int hour = value.time().hour() % 12 == 0 ? 12 : value.time().hour() % 12;
      text = QString::number(hour).rightJustified(int(part.token.size()), QLatin1Char('0'));
    } else {
      text = locale.toString(value, part.token);
    }
    shown.spans.append({int(shown.text.size()), int(text.size())});
    shown.text += text;
    ++f;
  }
  return shown;
}

int DateTimeFields::fieldAt(const Shown& shown, int position) const {
  for (int f = 0; f < shown.spans.size(); ++f) {
    if (position <= shown.spans.at(f).first + shown.spans.at(f).second) return f;
  }
  return int(shown.spans.size()) - 1;
}

bool DateTimeFields::full(int field, const QString& digits) const {
  if (digits.isEmpty()) return false;
  const Kind k = kind(field);
  const int most = k == Kind::Year ? int(parts_.at(fields_.at(field)).token.size()) : 2;
  if (digits.size() >= most) return true;
  // The first digit past which no second one could follow.
  const int first = digits.at(0).digitValue();
  switch (k) {
    case Kind::Month:
    case Kind::Hour12:
      return first >= 2;
    case Kind::Day:
      return first >= 4;
    case Kind::Hour24:
      return first >= 3;
    case Kind::Minute:
    case Kind::Second:
      return first >= 6;
    default:
      return false;
  }
}

QDateTime DateTimeFields::withDigits(const QDateTime& value, int field, const QString& digits) const {
  const Kind k = kind(field);
  if (digits.isEmpty() || !digitsField(k)) return {};
  const int n = digits.toInt();
  QDate date = value.date();
  QTime time = value.time();
  switch (k) {
    case Kind::Day:
      date = QDate(date.year(), date.month(), n);
      break;
    case Kind::Month:
      date = n >= 1 && n <= 12 ? dayInMonth(date.year(), n, date.day()) : QDate();
      break;
    case Kind::Year: {
      int year = n;
      if (digits.size() <= 2) {
        year = date.year() - date.year() % 100 + n;
      } else if (digits.size() == 3) {
        return {};
      }
      date = year >= 1 ? dayInMonth(year, date.month(), date.day()) : QDate();
      break;
    }
    case Kind::Hour12: {
      // On the clock, 1 to 12 in the half of the day shown; 13 to 23 say their own half.
      int hour = -1;
      if (n >= 1 && n <= 12) hour = n % 12 + (time.hour() >= 12 ? 12 : 0);
      if (n >= 13 && n <= 23) hour = n;
      time = hour >= 0 ? QTime(hour, time.minute(), time.second(), time.msec()) : QTime();
      break;
    }
    case Kind::Hour24:
      time = QTime(n, time.minute(), time.second(), time.msec());
      break;
    case Kind::Minute:
      time = QTime(time.hour(), n, time.second(), time.msec());
      break;
    case Kind::Second:
      time = QTime(time.hour(), time.minute(), n, time.msec());
      break;
    default:
      break;
  }
  if (!date.isValid() || !time.isValid()) return {};
  QDateTime typed = value;
  typed.setDate(date);
  typed.setTime(time);
  return typed;
}

QDateTime DateTimeFields::withHalfOfDay(const QDateTime& value, bool afternoon) {
  const QTime t = value.time();
  QDateTime result = value;
  result.setTime(QTime(t.hour() % 12 + (afternoon ? 12 : 0), t.minute(), t.second(), t.msec()));
  return result;
}

int DateTimeFields::hourField() const {
  for (int f = 0; f < count(); ++f) {
    if (kind(f) == Kind::Hour12 || kind(f) == Kind::Hour24) return f;
  }
  return -1;
}

bool DateTimeFields::showsHalfOfDay() const {
  return std::any_of(parts_.begin(), parts_.end(), [](const Part& p) { return p.kind == Kind::AmPm; });
}

bool DateTimeFields::separator(QChar c) const {
  if (c.isLetterOrNumber()) return false;
  return std::any_of(parts_.begin(), parts_.end(),
                     [c](const Part& p) { return p.kind == Kind::Literal && p.token.contains(c); });
}

// --- Typing on a box -----------------------------------------------------------------

FieldTyping::FieldTyping(Box box, bool ownKeys, QObject* parent)
    : QObject(parent), box_(std::move(box)), ownKeys_(ownKeys) {
  box_.text->installEventFilter(this);
  // Text is not dropped in, only typed by field.
  box_.text->setAcceptDrops(false);
  if (ownKeys_) {
    box_.widget->installEventFilter(this);
    // Set anew by the box's owner or its list: what was typed no longer stands.
    connect(box_.text, &QLineEdit::textChanged, this, [this] { Forget(); });
  }
}

bool FieldTyping::Key(QKeyEvent* event) {
  if (!box_.open() || box_.text->isReadOnly()) return false;
  const DateTimeFields f = fields();
  if (f.count() == 0) return false;
  switch (event->key()) {
    case Qt::Key_Left:
      SelectField(std::max(field_ - 1, 0));
      return true;
    case Qt::Key_Right:
      SelectField(std::min(field_ + 1, f.count() - 1));
      return true;
    case Qt::Key_Home:
      SelectField(0);
      return true;
    case Qt::Key_End:
      SelectField(f.count() - 1);
      return true;
    case Qt::Key_Backspace:
      typed_.chop(1);
      Show();
      return true;
    case Qt::Key_Delete:
      return true;
    default:
      break;
  }
  for (QKeySequence::StandardKey edit :
       {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
    if (event->matches(edit)) return true;
  }
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  type(text.at(0));
  return true;
}

void FieldTyping::type(QChar c) {
  const DateTimeFields f = fields();
  field_ = std::clamp(field_, 0, f.count() - 1);
  const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
  // A click past the text lands on AM/PM, which takes no digit: her digit
  // starts the hour, as if she had clicked there ("9a" is nine in the morning).
  if (digit && f.kind(field_) == Kind::AmPm) {
    const int hour = f.hourField();
    if (hour >= 0) SelectField(hour);
  }
  const Kind kind = f.kind(field_);
  if (digit && digitsField(kind)) {
    typed_ += c;
    if (!f.full(field_, typed_)) {
      Show();
    } else if (offer() && field_ + 1 < f.count()) {
      SelectField(field_ + 1);
    } else {
      Show();
    }
    return;
  }
  // The half of the day is set from whichever field she is in: "3 PM" typed
  // from the hour goes on to the minutes before the "P" comes.
  if (c.isLetter() && f.showsHalfOfDay()) {
    const QLocale locale = box_.widget->locale();
    const QChar typed = c.toLower();
    for (const bool afternoon : {false, true}) {
      const QString half = afternoon ? locale.pmText() : locale.amText();
      if (half.isEmpty() || half.at(0).toLower() != typed) continue;
      // Digits typed in the field are taken first: "1p" is one in the afternoon.
      Commit();
      const QDateTime value = box_.value();
      const QDateTime other = DateTimeFields::withHalfOfDay(value, afternoon);
      if (other != value) box_.take(other);
      Show();
      return;
    }
    Show();
    return;
  }
  // After a field filled (and left) a separator has nothing to end: "12/14" goes month, day.
  if (f.separator(c) && !typed_.isEmpty()) SelectField(std::min(field_ + 1, f.count() - 1));
}

bool FieldTyping::offer() {
  const QDateTime typed = fields().withDigits(box_.value(), field_, std::exchange(typed_, QString()));
  return typed.isValid() && box_.take(typed);
}

void FieldTyping::Commit() {
  if (typed_.isEmpty()) return;
  offer();
  Show();
}

void FieldTyping::SelectField(int field) {
  const int count = fields().count();
  if (count == 0 || !box_.open()) return;
  field = std::clamp(field, 0, count - 1);
  if (field != field_) Commit();
  field_ = field;
  if (box_.current) box_.current(field_);
  Show();
}

void FieldTyping::FocusIn(Qt::FocusReason reason) {
  if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return;
  if (reason == Qt::TabFocusReason) field_ = 0;
  if (reason == Qt::BacktabFocusReason) field_ = fields().count() - 1;
  SelectField(field_);
}

void FieldTyping::Show() {
  if (!box_.open()) return;
  const DateTimeFields f = fields();
  if (f.count() == 0) return;
  field_ = std::clamp(field_, 0, f.count() - 1);
  const DateTimeFields::Shown shown = f.show(box_.value(), box_.widget->locale(), field_, typed_);
  // The box's own handlers read the text only as the box sets it; what she
  // types in a field stands here until the field is taken.
  const QSignalBlocker quiet(box_.text);
  if (box_.text->text() != shown.text) box_.text->setText(shown.text);
  const auto [at, length] = shown.spans.at(field_);
  box_.text->setSelection(at, length);
}

bool FieldTyping::eventFilter(QObject* watched, QEvent* event) {
  if (forwarding_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      if (watched != box_.text) return false;
      box_.widget->setFocus(Qt::MouseFocusReason);
      if (!box_.open()) return true;
      const DateTimeFields f = fields();
      if (f.count() == 0) return true;
      const int at = box_.text->cursorPositionAt(static_cast<QMouseEvent*>(event)->position().toPoint());
      SelectField(f.fieldAt(f.show(box_.value(), box_.widget->locale(), field_, typed_), at));
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
      // No dragging a selection across fields, no pasting from a menu.
      return watched == box_.text;
    case QEvent::KeyPress:
      if (!ownKeys_) return false;
      if (Key(static_cast<QKeyEvent*>(event))) return true;
      Commit();
      return false;
    case QEvent::FocusIn: {
      if (!ownKeys_) return false;
      // The box's own focus handling (a line edit selects all of it) comes first.
      forwarding_ = true;
      QCoreApplication::sendEvent(watched, event);
      forwarding_ = false;
      FocusIn(static_cast<QFocusEvent*>(event)->reason());
      return true;
    }
    case QEvent::FocusOut:
      if (ownKeys_) Commit();
      return false;
    default:
      return false;
  }
}

// --- A combo box of times ------------------------------------------------------------

FieldTyping* TypeTimeByFields(QComboBox* box, const QString& pickerFormat) {
  const QString format = PickerFormatToQt(pickerFormat);
  QLineEdit* text = box->lineEdit();
  FieldTyping::Box typing;
  typing.widget = box;
  typing.text = text;
  typing.format = [format] { return format; };
  // The time the box holds: its text as set by its owner, its list or a
  // field taken, never the digits she is typing in a field.
  auto held = std::make_shared<QTime>();
  auto hold = [box, format, held](const QString& shown) {
    QTime time = box->locale().toTime(shown.trimmed(), format);
    if (!time.isValid()) time = QTime::fromString(shown.trimmed(), format);
    *held = time.isValid() ? time : QTime(0, 0);
  };
  hold(box->currentText());
  QObject::connect(text, &QLineEdit::textChanged, box, hold);
  typing.value = [held] { return QDateTime(QDate(2000, 1, 1), *held); };
  typing.take = [box, format, held](const QDateTime& value) {
    // Held here as well: a field taken as it already shows ("1" typed in the
    // hour, then Tab) sets the same text again, which tells no change.
    *held = value.time();
    box->setEditText(box->locale().toString(value.time(), format));
    return true;
  };
  return new FieldTyping(std::move(typing), true, box);
}

}  // namespace controls
