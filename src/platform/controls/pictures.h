#pragma once
// The pictures the borderless dialogs and their grids draw, made here rather
// than read from files: the button picture behind a label that acts as a
// button (normal and, under the mouse, lit), the exit picture, and the two
// state pictures of a list of items (included, left out).
//
//   ImageList1->Add("4", controls::ButtonPicture(false, size));
//   ImageList1->Add("5", controls::ButtonPicture(true, size));
//   imgLegend->setPixmap(controls::ExitPicture(22));
//   grid->setCellPicture(row, 1, controls::IncludedPicture(14));
//
// A grid's cells and a list view's icons keep the shared copy of their
// pictures (SharedPicture).

#include <QPixmap>
#include <QSize>

namespace controls {

// The picture as the station keeps it for drawing: the first picture of the
// same size and pixels it was given, for as long as the application runs.
// Drawn in a cell or as a list's icon, a picture is kept in Qt's cache of
// pictures under a name made of its identity; a window that makes its
// pictures anew at each opening would add names to it without end (the
// cache drops the pictures at its bound, never their names). A picture
// given again is known by its cache key, without reading its pixels. Past
// 256 kinds or 4 MB of pixels, or for a picture of over 256 KB, a picture is
// handed back as it is.
QPixmap SharedPicture(const QPixmap& picture);

// A rounded button face: blue, or yellow when lit.
QPixmap ButtonPicture(bool lit, const QSize& size);
// A cross on a red disc.
QPixmap ExitPicture(int size);
// A green tick in a box: an item that is taken.
QPixmap IncludedPicture(int size);
// A red stroke through an empty box: an item left out.
QPixmap LeftOutPicture(int size);

}  // namespace controls
