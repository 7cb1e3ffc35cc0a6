/*
 * Writes the body of a resumed download either onto the end of the existing file or into a
 * replacement. Decide picks the mode once, from the response code and Content-Range, when the
 * first chunk arrives or, for an empty body, at completion. ReceiveData then writes to the
 * descriptor or hands the chunk to the replacement handler, and CompleteContent finishes the
 * replacement and closes the descriptor.
 */
#include "core/web/append_download_handler.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// The first byte of "bytes A-B/T"; -1 when the header is missing or malformed.
int64_t RangeStart(const std::optional<std::string>& content_range) {
  if (!content_range || !content_range->starts_with("bytes ")) return -1;
  const char* begin = content_range->data() + 6;
  const char* end = content_range->data() + content_range->size();
  int64_t start = -1;
  const auto [ptr, ec] = std::from_chars(begin, end, start);
  return ec == std::errc() && ptr != end && *ptr == '-' ? start : -1;
}

}  // namespace

AppendDownloadHandler::AppendDownloadHandler(int fd, int64_t start, std::filesystem::path target,
                                             const engine::HttpRequest& request)
    : fd_(fd), start_(start), target_(std::move(target)), request_(request) {}

AppendDownloadHandler::~AppendDownloadHandler() {
  if (fd_ >= 0) close(fd_);
}

// With a file of 500 bytes, a 206 from byte 500 is appended and one from byte 0 is refused. A
// refusal leaves the mode undecided, so nothing is written.
bool AppendDownloadHandler::Decide() {
  if (mode_ != Mode::Undecided) return true;
  const long code = request_.response_code();
  if (code == 206) {
    const int64_t first = RangeStart(request_.GetResponseHeader("Content-Range"));
    if (first != start_) {
      error_ = "the server answered a range from byte " + std::to_string(first) + " to a request from byte " +
               std::to_string(start_) + "; '" + target_.string() + "' is left as it was";
      return false;
    }
    mode_ = Mode::Append;
    return true;
  }
  // A server that ignores Range sends the whole file: it replaces the partial one.
  mode_ = Mode::Replace;
  replacement_ = std::make_unique<engine::DownloadHandlerFile>(target_);
  return true;
}

bool AppendDownloadHandler::ReceiveData(std::span<const std::byte> chunk) {
  if (!Decide()) return false;
  if (mode_ == Mode::Replace) return replacement_->ReceiveData(chunk);
  while (!chunk.empty()) {
    const ssize_t n = write(fd_, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes counts as a failure too; going round again could loop without end.
    if (n <= 0) {
      error_ = "cannot append to '" + target_.string() + "': " + std::strerror(errno);
      return false;
    }
    chunk = chunk.subspan(static_cast<size_t>(n));
  }
  return true;
}

bool AppendDownloadHandler::CompleteContent(bool success) {
  // An empty whole answer still replaces the file.
  if (success && mode_ == Mode::Undecided && !Decide()) return false;
  const bool kept = mode_ != Mode::Replace || replacement_->CompleteContent(success);
  if (fd_ >= 0) {
    // Close can report a write error that came late, which matters only when the appended bytes
    // were meant to be kept.
    if (close(fd_) != 0 && mode_ == Mode::Append && success) {
      error_ = "cannot append to '" + target_.string() + "': " + std::strerror(errno);
      fd_ = -1;
      return false;
    }
    fd_ = -1;
  }
  return kept;
}

std::string AppendDownloadHandler::Error() const {
  if (!error_.empty()) return error_;
  return replacement_ ? replacement_->Error() : std::string();
}
