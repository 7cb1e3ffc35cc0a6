// Any bytes as a zip archive: list every entry, read it, judge its name.
#include <cstddef>
#include <cstdint>

#include "platform/codec/zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto reader = engine::ZipReader::OpenMemory({data, size});
  if (!reader) return 0;
  for (std::size_t i = 0; i < reader->EntryCount() && i < 64; ++i) {
    const auto entry = reader->Entry(i);
    if (!entry) continue;
    (void)engine::ZipReader::UnsafeNameReason(entry->name);
    engine::Bytes bytes;
    (void)reader->Read(i, bytes);
  }
  return 0;
}
