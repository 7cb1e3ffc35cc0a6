/*
 * Keeps a text journal of downloads and a map of names to MD5s read from it. WriterBundleMd5Info
 * touches the file alone, so a new line reaches FindMd5 and Md5sForScripts only after the next
 * ReaderBundleMd5Info. Because a later line for a name replaces an earlier one on reading,
 * appending is enough to change an MD5.
 */
#include "update/manifest/version_md5_base.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/console.h"
#include "platform/engine/time.h"
#include "update/manifest/manifest_text.h"

namespace fs = std::filesystem;

VersionMd5Base::VersionMd5Base(const std::string& workdir) : _tmpDownloadFile(workdir + TEMP) {
  std::error_code ec;
  if (!workdir.empty() && !fs::exists(workdir, ec)) {
    fs::create_directories(workdir, ec);
    // The object is still built when the folder cannot be made; a later append then fails and
    // reports it.
    if (ec) engine::Console::Error("VersionMd5Base: cannot create the folder " + workdir + ": " + ec.message());
  }
}

VersionMd5Base::VersionMd5Base(const std::string& workDir, const std::string& temp)
    : _tmpDownloadFile(workDir + "/" + temp) {}

bool VersionMd5Base::WriterBundleMd5Info(const std::string& fileInfoStr) {
  // Opening and closing the file for each line hands the line to the system before the call
  // returns, so it survives a crash of the process.
  std::FILE* file = std::fopen(_tmpDownloadFile.c_str(), "ab");
  if (!file) {
    engine::Console::Error("VersionMd5Base: cannot append to the journal " + _tmpDownloadFile + ": " +
                           std::strerror(errno));
    return false;
  }
  const std::string line = fileInfoStr + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
  // fclose writes out what is still buffered, so a full disk may show up only here. It also runs
  // after a short write, so the file does not stay open.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    engine::Console::Error("VersionMd5Base: writing the journal " + _tmpDownloadFile + " failed");
    return false;
  }
  return true;
}

bool VersionMd5Base::ReaderBundleMd5Info() {
  std::error_code ec;
  if (!fs::exists(_tmpDownloadFile, ec)) return true;
  engine::Console::Warning("ReaderBundleMd5InfoReaderBundleMd5Info1: " +
                           std::to_string(engine::Time::realtimeSinceStartup()));
  MResCacheFileVersion.Clear();
  std::ifstream in(_tmpDownloadFile, std::ios::binary);
  if (!in) {
    engine::Console::Error("SafeReadAllLines failed! path = " + _tmpDownloadFile + " with err = cannot open the file");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  for (const std::string_view raw : nox::manifest::SplitLines(all)) {
    const auto fields = nox::manifest::SplitFields(nox::manifest::Trim(raw));
    // Lines without exactly a name and an MD5, blank ones included, are skipped without a log
    // entry.
    if (fields.size() != 2) continue;
    const std::string name(fields[0]);
    // A repeated name keeps its first place and takes the last MD5: a=1, b=2, a=3 ends as a=3,
    // b=2.
    if (VersionUpdateInfoPtr* known = MResCacheFileVersion.Find(name)) {
      (*known)->m_md5 = std::string(fields[1]);
      continue;
    }
    auto info = std::make_shared<VersionUpdateInfo>();
    info->m_ResourceName = name;
    info->m_md5 = std::string(fields[1]);
    MResCacheFileVersion.TryAdd(name, std::move(info));
  }
  engine::Console::Warning("ReaderBundleMd5InfoReaderBundleMd5Info2: " +
                           std::to_string(engine::Time::realtimeSinceStartup()));
  return true;
}

// The pointer leads into the map's entry, and the next read of the journal may free it; copy the
// text to keep it.
const std::string* VersionMd5Base::FindMd5(const std::string& name) const {
  const VersionUpdateInfoPtr* found = MResCacheFileVersion.Find(name);
  return found ? &(*found)->m_md5 : nullptr;
}

std::map<std::string, std::string> VersionMd5Base::Md5sForScripts() const {
  std::map<std::string, std::string> out;
  for (const auto& [name, info] : MResCacheFileVersion) out.emplace(name, info->m_md5);
  return out;
}
