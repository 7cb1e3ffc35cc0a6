/*
 * Runs a resource update on top of VersionManager, which supplies the needed files, and
 * TzDownloader, which fetches them. CheckVersion clears the old state, a batch queues its files,
 * and the downloader's events then keep the disk records, count successes and retry failures,
 * while Update reports progress and answers a waiting check. Two records on disk outlive a stop of
 * the program: a marker beside a file in flux, and a journal of finished files with their digests.
 * CopyToBase comes last and turns the journal into manifest entries. InitWebUrl must precede
 * CheckVersion, which reads the version number it sets.
 */
#include "update/driver/bundle_resource_download_man.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/config/env_helper.h"
#include "core/io/file_utils.h"
#include "platform/app/app_paths.h"
#include "platform/app/safe_relative_path.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "resources/config/resource_loader_config.h"
#include "update/manifest/manifest_text.h"

namespace fs = std::filesystem;
using GameEngine::VersionManager;
using nox::manifest::FilesUnder;
using nox::manifest::PathExists;

namespace {

constexpr const char* kMarkerSuffix = ".download";
constexpr const char* kPackMapName = "PackResMap.txt";

// Makes the path absolute and resolves its dots without touching the disk, so /data/./res/../pack
// becomes /data/pack. If that fails, the path is used as given.
std::string FullPath(const std::string& path) {
  std::error_code ec;
  const fs::path full = fs::absolute(path, ec);
  return nox::manifest::ForwardSlashes(ec ? path : full.lexically_normal().string());
}

// Gives an empty string when the file cannot be opened.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// The downloader is looked up here, so it has to be awake before this object is made. Otherwise no
// listeners are added and AddDownload answers with a failure.
BundleResourceDownloadMan::BundleResourceDownloadMan() : m_TzDownloader(TzDownloader::Instance()) {
  m_VersionManager = std::make_unique<VersionManager>(this);
  InitDownload();
}

BundleResourceDownloadMan::~BundleResourceDownloadMan() { Shutdown(); }

std::string BundleResourceDownloadMan::SourceFolder() const { return ResourceLoaderConfig::LocalSrcPath(); }

void BundleResourceDownloadMan::InitDownload() {
  // The downloader reads this limit again with each queued download and in its Update, so it also
  // holds for a downloader that is already at work.
  DownloaderDef::MAX_CHANNEL_COUNT_LIMIT = 79;
  SetDownloadManager();
  m_VersionMd5Base = std::make_unique<VersionMd5Base>(engine::AppPaths::persistentFolder() + "/");
}

void BundleResourceDownloadMan::SetDownloadManager() {
  TzDownloader* downloader = m_TzDownloader.Get();
  // Listening twice would handle every event twice (two journal lines, two
  // retries per failure): the four listeners are added once.
  if (!downloader || listening_) return;
  // The listeners capture this object, so Shutdown has to take them off by these ids before it
  // goes away.
  listener_ids_[0] = downloader->OnDownloadStart.Add([this](DownloadArgs* a) { OnDownloadStart(a); });
  listener_ids_[1] = downloader->OnDownloadUpdate.Add([this](DownloadArgs* a) { OnDownloadUpdate(a); });
  listener_ids_[2] = downloader->OnDownloadSuccess.Add([this](DownloadArgs* a) { OnDownloadSuccess(a); });
  listener_ids_[3] = downloader->OnDownloadFailure.Add([this](DownloadFailureArgs* a) { OnDownloadFailure(a); });
  listening_ = true;
}

void BundleResourceDownloadMan::InitWebUrl(const std::string& strBaseURL, const std::string& serVersionNum) {
  WebModuleBaseUrl = strBaseURL;
  ServerVesionNum = serVersionNum;
  m_VersionManager->CurrentVersionDir = serVersionNum;
  m_VersionManager->ServerVersionDWURL = strBaseURL;
}

void BundleResourceDownloadMan::InitData(const std::function<void(bool)>& callback,
                                         const std::function<void(std::string)>&) {
  m_VersionManager->SetVersionPath(ResourceLoaderConfig::StreamingSrcPath() + "/", FullPath(SourceFolder()) + "/");
  if (callback) callback(true);
}

void BundleResourceDownloadMan::SetMaxDownloadNum(int32_t index) { m_VersionManager->MaxDownloadNum = index; }

void BundleResourceDownloadMan::SetDownloadModule(std::vector<int32_t> modules) {
  m_VersionManager->CurrentDownloadModule = std::move(modules);
}

// Reports 15, 20 and 30 itself, then hands the same callback to VersionManager for the rest. The
// member keeps a copy, because the parameter is moved away in the last call.
bool BundleResourceDownloadMan::CheckVersion(VersionManager::Done onCheckComplete, VersionManager::Fail failCallback,
                                             VersionManager::Progress progressCallback) {
  m_ProgressAction = progressCallback;
  if (m_ProgressAction) m_ProgressAction(15);
  // Drops waiting and running downloads without events and zeroes the byte sum from which
  // ReportProgress works.
  if (TzDownloader* downloader = m_TzDownloader.Get()) downloader->Reset();
  if (m_ProgressAction) m_ProgressAction(20);
  // Must come before the new check starts, since it also clears the success and failure actions
  // that the check's own downloads will set.
  OnClearResourceDownloadData();
  if (m_ProgressAction) m_ProgressAction(30);
  return m_VersionManager->CheckVersion(std::move(onCheckComplete), ServerVesionNum, std::move(failCallback),
                                        std::move(progressCallback));
}

bool BundleResourceDownloadMan::GetIsNeedUpdate() {
  const bool need = m_VersionManager->GetIsNeedUpdate();
  engine::Console::Warning(engine::Format("GetIsNeedUpdate: {0}|{1}", need, engine::Time::realtimeSinceStartup()));
  return need;
}

bool BundleResourceDownloadMan::IsNewPlayerApp() { return m_VersionManager->IsNewPlayerApp(); }
int32_t BundleResourceDownloadMan::GetLoadType(const std::string& path) { return m_VersionManager->GetLoadType(path); }
std::optional<std::map<int32_t, int32_t>> BundleResourceDownloadMan::GetCurrentResourcePackages() {
  return m_VersionManager->GetCurrentResourcePackages();
}
void BundleResourceDownloadMan::MakeLocalFileResourceList(VersionManager::Finished func) {
  m_VersionManager->MakeLocalResourceListFile(std::move(func));
}
int64_t BundleResourceDownloadMan::GetRealDownloadSize() const { return m_VersionManager->GetRealDownloadSize(); }

int64_t BundleResourceDownloadMan::GetCurrentUpdateAllSize() {
  engine::Console::Warning(engine::Format("m_NeedDownLoadFileDic Count : ->{0}",
                                          m_VersionManager->GetNeedDownLoadFileLst().size()));
  return GetDownloadModuleSizeByModuleData(m_VersionManager->CurrentDownloadModule);
}

// A file that belongs to several modules counts once. With a 100-byte file in modules 1 and 2 and
// a 50-byte file in module 2, the result for both is 150.
int64_t BundleResourceDownloadMan::GetDownloadModuleSizeByModuleData(
    const std::optional<std::vector<int32_t>>& moduleLst) {
  if (!moduleLst || moduleLst->empty()) return 0;
  std::set<std::string> seen;
  int64_t size = 0;
  for (int32_t n : *moduleLst) {
    for (const auto& [name, info] : m_VersionManager->GetNeedDownLoadFileLstBySubIndex(n)) {
      if (seen.insert(name).second) size += info->m_Length;
    }
  }
  return size;
}

// True as soon as one module has a file to fetch; a missing or empty list gives false.
bool BundleResourceDownloadMan::CheckModuleDownloadByModuleData(const std::optional<std::vector<int32_t>>& moduleLst) {
  if (!moduleLst) return false;
  for (int32_t n : *moduleLst) {
    if (!m_VersionManager->GetNeedDownLoadFileLstBySubIndex(n).empty()) return true;
  }
  return false;
}

// Not a plain getter: the downloader checks for stalls in this call and may restart its running
// downloads. ReportProgress is what calls it regularly during an update.
float BundleResourceDownloadMan::GetCurrentDownloadSpeed() {
  TzDownloader* downloader = m_TzDownloader.Get();
  return downloader ? downloader->GetCurrentDownloadSpeed() : 0.0f;
}

int32_t BundleResourceDownloadMan::GetCurrentWaitingTaskCount() {
  TzDownloader* downloader = m_TzDownloader.Get();
  return downloader ? downloader->GetCurrentWaitingTaskCount() : 0;
}

void BundleResourceDownloadMan::DownloadFiles(DownloadProgress downloadProgress, Finish finish, Error error) {
  IsStartDownload = true;
  m_currentPrecessAction = std::move(downloadProgress);
  StartBatch(m_VersionManager->GetCurrentDownloadModuleFileInfo(), 0, nullptr, std::move(finish), std::move(error));
}

void BundleResourceDownloadMan::DownloadFilesBySubIndex(int32_t subIndex, DownloadProgress downloadProgress,
                                                        Finish finish, Error error) {
  IsStartDownload = true;
  m_currentPrecessAction = std::move(downloadProgress);
  StartBatch(m_VersionManager->GetNeedDownLoadFileLstBySubIndex(subIndex), subIndex, nullptr, std::move(finish),
             std::move(error));
}

// Queues the files of one set under a shared pair of actions. The success count is not reset here,
// so OnClearUpdateData or OnClearResourceDownloadData has to zero it before a further batch. An
// empty set queues nothing and calls neither callback.
void BundleResourceDownloadMan::StartBatch(const VersionBase::InfoMap& set, int32_t subIndex, DownloadProgress,
                                           Finish finish, Error error) {
  const auto count = static_cast<int32_t>(set.size());
  auto success = [this, count, finish](DownloadArgs* args) {
    // OnDownloadSuccess raises the count before it calls this, so in a set of three the first two
    // calls do nothing and the third one finishes the batch.
    if (args && m_UpdateSuccessCount == count) {
      // Cleared before finish runs, so that finish can start another batch and leave the flag set.
      IsStartDownload = false;
      if (finish) finish();
    }
  };
  auto failure = [error](DownloadFailureArgs* args) {
    if (!error || !args) return;
    // A memory download passes its own error text on; a file download gets one fixed text, and its
    // details go to the log in OnDownloadFailure.
    if (args->m_FullSavePath.empty()) {
      error(args->m_FullSavePath, args->m_errMsg);
    } else {
      error(args->m_FullSavePath, "DL_File_Error");
    }
  };
  for (const auto& [name, info] : set) {
    // A subIndex of 0 means no filter; DownloadFiles passes it to take the whole set.
    if (!info || (subIndex != 0 && info->m_BranchPackage != subIndex)) continue;
    StartDownloadFile(info->m_ResourcePath, info->m_ResourceDownloadUrl, info->m_md5, success, failure, false);
  }
}

// Stores the two actions for the whole object, not per download: the latest call's pair serves the
// downloads already queued as well. StartBatch can rely on this because it passes the same pair
// for each file.
void BundleResourceDownloadMan::StartDownloadFile(const std::string& downloadPath, const std::string& downloadUri,
                                                  const std::string& tag, Success successAction, Failure errorAction,
                                                  bool IsVersionText) {
  if (!IsVersionText && starttime == 0) starttime = engine::Time::realtimeSinceStartup();
  m_SuccessAction = std::move(successAction);
  m_FailureAction = std::move(errorAction);
  if (IsVersionText) {
    // The version text is fetched alone: whatever was waiting or running is dropped and the byte
    // sum starts at zero.
    if (TzDownloader* downloader = m_TzDownloader.Get()) downloader->Reset();
    // Kept before the download is added, because OnDownloadStart recognises the version text by
    // this address and path when a restart has given it a new serial id.
    version_text_url_ = downloadUri;
    version_text_path_ = downloadPath;
    m_VesionSerialId = AddDownload(downloadPath, downloadUri, tag, true);
    return;
  }
  AddDownload(downloadPath, downloadUri, tag, false);
}

int32_t BundleResourceDownloadMan::AddDownload(const std::string& downloadPath, const std::string& downloadUri,
                                               const std::string& tag, bool IsVersionText) {
  TzDownloader* downloader = m_TzDownloader.Get();
  if (!downloader) {
    // Without a downloader nothing can start, and the caller would wait for
    // an answer that never comes: the failure is reported at once.
    if (m_FailureAction) {
      DownloadFailureArgs args;
      args.m_FullSavePath = downloadPath;
      args.m_FullUrl = downloadUri;
      args.m_HashMD5 = tag;
      args.m_errMsg = "no downloader";
      m_FailureAction(&args);
    }
    return -1;
  }
  // The version text goes without a digest check; resource files are checked against the tag.
  return downloader->AddDownload(downloadPath, downloadUri, tag, !IsVersionText);
}

bool BundleResourceDownloadMan::RemoveDownload(int32_t serialId) {
  TzDownloader* downloader = m_TzDownloader.Get();
  return downloader && downloader->RemoveDownload(serialId);
}

int32_t BundleResourceDownloadMan::RemoveAllDownloads() {
  TzDownloader* downloader = m_TzDownloader.Get();
  return downloader ? downloader->RemoveAllDownloads() : 0;
}

// Turns a save path into the name used by the manifest and the journal: with the source folder
// /data/res, /data/res/ui/a.bundle becomes ui/a.bundle. The loop ends because each pass shortens
// the name, and a path outside the folder keeps its full length.
std::string BundleResourceDownloadMan::RelativeName(const std::string& savePath) const {
  std::string name = nox::manifest::ForwardSlashes(savePath);
  const std::string prefix = FullPath(SourceFolder()) + "/";
  for (std::size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
  return name;
}

void BundleResourceDownloadMan::ReportProgress() {
  if (!m_currentPrecessAction) return;
  TzDownloader* downloader = m_TzDownloader.Get();
  // The downloader's sum includes the version text, which is no part of the update, so its size is
  // taken off: 5,000 bytes with a 200-byte version text report 4,800. The sum grows when a
  // download succeeds, not while it runs.
  const int64_t done = downloader ? static_cast<int64_t>(downloader->GetCurrentSumDownloadLength()) - m_VesionFileSize : 0;
  const auto speed = static_cast<int64_t>(GetCurrentDownloadSpeed());
  m_currentPrecessAction(done, m_VersionManager->GetRealDownloadSize(), speed);
}

void BundleResourceDownloadMan::OnDownloadStart(DownloadArgs* args) {
  // A restarted version text arrives with a new id, which is learned here so that the later events
  // still tell it from resource files.
  if (args && !version_text_url_.empty() && args->m_FullUrl == version_text_url_ &&
      args->m_FullSavePath == version_text_path_) {
    m_VesionSerialId = args->m_DownloadSerialId;
  }
  if (!args || args->m_DownloadSerialId == m_VesionSerialId) return;
  // The marker holds the expected digest. The start event comes before the downloader moves the
  // finished body into place, so the marker is there before the target changes, and
  // DeleteLocalResInfo can judge the file after a stop.
  if (!args->m_FullSavePath.empty() &&
      !Nox::FileUtils::WriteToFile(args->m_FullSavePath + kMarkerSuffix, args->m_HashMD5)) {
    engine::Console::Error("BundleResourceDownloadMan: cannot write the marker of " + args->m_FullSavePath);
  }
  // A retry or restart has the same address and finds its old record. Its length starts over, and
  // it is not counted as a further start.
  if (auto* record = m_NewUpdateLengthData.Find(args->m_FullUrl)) {
    (*record)->Length = static_cast<int64_t>(args->m_DownloadBytes);
    ReportProgress();
    return;
  }
  ++startnum;
  m_NewUpdateLengthData.TryAdd(args->m_FullUrl, std::make_shared<UpdateLengthData>(args->m_FullUrl));
}

void BundleResourceDownloadMan::OnDownloadUpdate(DownloadArgs* args) {
  // Only the record is brought up to date here; the report waits for Update, which limits how
  // often the callback runs.
  if (!args || args->m_DownloadSerialId == m_VesionSerialId) return;
  if (auto* record = m_NewUpdateLengthData.Find(args->m_FullUrl)) {
    (*record)->Length = static_cast<int64_t>(args->m_DownloadBytes);
  }
}

void BundleResourceDownloadMan::OnDownloadSuccess(DownloadArgs* args) {
  if (!args) return;
  ++Finishnum;
  const std::string name = RelativeName(args->m_FullSavePath);
  // A retry that worked wipes the file's failure history: a later failure starts with a full
  // budget, and GiveUp will not delete the good file.
  m_FailureDownloadInfo.erase(name);
  std::erase(m_failureFileList, args->m_FullSavePath);
  // Stays null for the version text and for an address that never raised a start here; neither
  // gets a journal line.
  auto* record = args->m_DownloadSerialId == m_VesionSerialId ? nullptr : m_NewUpdateLengthData.Find(args->m_FullUrl);
  // The journal line goes first: the marker says the file is in flux until
  // the journal records it, so a stop between the two loses nothing.
  if (record) m_VersionMd5Base->WriterBundleMd5Info(name + "\t" + args->m_HashMD5);
  const std::string marker = args->m_FullSavePath + kMarkerSuffix;
  std::error_code ec;
  if (!args->m_FullSavePath.empty() && fs::exists(marker, ec) && !fs::remove(marker, ec)) {
    engine::Console::Error("OnDownloadSuccess Delete .Download:" + ec.message());
  }
  if (args->m_DownloadSerialId == m_VesionSerialId) {
    // The action is copied before the call, because it may start another download and so replace
    // m_SuccessAction while it runs.
    Success action = m_SuccessAction;
    m_VesionFileSize = static_cast<int64_t>(args->m_DownloadBytes);
    if (action) action(args);
    return;
  }
  if (!record) return;
  (*record)->Length = static_cast<int64_t>(args->m_DownloadBytes);
  // Raised before the action runs, as the batch compares this count with its size to detect the
  // last file.
  ++m_UpdateSuccessCount;
  (*record)->IsCulMd5 = true;
  if (Success action = m_SuccessAction) action(args);
  ReportProgress();
}

// Retries a failed file until its budget is used up, then gives up the whole update. A failed
// version text is not retried: it goes straight to the failure action.
void BundleResourceDownloadMan::OnDownloadFailure(DownloadFailureArgs* args) {
  if (!args) return;
  ++errotnum;
  engine::Console::Warning("OnDownloadFailure -- >  " + args->m_errMsg + "   " + args->m_FullSavePath + "   " +
                           args->m_FullUrl);
  if (args->m_DownloadSerialId == m_VesionSerialId) {
    if (Failure action = m_FailureAction) action(args);
    return;
  }
  if (!m_NewUpdateLengthData.Find(args->m_FullUrl)) return;
  if (!args->m_FullSavePath.empty()) {
    const std::string name = RelativeName(args->m_FullSavePath);
    auto known = m_FailureDownloadInfo.find(name);
    // With a budget of 5, the first failure stores 5 and queues the file again, and the next five
    // lower it to 0 and queue it each time. The seventh failure finds 0 and gives up.
    if (known != m_FailureDownloadInfo.end() && known->second->m_MaxDownloadCount <= 0) {
      GiveUp(args, name);
      ReportProgress();
      return;
    }
    if (known != m_FailureDownloadInfo.end()) {
      --known->second->m_MaxDownloadCount;
    } else {
      VersionUpdateInfoPtr info;
      const auto current = m_VersionManager->GetCurrentDownloadModuleFileInfo();
      // Works on a copy, so that counting down does not use up the budget in the manager's own
      // entry.
      if (const VersionUpdateInfoPtr* entry = current.Find(name)) info = (*entry)->Copy();
      if (!info) {
        // A file outside the current modules: its budget is the check's.
        info = std::make_shared<VersionUpdateInfo>();
        info->m_ResourceName = name;
        info->m_MaxDownloadCount = m_VersionManager->MaxDownloadNum;
      }
      known = m_FailureDownloadInfo.emplace(name, std::move(info)).first;
      m_failureFileList.push_back(args->m_FullSavePath);
    }
    engine::Console::Warning("资源下载失败重新添加到下载队列里面 -- >path  : " + name + "count " +
                             std::to_string(known->second->m_MaxDownloadCount));
    // The retry keeps the digest setting of the failed download. The handler pointer is good for
    // the length of the event, so it is read here and not stored.
    const bool check = args->m_Handler ? args->m_Handler->m_CheckHashCode : true;
    if (TzDownloader* downloader = m_TzDownloader.Get()) {
      // When the folder cannot be prepared, this raises the failure event again before it returns.
      // That nested call may clear the failure map, so the iterator must not be used afterwards.
      downloader->AddDownload(args->m_FullSavePath, args->m_FullUrl, args->m_HashMD5, check);
    }
  }
  ReportProgress();
}

// Ends the update after one file has used up its retries. The failure action runs first; downloads
// it queues with the same downloader are dropped again by the removal that follows.
void BundleResourceDownloadMan::GiveUp(DownloadFailureArgs* args, const std::string& name) {
  engine::Console::Error("资源重复五次下载失败 ！！！Path -- 》" + name);
  if (Failure action = m_FailureAction) action(args);
  // The removal raises no events, so the other downloads do not come back here as failures of
  // their own.
  RemoveAllDownloads();
  // Files with an open failure are deleted, including an earlier copy at the same path. The
  // resource list is then made again, after the files are gone.
  for (const std::string& file : m_failureFileList) {
    std::error_code ec;
    if (fs::exists(file, ec) && !fs::remove(file, ec)) {
      engine::Console::Warning(engine::Format("OnDownloadFailure Delete Bundle File:{0}", ec.message()));
    }
  }
  m_FailureDownloadInfo.clear();
  m_failureFileList.clear();
  IsStartDownload = false;
  m_VersionManager->MakeLocalResourceListFile(nullptr);
}

// Answers with two empty values when all is well, otherwise with the first problem found. While
// this session has download records the answer is put off until Update sees them finished; a
// second call before that replaces the waiting callback.
void BundleResourceDownloadMan::CheckDownloadFile(Check callback) {
  if (!m_NewUpdateLengthData.empty()) {
    m_CheckDownloadAction = std::move(callback);
    m_IsStartCheckTaskFinished = true;
    return;
  }
  if (!callback) return;
  const auto set = m_VersionManager->GetCurrentDownloadModuleFileInfo();
  if (set.empty()) {
    callback(std::nullopt, std::nullopt);
    return;
  }
  // Reads the journal from disk before the comparison, since there are no records of this session
  // to go by.
  m_VersionMd5Base->ReaderBundleMd5Info();
  for (const auto& [name, info] : set) {
    const std::string path = SourceFolder() + "/" + name;
    if (!PathExists(path)) {
      callback(path, std::string("file can't find!!!"));
      return;
    }
    const std::string* md5 = m_VersionMd5Base->FindMd5(name);
    // A file without a journal line passes on its presence alone. One with a line needs equal
    // digests, and an empty digest on either side counts as a mismatch.
    if (!md5) continue;
    if (md5->empty() || info->m_md5.empty() || *md5 != info->m_md5) {
      callback(name, std::string("file hash can't match!!!"));
      return;
    }
  }
  callback(std::nullopt, std::nullopt);
}

// Without a host the routine is stepped to its end inside this call, so its frame waits do not
// wait and the finish callback can run before the caller goes on.
void BundleResourceDownloadMan::StartOnMain(engine::Routine routine) {
  if (engine::Behaviour* host = EnvHelper::MainBehaviour.Get()) {
    host->StartRoutine(std::move(routine));
    return;
  }
  engine::Console::Warning("BundleResourceDownloadMan: no main behaviour, the copy into place runs at once");
  while (routine.MoveNext()) {
  }
}

void BundleResourceDownloadMan::CopyToBase(const std::function<void(float)>&, Finish finish) {
  StartOnMain(CopyToBaseTask(std::move(finish)));
}

// Collects the journaled names and leaves the merge to a second routine a frame later. With no
// source folder or an empty journal there is nothing to merge, and finish is called right away.
engine::Routine BundleResourceDownloadMan::CopyToBaseTask(Finish finish) {
  if (!PathExists(FullPath(SourceFolder()))) {
    engine::Console::Warning("test StartCopyResToBaseTask");
    if (finish) finish();
    co_return;
  }
  m_VersionMd5Base->ReaderBundleMd5Info();
  if (m_VersionMd5Base->GetResFileVersionMd5Infos().empty()) {
    if (finish) finish();
    co_return;
  }
  std::vector<std::string> names;
  for (const auto& [name, info] : m_VersionMd5Base->GetResFileVersionMd5Infos()) {
    names.push_back(nox::manifest::ForwardSlashes(name));
  }
  // This object may be destroyed during the frame wait. The handle is tested before a member is
  // touched, and in that case finish is not called.
  const engine::Handle<BundleResourceDownloadMan> self(this);
  co_await engine::NextFrame{};
  if (!self.Get()) co_return;
  ReMakeVersion(std::move(names), std::move(finish));
}

void BundleResourceDownloadMan::ReMakeVersion(std::vector<std::string> tempDic, Finish finish) {
  StartOnMain(ReMakeVersionTask(std::move(tempDic), std::move(finish)));
}

// Merges finished downloads into the local manifest. An entry is taken from the server's manifest
// when the journal holds the same digest and the file is in place, so a file journaled for an
// older server version stays out.
engine::Routine BundleResourceDownloadMan::ReMakeVersionTask(std::vector<std::string> tempDic, Finish finish) {
  VersionManager& vm = *m_VersionManager;
  // Both manifests are held by shared pointers of their own, because they are still used after
  // vm.Clean().
  const std::shared_ptr<VersionBase> server = vm.m_ServerVersionBase;
  const std::shared_ptr<VersionBase> list = vm.m_localResourceBase;
  m_VersionMd5Base->ReaderBundleMd5Info();
  for (const std::string& name : tempDic) {
    const VersionUpdateInfo* entry = server ? server->Find(name) : nullptr;
    const std::string* md5 = m_VersionMd5Base->FindMd5(name);
    // A journaled file that is gone from the disk since (or still in flux)
    // is not part of what the device holds.
    if (entry && md5 && entry->m_md5 == *md5 && list && PathExists(SourceFolder() + "/" + name) &&
        !PathExists(SourceFolder() + "/" + name + kMarkerSuffix)) {
      list->Put(name, entry->Copy());
    }
  }
  vm.Clean();
  std::error_code ec;
  fs::remove(SourceFolder() + "/" + ResourceLoaderConfig::GetResourceListName(), ec);
  if (!list) {
    if (finish) finish();
  } else {
    if (server) {
      list->Version = server->Version;
      list->BranchVersion = server->BranchVersion;
    }
    // Written beside and renamed over the old manifest, so a crash leaves the old one.
    list->MakeVersion(SourceFolder() + "/" + ResourceLoaderConfig::VERSION_NAME);
    // The values are copied out so that the callback below captures no pointer to this object or
    // its manager.
    const int32_t major = list->Version, branch = list->BranchVersion;
    const std::string journal = m_VersionMd5Base->path();
    vm.MakeLocalResourceListFile([major, branch, journal, finish](bool) {
      engine::Console::Warning("-----------------------------");
      engine::Prefs::SetInt("ResVersion", major);
      engine::Prefs::SetInt("ResBranchVersion", branch);
      std::error_code remove_ec;
      // The journal goes last, after the manifest, the resource list and the saved version
      // numbers. A stop before this point leaves it on disk, and the merge can be done again from
      // it.
      fs::remove(journal, remove_ec);
      if (finish) finish();
    });
  }
  co_await engine::NextFrame{};
}

// Clears out downloaded files that the coming update cannot use. It relies on the need list, so
// the version check has to be done first.
void BundleResourceDownloadMan::InitCache(const std::optional<std::vector<std::string>>& dirNameList) {
  const std::string folder = SourceFolder();
  engine::Console::Warning("InitCache -- > " + folder);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  if (!GetIsNeedUpdate()) {
    engine::Console::Warning("IsNotNeedUpdate -->:" + folder);
    // With no update needed, the subfolders go with all they hold; files lying directly in the
    // folder stay.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      std::error_code sub;
      if (entry.is_directory(sub)) fs::remove_all(entry.path(), sub);
    }
    return;
  }
  const VersionBase::InfoMap need = m_VersionManager->GetNeedDownLoadFileLst();
  if (!dirNameList || need.empty()) return;
  for (const std::string& dir : *dirNameList) {
    // Files below this path may be deleted, so a name such as ../other must not lead out of the
    // source folder. One refused name ends the whole call.
    const auto safe = engine::SafeRelativePath(dir);
    if (!safe || safe->empty()) {
      engine::Console::Error("InitCache: refused the folder name '" + dir + "', it leaves " + folder);
      return;
    }
    const std::string path = folder + "/" + *safe;
    if (!PathExists(path)) return;
    engine::Console::Warning("IsNeedUpdate path -->:" + path);
    const auto files = FilesUnder(path);
    if (files.empty()) continue;
    m_VersionMd5Base->ReaderBundleMd5Info();
    for (const std::string& file : files) {
      std::string name = file;
      const std::string prefix = folder + "/";
      for (std::size_t at; (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
      const VersionUpdateInfoPtr* wanted = need.Find(name);
      // A file the update does not ask for is kept, and with an empty journal nothing is deleted,
      // since there is no digest to judge by.
      if (!wanted || m_VersionMd5Base->GetResFileVersionMd5Infos().empty()) continue;
      const std::string* md5 = m_VersionMd5Base->FindMd5(name);
      // A file already fetched in an earlier run with the digest now wanted stays. One that is
      // wanted but has no journal line, or a different digest, is deleted.
      if (md5 && !md5->empty() && !(*wanted)->m_md5.empty() && *md5 == (*wanted)->m_md5) continue;
      engine::Console::Warning("del -- file --- >" + file);
      std::error_code rm;
      fs::remove(file, rm);
    }
    // Works out the download sizes again, now that files of this folder may have been removed.
    m_VersionManager->CulDownloadFilesSize();
  }
}

// Settles downloads cut off by a stop of the program. The callback gets true when markers were
// found, even if their files all proved good, and false when the folder or the markers are
// missing.
void BundleResourceDownloadMan::DeleteLocalResInfo(const std::function<void(bool)>& callback) {
  auto sweep = [this] {
    const std::string folder = SourceFolder();
    if (!PathExists(folder)) return false;
    const auto now = [] { return std::to_string(engine::Time::realtimeSinceStartup()); };
    engine::Console::Warning("====CheckLocalResDirFile start===== " + now());
    std::vector<std::string> markers;
    for (const std::string& file : FilesUnder(folder)) {
      if (file.ends_with(kMarkerSuffix)) markers.push_back(file);
    }
    engine::Console::Warning("====CheckLocalResDirFile start1===== " + now());
    if (markers.empty()) return false;
    for (const std::string& marker : markers) {
      // Read before the marker is removed, as this is where the expected digest of the cut-off
      // download is kept.
      const std::string expected = ReadText(marker);
      std::error_code ec;
      fs::remove(marker, ec);
      // The 9 is the length of the marker suffix: ui/a.bundle.download has 20 characters, and the
      // first 11 give ui/a.bundle.
      const std::string target = marker.substr(0, marker.size() - 9);
      if (!PathExists(target)) continue;
      std::string actual;
      try {
        actual = DownloaderDef::GetMD5HashFromFile(target);
      } catch (const std::exception& e) {
        engine::Console::Warning(std::string("DeleteLocalResInfo: ") + e.what());
      }
      // A file that could not be digested leaves actual empty, so it differs from the recorded
      // digest and is deleted like a damaged one.
      if (actual != expected) fs::remove(target, ec);
    }
    engine::Console::Warning("====CheckLocalResDirFile end===== " + now());
    return true;
  };
  const bool result = sweep();
  if (callback) callback(result);
}

// Brings the session back to its state before a batch. m_ProgressAction is left alone, because
// CheckVersion sets it just before calling this and still needs it. With the records gone,
// CheckDownloadFile goes by the disk again.
void BundleResourceDownloadMan::OnClearResourceDownloadData() {
  m_UpdateSuccessCount = 0;
  m_CurrentUpdateDataLength = 0;
  m_CurUpdateCompressedLength = 0;
  m_SuccessAction = nullptr;
  m_FailureAction = nullptr;
  m_NewUpdateLengthData.Clear();
  m_currentPrecessAction = nullptr;
  m_FailureDownloadInfo.clear();
  m_failureFileList.clear();
  IsStartDownload = false;
}

// The lighter reset between batches: callbacks and failure budgets are kept.
void BundleResourceDownloadMan::OnClearUpdateData() {
  m_NewUpdateLengthData.Clear();
  m_UpdateSuccessCount = 0;
}

// Takes the named files off the disk and out of the local manifest, so that the two agree
// afterwards.
void BundleResourceDownloadMan::CleanLocalResData(const std::optional<std::vector<std::string>>& resNameLst) {
  if (!resNameLst || resNameLst->empty()) return;
  std::shared_ptr<VersionBase> local = m_VersionManager->m_LocalVersionBase;
  if (local) {
    local->Clear();
  } else {
    // With no local manifest in the manager, a temporary one is used for this call and is not
    // handed over to it.
    local = std::make_shared<VersionBase>();
  }
  const std::string path = SourceFolder() + "/" + ResourceLoaderConfig::VERSION_NAME;
  // The entries are read anew from disk, so that the rewrite below starts from what was last saved
  // there.
  if (PathExists(path)) local->Load(path, false);
  if (local->GetResCount() == 0) return;
  for (const std::string& name : *resNameLst) {
    // A refused name is skipped and the others are still handled, unlike in InitCache.
    const auto safe = engine::SafeRelativePath(name);
    if (!safe || safe->empty()) {
      engine::Console::Error("CleanLocalResData: refused the resource name '" + name + "', it leaves " + SourceFolder());
      continue;
    }
    const std::string file = SourceFolder() + "/" + name;
    // Both conditions must hold: a file the manifest does not know is not deleted, and an entry
    // whose file is missing is kept.
    if (!local->Find(name) || !PathExists(file)) continue;
    local->m_LocalResourceInfos.Erase(name);
    std::error_code ec;
    fs::remove(file, ec);
  }
  // Written once after the loop, with the entries that were not removed.
  local->MakeVersion(path);
}

// Empties the source folder but keeps the folder itself. An entry that cannot be deleted is
// logged, and the rest are still tried.
void BundleResourceDownloadMan::ClearPersistentData() {
  const std::string folder = SourceFolder();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code sub;
    fs::remove_all(entry.path(), sub);
    if (sub) engine::Console::Warning("ClearPersistentData: cannot delete " + entry.path().string() + ": " + sub.message());
  }
}

// The map turns duplicates away while the vector keeps the order of arrival: adding a, b and a
// again leaves a, b.
void BundleResourceDownloadMan::AddResourceBundleToPackMap(const std::string& bundleName) {
  if (bundleName.empty() || m_ResourcePackMap.contains(bundleName)) return;
  m_ResourcePackMap.emplace(bundleName, bundleName);
  m_ResourcePackOrder.push_back(bundleName);
}

// Writes the gathered names to the pack map, one to a line, then empties both containers so that
// the next gathering starts fresh. With no names gathered, the text written is empty.
void BundleResourceDownloadMan::LoadLocationPackMapFile() {
  std::string text;
  for (const std::string& name : m_ResourcePackOrder) text += name + "\n";
  Nox::FileUtils::WriteToFile(SourceFolder() + "/" + kPackMapName, text);
  m_ResourcePackMap.clear();
  m_ResourcePackOrder.clear();
}

// Does its work about every half second, so at 60 frames a second roughly one call in thirty gets
// past the time test. The progress report made here also drives the downloader's stall check.
void BundleResourceDownloadMan::Update() {
  time += engine::Time::deltaTime();
  if (time < 0.5f) return;
  time = 0;
  if (IsStartDownload) {
    ReportProgress();
    TzDownloader* downloader = m_TzDownloader.Get();
    engine::Console::Warning(engine::Format("[DownLoad]SFE: {0},{1},{2},{3},{4},{5}", startnum, Finishnum, errotnum,
                                            m_UpdateSuccessCount,
                                            downloader ? downloader->GetCurrentDownloadingTaskCount() : 0,
                                            downloader ? downloader->GetCurrentWaitingTaskCount() : 0));
  }
  if (!m_IsStartCheckTaskFinished) return;
  // One unfinished record puts the answer off to a later pass. If the records were cleared in the
  // meantime, the loop finds none and the check is answered as passed.
  for (const auto& [url, record] : m_NewUpdateLengthData) {
    if (!record->IsCulMd5) {
      engine::Console::Warning("[DnowLoad]IsCulMd5 = false:" + url);
      return;
    }
  }
  m_IsStartCheckTaskFinished = false;
  // Taken out of the member before the call, so the callback can ask for another check without
  // having its request overwritten. The member is set to null because a moved-from std::function
  // has no defined content.
  Check callback = std::move(m_CheckDownloadAction);
  m_CheckDownloadAction = nullptr;
  if (callback) callback(std::nullopt, std::nullopt);
}

// May be called before the destructor calls it again: the second time the handle is null and
// nothing more is done.
void BundleResourceDownloadMan::Shutdown() {
  TzDownloader* downloader = m_TzDownloader.Get();
  if (!downloader) {
    m_TzDownloader = nullptr;
    return;
  }
  downloader->RemoveAllDownloads();
  // The ids are valid only if the listeners were added. Clearing the flag afterwards lets
  // SetDownloadManager tell that none are attached.
  if (listening_) {
    downloader->OnDownloadStart.Remove(listener_ids_[0]);
    downloader->OnDownloadUpdate.Remove(listener_ids_[1]);
    downloader->OnDownloadSuccess.Remove(listener_ids_[2]);
    downloader->OnDownloadFailure.Remove(listener_ids_[3]);
    listening_ = false;
  }
  m_TzDownloader = nullptr;
}
