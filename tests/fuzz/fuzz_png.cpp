// Any bytes as a PNG texture.
#include "fuzz_support.h"
#include "platform/assets/texture2d.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  engine::Texture2D texture(0, 0);
  std::string error;
  (void)texture.TryLoadImage({data, size}, error);
  return 0;
}
