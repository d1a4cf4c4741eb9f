#pragma once
// The OK/Cancel row of the components' small dialogs.

#include <QHBoxLayout>
#include <QPushButton>
#include <QString>

namespace components {

// Right-aligned OK (the default button) and Cancel, named cmdOK and cmdCancel.
inline QHBoxLayout* OkCancelRow(QWidget* parent, QPushButton*& ok, QPushButton*& cancel, const QString& okCaption,
                                const QString& cancelCaption) {
  ok = new QPushButton(okCaption, parent);
  ok->setObjectName(QStringLiteral("cmdOK"));
  ok->setDefault(true);
  cancel = new QPushButton(cancelCaption, parent);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(ok);
  row->addWidget(cancel);
  return row;
}

}  // namespace components
