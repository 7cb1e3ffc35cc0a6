// The scripts' view of the launcher-side facade. Init takes the launcher's
// environment natively, so the scripts get the rest.
#include "platform/lua/lua_bind.h"
#include "resources/loader/resource_loader_lite.h"
#include "resources/lua/asset_type_name.h"
#include "resources/lua/resource_bindings.h"

void BindResourceLoaderLiteClass() {
  using Lite = ResourceLoader_Lite;
  engine::lua::Bind<Lite>("ResourceLoader_Lite")
      .Static("Destory", &Lite::Destory)
      .Static("LoadScene",
              [](const std::string& name, std::function<void()> callback) { Lite::LoadScene(name, std::move(callback)); })
      .Static("LoadObj", [](const std::string& path) { return Lite::LoadObj(path).get(); })
      .Static("LoadObj", [](const std::string& typeName, const std::string& name) -> engine::Asset* {
        const engine::AssetType* type = nox::ScriptAssetType(typeName, "ResourceLoader_Lite.LoadObj");
        return type ? Lite::LoadObj(*type, name).get() : nullptr;
      });
}
