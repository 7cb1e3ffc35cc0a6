// The scripts' view of the manifests, the downloader and the update driver.
#include "update/driver/update_bindings.h"

#include <stdexcept>

#include "platform/lua/lua_bind.h"
#include "update/driver/bundle_resource_download_man.h"
#include "update/framework/download_module_bindings.h"
#include "update/manifest/script_infos.h"
#include "update/module/module_update_bindings.h"
#include "update/version/version_bindings.h"

namespace {

using engine::lua::Bind;
using engine::lua::LuaValue;
using Man = BundleResourceDownloadMan;

// A load that fails on a malformed line fails the script's call.
bool LoadOrRaise(VersionBase& base, const std::string& path, bool inner) {
  // Failure leaves as an exception carrying last_error(), so true is the only value this function
  // returns. A script that merely tests the result for false will not notice a malformed manifest;
  // it has to catch the error.
  if (!base.Load(path, inner)) throw std::runtime_error(base.last_error());
  return true;
}

// A load's result, raising its error the way Load does.
bool Raised(VersionBase& base, bool ok) {
  // The caller's load is an argument, so it has finished before this body runs and last_error()
  // already describes it. This serves the text and bytes loaders, whose bool would otherwise reach
  // the script without the message.
  if (!ok) throw std::runtime_error(base.last_error());
  return true;
}

// Builds a new map on each call, so the script gets a snapshot: handlers added or removed later do
// not show up in a table it already holds. With entries 7 and 9 the result has keys 7 and 9, each
// with a raw pointer. A script that loops should read the property once, not on each pass.
std::map<int32_t, TzDownloadHandlerScript*> Handlers(const std::map<int32_t, TzDownloader::HandlerPtr>& table) {
  std::map<int32_t, TzDownloadHandlerScript*> out;
  // get() passes on the pointer without ownership, so an entry is usable only while something
  // else, such as the downloader's own table, keeps the handler alive. Source keys are unique, so
  // emplace never skips one.
  for (const auto& [id, handler] : table) out.emplace(id, handler.get());
  return out;
}

// Registers the manifest, journal and length record types. A member pointer gives the binding the
// field itself, while a lambda such as the one for m_LocalResourceInfos gives only a getter.
// Replacing a lambda with a member pointer would therefore widen what scripts can do.
void BindManifests() {
  // These properties act on the record itself, so a script that edits an entry taken from a
  // manifest changes the record that native code reads. Use Copy when the edit should stay local
  // to the script.
  Bind<VersionUpdateInfo>("VersionUpdateInfo")
      .Property("m_BranchPackage", &VersionUpdateInfo::m_BranchPackage)
      .Property("m_BranchVersion", &VersionUpdateInfo::m_BranchVersion)
      .Property("m_Length", &VersionUpdateInfo::m_Length)
      .Property("m_md5", &VersionUpdateInfo::m_md5)
      .Property("m_ResourceName", &VersionUpdateInfo::m_ResourceName)
      .Property("m_loadType", &VersionUpdateInfo::m_loadType)
      .Property("m_offset", &VersionUpdateInfo::m_offset)
      .Property("m_hashCode", &VersionUpdateInfo::m_hashCode)
      .Property("m_ResourceDownloadUrl", &VersionUpdateInfo::m_ResourceDownloadUrl)
      .Property("m_ResourcePath", &VersionUpdateInfo::m_ResourcePath)
      .Property("m_MaxDownloadCount", &VersionUpdateInfo::m_MaxDownloadCount)
      .Method("Copy", [](VersionUpdateInfo& info) {
        // A copy the script owns.
        auto* copy = new VersionUpdateInfo();
        // Fills a freshly constructed record, so later changes to the copy's own fields leave the
        // source record as it was.
        info.CopyInto(*copy);
        // Owned marks the pointer as belonging to the script, which then has to release it.
        // Without the wrapper nothing in this lambda would free the allocation once the raw
        // pointer is returned. Pointers to objects that native code owns, such as the driver's
        // journal, are returned bare instead.
        return engine::lua::detail::Owned<VersionUpdateInfo>{copy};
      });

  // Load and MakeVersion are each registered twice and differ by their arguments. The lambdas
  // spell out each form because a plain member pointer carries no default arguments.
  // m_LocalResourceInfos and GetVersionUpdateInfos wrap the same container, so a change to one
  // getter belongs in the other.
  Bind<VersionBase>("VersionBase")
      .Constructor<>()
      .Property("Version", &VersionBase::Version)
      .Property("BranchVersion", &VersionBase::BranchVersion)
      .Property("TotalSize", &VersionBase::TotalSize)
      .Property("NewPlayer", &VersionBase::NewPlayer)
      .Property("UrlRootPath", &VersionBase::UrlRootPath)
      .Property("ResourceRootPath", &VersionBase::ResourceRootPath)
      .Property("MaxDownLoadCount", &VersionBase::MaxDownLoadCount)
      .StaticProperty("VERSION_PASS", [] { return std::string(VersionBase::VERSION_PASS); })
      .Property("m_LocalResourceInfos", [](VersionBase& b) { return ScriptInfos(b.m_LocalResourceInfos); })
      .Method("Load", &LoadOrRaise)
      .Method("Load",
              [](VersionBase& b, const std::string& path, std::function<void()> taskCallBack, bool inner) {
                // Throws on failure, so the callback below is reached only after a successful
                // load.
                LoadOrRaise(b, path, inner);
                // Runs synchronously, before Load returns to the script, so the script must not
                // expect a later frame. An empty callback is skipped, since calling it would throw
                // and turn a good load into an error.
                if (taskCallBack) taskCallBack();
                return true;
              })
      .Method("LoadTextVersion",
              [](VersionBase& b, const std::string& path, bool inner) { return Raised(b, b.LoadTextVersion(path, inner)); })
      .Method("LoadBytesVersion",
              [](VersionBase& b, const std::string& path, bool inner) { return Raised(b, b.LoadBytesVersion(path, inner)); })
      .Method("MakeVersion", [](VersionBase& b, const std::string& path) { return b.MakeVersion(path); })
      .Method("MakeVersion",
              [](VersionBase& b, const std::string& path, std::function<void()> successCallBack) {
                // Passes back the result of MakeVersion as it is. Unlike the load methods it does
                // not raise on a false result, so a script has to check the return value here.
                return b.MakeVersion(path, successCallBack);
              })
      .Method("MakeTextVersion", &VersionBase::MakeTextVersion)
      .Method("MakeBytesVersion", &VersionBase::MakeBytesVersion)
      .Method("Clear", [](VersionBase& b) { b.Clear(); })
      .Method("GetResCount", &VersionBase::GetResCount)
      .Method("GetVersionUpdateInfos", [](VersionBase& b) { return ScriptInfos(b.m_LocalResourceInfos); })
      // Module lists have no version entries of their own.
      .Method("GetModuleLstVersionInfo", [](VersionBase&, LuaValue) { return LuaValue{}; })
      .Static("SetFileAttributes", &VersionBase::SetFileAttributes);

  // Can be built from one string or two, chosen by the number of arguments. MResCacheFileVersion
  // and GetResFileVersionMd5Infos give views of the same entries. Scripts add to the journal with
  // WriterBundleMd5Info and need no closing call afterwards.
  Bind<VersionMd5Base>("VersionMd5Base")
      .Constructor<std::string>()
      .Constructor<std::string, std::string>()
      .StaticProperty("TEMP", [] { return std::string(VersionMd5Base::TEMP); })
      .Property("_tmpDownloadFile", &VersionMd5Base::_tmpDownloadFile)
      .Property("MResCacheFileVersion", [](VersionMd5Base& j) { return ScriptInfos(j.MResCacheFileVersion); })
      .Method("WriterBundleMd5Info", &VersionMd5Base::WriterBundleMd5Info)
      .Method("ReaderBundleMd5Info", &VersionMd5Base::ReaderBundleMd5Info)
      .Method("GetResFileVersionMd5Infos", [](VersionMd5Base& j) { return ScriptInfos(j.MResCacheFileVersion); })
      // Each append opens and closes the journal, and no reader is ever
      // opened: between calls there is no stream to flush or close.
      .Method("OnCloseWriter", [](VersionMd5Base&) {})
      .Method("OnCloseReader", [](VersionMd5Base&) {});

  // Name has only a getter, so a script supplies it through the constructor and cannot rename a
  // record later, while Length and IsCulMd5 are bound as members.
  Bind<UpdateLengthData>("UpdateLengthData")
      .Constructor<std::string>()
      .Property("Name", [](UpdateLengthData& d) { return d.Name(); })
      .Property("Length", &UpdateLengthData::Length)
      .Property("IsCulMd5", &UpdateLengthData::IsCulMd5);
}

// Registers the downloader together with the types its events and tables hand out. The dotted
// names place the handler and argument types under DownloaderDef on the script side, so scripts
// depend on the full string.
void BindDownloader() {
  Bind<DownloaderDef>("DownloaderDef")
      .StaticField("MAX_CHANNEL_COUNT_LIMIT", &DownloaderDef::MAX_CHANNEL_COUNT_LIMIT)
      .StaticField("STATISTICS_DOWNLOAD_SPEED_INTERVAL", &DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL)
      .StaticField("TASK_HYSTERESIS_CHECK_INTERVAL", &DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL)
      .StaticField("TASK_HYSTERESIS_CHECK_BYTES", &DownloaderDef::TASK_HYSTERESIS_CHECK_BYTES)
      .Static("createFolders",
              [](const std::string& path) -> std::optional<std::string> {
                // The lambda declares its return type because the two returns have different
                // types, std::nullopt and std::string, from which no common type could be deduced.
                const auto made = DownloaderDef::createFolders(path);
                // A failed creation becomes an empty optional and not an empty string, so a script
                // can tell failure from a path.
                if (!made) return std::nullopt;
                // generic_string() uses forward slashes on every platform: on Windows a\b comes
                // back as a/b. Scripts can then join and compare paths in one form.
                return made->generic_string();
              })
      .Static("GetMD5HashFromFile", &DownloaderDef::GetMD5HashFromFile)
      .Static("GetMD5HashFromBytes", [](const std::vector<uint8_t>& b) { return DownloaderDef::GetMD5HashFromBytes(b); });

  using H = TzDownloadHandlerScript;
  // The serial id, URL, save path and hash values have getters only, so a script can identify a
  // download but cannot redirect it by assigning to the handler. Changes to a running download go
  // through the TzDownloader methods instead.
  Bind<TzDownloadHandlerScript>("DownloaderDef.TzDownloadHandlerScript")
      .StaticField("START_DOWNLOAD_SERIALID", &H::START_DOWNLOAD_SERIALID)
      .Property("m_Owner", [](H& h) { return h.m_Owner; })
      .Property("isDownloadFile", &H::isDownloadFile)
      .Property("isDownloadMemory", &H::isDownloadMemory)
      .Property("m_DownloadSerialId", [](TzDownloadHandlerScript& h) { return h.m_DownloadSerialId; })
      .Property("m_FullUrl", [](TzDownloadHandlerScript& h) { return h.m_FullUrl; })
      .Property("m_HashCode", [](TzDownloadHandlerScript& h) { return h.m_HashCode; })
      .Property("m_FullSavePath", [](TzDownloadHandlerScript& h) { return h.m_FullSavePath; })
      .Property("m_CheckHashCode", [](TzDownloadHandlerScript& h) { return h.m_CheckHashCode; });

  // Every property here is a getter, so a listener cannot assign a different URL or serial id to
  // the arguments. Keep that form when adding fields.
  Bind<DownloadArgs>("DownloaderDef.DownloadArgs")
      .Property("m_DownloadSerialId", [](DownloadArgs& a) { return a.m_DownloadSerialId; })
      .Property("m_FullSavePath", [](DownloadArgs& a) { return a.m_FullSavePath; })
      .Property("m_FullUrl", [](DownloadArgs& a) { return a.m_FullUrl; })
      .Property("m_HashMD5", [](DownloadArgs& a) { return a.m_HashMD5; })
      .Property("m_DownloadBytes", [](DownloadArgs& a) { return a.m_DownloadBytes; })
      .Property("m_Handler", [](DownloadArgs& a) { return a.m_Handler; })
      .Property("getLength", [](DownloadArgs& a) { return a.getLength(); })
      .Property("downloadBytes", [](DownloadArgs& a) { return a.downloadBytes(); });
  // Declaring the base lets a failure argument answer the DownloadArgs properties too, so a
  // handler can read m_FullUrl beside m_errMsg. Only what the failure type adds is listed here.
  Bind<DownloadFailureArgs>("DownloaderDef.DownloadFailureArgs")
      .Base<DownloadArgs>()
      .Property("m_errMsg", [](DownloadFailureArgs& a) { return a.m_errMsg; });

  using D = TzDownloader;
  // Most methods go straight to the member functions, so a script call acts on the same queues and
  // counters as the driver. Calls such as RemoveAllDownloads and Reset therefore also reach
  // downloads that the script did not start itself.
  Bind<D>("TzDownloader")
      .StaticProperty("Instance", [] { return D::Instance(); })
      .Method("AddDownload", [](D& d, const std::string& path, const std::string& url, const std::string& hash,
                                bool check) { return d.AddDownload(path, url, hash, check); })
      .Method("AddDownload", [](D& d, int32_t size, const std::string& url, const std::string& hash, bool check) {
        // Differs from the overload above only in its first argument, an integer size where the
        // other takes a save path. A script picks between them by passing a number or a string, so
        // a size must not be passed as text.
        return d.AddDownload(size, url, hash, check);
      })
      .Method("RemoveDownload", &D::RemoveDownload)
      .Method("RemoveAllDownloads", &D::RemoveAllDownloads)
      .Method("RestartAllDownloads", &D::RestartAllDownloads)
      .Method("Reset", &D::Reset)
      .Method("GetCurrentDownloadSpeed", &D::GetCurrentDownloadSpeed)
      .Method("GetCurrentDownloadingTaskCount", &D::GetCurrentDownloadingTaskCount)
      .Method("GetCurrentWaitingTaskCount", &D::GetCurrentWaitingTaskCount)
      .Method("GetCurrentSumDownloadLength", &D::GetCurrentSumDownloadLength)
      // The tables as serial id -> handler; the downloader alone changes them.
      .Property("m_Dict_ReadyDownload_Requests", [](D& d) { return Handlers(d.m_Dict_ReadyDownload_Requests); })
      .Property("m_Dict_Downloading_Requests", [](D& d) { return Handlers(d.m_Dict_Downloading_Requests); })
      .Property("m_sum_download_bytes", &D::m_sum_download_bytes)
      .Property("m_lastCalculationSpeedTime", &D::m_lastCalculationSpeedTime)
      .Property("m_lastCalculationSpeed", &D::m_lastCalculationSpeed)
      .Method("ManualNoticeDownloadUpdate", &D::ManualNoticeDownloadUpdate)
      .Method("ManualNoticeDownloadFailure", &D::ManualNoticeDownloadFailure)
      .Property("m_LastSumBytes", &D::m_LastSumBytes)
      .Property("m_LastTaskHysteresisCheckTime", &D::m_LastTaskHysteresisCheckTime)
      .Event("OnDownloadStart", &D::OnDownloadStart)
      .Event("OnDownloadUpdate", &D::OnDownloadUpdate)
      .Event("OnDownloadSuccess", &D::OnDownloadSuccess)
      .Event("OnDownloadFailure", &D::OnDownloadFailure);
}

// Registers the error enum and the driver class. The quoted names are what scripts depend on: when
// a C++ member is renamed, change the pointer and leave the string. A new public method of the
// driver stays out of reach of scripts until it is listed here.
void BindDriver() {
  // Each name is tied to the enumerator and not to a literal, so the script values follow the C++
  // definition.
  engine::lua::BindEnum<GameEngine::Error_Type>("GameEngine.Error_Type")
      .Value("DL_File_Error", GameEngine::Error_Type::DL_File_Error)
      .Value("DL_NetWork_Error", GameEngine::Error_Type::DL_NetWork_Error);

  // The instance, downloader and journal are returned as raw pointers, so a script holds no
  // ownership and should fetch them again after teardown. The counters and the two length totals
  // are bound as members. The pack map is returned by value, so editing the table a script
  // receives does not alter the driver's map.
  Bind<Man>("BundleResourceDownloadMan")
      .StaticProperty("Instance", [] { return Man::Instance().get(); })
      .Property("m_TzDownloader", [](Man& m) { return m.downloader(); })
      .Property("m_VersionMd5Base", [](Man& m) { return m.journal(); })
      .Property("m_UpdateSuccessCount", &Man::m_UpdateSuccessCount)
      .Property("IsStartDownload", &Man::IsStartDownload)
      .Property("m_VesionSerialId", &Man::m_VesionSerialId)
      .Property("startnum", &Man::startnum)
      .Property("Finishnum", &Man::Finishnum)
      .Property("errotnum", &Man::errotnum)
      .Property("IsOpenSilentDownload", &Man::IsOpenSilentDownload)
      .Property("IsTestPackMap", &Man::IsTestPackMap)
      .Property("m_CurrentUpdateDataLength", &Man::m_CurrentUpdateDataLength)
      .Property("m_CurUpdateCompressedLength", &Man::m_CurUpdateCompressedLength)
      // Read only: the driver keeps the names' order beside the map.
      .Property("m_ResourcePackMap", [](Man& m) { return m.m_ResourcePackMap; })
      .Method("InitDownload", &Man::InitDownload)
      .Method("SetDownloadManager", &Man::SetDownloadManager)
      .Method("ReMakeVersion", &Man::ReMakeVersion)
      // The driver keeps no task of its own: pausing and the doing-task
      // bookkeeping have nothing to act on.
      .Method("SetDownloadIsPaused", [](Man&, bool) {})
      .Method("GetCurrentDoingDownloadTask", [](Man&) {})
      .Method("RemoveCurrentDoingDownloadTask", [](Man&) {})
      .Method("AddCurrentDoingDownloadTask", [](Man&) {})
      .Method("StartDownLoad", [](Man&) {})
      .Method("Update", &Man::Update)
      .Method("InitWebUrl", &Man::InitWebUrl)
      .Method("InitData", &Man::InitData)
      .Method("SetMaxDownloadNum", &Man::SetMaxDownloadNum)
      .Method("SetDownloadModule", &Man::SetDownloadModule)
      .Method("CheckVersion", &Man::CheckVersion)
      .Method("GetIsNeedUpdate", &Man::GetIsNeedUpdate)
      .Method("IsNewPlayerApp", &Man::IsNewPlayerApp)
      .Method("GetLoadType", &Man::GetLoadType)
      .Method("GetCurrentResourcePackages", &Man::GetCurrentResourcePackages)
      .Method("MakeLocalFileResourceList", &Man::MakeLocalFileResourceList)
      .Method("GetRealDownloadSize", &Man::GetRealDownloadSize)
      .Method("DeleteLocalResInfo", &Man::DeleteLocalResInfo)
      .Method("InitCache", &Man::InitCache)
      .Method("GetCurrentUpdateAllSize", &Man::GetCurrentUpdateAllSize)
      .Method("GetDownloadModuleSizeByModuleData", &Man::GetDownloadModuleSizeByModuleData)
      .Method("CheckModuleDownloadByModuleData", &Man::CheckModuleDownloadByModuleData)
      .Method("GetCurrentDownloadSpeed", &Man::GetCurrentDownloadSpeed)
      .Method("GetCurrentWaitingTaskCount", &Man::GetCurrentWaitingTaskCount)
      .Method("DownloadFiles", &Man::DownloadFiles)
      .Method("DownloadFilesBySubIndex", &Man::DownloadFilesBySubIndex)
      .Method("StartDownloadFile", &Man::StartDownloadFile)
      .Method("AddDownload", &Man::AddDownload)
      .Method("RemoveDownload", &Man::RemoveDownload)
      .Method("RemoveAllDownloads", &Man::RemoveAllDownloads)
      .Method("CheckDownloadFile", &Man::CheckDownloadFile)
      .Method("CopyToBase", &Man::CopyToBase)
      .Method("OnClearResourceDownloadData", &Man::OnClearResourceDownloadData)
      .Method("OnClearUpdateData", &Man::OnClearUpdateData)
      .Method("SetIsOpenSilentDownload", &Man::SetIsOpenSilentDownload)
      .Method("CleanLocalResData", &Man::CleanLocalResData)
      .Method("ClearPersistentData", &Man::ClearPersistentData)
      .Method("AddResourceBundleToPackMap", &Man::AddResourceBundleToPackMap)
      .Method("LoadLocationPackMapFile", &Man::LoadLocationPackMapFile)
      .Method("Shutdown", &Man::Shutdown)
      .Method("DestoryDownload", &Man::DestoryDownload);
}

}  // namespace

// The single entry point for registering the update classes. It can be called more than once,
// because later calls find the guard set and register nothing.
void BindUpdateClasses() {
  // A function-local static is initialised once, and a concurrent first call waits until that is
  // done. If a binding throws, the static stays uninitialised and the next call starts again from
  // BindManifests. The guard covers the whole process, not one script state.
  static const bool once = [] {
    BindManifests();
    BindDownloader();
    BindDriver();
    // The remaining groups live beside their own classes and are called from here so that they
    // share the guard. A new group belongs inside this lambda; placed after it, the group would be
    // registered again on each call.
    BindModuleUpdateClasses();
    BindVersionClasses();
    BindDownloadModuleClasses();
    return true;
  }();
  (void)once;
}
