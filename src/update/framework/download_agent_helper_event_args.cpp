/*
 * Builds the records that a helper raises. Each Create takes a record from the pool, sets all its
 * fields, so nothing from an earlier use shows through, and passes ownership to the caller.
 * HelperEvent::Raise then returns it to the pool once the handlers have run.
 */
#include "update/framework/download_agent_helper_event_args.h"

#include "core/pool/reference_pool.h"
#include "platform/console/console.h"

namespace GameEngine {

// Only the first failed check is logged, and the record is filled in regardless, so readers must
// check the range themselves. The bytes are not copied: the caller's buffer has to outlive the
// raise.
std::unique_ptr<DownloadAgentHelperUpdateBytesEventArgs> DownloadAgentHelperUpdateBytesEventArgs::Create(
    std::span<const std::byte> bytes, int32_t offset, int32_t length) {
  const auto size = static_cast<int64_t>(bytes.size());
  if (bytes.data() == nullptr) {
    engine::Console::Warning("DownloadAgentHelperUpdateBytesEventArgs Bytes is invalid.");
  } else if (offset < 0 || offset >= size) {
    // The sum is taken in 64 bits. Offset 10 with length 2147483647 gives 2147483657, which would
    // overflow an int32_t.
    engine::Console::Warning("DownloadAgentHelperUpdateBytesEventArgs Offset is invalid.");
  } else if (length <= 0 || offset + static_cast<int64_t>(length) > size) {
    engine::Console::Warning("DownloadAgentHelperUpdateBytesEventArgs Length is invalid.");
  }
  std::unique_ptr<DownloadAgentHelperUpdateBytesEventArgs> e =
      ReferencePool::Acquire<DownloadAgentHelperUpdateBytesEventArgs>();
  e->m_Bytes = bytes;
  e->m_Offset = offset;
  e->m_Length = length;
  return e;
}

// Dropping the span keeps a cleared record from pointing into a buffer its owner may have freed.
void DownloadAgentHelperUpdateBytesEventArgs::Clear() {
  m_Bytes = {};
  m_Offset = 0;
  m_Length = 0;
}

std::unique_ptr<DownloadAgentHelperUpdateLengthEventArgs> DownloadAgentHelperUpdateLengthEventArgs::Create(
    int32_t deltaLength) {
  // A delta of zero is logged too, not just a negative one.
  if (deltaLength <= 0) engine::Console::Warning(" DownloadAgentHelperUpdateLengthEventArgs Delta length is invalid.");
  std::unique_ptr<DownloadAgentHelperUpdateLengthEventArgs> e =
      ReferencePool::Acquire<DownloadAgentHelperUpdateLengthEventArgs>();
  e->m_DeltaLength = deltaLength;
  return e;
}

std::unique_ptr<DownloadAgentHelperCompleteEventArgs> DownloadAgentHelperCompleteEventArgs::Create(int64_t length) {
  std::unique_ptr<DownloadAgentHelperCompleteEventArgs> e =
      ReferencePool::Acquire<DownloadAgentHelperCompleteEventArgs>();
  e->m_Length = length;
  return e;
}

std::unique_ptr<DownloadAgentHelperErrorEventArgs> DownloadAgentHelperErrorEventArgs::Create(bool deleteDownloading,
                                                                                             std::string errorMessage) {
  std::unique_ptr<DownloadAgentHelperErrorEventArgs> e = ReferencePool::Acquire<DownloadAgentHelperErrorEventArgs>();
  e->m_DeleteDownloading = deleteDownloading;
  e->m_ErrorMessage = std::move(errorMessage);
  return e;
}

}  // namespace GameEngine
