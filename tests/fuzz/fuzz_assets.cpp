// Any bytes as an asset file of each JSON kind: a scene, a template and the
// typed data assets, with every type nox-client registers.
#include "all_types.h"
#include "fuzz_support.h"
#include "platform/assets/asset_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static const bool registered = (RegisterAllTypes(), true);
  (void)registered;
  const std::span<const std::uint8_t> bytes(data, size);
  // No resolver: references are left empty, so only this file is read.
  for (const char* path : {"fuzz.scene", "fuzz.prefab", "fuzz.asset"}) (void)engine::LoadAssetFromBytes(path, bytes, {});
  return 0;
}
