// The tool's file reads and writes. An output replaces its file only once it
// is whole: it is written beside it and renamed into place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/codec/bytes.h"

namespace nox_pack {

// Empty when `path` may be replaced by a written file: it is missing or a
// regular file that is not a symbolic link. Else why not (a device, a folder,
// a link: renaming over those would replace them, not write through them).
std::string OutputFileProblem(const std::filesystem::path& path);
// Empty when `path` may hold outputs: it is missing (and will be made) or a folder.
std::string OutputFolderProblem(const std::filesystem::path& path);

bool ReadWholeFile(const std::filesystem::path& path, engine::Bytes& out, std::string& error);

// A file's bytes for reading only: a regular file is mapped (no copy, no
// buffer to fill), anything else (a pipe) is read into memory.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool Open(const std::filesystem::path& path, std::string& error);
  engine::ByteView bytes() const { return map_ ? engine::ByteView(static_cast<const std::uint8_t*>(map_), size_) : read_; }

 private:
  void* map_ = nullptr;
  std::size_t size_ = 0;
  engine::Bytes read_;
};
// A file made beside its target through a writable mapping and renamed into
// place by Commit; an output never committed is removed, the target untouched.
// Its blocks are reserved up front, so a full disk fails Create, not a write
// through the mapping.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  // Refuses (with OutputFileProblem's reason) a target that is not a file.
  bool Create(const std::filesystem::path& target, std::size_t size, std::string& error);
  std::span<std::uint8_t> bytes() { return {static_cast<std::uint8_t*>(map_), size_}; }
  // Keeps the first `size` bytes (at most the size created) and replaces the target.
  bool Commit(std::size_t size, std::string& error);

 private:
  void Unmap();

  std::filesystem::path target_;
  std::filesystem::path temp_;
  int fd_ = -1;
  void* map_ = nullptr;
  std::size_t size_ = 0;
};

// Refuses (with OutputFileProblem's reason) a target that is not a file.
bool WriteFileReplacing(const std::filesystem::path& path, engine::ByteView bytes, std::string& error);

}  // namespace nox_pack
