// Any bytes as an LZMA-alone buffer.
#include <cstddef>
#include <cstdint>

#include "platform/codec/lzma_alone.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Bytes out;
  std::string error;
  // A buffer that decodes must yield exactly the length its header declares; a refused one may
  // leave anything in `out`, so nothing is checked.
  if (engine::LzmaAlone::Decode({data, size}, out, &error) &&
      out.size() != static_cast<std::size_t>(engine::LzmaAlone::DeclaredLength({data, size})))
    __builtin_trap();
  return 0;
}
