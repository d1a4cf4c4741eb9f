#pragma once
// The login and connection component of the suite. It logs the nurse in,
// checks the user on the server and owns the program's one database
// connection: the embedded data folder (the default) or a hospital server
// reached through an ODBC connection string.
//
// The access code is only ever held long enough to scramble it for the
// server check; it is masked in the statement log during the check, never
// shown, and never written anywhere. A code with a character the scrambling's
// code page cannot hold is refused before anything is sent, since it would
// scramble as "?" and so as another code. The server password of an ODBC
// connection is kept in ServerPassword (the report engine logs tables on with
// it) but is never logged, shown or written to disk; the remembered
// connection string is stored without it.

#include <QDialog>
#include <QString>

#include "platform/ado/ado.h"
#include "platform/forms/vb.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

// Where the login connects.
struct LoginServer {
  enum Kind { Embedded, Odbc };
  Kind kind = Embedded;
  QString dataFolder;        // Embedded: empty means the program's default data folder
  QString connectionString;  // Odbc: the ODBC connection string, with or without a password
  QString password;          // Odbc: the server password, when not inside the string
};

class UserSessionComponent {
 public:
  UserSessionComponent();
  ~UserSessionComponent();
  UserSessionComponent(const UserSessionComponent&) = delete;
  UserSessionComponent& operator=(const UserSessionComponent&) = delete;

  // Set before the login.
  QString PasswordDeptCode = QStringLiteral("PACU");
  QWidget* hwndParentForm = nullptr;

  // Shows the login window until the nurse has logged in or given up; a
  // refused login is explained and the window comes back. Returns Connected.
  bool ShowMain();

  // The login without a window: true when the server accepted the user for
  // PasswordDeptCode and the connection is open. `message` receives what the
  // nurse should be told when it fails (or a notice worth telling on success,
  // such as a rebuilt data folder).
  bool Login(const QString& userId, const QString& accessCode, const LoginServer& server, QString* message = nullptr);
  // Closes the connection and forgets the logged-in user.
  void Logout();

  // How the last Login ended, so the window can choose its icon.
  enum class LoginOutcome { None, Connected, Refused, Unreachable, CheckFailed };
  LoginOutcome lastOutcome = LoginOutcome::None;

  // The data folder of the embedded server when the login names none; the
  // program sets it at start (the server's default folder).
  QString defaultDataFolder;
  // Set when whoever started the program named defaultDataFolder
  // (RRS_DATA_DIR): the login window then starts on it, shown in the empty
  // Data folder box, instead of the folder typed at an earlier login, which
  // it keeps for a start that names none.
  bool defaultDataFolderNamed = false;

  bool Connected = false;
  // The station the user logged in for, as the server's user record gives it;
  // "ALL" for a login to all stations. Empty when the server names none.
  QString Station;
  QString Initial;
  QString EmployeeName;
  QString EmployeeCode;
  // The database log-on of the connection, handed to report tables.
  QString ServerName;
  QString Database;
  QString UserID;
  QString ServerPassword;
  ado::ConnectionPtr sqlconnection;

  // True when the nurse may open the user-rights editor: asks for the
  // logged-in user's access code again, checks it on the server and requires
  // the supervisory right "29".
  bool checkusersettings();
  // The same check with the access code given.
  bool checkusersettings(const QString& accessCode);

  // Where the last server and user ID are remembered; empty: the program's
  // own settings. Tests point it at a file of their own.
  QString settingsFile;

  // The last server and user ID remembered (the login window starts from
  // them, but for a data folder that the start named).
  LoginServer rememberedServer() const;
  QString rememberedUserId() const;

 private:
  enum class CheckResult { Accepted, Refused, Failed };
  CheckResult checkUser(ado::Connection& conn, const QString& userId, const QString& accessCode, QString* failure,
                        QString* employeeId = nullptr, QString* name = nullptr, QString* initial = nullptr,
                        QString* station = nullptr);
  bool hasRight(const QString& employeeId, const QString& right);
  void remember(const QString& userId, const LoginServer& server) const;
  QString loginUserId_;
};

// The login window. The component shows it through forms::ShowModal and reads
// what was typed after it closes.
class frmLogin : public QDialog {
  Q_OBJECT

 public:
  explicit frmLogin(QWidget* parent = nullptr);

  void setServer(const LoginServer& server);
  // The folder the embedded server opens when the Data folder box is left
  // empty (RRS_DATA_DIR or the program's default), shown in the empty box.
  void setDefaultDataFolder(const QString& folder);
  LoginServer server() const;  // as typed
  QString userId() const;
  // The access code as typed; the component empties the box once it has read it.
  QString takeAccessCode();

  QLineEdit* txtUserID;
  QLineEdit* txtAccessCode;
  // (0) the embedded data folder, (1) an ODBC connection string.
  forms::ControlArray<QRadioButton> optServer{QStringLiteral("optServer")};
  QLineEdit* txtDataFolder;
  QLineEdit* txtConnectionString;
  QLineEdit* txtServerPassword;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

 protected:
  // The login opens in the middle of the screen, before anything else is on it.
  void showEvent(QShowEvent* event) override;

 private Q_SLOTS:
  void cmdOK_Click();
  void cmdCancel_Click();
  void optServer_Click();
};

// Asks the logged-in user's access code before the user settings open.
class frmUserSettingsAccess : public QDialog {
  Q_OBJECT

 public:
  explicit frmUserSettingsAccess(QWidget* parent = nullptr);
  QString takeAccessCode();

  QLineEdit* txtAccessCode;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;
};

namespace usersession {

// An ODBC connection string split for keeping: the string without any password
// attribute (PWD=, PASSWORD=) and the password it held.
struct SplitConnectionString {
  QString withoutPassword;
  QString password;
  QString user;  // UID= / USER=
};
SplitConnectionString SplitPassword(const QString& connectionString);
// The string with the password added as a braced PWD attribute.
QString WithPassword(const QString& connectionStringWithoutPassword, const QString& password);

// "LASTNAME, FIRSTNAME MIDDLENAME" as the suite writes a user's name; null parts count as empty.
QString UserName(const QVariant& last, const QVariant& first, const QVariant& middle);

// Refuses, where it was typed, an access code that cannot be scrambled
// (modEncryption::CanScramble, on the code trimmed as it is sent): the nurse
// is told why (exclamation icon, `title`), the box is emptied and takes the
// focus. True when the code was refused; nothing then reaches the server.
bool RefuseUnusableCode(QLineEdit& box, const QString& title);

}  // namespace usersession
