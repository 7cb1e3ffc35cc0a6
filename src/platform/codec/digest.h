// MD5 and SHA-1 over OpenSSL's EVP interface: whole buffers, files streamed
// in blocks, and incremental use.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/codec/bytes.h"

struct evp_md_ctx_st;

namespace engine {

enum class DigestKind { Md5, Sha1 };

class Digest {
 public:
  explicit Digest(DigestKind kind);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(ByteView bytes);
  // The digest of everything since construction or the last Finish; starts over.
  Bytes Finish();

  static Bytes Of(DigestKind kind, ByteView bytes);
  // None when the file cannot be opened or read; `error` says why.
  static std::optional<Bytes> OfFile(DigestKind kind, const std::filesystem::path& path, std::string* error = nullptr);

 private:
  DigestKind kind_;
  evp_md_ctx_st* ctx_;
};

// Two hexadecimal digits per byte, in byte order.
std::string HexUpper(ByteView bytes);
std::string HexLower(ByteView bytes);

}  // namespace engine
