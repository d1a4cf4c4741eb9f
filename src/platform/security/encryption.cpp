/*
 * Reads the installation's scrambling key and start value, caches them, and passes them to the
 * suite's scrambling calls. LoadScrambling reads the ini file first, lets non-empty environment
 * variables override it, and checks each value, keeping the default for any unusable one.
 * Installed reads the file beside the program once; Encrypt, AccessKey and ScrambleAccessCode use
 * that cached result, while ScrambleForStorage always uses the defaults.
 */
#include "platform/security/encryption.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

namespace modEncryption {

namespace {

bool usableKey(const QString& key) { return !key.isEmpty() && CanScramble(key); }

// Two hexadecimal digits, as the value appears at the head of a scrambled code.
// FF is refused: restoring cannot tell a first character of code 255 from 0
// when the start value is 255.
int parseStart(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  bool good = false;
  const int v = t.toInt(&good, 16);
  *ok = good && t.size() <= 2 && v >= 0x10 && v <= 0xFE;
  return v;
}

}  // namespace

Scrambling LoadScrambling(const QString& iniFile, QString* problem) {
  Scrambling s;
  QStringList problems;
  QString key;
  QString start;
  if (!iniFile.isEmpty() && QFileInfo::exists(iniFile)) {
    QSettings ini(iniFile, QSettings::IniFormat);
    key = ini.value(QStringLiteral("Security/ScrambleKey")).toString();
    start = ini.value(QStringLiteral("Security/ScrambleStart")).toString();
  }
  const QByteArray envKey = qgetenv("RRS_SCRAMBLE_KEY");
  const QByteArray envStart = qgetenv("RRS_SCRAMBLE_START");
  // An empty variable counts as unset and leaves the file's value in place.
  if (!envKey.isEmpty()) key = QString::fromLocal8Bit(envKey);
  if (!envStart.isEmpty()) start = QString::fromLocal8Bit(envStart);

  if (!key.isEmpty()) {
    if (usableKey(key))
      s.key = key;
    else
      problems << QStringLiteral("the scrambling key holds characters the code page cannot hold");
  }
  if (!start.isEmpty()) {
    bool ok = false;
    const int v = parseStart(start, &ok);
    if (ok)
      s.startValue = v;
    else
      problems << QStringLiteral("the scrambling start value must be two hexadecimal digits from 10 to FE");
  }
  // Stays empty when nothing was refused.
  if (problem) *problem = problems.join(QStringLiteral("; "));
  return s;
}

QString InstallationSettingsFile() {
  // Without an application object the program's directory is unknown, so the current directory is
  // used.
  const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  return QDir(dir).filePath(QStringLiteral("rrstation.ini"));
}

const Scrambling& Installed() {
  // Initialised once on first call; later edits to the file or environment go unseen, and problems
  // are discarded.
  static const Scrambling installed = LoadScrambling(InstallationSettingsFile());
  return installed;
}

QString AccessKey() { return Installed().key; }

QString Encrypt(const QString& action, const QString& key, const QString& text) {
  return EncryptWithStart(action, key, text, Installed().startValue);
}

QString ScrambleAccessCode(const QString& code) { return Encrypt(QStringLiteral("E"), AccessKey(), code); }

QString ScrambleForStorage(const QString& code) {
  if (!CanScramble(code))
    throw std::invalid_argument("an access code to be stored holds a character outside the code page");
  return EncryptWithStart(QStringLiteral("E"), DefaultKey(), code, kDefaultStartValue);
}

}  // namespace modEncryption
