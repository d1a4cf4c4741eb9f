#pragma once
// The list box of the exam pick lists: items of text, sorted or in the order
// added, each with a check box (Selected(i) is its check mark). A click on an
// item makes it current and flips its check mark: ItemCheck, then Click. An
// item is put back unchecked by removing it and adding its text again, which
// returns it to its sorted place:
//
//   connect(lst, &controls::CheckList::Click, this, [lst] {
//     const int i = lst->ListIndex();
//     if (refused && lst->Selected(i)) { const QString t = lst->List(i); lst->RemoveItem(i); lst->AddItem(t); }
//   });

#include <QListWidget>
#include <QString>
#include <functional>

#include "platform/controls/celldelegate.h"
#include "platform/controls/focuscolours.h"

namespace controls {

class CheckList : public QListWidget {
  Q_OBJECT
 public:
  explicit CheckList(QWidget* parent = nullptr);

  // A sorted list places every added item in order of its text (case ignored).
  bool Sorted() const { return sorted_; }
  void setSorted(bool sorted);
  // With check boxes (the default) Selected(i) is item i's check mark;
  // without, it tells whether item i is the current one.
  bool CheckBoxes() const { return checkBoxes_; }
  void setCheckBoxes(bool on);
  // Fixed-pitch font, for item texts laid out in columns with blanks.
  bool FixedPitch() const { return fixedPitch_; }
  void setFixedPitch(bool on);
  // What the list shows of an item's text (none set: the whole text). An
  // item text laid out in columns may carry columns the nurse need not see
  // (codes the program reads back): the list shows the part this returns,
  // while List, Text and the sorting keep the whole text.
  void setShownText(std::function<QString(const QString&)> shown);

  // Adds an unchecked item: at its sorted place in a sorted list, else at
  // `index` (default: the end). NewIndex() tells where it went.
  void AddItem(const QString& text, int index = -1);
  // Removes item `index`; when it was current, no item is current afterwards.
  void RemoveItem(int index);
  void Clear();

  // Item text; "" for an index outside the list.
  QString List(int index) const;
  void setList(int index, const QString& text);
  int ListCount() const { return count(); }
  // The current item, -1 for none. Setting it raises Click.
  int ListIndex() const { return currentRow(); }
  void setListIndex(int index);
  // Makes item `index` current, drawn as her line, raising no Click: the
  // program puts her back on the item she was on.
  void KeepCurrent(int index);
  // The current item's text; "" when none is current.
  QString Text() const;
  int NewIndex() const { return newIndex_; }
  // Setting a check mark raises ItemCheck.
  bool Selected(int index) const;
  void setSelected(int index, bool selected);
  // Number of checked items.
  int SelCount() const;
  long ItemData(int index) const;
  void setItemData(int index, long data);
  int TopIndex() const;
  void setTopIndex(int index);
  void Refresh() { viewport()->update(); }

  // The nurse's click on item `index`, as the mouse gives it.
  void clickItem(int index);

  // The items are drawn by CellDelegate while the list keeps its first delegate.
  QAbstractItemDelegate* itemDelegateForIndex(const QModelIndex& index) const override;

 Q_SIGNALS:
  void Click();
  void DblClick();
  void ItemCheck(int Item);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Its lines in the colours of where her keys are (focuscolours.h).
  void initViewItemOption(QStyleOptionViewItem* option) const override;

 private:
  QListWidgetItem* requireItem(int index) const;
  int sortedPlace(const QString& text) const;
  // An item's whole text, and setting it with what the list shows of it.
  static QString wholeText(const QListWidgetItem* item);
  void putText(QListWidgetItem* item, const QString& text) const;
  bool sorted_ = false;
  bool checkBoxes_ = true;
  bool fixedPitch_ = false;
  int newIndex_ = -1;
  int pressedRow_ = -1;
  QAbstractItemDelegate* styleDelegate_ = itemDelegate();
  mutable CellDelegate cells_;
  std::function<QString(const QString&)> shown_;
  FocusColours focusColours_;
};

}  // namespace controls
