// The scripts' view of assets: name and the "is a T" test.
#include "platform/assets/sprite.h"
#include "platform/assets/texture2d.h"
#include "platform/lua/lua_bind.h"
#include "resources/lua/asset_type_name.h"
#include "resources/lua/resource_bindings.h"

void BindAssetClasses() {
  using engine::lua::Bind;
  Bind<engine::Asset>("engine.Asset")
      .Property("name", [](engine::Asset& a) { return a.name(); })
      .Property("typeName", [](engine::Asset& a) { return a.type().name; })
      .Method("Is", [](engine::Asset& a, const std::string& typeName) {
        // A name that is not registered is logged and then answers false, so to the script a
        // mistyped type name looks the same as an asset of another type.
        const engine::AssetType* type = nox::ScriptAssetType(typeName, "Asset.Is");
        return type && a.Is(*type);
      });
  Bind<engine::Texture2D>("engine.Texture2D")
      .Base<engine::Asset>()
      .Property("width", &engine::Texture2D::width)
      .Property("height", &engine::Texture2D::height);
  // Width and height come from the sprite's own size(), not from its texture, so they need not
  // equal the width and height the texture reports.
  Bind<engine::Sprite>("engine.Sprite")
      .Base<engine::Asset>()
      .Property("texture", &engine::Sprite::texture)
      .Property("pixelsPerUnit", &engine::Sprite::pixelsPerUnit)
      .Property("width", [](engine::Sprite& s) { return s.size().x; })
      .Property("height", [](engine::Sprite& s) { return s.size().y; });
}
