#pragma once
// What the controls keep for the program's life (laid-out texts, fonts'
// widths, shared pictures) goes as each application goes, before its fonts
// and pictures do.
//
//   static auto* held = new QHash<...>;
//   static bool registered = false;
//   controls::detail::EmptyWithApplication(registered, [] {
//     held->clear();
//     registered = false;
//   });

#include <QCoreApplication>

namespace controls::detail {

// Runs `empty` as the application goes: once for each application the
// program makes (`registered` tells whether it is set; `empty` sets it back).
inline void EmptyWithApplication(bool& registered, void (*empty)()) {
  if (registered) return;
  registered = true;
  qAddPostRoutine(empty);
}

}  // namespace controls::detail
