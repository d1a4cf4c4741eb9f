#include "windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "components/usersession.h"
#include "core/modGlobals.h"
#include "platform/ado/ado.h"
#include "platform/forms/forms.h"

namespace testsupport {

namespace {

// No dialog stands on screen while the program's connection holds a
// transaction open: on the embedded server the transaction holds the
// station's write lock, and every other workstation waits while the nurse
// reads. A save rolls back first, then tells her.
QString TransactionOpen() {
  const std::shared_ptr<UserSessionComponent>& session = modGlobals::UserSession;
  const ado::Connection* conn = session ? session->sqlconnection.get() : nullptr;
  if (!conn || conn->TransactionLevel() == 0) return {};
  return QStringLiteral("while the program's connection holds a transaction open (level %1)")
      .arg(conn->TransactionLevel());
}

}  // namespace

void LoggedInTest::SetUp() {
  forms::Script::instance().reset();
  forms::Script::instance().setDialogCheck(&TransactionOpen);
  SessionTest::SetUp();
}

void LoggedInTest::TearDown() {
  forms::Script::instance().verifyDone();
  forms::UnloadAllForms();
  forms::FlushUnloaded();
  forms::Script::instance().reset();
  forms::Script::instance().setDialogCheck({});
  // A test that shows its message boxes does so for itself alone.
  forms::Script::instance().setShowsMessageBoxes(false);
  SessionTest::TearDown();
}

void LoggedInTest::validateWhileAnotherWorkstationWrites(const QString& user, const QString& code,
                                                         std::function<void(ado::Connection&)> write) {
  script().onModal(QStringLiteral("frmTransaction_UserValidation"), [this, user, code, write](QWidget& w) {
    ado::ConnectionPtr other = station->connect();
    write(*other);
    w.findChild<QLineEdit*>(QStringLiteral("txtUserID"))->setText(user);
    w.findChild<QLineEdit*>(QStringLiteral("txtAccessCode"))->setText(code);
    w.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
  });
}

void LoggedInTest::validateWhileAnotherWorkstationWrites(const QString& user, const QString& code,
                                                         const QString& write) {
  validateWhileAnotherWorkstationWrites(user, code, [write](ado::Connection& other) { other.Execute(write); });
}

void LoggedInTest::closeCodeSearchListSaying(const QString& notice) {
  script().onModal(QStringLiteral("frmCodeSearchList"), [notice](QWidget& w) {
    const auto* said = w.findChild<QLabel*>(QStringLiteral("lblNotice"));
    EXPECT_TRUE(said && said->isVisible()) << "the list does not say why it shows the whole catalogue";
    if (said) EXPECT_EQ(said->text(), notice);
    w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
  });
}

}  // namespace testsupport
