#pragma once
// Where the focus goes when the control that holds it is disabled or hidden
// while its window stays on screen (a save's button turned off while the save
// runs, Revoke turned off once her line is done with, an emptied list turned
// off, an entry box hidden as the window loads again). Left to itself, the
// toolkit hands it to the next control along the tab order, which may be a
// button that opens another window (CDF beside Revoke) or a control out of
// her window altogether (the main window's toolbar after the chart's last
// list). It goes instead to a control of her own window that she uses next:
//
//   - the control the window names for it (HandFocusTo), as soon as that one
//     takes the focus (the entry grid that the returns window turns off for
//     the moment it loads again);
//   - else, where a window she had opened from a control of her window has
//     just given it the focus back as it closed, and the program took it
//     from there before she acted again, that control (View RR Packages
//     after the package list, the entry box laid over the grid's last line
//     and hidden again): her Enter there opens the window again;
//   - else the control she acted on before it, where it was the one she acted
//     on last (the list she picked the line from before Revoke), unless that
//     is a button;
//   - else where the toolkit put it, when that is in her window and no button;
//   - else the nearest control along her window's tab order that is no button;
//   - else where the toolkit put it in her window, or her window's first
//     control that takes the focus.
//
// A control that takes the focus again by then (a save's button once the
// save is done) gets it back. The focus the program has put elsewhere
// meanwhile stays where it put it: the hand-off is made once the program is
// done with the event at hand, and only while the focus is still where the
// toolkit left it (where the toolkit passes it on through the control around
// the one hidden, the entry box's grid, where it ends). A window closing or
// hiding hands nothing here: activation.h returns her to its opener.

class QWidget;

namespace forms {

// The focus of a control inside `from` (a window, or a control and the
// controls inside it), disabled or hidden while it holds it, goes to `to` as
// soon as `to` takes it. The nearest `from` around the control counts.
void HandFocusTo(QWidget* from, QWidget* to);

namespace detail {
// For forms.cpp: starts watching the windows for hand-offs (once).
void WatchHandOffs();
}  // namespace detail

}  // namespace forms
