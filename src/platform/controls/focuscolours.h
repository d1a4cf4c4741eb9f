#pragma once
// Where her keys are, as the lists show it: of the lists of her window only
// the one that holds its focus (the list itself, or a box laid over it) draws
// its chosen line in the desktop's selection colours. Any other marks its
// chosen line in a quiet grey, the text in its own colour: still chosen, but
// not where she types. A dialog over the window changes nothing of what the
// window shows.
//
//   controls::MarkChosenByFocus(*lstListLaboratory);   // a list drawn by Qt's selection

class QAbstractItemView;
class QColor;
class QWidget;

namespace controls {

// Her window's focus is on `list` or inside it.
bool HoldsKeys(const QWidget& list);

// The background of a chosen line in a list that does not hold her keys.
QColor AwaySelection();

// Gives `view`, whose chosen line Qt's selection draws, the colours above:
// its palette's selection colours follow the focus of her window.
void MarkChosenByFocus(QAbstractItemView& view);

}  // namespace controls
