/*
 * Writes a zip from a list of entries, throwing when the archive cannot be opened, extended or
 * saved.
 */
#include "support/zip_builder.h"

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>

namespace testing_support {

void WriteZip(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!archive) throw std::runtime_error("cannot create " + path.string());
  for (const auto& e : entries) {
    zip_int64_t index;
    if (!e.name.empty() && e.name.back() == '/') {
      index = zip_dir_add(archive, e.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The buffer is borrowed, not copied; libzip reads it in zip_close, so the entries must live
      // until then.
      zip_source_t* source = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
      // A repeated name replaces the earlier entry.
      index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      // A successful add takes ownership of the source; only a failed one leaves it to us.
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(archive));
    // Unix file mode sits in the upper 16 bits of the attributes.
    if (e.is_link)
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  if (zip_close(archive) != 0) {
    // The message belongs to the archive, so it is copied before the discard.
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    throw std::runtime_error("cannot write " + path.string() + ": " + why);
  }
}

}  // namespace testing_support
