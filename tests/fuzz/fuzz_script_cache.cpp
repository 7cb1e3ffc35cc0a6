// Any bytes as a script cache payload and as a whole archive file.
#include <cstddef>
#include <cstdint>

#include "core/crypto/script_cache_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const engine::ByteView input(data, size);
  std::size_t total = 0;
  (void)ScriptCacheArchive::DecodePayload(input, [&](std::string_view name, engine::ByteView chunk) {
    total += name.size() + chunk.size();
    return true;
  });
  if (total > size) __builtin_trap();
  (void)ScriptCacheArchive::Unpack(input);
  return 0;
}
