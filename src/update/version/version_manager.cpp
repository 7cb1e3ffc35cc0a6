/*
 * Works out which resource files the device must fetch to reach an asked version. CheckVersion
 * obtains the server's manifest, from a kept copy or by download, then has the local resource list
 * rebuilt from the files on disk, and SetDownloadInfo compares the two to fill the need lists and
 * sizes that the getters serve. The server manifest has to be loaded before the list is built,
 * because the scan copies matching entries out of it. The driver's journal and the ".download"
 * markers tell which files changed since the local manifest was written. A check that finds
 * nothing to fetch but an unfinished copy into place has the driver complete it before reporting
 * done.
 */
#include "update/version/version_manager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/config/env_helper.h"
#include "core/config/game_config_info.h"
#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "platform/object/behaviour.h"
#include "platform/prefs/prefs.h"
#include "platform/text/format.h"
#include "resources/config/resource_loader_config.h"
#include "resources/digest/md5_helper.h"
#include "update/driver/bundle_resource_download_man.h"
#include "update/manifest/manifest_text.h"

namespace fs = std::filesystem;

namespace GameEngine {
namespace {

using nox::manifest::FilesUnder;
using nox::manifest::PathExists;

constexpr const char* kVersionName = ResourceLoaderConfig::VERSION_NAME;
constexpr const char* kServerVersionName = ResourceLoaderConfig::SERVER_VERSION_NAME;

std::string Now() { return std::to_string(engine::Time::realtimeSinceStartup()); }

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 could be.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A fresh entry made from a file found on disk (not a copy of a server entry).
VersionUpdateInfoPtr NewEntry(const std::string& name, const std::string& md5, const VersionUpdateInfo& from,
                              int32_t loadType) {
  auto info = std::make_shared<VersionUpdateInfo>();
  info->m_ResourceName = name;
  info->m_md5 = md5;
  info->m_Length = from.m_Length;
  info->m_BranchVersion = from.m_BranchVersion;
  info->m_BranchPackage = from.m_BranchPackage;
  // The change hash is inherited, so the new entry compares as unchanged against a manifest with
  // that hash. Callers that find other bytes on disk overwrite it with the file's MD5.
  info->m_hashCode = from.m_hashCode;
  info->m_offset = from.m_offset;
  info->m_loadType = loadType;
  return info;
}

// For "a.bundle" the marker is "a.bundle.download" beside it; InFluxMd5 compares its text with the
// file's MD5.
constexpr const char* kMarkerSuffix = ".download";

// Returns the bytes untrimmed, so a marker with a trailing newline would not equal an MD5. A file
// that cannot be opened gives an empty string.
std::string ReadSmallText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Package 0 selects the whole map. The entries are shared with the source map, not copied, so a
// change made through the result shows in the source too.
VersionBase::InfoMap SubMap(const VersionBase::InfoMap& map, int32_t package) {
  VersionBase::InfoMap out;
  for (const auto& [name, info] : map) {
    if (package == 0 || info->m_BranchPackage == package) out.TryAdd(name, info);
  }
  return out;
}

}  // namespace

VersionManager::VersionManager(BundleResourceDownloadMan* driver) : driver_(driver) {
  // Gives every manifest pointer an object from construction on. CheckVersion runs it again, which
  // is when a ServerVersionDWURL or MaxDownloadNum set after construction reaches the manifests.
  InitVersionData();
  m_localVersionMd5Base = std::make_unique<VersionMd5Base>(ResourceLoaderConfig::LocalSrcPath() + "/");
}

std::string VersionManager::LocalSrc() const { return ResourceLoaderConfig::LocalSrcPath(); }

void VersionManager::Report(int32_t percent) const {
  if (m_ProgressAction) m_ProgressAction(percent);
}

// Null without a driver, so callers must test it. The records are read on each call, which makes
// this dearer than a plain getter; the scans therefore call it once, before their loop.
VersionMd5Base* VersionManager::Journal() {
  VersionMd5Base* journal = driver_ ? driver_->journal() : nullptr;
  if (journal) journal->ReaderBundleMd5Info();
  return journal;
}

// Replaces the manifests rather than emptying them, so pointers taken earlier no longer refer to
// the ones in use. The need lists and sizes are left as they were until the next SetDownloadInfo.
void VersionManager::InitVersionData() {
  m_LocalVersionBase = std::make_shared<VersionBase>();
  m_ServerVersionBase = std::make_shared<VersionBase>();
  m_localResourceBase = std::make_shared<VersionBase>();
  m_AppVersionBase = std::make_shared<VersionBase>();
  m_innerResourceBase = std::make_shared<VersionBase>();
  for (VersionBase* base : {m_LocalVersionBase.get(), m_ServerVersionBase.get()}) {
    base->ResourceRootPath = LocalSrc();
    base->UrlRootPath = ServerVersionDWURL;
    base->MaxDownLoadCount = MaxDownloadNum;
  }
  m_localVersionPath = LocalSrc() + "/" + kVersionName;
}

// localPath is joined to the list's file name as it stands in CheckGameVersion, so it must bring
// its own trailing slash. It also names the folder that CheckBigVersionUpdate empties; with an
// empty path nothing is deleted there.
void VersionManager::SetVersionPath(const std::string& innerPath, const std::string& localPath) {
  InnerResorucePath = innerPath;
  LocalResourcePath = localPath;
}

// The return value does not say whether an update is needed. False means only that the version
// text had two fields that are not both numbers, and then neither callback runs. Otherwise the
// result comes through a callback, which may run before this returns, for instance when the kept
// manifest is good and no frames are needed for hashing.
bool VersionManager::CheckVersion(Done onCheckComplete, const std::string& serverVersion, Fail failCallback,
                                  Progress progressCallback) {
  m_ProgressAction = std::move(progressCallback);
  InitVersionData();
  // Test mode asks the server for nothing: SetDownloadInfo forces the update flag to false, and
  // the list is still made from the disk.
  if (ResourceLoaderConfig::EnableTestMode()) {
    Report(60);
    SetDownloadInfo();
    Report(80);
    MakeLocalResourceListFile([this, onCheckComplete](bool) {
      Report(100);
      if (onCheckComplete) onCheckComplete();
    });
    return true;
  }
  engine::Console::Warning("+++++++++CheckVersion Begin ServerVersion+++++++++: " + serverVersion);
  engine::Console::Warning(engine::Format("+++++++++CheckVersion Begin Time+++++++++: {0}", Now()));
  CheckBigVersionUpdate(serverVersion);
  Report(40);
  engine::Console::Warning(engine::Format("+++++++++CheckVersion Begin Time1+++++++++: {0}", Now()));
  engine::Console::Warning("local file path fileInfo path  == > " + m_localVersionPath + "time: " + Now());
  // Tested after CheckBigVersionUpdate, which may just have deleted this file; testing earlier
  // would send the check down the path for an existing local manifest.
  const bool localExisted = PathExists(m_localVersionPath);
  m_localServerVersionPath = LocalSrc() + "/" + kServerVersionName;
  Report(50);
  const auto parts = nox::manifest::SplitFields(serverVersion, '.');
  // "3.7" gives major 3 and branch 7. A text with another number of fields, such as "3" or
  // "3.7.1", ends the check without a fetch; the server manifest is still the empty one from
  // InitVersionData, so no file is listed as needed.
  if (parts.size() != 2) {
    Complete(onCheckComplete);
    return true;
  }
  const auto major = nox::manifest::ParseInt32(parts[0]);
  const auto branch = nox::manifest::ParseInt32(parts[1]);
  if (!major || !branch) {
    engine::Console::Error("VersionManager: the version text '" + serverVersion + "' is not two numbers");
    return false;
  }
  engine::Console::Warning(engine::Format("+++++++++CheckVersion Begin Time2+++++++++: {0}", Now()));
  // The folder comes from CurrentVersionDir, not from serverVersion, so both must be set to the
  // same version: a manifest of another version found there is refused in the callback below.
  // There is no separator after ServerVersionDWURL, which must end in its own slash.
  const std::string url = ServerVersionDWURL + CurrentVersionDir + "/" + kVersionName;
  engine::Console::Warning("server file path fileInfo path  == > " + m_localServerVersionPath + "time: " + Now());
  const int32_t V = *major, B = *branch;
  // Only a complete copy of the asked version is trusted; anything else (cut
  // short by an earlier fetch, another version) is fetched again.
  const bool kept = m_ServerVersionBase->Load(m_localServerVersionPath, false) && m_ServerVersionBase->read_whole();
  if (!kept || m_ServerVersionBase->Version == 0 || m_ServerVersionBase->Version != V ||
      m_ServerVersionBase->BranchVersion != B) {
    OnLocalVersionByServerDownload(
        url, m_localServerVersionPath,
        [this, localExisted, V, B, onCheckComplete, url, failCallback](const std::string&) {
          // A fetched manifest that does not read whole as the version asked
          // for must fail the check (going on would report "up to date"), and
          // is not kept for the next check to trust.
          const bool loaded = m_ServerVersionBase->Load(m_localServerVersionPath, false);
          if (!loaded || !m_ServerVersionBase->read_whole() || m_ServerVersionBase->Version != V ||
              m_ServerVersionBase->BranchVersion != B) {
            // "Incomplete" is reported only when a version number could be read; a file that
            // yields version 0 gets the "is not version" text instead.
            const std::string error = loaded && !m_ServerVersionBase->read_whole() && m_ServerVersionBase->Version != 0
                                          ? std::string("the server's manifest is incomplete")
                                          : engine::Format("the server's manifest is not version {0}.{1}", V, B);
            engine::Console::Error("VersionManager: " + url + ": " + error);
            std::error_code ec;
            fs::remove(m_localServerVersionPath, ec);
            // Drops what was read of the refused manifest, so that later comparisons do not list
            // files from it.
            m_ServerVersionBase->Clear();
            if (failCallback) failCallback(url + "\n" + error);
            return;
          }
          ContinueWithLocal(localExisted, V, B, onCheckComplete);
        },
        failCallback, true);
    return true;
  }
  engine::Console::Warning(engine::Format("+++++++++CheckVersion Begin Time3+++++++++: {0}", Now()));
  ContinueWithLocal(localExisted, V, B, onCheckComplete);
  return true;
}

// Deletes every file under LocalResourcePath when the device's major version is lower than the
// asked one. A local 2.9 against "3.0" is wiped; 3.1 against "3.4" is not, since the branch is not
// looked at, and neither is a local 4.0 against "3.0". Without a local manifest there is nothing
// to compare and nothing is deleted. A file that cannot be removed is logged and the loop goes on.
void VersionManager::CheckBigVersionUpdate(const std::string& serverVersion) {
  engine::Console::Warning("CheckBigVersionUpdate:检查当前是否为大版本更新");
  engine::Console::Warning("local file path fileInfo path  == > " + m_localVersionPath + "time: " + Now());
  if (!PathExists(m_localVersionPath)) return;
  m_LocalVersionBase->Load(m_localVersionPath, false);
  const auto parts = nox::manifest::SplitFields(serverVersion, '.');
  if (parts.size() != 2) return;
  const auto major = nox::manifest::ParseInt32(parts[0]);
  if (!major || m_LocalVersionBase->Version >= *major) return;
  engine::Console::Warning("CheckBigVersionUpdate:开始进入大版本更新");
  if (LocalResourcePath.empty()) return;
  for (const std::string& file : FilesUnder(LocalResourcePath)) {
    std::error_code ec;
    if (fs::remove(file, ec)) {
      engine::Console::Log("Deleted file: " + file);
    } else {
      engine::Console::Error("An error occurred while deleting file " + file + ": " + ec.message());
    }
  }
}

// Runs once the server manifest is known to be the asked version. With no local manifest, or one
// of another version, the resource list is rebuilt before the comparison. With the same version
// the existing list is used as it is, unless traces of an interrupted copy are found.
void VersionManager::ContinueWithLocal(bool localExisted, int32_t major, int32_t branch, const Done& done) {
  if (!localExisted) {
    engine::Console::Warning("local version file no exist !! path : " + m_localVersionPath);
    LoadAndGenerateLocalResourceList(done);
    return;
  }
  engine::Console::Warning("read local version file m_localVersionPath=====>" + m_localVersionPath);
  m_LocalVersionBase->Load(m_localVersionPath, false);
  Report(60);
  if (m_LocalVersionBase->Version == major && m_LocalVersionBase->BranchVersion == branch) {
    // A copy into place that stopped after the new local manifest was written
    // left the journal, or no resource list: the list is made again from the
    // disk before the decision, and the copy completed.
    VersionMd5Base* journal = Journal();
    const bool interrupted = (journal && !journal->GetResFileVersionMd5Infos().empty()) ||
                             !PathExists(LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName());
    if (interrupted) {
      MakeLocalResourceListFile([this, done](bool) { CompleteAndRecord(done); });
      return;
    }
    Complete(done);
    return;
  }
  // These record the version the device had before this update, taken from the local manifest, not
  // the version being checked for.
  engine::Prefs::SetInt("ResVersion", m_LocalVersionBase->Version);
  engine::Prefs::SetInt("ResBranchVersion", m_LocalVersionBase->BranchVersion);
  LoadAndGenerateLocalResourceList(done);
}

void VersionManager::Complete(const Done& done) { CompleteAndRecord(done); }

// Lets a recently installed package seed the resource list. If the shipped manifest has entries
// and its major is at least the server's, it is written out as the list under the server's version
// number: shipped 3.2 against server 3.7 is saved as 3.7. The entries keep their shipped hashes,
// so files changed since then still come out as needed. Otherwise a list already on disk stays and
// is used.
void VersionManager::LoadAndGenerateLocalResourceList(const Done& done) {
  Report(60);
  const std::string appPath = ResourceLoaderConfig::StreamingSrcPath() + "/" + kVersionName;
  engine::Console::Warning("<<== 内置包version文件位置 ==>>" + appPath);
  VersionBase app;
  app.Load(appPath, true);
  if (app.GetResCount() >= 1 && app.Version >= m_ServerVersionBase->Version) {
    app.Version = m_ServerVersionBase->Version;
    app.BranchVersion = m_ServerVersionBase->BranchVersion;
    app.MakeVersion(LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName());
    engine::Console::Warning("<<== 内置包读取version文件生成 ResourceList.txt ==>");
  }
  MakeLocalResourceListFile([this, done](bool) { CompleteAndRecord(done); });
}

void VersionManager::OnLocalVersionByServerDownload(const std::string& url, const std::string& localPath,
                                                    std::function<void(std::string)> action, Fail failCallback,
                                                    bool IsVersionText) {
  // Takes copies of the URL and the callback because the download may end after this function has
  // returned. The caller receives the URL, a line break and then the error text.
  auto fail = [url, failCallback](const std::string& error) {
    engine::Console::Error("error msg : " + error);
    if (failCallback) failCallback(url + "\n" + error);
  };
  if (!driver_) {
    fail("no update driver to download with");
    return;
  }
  driver_->StartDownloadFile(
      localPath, url, "-1",
      [action](DownloadArgs* args) {
        // A null argument is only logged: neither action nor failCallback runs, so the caller
        // hears nothing.
        if (!args) {
          engine::Console::Warning("OnLocalVersionByServerDownload callback nulll   ");
          return;
        }
        if (action) action(args->m_FullSavePath);
      },
      [fail](DownloadFailureArgs* args) { fail(args ? args->m_errMsg : std::string()); }, IsVersionText);
}

// Returns the MD5 of what the file holds if a download touched it since the local manifest was
// written, and nullopt if the manifest can still speak for it. The marker is tested before the
// journal, because a newer download over a journaled file makes the journal's MD5 out of date. If
// the bytes do not match the marker, the marker stays and the next scan hashes the file again.
std::optional<std::string> VersionManager::InFluxMd5(const std::string& file, const std::string& name,
                                                     VersionMd5Base* journal) {
  const std::string marker = file + kMarkerSuffix;
  if (PathExists(marker)) {
    // A download of this file began and was not recorded: what is on disk is
    // the old file or the new one; only its bytes can tell.
    const std::string actual = Lower(AssetManager::MD5Helper::ComputeFileMD5(file));
    if (journal && !actual.empty() && actual == ReadSmallText(marker)) {
      // It is the verified download: record it, as its success would have.
      journal->WriterBundleMd5Info(name + "\t" + actual);
      journal->ReaderBundleMd5Info();
      // The marker goes last: if the process stops before this, the next scan finds it again and
      // repeats the recording, so the finished download is not forgotten.
      std::error_code ec;
      fs::remove(marker, ec);
    }
    return actual;
  }
  if (const std::string* md5 = journal ? journal->FindMd5(name) : nullptr) return *md5;
  return std::nullopt;
}

// Must run after SetDownloadInfo, since an empty need list is what shows that the device has
// everything. It is true only with a whole server manifest that is also the version named by
// CurrentVersionDir.
bool VersionManager::NeedsRecording() {
  if (!driver_ || !m_ServerVersionBase || !m_ServerVersionBase->read_whole() || !m_NeedDownLoadFileDic.empty()) {
    return false;
  }
  const std::string current = std::to_string(m_ServerVersionBase->Version) + "." +
                              std::to_string(m_ServerVersionBase->BranchVersion);
  // Compared as text: version 3 and branch 7 give "3.7", so a folder named "3.07" would not match.
  if (current != CurrentVersionDir) return false;
  VersionMd5Base* journal = Journal();
  if (journal && !journal->GetResFileVersionMd5Infos().empty()) return true;
  // Nothing to fetch, yet the local manifest names an older version than the
  // one the device now matches (or none: the swap never ran). A device ahead
  // of the server keeps its own.
  VersionBase local;
  if (PathExists(m_localVersionPath)) local.Load(m_localVersionPath, false);
  // Pairs compare the major first and the branch only on a tie: 3.9 is below 4.0, while 4.1 is
  // not.
  return std::pair(local.Version, local.BranchVersion) <
         std::pair(m_ServerVersionBase->Version, m_ServerVersionBase->BranchVersion);
}

// The common end of a check, with or without a rebuilt list. SetDownloadInfo comes first because
// NeedsRecording reads the need list it fills.
void VersionManager::CompleteAndRecord(const Done& done) {
  Report(70);
  SetDownloadInfo();
  if (NeedsRecording()) {
    // Everything of the asked version is on the device but the copy into
    // place did not run or did not end (the process stopped on the way): it
    // is completed now, so the local manifest says what the device holds.
    engine::Console::Warning("VersionManager: recording version " + CurrentVersionDir + " as the one on the device");
    std::vector<std::string> names;
    if (VersionMd5Base* journal = Journal()) {
      for (const auto& [name, info] : journal->GetResFileVersionMd5Infos()) names.push_back(name);
    }
    // The names may be empty when only the local manifest is behind. Reporting 100 and calling
    // done are left to the callback, and the comparison is repeated there so the caller does not
    // read figures from before the copy.
    driver_->ReMakeVersion(std::move(names), [this, done] {
      SetDownloadInfo();
      Report(100);
      if (done) done();
    });
    return;
  }
  Report(100);
  if (done) done();
}

// Turns a path on disk into the key form of the manifests: with a source folder "/data/src",
// "/data/src/nox/a.bundle" becomes "nox/a.bundle". A path without the prefix comes back with only
// its slashes changed.
std::string VersionManager::RelativeName(const std::string& file) const {
  std::string name = nox::manifest::ForwardSlashes(file);
  const std::string prefix = LocalSrc() + "/";
  for (std::size_t at; !prefix.empty() && (at = name.find(prefix)) != std::string::npos;) name.erase(at, prefix.size());
  return name;
}

// Starts from the saved list, or from the shipped manifest if there is none, and lets the scan
// replace entries for the files it finds. Entries without a file on disk stay, so resources
// present only in the install package remain listed. The callback may come some frames later, when
// the files have to be hashed.
void VersionManager::MakeLocalResourceListFile(Finished finishedCallBack) {
  if (!m_localResourceBase) m_localResourceBase = std::make_shared<VersionBase>();
  m_localResourceBase->Clear();
  const std::string listPath = LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName();
  if (PathExists(listPath)) {
    m_localResourceBase->Load(listPath, false);
  } else {
    m_localResourceBase->Load(ResourceLoaderConfig::StreamingSrcPath() + "/" + kVersionName, true);
  }
  if (!m_LocalVersionBase) m_LocalVersionBase = std::make_shared<VersionBase>();
  m_LocalVersionBase->Clear();
  if (PathExists(m_localVersionPath)) m_LocalVersionBase->Load(m_localVersionPath, false);
  DirAfterTask(finishedCallBack);
}

void VersionManager::DirAfterTask(const Finished& finished) {
  std::vector<std::string> names{"platform_client", "nox", "updater"};
  auto games = GameConfigInfo::Instance();
  for (int32_t id : games->GetLstGameId()) {
    if (id > 0) names.push_back(games->GetGameNameByGameId(id));
  }
  // The folders the manifests list are scanned too (the shared bundles in
  // "common/", say): a verified file outside the fixed folders would
  // otherwise never reach the list and be fetched again at every start.
  for (const VersionBase* manifest : {m_ServerVersionBase.get(), m_LocalVersionBase.get(), m_localResourceBase.get()}) {
    if (!manifest) continue;
    for (const auto& [name, info] : manifest->GetVersionUpdateInfos()) {
      // "common/ui.bundle" yields the folder "common". Names without a folder, or starting with a
      // slash, add nothing to scan.
      const std::size_t slash = name.find('/');
      if (slash == std::string::npos || slash == 0) continue;
      std::string top = name.substr(0, slash);
      if (std::find(names.begin(), names.end(), top) == names.end()) names.push_back(std::move(top));
    }
  }
  std::vector<std::string> files;
  for (const std::string& name : names) {
    const std::string folder = LocalSrc() + "/" + name;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) continue;
    for (std::string& file : FilesUnder(folder)) files.push_back(std::move(file));
  }
  engine::Console::Warning(engine::Format("LoadAfterTask localResourceCount {0}", m_localResourceBase->GetResCount()));
  // A local manifest with entries allows the quick pass, which hashes only files with a marker and
  // finishes within this call. Without one, each file's content has to be identified, so that work
  // is spread over frames.
  if (m_LocalVersionBase->GetResCount() >= 1) {
    engine::Console::Warning("DirAfterTask 本地Version.txt存在：");
    CheckVersionFileMakeTask(files, finished);
    return;
  }
  engine::Console::Warning("DirAfterTask 本地Version.txt不存在：");
  engine::Behaviour* host = EnvHelper::MainBehaviour.Get();
  engine::Routine routine = CheckVersionFileMd5(std::move(files), finished);
  if (host) {
    host->StartRoutine(std::move(routine));
    return;
  }
  // Without a main behaviour the slices run back to back.
  while (routine.MoveNext()) {
  }
}

namespace {
// Keeps the manifests themselves out of the resource list. The test is on the end of the path, so
// it applies in every folder.
bool IsManifestFile(const std::string& file) {
  return file.ends_with(ResourceLoaderConfig::GetResourceListName()) || file.ends_with(kVersionName) ||
         file.ends_with(kServerVersionName);
}
}  // namespace

// Rebuilds the list mostly on the local manifest's word. A file it knows that is not in flux, or
// whose bytes still match, takes its local entry. A changed file is listed by its actual MD5 and
// compared with the server's entry. A file that is neither in flux nor in the local manifest is
// passed over, leaving whatever the loaded list said about it.
void VersionManager::CheckVersionFileMakeTask(const std::vector<std::string>& files, const Finished& finished) {
  engine::Console::Warning(
      engine::Format("CheckVersionFileMakeTask localResourceCount1 = > {0}", m_localResourceBase->GetResCount()));
  VersionMd5Base* journal = Journal();
  int64_t total = 0;
  for (const std::string& file : files) {
    if (IsManifestFile(file) || file.find("/ResCache") != std::string::npos) continue;
    const std::string name = RelativeName(file);
    const VersionUpdateInfo* local = m_LocalVersionBase->Find(name);
    // The local manifest speaks for a file only while no download of it is in
    // flux (journaled or begun): such a file is taken for what it holds.
    const std::optional<std::string> flux = InFluxMd5(file, name, journal);
    if (local && (!flux || *flux == local->m_md5)) {
      m_localResourceBase->Put(name, NewEntry(name, local->m_md5, *local, 1));
      total += local->m_Length;
      continue;
    }
    const std::string* md5 = flux ? &*flux : nullptr;
    const VersionUpdateInfo* server = m_ServerVersionBase ? m_ServerVersionBase->Find(name) : nullptr;
    if (md5 && !server && local) {
      // Changed on disk and no longer published: listed as what it holds.
      auto info = NewEntry(name, *md5, *local, 1);
      info->m_hashCode = *md5;
      m_localResourceBase->Put(name, std::move(info));
      total += local->m_Length;
      continue;
    }
    if (!md5 || !server) continue;
    // The server's own entry is copied, change hash included, so CulDownloadFilesInfo sees the
    // file as present and does not fetch it again.
    if (*md5 == server->m_md5) {
      engine::Console::Warning("根据下载的缓存文件更新ResourceList文件和服务器列表文件一致:" + name);
      m_localResourceBase->Put(name, server->Copy());
    } else {
      engine::Console::Warning("根据下载的缓存文件更新ResourceList文件和服务器列表文件不一致:" + name);
      auto info = NewEntry(name, *md5, *server, 1);
      // With the file's own MD5 as its change hash, the entry does not pass for the server's
      // content and the file is fetched. The branch is set one lower to mark it as older: a server
      // entry of branch 7 is listed here as 6.
      info->m_hashCode = *md5;
      info->m_BranchVersion = server->m_BranchVersion - 1;
      m_localResourceBase->Put(name, std::move(info));
    }
    total += server->m_Length;
  }
  const int32_t count = m_localResourceBase->GetResCount();
  if (!files.empty()) engine::Console::Warning(engine::Format("CheckVersionFileMakeTask localResourceCount2 = > {0}", count));
  engine::Console::Warning(engine::Format("CheckVersionFileMakeTask localResourceCount3 = > {0}", count));
  // The list takes the local manifest's version, not the server's, so CheckGameVersion can still
  // see that the device is behind.
  m_localResourceBase->Version = m_LocalVersionBase->Version;
  m_localResourceBase->BranchVersion = m_LocalVersionBase->BranchVersion;
  m_localResourceBase->TotalSize = total;
  // Saving is part of the result, not just a cache: CheckGameVersion loads the list from this path
  // again before comparing.
  m_localResourceBase->MakeVersion(LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName());
  engine::Console::Warning(engine::Format(
      "CheckVersionFileMakeTask 生成本地ResourceList文件 完成m_localResourceBase -- > Count{0}", count));
  if (finished) finished(true);
}

// Identifies each file by its MD5, a slice per frame, for a device whose local manifest has no
// entries. The parameters are taken by value because the routine goes on after its caller has
// returned, when references would dangle.
engine::Routine VersionManager::CheckVersionFileMd5(std::vector<std::string> files, Finished finished) {
  engine::Console::Warning("CheckVersionFileMd5:->fileInfo Length" + std::to_string(files.size()));
  // Sets the slice size so that the number of frames stays bounded for large sets. 600 files give
  // a step of 4, and a frame then passes at files 6, 12, 18 and so on; below 150 files the step is
  // 0 and a frame passes at every second file.
  const std::size_t step = files.size() / 150;
  int64_t total = 0;
  VersionMd5Base* journal = Journal();
  std::size_t c = 0;
  // The manager goes with its driver; a routine outliving it stops.
  const engine::Handle<VersionManager> self(this);
  for (const std::string& file : files) {
    if (c > step) {
      co_await engine::NextFrame{};
      if (!self.Get()) co_return;
      c = 0;
    } else {
      ++c;
    }
    if (IsManifestFile(file) || file.find("/ResCache") != std::string::npos ||
        file.find("/downloadTemp") != std::string::npos || file.find("/fileDownloadTemp") != std::string::npos) {
      continue;
    }
    const std::string name = RelativeName(file);
    const std::optional<std::string> flux = InFluxMd5(file, name, journal);
    const std::string md5 = flux ? *flux : Lower(AssetManager::MD5Helper::ComputeFileMD5(file));
    const VersionUpdateInfo* server = m_ServerVersionBase ? m_ServerVersionBase->Find(name) : nullptr;
    // The server is asked first: a file already holding the new content takes the server's entry
    // even if the list still describes the old one. A file known to neither the server by content
    // nor the list by name is left out.
    if (server && server->m_md5 == md5) {
      m_localResourceBase->Put(name, server->Copy());
      total += server->m_Length;
    } else if (const VersionUpdateInfo* listed = m_localResourceBase->Find(name)) {
      // Read before Put, which replaces the entry that listed points to.
      const int64_t length = listed->m_Length;
      auto info = NewEntry(name, md5, *listed, 0);
      // A file whose bytes differ from the list's keeps no claim to the list's
      // change hash: it would read as unchanged against a server that goes
      // back to that content, and the stale file would stay for good.
      if (md5 != listed->m_md5) info->m_hashCode = md5;
      m_localResourceBase->Put(name, std::move(info));
      total += length;
    }
  }
  co_await engine::NextFrame{};
  if (!self.Get()) co_return;
  // Clear() may have dropped the local manifest while the routine waited for a frame, hence the
  // null test here and the one on the server manifest in the loop.
  m_localResourceBase->Version = m_LocalVersionBase ? m_LocalVersionBase->Version : 0;
  m_localResourceBase->BranchVersion = m_LocalVersionBase ? m_LocalVersionBase->BranchVersion : 0;
  m_localResourceBase->TotalSize = total;
  m_localResourceBase->MakeVersion(LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName());
  engine::Console::Warning(
      engine::Format("CheckVersionFileMd5 local not exist version文件 生成本地ResourceList文件 完成m_localResourceBase -- > Count {0}",
                     m_localResourceBase->GetResCount()));
  if (finished) finished(true);
}

// The order matters: CheckGameVersion may reload or empty the local list, CulDownloadFilesInfo
// compares that list file by file, and the size is summed from what it found. A version difference
// alone does not ask for an update; with nothing to fetch the flag goes back to false. If either
// manifest is gone, the need lists are left as they are.
void VersionManager::SetDownloadInfo() {
  engine::Console::Warning("VersionManager SetDownloadInfo:");
  if (ResourceLoaderConfig::EnableTestMode()) {
    m_IsNeedUpdate = false;
  } else if (m_localResourceBase && m_ServerVersionBase) {
    m_IsNeedUpdate = CheckGameVersion();
  }
  if (m_localResourceBase && m_ServerVersionBase) {
    CulDownloadFilesInfo();
    if (m_NeedDownLoadFileDic.empty()) m_IsNeedUpdate = false;
  }
  CulDownloadFilesSize();
}

// Goes from cheap tests to dear ones. A different major means an update in either direction, while
// a list with a higher branch than the server, 3.8 against 3.7, does not. Then the entry count,
// the total size and finally the change hashes decide.
bool VersionManager::CheckGameVersion() {
  const std::string listPath = LocalSrc() + "/" + ResourceLoaderConfig::GetResourceListName();
  if (PathExists(listPath)) m_localResourceBase->Load(listPath, false);
  engine::Console::Warning(
      engine::Format("savePath {0}  m_localResourceBase   {1}", listPath, m_localResourceBase->GetResCount()));
  // A reference, not a copy, so the tests below see the list as reloaded or emptied by the calls
  // in between.
  const VersionBase& list = *m_localResourceBase;
  const VersionBase& server = *m_ServerVersionBase;
  if (list.Version != server.Version) return true;
  if (list.BranchVersion > server.BranchVersion) return false;
  if (LocalResourcePath.empty()) {
    m_localResourceBase->Clear();
  } else {
    m_localResourceBase->Load(LocalResourcePath + ResourceLoaderConfig::GetResourceListName(), false);
  }
  if (list.GetResCount() != server.GetResCount()) return true;
  if (list.TotalSize != server.TotalSize) return true;
  for (const auto& [name, info] : list.GetVersionUpdateInfos()) {
    const VersionUpdateInfo* other = server.Find(name);
    // A name the server lacks is ignored here; only a differing hash for a shared name counts.
    if (other && other->m_hashCode != info->m_hashCode) return true;
  }
  return false;
}

// Walks the server's manifest, so a file that only the device has is not listed. A file is needed
// if the local list lacks it or has another change hash; versions, lengths and MD5s play no part.
void VersionManager::CulDownloadFilesInfo() {
  if (!m_localResourceBase || !m_ServerVersionBase) return;
  m_NeedDownLoadFileDic.Clear();
  m_NeedDownLoadAllFileDic.Clear();
  engine::Console::Warning(engine::Format("VersionManager CulDownloadFilesInfo resourceListInfoDic count {0}",
                                          m_localResourceBase->GetResCount()) +
                           engine::Format("|serverVersionInfoDic count {0}", m_ServerVersionBase->GetResCount()));
  for (const auto& [name, info] : m_ServerVersionBase->GetVersionUpdateInfos()) {
    if (name.ends_with("filelist.txt")) continue;
    const VersionUpdateInfo* have = m_localResourceBase->Find(name);
    if (have && have->m_hashCode == info->m_hashCode) continue;
    m_NeedDownLoadFileDic.TryAdd(name, info);
  }
  // The second dictionary holds copies, so it still has the full list when entries are taken out
  // of the first. The two getters below fall back on it.
  for (const auto& [name, info] : m_NeedDownLoadFileDic) m_NeedDownLoadAllFileDic.TryAdd(name, info->Copy());
}

// Sums the lengths for the packages in CurrentDownloadModule. A 0 anywhere in it means all
// packages; {1, 3} counts only files of packages 1 and 3, and an empty selection gives 0. A
// package listed twice is counted twice.
void VersionManager::CulDownloadFilesSize() {
  m_ResourceAllSize = 0;
  if (m_NeedDownLoadFileDic.empty()) return;
  const bool all = std::find(CurrentDownloadModule.begin(), CurrentDownloadModule.end(), 0) != CurrentDownloadModule.end();
  for (const auto& [name, info] : m_NeedDownLoadFileDic) {
    if (all) {
      m_ResourceAllSize += info->m_Length;
      continue;
    }
    for (int32_t module : CurrentDownloadModule) {
      if (module == info->m_BranchPackage) m_ResourceAllSize += info->m_Length;
    }
  }
}

// Index 0 stands for all packages. When the first dictionary has nothing for the package, the full
// list is used, less the files the journal already records as downloaded; without a journal none
// are left out.
VersionManager::InfoMap VersionManager::GetNeedDownLoadFileLstBySubIndex(int32_t subIndex) {
  InfoMap out = SubMap(m_NeedDownLoadFileDic, subIndex);
  if (!out.empty()) return out;
  const InfoMap all = SubMap(m_NeedDownLoadAllFileDic, subIndex);
  if (all.empty()) return out;
  VersionMd5Base* journal = Journal();
  for (const auto& [name, info] : all) {
    if (!journal || !journal->FindMd5(name)) out.TryAdd(name, info->Copy());
  }
  return out;
}

// Here 0 is an ordinary package number, unlike in CulDownloadFilesSize. As a side effect
// m_RealCurrentSize becomes the summed length of the entries returned, 0 if there are none, so
// this has to be called before that size is read.
VersionManager::InfoMap VersionManager::GetCurrentDownloadModuleFileInfo() {
  engine::Console::Warning("VersionManager GetCurrentDownloadModuleFileInfo");
  auto select = [this](const InfoMap& map) {
    InfoMap out;
    for (const auto& [name, info] : map) {
      if (std::find(CurrentDownloadModule.begin(), CurrentDownloadModule.end(), info->m_BranchPackage) !=
          CurrentDownloadModule.end()) {
        out.TryAdd(name, info->Copy());
      }
    }
    return out;
  };
  InfoMap current = select(m_NeedDownLoadFileDic);
  m_RealCurrentSize = 0;
  for (const auto& [name, info] : current) m_RealCurrentSize += info->m_Length;
  if (!current.empty()) return current;
  const InfoMap all = select(m_NeedDownLoadAllFileDic);
  if (all.empty()) return current;
  VersionMd5Base* journal = Journal();
  int64_t size = 0;
  for (const auto& [name, info] : all) {
    if (journal && journal->FindMd5(name)) continue;
    current.TryAdd(name, info);
    size += info->m_Length;
  }
  if (!current.empty()) m_RealCurrentSize = size;
  return current;
}

// Returns -1 when the resource is unknown. The local manifest is consulted only while the resource
// list is empty; a name missing from a filled list is not looked up elsewhere. The manifest is
// created and loaded on demand because Clear() may have dropped it.
int32_t VersionManager::GetLoadType(const std::string& resourcePath) {
  if (!m_localResourceBase) return -1;
  if (m_localResourceBase->GetResCount() == 0) {
    if (!m_LocalVersionBase) m_LocalVersionBase = std::make_shared<VersionBase>();
    if (m_LocalVersionBase->GetResCount() == 0 && PathExists(m_localVersionPath)) {
      m_LocalVersionBase->Load(m_localVersionPath, false);
    }
    if (m_LocalVersionBase->GetResCount() == 0) {
      engine::Console::Warning("2 获取的该资源不在Version存储位置中  --path > " + resourcePath);
      return -1;
    }
    const VersionUpdateInfo* info = m_LocalVersionBase->Find(resourcePath);
    if (!info) {
      engine::Console::Warning("4 获取的该资源不在Version存储位置中  --path > " + resourcePath);
      return -1;
    }
    return info->m_loadType;
  }
  const VersionUpdateInfo* info = m_localResourceBase->Find(resourcePath);
  if (!info) {
    engine::Console::Warning("获取的该资源不在存储位置中  --path > " + resourcePath);
    return -1;
  }
  return info->m_loadType;
}

// Builds a set as a map whose keys equal their values: entries of packages 0, 2 and 2 give {0: 0,
// 2: 2}. An absent or empty list gives nullopt, not an empty map.
std::optional<std::map<int32_t, int32_t>> VersionManager::GetCurrentResourcePackages() {
  if (!m_localResourceBase) {
    engine::Console::Warning("1 获取的该资源分包类型 ");
    return std::nullopt;
  }
  if (m_localResourceBase->GetResCount() == 0) {
    engine::Console::Warning("2 获取的该资源分包类型");
    return std::nullopt;
  }
  std::map<int32_t, int32_t> packages;
  for (const auto& [name, info] : m_localResourceBase->GetVersionUpdateInfos()) {
    packages.emplace(info->m_BranchPackage, info->m_BranchPackage);
  }
  return packages;
}

// Reads the shipped manifest anew on each call; only the value 1 counts as true.
bool VersionManager::IsNewPlayerApp() {
  m_AppVersionBase = std::make_shared<VersionBase>();
  m_AppVersionBase->Load(ResourceLoaderConfig::StreamingSrcPath() + "/" + kVersionName, true);
  return m_AppVersionBase->NewPlayer == 1;
}

// Brings the server manifest back to its saved copy, dropping changes made in memory. It does
// nothing before CheckVersion has set the path, or once Clear() has released the manifest.
void VersionManager::Clean() {
  if (m_localServerVersionPath.empty() || !PathExists(m_localServerVersionPath) || !m_ServerVersionBase) return;
  m_ServerVersionBase->Clear();
  m_ServerVersionBase->Load(m_localServerVersionPath, false);
}

void VersionManager::Clear() {
  engine::Console::Warning("Clear --- >  模块下载成功后清理数据和 刷新下载数据");
  // Must come before the manifests are dropped: it refreshes the need lists one last time, and
  // they remain readable afterwards. The local resource list is kept as well, so GetLoadType goes
  // on working.
  SetDownloadInfo();
  // Emptied before the pointer is released, so another holder of the shared manifest sees it empty
  // too.
  if (m_LocalVersionBase) m_LocalVersionBase->Clear();
  if (m_ServerVersionBase) m_ServerVersionBase->Clear();
  m_LocalVersionBase.reset();
  m_ServerVersionBase.reset();
  m_IsNeedUpdate = false;
  m_ResourceAllSize = 0;
}

}  // namespace GameEngine
