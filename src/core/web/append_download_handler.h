// The body handler of a resumed download. The server's answer decides what
// happens to the file: a 206 whose range starts where the file ends is
// appended to it; a whole answer (200, or a local file) replaces the file
// through a temporary file beside it; any other range is refused, and the
// file keeps what it had.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/download_handler.h"
#include "platform/net/download_handler_file.h"
#include "platform/net/http_request.h"

class AppendDownloadHandler : public engine::DownloadHandler {
 public:
  // `fd` is the target opened for reading and writing, `start` its length
  // (the range asked for); the handler closes it.
  AppendDownloadHandler(int fd, int64_t start, std::filesystem::path target, const engine::HttpRequest& request);
  ~AppendDownloadHandler() override;

  bool ReceiveData(std::span<const std::byte> chunk) override;
  bool CompleteContent(bool success) override;
  std::string Error() const override;

 private:
  enum class Mode { Undecided, Append, Replace };
  bool Decide();

  int fd_;
  int64_t start_;
  std::filesystem::path target_;
  const engine::HttpRequest& request_;
  Mode mode_ = Mode::Undecided;
  std::unique_ptr<engine::DownloadHandlerFile> replacement_;
  std::string error_;
};
