// The platform's watchers of the whole program's events, heard through one
// application event filter, as each would hear them through a filter of its own.

#include "platform/forms/appwatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "support/base.h"

namespace {

// Writes down each event it hears; takes the events of one type.
class Watcher : public QObject {
 public:
  Watcher(QString name, QStringList& heard, QEvent::Type takes = QEvent::None)
      : name_(std::move(name)), heard_(heard), takes_(takes) {}
  bool eventFilter(QObject*, QEvent* event) override {
    heard_ << QStringLiteral("%1:%2").arg(name_).arg(int(event->type()));
    return event->type() == takes_;
  }

 private:
  QString name_;
  QStringList& heard_;
  QEvent::Type takes_;
};

TEST(AppWatchTest, EachWatcherHearsItsTypesTheLastAddedFirstUntilOneTakesTheEvent) {
  QStringList heard;
  auto first = std::make_unique<Watcher>(QStringLiteral("first"), heard);
  auto second = std::make_unique<Watcher>(QStringLiteral("second"), heard, QEvent::MouseButtonPress);
  auto third = std::make_unique<Watcher>(QStringLiteral("third"), heard);
  forms::detail::WatchApplication(first.get(), {QEvent::KeyPress, QEvent::MouseButtonPress, QEvent::Show});
  forms::detail::WatchApplication(second.get(), {QEvent::KeyPress, QEvent::MouseButtonPress});
  forms::detail::WatchApplication(third.get(), {QEvent::KeyPress});
  QWidget control;
  const auto send = [&](QEvent&& event) {
    heard.clear();
    QCoreApplication::sendEvent(&control, &event);
    return heard;
  };
  const QString key = QString::number(QEvent::KeyPress);
  const QString press = QString::number(QEvent::MouseButtonPress);
  const QString show = QString::number(QEvent::Show);

  EXPECT_EQ(send(QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier)),
            QStringList({"third:" + key, "second:" + key, "first:" + key}));
  // The second takes a press: the first, added before it, never hears it.
  EXPECT_EQ(send(QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                             Qt::NoModifier)),
            QStringList({"second:" + press}));
  EXPECT_EQ(send(QShowEvent()), QStringList({"first:" + show}));
  // A type none of them acts on reaches none.
  EXPECT_EQ(send(QEvent(QEvent::FontChange)), QStringList());
  // A watcher destroyed is heard no more.
  second.reset();
  EXPECT_EQ(send(QKeyEvent(QEvent::KeyPress, Qt::Key_F13, Qt::NoModifier)),
            QStringList({"third:" + key, "first:" + key}));
}

}  // namespace
