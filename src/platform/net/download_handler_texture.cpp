/*
 * Collects a body in memory and, after a successful transfer, tries to decode it once. A picture
 * that cannot be decoded does not fail the transfer: CompleteContent answers true and the texture
 * stays null.
 */
#include "platform/net/download_handler_texture.h"

#include <cstring>

#include "platform/console/console.h"

namespace engine {

void DownloadHandlerTexture::ReceiveContentLength(uint64_t length) {
  // A length header is only a hint; never reserve more than a picture could sensibly be.
  constexpr uint64_t kReserveLimit = 64u << 20;
  if (length <= kReserveLimit) data_.reserve(static_cast<std::size_t>(length));
}

bool DownloadHandlerTexture::ReceiveData(std::span<const std::byte> chunk) {
  data_.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
  return true;
}

bool DownloadHandlerTexture::CompleteContent(bool success) {
  // The body moves into a local, so its memory is freed on return whichever way this ends.
  std::string body = std::move(data_);
  data_.clear();
  if (!success) return true;
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  // The size test comes first so that memcmp never reads past a shorter body.
  if (body.size() >= sizeof kJpeg && std::memcmp(body.data(), kJpeg, sizeof kJpeg) == 0) {
    Console::Warning("Cannot decode " + what_ + ": a JPEG picture, and this build decodes PNG only");
    return true;
  }
  auto texture = std::make_unique<Texture2D>(0, 0);
  const auto* bytes = reinterpret_cast<const uint8_t*>(body.data());
  // The texture is stored only if LoadImage succeeds; otherwise the local one is destroyed here.
  if (texture->LoadImage(std::span<const uint8_t>(bytes, body.size()), what_)) texture_ = std::move(texture);
  return true;
}

}  // namespace engine
