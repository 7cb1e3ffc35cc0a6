// Any bytes as a resource manifest (Version.txt, ResourceList.txt): the text
// form, and the packed form with the bytes as its payload (compressed and
// enciphered here, so the payload's chunk reader is reached).
#include "core/crypto/encrypt_config.h"
#include "core/crypto/game_engine_utility.h"
#include "fuzz_support.h"
#include "platform/codec/memory_stream.h"
#include "update/manifest/version_base.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  VersionBase manifest;
  if (data[0] & 1) {
    (void)manifest.Load(fuzz::WriteScratch("ResourceList.txt", data + 1, size - 1).string(), false);
    return 0;
  }
  engine::MemoryStream plain(engine::Bytes(data + 1, data + size));
  engine::MemoryStream packed;
  if (!GameEngine::Utility::Compress(&plain, &packed)) return 0;
  const engine::Bytes file = EncryptConfig::Encrypt(packed.data(), VersionBase::VERSION_PASS);
  (void)manifest.Load(fuzz::WriteScratch("ResourceList.bytes", file.data(), file.size()).string(), false);
  return 0;
}
