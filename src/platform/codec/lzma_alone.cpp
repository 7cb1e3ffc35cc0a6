#include "platform/codec/lzma_alone.h"

#include <lzma.h>

#include <algorithm>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::uint32_t kDictionarySize = 1u << 22;
// The decoder's dictionary never needs to exceed the declared length; past
// this much memory a header is taken as damaged rather than obeyed.
constexpr std::uint64_t kMaxDecoderMemory = 256u << 20;
constexpr std::size_t kChunk = 1u << 20;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

const char* Describe(lzma_ret ret) {
  switch (ret) {
    case LZMA_DATA_ERROR: return "the stream is damaged";
    case LZMA_BUF_ERROR: return "the stream ends early (truncated data)";
    case LZMA_OPTIONS_ERROR: return "the coder properties are not supported";
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "the stream needs too much memory";
    case LZMA_FORMAT_ERROR: return "not an LZMA stream";
    default: return "the coder failed";
  }
}

struct Stream {
  lzma_stream s = LZMA_STREAM_INIT;
  ~Stream() { lzma_end(&s); }
};

lzma_options_lzma DefaultOptions() {
  lzma_options_lzma opt{};
  lzma_lzma_preset(&opt, LZMA_PRESET_DEFAULT);
  opt.dict_size = kDictionarySize;
  opt.lc = 3;
  opt.lp = 0;
  opt.pb = 2;
  opt.mode = LZMA_MODE_NORMAL;
  opt.nice_len = 32;
  opt.mf = LZMA_MF_BT4;
  opt.depth = 0;
  opt.ext_flags = 0;  // no end marker: the length in the header ends the stream
  return opt;
}

// Runs `s` with LZMA_FINISH, appending output to `out` until the coder ends
// or `limit` bytes were appended.
lzma_ret Pump(lzma_stream& s, Bytes& out, std::uint64_t limit) {
  const std::size_t start = out.size();
  for (;;) {
    const std::uint64_t produced = out.size() - start;
    // One spare byte past the limit lets a coder that would overrun say so.
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, limit - produced + 1));
    const std::size_t before = out.size();
    out.resize(before + room);
    s.next_out = out.data() + before;
    s.avail_out = room;
    const lzma_ret ret = lzma_code(&s, LZMA_FINISH);
    out.resize(out.size() - s.avail_out);
    if (ret != LZMA_OK) return ret;
    if (out.size() - start > limit) return LZMA_DATA_ERROR;
  }
}

}  // namespace

long long LzmaAlone::DeclaredLength(ByteView packed) {
  if (packed.size() < kHeaderSize) return -2;
  std::uint64_t length = 0;
  for (int i = 0; i < 8; ++i) length |= std::uint64_t{packed[5 + i]} << (8 * i);
  return static_cast<long long>(length);
}

bool LzmaAlone::Encode(ByteView plain, Bytes& out, std::string* error) {
  if (static_cast<long long>(plain.size()) > kMaxLength) {
    SetError(error, "input is larger than 2 GiB");
    return false;
  }
  lzma_options_lzma opt = DefaultOptions();
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  Stream stream;
  const lzma_ret init = lzma_raw_encoder(&stream.s, filters);
  if (init != LZMA_OK) {
    SetError(error, std::string("cannot start the LZMA coder: ") + Describe(init));
    return false;
  }
  const std::size_t start = out.size();
  out.reserve(start + kHeaderSize + plain.size() / 2 + 64);
  out.push_back(static_cast<std::uint8_t>((opt.pb * 5 + opt.lp) * 9 + opt.lc));
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(opt.dict_size >> (8 * i)));
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(std::uint64_t{plain.size()} >> (8 * i)));
  stream.s.next_in = plain.data();
  stream.s.avail_in = plain.size();
  const lzma_ret ret = Pump(stream.s, out, UINT64_MAX - 1);
  if (ret != LZMA_STREAM_END) {
    out.resize(start);
    SetError(error, std::string("LZMA coder failed: ") + Describe(ret));
    return false;
  }
  return true;
}

bool LzmaAlone::Decode(ByteView packed, Bytes& out, std::string* error) {
  if (packed.size() < kHeaderSize) {
    SetError(error, "shorter than the 13-byte LZMA-alone header");
    return false;
  }
  const long long length = DeclaredLength(packed);
  if (length == -1) {
    SetError(error, "declared length -1 (the end-marker form) is not accepted");
    return false;
  }
  if (length < 0 || length > kMaxLength) {
    SetError(error, "declared length " + std::to_string(length) + " is out of range");
    return false;
  }
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
  if (lzma_properties_decode(&filters[0], nullptr, packed.data(), 5) != LZMA_OK) {
    SetError(error, "the coder properties are not valid");
    return false;
  }
  auto* opt = static_cast<lzma_options_lzma*>(filters[0].options);
  struct FreeOptions {
    void* p;
    ~FreeOptions() { std::free(p); }
  } free_options{opt};
  opt->dict_size = std::max<std::uint32_t>(LZMA_DICT_SIZE_MIN,
                                           static_cast<std::uint32_t>(std::min<long long>(opt->dict_size, length)));
  // The declared length ends the stream; an end marker right after it is
  // read and accepted (other coders write one), anything else there is damage.
  opt->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
  lzma_set_ext_size(*opt, static_cast<std::uint64_t>(length));
  if (lzma_raw_decoder_memusage(filters) > kMaxDecoderMemory) {
    SetError(error, "the header asks for more decoder memory than any of our files needs");
    return false;
  }
  Stream stream;
  const lzma_ret init = lzma_raw_decoder(&stream.s, filters);
  if (init != LZMA_OK) {
    SetError(error, std::string("cannot start the LZMA decoder: ") + Describe(init));
    return false;
  }
  const ByteView body = packed.subspan(kHeaderSize);
  // A damaged length must not make us reserve gigabytes for a few input bytes;
  // the buffer grows with what really decodes.
  out.reserve(out.size() + static_cast<std::size_t>(std::min<std::uint64_t>(length, body.size() * 16ull + 4096)));
  stream.s.next_in = body.data();
  stream.s.avail_in = body.size();
  const std::size_t start = out.size();
  const lzma_ret ret = Pump(stream.s, out, static_cast<std::uint64_t>(length));
  if (ret != LZMA_STREAM_END || out.size() - start != static_cast<std::uint64_t>(length)) {
    SetError(error, std::string("cannot unpack: ") + Describe(ret == LZMA_STREAM_END ? LZMA_DATA_ERROR : ret));
    return false;
  }
  return true;
}

}  // namespace engine
