#include "update/manifest/version_update_info.h"

std::shared_ptr<VersionUpdateInfo> VersionUpdateInfo::Copy() const {
  auto copy = std::make_shared<VersionUpdateInfo>();
  copy->m_BranchPackage = m_BranchPackage;
  copy->m_BranchVersion = m_BranchVersion;
  copy->m_Length = m_Length;
  copy->m_md5 = m_md5;
  copy->m_ResourceName = m_ResourceName;
  copy->m_loadType = m_loadType;
  copy->m_offset = m_offset;
  copy->m_hashCode = m_hashCode;
  copy->m_ResourceDownloadUrl = m_ResourceDownloadUrl;
  copy->m_ResourcePath = m_ResourcePath;
  copy->m_MaxDownloadCount = m_MaxDownloadCount;
  return copy;
}
