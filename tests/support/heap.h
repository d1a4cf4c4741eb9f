#pragma once
// What the process holds on its heap, for tests that hold a window or a
// cache to a bound however often it is used.

#include <QtGlobal>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace testsupport {

// The bytes the process holds on its heap (-1: not known on this platform).
inline qint64 HeapInUse() {
#if defined(__GLIBC__)
  const struct mallinfo2 m = mallinfo2();
  return qint64(m.uordblks + m.hblkhd);
#else
  return -1;
#endif
}

}  // namespace testsupport
