#include "platform/controls/pickers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "platform/controls/fieldtyping.h"

namespace controls {

QString PickerFormatToQt(const QString& format) {
  QString out;
  for (int i = 0; i < format.size();) {
    const QChar c = format.at(i);
    int run = 1;
    while (i + run < format.size() && format.at(i + run) == c) ++run;
    if (c == QLatin1Char('t')) {
      out += QStringLiteral("AP");
    } else if (c == QLatin1Char('y')) {
      out += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    } else {
      out += QString(run, c);
    }
    i += run;
  }
  return out;
}

DatePicker::DatePicker(QWidget* parent) : QDateTimeEdit(parent) {
  setCalendarPopup(true);
  setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
  setDateTime(QDateTime::currentDateTime());
  FieldTyping::Box box;
  box.widget = this;
  box.text = lineEdit();
  box.format = [this] { return displayFormat(); };
  box.value = [this] { return dateTime(); };
  box.take = [this](const QDateTime& typed) {
    if (typed < minimumDateTime() || typed > maximumDateTime()) return false;
    setDateTime(typed);
    return true;
  };
  box.open = [this] { return !blank_; };
  box.current = [this](int field) { setCurrentSectionIndex(field); };
  typing_ = new FieldTyping(std::move(box), false, this);
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
    typing_->Forget();
    Q_EMIT Change();
  });
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
  if (typing_->Key(event)) return;
  // The picker's own keys (up and down, Tab, Enter) act on what she typed.
  typing_->Commit();
  QDateTimeEdit::keyPressEvent(event);
}

// Tab goes through the fields before it leaves the picker.
bool DatePicker::focusNextPrevChild(bool next) {
  typing_->Commit();
  const bool moved = QDateTimeEdit::focusNextPrevChild(next);
  if (hasFocus() && currentSectionIndex() >= 0) typing_->SelectField(currentSectionIndex());
  return moved;
}

void DatePicker::focusInEvent(QFocusEvent* event) {
  QDateTimeEdit::focusInEvent(event);
  typing_->FocusIn(event->reason());
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
  typing_->Commit();
  QDateTimeEdit::focusOutEvent(event);
}

void DatePicker::wheelEvent(QWheelEvent* event) {
  typing_->Commit();
  QDateTimeEdit::wheelEvent(event);
}

void DatePicker::setValue(const QDateTime& value) {
  setDateTime(std::clamp(value, minimumDateTime(), maximumDateTime()));
}

void DatePicker::setCustomFormat(const QString& format) { setDisplayFormat(PickerFormatToQt(format)); }

void DatePicker::setBlank(bool blank) {
  blank_ = blank;
  lineEdit()->setText(textFromDateTime(dateTime()));
}

QString DatePicker::textFromDateTime(const QDateTime& value) const {
  return blank_ ? QString() : QDateTimeEdit::textFromDateTime(value);
}

// The size of a picker that shows its value, blank or not: a box does not
// shrink while it has nothing to show.
QSize DatePicker::sizeHint() const {
  const bool blank = std::exchange(blank_, false);
  const QSize size = QDateTimeEdit::sizeHint();
  blank_ = blank;
  return size;
}

QSize DatePicker::minimumSizeHint() const {
  const bool blank = std::exchange(blank_, false);
  const QSize size = QDateTimeEdit::minimumSizeHint();
  blank_ = blank;
  return size;
}

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent) {
  setGridVisible(true);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(this, &QCalendarWidget::clicked, this, [this](QDate d) { Q_EMIT DateClick(d); });
}

}  // namespace controls
