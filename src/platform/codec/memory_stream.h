// A growable in-memory byte stream with a position: the stream pair the
// packing facades read from and write to.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/codec/bytes.h"

namespace engine {

class MemoryStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(Bytes data) : data_(std::move(data)) {}

  const Bytes& data() const { return data_; }
  Bytes& data() { return data_; }
  std::size_t Length() const { return data_.size(); }
  std::size_t Position() const { return position_; }
  void Seek(std::size_t position) { position_ = position; }

  // Writes at the position (overwriting, then extending) and moves past what it wrote.
  void Write(ByteView bytes) {
    if (position_ > data_.size()) data_.resize(position_);
    const std::size_t overlap = std::min(bytes.size(), data_.size() - position_);
    std::copy_n(bytes.begin(), overlap, data_.begin() + static_cast<std::ptrdiff_t>(position_));
    data_.insert(data_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(overlap), bytes.end());
    position_ += bytes.size();
  }

 private:
  Bytes data_;
  std::size_t position_ = 0;
};

}  // namespace engine
