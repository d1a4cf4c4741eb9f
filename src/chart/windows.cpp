#include "chart/windows.h"

#include <QHash>

namespace chart {

namespace {

// Window class names are matched as the program's names are: without case.
struct Entry {
  QString name;  // as registered
  WindowOpener open;
};

QHash<QString, Entry>& openers() {
  static QHash<QString, Entry> table;
  return table;
}

QString key(const QString& window) { return window.trimmed().toLower(); }

}  // namespace

void SetOpener(const QString& window, WindowOpener opener) {
  if (opener)
    openers().insert(key(window), Entry{window.trimmed(), std::move(opener)});
  else
    openers().remove(key(window));
}

bool HasOpener(const QString& window) { return openers().contains(key(window)); }

bool Open(frmFinal& chart, const QString& window) {
  const auto it = openers().constFind(key(window));
  if (it == openers().constEnd()) return false;
  // A copy: the opener may register or forget openers while it runs.
  const WindowOpener opener = it->open;
  opener(chart);
  return true;
}

QStringList OpenerNames() {
  QStringList names;
  for (const Entry& e : openers()) names << e.name;
  names.sort();
  return names;
}

void ClearOpeners() { openers().clear(); }

}  // namespace chart
