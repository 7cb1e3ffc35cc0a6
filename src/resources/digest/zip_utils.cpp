/*
 * Unpacks an archive one entry at a time, driven by repeated MoveNext calls, with every callback
 * run inside the call that triggers it. The first step opens the archive, announces the entry
 * count and already handles the first entry; the step after the last entry completes. A refused
 * entry ends the routine through the failure callback, while an archive or file error ends it with
 * only the error text set. Files extracted before such an end stay on disk.
 */
#include "resources/digest/zip_utils.h"

#include <system_error>

#include "platform/console/console.h"

namespace fs = std::filesystem;

namespace {

// True when `path` (which exists) resolves inside `base`, links followed.
bool ResolvesInside(const fs::path& path, const fs::path& base) {
  std::error_code ec;
  // Resolving needs an existing path, so the caller creates the folder first. A path that cannot
  // be resolved counts as outside.
  const fs::path real = fs::canonical(path, ec);
  if (ec) return false;
  const fs::path real_base = fs::canonical(base, ec);
  if (ec) return false;
  // Compares whole path components, not characters: with the base /data/out, the folder
  // /data/output differs at its third component and is rejected, while the base itself passes.
  auto b = real_base.begin();
  auto p = real.begin();
  for (; b != real_base.end(); ++b, ++p)
    if (p == real.end() || *p != *b) return false;
  return true;
}

}  // namespace

ZipUtils::UnzipRoutine::UnzipRoutine(std::string zip_file, std::string dest_dir, IntAction begin, IntAction progress,
                                     Action complete, Action failure)
    : zip_file_(std::move(zip_file)),
      dest_dir_(std::move(dest_dir)),
      begin_(std::move(begin)),
      progress_(std::move(progress)),
      complete_(std::move(complete)),
      failure_(std::move(failure)) {}

// For two entries, the first call opens the archive and handles entry 0, the second handles entry
// 1, and the third completes and returns false. Progress reports 0, 0, 1, 2. Calls after the end
// return false without effect.
bool ZipUtils::UnzipRoutine::MoveNext() {
  if (state_ == State::Ended) return false;
  if (state_ == State::NotStarted) {
    engine::Console::Log("[UnzipAsync]----:" + Paths());
    std::string why;
    reader_ = engine::ZipReader::Open(zip_file_, &why);
    if (!reader_) {
      EndWithError("cannot open the archive: " + why);
      return false;
    }
    state_ = State::Walking;
    OnBegin(static_cast<int>(reader_->EntryCount()));
  }
  return StepEntries();
}

bool ZipUtils::UnzipRoutine::StepEntries() {
  if (next_ < static_cast<std::size_t>(count_)) {
    const std::size_t index = next_;
    switch (HandleEntry(index)) {
      case Outcome::Done:
        ++next_;
        if (progress_) progress_(static_cast<int>(index));
        return true;
      // Refused leaves the closing to this method, whereas Failed comes back after EndWithError
      // has already closed the routine.
      case Outcome::Refused:
        OnFailure();
        return false;
      case Outcome::Failed:
        return false;
    }
  }
  if (next_ == static_cast<std::size_t>(count_)) OnComplete();
  else OnFailure();
  return false;
}

ZipUtils::UnzipRoutine::Outcome ZipUtils::UnzipRoutine::HandleEntry(std::size_t index) {
  std::string why;
  const auto entry = reader_->Entry(index, &why);
  if (!entry) {
    EndWithError("cannot read entry " + std::to_string(index) + ": " + why);
    return Outcome::Failed;
  }
  // The name and link checks come before anything is created on disk, so an entry refused here
  // leaves no folder behind.
  std::string unsafe = engine::ZipReader::UnsafeNameReason(entry->name);
  if (unsafe.empty() && entry->is_link) unsafe = "the entry is a link";
  if (!unsafe.empty()) {
    engine::Console::Error("[UnzipAsync] refused entry '" + entry->name + "' of " + zip_file_ + ": " + unsafe);
    return Outcome::Refused;
  }
  // Folder entries create nothing themselves; a folder appears when a file inside it is extracted.
  if (entry->is_directory) return Outcome::Done;
  const fs::path dest(dest_dir_);
  const fs::path target = (dest / entry->name).lexically_normal();
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    EndWithError("cannot create the folder of '" + entry->name + "': " + ec.message());
    return Outcome::Failed;
  }
  // A link already in the destination must not carry an entry outside it.
  if (!ResolvesInside(target.parent_path(), dest)) {
    engine::Console::Error("[UnzipAsync] refused entry '" + entry->name + "' of " + zip_file_ +
                           ": its folder resolves outside " + dest_dir_);
    return Outcome::Refused;
  }
  if (!reader_->ExtractTo(index, target, &why)) {
    EndWithError("cannot extract '" + entry->name + "': " + why);
    return Outcome::Failed;
  }
  return Outcome::Done;
}

void ZipUtils::UnzipRoutine::OnBegin(int count) {
  count_ = count;
  engine::Console::Log("[UnzipAsync] begin:" + Paths());
  if (begin_) begin_(count);
  if (progress_) progress_(0);
}

void ZipUtils::UnzipRoutine::OnComplete() {
  engine::Console::Log("[UnzipAsync] complete:" + Paths());
  // The state is closed and the reader released before the callbacks, so a callback sees Ended()
  // as true and a nested MoveNext does nothing.
  state_ = State::Ended;
  reader_.reset();
  if (progress_) progress_(count_);
  if (complete_) complete_();
}

void ZipUtils::UnzipRoutine::OnFailure() {
  engine::Console::Log("[UnzipAsync] failure:" + Paths());
  state_ = State::Ended;
  reader_.reset();
  if (failure_) failure_();
}

// Calls neither closing callback, so whoever steps the routine has to check Error() after it ends.
void ZipUtils::UnzipRoutine::EndWithError(std::string why) {
  error_ = std::move(why);
  state_ = State::Ended;
  reader_.reset();
  engine::Console::Error("[UnzipAsync] " + zip_file_ + ": " + error_);
}

std::shared_ptr<ZipUtils::UnzipRoutine> ZipUtils::UnzipAsync(std::string zipFile, std::string destDir, IntAction begin,
                                                             IntAction progress, Action complete, Action failure) {
  return std::make_shared<UnzipRoutine>(std::move(zipFile), std::move(destDir), std::move(begin), std::move(progress),
                                        std::move(complete), std::move(failure));
}
