/*
 * Opens a zip archive from a path or from memory, and lets callers list its entries and unpack
 * them by index. Reading and extracting share one scheme: open the entry, pull it out in blocks,
 * and compare the running total with the size the directory declares. Every failure is reported by
 * return value, with a text for the caller who passed somewhere to put it. Extraction does not
 * look at the entry's name; the caller picks the target, and the name check is a separate static
 * call.
 */
#include "platform/codec/zip_reader.h"

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <random>

namespace engine {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// libzip's text, said plainly when it means the archive itself is damaged.
std::string ZipErrorText(zip_error_t* e) {
  const int code = zip_error_code_zip(e);
  // Copied into a string at once, because libzip's text belongs to the error object and may go
  // when that is finished or reused.
  const std::string text = zip_error_strerror(e);
  if (code == ZIP_ER_INCONS || code == ZIP_ER_NOZIP || code == ZIP_ER_CRC || code == ZIP_ER_EOF ||
      code == ZIP_ER_COMPRESSED_DATA)
    return "the archive is damaged (" + text + ")";
  return text;
}

// zip_open reports a bare number, so it is wrapped in a temporary error object to share the
// wording above.
std::string ZipErrorText(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  std::string text = ZipErrorText(&e);
  zip_error_fini(&e);
  return text;
}

std::string ArchiveErrorText(zip* archive) { return ZipErrorText(zip_get_error(archive)); }
std::string FileErrorText(zip_file_t* file) { return ZipErrorText(zip_file_get_error(file)); }

// The size the central directory gives, when it gives one.
std::optional<zip_uint64_t> DeclaredSize(zip* archive, std::size_t index) {
  zip_stat_t st;
  zip_stat_init(&st);
  // The valid mask must be tested, since libzip fills only the fields it knows; without a size the
  // callers skip their length checks.
  if (zip_stat_index(archive, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return std::nullopt;
  return st.size;
}

std::string SizeMismatchText(zip_uint64_t declared) {
  return "the archive is damaged: the entry's data disagrees with the size its header gives (" +
         std::to_string(declared) + " bytes)";
}

// Closes the entry on every return path. Error texts are taken from the open handle, so they must
// be read before this goes out of scope.
struct EntryFile {
  zip_file_t* f;
  ~EntryFile() {
    if (f) zip_fclose(f);
  }
};

// The temporary file sits in the target's own directory, so the final rename stays on one file
// system. "a.bin" becomes something like "a.bin.part4821"; the generator is per thread and needs
// no lock.
std::filesystem::path SiblingTempPath(const std::filesystem::path& target) {
  static thread_local std::mt19937 rng{std::random_device{}()};
  return target.parent_path() / (target.filename().string() + ".part" + std::to_string(rng() % 1000000));
}

}  // namespace

std::unique_ptr<ZipReader> ZipReader::Open(const std::filesystem::path& path, std::string* error) {
  int code = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!archive) {
    SetError(error, ZipErrorText(code));
    return nullptr;
  }
  return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

std::unique_ptr<ZipReader> ZipReader::OpenMemory(ByteView bytes, std::string* error) {
  zip_error_t e;
  zip_error_init(&e);
  // The 0 tells libzip not to free the buffer; it reads from the caller's bytes for as long as the
  // archive is open.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &e);
  if (!source) {
    SetError(error, zip_error_strerror(&e));
    zip_error_fini(&e);
    return nullptr;
  }
  zip* archive = zip_open_from_source(source, ZIP_RDONLY, &e);
  if (!archive) {
    SetError(error, ZipErrorText(&e));
    // An archive that opens takes over the source; when opening fails it is still ours to free.
    zip_source_free(source);
    zip_error_fini(&e);
    return nullptr;
  }
  zip_error_fini(&e);
  return std::unique_ptr<ZipReader>(new ZipReader(archive));
}

// Discard closes the archive without writing anything back.
ZipReader::~ZipReader() { zip_discard(archive_); }

std::size_t ZipReader::EntryCount() const {
  const zip_int64_t n = zip_get_num_entries(archive_, 0);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

std::optional<ZipEntry> ZipReader::Entry(std::size_t index, std::string* error) const {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
    SetError(error, ArchiveErrorText(archive_));
    return std::nullopt;
  }
  ZipEntry entry;
  entry.name = st.name;
  entry.is_directory = !entry.name.empty() && entry.name.back() == '/';
  // An unknown size reads as 0, the same as an empty entry.
  entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
  // Unix archivers keep the file mode in the upper 16 bits of the attributes: 0xA1FF0000 holds
  // mode 0120777, a symbolic link. For other systems those bits do not carry that meaning, so
  // `is_link` stays false.
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX)
    entry.is_link = S_ISLNK(attributes >> 16);
  return entry;
}

bool ZipReader::Read(std::size_t index, Bytes& out, std::string* error) const {
  EntryFile file{zip_fopen_index(archive_, index, 0)};
  if (!file.f) {
    SetError(error, ArchiveErrorText(archive_));
    return false;
  }
  const std::optional<zip_uint64_t> declared = DeclaredSize(archive_, index);
  out.clear();
  for (;;) {
    const std::size_t at = out.size();
    // Grows by a whole block to give zip_fread room, then shrinks to what arrived. On failure
    // `out` keeps the bytes read so far, so callers must go by the return value.
    out.resize(at + kBlock);
    const zip_int64_t n = zip_fread(file.f, out.data() + at, kBlock);
    if (n < 0) {
      SetError(error, FileErrorText(file.f));
      out.resize(at);
      return false;
    }
    out.resize(at + static_cast<std::size_t>(n));
    // Too much data is caught after the block that exceeds the size, too little only at the end.
    // With 100000 declared and full blocks, the totals run 65536, 100000, and then a read of 0
    // confirms the match.
    if (declared && (n == 0 ? out.size() != *declared : out.size() > *declared)) {
      SetError(error, SizeMismatchText(*declared));
      return false;
    }
    if (n == 0) return true;
  }
}

bool ZipReader::ExtractTo(std::size_t index, const std::filesystem::path& target, std::string* error) const {
  EntryFile file{zip_fopen_index(archive_, index, 0)};
  if (!file.f) {
    SetError(error, ArchiveErrorText(archive_));
    return false;
  }
  const std::optional<zip_uint64_t> declared = DeclaredSize(archive_, index);
  zip_uint64_t written = 0;
  const std::filesystem::path temp = SiblingTempPath(target);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      SetError(error, "cannot create " + temp.string());
      return false;
    }
    char block[kBlock];
    for (;;) {
      const zip_int64_t n = zip_fread(file.f, block, sizeof block);
      const bool mismatch = declared && n >= 0 &&
                            (n == 0 ? written != *declared : written + static_cast<zip_uint64_t>(n) > *declared);
      if (n < 0 || mismatch) {
        SetError(error, n < 0 ? FileErrorText(file.f) : SizeMismatchText(*declared));
        out.close();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
      }
      if (n == 0) break;
      written += static_cast<zip_uint64_t>(n);
      out.write(block, n);
      // A failed write leaves the stream's error state set, so the check after the close reports
      // it.
      if (!out) break;
    }
    // Closing flushes the last buffered bytes, so a full disk may show only here; the stream is
    // tested afterwards and before the rename.
    out.close();
    if (!out) {
      SetError(error, "cannot write " + temp.string());
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    SetError(error, "cannot move the extracted file into place: " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::string ZipReader::UnsafeNameReason(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '/') return "the name is an absolute path";
  if (name.find('\\') != std::string_view::npos) return "the name holds a backslash";
  if (name.size() >= 2 && name[1] == ':' &&
      ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return "the name starts with a drive";
  std::size_t start = 0;
  // Checks whole components, so "a/../b" is refused and "a..b" passes. The bound includes
  // name.size() because a name ending in '/' leaves an empty last component, and substr accepts
  // that position.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    if (name.substr(start, end - start) == "..") return "the name climbs out with \"..\"";
    start = end + 1;
  }
  return {};
}

}  // namespace engine
