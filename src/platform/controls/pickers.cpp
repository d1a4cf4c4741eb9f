#include "platform/controls/pickers.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "platform/controls/fieldtyping.h"

namespace controls {

namespace {

Qt::KeyboardModifiers held(const QKeyEvent* event) { return event->modifiers() & ~Qt::KeypadModifier; }

// F4 or Alt+Down: the keys that drop a calendar down (Alt+F4 closes the window).
bool dropKey(const QKeyEvent* event) {
  return (event->key() == Qt::Key_F4 && held(event) == Qt::NoModifier) ||
         (event->key() == Qt::Key_Down && held(event) == Qt::AltModifier);
}

// In a dropped calendar: the keys that close it and take nothing.
bool closeKey(const QKeyEvent* event) {
  return event->matches(QKeySequence::Cancel) || dropKey(event) ||
         (event->key() == Qt::Key_Up && held(event) == Qt::AltModifier);
}

}  // namespace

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
  // In a time, too, these keys ask for a calendar: they step no field.
  if (dropKey(event)) {
    DropDown();
    return;
  }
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

void DatePicker::mousePressEvent(QMouseEvent* event) {
  if (calendarPopup() && event->button() == Qt::LeftButton) {
    // The arrow as the box draws it.
    QStyleOptionComboBox arrow;
    arrow.initFrom(this);
    arrow.editable = true;
    arrow.subControls = QStyle::SC_All;
    if (style()->hitTestComplexControl(QStyle::CC_ComboBox, &arrow, event->position().toPoint(), this) ==
        QStyle::SC_ComboBoxArrow) {
      event->accept();
      DropDown();
      return;
    }
  }
  QDateTimeEdit::mousePressEvent(event);
}

// The platform's own calendar would set the box at every day her keys pass
// and keep the last one on Esc; this one changes the box only when she takes a day.
void DatePicker::DropDown() {
  if (!calendarPopup() || isReadOnly() || !isEnabled() || blank_ || DroppedCalendar()) return;
  typing_->Commit();
  droppedField_ = typing_->Field();
  if (!drop_) {
    drop_ = new QFrame(this, Qt::Popup);
    drop_->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(drop_);
    layout->setContentsMargins(1, 1, 1, 1);
    calendar_ = new QCalendarWidget(drop_);
    calendar_->setObjectName(QStringLiteral("calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::activated, this, &DatePicker::takeDay);
    connect(calendar_, &QCalendarWidget::clicked, this, &DatePicker::takeDay);
    if (auto* days = calendar_->findChild<QAbstractItemView*>()) days->installEventFilter(this);
    drop_->installEventFilter(this);
  }
  calendar_->setDateRange(minimumDate(), maximumDate());
  calendar_->setSelectedDate(date());
  calendar_->setCurrentPage(date().year(), date().month());
  // Below the box, or above it where the screen ends first.
  const QSize size = drop_->sizeHint();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen* shown = screen()) {
    const QRect room = shown->availableGeometry();
    if (at.y() + size.height() > room.bottom() + 1) at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
  }
  drop_->setGeometry(QRect(at, size));
  if (auto* days = calendar_->findChild<QAbstractItemView*>()) days->setFocus(Qt::PopupFocusReason);
  drop_->show();
}

QCalendarWidget* DatePicker::DroppedCalendar() const { return drop_ && drop_->isVisible() ? calendar_ : nullptr; }

void DatePicker::takeDay(QDate day) {
  if (!DroppedCalendar()) return;
  closeCalendar();
  setValue(QDateTime(day, time()));
  if (hasFocus()) typing_->SelectField(droppedField_);
}

void DatePicker::closeCalendar() {
  if (DroppedCalendar()) drop_->hide();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != drop_ && closeKey(static_cast<QKeyEvent*>(event))) {
    closeCalendar();
    return true;
  }
  // However it closed, her keys are back on the field she was in.
  if (event->type() == QEvent::Hide && watched == drop_ && hasFocus()) typing_->SelectField(droppedField_);
  return QDateTimeEdit::eventFilter(watched, event);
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
