/*
 * Reads whole files, maps inputs and writes outputs through a temporary file that is renamed over
 * its target. WriteFileReplacing serves callers that already hold all the bytes; OutputFile lets a
 * caller fill a mapping and then Commit it. Both refuse the same targets through OutputFileProblem
 * and name their temporary with TempBeside, so a failure before the rename leaves the old file as
 * it was.
 */
#include "file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace nox_pack {
namespace {

constexpr std::size_t kBlock = 1u << 20;

// Writes the whole file a block at a time; false with errno set on failure.
bool WriteBlocks(const std::filesystem::path& path, engine::ByteView bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked, so `done` moves by what was really written.
    const ssize_t put = ::write(fd, bytes.data() + done, std::min(kBlock, bytes.size() - done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write of 0 sets no errno, so EIO stands in. The value is saved because close may change
      // errno, which the caller turns into its message.
      const int saved = put < 0 ? errno : EIO;
      ::close(fd);
      errno = saved;
      return false;
    }
    done += static_cast<std::size_t>(put);
  }
  // close can report a write error that was delayed until then, so its result counts.
  return ::close(fd) == 0;
}

// The name a file is written under before it replaces `target`.
std::filesystem::path TempBeside(const std::filesystem::path& target) {
  // Staying in the target's folder keeps the rename within one filesystem, and the process id
  // keeps two runs apart: process 42 writes "out" as "out.tmp42".
  return target.string() + ".tmp" + std::to_string(getpid());
}

}  // namespace

std::string OutputFileProblem(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself; status would follow it and report the file behind it.
  // If the query fails the answer is empty, and opening the output has to report the trouble.
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return {};
  const char* what = status.type() == std::filesystem::file_type::symlink     ? "a symbolic link"
                     : status.type() == std::filesystem::file_type::directory ? "a folder"
                                                                              : "not a regular file";
  return "refusing to replace '" + path.string() + "': it is " + what;
}

std::string OutputFolderProblem(const std::filesystem::path& path) {
  std::error_code ec;
  // Here links are followed, so a link to a folder is accepted.
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::directory)
    return {};
  return "refusing to write into '" + path.string() + "': it is not a folder";
}

bool ReadWholeFile(const std::filesystem::path& path, engine::Bytes& out, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read '" + path.string() + "': it is a folder";
    return false;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read '" + path.string() + "': " + std::strerror(errno);
    return false;
  }
  // A regular file is read into a buffer of its size; anything else (a
  // pipe) grows the buffer a block at a time. The kernel copies blocks of a
  // megabyte several times faster than one call for the whole file.
  struct stat st {};
  const std::size_t expected = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
  // The spare block leaves room for the read that finds the end of the file. A 3 MiB file gets a 4
  // MiB buffer, which is cut back to 3 MiB after a read returns 0. A file that grows meanwhile is
  // handled by the resize in the loop.
  out.resize(expected + kBlock);
  std::size_t filled = 0;
  for (;;) {
    if (filled == out.size()) out.resize(out.size() + kBlock);
    const ssize_t got = ::read(fd, out.data() + filled, std::min(kBlock, out.size() - filled));
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = "cannot read '" + path.string() + "': " + std::strerror(errno);
      ::close(fd);
      out.clear();
      return false;
    }
    filled += static_cast<std::size_t>(got);
  }
  ::close(fd);
  out.resize(filled);
  return true;
}

InputFile::~InputFile() {
  if (map_) ::munmap(map_, size_);
}

bool InputFile::Open(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // Checked before opening, because opening and closing a pipe here would disturb its writer
  // before ReadWholeFile opens it again.
  if (std::filesystem::is_regular_file(path, ec)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file cannot be mapped, since mmap refuses a length of 0; it takes the ReadWholeFile
    // path.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
      size_ = static_cast<std::size_t>(st.st_size);
      void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
      ::close(fd);
      if (map != MAP_FAILED) {
        map_ = map;
        return true;
      }
      // bytes() and the destructor use size_ only together with map_, so a failed mapping leaves
      // neither set.
      size_ = 0;
    } else if (fd >= 0) {
      ::close(fd);
    }
  }
  return ReadWholeFile(path, read_, error);
}

OutputFile::~OutputFile() {
  Unmap();
  // An open fd_ marks an output that was not committed; Commit sets it to -1 so that the finished
  // file is left alone.
  if (fd_ >= 0) {
    ::close(fd_);
    std::error_code ec;
    std::filesystem::remove(temp_, ec);
  }
}

// Clearing map_ lets the destructor call this again after Commit. size_ stays, as Commit still
// compares against it.
void OutputFile::Unmap() {
  if (map_) ::munmap(map_, size_);
  map_ = nullptr;
}

bool OutputFile::Create(const std::filesystem::path& target, std::size_t size, std::string& error) {
  error = OutputFileProblem(target);
  if (!error.empty()) return false;
  std::error_code ec;
  // An error here is not reported by itself: without the folder, the open below fails and gives
  // the reason.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  target_ = target;
  temp_ = TempBeside(target);
  fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = "cannot write '" + target.string() + "': " + std::strerror(errno);
    return false;
  }
  // A length of 0 cannot be mapped; bytes() is then an empty span and Commit renames the empty
  // file.
  if (size == 0) return true;
  const off_t length = static_cast<off_t>(size);
  int reserved = ::fallocate(fd_, 0, 0, length);
  // Where the filesystem has no fallocate, ftruncate sets the length without reserving blocks.
  if (reserved != 0 && errno == EOPNOTSUPP) reserved = ::ftruncate(fd_, length);
  void* map = reserved == 0 ? ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0) : MAP_FAILED;
  if (map == MAP_FAILED) {
    error = "cannot write '" + target.string() + "': " + std::strerror(errno);
    return false;
  }
  // Faulting every page in for writing at once costs half what MAP_POPULATE
  // does (it maps a shared file's pages for reading, and each first write
  // faults again). Where the kernel cannot, pages fault in as written.
  ::madvise(map, size, MADV_POPULATE_WRITE);
  map_ = map;
  size_ = size;
  return true;
}

bool OutputFile::Commit(std::size_t size, std::string& error) {
  Unmap();
  // Created with 100 bytes, Commit(60) cuts the file to 60 and Commit(100) leaves its length
  // alone. The mapping is gone by now, so nothing can touch pages past the new end.
  bool written = size >= size_ || ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
  int saved = errno;
  // close comes first in the condition so that it runs even after a failed truncation, whose error
  // is then the one kept.
  if (::close(fd_) != 0 && written) {
    written = false;
    saved = errno;
  }
  fd_ = -1;
  std::error_code ec;
  if (written) std::filesystem::rename(temp_, target_, ec);
  if (!written || ec) {
    // The message is built before the removal, which overwrites `ec`.
    error = "cannot write '" + target_.string() + "': " + (written ? ec.message() : std::strerror(saved));
    std::filesystem::remove(temp_, ec);
    return false;
  }
  return true;
}

bool WriteFileReplacing(const std::filesystem::path& path, engine::ByteView bytes, std::string& error) {
  error = OutputFileProblem(path);
  if (!error.empty()) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = TempBeside(path);
  if (!WriteBlocks(temp, bytes)) {
    // errno still holds WriteBlocks' reason here; the removal below could change it.
    error = "cannot write '" + path.string() + "': " + std::strerror(errno);
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot write '" + path.string() + "': " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace nox_pack
