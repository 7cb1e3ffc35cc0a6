// `Utility`: the framework's static helpers the scripts reach by this name:
// LZMA-alone packing here (utility_compress.cpp); the device monitors join
// this class in their own source file.
#pragma once

#include "platform/codec/memory_stream.h"

class Utility {
 public:
  // Identical to GameEngine::Utility's pair (core/crypto/game_engine_utility.h).
  static bool Compress(engine::MemoryStream* input, engine::MemoryStream* output);
  static bool Decompress(engine::MemoryStream* input, engine::MemoryStream* output);
};
