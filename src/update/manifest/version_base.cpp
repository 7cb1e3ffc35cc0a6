/*
 * Reads and writes a resource manifest in two forms, chosen by the end of the path. Both loaders
 * clear the old state and hand lines to ParseVersionInfo, which fills the header and the entry
 * map; the bytes form is first decrypted, decompressed and cut into length-prefixed chunks. A
 * missing or empty file still loads as true, so a caller that needs a complete manifest must also
 * ask read_whole. UrlRootPath, ResourceRootPath and MaxDownLoadCount have to be set before a load,
 * because they are built into each entry.
 */
#include "update/manifest/version_base.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/crypto/encrypt_config.h"
#include "core/crypto/game_engine_utility.h"
#include "core/io/file_utils.h"
#include "platform/app/safe_relative_path.h"
#include "platform/codec/memory_stream.h"
#include "platform/console/console.h"
#include "resources/config/shipped_read.h"
#include "update/manifest/manifest_text.h"

namespace fs = std::filesystem;
using nox::manifest::ParseInt32;
using nox::manifest::ParseInt64;
using nox::manifest::SplitFields;
using nox::manifest::SplitLines;
using nox::manifest::Trim;

namespace {

// Looks at the last five letters alone, with no dot needed: "version.bytes" and "versionbytes"
// both count.
bool IsBytesPath(const std::string& path) { return path.ends_with("bytes"); }

// Reads a local text file; a read error is logged and gives nothing.
std::optional<std::string> ReadLocalText(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  engine::Console::Warning("$VersionBase File.ReadAllLines:" + path + "!");
  // Binary mode keeps the line breaks as they stand in the file; LoadTextVersion checks for the
  // last one.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    engine::Console::Error("VersionBase LoadOuter Error reading file:" + std::string("cannot read ") + path);
    return std::nullopt;
  }
  return text.str();
}

// Lowest byte first, the order LoadBytesVersion reads back: 258 becomes 2, 1, 0, 0.
void AppendLittleEndian32(engine::Bytes& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// The root paths and MaxDownLoadCount are kept, since the parse that follows a Clear builds its
// entries from them.
void VersionBase::Clear() {
  whole_ = false;
  refused_length_ = 0;
  Version = 0;
  BranchVersion = 0;
  TotalSize = 0;
  m_LocalResourceInfos.Clear();
}

bool VersionBase::Load(const std::string& filepath, bool inner) {
  return IsBytesPath(filepath) ? LoadBytesVersion(filepath, inner) : LoadTextVersion(filepath, inner);
}

// The callback runs once the load is over, whether it worked or not; the outcome is in the return
// value alone.
bool VersionBase::Load(const std::string& filepath, const std::function<void()>& taskCallBack, bool inner) {
  const bool ok = Load(filepath, inner);
  if (taskCallBack) taskCallBack();
  return ok;
}

bool VersionBase::LoadTextVersion(const std::string& filepath, bool inner) {
  Clear();
  last_error_.clear();
  std::optional<std::string> text;
  if (inner) {
    nox::ShippedText read = nox::ReadShippedText(filepath);
    if (read.error.empty() && read.text && !read.text->empty()) text = std::move(read.text);
  } else {
    text = ReadLocalText(filepath);
  }
  // Having no text is not a failure: the manifest stays empty, last_error() is empty and
  // read_whole() is false.
  if (!text) return true;
  // Some editors put a byte-order mark in front; it is not part of the header.
  std::string_view body(*text);
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  const auto lines = SplitLines(body);
  if (lines.empty()) return true;
  const bool ok = ParseVersionInfo(filepath, lines);
  // The writer ends every line: text without a last line break was cut short.
  whole_ = whole_ && ok && body.ends_with('\n');
  if (whole_) CheckTotal();
  return ok;
}

// Refused entries are not in the map but the header's total still counts them, so their lengths
// are added back. A total of 300 with stored entries of 100 and 150 and a refused one of 50 is
// whole.
void VersionBase::CheckTotal() {
  int64_t sum = refused_length_;
  for (const auto& [name, info] : m_LocalResourceInfos) sum += info->m_Length;
  whole_ = sum == TotalSize;
}

bool VersionBase::LoadBytesVersion(const std::string& filepath, bool inner) {
  Clear();
  last_error_.clear();
  std::optional<engine::Bytes> file;
  if (inner) {
    nox::ShippedBytes read = nox::ReadShippedBytes(filepath);
    if (read.error.empty()) file = std::move(read.bytes);
  } else {
    std::error_code ec;
    if (fs::exists(filepath, ec)) file = nox::ReadWholeFile(filepath);
  }
  if (!file || file->empty()) return true;
  // Undoes the steps of MakeBytesVersion in reverse order: decrypt first, then decompress.
  const std::optional<engine::Bytes> body = EncryptConfig::Decrypt(*file, VERSION_PASS);
  if (!body || body->empty()) {
    engine::Console::Error("version 文件解密有问题" + filepath);
    return true;
  }
  engine::MemoryStream packed(*body);
  engine::MemoryStream payload;
  // Only a guess at the unpacked size, to save regrowing the buffer; a larger payload still fits.
  payload.data().reserve(body->size() * 10);
  if (!GameEngine::Utility::Decompress(&packed, &payload)) {
    engine::Console::Warning("VersionBase: cannot decompress the manifest " + filepath);
    return true;
  }
  const engine::Bytes& data = payload.data();
  std::size_t at = 0;
  while (at < data.size()) {
    if (data.size() - at < 4) return Fail(filepath + ": truncated chunk length");
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    at += 4;
    // Compared by subtraction because at is never past the end here, while at + n could wrap
    // around where size_t has 32 bits.
    if (n > data.size() - at) return Fail(filepath + ": chunk of " + std::to_string(n) + " bytes runs past the end");
    const std::string_view chunk(reinterpret_cast<const char*>(data.data() + at), n);
    at += n;
    const auto lines = SplitLines(chunk);
    if (lines.empty()) {
      engine::Console::Error("version bytes 读取失败");
      return true;
    }
    // Each chunk is parsed with a header line of its own, and its entries join those of the chunks
    // before. A name repeated in a later chunk therefore fails the load.
    if (!ParseVersionInfo(filepath, lines)) return false;
  }
  if (whole_) CheckTotal();
  return true;
}

bool VersionBase::ParseVersionInfo(const std::string& filepath, const std::vector<std::string_view>& lines) {
  // Stays false on every early return below; the real answer is stored only after the last line.
  whole_ = false;
  const auto header = SplitFields(Trim(lines.front()));
  // header[0] exists even for a blank line, as SplitFields gives at least one field. An unreadable
  // major version is logged and ends the parse with true and no entries, unlike the other numbers,
  // which go through Fail.
  const std::optional<int32_t> major = header[0].empty() ? std::nullopt : ParseInt32(header[0]);
  if (!major) {
    engine::Console::Error(filepath + "  version code error!!!!");
    return true;
  }
  // A header without a third field has no total to check against, so it cannot count as whole,
  // though its entries are still read.
  bool whole = header.size() >= 3;
  Version = *major;
  if (header.size() > 1) {
    const auto branch = ParseInt32(header[1]);
    if (!branch) return Fail(filepath + ": bad branch version '" + std::string(header[1]) + "'");
    BranchVersion = *branch;
  }
  if (header.size() > 2) {
    const auto size = ParseInt64(header[2]);
    if (!size) return Fail(filepath + ": bad total size '" + std::string(header[2]) + "'");
    TotalSize = *size;
  }
  if (header.size() > 3) {
    const auto flag = ParseInt32(header[3]);
    if (!flag) return Fail(filepath + ": bad new-player flag '" + std::string(header[3]) + "'");
    NewPlayer = *flag;
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    // EntryLine ends a line with a TAB when there is no hash code. Trim removes that TAB, so the
    // line gives seven fields and m_hashCode stays unset.
    const auto fields = SplitFields(Trim(lines[i]));
    // The first five fields are required. A blank line is passed over freely, while any other
    // short line is skipped and costs the manifest its whole state.
    if (fields.size() < 5) {
      whole = whole && Trim(lines[i]).empty();
      continue;
    }
    const std::string where = filepath + " line " + std::to_string(i + 1);
    auto info = std::make_shared<VersionUpdateInfo>();
    const auto package = ParseInt32(fields[0]);
    const auto branch = ParseInt32(fields[1]);
    const auto length = ParseInt64(fields[2]);
    // Both are 0 when the line ends before them, but a field that is there and does not parse
    // fails the load.
    std::optional<int32_t> load_type = 0, offset = 0;
    if (fields.size() > 5) load_type = ParseInt32(fields[5]);
    if (fields.size() > 6) offset = ParseInt32(fields[6]);
    if (!package || !branch || !length || !load_type || !offset) return Fail(where + ": a number does not parse");
    info->m_BranchPackage = *package;
    info->m_BranchVersion = *branch;
    info->m_Length = *length;
    info->m_md5 = std::string(fields[3]);
    info->m_ResourceName = std::string(fields[4]);
    info->m_loadType = *load_type;
    info->m_offset = *offset;
    if (fields.size() > 7) info->m_hashCode = std::string(fields[7]);
    // Only the map key is trimmed; m_ResourceName keeps the field as it was read.
    const std::string key(Trim(fields[4]));
    // The name becomes a local path and a URL path: one that climbs out of
    // the resource root is a hostile entry, never a file to write.
    const auto safe = engine::SafeRelativePath(info->m_ResourceName);
    if (!safe || safe->empty()) {
      engine::Console::Error(where + ": refused the resource name '" + info->m_ResourceName +
                             "', it leaves the resource folder");
      refused_length_ += info->m_Length;
      continue;
    }
    // The branch version is the entry's own, not the header's. With the root "R/", version 3,
    // branch 12 and the name "a/b" this gives "R/3.12/a/b", so UrlRootPath must bring its own
    // closing slash, while the local path below adds one.
    info->m_ResourceDownloadUrl = UrlRootPath + std::to_string(Version) + "." + std::to_string(info->m_BranchVersion) +
                                  "/" + info->m_ResourceName;
    info->m_ResourcePath = ResourceRootPath + "/" + info->m_ResourceName;
    info->m_MaxDownloadCount = MaxDownLoadCount;
    if (!m_LocalResourceInfos.TryAdd(key, std::move(info))) return Fail(where + ": the name '" + key + "' is listed twice");
  }
  whole_ = whole;
  return true;
}

// Logs before storing, because the text is moved away on the second line. The answer is false in
// each case, so callers can return it directly.
bool VersionBase::Fail(std::string why) {
  engine::Console::Error("VersionBase: " + why);
  last_error_ = std::move(why);
  return false;
}

// The eight fields stand in the order ParseVersionInfo reads them; a change here needs the same
// change there.
std::string VersionBase::EntryLine(const VersionUpdateInfo& info) const {
  std::string line = std::to_string(info.m_BranchPackage) + '\t' + std::to_string(info.m_BranchVersion) + '\t' +
                     std::to_string(info.m_Length) + '\t' + info.m_md5 + '\t' + info.m_ResourceName + '\t' +
                     std::to_string(info.m_loadType) + '\t' + std::to_string(info.m_offset) + '\t' +
                     info.m_hashCode.value_or("");
  line += '\n';
  return line;
}

bool VersionBase::MakeVersion(const std::string& filepath) {
  engine::Console::Warning("VersionBase MakeVersion:" + filepath);
  return IsBytesPath(filepath) ? MakeBytesVersion(filepath) : MakeTextVersion(filepath);
}

bool VersionBase::MakeVersion(const std::string& filepath, const std::function<void()>& successCallBack) {
  const bool ok = MakeVersion(filepath);
  if (successCallBack) successCallBack();
  return ok;
}

// TotalSize is written as it stands, not summed again. Whoever changes the entries must update it
// first, or the next load will not count as whole.
bool VersionBase::MakeTextVersion(const std::string& filepath) {
  std::string text = std::to_string(Version) + '\t' + std::to_string(BranchVersion) + '\t' + std::to_string(TotalSize) +
                     '\t' + std::to_string(NewPlayer) + '\n';
  for (const auto& [name, info] : m_LocalResourceInfos) {
    if (info) text += EntryLine(*info);
  }
  return Nox::FileUtils::WriteToFile(filepath, text);
}

bool VersionBase::MakeBytesVersion(const std::string& filepath) {
  std::string text = std::to_string(Version) + '\t' + std::to_string(BranchVersion) + '\t' + std::to_string(TotalSize) + '\n';
  for (const auto& [name, info] : m_LocalResourceInfos) {
    if (info) text += EntryLine(*info);
  }
  text = std::string(Trim(text));
  engine::MemoryStream payload;
  payload.data().reserve(8u << 20);
  // The whole text goes out as one chunk. Its length is taken after the trim above, since the
  // prefix must match the bytes that follow exactly.
  AppendLittleEndian32(payload.data(), static_cast<uint32_t>(text.size()));
  payload.data().insert(payload.data().end(), text.begin(), text.end());
  engine::MemoryStream packed;
  if (!GameEngine::Utility::Compress(&payload, &packed)) engine::Console::Error("文件" + filepath + "压缩失败？？？？");
  const engine::Bytes file = EncryptConfig::Encrypt(packed.data(), VERSION_PASS);
  return Nox::FileUtils::WriteToFile(filepath, engine::AsText(file));
}

// The map's shared pointer owns the entry, so the result may dangle after a Clear or a Put of the
// same name. An unknown name gives null.
VersionUpdateInfo* VersionBase::Find(const std::string& name) const {
  const VersionUpdateInfoPtr* found = m_LocalResourceInfos.Find(name);
  return found ? found->get() : nullptr;
}

void VersionBase::Put(const std::string& name, VersionUpdateInfoPtr info) {
  if (VersionUpdateInfoPtr* known = m_LocalResourceInfos.Find(name)) {
    *known = std::move(info);
    return;
  }
  m_LocalResourceInfos.TryAdd(name, std::move(info));
}

// std::map sorts by name, so the manifest's own order is lost in this copy; the entry pointers are
// borrowed.
std::map<std::string, VersionUpdateInfo*> VersionBase::InfosForScripts() const {
  std::map<std::string, VersionUpdateInfo*> out;
  for (const auto& [name, info] : m_LocalResourceInfos) out.emplace(name, info.get());
  return out;
}

// True only when a file its owner could not write to has been made writable. A missing file, one
// that is writable already, or an error gives false.
bool VersionBase::SetFileAttributes(const std::string& fileName) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return false;
  const fs::perms perms = fs::status(fileName, ec).permissions();
  if (ec || (perms & fs::perms::owner_write) != fs::perms::none) return false;
  fs::permissions(fileName, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
  return !ec;
}
