// The windows fixture's check that no dialog stands on screen while the
// program's connection holds a transaction open (on the embedded server, the
// station's write lock): a message box or a modal window shown inside one
// fails the test, naming it; shown after the rollback, it passes.

#include <QDialog>

#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "support/windows.h"

namespace dialogcheck_test {
namespace {

class DialogCheckTest : public testsupport::LoggedInTest {
 protected:
  void SetUp() override {
    LoggedInTest::SetUp();
    script().setFailureHook([this](const QString& failure) { failures << failure; });
  }
  void TearDown() override {
    script().setFailureHook({});
    LoggedInTest::TearDown();
  }
  QStringList failures;
};

TEST_F(DialogCheckTest, ABoxOrModalWindowShownInsideATransactionFailsTheTest) {
  QDialog dialog;
  dialog.setObjectName(QStringLiteral("frmAnyDialog"));
  auto showBoth = [&] {
    script().expectMessage(QStringLiteral("Saved."), QStringLiteral("Notification"), forms::vbOK);
    forms::MsgBox(QStringLiteral("Saved."), forms::vbOKOnly, QStringLiteral("Notification"));
    script().onModal(QStringLiteral("frmAnyDialog"), [](QWidget& w) { w.hide(); });
    forms::ShowModal(dialog);
  };
  {
    ado::Transaction transaction(modGlobals::Conn());
    showBoth();
  }
  ASSERT_EQ(failures.size(), 2) << failures.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(failures[0].startsWith(QStringLiteral("Message box \"Saved.\""))) << failures[0].toStdString();
  EXPECT_TRUE(failures[1].startsWith(QStringLiteral("Modal window \"frmAnyDialog\""))) << failures[1].toStdString();
  for (const QString& failure : failures)
    EXPECT_TRUE(
        failure.endsWith(QStringLiteral("shown while the program's connection holds a transaction open "
                                        "(level 1)")))
        << failure.toStdString();

  // Rolled back first, then told: nothing fails.
  failures.clear();
  showBoth();
  EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(script().verifyDone());
}

}  // namespace
}  // namespace dialogcheck_test
