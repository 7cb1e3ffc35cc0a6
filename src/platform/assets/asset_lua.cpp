// engine.Asset and engine.TextAsset: what the scripts read of loaded assets.
#include <string>

#include "platform/assets/text_asset.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"

void engine::lua::BindAssetClasses() {
  Bind<Asset>("engine.Asset")
      .Base<Object>()
      .Method("Is", [](Asset& asset, std::string_view type) {
        const AssetType* t = AssetTypes::Find(type);
        return t && asset.Is(*t);
      });
  Bind<TextAsset>("engine.TextAsset")
      .Base<Asset>()
      .Property("text", [](TextAsset& asset) { return std::string(asset.text()); });
}
