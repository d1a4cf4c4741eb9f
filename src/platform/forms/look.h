#pragma once
// The look every window is laid out for: the program, its tests and its
// benchmarks call UseStationLook once, right after making the QApplication,
// so that a window measures the same in each.
//
//   QApplication app(argc, argv);
//   forms::UseStationLook();
//
// The windows were designed, in twips, for the small 8-point sans-serif type of
// the platform the suite was first written for. The look is that size in a
// type of the same widths (Liberation Sans, made to Arial's widths; Debian's
// fonts-liberation2), and the platform's own default type (DejaVu Sans 9 pt,
// about a fifth wider) is used only where that type is not installed. While
// the menu bar holds her keys, the title they are on is drawn active; a box of
// several lines with the focus (one she types in or one she can only read)
// draws its frame as a one-line box does with the focus.

#include <QFont>

namespace forms {

// The margins and spacing of a layout that sets none of its own.
constexpr int kLayoutMargin = 6;
constexpr int kLayoutSpacing = 4;

// The type the windows are laid out for.
QFont StationFont();
// Makes StationFont the application's type, and the layouts' margins and
// spacing those above; a read-only text box is drawn on the window's face,
// not white as a box she types in.
void UseStationLook();

}  // namespace forms
