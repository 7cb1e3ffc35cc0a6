// An index wrapped into 0 .. size - 1 (0 for an empty range): -1 is the last.
#pragma once

namespace Orrin::UI {

constexpr int CircularIndex(int i, int size) {
  if (size < 1) return 0;
  return i < 0 ? size - 1 + (i + 1) % size : i % size;
}

}  // namespace Orrin::UI
