#pragma once
// The request-grid window of a test driven the nurse's way: keys and typed
// text sent to its entry box, where the box stands, a row's cells. Mixed into
// a fixture beside PharmacyTest for windows other than the medicine request.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QStringList>
#include <utility>

#include "platform/ado/ado.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/grideditor.h"
#include "platform/forms/forms.h"

namespace pharmacytest {

// Each record of `rs` as its fields joined by "|".
inline QStringList JoinedRows(const ado::RecordsetPtr& rs) {
  QStringList out;
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList values;
    for (int i = 0; i < rs->FieldCount(); ++i) values << rs->Fields(i).Value().toString();
    out << values.join(QLatin1Char('|'));
  }
  return out;
}

template <class Window>
class EntryDriver {
 protected:
  Window& entryWindow() { return *forms::Form<Window>::loaded(); }
  controls::FlexGrid& entryGrid() { return *entryWindow().mshflexEntry; }
  controls::GridEditor& entryBox() { return *entryWindow().txtEntry; }
  void key(Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(&entryBox(), &down);
  }
  void type(const QString& text) {
    entryBox().setText(text);
    key(Qt::Key_Return);
  }
  // The box's row and column; (-1, -1) while it is hidden.
  std::pair<int, int> where() {
    if (!entryBox().isVisible()) return {-1, -1};
    return {entryGrid().Row(), entryGrid().Col()};
  }
  // Columns 1 to 8 of a row.
  QStringList cells(int r) {
    QStringList out;
    for (int c = 1; c <= 8; ++c) out << entryGrid().TextMatrix(r, c);
    return out;
  }
};

}  // namespace pharmacytest
