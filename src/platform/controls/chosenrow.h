#pragma once
// The line a nurse chose in a list whose lines she acts on (Revoke, Reprint,
// Cancel, Print, a double-click, Enter): what those actions take, and nothing
// else.
//
// A list's current row is not her choice by itself: a fill makes row 1
// current, and so may the window. A line becomes hers when she clicks it
// (the window's click handler calls Choose), double-clicks it
// (ChooseDoubleClicked), moves to it with the mouse, or presses a key in the
// list that moves (an arrow, Page Up, Page Down, Home, End, a first letter
// that takes her to a line): the line the key leaves her on is hers, whether
// the key moved or could not (one line alone). The keys move from the line
// the list frames as current while it has the focus, hers or not. Enter,
// Delete or Space on that framed line, when it is not hers, make it hers and
// go no further: a key that acts on a line acts only on one she sees chosen,
// so the window's Enter hears only her next Enter, on her line. A choice by
// the keys is a click: the list's Click is raised (by the program, so Choose
// takes the current row), and the window's click handler turns on what a
// click turns on, also what a reading turned off. A key that leaves her on
// the line she holds (along it, Down on the last line, Up on the first)
// raises nothing: what she did on her line stays.
// The choice is kept by the line's key, the
// texts of its key columns: when the list is read again (Refill), the line
// is found again and made the current row, still hers; when it is gone, or a
// fill fails, the choice ends. Whenever a fill leaves no line of hers,
// `ended` runs: the window turns its row actions off, and they wait for her
// next choice. A window's own rules end a choice too (Forget): an action done
// or refused, a list that starts afresh; one she may do again on the same line
// (a print) keeps it (Acted).
//
// The list shows her line alone in the selection colours, as long as it is
// the current row; a list where she chose nothing (or whose current row the
// program moved off her line) shows no line as chosen, whatever its
// SelectionMode, and frames its current line while it has the focus: a
// frame is not a choice (FlexGrid::ShowChoice).
//
//   chosen = new controls::ChosenRow(*mshflexList, [this] {
//     cmdOption(0)->setEnabled(false);
//     cmdOption(1)->setEnabled(false);
//   });
//   // the click: chosen->Choose(), then the actions on
//   // the double-click: if (chosen->ChooseDoubleClicked()) Revoke();
//   // an action: if (!chosen->Holds()) return;   ... acts on mshflexList->Row()
//   // a load:   chosen->Refill([&] { ...clear and fill the list... });
//
// A click or double-click by the mouse takes the line under the pointer,
// whatever row the last fill made current; one on no line (below the last
// line, past the last column, on the heading) the list does not raise, so
// it chooses nothing and her choice stands. One raised otherwise (the keys'
// among them) takes the current row. Every fill of the list goes through
// Refill or follows a Forget, so that what it shows as chosen is what the
// actions take.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace controls {

class FlexGrid;

class ChosenRow : public QObject {
  Q_OBJECT
 public:
  // The key of a line: the texts of `keyColumns` (none given: every column),
  // compared exactly, in the order given; a list whose key column moves with
  // its layout names it by `keyColumn` instead (called with the grid).
  // `ended` must not throw.
  ChosenRow(FlexGrid& list, std::function<void()> ended, std::vector<int> keyColumns = {});
  ChosenRow(FlexGrid& list, std::function<void()> ended, std::function<int(const FlexGrid&)> keyColumn);
  ~ChosenRow() override;

  // The one a list was given, or nullptr.
  static ChosenRow* Of(const FlexGrid& list);

  // A click (the list's Click): the line clicked is hers now and current. A
  // click raised by the mouse falls on the line under the pointer (on none
  // where the pointer left the lines before the button went up: any choice
  // made before stands); one raised otherwise (by her keys, by the program)
  // on the current row. False when it fell on no line.
  bool Choose();
  // A double-click (the list's DblClick), taken as a click is.
  bool ChooseDoubleClicked() { return Choose(); }
  // Whether the current row is the line she chose.
  bool Holds() const;
  // Her choice ends and the list shows none; `ended` runs.
  void Forget();
  // After an action on the current row: her line stays hers, so that she may
  // do the action again (a second print prints the same line); done on a row
  // she had not chosen, the action waits for her choice (Forget).
  void Acted();

  // Runs `fill`, which reads the list again, then finds her line again by its
  // key and makes it current, or ends the choice (`ended` runs) when it is
  // gone, when she had none, or when `fill` throws (the error goes on).
  void Refill(const std::function<void()>& fill);

 private:
  void take(int row);
  // The list shows her line while it is the current row, else none.
  void show();
  bool matches(int row) const;
  // The row whose key is hers, the `occurrence_`-th of that key; -1 when none.
  int find() const;
  int occurrence(int row) const;
  QStringList keyOf(int row) const;
  std::vector<int> columns() const;

  FlexGrid& list_;
  std::function<void()> ended_;
  std::vector<int> keyColumns_;
  std::function<int(const FlexGrid&)> keyColumn_;
  bool chosen_ = false;
  int row_ = -1;
  QStringList key_;
  int occurrence_ = 0;
  bool refilling_ = false;
};

}  // namespace controls
