// The scripts' record of one resource file's version; the native side keeps
// none of these.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/object.h"

namespace Nox {

class VersionInfo : public engine::Object {
 public:
  int32_t major = 0;
  int32_t minor = 0;
  std::string fileMd5;
  std::string filePath;
  int32_t packageNum = 0;
  int32_t branchNum = 0;
  int32_t fileSize = 0;
};

}  // namespace Nox
