/*
 * Copies a file record field by field: Copy makes a fresh shared object and has CopyInto fill it,
 * so a field missing from CopyInto would keep its old or default value in every copy.
 */
#include "update/manifest/version_update_info.h"

std::shared_ptr<VersionUpdateInfo> VersionUpdateInfo::Copy() const {
  auto copy = std::make_shared<VersionUpdateInfo>();
  CopyInto(*copy);
  return copy;
}

void VersionUpdateInfo::CopyInto(VersionUpdateInfo& to) const {
  to.m_BranchPackage = m_BranchPackage;
  to.m_BranchVersion = m_BranchVersion;
  to.m_Length = m_Length;
  to.m_md5 = m_md5;
  to.m_ResourceName = m_ResourceName;
  to.m_loadType = m_loadType;
  to.m_offset = m_offset;
  to.m_hashCode = m_hashCode;
  to.m_ResourceDownloadUrl = m_ResourceDownloadUrl;
  to.m_ResourcePath = m_ResourcePath;
  to.m_MaxDownloadCount = m_MaxDownloadCount;
}
