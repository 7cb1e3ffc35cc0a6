// What a download agent helper tells its agent. Records come from the
// reference pool; out-of-range arguments are logged, not refused, since the
// helper has already received what they describe.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/pool/i_reference.h"

namespace GameEngine {

// Small records carry a helper's news to its handlers: a block of bytes, a growth in length, a
// final length or a failure. Create fills one and returns ownership, handlers read it through
// const getters, and Clear puts the defaults back.
class DownloadAgentHelperUpdateBytesEventArgs : public IReference {
 public:
  static std::unique_ptr<DownloadAgentHelperUpdateBytesEventArgs> Create(std::span<const std::byte> bytes,
                                                                          int32_t offset, int32_t length);
  // Returns the whole buffer, not just the new part. Offset 4 with length 8 means bytes 4 to 11
  // are the ones to read.
  std::span<const std::byte> GetBytes() const { return m_Bytes; }
  int32_t Offset() const { return m_Offset; }
  int32_t Length() const { return m_Length; }
  void Clear() override;

 private:
  std::span<const std::byte> m_Bytes;
  int32_t m_Offset = 0;
  int32_t m_Length = 0;
};

class DownloadAgentHelperUpdateLengthEventArgs : public IReference {
 public:
  static std::unique_ptr<DownloadAgentHelperUpdateLengthEventArgs> Create(int32_t deltaLength);
  // An increase since the last report, which the agent adds to its running total.
  int32_t DeltaLength() const { return m_DeltaLength; }
  void Clear() override { m_DeltaLength = 0; }

 private:
  int32_t m_DeltaLength = 0;
};

class DownloadAgentHelperCompleteEventArgs : public IReference {
 public:
  static std::unique_ptr<DownloadAgentHelperCompleteEventArgs> Create(int64_t length);
  // The full total, not a delta.
  int64_t Length() const { return m_Length; }
  void Clear() override { m_Length = 0; }

 private:
  int64_t m_Length = 0;
};

class DownloadAgentHelperErrorEventArgs : public IReference {
 public:
  static std::unique_ptr<DownloadAgentHelperErrorEventArgs> Create(bool deleteDownloading, std::string errorMessage);
  // When true, the agent removes the partly written file.
  bool DeleteDownloading() const { return m_DeleteDownloading; }
  // The reference points into the record, so copy the text to keep it after the handler returns.
  const std::string& ErrorMessage() const { return m_ErrorMessage; }
  void Clear() override {
    m_DeleteDownloading = false;
    m_ErrorMessage.clear();
  }

 private:
  bool m_DeleteDownloading = false;
  std::string m_ErrorMessage;
};

}  // namespace GameEngine
