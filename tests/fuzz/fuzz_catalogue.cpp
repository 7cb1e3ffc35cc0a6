// Any bytes as the asset catalogue's map and dependence files: as they come,
// and enciphered with each file's own word so the record reader is reached.
#include "core/crypto/encrypt_config.h"
#include "fuzz_support.h"
#include "nox/build_settings.h"
#include "resources/catalogue/catalogue_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const engine::ByteView input(data, size);
  (void)nox::DecodeMapFile(input, "fuzz map");
  (void)nox::DecodeDependFile(input, "fuzz depend");
  (void)nox::DecodeMapFile(EncryptConfig::Encrypt(input, nox::settings::kWordAssetMap), "fuzz map");
  (void)nox::DecodeDependFile(EncryptConfig::Encrypt(input, nox::settings::kWordBundleDepend), "fuzz depend");
  return 0;
}
