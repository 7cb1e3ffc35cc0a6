// The stream form of LZMA-alone packing shared by `Utility` and
// `GameEngine::Utility` (the two pairs behave identically).
#pragma once

#include <string_view>

#include "platform/codec/memory_stream.h"

namespace nox::crypto {

// Packs all of `input` (from its start) at `output`'s position. False, with
// nothing touched, for a null or empty input.
bool PackStream(engine::MemoryStream* input, engine::MemoryStream* output, std::string_view caller);

// Unpacks all of `input` (from its start) at `output`'s position. False for a
// null or empty input (nothing touched) and for damaged, truncated or
// implausible data (logged; `output` then holds what was decoded so far).
bool UnpackStream(engine::MemoryStream* input, engine::MemoryStream* output, std::string_view caller);

}  // namespace nox::crypto
