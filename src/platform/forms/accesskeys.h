#pragma once
// Access keys (Alt and the underlined letter of a caption) as on the platform
// the station was made for, in every window, and a tab strip by its keys.
//
// One rule for every letter, also where captions share it:
//
// - A letter goes to the captions on show in the window she works in (the
//   window that holds her focus: a window inside the main window, or a window
//   of its own): its buttons, the tabs of its tab strips, a label's box, a
//   frame. The main window's menu bar takes a letter only where her window
//   shows no caption with it, as the platform's menus do; its titles are one
//   key further all the same: Alt alone, then the letter.
// - A letter that reaches the menu bar goes to its first title with it,
//   every time, whatever she pressed before; only while the menu bar holds
//   her keys on a title with it (Alt alone, a menu closed with Esc) does the
//   letter, with Alt or without, go on to the next title with it, round to
//   the first. A menu opens with its first item lit; a title that is itself a
//   command runs, her keys going back to where she left them, no title lit.
// - The tab of the page on show gives its letter to the captions inside that
//   page: she is on the page already (Alt+S on the chart's Send Requests saves).
// - One caption with the letter: the letter acts. A button is pressed and
//   takes the focus as her click gives it, so that what the press brings (a
//   sign-in, a message, a viewer) hands the focus back to it (activation.h);
//   a tab shows its page, the focus on its strip; a label's letter puts the
//   focus in its box, a frame's in its first control.
// - Several: each press goes to the next one and presses nothing: a button
//   takes the focus, a tab shows its page with the focus on its strip. The
//   next after the one she is on (else the first): the captions inside the
//   pages on show first (an inner strip's before the outer strip's), then the
//   rest of the window, each in tab order.
// - A box whose check keeps her in it as she leaves it (leave.h) keeps the
//   letter from pressing its button or turning the page.
// - A button pressed by its letter stays pressed for a moment, as the
//   platform shows it; the letter again meanwhile presses it no second time.
//
// A tab strip by its keys: the arrows walk the tabs on show of a strip that
// has the focus (a hidden tab is passed over) and leave the focus on it,
// whatever the page shown does as it loads (a page that puts the caret in its
// first box); Tab goes on into the page.

namespace forms {

namespace detail {
// For forms.cpp: starts hearing the letters and the strips' keys (once).
void WatchAccessKeys();
}  // namespace detail

}  // namespace forms
