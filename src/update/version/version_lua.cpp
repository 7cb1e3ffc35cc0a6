// The scripts' view of the version check and of the three script-only version
// classes. The update driver owns the one version manager the system uses;
// scripts may make more of their own (without a driver, such a manager
// fetches nothing and reads no journal).
#include <string>

#include "platform/lua/lua_bind.h"
#include "update/manifest/script_infos.h"
#include "update/version/nox_version_info.h"
#include "update/version/nox_version_manager.h"
#include "update/version/resource_updater.h"
#include "update/version/version_bindings.h"
#include "update/version/version_manager.h"

namespace {

using engine::lua::Bind;

// Exposes the manager's state and calls. Most members are bound directly, so renaming a parameter
// is harmless, but changing a signature or a field's type also changes what the scripts must pass
// or receive.
void BindVersionManager() {
  using VM = GameEngine::VersionManager;
  using Base = std::shared_ptr<VersionBase> VM::*;
  auto manager = Bind<VM>("GameEngine.VersionManager");
  manager.Constructor<>();
  // Getter only: scripts can look into a manifest but not replace it. The pointer carries no share
  // of ownership, and InitVersionData puts new objects in all four members, so one read before
  // CheckVersion is not the manifest in use after it. The local and server manifests read as null
  // after Clear().
  const auto base = [&](const char *name, Base member) {
    manager.Property(name, [member](VM &m) { return (m.*member).get(); });
  };
  base("m_LocalVersionBase", &VM::m_LocalVersionBase);
  base("m_ServerVersionBase", &VM::m_ServerVersionBase);
  base("m_localResourceBase", &VM::m_localResourceBase);
  base("m_innerResourceBase", &VM::m_innerResourceBase);
  // Both property names below use this one pair of accessors, so a write through either name is
  // seen through the other.
  const auto dir = [](VM &m) { return m.CurrentVersionDir; };
  const auto set_dir = [](VM &m, std::string v) { m.CurrentVersionDir = std::move(v); };
  // The three list calls go through ScriptInfos, since they return native maps of entries; a new
  // call that returns such a map needs the same wrapping.
  manager.Property("ServerVersionDWURL", &VM::ServerVersionDWURL)
      .Property("CurrentVersionDir", dir, set_dir)
      .Property("mCurrentVersionDir", dir, set_dir)
      .Property("MaxDownloadNum", &VM::MaxDownloadNum)
      .Property("CurrentDownloadModule", &VM::CurrentDownloadModule)
      .Property("m_localVersionMd5Base", [](VM &m) { return m.m_localVersionMd5Base.get(); })
      .Method("CheckVersion", &VM::CheckVersion)
      .Method("InitVersionData", &VM::InitVersionData)
      .Method("SetVersionPath", &VM::SetVersionPath)
      .Method("MakeLocalResourceListFile", &VM::MakeLocalResourceListFile)
      .Method("GetIsNeedUpdate", &VM::GetIsNeedUpdate)
      .Method("GetNeedDownLoadFileLst", [](VM &m) { return ScriptInfos(m.GetNeedDownLoadFileLst()); })
      .Method("GetNeedDownLoadFileLstBySubIndex",
              [](VM &m, int32_t subIndex) { return ScriptInfos(m.GetNeedDownLoadFileLstBySubIndex(subIndex)); })
      .Method("CulDownloadFilesInfo", &VM::CulDownloadFilesInfo)
      .Method("CulDownloadFilesSize", &VM::CulDownloadFilesSize)
      .Method("GetCurrentDownloadModuleFileInfo",
              [](VM &m) { return ScriptInfos(m.GetCurrentDownloadModuleFileInfo()); })
      .Method("GetRealDownloadSize", &VM::GetRealDownloadSize)
      .Method("GetLoadType", &VM::GetLoadType)
      .Method("GetCurrentResourcePackages", &VM::GetCurrentResourcePackages)
      .Method("IsNewPlayerApp", &VM::IsNewPlayerApp)
      .Method("Clean", &VM::Clean)
      .Method("Clear", &VM::Clear)
      .Method("OnLocalVersionByServerDownload", &VM::OnLocalVersionByServerDownload);
}

void BindScriptOnlyClasses() {
  using Info = Nox::VersionInfo;
  Bind<Info>("Nox.VersionInfo")
      .Constructor<>()
      .Property("major", &Info::major)
      .Property("minor", &Info::minor)
      .Property("fileMd5", &Info::fileMd5)
      .Property("filePath", &Info::filePath)
      .Property("packageNum", &Info::packageNum)
      .Property("branchNum", &Info::branchNum)
      .Property("fileSize", &Info::fileSize);

  using Single = Nox::VersionManager;
  // No constructor is bound, as the class keeps its own private; Instance is the way in. OnDispose
  // is inherited, so a member pointer to it would have the base's type; the lambda calls it on the
  // class bound here.
  Bind<Single>("Nox.VersionManager")
      .StaticProperty("Instance", [] { return Single::Instance().get(); })
      .Method("OnDispose", [](Single &s) { s.OnDispose(); });

  // m_Url can be written directly or through InitResourceUrlData, with the same result.
  Bind<ResourceUpdater>("ResourceUpdater")
      .Constructor<>()
      .Property("m_Url", &ResourceUpdater::m_Url)
      .Method("InitResourceUrlData", &ResourceUpdater::InitResourceUrlData);
}

}  // namespace

void BindVersionClasses() {
  BindVersionManager();
  BindScriptOnlyClasses();
}
