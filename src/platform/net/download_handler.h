// Where the body of a transfer goes. A handler receives the announced length,
// then the body in chunks no larger than its buffer size, then one completion.
// Subclass it to stream a body somewhere else; answering false from
// ReceiveData stops the transfer with a data processing error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

class DownloadHandler {
 public:
  // `buffer_size` 0 hands every chunk over as the transport delivers it.
  explicit DownloadHandler(std::size_t buffer_size = 0) : buffer_size_(buffer_size) {}
  virtual ~DownloadHandler() = default;
  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

  std::size_t buffer_size() const { return buffer_size_; }

  // Called at most once, before the first chunk, when the server names a length.
  virtual void ReceiveContentLength(uint64_t length) { (void)length; }
  virtual bool ReceiveData(std::span<const std::byte> chunk) = 0;
  // Called once when the transfer ends; `success` is false after any failure.
  // Answering false turns a successful transfer into a data processing error
  // (the handler could not put the data where it belongs).
  virtual bool CompleteContent(bool success) { (void)success; return true; }
  // Why the handler refused data (empty when it just asked to stop).
  virtual std::string Error() const { return {}; }

 private:
  std::size_t buffer_size_;
};

// Keeps the whole body in memory.
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  DownloadHandlerBuffer() = default;

  void ReceiveContentLength(uint64_t length) override;
  bool ReceiveData(std::span<const std::byte> chunk) override;

  const std::string& text() const { return data_; }
  std::span<const std::byte> data() const { return std::as_bytes(std::span(data_)); }
  // Hands the body over, leaving the handler empty.
  std::string TakeData() { return std::move(data_); }

 private:
  std::string data_;
};

}  // namespace engine
