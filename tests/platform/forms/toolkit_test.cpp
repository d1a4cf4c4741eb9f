// The window toolkit: the error trap, the one wiring of events to handlers,
// the control factories.

#include "platform/forms/toolkit.h"

#include <gtest/gtest.h>

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "platform/forms/keys.h"
#include "platform/forms/script.h"

namespace {

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::Script::instance().reset();
    // Errors caught by Trapped and On go to this report as text instead of to a message box.
    forms::SetErrorReport([this](const std::exception& e) { reported << QString::fromUtf8(e.what()); });
  }
  void TearDown() override {
    forms::SetErrorReport({});
    // verifyDone reports any scripted message a test left unmet before the script is reset.
    forms::Script::instance().verifyDone();
    forms::Script::instance().reset();
  }
  QStringList reported;
};

TEST_F(ToolkitTest, ATrappedHandlerEndsAtItsErrorWhichIsReportedOnceAfterTheWindowIsPutInOrder) {
  QStringList steps;
  // Trapped runs the first callable and, on an exception, stops it there, runs the second
  // callable, reports the error once, and returns false.
  const bool ran = forms::Trapped(
      [&] {
        steps << "start";
        throw std::runtime_error("The server refused the statement.");
        steps << "never";
      },
      [&] { steps << "put in order"; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(steps, (QStringList{"start", "put in order"}));
  EXPECT_EQ(reported, QStringList{"The server refused the statement."});
  // A body that completes returns true and reports nothing; this call passes no clean-up callable.
  EXPECT_TRUE(forms::Trapped([&] { steps << "again"; }));
  EXPECT_EQ(reported.size(), 1);
}

TEST_F(ToolkitTest, OnPassesTheSignalsArgumentsByReferenceOrNoneAndTrapsErrors) {
  QWidget window;
  QLineEdit* box = forms::TextBox(&window, QStringLiteral("txtSearch"));
  QPushButton* button = forms::Button(&window, QStringLiteral("cmdSearch"), QStringLiteral("&Search"));
  int clicks = 0;
  // On runs the handler inside the trap, so each click's exception is reported and the next click
  // still reaches the handler.
  forms::On(button, &QPushButton::clicked, &window, [&] {
    ++clicks;
    throw std::runtime_error("No patient found.");
  });
  // A key handler may swallow the key through its reference argument.
  forms::On(forms::KeyEvents::of(box), &forms::KeyEvents::KeyPress, &window, [](int& KeyAscii) {
    if (KeyAscii == 'x') KeyAscii = 0;
  });
  // The handler receives textChanged's QString; setText below fires it with "bad", and its error
  // is reported like the others.
  forms::On(box, &QLineEdit::textChanged, &window, [&](const QString& text) {
    if (text == QLatin1String("bad")) throw std::runtime_error("Bad text.");
  });
  button->click();
  button->click();
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(reported, (QStringList{"No patient found.", "No patient found."}));
  window.show();
  box->setFocus();
  forms::SendKeys(QStringLiteral("axb"), box);
  EXPECT_EQ(box->text(), QStringLiteral("ab"));
  box->setText(QStringLiteral("bad"));
  EXPECT_EQ(reported.last(), QStringLiteral("Bad text."));
}

TEST_F(ToolkitTest, WithoutAnInstalledReportTheErrorShowsInAMessageBox) {
  forms::SetErrorReport({});
  // Without a report installed, the trapped error is shown as a vbCritical box with OK; the null
  // title matches whatever title that box carries.
  forms::Script::instance().expectMessage(QStringLiteral("Lost connection."), QString(), forms::vbCritical,
                                          forms::vbOK);
  forms::Trapped([] { throw std::runtime_error("Lost connection."); });
  EXPECT_TRUE(forms::Script::instance().verifyDone());
}

TEST_F(ToolkitTest, ControlArrayElementsAreNamedAndTheirHandlerIsTrapped) {
  QWidget window;
  // The array names each element by its name and index, so index 2 becomes "cmdView_2"; indexes
  // may leave gaps, and reading a missing one throws std::out_of_range.
  forms::ControlArray<QPushButton> cmdView{QStringLiteral("cmdView")};
  cmdView.add(0, forms::Button(&window, {}, QStringLiteral("Refresh")));
  cmdView.add(2, forms::Button(&window, {}, QStringLiteral("&Exit")));
  EXPECT_EQ(cmdView[2], window.findChild<QPushButton*>(QStringLiteral("cmdView_2")));
  EXPECT_FALSE(cmdView.contains(1));
  EXPECT_THROW(cmdView[1], std::out_of_range);
  // onEach connects every element to the handler, passing the clicked element's index, and traps
  // the handler's errors.
  cmdView.onEach(&QPushButton::clicked, &window,
                 [](int Index) { throw std::runtime_error(QStringLiteral("button %1").arg(Index).toStdString()); });
  cmdView[2]->click();
  EXPECT_EQ(reported, QStringList{"button 2"});
}

TEST_F(ToolkitTest, FactoriesNameTheirControlsAndLayCaptionsBesideBoxes) {
  QWidget window;
  auto* grid = new QGridLayout(&window);
  // LabelledBox places the caption label at the given row and column and the box in the next
  // column, with the window as the box's parent.
  QLineEdit* box = forms::LabelledBox(&window, grid, 1, 2, QStringLiteral("Admission#"), QStringLiteral("txtId"));
  EXPECT_EQ(box->objectName(), QStringLiteral("txtId"));
  EXPECT_EQ(box->parentWidget(), &window);
  auto* caption = qobject_cast<QLabel*>(grid->itemAtPosition(1, 2)->widget());
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text(), QStringLiteral("Admission#"));
  EXPECT_EQ(grid->itemAtPosition(1, 3)->widget(), box);

  QPushButton* save = forms::Button(&window, QStringLiteral("cmdSave"), QStringLiteral("&Save"));
  // Button turns autoDefault off, which keeps the button from taking the default role when it gets
  // focus.
  EXPECT_FALSE(save->autoDefault());
  EXPECT_EQ(save->text(), QStringLiteral("&Save"));
  QGroupBox* frame = forms::Frame(&window, QStringLiteral("fraList"), QStringLiteral("List"));
  EXPECT_EQ(window.findChild<QGroupBox*>(QStringLiteral("fraList")), frame);
  EXPECT_EQ(frame->title(), QStringLiteral("List"));

  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  // OkCancelRow names its buttons cmdOK and cmdCancel and makes OK the default.
  QHBoxLayout* row = forms::OkCancelRow(&window, ok, cancel, QStringLiteral("OK"), QStringLiteral("Cancel"));
  EXPECT_EQ(ok->objectName(), QStringLiteral("cmdOK"));
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(cancel->objectName(), QStringLiteral("cmdCancel"));
  EXPECT_EQ(row->count(), 3);  // the stretch, then the two buttons
  delete row;
}

}  // namespace
