// Any bytes as an enciphered file of every form: header or not, word or raw key.
#include <cstddef>
#include <cstdint>

#include "core/crypto/encrypt_config.h"
#include "platform/codec/xxtea.h"
#include "platform/console/console.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Console::SetEcho(false), true);
  (void)quiet;
  const engine::ByteView input(data, size);
  (void)EncryptConfig::Decrypt(input, "panel");
  (void)EncryptConfig::Decrypt(input, "panel", false);
  (void)engine::Xxtea::Decrypt(input, input.first(size < 16 ? size : 16));
  return 0;
}
