#include "platform/odbc/connection_string.h"

#include <algorithm>

#include "platform/odbc/odbc.h"

namespace odbc::detail {

namespace {

const QString kMask = QStringLiteral("*****");

bool isPasswordKey(const QString& key) {
  const QString k = key.trimmed();
  return k.compare(QStringLiteral("PWD"), Qt::CaseInsensitive) == 0 ||
         k.compare(QStringLiteral("PASSWORD"), Qt::CaseInsensitive) == 0;
}

}  // namespace

MaskedConnectionString Mask(const QString& cs) {
  MaskedConnectionString out;
  const qsizetype n = cs.size();
  qsizetype pos = 0;
  while (pos < n) {
    const qsizetype semi = cs.indexOf(QLatin1Char(';'), pos);
    const qsizetype eq = cs.indexOf(QLatin1Char('='), pos);
    if (eq < 0 || (semi >= 0 && semi < eq)) {
      // An attribute without a value: copied as it stands.
      const qsizetype end = semi < 0 ? n : semi + 1;
      out.masked += cs.mid(pos, end - pos);
      pos = end;
      continue;
    }
    const QString key = cs.mid(pos, eq - pos);
    qsizetype v = eq + 1;
    while (v < n && cs[v].isSpace()) ++v;
    qsizetype valueEnd;  // one past the value's last character
    QString plain;       // the value as the driver reads it
    if (v < n && cs[v] == QLatin1Char('{')) {
      // A braced value may hold ';' and '='; "}}" stands for one '}'. An
      // unclosed brace runs to the end, so nothing after it is shown.
      qsizetype i = v + 1;
      valueEnd = n;
      while (i < n) {
        if (cs[i] == QLatin1Char('}')) {
          if (i + 1 < n && cs[i + 1] == QLatin1Char('}')) {
            plain += QLatin1Char('}');
            i += 2;
            continue;
          }
          valueEnd = i + 1;
          break;
        }
        plain += cs[i++];
      }
    } else {
      valueEnd = semi < 0 ? n : semi;
      plain = cs.mid(v, valueEnd - v).trimmed();
    }
    qsizetype end = cs.indexOf(QLatin1Char(';'), valueEnd);
    end = end < 0 ? n : end + 1;
    if (isPasswordKey(key)) {
      out.masked += key + QLatin1Char('=') + kMask;
      if (end > valueEnd && cs[end - 1] == QLatin1Char(';')) out.masked += QLatin1Char(';');
      const QString raw = cs.mid(v, valueEnd - v).trimmed();
      if (!raw.isEmpty()) out.secrets << raw;
      if (!plain.isEmpty() && plain != raw) out.secrets << plain;
    } else {
      out.masked += cs.mid(pos, end - pos);
    }
    pos = end;
  }
  // Longest first, so a secret that contains another is replaced whole.
  std::sort(out.secrets.begin(), out.secrets.end(),
            [](const QString& a, const QString& b) { return a.size() > b.size(); });
  // A password written again elsewhere in the string (as a user name, say)
  // is hidden there too.
  out.masked = Scrub(out.masked, out.secrets);
  return out;
}

QString Scrub(QString text, const QStringList& secrets) {
  for (const QString& s : secrets) {
    if (!s.isEmpty()) text.replace(s, kMask);
  }
  return text;
}

}  // namespace odbc::detail

namespace odbc {

QString MaskConnectionString(const QString& connectionString) { return detail::Mask(connectionString).masked; }

}  // namespace odbc
