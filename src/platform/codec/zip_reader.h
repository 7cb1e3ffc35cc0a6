// Reads zip archives over libzip: entry listing, whole-entry reads and
// streamed extraction, one entry at a time (callers step through entries).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

struct zip;

namespace engine {

struct ZipEntry {
  std::string name;
  bool is_directory = false;
  bool is_link = false;  // a Unix symbolic link stored as an entry
  std::uint64_t size = 0;
};

class ZipReader {
 public:
  // None (and why) when the file is missing or not a readable archive.
  static std::unique_ptr<ZipReader> Open(const std::filesystem::path& path, std::string* error = nullptr);
  // The archive in `bytes`, which must outlive the reader.
  static std::unique_ptr<ZipReader> OpenMemory(ByteView bytes, std::string* error = nullptr);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  // Entries in archive order, directory entries included.
  std::size_t EntryCount() const;
  std::optional<ZipEntry> Entry(std::size_t index, std::string* error = nullptr) const;

  // The entry's bytes. Data longer or shorter than the size the archive
  // gives is refused as a damaged archive (so that size bounds what is read).
  bool Read(std::size_t index, Bytes& out, std::string* error = nullptr) const;

  // Streams the entry to `target` through a file beside it that is renamed
  // into place, so a failed extraction never leaves a half-written target.
  bool ExtractTo(std::size_t index, const std::filesystem::path& target, std::string* error = nullptr) const;

  // A name that stays inside any destination: relative, no "..", no drive, no backslash.
  // Empty when it is safe, else why not.
  static std::string UnsafeNameReason(std::string_view name);

 private:
  explicit ZipReader(zip* archive) : archive_(archive) {}
  zip* archive_;
};

}  // namespace engine
