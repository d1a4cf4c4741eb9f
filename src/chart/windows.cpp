#include "chart/windows.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace chart {

namespace {

// Window class names are matched as the program's names are: without case.
struct Entry {
  QString name;  // as registered
  HandOverOpener open;
};

QHash<QString, Entry>& openers() {
  static QHash<QString, Entry> table;
  return table;
}

QString key(const QString& window) { return window.trimmed().toLower(); }

}  // namespace

void SetOpener(const QString& window, HandOverOpener opener) {
  if (opener)
    openers().insert(key(window), Entry{window.trimmed(), std::move(opener)});
  else
    openers().remove(key(window));
}

void SetOpener(const QString& window, WindowOpener opener) {
  if (!opener) return SetOpener(window, nullptr);
  SetOpener(window, HandOverOpener([opener = std::move(opener)](frmFinal& chart, const HandOver&) { opener(chart); }));
}

void SetOpener(const QString& window, std::nullptr_t) { openers().remove(key(window)); }

bool HasOpener(const QString& window) { return openers().contains(key(window)); }

bool Open(frmFinal& chart, const QString& window) { return Open(chart, window, HandOver{}); }

bool Open(frmFinal& chart, const QString& window, const HandOver& handOver) {
  const auto it = openers().constFind(key(window));
  if (it == openers().constEnd()) return false;
  // A copy: the opener may register or forget openers while it runs.
  const HandOverOpener opener = it->open;
  opener(chart, handOver);
  return true;
}

void ApplyHandOver(QWidget& window, const HandOver& handOver) {
  if (!handOver.caption.isEmpty()) window.setWindowTitle(handOver.caption);
  if (!handOver.deptCode.isEmpty()) {
    if (auto* label = window.findChild<QLabel*>(QStringLiteral("lblDeptCode"))) label->setText(handOver.deptCode);
  }
  if (handOver.departments) {
    if (auto* list = window.findChild<QTreeWidget*>(QStringLiteral("lvwDepartments"))) {
      list->clear();
      for (const Department& d : *handOver.departments)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{d.RevenueID, d.ItemName}));
    }
  }
  for (const auto& [name, text] : handOver.header) {
    if (auto* box = window.findChild<QLineEdit*>(name)) box->setText(text);
  }
}

QStringList OpenerNames() {
  QStringList names;
  for (const Entry& e : openers()) names << e.name;
  names.sort();
  return names;
}

void ClearOpeners() { openers().clear(); }

}  // namespace chart
