/*
 * One OpenSSL context per Digest takes data through Update, and Finish reads the result and resets
 * the context for the next run. OfFile feeds a file through such an object block by block, while
 * Of hashes a buffer in one call without one.
 */
#include "platform/codec/digest.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kFileBlock = 1u << 20;

const EVP_MD* Algorithm(DigestKind kind) { return kind == DigestKind::Md5 ? EVP_md5() : EVP_sha1(); }

std::string Hex(ByteView bytes, const char* digits) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    // High half first: 0x2F becomes '2' then 'F'.
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace

Digest::Digest(DigestKind kind) : kind_(kind), ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(ctx_, Algorithm(kind_), nullptr) != 1) throw std::bad_alloc();
}

Digest::~Digest() { EVP_MD_CTX_free(ctx_); }

void Digest::Update(ByteView bytes) { EVP_DigestUpdate(ctx_, bytes.data(), bytes.size()); }

Bytes Digest::Finish() {
  // Sized for the largest digest OpenSSL can produce, then cut to the real length: 16 bytes for
  // MD5, 20 for SHA-1.
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_DigestFinal_ex(ctx_, out.data(), &size);
  out.resize(size);
  // A finalized context cannot take more data until it is initialized again.
  EVP_DigestInit_ex(ctx_, Algorithm(kind_), nullptr);
  return out;
}

Bytes Digest::Of(DigestKind kind, ByteView bytes) {
  Bytes out(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, Algorithm(kind), nullptr);
  out.resize(size);
  return out;
}

std::optional<Bytes> Digest::OfFile(DigestKind kind, const std::filesystem::path& path, std::string* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  Digest digest(kind);
  std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[kFileBlock]);
  for (;;) {
    const std::size_t n = std::fread(block.get(), 1, kFileBlock, file.get());
    digest.Update({block.get(), n});
    // A short read means end of file or an error, which ferror below tells apart. A file of
    // exactly 1 MiB takes a second, empty read, which leaves the digest unchanged.
    if (n < kFileBlock) break;
  }
  if (std::ferror(file.get())) {
    if (error) *error = "read error";
    return std::nullopt;
  }
  return digest.Finish();
}

std::string HexUpper(ByteView bytes) { return Hex(bytes, "0123456789ABCDEF"); }
std::string HexLower(ByteView bytes) { return Hex(bytes, "0123456789abcdef"); }

}  // namespace engine
