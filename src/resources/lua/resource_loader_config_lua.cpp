// The scripts' view of the resource configuration: every member readable;
// the four folders named settable and the flags writable, the rest read-only.
#include "platform/lua/lua_bind.h"
#include "resources/config/resource_loader_config.h"
#include "resources/lua/resource_bindings.h"

// The configuration class overloads one name as getter and setter, so each property takes a lambda
// per direction and the argument picks the overload: C::RootPath() reads,
// C::RootPath(std::move(v)) writes. A property with a single lambda has no way to be set. The
// getters ask the class when they run instead of capturing a value at registration, so scripts see
// later changes made by native code.
void BindResourceLoaderConfigClass() {
  using C = ResourceLoaderConfig;
  using Text = std::string;
  // Functions bound by address need a single overload, because the compiler cannot choose among
  // several here; one that gains an overload has to go through a lambda, as the properties do. A
  // script's write to EnabledABMode counts from the next read: the scene switch reads the flag
  // afresh on each run, while ResourceLoader_Lite reads it in Init alone.
  engine::lua::Bind<C>("ResourceLoaderConfig")
      .StaticProperty("resPath", [] { return Text(C::resPath); })
      .StaticProperty("VERSION_NAME", [] { return Text(C::VERSION_NAME); })
      .StaticProperty("RESOURCE_LIST_NAME", [] { return Text(C::RESOURCE_LIST_NAME); })
      .StaticProperty("SERVER_VERSION_NAME", [] { return Text(C::SERVER_VERSION_NAME); })
      .StaticProperty("RootPath", [] { return C::RootPath(); }, [](Text v) { C::RootPath(std::move(v)); })
      .StaticProperty("LocalSrcPath", [] { return C::LocalSrcPath(); }, [](Text v) { C::LocalSrcPath(std::move(v)); })
      .StaticProperty("CocosSrcPath", [] { return C::CocosSrcPath(); }, [](Text v) { C::CocosSrcPath(std::move(v)); })
      .StaticProperty("BuildAssetBundlePath", [] { return C::BuildAssetBundlePath(); },
                      [](Text v) { C::BuildAssetBundlePath(std::move(v)); })
      .StaticProperty("StreamingRootPath", [] { return C::StreamingRootPath(); })
      .StaticProperty("StreamingSrcPath", [] { return C::StreamingSrcPath(); })
      .StaticProperty("LocalCachePath", [] { return C::LocalCachePath(); })
      .StaticProperty("LocalResCachePath", [] { return C::LocalResCachePath(); })
      .StaticProperty("CacheDirectory", [] { return C::CacheDirectory(); })
      .StaticProperty("AssetBundleName", [] { return C::AssetBundleName(); })
      .StaticProperty("EnabledABMode", [] { return C::EnabledABMode(); }, [](bool v) { C::EnabledABMode(v); })
      .StaticProperty("EnabledUpdate", [] { return C::EnabledUpdate(); }, [](bool v) { C::EnabledUpdate(v); })
      .StaticProperty("NewPlayerClient", [] { return C::NewPlayerClient(); }, [](bool v) { C::NewPlayerClient(v); })
      .StaticProperty("IsCacheOldPlayer", [] { return C::IsCacheOldPlayer(); },
                      [](bool v) { C::IsCacheOldPlayer(v); })
      .StaticProperty("EnableTestMode", [] { return C::EnableTestMode(); }, [](bool v) { C::EnableTestMode(v); })
      .StaticProperty("UseLuaCache", [] { return C::UseLuaCache(); }, [](bool v) { C::UseLuaCache(v); })
      .StaticProperty("IsUseEngineDownload", [] { return C::IsUseEngineDownload(); },
                      [](bool v) { C::IsUseEngineDownload(v); })
      .Static("GetResourceListName", &C::GetResourceListName)
      .Static("GetPlatformName", [] { return C::GetPlatformName(); })
      .Static("GetAppConfigProperty", &C::GetAppConfigProperty)
      .Static("GetInnerVersionName", &C::GetInnerVersionName)
      .Static("UpdateInnerVersionName", &C::UpdateInnerVersionName);
}
