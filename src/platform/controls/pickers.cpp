#include "platform/controls/pickers.h"

#include <QLineEdit>
#include <algorithm>
#include <utility>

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
  connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { Q_EMIT Change(); });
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
