#pragma once
// Scrambling of access codes. The server stores every user's access code only
// in this scrambled form and compares it with what the client sends, so the
// client and whatever stored the codes must use the same key and start value.
//
// The key and start value belong to the installation, not to the program: they
// are read once from the installation's settings (see Installed()), and default
// to the values the suite has always used so existing stored codes keep working.
//
// It lives in the platform layer so the login component, the validation
// dialogs and the embedded server's demo rows all scramble with one routine.

#include <QChar>
#include <QString>
#include <array>

namespace modEncryption {

inline const QString& DefaultKey() {
  static const QString key = QStringLiteral("QUILTMARBLEZO");
  return key;
}
// One byte, written as two hexadecimal digits in front of every scrambled code.
inline constexpr int kDefaultStartValue = 0x5A;

struct Scrambling {
  QString key = DefaultKey();
  int startValue = kDefaultStartValue;
};

namespace detail {

// The workstations ran with the Western single-byte code page (Windows-1252);
// its bytes 0x80-0x9F are typographic characters, the rest match Latin-1.
// Bytes the code page leaves undefined map to the control character of the
// same number, as the platform's own conversion does.
inline const std::array<char16_t, 32>& Cp1252High() {
  static const std::array<char16_t, 32> table = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return table;
}

// The byte of a character; characters the code page cannot hold become '?'.
inline int AnsiCode(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
  const auto& high = Cp1252High();
  for (int i = 0; i < 32; ++i) {
    if (high[i] == u) return 0x80 + i;
  }
  return '?';
}

inline QChar FromAnsi(int byte) {
  byte &= 0xFF;
  if (byte >= 0x80 && byte < 0xA0) return QChar(Cp1252High()[byte - 0x80]);
  return QChar(char16_t(byte));
}

inline QString Hex2(int value) {
  QString s = QString::number(value & 0xFF, 16).toUpper();
  return s.size() < 2 ? QLatin1Char(' ') + s : s;
}

// A pair of characters read as a hexadecimal byte; blanks around it are
// ignored and anything unreadable counts as 0, as the suite's reader does.
inline int ReadHex(const QString& pair) {
  bool ok = false;
  const int v = pair.trimmed().toInt(&ok, 16);
  return ok ? (v & 0xFF) : 0;
}

}  // namespace detail

// Whether scrambling keeps the character apart from every other: it is one of
// the code page's characters (Latin-1 and the typographic characters the code
// page puts at bytes 0x80-0x9F), other than NUL, whose byte 0 scrambles as
// byte 255 does. Any other character would be scrambled as "?", so "ключ" and
// "????" would be one code.
inline bool InCodePage(QChar c) {
  const int b = detail::AnsiCode(c);
  return b != 0 && (b != '?' || c == QLatin1Char('?'));
}
// Whether every character of the text is one the code page holds. Access
// codes are refused where they are typed, and never stored, unless it is.
inline bool CanScramble(const QString& text) {
  for (QChar c : text)
    if (!InCodePage(c)) return false;
  return true;
}
// What the nurse is told of an access code that cannot be scrambled.
inline QString UnusableCodeMessage() {
  return QStringLiteral(
      "This access code cannot be used: it holds a character outside the Western European (Latin) alphabet. "
      "Please type the access code with Latin letters, digits and signs only.");
}

// Encrypt with an explicit start value: "E" scrambles, "D" restores, any other
// action gives the empty text. An empty key leaves every byte un-mixed with a
// key letter (the start value still applies).
inline QString EncryptWithStart(const QString& action, const QString& key, const QString& text, int startValue) {
  const int keyLength = key.size();
  auto keyByte = [&](int k) { return keyLength == 0 ? 0 : detail::AnsiCode(key.at(k - 1)); };
  auto advance = [&](int k) { return k < keyLength ? k + 1 : 1; };

  if (action == QLatin1String("E")) {
    int state = startValue & 0xFF;
    QString result = detail::Hex2(state);
    result.reserve(2 + 2 * text.size());
    int k = 0;
    for (QChar c : text) {
      int v = (detail::AnsiCode(c) + state) % 255;
      k = advance(k);
      v ^= keyByte(k);
      result += detail::Hex2(v);
      state = v;
    }
    return result;
  }
  if (action == QLatin1String("D")) {
    int state = detail::ReadHex(text.left(2));
    QString result;
    int k = 0;
    for (int i = 2; i < text.size(); i += 2) {
      const int c = detail::ReadHex(text.mid(i, 2));
      k = advance(k);
      int t = keyByte(k) ^ c;
      if (t <= state)
        t = t + 255 - state;
      else
        t = t - state;
      result += detail::FromAnsi(t);
      state = c;
    }
    return result;
  }
  return QString();
}

// The suite's routine: Action "E" or "D", with the installation's start value.
QString Encrypt(const QString& action, const QString& key, const QString& text);

// The installation's key and start value, read once on first use from the
// installation settings file (the file "rrstation.ini" beside the program,
// section [Security], keys ScrambleKey and ScrambleStart as two hexadecimal
// digits from 10 to FE) or from the environment variables RRS_SCRAMBLE_KEY and
// RRS_SCRAMBLE_START, which win over the file. Missing or unusable values fall
// back to the defaults.
const Scrambling& Installed();
// The key the validation dialogs and the login pass to Encrypt.
QString AccessKey();
// Scrambles an access code as the server stores it.
QString ScrambleAccessCode(const QString& code);
// Scrambles a code to be stored with a user, with the suite's default key and
// start value (as the embedded server's users are stored). A code that cannot
// be scrambled (CanScramble) is refused with std::invalid_argument.
QString ScrambleForStorage(const QString& code);

// Reads the settings from one file (empty: none) and the environment; `problem`
// receives what was unusable and ignored, if anything.
Scrambling LoadScrambling(const QString& iniFile, QString* problem = nullptr);
// Where Installed() looks for the file.
QString InstallationSettingsFile();

}  // namespace modEncryption
