/*
 * Builds and reads the archive of script chunks. FromFolder gathers records from disk; Pack lays
 * them end to end with EncodePayload, compresses the result and enciphers it. Unpack undoes those
 * last two steps, and DecodePayload walks the payload it returns. Compression must come before the
 * cipher, because enciphered bytes hardly shrink. Failure shows in the return value, and the error
 * text is optional: SetError does nothing when given null.
 */
#include "core/crypto/script_cache_archive.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "core/crypto/encrypt_config.h"
#include "nox/build_settings.h"
#include "platform/codec/lzma_alone.h"
#include "platform/codec/xxtea.h"
#include "platform/text/format.h"

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void PutInt32(engine::Bytes& out, std::uint32_t v) {
  // Shifting the value, not copying its memory, puts the low byte first on any host.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The 7-bit groups, least significant first, high bit set while more follow.
void Put7BitLength(engine::Bytes& out, std::uint32_t v) {
  // For example, 300 goes out as AC 02: its low seven bits, 0x2C, with the high bit set, then the
  // remaining 2.
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

bool Read7BitLength(engine::ByteView in, std::size_t& pos, std::uint32_t& value) {
  value = 0;
  // Five groups of seven bits are enough for 32, so a fifth byte that still announces another
  // makes the prefix malformed.
  for (int shift = 0; shift < 35; shift += 7) {
    if (pos >= in.size()) return false;
    const std::uint8_t b = in[pos++];
    value |= std::uint32_t{b & 0x7Fu} << shift;
    // Lengths above the signed 32-bit maximum are refused even when their bytes are well formed.
    if ((b & 0x80) == 0) return value <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  }
  return false;
}

std::string_view ModuleEnding(const std::string& file_name) {
  for (const std::string_view ending : {".lua.txt", ".lua"})
    if (file_name.size() > ending.size() && file_name.ends_with(ending)) return ending;
  return {};
}

}  // namespace

engine::Bytes ScriptCacheArchive::EncodePayload(const std::vector<ScriptRecord>& records) {
  engine::Bytes out;
  for (const auto& r : records) {
    Put7BitLength(out, static_cast<std::uint32_t>(r.name.size()));
    out.insert(out.end(), r.name.begin(), r.name.end());
    PutInt32(out, static_cast<std::uint32_t>(r.chunk.size()));
    out.insert(out.end(), r.chunk.begin(), r.chunk.end());
  }
  return out;
}

bool ScriptCacheArchive::DecodePayload(engine::ByteView in, const Visitor& visit, std::string* error) {
  std::size_t pos = 0;
  while (pos < in.size()) {
    const std::size_t start = pos;
    std::uint32_t name_length = 0;
    if (!Read7BitLength(in, pos, name_length)) {
      SetError(error, engine::Format("record at byte {0} has a malformed name length", start));
      return false;
    }
    // The order keeps the unsigned subtractions from wrapping: pos never passes the end, and the
    // second test runs only once the name is known to fit. The 4 is the chunk length that follows
    // the name.
    if (name_length > in.size() - pos || in.size() - pos - name_length < 4) {
      SetError(error, engine::Format("record at byte {0} is cut short", start));
      return false;
    }
    // Name and chunk are views into the payload, so a visitor must copy whatever it keeps beyond
    // the payload's life.
    const std::string_view name(reinterpret_cast<const char*>(in.data() + pos), name_length);
    pos += name_length;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= std::uint32_t{in[pos + i]} << (8 * i);
    pos += 4;
    const std::int32_t length = static_cast<std::int32_t>(raw);
    if (length < 0) {
      SetError(error, engine::Format("record '{0}' has a negative length", name));
      return false;
    }
    // The negative case is already gone, so the cast to an unsigned size keeps the value.
    if (static_cast<std::size_t>(length) > in.size() - pos) {
      SetError(error, engine::Format("record '{0}' is cut short", name));
      return false;
    }
    // A visitor that stops early counts as success, and the records after that point are not
    // checked.
    if (!visit(name, in.subspan(pos, static_cast<std::size_t>(length)))) return true;
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

bool ScriptCacheArchive::Pack(const std::vector<ScriptRecord>& records, engine::Bytes& file, std::string* error) {
  engine::Bytes packed;
  // The output is assigned only after packing succeeds, so a failure leaves the caller's bytes as
  // they were.
  if (!engine::LzmaAlone::Encode(EncodePayload(records), packed, error)) return false;
  file = EncryptConfig::Encrypt(packed, nox::settings::kWordScriptCache);
  return true;
}

std::optional<engine::Bytes> ScriptCacheArchive::Unpack(engine::ByteView file, std::string* error) {
  // Goes straight to the cipher, so a failure reaches the caller as error text and not as the
  // console warning of EncryptConfig::Decrypt.
  const auto packed = engine::Xxtea::Decrypt(EncryptConfig::RemoveMagicHeader(file),
                                             EncryptConfig::GetKey(nox::settings::kWordScriptCache));
  if (!packed) {
    SetError(error, "the archive does not decipher (wrong build settings or damaged data)");
    return std::nullopt;
  }
  engine::Bytes payload;
  std::string why;
  if (!engine::LzmaAlone::Decode(*packed, payload, &why)) {
    SetError(error, "the archive does not unpack: " + why);
    return std::nullopt;
  }
  return payload;
}

std::optional<std::vector<ScriptRecord>> ScriptCacheArchive::FromFolder(const std::filesystem::path& folder,
                                                                         std::string* error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    SetError(error, engine::Format("'{0}' is not a folder", folder.string()));
    return std::nullopt;
  }
  std::vector<ScriptRecord> records;
  // A listing error is kept in ec and ends the loop; the check after the loop tells that apart
  // from a normal end.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    const std::string_view ending = ModuleEnding(relative);
    if (ending.empty()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) {
      SetError(error, engine::Format("cannot read '{0}'", it->path().string()));
      return std::nullopt;
    }
    ScriptRecord record;
    // "ui/panel.lua.txt" loses its ending and becomes "ui/panel", then "ui.panel".
    record.name = relative.substr(0, relative.size() - ending.size());
    std::replace(record.name.begin(), record.name.end(), '/', '.');
    record.chunk.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    records.push_back(std::move(record));
  }
  if (ec) {
    SetError(error, engine::Format("cannot list '{0}': {1}", folder.string(), ec.message()));
    return std::nullopt;
  }
  // Directory order is unspecified, so sorting gives the same files the same record order on every
  // run.
  std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return records;
}
