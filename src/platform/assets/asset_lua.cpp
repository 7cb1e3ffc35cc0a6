// engine.TextAsset: the text of a loaded text asset (engine.Asset itself is
// bound with the resource facades).
#include <string>

#include "platform/assets/text_asset.h"
#include "platform/lua/engine_bindings.h"
#include "platform/lua/lua_bind.h"

void engine::lua::BindTextAssetClass() {
  Bind<TextAsset>("engine.TextAsset").Base<Asset>().Property("text", [](TextAsset& asset) {
    return std::string(asset.text());
  });
}
