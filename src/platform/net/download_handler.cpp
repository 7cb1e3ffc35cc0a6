#include "platform/net/download_handler.h"

namespace engine {

void DownloadHandlerBuffer::ReceiveContentLength(uint64_t length) {
  // A lying length must not make us reserve gigabytes up front.
  constexpr uint64_t kMaxReserve = 64u << 20;
  if (length <= kMaxReserve) data_.reserve(static_cast<std::size_t>(length));
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const std::byte> chunk) {
  data_.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
  return true;
}

}  // namespace engine
