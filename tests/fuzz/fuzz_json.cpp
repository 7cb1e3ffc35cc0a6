// Any bytes as the JSON texts read from outside: an app package's app.json,
// the launch text (read and written back as a game switch does) and the
// scripts' "rapidjson" module.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "platform/app/app_manifest.h"
#include "platform/lua/lua_env.h"
#include "platform/text/json_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static engine::lua::LuaEnv* const env = [] {
    auto* e = new engine::lua::LuaEnv();
    (void)e->DoString("json = require('rapidjson')");
    return e;
  }();
  const std::string_view text = fuzz::AsText(data, size);
  fuzz::WriteScratch(engine::AppManifest::kFileName, data, size);
  (void)engine::AppManifest::Read(fuzz::ScratchFolder());
  try {
    (void)engine::ParseJsonText<nlohmann::ordered_json>(text).dump();
  } catch (const nlohmann::json::exception&) {
  }
  (void)env->SetGlobal("text", std::string(text));
  (void)env->DoString("local v = json.decode(text); if v ~= nil then json.encode(v) end");
  return 0;
}
