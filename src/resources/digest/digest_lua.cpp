// The scripts' view of the digests and the memory cache. MemoryCache's
// SetValue and GetValue pick the table by the script value's type: a boolean
// the bool table, a number the int32 table, a string or nil the string table,
// anything else the object table (the float table is native only).
#include <any>
#include <cstdint>
#include <string>

#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_value.h"
#include "resources/digest/md5_helper.h"
#include "resources/digest/memory_cache.h"
#include "resources/lua/resource_bindings.h"

namespace {

using engine::lua::LuaValue;

int32_t Int32Of(const LuaValue& v) {
  return static_cast<int32_t>(v.type() == LuaValue::Type::Integer ? v.AsInteger()
                                                                  : static_cast<int64_t>(v.AsNumber()));
}

void SetValue(const std::string& key, const LuaValue& value) {
  switch (value.type()) {
    case LuaValue::Type::Boolean: return MemoryCache::SetValue(key, value.AsBool());
    case LuaValue::Type::Integer:
    case LuaValue::Type::Number: return MemoryCache::SetValue(key, Int32Of(value));
    case LuaValue::Type::String: return MemoryCache::SetValue(key, MemoryCache::String(value.AsString()));
    case LuaValue::Type::Nil: return MemoryCache::SetValue(key, MemoryCache::String());
    default: return MemoryCache::SetValue(key, std::any(value));
  }
}

LuaValue GetValue(const std::string& key, const LuaValue& defVal) {
  switch (defVal.type()) {
    case LuaValue::Type::Boolean: return MemoryCache::GetValue(key, defVal.AsBool());
    case LuaValue::Type::Integer:
    case LuaValue::Type::Number: return MemoryCache::GetValue(key, Int32Of(defVal));
    case LuaValue::Type::String:
    case LuaValue::Type::Nil: {
      const MemoryCache::String got = MemoryCache::GetValue(
          key, defVal.IsNil() ? MemoryCache::String() : MemoryCache::String(defVal.AsString()));
      return got ? LuaValue(*got) : LuaValue();
    }
    default: {
      const std::any got = MemoryCache::GetValue(key, std::any(defVal));
      const LuaValue* value = std::any_cast<LuaValue>(&got);
      return value ? *value : LuaValue();
    }
  }
}

}  // namespace

void BindDigestClasses() {
  using AssetManager::MD5Helper;
  engine::lua::Bind<MD5Helper>("AssetManager.MD5Helper")
      .Static("ComputeStringMD5", &MD5Helper::ComputeStringMD5)
      .Static("ComputeStringSha1", &MD5Helper::ComputeStringSha1)
      .Static("ComputeFileMD5", &MD5Helper::ComputeFileMD5)
      .Static("ComputeFileSha1", &MD5Helper::ComputeFileSha1)
      .Static("ByteArrayToHexString", [](const engine::Bytes& buf) { return MD5Helper::ByteArrayToHexString(buf); });
  engine::lua::Bind<MemoryCache>("MemoryCache")
      .Static("SetValue", &SetValue)
      .Static("GetValue", &GetValue)
      .Static("HasKey", &MemoryCache::HasKey)
      .Static("RemoveKey", &MemoryCache::RemoveKey);
}
