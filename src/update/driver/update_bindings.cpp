// The scripts' view of the manifests, the downloader and the update driver.
#include "update/driver/update_bindings.h"

#include <stdexcept>

#include "platform/lua/lua_bind.h"
#include "update/driver/bundle_resource_download_man.h"
#include "update/module/module_update_bindings.h"

namespace {

using engine::lua::Bind;
using Man = BundleResourceDownloadMan;

// A load that fails on a malformed line fails the script's call.
bool LoadOrRaise(VersionBase& base, const std::string& path, bool inner) {
  if (!base.Load(path, inner)) throw std::runtime_error(base.last_error());
  return true;
}

void BindManifests() {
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
      .Property("m_MaxDownloadCount", &VersionUpdateInfo::m_MaxDownloadCount);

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
      .Method("Load", &LoadOrRaise)
      .Method("MakeVersion", [](VersionBase& b, const std::string& path) { return b.MakeVersion(path); })
      .Method("Clear", [](VersionBase& b) { b.Clear(); })
      .Method("GetResCount", &VersionBase::GetResCount)
      .Method("GetVersionUpdateInfos", &VersionBase::InfosForScripts)
      .Static("SetFileAttributes", &VersionBase::SetFileAttributes);

  Bind<VersionMd5Base>("VersionMd5Base")
      .Method("WriterBundleMd5Info", &VersionMd5Base::WriterBundleMd5Info)
      .Method("ReaderBundleMd5Info", &VersionMd5Base::ReaderBundleMd5Info)
      .Method("GetResFileVersionMd5Infos", &VersionMd5Base::Md5sForScripts);

  Bind<UpdateLengthData>("UpdateLengthData")
      .Property("Name", [](UpdateLengthData& d) { return d.Name(); })
      .Property("Length", &UpdateLengthData::Length)
      .Property("IsCulMd5", &UpdateLengthData::IsCulMd5);
}

void BindDownloader() {
  Bind<DownloaderDef>("DownloaderDef")
      .StaticField("MAX_CHANNEL_COUNT_LIMIT", &DownloaderDef::MAX_CHANNEL_COUNT_LIMIT)
      .StaticField("STATISTICS_DOWNLOAD_SPEED_INTERVAL", &DownloaderDef::STATISTICS_DOWNLOAD_SPEED_INTERVAL)
      .StaticField("TASK_HYSTERESIS_CHECK_INTERVAL", &DownloaderDef::TASK_HYSTERESIS_CHECK_INTERVAL)
      .StaticField("TASK_HYSTERESIS_CHECK_BYTES", &DownloaderDef::TASK_HYSTERESIS_CHECK_BYTES)
      .Static("GetMD5HashFromFile", &DownloaderDef::GetMD5HashFromFile)
      .Static("GetMD5HashFromBytes", [](const std::vector<uint8_t>& b) { return DownloaderDef::GetMD5HashFromBytes(b); });

  Bind<TzDownloadHandlerScript>("DownloaderDef.TzDownloadHandlerScript")
      .Property("m_DownloadSerialId", [](TzDownloadHandlerScript& h) { return h.m_DownloadSerialId; })
      .Property("m_FullUrl", [](TzDownloadHandlerScript& h) { return h.m_FullUrl; })
      .Property("m_HashCode", [](TzDownloadHandlerScript& h) { return h.m_HashCode; })
      .Property("m_FullSavePath", [](TzDownloadHandlerScript& h) { return h.m_FullSavePath; })
      .Property("m_CheckHashCode", [](TzDownloadHandlerScript& h) { return h.m_CheckHashCode; });

  Bind<DownloadArgs>("DownloaderDef.DownloadArgs")
      .Property("m_DownloadSerialId", [](DownloadArgs& a) { return a.m_DownloadSerialId; })
      .Property("m_FullSavePath", [](DownloadArgs& a) { return a.m_FullSavePath; })
      .Property("m_FullUrl", [](DownloadArgs& a) { return a.m_FullUrl; })
      .Property("m_HashMD5", [](DownloadArgs& a) { return a.m_HashMD5; })
      .Property("m_DownloadBytes", [](DownloadArgs& a) { return a.m_DownloadBytes; })
      .Property("m_Handler", [](DownloadArgs& a) { return a.m_Handler; })
      .Property("getLength", [](DownloadArgs& a) { return a.getLength(); })
      .Property("downloadBytes", [](DownloadArgs& a) { return a.downloadBytes(); });
  Bind<DownloadFailureArgs>("DownloaderDef.DownloadFailureArgs")
      .Base<DownloadArgs>()
      .Property("m_errMsg", [](DownloadFailureArgs& a) { return a.m_errMsg; });

  using D = TzDownloader;
  Bind<D>("TzDownloader")
      .StaticProperty("Instance", [] { return D::Instance(); })
      .Method("AddDownload", [](D& d, const std::string& path, const std::string& url, const std::string& hash,
                                bool check) { return d.AddDownload(path, url, hash, check); })
      .Method("AddDownload", [](D& d, int32_t size, const std::string& url, const std::string& hash, bool check) {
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
      .Property("m_LastSumBytes", &D::m_LastSumBytes)
      .Property("m_LastTaskHysteresisCheckTime", &D::m_LastTaskHysteresisCheckTime)
      .Event("OnDownloadStart", &D::OnDownloadStart)
      .Event("OnDownloadUpdate", &D::OnDownloadUpdate)
      .Event("OnDownloadSuccess", &D::OnDownloadSuccess)
      .Event("OnDownloadFailure", &D::OnDownloadFailure);
}

void BindDriver() {
  engine::lua::BindEnum<GameEngine::Error_Type>("GameEngine.Error_Type")
      .Value("DL_File_Error", GameEngine::Error_Type::DL_File_Error)
      .Value("DL_NetWork_Error", GameEngine::Error_Type::DL_NetWork_Error);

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

void BindUpdateClasses() {
  static const bool once = [] {
    BindManifests();
    BindDownloader();
    BindDriver();
    BindModuleUpdateClasses();
    return true;
  }();
  (void)once;
}
