// Streams a body into a file. The body is written to a temporary file beside
// the target and renamed over it only when the transfer succeeded, so a failed
// or refused download never destroys the file that was there.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/net/download_handler.h"

namespace engine {

class DownloadHandlerFile : public DownloadHandler {
 public:
  // The target's folder must exist; a handler that cannot open its temporary
  // file refuses the first chunk and fails the completion.
  explicit DownloadHandlerFile(std::filesystem::path target);
  ~DownloadHandlerFile() override;

  bool ReceiveData(std::span<const std::byte> chunk) override;
  bool CompleteContent(bool success) override;
  std::string Error() const override { return error_; }

  const std::filesystem::path& target() const { return target_; }

 private:
  void Discard();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  std::string error_;
};

}  // namespace engine
