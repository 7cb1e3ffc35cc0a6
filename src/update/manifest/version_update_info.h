// One file of a published resource version: where it belongs, how big it is,
// the MD5 it must have and its change hash, plus the download URL, local path
// and retry budget derived when a manifest is read.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/object/object.h"

class VersionUpdateInfo : public engine::Object {
 public:
  int32_t m_BranchPackage = 0;
  int32_t m_BranchVersion = 0;
  int64_t m_Length = 0;
  std::string m_md5;
  std::string m_ResourceName;
  int32_t m_loadType = 0;
  int32_t m_offset = 0;
  // None when the manifest line has no eighth field; two absent hashes are equal.
  std::optional<std::string> m_hashCode;
  std::string m_ResourceDownloadUrl;
  std::string m_ResourcePath;
  int32_t m_MaxDownloadCount = 0;

  std::shared_ptr<VersionUpdateInfo> Copy() const;
  // All eleven fields onto `to`.
  void CopyInto(VersionUpdateInfo& to) const;
};

using VersionUpdateInfoPtr = std::shared_ptr<VersionUpdateInfo>;
