/*
 * Handles signing in. The login window gathers a user ID, an access code and a server choice.
 * Login then opens either an embedded data folder or an ODBC connection and has the server check
 * the user through a stored procedure; on success the component keeps the connection and the
 * user's details until Logout clears them. Connection strings are split into attributes so the
 * server password can be taken out before the string is stored in settings, and put back in braces
 * when connecting. The access code is scrambled before it is sent, and its scrambled form is a log
 * secret only while the check runs.
 */
#include "components/usersession.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/forms/forms.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/widgets.h"
#include "platform/odbc/odbc.h"
#include "platform/security/encryption.h"

namespace usersession {

namespace {

// One attribute as parse finds it. SplitPassword writes text back unchanged, so the attributes it
// keeps retain their original spelling and braces.
struct Attribute {
  QString key;    // trimmed
  QString text;   // the attribute as written, "KEY=value"
  QString value;  // the value, braces removed
};

// ODBC attributes are KEY=value separated by ';'; a value in braces may hold
// ';' and '=' and writes '}' as "}}".
QList<Attribute> parse(const QString& s) {
  QList<Attribute> out;
  int i = 0;
  const int n = s.size();
  // Each pass reads one attribute. The key runs up to '=' or ';', and a key with no '=' keeps an
  // empty value. Tracing "UID=sa;PWD={a;}}b}" gives UID with value "sa" and PWD with value "a;}b".
  while (i < n) {
    const int start = i;
    while (i < n && s[i] != QLatin1Char('=') && s[i] != QLatin1Char(';')) ++i;
    Attribute a;
    a.key = s.mid(start, i - start).trimmed();
    if (i < n && s[i] == QLatin1Char('=')) {
      ++i;
      int v = i;
      while (v < n && s[v] == QLatin1Char(' ')) ++v;
      // Inside braces, ';' and '=' are plain characters and "}}" stands for one '}'. The first
      // lone '}' ends the value, and an unclosed brace takes the rest of the string.
      if (v < n && s[v] == QLatin1Char('{')) {
        int j = v + 1;
        QString value;
        while (j < n) {
          if (s[j] == QLatin1Char('}')) {
            if (j + 1 < n && s[j + 1] == QLatin1Char('}')) {
              value += QLatin1Char('}');
              j += 2;
              continue;
            }
            ++j;
            break;
          }
          value += s[j++];
        }
        a.value = value;
        // Anything after the closing brace up to the next ';' is skipped for the value but stays
        // in text.
        i = j;
        while (i < n && s[i] != QLatin1Char(';')) ++i;
      } else {
        const int vs = i;
        while (i < n && s[i] != QLatin1Char(';')) ++i;
        a.value = s.mid(vs, i - vs).trimmed();
      }
    }
    // Text is trimmed from the key's start to the attribute's end, so empty segments such as those
    // in ";;" produce no attribute and are dropped.
    a.text = s.mid(start, i - start).trimmed();
    if (!a.text.isEmpty()) out << a;
    if (i < n && s[i] == QLatin1Char(';')) ++i;
  }
  return out;
}

// Key comparisons ignore case, so "pwd" and "Password" both count as the password.
bool isPasswordKey(const QString& key) {
  return key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0;
}

// Any of the three user keys fills user; when several appear, the last one read wins.
bool isUserKey(const QString& key) {
  return key.compare(QLatin1String("UID"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("USER"), Qt::CaseInsensitive) == 0 ||
         key.compare(QLatin1String("USER ID"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Every password attribute is left out of the kept list, and the last one's value becomes
// password. Every other attribute, user keys included, is kept as written and rejoined with ';'.
// "DSN=x;UID=a;PWD={p}" gives withoutPassword "DSN=x;UID=a", user "a" and password "p".
SplitConnectionString SplitPassword(const QString& connectionString) {
  SplitConnectionString out;
  QStringList kept;
  for (const Attribute& a : parse(connectionString)) {
    if (isPasswordKey(a.key)) {
      out.password = a.value;
      continue;
    }
    if (isUserKey(a.key)) out.user = a.value;
    kept << a.text;
  }
  out.withoutPassword = kept.join(QLatin1Char(';'));
  return out;
}

QString WithPassword(const QString& connectionStringWithoutPassword, const QString& password) {
  QString s = connectionStringWithoutPassword.trimmed();
  // An empty password adds nothing, so the string comes back only trimmed.
  if (password.isEmpty()) return s;
  if (!s.isEmpty() && !s.endsWith(QLatin1Char(';'))) s += QLatin1Char(';');
  QString escaped = password;
  // A password is always braced with each '}' doubled, the form parse reads back, so a ';' or '='
  // inside it cannot end the attribute: "a}b" becomes "PWD={a}}b}".
  escaped.replace(QLatin1Char('}'), QStringLiteral("}}"));
  return s + QStringLiteral("PWD={") + escaped + QLatin1Char('}');
}

QString UserName(const QVariant& last, const QVariant& first, const QVariant& middle) {
  auto part = [](const QVariant& v) { return v.isNull() ? QString() : v.toString(); };
  // Null parts count as empty, and trimming drops the spaces at the ends: last "Cruz", first "Ana"
  // and a Null middle give "Cruz, Ana".
  return (part(last) + QStringLiteral(", ") + part(first) + QLatin1Char(' ') + part(middle)).trimmed();
}

// Returns true when the code is refused. By then the user has been told, and the box has been
// emptied and focused, so the caller should stop. A usable code returns false and leaves the box
// untouched.
bool RefuseUnusableCode(QLineEdit& box, const QString& title) {
  if (modEncryption::CanScramble(box.text().trimmed())) return false;
  forms::MsgBox(modEncryption::UnusableCodeMessage(), forms::vbOKOnly | forms::vbExclamation, title);
  box.clear();
  box.setFocus();
  return true;
}

}  // namespace usersession

namespace {

// The supervisory right the rights editor needs (core::UserRightCode::Supervisory,
// which this layer does not see).
const QString kSupervisoryRight = QStringLiteral("29");

// Every non-empty secret found in the text is replaced by the mask; empty ones are skipped.
QString scrub(QString text, const QStringList& secrets) {
  for (const QString& s : secrets) {
    if (!s.isEmpty()) text.replace(s, QStringLiteral("*****"));
  }
  return text;
}

// Takes the first letter of each non-blank name, upper-cased, in first, middle, last order, so
// "ana", "" and "cruz" give "AC".
QString initialsOf(const QString& first, const QString& middle, const QString& last) {
  QString out;
  for (const QString& part : {first, middle, last}) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) out += t.at(0).toUpper();
  }
  return out;
}

// An empty settingsFile uses the application's default QSettings store; any other name opens that
// file as INI.
std::unique_ptr<QSettings> openSettings(const QString& file) {
  if (file.isEmpty()) return std::make_unique<QSettings>();
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

}  // namespace

// --- The component --------------------------------------------------------------

UserSessionComponent::UserSessionComponent() = default;

UserSessionComponent::~UserSessionComponent() = default;

// Errors while closing are swallowed so Logout always completes. It then drops the connection and
// clears the user and server details. Login relies on this by calling Logout first.
void UserSessionComponent::Logout() {
  if (sqlconnection) {
    try {
      sqlconnection->Close();
    } catch (const ado::Error&) {
      // A connection that is already gone needs no closing.
    }
  }
  sqlconnection.reset();
  Connected = false;
  Station.clear();
  Initial.clear();
  EmployeeName.clear();
  EmployeeCode.clear();
  ServerName.clear();
  Database.clear();
  UserID.clear();
  ServerPassword.clear();
  loginUserId_.clear();
}

// Refused means the code cannot be scrambled or the server returned no row. Failed means the call
// threw, with the scrambled code masked in failure. Accepted fills whichever out-pointers are
// non-null. No outcome closes conn.
UserSessionComponent::CheckResult UserSessionComponent::checkUser(ado::Connection& conn, const QString& userId,
                                                                  const QString& accessCode, QString* failure,
                                                                  QString* employeeId, QString* name, QString* initial,
                                                                  QString* station) {
  // Characters outside the code page would scramble as "?", passing it for another code.
  if (!modEncryption::CanScramble(accessCode.trimmed())) return CheckResult::Refused;
  // Only the trimmed code, scrambled, reaches the server, alongside the user ID and the trimmed
  // department code.
  const QString scrambled =
      modEncryption::Encrypt(QStringLiteral("E"), modEncryption::AccessKey(), accessCode.trimmed()).trimmed();
  // The scrambled code is as good as the code to whoever reads the log.
  conn.log().addSecret(scrambled);
  // Forget's destructor removes the secret however the function leaves, by return or by exception,
  // so the log masks it only for this check.
  struct Forget {
    ado::Connection& c;
    const QString& s;
    ~Forget() { c.log().removeSecret(s); }
  } forget{conn, scrambled};

  try {
    auto rs = conn.Execute(ado::ProcCall(QStringLiteral("Station..sp_Check_User_Department_Access"),
                                         {userId, scrambled, PasswordDeptCode.trimmed()}));
    // A closed result set, or one with no rows, means the user is not accepted for this
    // department.
    if (rs->State() != ado::adStateOpen || rs->Eof()) return CheckResult::Refused;
    const QVariant last = rs->value(QStringLiteral("Lastname"));
    const QVariant first = rs->value(QStringLiteral("FirstName"));
    const QVariant middle = rs->value(QStringLiteral("MiddleName"));
    if (name) *name = usersession::UserName(last, first, middle);
    // An empty EmployeeID from the server falls back to the user ID given; an empty Initial falls
    // back to initials built from the name.
    if (employeeId) {
      const QString id = rs->value(QStringLiteral("EmployeeID")).toString().trimmed();
      *employeeId = id.isEmpty() ? userId : id;
    }
    if (initial) {
      const QString given = rs->value(QStringLiteral("Initial")).toString().trimmed();
      *initial = given.isEmpty() ? initialsOf(first.toString(), middle.toString(), last.toString()) : given;
    }
    // A server whose check names no station leaves it empty.
    if (station) *station = rs->value(QStringLiteral("Station")).toString().trimmed();
    return CheckResult::Accepted;
  } catch (const ado::Error& e) {
    if (failure) *failure = scrub(e.message(), {scrambled});
    return CheckResult::Failed;
  }
}

bool UserSessionComponent::Login(const QString& userIdTyped, const QString& accessCode, const LoginServer& server,
                                 QString* message) {
  // Because Logout runs first, a failed attempt always leaves the component disconnected.
  Logout();
  QString notice;
  // Each failure records lastOutcome, hands the text out when asked and returns false.
  auto fail = [&](LoginOutcome outcome, const QString& text) {
    lastOutcome = outcome;
    if (message) *message = text;
    return false;
  };
  const QString userId = userIdTyped.trimmed();
  if (userId.isEmpty()) return fail(LoginOutcome::Refused, QStringLiteral("Please enter your user ID."));
  if (!modEncryption::CanScramble(accessCode.trimmed()))
    return fail(LoginOutcome::Refused, modEncryption::UnusableCodeMessage());

  ado::ConnectionPtr conn;
  QString serverPassword;
  QString dbUser;
  QString database;
  if (server.kind == LoginServer::Embedded) {
    // A blank folder in the form means the default data folder; with neither set, the login stops
    // as Unreachable.
    const QString folder = server.dataFolder.trimmed().isEmpty() ? defaultDataFolder : server.dataFolder.trimmed();
    if (folder.isEmpty())
      return fail(LoginOutcome::Unreachable, QStringLiteral("No data folder is set for the embedded server."));
    try {
      const engine::DataFolderStatus status = engine::EnsureDataFolder(folder);
      // A rebuilt data folder is not an error. Its message is kept and handed out only after a
      // successful login.
      if (status.rebuilt) notice = status.message;
      conn = engine::OpenEmbedded(folder);
    } catch (const ado::Error& e) {
      return fail(LoginOutcome::Unreachable,
                  QStringLiteral("Cannot open the data folder %1.\n\n%2").arg(folder, e.message()));
    }
    database = folder;
  } else {
    const usersession::SplitConnectionString split = usersession::SplitPassword(server.connectionString);
    // A password typed in the form wins over one written in the connection string.
    serverPassword = server.password.isEmpty() ? split.password : server.password;
    dbUser = split.user;
    if (split.withoutPassword.trimmed().isEmpty())
      return fail(LoginOutcome::Unreachable, QStringLiteral("Please enter the connection string of the server."));
    try {
      // The password is put back only for the connect call, and any error text has it masked.
      conn = odbc::ODBC::OpenConnection(usersession::WithPassword(split.withoutPassword, serverPassword));
    } catch (const ado::Error& e) {
      return fail(
          LoginOutcome::Unreachable,
          QStringLiteral("Cannot connect to the database server.\n\n%1").arg(scrub(e.message(), {serverPassword})));
    }
    try {
      // The database name is best effort: a missing backend or an error leaves it empty without
      // failing the login.
      database = conn->backend() ? conn->backend()->databaseName() : QString();
    } catch (const ado::Error&) {
      database.clear();
    }
  }

  QString failure;
  QString employeeId;
  QString name;
  QString initial;
  QString station;
  // On Refused or Failed the new connection is closed before returning, so nothing from a failed
  // check is kept.
  switch (checkUser(*conn, userId, accessCode, &failure, &employeeId, &name, &initial, &station)) {
    case CheckResult::Refused:
      conn->Close();
      return fail(LoginOutcome::Refused,
                  QStringLiteral("The user ID or the access code is not valid, or the user has no access to "
                                 "this department (%1). Please try again.")
                      .arg(PasswordDeptCode.trimmed()));
    case CheckResult::Failed:
      conn->Close();
      return fail(LoginOutcome::CheckFailed,
                  QStringLiteral("The server could not check the login.\n\n%1").arg(failure));
    case CheckResult::Accepted:
      break;
  }

  // Only here, once the check is accepted, does the session take the connection and the user's
  // details. UserID is the database user from the connection string, not the login ID.
  sqlconnection = conn;
  Connected = true;
  loginUserId_ = userId;
  Station = station;
  EmployeeCode = employeeId;
  EmployeeName = name;
  Initial = initial;
  ServerName = conn->backend() ? conn->backend()->serverName() : QString();
  Database = database;
  UserID = dbUser;
  ServerPassword = serverPassword;
  lastOutcome = LoginOutcome::Connected;
  if (message) *message = notice;
  // The user ID and the server are remembered only after a successful login.
  remember(userId, server);
  return true;
}

// Loops until a login succeeds or the window is cancelled. Each failure shows its message and
// brings the window back with the code cleared and the user ID kept.
bool UserSessionComponent::ShowMain() {
  frmLogin window(hwndParentForm);
  LoginServer start = rememberedServer();
  // When a default data folder was named for this start, the remembered folder is not shown, so
  // the box falls back to that default.
  if (defaultDataFolderNamed) start.dataFolder.clear();
  window.setServer(start);
  window.setDefaultDataFolder(defaultDataFolder);
  window.txtUserID->setText(rememberedUserId());
  for (;;) {
    window.txtAccessCode->clear();
    if (window.txtUserID->text().trimmed().isEmpty())
      window.txtUserID->setFocus();
    else
      window.txtAccessCode->setFocus();
    if (forms::ShowModal(window) != QDialog::Accepted) {
      Logout();
      lastOutcome = LoginOutcome::None;
      return false;
    }
    QString code = window.takeAccessCode();
    QString message;
    const bool ok = Login(window.userId(), code, window.server(), &message);
    // The local copy of the code is overwritten with blanks before it is cleared.
    code.fill(QLatin1Char(' '));
    code.clear();
    if (ok) {
      if (!message.isEmpty()) forms::MsgBox(message, forms::vbInformation, QStringLiteral("Login"));
      return true;
    }
    // A refused login shows a warning; an unreachable server or a failed check shows a critical
    // icon.
    const int icon = lastOutcome == LoginOutcome::Refused ? forms::vbExclamation : forms::vbCritical;
    forms::MsgBox(message, forms::vbOKOnly | icon, QStringLiteral("Login"));
  }
}

// EmployeeRights holds codes separated by '|'. The right is held when any trimmed code equals it
// exactly, so "12| 5|7" holds "5". No connection, no row or an error gives false.
bool UserSessionComponent::hasRight(const QString& employeeId, const QString& right) {
  if (!sqlconnection) return false;
  try {
    auto rs = sqlconnection->Execute(
        QStringLiteral("SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?"), {employeeId});
    if (rs->State() != ado::adStateOpen || rs->Eof()) return false;
    const QStringList codes = rs->value(QStringLiteral("EmployeeRights")).toString().split(QLatin1Char('|'));
    for (const QString& c : codes) {
      if (c.trimmed() == right) return true;
    }
  } catch (const ado::Error&) {
    // No rights table, no rights: the editor stays closed.
  }
  return false;
}

bool UserSessionComponent::checkusersettings(const QString& accessCode) {
  if (!Connected || !sqlconnection) return false;
  // The code is checked again for the user who logged in, with no out-values. The right is then
  // looked up for the employee code that login stored.
  const CheckResult r = checkUser(*sqlconnection, loginUserId_, accessCode, nullptr);
  return r == CheckResult::Accepted && hasRight(EmployeeCode, kSupervisoryRight);
}

bool UserSessionComponent::checkusersettings() {
  if (!Connected || !sqlconnection) return false;
  frmUserSettingsAccess window(hwndParentForm);
  // Cancel returns false without checking anything.
  if (forms::ShowModal(window) != QDialog::Accepted) return false;
  QString code = window.takeAccessCode();
  const bool ok = checkusersettings(code);
  code.fill(QLatin1Char(' '));
  code.clear();
  return ok;
}

// --- What the login remembers ------------------------------------------------------------

void UserSessionComponent::remember(const QString& userId, const LoginServer& server) const {
  // Settings are written on each successful login and synced at once, with the server kind stored
  // as "odbc" or "embedded".
  auto settings = openSettings(settingsFile);
  settings->setValue(QStringLiteral("Login/UserID"), userId);
  settings->setValue(QStringLiteral("Login/Server"),
                     server.kind == LoginServer::Odbc ? QStringLiteral("odbc") : QStringLiteral("embedded"));
  // A start on a named folder showed that folder, not the remembered one:
  // leaving the box empty then forgets nothing.
  if (!server.dataFolder.trimmed().isEmpty() || !defaultDataFolderNamed)
    settings->setValue(QStringLiteral("Login/DataFolder"), server.dataFolder.trimmed());
  // Never the password: the string is kept without it.
  settings->setValue(QStringLiteral("Login/ConnectionString"),
                     usersession::SplitPassword(server.connectionString).withoutPassword);
  settings->sync();
}

LoginServer UserSessionComponent::rememberedServer() const {
  auto settings = openSettings(settingsFile);
  LoginServer s;
  // Anything but "odbc", including no setting at all, reads as the embedded server. The password
  // is never read back, so it starts empty.
  s.kind = settings->value(QStringLiteral("Login/Server")).toString() == QLatin1String("odbc") ? LoginServer::Odbc
                                                                                               : LoginServer::Embedded;
  s.dataFolder = settings->value(QStringLiteral("Login/DataFolder")).toString();
  s.connectionString = settings->value(QStringLiteral("Login/ConnectionString")).toString();
  return s;
}

QString UserSessionComponent::rememberedUserId() const {
  return openSettings(settingsFile)->value(QStringLiteral("Login/UserID")).toString();
}

// --- The login window ---------------------------------------------------------------

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("Recovery Room Station - Login"));

  QLabel* heading = forms::Label(this, QStringLiteral("Please sign in."), QStringLiteral("lblHeading"));

  auto* form = new QGridLayout;
  txtUserID = forms::LabelledBox(this, form, 0, 0, QStringLiteral("User Code / ID"), QStringLiteral("txtUserID"));
  txtAccessCode = forms::LabelledBox(this, form, 1, 0, QStringLiteral("Access Code"), QStringLiteral("txtAccessCode"));
  txtAccessCode->setEchoMode(QLineEdit::Password);

  QGroupBox* frame = forms::Frame(this, QStringLiteral("fraServer"), QStringLiteral("Server"));
  auto* serverLayout = new QGridLayout(frame);
  // Index 0 is the embedded choice and 1 the ODBC one; setServer, server() and optServer_Click all
  // rely on that order.
  optServer.add(0, forms::Make<QRadioButton>(frame))->setText(QStringLiteral("This computer (data folder)"));
  optServer.add(1, forms::Make<QRadioButton>(frame))->setText(QStringLiteral("Hospital database server (ODBC)"));
  serverLayout->addWidget(optServer[0], 0, 0, 1, 2);
  txtDataFolder =
      forms::LabelledBox(frame, serverLayout, 1, 0, QStringLiteral("Data folder"), QStringLiteral("txtDataFolder"));
  serverLayout->addWidget(optServer[1], 2, 0, 1, 2);
  txtConnectionString = forms::LabelledBox(frame, serverLayout, 3, 0, QStringLiteral("Connection string"),
                                           QStringLiteral("txtConnectionString"));
  txtConnectionString->setPlaceholderText(QStringLiteral("DRIVER=...;SERVER=...;DATABASE=...;UID=..."));
  txtServerPassword = forms::LabelledBox(frame, serverLayout, 4, 0, QStringLiteral("Server password"),
                                         QStringLiteral("txtServerPassword"));
  txtServerPassword->setEchoMode(QLineEdit::Password);

  auto* buttons = forms::OkCancelRow(this, cmdOK, cmdCancel, QStringLiteral("OK"), QStringLiteral("Cancel"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(form);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  setMinimumWidth(460);

  connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
  // Toggling either option updates which server boxes are enabled.
  optServer.onEach(&QRadioButton::toggled, this, [this](int) { optServer_Click(); });
  // The window starts with a default LoginServer and no named default folder until the component
  // sets them.
  setServer(LoginServer());
  setDefaultDataFolder(QString());
}

void frmLogin::setDefaultDataFolder(const QString& folder) {
  // The placeholder shows the folder used when the box is left empty; the tooltip appears only
  // when a folder is named.
  const QString shown = folder.trimmed().isEmpty() ? QStringLiteral("(the default data folder)")
                                                   : QDir::toNativeSeparators(folder.trimmed());
  txtDataFolder->setPlaceholderText(shown);
  txtDataFolder->setToolTip(folder.trimmed().isEmpty()
                                ? QString()
                                : QStringLiteral("The data folder in use when this box is left empty: ") + shown);
  // The folder reads whole, as far as the screen allows.
  const int room = screen() ? screen()->availableGeometry().width() * 2 / 3 : 800;
  // The box's minimum width is the text's width plus 16, capped at two thirds of the screen, or at
  // 800 pixels when there is no screen.
  txtDataFolder->setMinimumWidth(std::min(room, txtDataFolder->fontMetrics().horizontalAdvance(shown) + 16));
}

void frmLogin::setServer(const LoginServer& server) {
  optServer[0]->setChecked(server.kind == LoginServer::Embedded);
  optServer[1]->setChecked(server.kind == LoginServer::Odbc);
  txtDataFolder->setText(server.dataFolder);
  txtConnectionString->setText(server.connectionString);
  txtServerPassword->setText(server.password);
  // Called directly because setChecked emits no toggled signal when an option already has that
  // state, and the boxes must still match the choice.
  optServer_Click();
}

LoginServer frmLogin::server() const {
  LoginServer s;
  // Anything but the ODBC option reads as embedded. The server password is taken untrimmed, unlike
  // the other boxes.
  s.kind = optServer[1]->isChecked() ? LoginServer::Odbc : LoginServer::Embedded;
  s.dataFolder = txtDataFolder->text().trimmed();
  s.connectionString = txtConnectionString->text().trimmed();
  s.password = txtServerPassword->text();
  return s;
}

QString frmLogin::userId() const { return txtUserID->text().trimmed(); }

// Returns the code as typed, untrimmed, and empties the box so the code does not stay in the
// window.
QString frmLogin::takeAccessCode() {
  const QString code = txtAccessCode->text();
  txtAccessCode->clear();
  return code;
}

void frmLogin::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Centring runs after the base show, each time the window is shown.
  forms::CenterOnScreen(*this);
}

void frmLogin::cmdOK_Click() {
  // A code that cannot be scrambled keeps the window open with the box emptied.
  if (usersession::RefuseUnusableCode(*txtAccessCode, QStringLiteral("Login"))) return;
  accept();
}

void frmLogin::cmdCancel_Click() {
  txtAccessCode->clear();
  reject();
}

void frmLogin::optServer_Click() {
  const bool odbc = optServer[1]->isChecked();
  txtDataFolder->setEnabled(!odbc);
  txtConnectionString->setEnabled(odbc);
  txtServerPassword->setEnabled(odbc);
}

// --- The user settings access window -----------------------------------------------------

frmUserSettingsAccess::frmUserSettingsAccess(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmUserSettingsAccess"));
  setWindowTitle(QStringLiteral("User Settings"));
  QLabel* label = forms::Label(this, QStringLiteral("Please enter your access code to open the user settings."));
  txtAccessCode = forms::TextBox(this, QStringLiteral("txtAccessCode"));
  txtAccessCode->setEchoMode(QLineEdit::Password);
  auto* buttons = forms::OkCancelRow(this, cmdOK, cmdCancel, QStringLiteral("OK"), QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(txtAccessCode);
  layout->addLayout(buttons);
  // The same refusal as on the login window applies, with the message titled by this window's
  // title.
  connect(cmdOK, &QPushButton::clicked, this, [this] {
    if (usersession::RefuseUnusableCode(*txtAccessCode, windowTitle())) return;
    accept();
  });
  connect(cmdCancel, &QPushButton::clicked, this, [this] {
    txtAccessCode->clear();
    reject();
  });
}

QString frmUserSettingsAccess::takeAccessCode() {
  const QString code = txtAccessCode->text();
  txtAccessCode->clear();
  return code;
}
