/*
 * Brings the modules in the source folder up to date, first from the shipped copy, then through
 * patch archives from the web. InitData reads both sets of lists and SyncStreamingToPersistent
 * copies what is newer in the shipped one. For the web, InitWebData comes before SetModuleInfo;
 * then CheckWebModule, CheckUpdateModule, DownloadFiles, CheckDownloadFile, UnzipDownloadFile and
 * CopyToBase build on each other in that order. They share NeedUpdateModule, the ordered patch
 * chain, and dictWillDownload, which holds a record for each described patch. The long steps are
 * routines on the main behaviour that recheck a handle to the manager after each wait.
 */
#include "update/module/resource_update_manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/config/env_helper.h"
#include "core/io/path_utility.h"
#include "core/web/web_request_utility.h"
#include "platform/console/console.h"
#include "platform/object/behaviour.h"
#include "resources/bundle/asset_bundle_loader.h"
#include "resources/config/resource_loader_config.h"
#include "resources/digest/md5_helper.h"
#include "resources/digest/zip_utils.h"
#include "update/manifest/manifest_text.h"

namespace {

namespace fs = std::filesystem;
using nox::module::ModuleVersion;
using nox::module::ParseModuleList;
using nox::module::PatchTransfer;

constexpr const char* kFileList = "filelist.txt";
constexpr int kRequestTimeout = 5;

// No value means the file could not be opened; an empty file gives an empty string, which the list
// parser then reports as a bad version.
std::optional<std::string> ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The digest is lower-cased because callers compare it byte for byte with the md5 from the patch
// description.
std::string LowerMd5(const std::string& path) {
  std::string md5 = AssetManager::MD5Helper::ComputeFileMD5(path);
  std::transform(md5.begin(), md5.end(), md5.begin(), [](unsigned char c) { return std::tolower(c); });
  return md5;
}

// Absolute and with forward slashes, so that callers can cut this prefix off a file's path by
// length to get the relative path.
std::string LocalRoot() {
  std::error_code ec;
  return nox::manifest::ForwardSlashes(fs::absolute(ResourceLoaderConfig::LocalSrcPath(), ec).string());
}

// Runs before files in the source folder are deleted or replaced; without a bundle loader there is
// nothing to release.
void ReleaseBundles() {
  if (AssetManager::AssetBundleLoader::Exists()) AssetManager::AssetBundleLoader::Instance()->Release(false);
}

// Over the old file in one step; across file systems the copy is written
// beside the target first.
bool MoveOver(const std::string& source, const std::string& target, std::string& why) {
  std::error_code ec;
  fs::rename(source, target, ec);
  if (!ec) return true;
  const std::string beside = target + ".part";
  std::error_code copy_ec;
  fs::copy_file(source, beside, fs::copy_options::overwrite_existing, copy_ec);
  // The part file lies in the target's own folder, so this rename stays within one file system and
  // never shows a half-written target.
  if (!copy_ec) fs::rename(beside, target, copy_ec);
  if (!copy_ec) {
    // The target is already in place here, so a source that cannot be removed does not turn the
    // move into a failure.
    fs::remove(source, copy_ec);
    return true;
  }
  // Uses the other error code, because copy_ec still holds the reason reported on the next line.
  fs::remove(beside, ec);
  why = copy_ec.message();
  return false;
}

}  // namespace

void ResourceUpdateManager::InitData(std::function<void(std::optional<std::string>)> callback) {
  // An error in the local lists ends the step before the shipped lists are requested. The callback
  // gets no value when both sets were read.
  if (auto error = ReadLocalLists()) {
    if (callback) callback(error);
    return;
  }
  if (callback) callback(ReadStreamingLists());
}

std::optional<std::string> ResourceUpdateManager::ReadLocalLists() {
  localResList.clear();
  const std::string root = LocalRoot() + "/";
  std::error_code ec;
  // A missing source folder is no error: the local list just stays empty, and versions then come
  // from the shipped lists.
  if (!fs::is_directory(root, ec)) return std::nullopt;
  for (const auto& entry : fs::directory_iterator(root, ec)) {
    if (!entry.is_directory(ec)) continue;
    const std::string folder = nox::manifest::ForwardSlashes(entry.path().string());
    // With the root ".../src/" the folder ".../src/ui" gives the module name "ui".
    const std::string module = folder.substr(root.size());
    const auto text = ReadText(folder + "/" + kFileList);
    if (!text) continue;
    auto list = ParseModuleList(*text, folder + "/" + kFileList);
    // A module with an unreadable version line is left out and the rest are still read; a repeated
    // path, below, ends the whole read with an error.
    if (list.bad_version) {
      engine::Console::Warning(folder + " fetch version code error!!!!");
      continue;
    }
    if (!list.files) return list.error;
    localResList[module] = std::move(*list.files);
  }
  return std::nullopt;
}

// Stricter than the local read: the first module that cannot be fetched or parsed ends it with an
// error. Modules read before that one stay in streamingResList.
std::optional<std::string> ResourceUpdateManager::ReadStreamingLists() {
  streamingResList.clear();
  const std::string shipped = ResourceLoaderConfig::StreamingSrcPath();
  auto [dirs_error, dirs] = WebRequestUtility::GetBytes(shipped + "/dirs.txt");
  if (dirs_error) return dirs_error;
  StreamingDirNames.clear();
  for (const std::string_view line : nox::manifest::SplitFields(dirs ? engine::AsText(*dirs) : "", '\n')) {
    const std::string module(nox::manifest::Trim(line));
    if (!module.empty()) StreamingDirNames.push_back(module);
  }
  for (const std::string& module : StreamingDirNames) {
    // The name is about to become part of a path, so anything but a plain folder name is refused.
    if (!nox::module::IsModuleName(module)) {
      const std::string error = "dirs.txt: module '" + module + "' is not a folder of the source folder";
      engine::Console::Error(error);
      return error;
    }
    auto [error, bytes] = WebRequestUtility::GetBytes(shipped + "/" + module + "/" + kFileList);
    if (error) {
      engine::Console::Warning(*error);
      return error;
    }
    const std::string_view text = bytes ? engine::AsText(*bytes) : std::string_view();
    // A text without a newline can hold no more than the version line, so it is refused as a file
    // list.
    if (text.find('\n') == std::string_view::npos) return module + " fetch file list error!!!!";
    auto list = ParseModuleList(text, shipped + "/" + module + "/" + kFileList);
    if (list.bad_version) return module + " fetch version code error!!!!";
    if (!list.files) return list.error;
    if (!streamingResList.try_emplace(module, std::move(*list.files)).second) {
      const std::string repeated = "dirs.txt names the module " + module + " twice";
      engine::Console::Error(repeated);
      return repeated;
    }
  }
  return std::nullopt;
}

// The local list wins over the shipped one. A module in neither counts as version 0.0, so the
// patch check treats it as older than any server version above that.
ModuleVersion ResourceUpdateManager::PresentVersion(const std::string& module) const {
  if (auto it = localResList.find(module); it != localResList.end()) return it->second.version;
  if (auto it = streamingResList.find(module); it != streamingResList.end()) return it->second.version;
  return {};
}

void ResourceUpdateManager::SyncStreamingToPersistent(const std::optional<std::string>& moduleName, Progress progress,
                                                      Finish finish, ErrorText error) {
  std::vector<std::string> to_copy, to_delete;
  std::vector<std::string> synced;
  for (const auto& [module, shipped] : streamingResList) {
    // No name, or an empty one, means all modules.
    if (moduleName && !moduleName->empty() && module != *moduleName) continue;
    const auto local = localResList.find(module);
    const ModuleVersion local_version = local == localResList.end() ? ModuleVersion{} : local->second.version;
    // Major is compared before minor: shipped 2.0 replaces local 1.9, while an equal or older
    // shipped version leaves the module alone.
    if (shipped.version <= local_version) continue;
    for (const auto& [path, token] : shipped.tokens) {
      if (local != localResList.end()) {
        const auto have = local->second.tokens.find(path);
        // Equal tokens mean the file is unchanged, so only new and changed files are copied.
        if (have != local->second.tokens.end() && have->second == token) continue;
      }
      // Modules are handled one after the other, so looking at the last entry is enough to add
      // each module and its file list once, at its first differing file.
      if (synced.empty() || synced.back() != module) {
        synced.push_back(module);
        to_copy.push_back(module + "/" + kFileList);
      }
      to_copy.push_back(path);
    }
    if (local == localResList.end()) continue;
    for (const auto& [path, token] : local->second.tokens) {
      // Only paths the local list names can be deleted here; other files in the folder are not
      // touched.
      if (!shipped.tokens.contains(path)) to_delete.push_back(path);
    }
  }
  if (!to_copy.empty() || !to_delete.empty()) ReleaseBundles();
  const std::string root = ResourceLoaderConfig::LocalSrcPath();
  for (const std::string& path : to_delete) {
    std::error_code ec;
    if (fs::exists(root + "/" + path, ec) && !fs::remove(root + "/" + path, ec)) {
      engine::Console::Warning("cannot delete " + root + "/" + path + ": " + ec.message());
    }
  }
  if (to_copy.empty()) {
    if (finish) finish();
    return;
  }
  const engine::Handle<ResourceUpdateManager> self(this);
  CopyStreamingFiles(
      std::move(to_copy), std::move(progress),
      [self, synced, finish] {
        if (!self.Get()) return;
        // Takes the shipped lists over in memory, so that a later sync finds equal versions and
        // copies nothing.
        for (const std::string& module : synced) {
          if (auto it = self.Get()->streamingResList.find(module); it != self.Get()->streamingResList.end()) {
            self.Get()->localResList[module] = it->second;
          }
        }
        if (finish) finish();
      },
      std::move(error));
}

void ResourceUpdateManager::CopyStreamingFiles(std::vector<std::string> files, Progress progress, Finish finish,
                                               ErrorText error) {
  // One copy at a time: the callbacks and counters are shared members, so a second call is refused
  // with a warning and none of its callbacks run.
  if (copyStreamingFilesTask) {
    engine::Console::Warning("copyStreamingFilesTask not finish");
    return;
  }
  copyFilesProgress = std::move(progress);
  copyFilesFinish = std::move(finish);
  copyFilesError = std::move(error);
  copy_failure_.reset();
  // Set before the start, because CopyStreamingFilesCallBack clears it at the end and a later
  // write here could leave it stuck.
  copyStreamingFilesTask = true;
  if (!StartOnMain(CopyRoutine(std::move(files)), "the copy from the shipped copy")) {
    copy_failure_ = "no main behaviour to run the copy on";
    // With a total of 0 the callback counts to 1, finds 1 < 0 false and goes straight to its
    // ending, where copy_failure_ is reported.
    totalCopyFilesCount = 0;
    copiedFilesCount = 0;
    CopyStreamingFilesCallBack("");
  }
}

engine::Routine ResourceUpdateManager::CopyRoutine(std::vector<std::string> files) {
  const engine::Handle<ResourceUpdateManager> self(this);
  copiedFilesCount = 0;
  totalCopyFilesCount = static_cast<int32_t>(files.size());
  // An empty list still needs one call, since it is the callback that clears the task flag and
  // tells the caller.
  if (files.empty()) {
    CopyStreamingFilesCallBack("");
    co_return;
  }
  for (const std::string& path : files) {
    const std::string target = ResourceLoaderConfig::LocalSrcPath() + "/" + path;
    WebRequestUtility::OptText failure;
    if (!nox::module::IsInsideRelative(path)) {
      failure = "the path leaves the source folder";
    } else {
      std::error_code ec;
      fs::remove(target, ec);
      PathUtility::EnsureExistFileDirectory(target);
      // The lambda refers to a local of this routine, which stays alive in the coroutine's frame
      // during the wait.
      co_await WebRequestUtility::DownloadFile(ResourceLoaderConfig::StreamingSrcPath() + "/" + path, target,
                                               [&failure](const WebRequestUtility::OptText& e) { failure = e; },
                                               {}, kRequestTimeout);
      // The manager may be gone after the wait, so no member may be used before this test.
      if (!self.Get()) co_return;
    }
    if (failure) {
      engine::Console::Warning("copying " + path + " from the shipped copy failed: " + *failure);
      // Only the first failure is kept for the caller. The loop still goes through the remaining
      // files, so the count reaches the total and the ending runs.
      if (!copy_failure_) copy_failure_ = path + ": " + *failure;
    }
    CopyStreamingFilesCallBack(path);
  }
}

// Counts one handled file, copied or failed. With three files it reports 1/3, 2/3 and 1.0, and the
// third call also ends the copy.
void ResourceUpdateManager::CopyStreamingFilesCallBack(const std::string&) {
  ++copiedFilesCount;
  if (totalCopyFilesCount > 0 && copyFilesProgress) {
    copyFilesProgress(static_cast<float>(copiedFilesCount) / static_cast<float>(totalCopyFilesCount));
  }
  if (copiedFilesCount < totalCopyFilesCount) return;
  // The callbacks are moved out and the state is reset before either is called, so a callback can
  // start the next copy at once.
  const Finish finish = std::move(copyFilesFinish);
  const ErrorText error = std::move(copyFilesError);
  const std::optional<std::string> failure = std::move(copy_failure_);
  // A moved-from std::function has no defined content and a moved-from optional still holds a
  // value, hence the explicit clearing.
  copyFilesFinish = nullptr;
  copyFilesError = nullptr;
  copyFilesProgress = nullptr;
  copy_failure_.reset();
  copyStreamingFilesTask = false;
  // A copy with a missing file is not a finished copy: the caller would
  // record the module as brought up to date.
  if (failure && error) {
    error(*failure);
  } else if (finish) {
    finish();
  }
}

void ResourceUpdateManager::InitWebData(const std::string& strBaseURL) {
  // Patch names are appended directly, so the address must bring its own final slash.
  WebModuleBaseURL = strBaseURL;
  // Forgets the versions set so far; SetModuleInfo calls made before this one are lost.
  dictModuleInfo.Clear();
}

void ResourceUpdateManager::SetModuleInfo(const std::string& name, int32_t major, int32_t minor) {
  if (name.empty()) return;
  // The name becomes part of cache and source paths.
  if (!nox::module::IsModuleName(name)) {
    engine::Console::Error("SetModuleInfo: module '" + name + "' is not a folder name; ignored");
    return;
  }
  // A second call for the same module replaces its version.
  if (auto* known = dictModuleInfo.Find(name)) {
    *known = {major, minor};
  } else {
    dictModuleInfo.TryAdd(name, {major, minor});
  }
}

void ResourceUpdateManager::CheckWebModule(std::function<void(std::string, bool)> callback) {
  NeedUpdateModule.clear();
  dictWillDownload.Clear();
  // The callback is copied into the routine, not moved, because it is still needed here when the
  // routine cannot start.
  if (!StartOnMain(ChainCheckRoutine(callback), "the patch chain check") && callback) {
    callback("no main behaviour to run the check on", false);
  }
}

engine::Routine ResourceUpdateManager::ChainCheckRoutine(std::function<void(std::string, bool)> callback) {
  const engine::Handle<ResourceUpdateManager> self(this);
  WillUpdateModuleDetail.clear();
  std::string last_error;
  // The scripts may set module versions while the check waits on the server.
  std::vector<std::pair<std::string, ModuleVersion>> modules(dictModuleInfo.begin(), dictModuleInfo.end());
  for (const auto& [module, server] : modules) {
    const ModuleVersion present = PresentVersion(module);
    // First minor to fetch. From 1.3 to a server at 1.6 the patches are 1_4, 1_5 and 1_6. From 1.3
    // to 2.1 the new major starts over at 0, giving 2_0 and 2_1. A server at 1.2 or 1.3 skips the
    // module.
    int32_t first = 0;
    if (server.major == present.major && server.minor > present.minor) {
      first = present.minor + 1;
    } else if (server.major <= present.major) {
      continue;
    }
    WillUpdateModuleDetail.push_back(std::make_unique<WillUpdateModuleInfo>(module, present, server));
    for (int32_t minor = first; minor <= server.minor; ++minor) {
      const std::string patch = nox::module::PatchName(module, server.major, minor);
      // Added before its description arrives, so a patch whose description fails stays in the
      // chain without a download record. CheckDownloadFile and UnzipRoutine step over such a
      // patch, while CopyToBase stops if its folder does not exist.
      NeedUpdateModule.emplace_back(patch, module);
      WebRequestUtility::OptText error;
      WebRequestUtility::OptBytes body;
      co_await WebRequestUtility::WaitGet(
          WebModuleBaseURL + patch + ".txt",
          [&](const WebRequestUtility::OptText& e, const WebRequestUtility::OptBytes& b) {
            error = e;
            body = b;
          },
          kRequestTimeout);
      if (!self.Get()) co_return;
      if (error && !error->empty()) {
        last_error = *error;
        // The callback can run several times: once for each failed description, then once more at
        // the end.
        if (callback) callback(*error, false);
        continue;
      }
      const auto parsed = nox::module::ParsePatchDescription(body ? engine::AsText(*body) : "");
      if (!parsed.description) {
        engine::Console::Warning(patch + ".txt: " + parsed.error);
        last_error = parsed.error;
        if (callback) callback(patch, false);
        continue;
      }
      // The start position is 0 until CheckUpdateModule has looked at the cached archive.
      WillDownloadFileInfo info{module, parsed.description->md5, 0, parsed.description->length};
      if (auto* known = dictWillDownload.Find(patch)) {
        *known = info;
      } else {
        dictWillDownload.TryAdd(patch, info);
      }
    }
  }
  // The last call carries the latest error, or an empty text, and whether the chain holds any
  // patch, including those without a description.
  if (callback) callback(last_error, !NeedUpdateModule.empty());
}

std::string ResourceUpdateManager::ArchivePath(const std::string& patch) const {
  // PatchTransfer builds the same path for writing; the two must stay alike, or the checks and the
  // extraction would miss the downloaded archives.
  return ResourceLoaderConfig::LocalCachePath() + "/" + patch + ".zip";
}

int64_t ResourceUpdateManager::CheckUpdateModule() {
  std::error_code ec;
  int64_t remaining = 0;
  const bool cache = fs::exists(ResourceLoaderConfig::LocalCachePath(), ec);
  for (auto& [patch, info] : dictWillDownload) {
    const std::string archive = ArchivePath(patch);
    if (cache && fs::is_regular_file(archive, ec)) {
      const auto length = static_cast<int64_t>(fs::file_size(archive, ec));
      // With a total of 1000 and 400 bytes cached, the download resumes at 400 and 600 are added
      // to the remainder.
      if (length != info.TotalLength) {
        info.StartPos = length;
      } else if (LowerMd5(archive) == info.Hash) {
        // Start equal to total marks the archive as complete, and PatchTransfer then makes no
        // request for it.
        info.StartPos = info.TotalLength;
      } else {
        // The size is right but the content is not, so there is nothing to resume from.
        fs::remove(archive, ec);
      }
    }
    remaining += info.TotalLength - info.StartPos;
  }
  return remaining;
}

void ResourceUpdateManager::DownloadFiles(DownloadProgress downloadProgress, Finish finish, PatchError error) {
  if (!StartOnMain(DownloadRoutine(std::move(downloadProgress), finish, error), "the patch download") && error) {
    error("", "no main behaviour to run the download on");
  }
}

engine::Routine ResourceUpdateManager::DownloadRoutine(DownloadProgress downloadProgress, Finish finish,
                                                       PatchError error) {
  if (dictWillDownload.empty()) {
    if (finish) finish();
    co_return;
  }
  const engine::Handle<ResourceUpdateManager> self(this);
  int64_t total = 0;
  std::vector<PatchTransfer::Patch> patches;
  for (const auto& [patch, info] : dictWillDownload) {
    // Only the missing bytes are summed, which matches the job's counter of received bytes, so
    // progress runs from 0 to this total.
    total += info.TotalLength - info.StartPos;
    patches.push_back({patch, info.StartPos, info.TotalLength});
  }
  const auto job = PatchTransfer::Start(WebModuleBaseURL, ResourceLoaderConfig::LocalCachePath(), std::move(patches));
  transfer_ = job;
  using Clock = std::chrono::steady_clock;
  Clock::time_point sampled_at = Clock::now();
  int64_t sampled_bytes = 0;
  int64_t rate = 0;
  while (true) {
    // The job runs on another thread and this routine only polls it; the callbacks are therefore
    // called from the routine, not from the pool thread.
    if (job->stopped() || job->finished() >= static_cast<int>(job->count())) {
      if (job->stopped() || job->errors() > 0) {
        if (error) error(job->failing_name(), job->failing_message());
      } else if (finish) {
        finish();
      }
      co_return;
    }
    const int64_t done = job->bytes_done();
    const auto now = Clock::now();
    const int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - sampled_at).count();
    if (elapsed > 1000) {
      // Bytes per second over the last sample: 600000 bytes in 1200 ms give 500000. The rate stays
      // 0 until the first sample of more than a second is complete.
      rate = (done - sampled_bytes) * 1000 / elapsed;
      sampled_at = now;
      sampled_bytes = done;
    }
    if (downloadProgress) downloadProgress(done, total, rate);
    co_await engine::WaitSeconds{0.2f};
    // Ending here does not end the transfer, as the posted job holds its own reference.
    if (!self.Get()) co_return;
  }
}

void ResourceUpdateManager::CheckDownloadFile(const Check& callback) {
  for (const auto& [patch, module] : NeedUpdateModule) {
    const WillDownloadFileInfo* info = dictWillDownload.Find(patch);
    // A patch without a description has no digest to compare with, so it is passed over.
    if (!info) continue;
    std::error_code ec;
    if (!fs::is_regular_file(ArchivePath(patch), ec)) {
      if (callback) callback(patch, std::string("file can't find!!!"));
      return;
    }
    if (LowerMd5(ArchivePath(patch)) != info->Hash) {
      if (callback) callback(patch, std::string("file hash can't match!!!"));
      return;
    }
  }
  // Two empty values mean that no described patch failed. A failure is reported with the patch
  // name and a message, and the check stops at the first one.
  if (callback) callback(std::nullopt, std::nullopt);
}

void ResourceUpdateManager::UnzipDownloadFile(Progress progress, Finish finish, ErrorText error) {
  if (!StartOnMain(UnzipRoutine(std::move(progress), finish, error), "the patch extraction") && error) {
    // The empty name tells the caller that no particular patch is to blame.
    error("");
  }
}

engine::Routine ResourceUpdateManager::UnzipRoutine(Progress progress, Finish finish, ErrorText error) {
  const engine::Handle<ResourceUpdateManager> self(this);
  // A copy, because a new chain check can clear the member while this routine waits for a frame.
  const auto chain = NeedUpdateModule;
  int total = 0;
  int done = 0;
  for (const auto& [patch, module] : chain) {
    if (!dictWillDownload.Contains(patch)) continue;
    bool completed = false;
    // The total grows when an archive reports its count, so progress can fall: 10 of 10 becomes 10
    // of 40 once the next archive adds 30.
    const auto unzip = ZipUtils::UnzipAsync(
        ArchivePath(patch), ResourceLoaderConfig::LocalCachePath() + "/" + patch + "/", [&total](int n) { total += n; },
        [&done](int) { ++done; }, [&completed] { completed = true; });
    // One step of the extraction runs per frame, so the main thread keeps drawing in between.
    while (unzip->MoveNext()) {
      if (total > 0 && progress) progress(static_cast<float>(done) / static_cast<float>(total));
      co_await engine::NextFrame{};
      if (!self.Get()) co_return;
    }
    // The steps can also end on an error; only the completion callback sets the flag, so an unset
    // one means failure.
    if (!completed) {
      engine::Console::Error("extracting patch " + patch + " failed: " + unzip->Error());
      if (error) error(patch);
      co_return;
    }
  }
  if (progress) progress(1.0f);
  if (finish) finish();
}

void ResourceUpdateManager::CopyToBase(Progress progress, Finish finish) {
  if (NeedUpdateModule.empty()) {
    if (finish) finish();
    return;
  }
  ReleaseBundles();
  const std::string cache = ResourceLoaderConfig::LocalCachePath();
  const std::string root = ResourceLoaderConfig::LocalSrcPath();
  // Patches are walked in chain order, minors ascending, and a later one replaces the source for
  // the same target. If ui_1_4 and ui_1_5 both carry a file, only the one from ui_1_5 is moved.
  nox::OrderedMap<std::string> moves;  // target → source
  for (const auto& [patch, module] : NeedUpdateModule) {
    const std::string folder = cache + "/" + patch + "/";
    std::error_code ec;
    // All moves are gathered before the first is made, so a missing folder leaves the source
    // folder untouched. This return does not call finish.
    if (!fs::is_directory(folder, ec)) {
      engine::Console::Error("CopyToBase: the extracted patch " + folder + " does not exist; nothing moved");
      return;
    }
    for (const std::string& file : nox::manifest::FilesUnder(folder)) {
      // The file "a/b.txt" extracted from the patch ui_1_5 goes to "ui/a/b.txt" under the source
      // folder.
      const std::string target = root + "/" + module + "/" + file.substr(folder.size());
      if (auto* known = moves.Find(target)) {
        *known = file;
      } else {
        moves.TryAdd(target, file);
      }
    }
  }
  std::size_t i = 0;
  bool moved = true;
  for (const auto& [target, source] : moves) {
    PathUtility::EnsureExistFileDirectory(target);
    std::string why;
    if (!MoveOver(source, target, why)) {
      engine::Console::Error("CopyToBase: moving " + source + " to " + target + " failed: " + why);
      moved = false;
      break;
    }
    if (progress) progress(static_cast<float>(++i) / static_cast<float>(moves.size()));
  }
  // Runs only after every move succeeded, since it deletes by the lists on disk and these must
  // match the files beside them.
  if (moved) CleanUp();
  std::error_code ec;
  // Takes the archives away too, along with older versions of files that a later patch replaced in
  // the map.
  fs::remove_all(cache, ec);
  if (finish) finish();
}

void ResourceUpdateManager::CleanUp() {
  // The moves may have replaced file lists, so they are read again. On an error the lists are
  // incomplete, and deleting by them would remove files still in use.
  if (auto error = ReadLocalLists()) {
    engine::Console::Error("CopyToBase: the clean-up is skipped: " + *error);
    return;
  }
  std::set<std::string> listed;
  for (const auto& [module, files] : localResList) {
    for (const auto& [path, token] : files.tokens) {
      // The paths of all modules go into one set, so a path listed by two modules is noticed here
      // and only warned about.
      if (!listed.insert(path).second) engine::Console::Warning("file exists " + path);
    }
  }
  const std::string root = LocalRoot() + "/";
  for (const std::string& file : nox::manifest::FilesUnder(root)) {
    const std::string relative = file.substr(root.size());
    // Text and manifest files stay even when unlisted, which also protects the file lists
    // themselves. Other files in no list that was read are deleted.
    if (relative.ends_with(".txt") || relative.ends_with(".manifest") || listed.contains(relative)) continue;
    std::error_code ec;
    if (!fs::remove(file, ec) && ec) engine::Console::Warning("cannot delete " + file + ": " + ec.message());
  }
}

void ResourceUpdateManager::InitCache() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ResourceLoaderConfig::LocalCachePath(), ec)) {
    // Only the extracted folders go. The archives stay, so CheckUpdateModule can still find them
    // and resume from their size.
    if (entry.is_directory(ec)) fs::remove_all(entry.path(), ec);
  }
}

void ResourceUpdateManager::SearchFilesMD5(const std::string& strName) {
  std::size_t found = 0;
  for (const auto& [module, files] : localResList) {
    for (const auto& [path, token] : files.tokens) {
      // Matches part of the last path component, case-sensitive, so "a.lua" also counts
      // "ui/data.lua". No digest is computed; the result is only logged.
      if (fs::path(path).filename().string().find(strName) != std::string::npos) ++found;
    }
  }
  engine::Console::Log("SearchFilesMD5 " + strName + ": " + std::to_string(found) + " listed files");
}

// On false the routine was not handed to any behaviour and its own callbacks cannot be relied on,
// so each caller reports the failure itself.
bool ResourceUpdateManager::StartOnMain(engine::Routine routine, const char* what) {
  if (engine::Behaviour* host = EnvHelper::MainBehaviour.Get()) {
    host->StartRoutine(std::move(routine));
    return true;
  }
  engine::Console::Error(std::string("ResourceUpdateManager: no main behaviour to run ") + what + " on");
  return false;
}
