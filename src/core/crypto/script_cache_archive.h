// The per-group script cache archive ("config.bytes"): records of a name
// (7-bit length-prefixed UTF-8), a signed 32-bit little-endian length and the
// chunk bytes, one after the other; the payload is packed LZMA-alone, then
// enciphered with the archives' purpose word and given the magic header.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec/bytes.h"

struct ScriptRecord {
  std::string name;  // the module name after the group and its dot: "ui.panel"
  engine::Bytes chunk;
};

class ScriptCacheArchive {
 public:
  static engine::Bytes EncodePayload(const std::vector<ScriptRecord>& records);

  // Calls `visit` for each record in order until it answers false. False (and
  // why) at the first malformed record: a bad name prefix, a negative length,
  // a record cut short; the records visited before it stay visited.
  using Visitor = std::function<bool(std::string_view name, engine::ByteView chunk)>;
  static bool DecodePayload(engine::ByteView payload, const Visitor& visit, std::string* error = nullptr);

  // The whole file: payload, LZMA-alone, cipher, header. False only when the
  // payload cannot be packed (over 2 GiB).
  static bool Pack(const std::vector<ScriptRecord>& records, engine::Bytes& file, std::string* error = nullptr);
  // Header removed, deciphered, unpacked: the payload, or none (and why).
  static std::optional<engine::Bytes> Unpack(engine::ByteView file, std::string* error = nullptr);

  // The records for every ".lua" or ".lua.txt" file below `folder`, named by
  // their relative path with "/" as "." and without the ending, in name order.
  static std::optional<std::vector<ScriptRecord>> FromFolder(const std::filesystem::path& folder,
                                                              std::string* error = nullptr);
};
