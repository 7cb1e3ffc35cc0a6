// MD5 and SHA-1 of texts (their UTF-8 bytes) and files, as upper-case
// hexadecimal; callers that compare with manifests lower-case it.
#pragma once

#include <string>
#include <string_view>

#include "platform/codec/bytes.h"

namespace AssetManager {

class MD5Helper {
 public:
  static std::string ComputeStringMD5(std::string_view content);
  static std::string ComputeStringSha1(std::string_view content);
  // Empty when the file does not exist; also empty (and logged) when it cannot be read.
  static std::string ComputeFileMD5(const std::string& fileName);
  static std::string ComputeFileSha1(const std::string& fileName);
  static std::string ByteArrayToHexString(engine::ByteView buf);
};

}  // namespace AssetManager
