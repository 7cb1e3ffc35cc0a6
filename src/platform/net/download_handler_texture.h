// Keeps the body in memory and decodes it into a readable texture when the
// answer is complete. Pictures are PNG; any other body (JPEG included: this
// build has no JPEG decoder) decodes to no texture, which is logged once.
#pragma once

#include <memory>
#include <string>

#include "platform/assets/texture2d.h"
#include "platform/net/download_handler.h"

namespace engine {

class DownloadHandlerTexture : public DownloadHandler {
 public:
  explicit DownloadHandlerTexture(std::string what = "web texture") : what_(std::move(what)) {}

  void ReceiveContentLength(uint64_t length) override;
  bool ReceiveData(std::span<const std::byte> chunk) override;
  bool CompleteContent(bool success) override;

  // The decoded texture; null until a complete picture arrived. The caller
  // that takes it owns it.
  std::unique_ptr<Texture2D> TakeTexture() { return std::move(texture_); }

 private:
  std::string what_;
  std::string data_;
  std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine
