#include "platform/controls/pickers.h"

#include <algorithm>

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

MonthView::MonthView(QWidget* parent) : QCalendarWidget(parent) {
  setGridVisible(true);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  connect(this, &QCalendarWidget::clicked, this, [this](QDate d) { Q_EMIT DateClick(d); });
}

}  // namespace controls
