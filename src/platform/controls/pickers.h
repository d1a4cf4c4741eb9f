#pragma once
// Date pickers and the month view, with the members the windows use.

#include <QCalendarWidget>
#include <QDateTimeEdit>

class QFrame;

namespace controls {

class FieldTyping;

// A date (and time) box with a drop-down calendar. Value stays within
// MinDate..MaxDate: a value outside is brought to the nearer end. She types
// a date or a time field by field (platform/controls/fieldtyping.h): a
// click selects the field under it, digits typed there are taken when the
// value they make lies within MinDate..MaxDate, and the arrow keys up and
// down step the field she is on.
//
// A picker with a calendar (calendarPopup()) drops it down on a click on its
// arrow, F4 or Alt+Down, on the day it shows, with her keys in it: Left and
// Right move a day, Up and Down a week, Page Up and Page Down a month, never
// past MinDate..MaxDate. Enter (or a click on a day) takes the day: the
// calendar closes, Change is raised once, and her keys are back in the field
// she was in. Esc, F4, Alt+Up or Alt+Down, or a click elsewhere close it and
// take nothing. The box's value does not change while the calendar is open.
// F4 and Alt+Down change nothing in a picker without a calendar (a time).
class DatePicker : public QDateTimeEdit {
  Q_OBJECT
 public:
  explicit DatePicker(QWidget* parent = nullptr);

  QDateTime Value() const { return dateTime(); }
  void setValue(const QDateTime& value);
  void setValue(const QDate& value) { setValue(QDateTime(value, time())); }
  QDateTime MinDate() const { return minimumDateTime(); }
  void setMinDate(const QDateTime& value) { setMinimumDateTime(value); }
  void setMinDate(const QDate& value) { setMinimumDateTime(QDateTime(value, QTime(0, 0))); }
  QDateTime MaxDate() const { return maximumDateTime(); }
  void setMaxDate(const QDateTime& value) { setMaximumDateTime(value); }
  void setMaxDate(const QDate& value) { setMaximumDateTime(QDateTime(value, QTime(23, 59, 59))); }
  // The picker's display format in the desktop picker's notation
  // ("MM/dd/yyyy", "MM/dd/yyy hh:mm:ss tt", "hh:mm tt").
  void setCustomFormat(const QString& format);
  // A blank picker shows no date (or time) while it has none to show; its
  // Value and its size stay as they are. setBlank(false) shows the value.
  void setBlank(bool blank);
  bool Blank() const { return blank_; }

  // Drops the calendar down, as F4 does; nothing in a picker without one,
  // nor in one she may not change.
  void DropDown();
  // The calendar while it is dropped down, else nullptr.
  QCalendarWidget* DroppedCalendar() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void Change();

 protected:
  QString textFromDateTime(const QDateTime& value) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void takeDay(QDate day);
  void closeCalendar();

  mutable bool blank_ = false;
  FieldTyping* typing_;
  // Made at the first drop and kept: the one calendar of the box.
  QFrame* drop_ = nullptr;
  QCalendarWidget* calendar_ = nullptr;
  int droppedField_ = 0;
};

// The desktop picker's format notation in Qt's: "tt" is AM/PM, "yyy" the full year.
QString PickerFormatToQt(const QString& format);

// A month calendar; Value is the date chosen.
class MonthView : public QCalendarWidget {
  Q_OBJECT
 public:
  explicit MonthView(QWidget* parent = nullptr);
  QDate Value() const { return selectedDate(); }
  void setValue(const QDate& value) { setSelectedDate(value); }

 Q_SIGNALS:
  void DateClick(const QDate& DateClicked);
};

}  // namespace controls
