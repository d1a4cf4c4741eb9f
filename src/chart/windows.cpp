/*
 * Copies a HandOver onto a window's children found by object name; each part is skipped when it is
 * empty or unset, or when no child of that name and type exists.
 */
#include "chart/windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace chart {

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
  // Header pairs are applied in list order, so a box named twice ends with the later text.
  for (const auto& [name, text] : handOver.header) {
    if (auto* box = window.findChild<QLineEdit*>(name)) box->setText(text);
  }
}

}  // namespace chart
