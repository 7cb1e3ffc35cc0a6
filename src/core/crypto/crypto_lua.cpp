// The scripts' view of the envelope's keys and headers, the ids and the
// LZMA-alone packing. Byte arrays cross as Lua strings; the packers' memory
// streams too: the input's bytes go in, and the packed or unpacked bytes come
// back as a second result after the success flag.
#include <string>

#include "core/crypto/encrypt_config.h"
#include "core/crypto/game_engine_utility.h"
#include "core/crypto/id_worker.h"
#include "core/launch/startup_bindings.h"
#include "core/utility/utility.h"
#include "platform/codec/memory_stream.h"
#include "platform/lua/lua_bind.h"

namespace {

template <bool (*Pack)(engine::MemoryStream*, engine::MemoryStream*)>
bool Packed(const engine::Bytes& input, engine::Bytes& output) {
  engine::MemoryStream in(input);
  engine::MemoryStream out;
  const bool ok = Pack(&in, &out);
  output = ok ? out.data() : engine::Bytes();
  return ok;
}

}  // namespace

void BindCryptoClasses() {
  using engine::lua::Bind;
  Bind<EncryptConfig>("EncryptConfig")
      .StaticProperty("MagicCode", [] { return EncryptConfig::MagicCode(); })
      .StaticProperty("MagicCodeStr", [] { return EncryptConfig::MagicCodeStr(); })
      .StaticProperty("Salt", [] { return std::string(EncryptConfig::Salt()); })
      .Static("GetKey", &EncryptConfig::GetKey)
      .Static("AddMagicHeader", [](const engine::Bytes& bytes) { return EncryptConfig::AddMagicHeader(bytes); })
      .Static("RemoveMagicHeader", [](const engine::Bytes& bytes) { return EncryptConfig::RemoveMagicHeader(bytes); });
  Bind<IdWorker>("IdWorker").Static("NextId", &IdWorker::NextId).Static("IdString", &IdWorker::IdString);
  Bind<Utility>("Utility")
      .Static("Compress", &Packed<&Utility::Compress>)
      .Static("Decompress", &Packed<&Utility::Decompress>);
  Bind<GameEngine::Utility>("GameEngine.Utility")
      .Static("Compress", &Packed<&GameEngine::Utility::Compress>)
      .Static("Decompress", &Packed<&GameEngine::Utility::Decompress>);
}
