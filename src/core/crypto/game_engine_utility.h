// The framework's own packing pair; identical to `Utility::Compress` and
// `Utility::Decompress` (the manifest code uses this one).
#pragma once

#include "platform/codec/memory_stream.h"

namespace GameEngine {

class Utility {
 public:
  // Types by name (core/collections/utility_assembly.h).
  class Assembly;

  static bool Compress(engine::MemoryStream* input, engine::MemoryStream* output);
  static bool Decompress(engine::MemoryStream* input, engine::MemoryStream* output);
};

}  // namespace GameEngine
