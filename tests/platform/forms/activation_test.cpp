// A window's Activate handler: on show, on its own activation as a top-level
// window, and as an MDI child on its frame's activation only.

#include "platform/forms/activation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace activation_test {
namespace {

TEST(Activation, ATopLevelWindowOnShowAndOnItsActivation) {
  QWidget window;
  int calls = 0;
  forms::OnActivation(&window, [&] { ++calls; });
  window.show();
  EXPECT_EQ(calls, 1);
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&window, &activate);
  EXPECT_EQ(calls, 2);
  QEvent other(QEvent::WindowDeactivate);
  QApplication::sendEvent(&window, &other);
  EXPECT_EQ(calls, 2);
}

TEST(Activation, AnMdiChildOnItsFrameBecomingActive) {
  QMdiArea area;
  area.resize(800, 600);
  area.show();
  auto* first = new QWidget;
  auto* second = new QWidget;
  int firstCalls = 0, secondCalls = 0;
  forms::OnActivation(first, [&] { ++firstCalls; });
  forms::OnActivation(second, [&] { ++secondCalls; });
  QMdiSubWindow* firstFrame = area.addSubWindow(first);
  QMdiSubWindow* secondFrame = area.addSubWindow(second);
  firstFrame->show();
  secondFrame->show();
  const int firstShown = firstCalls;
  const int secondShown = secondCalls;
  EXPECT_GE(firstShown, 1);
  EXPECT_GE(secondShown, 1);
  area.setActiveSubWindow(firstFrame);
  area.setActiveSubWindow(secondFrame);
  area.setActiveSubWindow(firstFrame);
  EXPECT_EQ(secondCalls, secondShown + 1);
  EXPECT_GE(firstCalls, firstShown + 1);
  // Shown again later: the frame is watched once, not once per show.
  const int before = secondCalls;
  second->hide();
  second->show();
  area.setActiveSubWindow(secondFrame);
  EXPECT_EQ(secondCalls, before + 2);
}

}  // namespace
}  // namespace activation_test
