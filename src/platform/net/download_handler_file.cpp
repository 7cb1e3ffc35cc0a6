/*
 * Writes a body to a uniquely named temporary file and renames it over the target on success. The
 * constructor opens the file, ReceiveData appends, and CompleteContent closes and renames. Discard
 * is the shared way out for failures and destruction, and can be called repeatedly.
 */
#include "platform/net/download_handler_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path target) : target_(std::move(target)) {
  std::string pattern = target_.string() + ".XXXXXX.part";
  // The 5 is the length of ".part", which mkstemps must leave alone while it replaces the X
  // characters in place. Staying in the target's folder keeps the rename within one directory.
  const int fd = mkstemps(pattern.data(), 5);
  if (fd < 0) {
    error_ = "cannot create '" + pattern + "': " + std::strerror(errno);
    return;
  }
  temp_ = pattern;
  // mkstemps makes the file private; a downloaded file reads like any other.
  fchmod(fd, 0644);
  file_ = fdopen(fd, "wb");
  if (!file_) {
    error_ = "cannot open '" + pattern + "': " + std::strerror(errno);
    close(fd);
    Discard();
  }
}

DownloadHandlerFile::~DownloadHandlerFile() { Discard(); }

bool DownloadHandlerFile::ReceiveData(std::span<const std::byte> chunk) {
  if (!file_) return false;
  if (std::fwrite(chunk.data(), 1, chunk.size(), file_) != chunk.size()) {
    error_ = "cannot write '" + temp_.string() + "': " + std::strerror(errno);
    return false;
  }
  return true;
}

bool DownloadHandlerFile::CompleteContent(bool success) {
  if (!file_ || !success) {
    Discard();
    return false;
  }
  // fclose writes out what is still buffered, so a full disk may show only here; the rename must
  // wait for its result.
  const bool flushed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!flushed) {
    error_ = "cannot write '" + temp_.string() + "': " + std::strerror(errno);
    Discard();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp_, target_, ec);
  if (ec) {
    error_ = "cannot move the download into '" + target_.string() + "': " + ec.message();
    Discard();
    return false;
  }
  // The temporary name no longer exists, so Discard must have nothing to remove.
  temp_.clear();
  return true;
}

void DownloadHandlerFile::Discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
    temp_.clear();
  }
}

}  // namespace engine
