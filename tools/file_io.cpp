#include "file_io.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace nox_pack {

std::string OutputFileProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found ||
      status.type() == std::filesystem::file_type::regular)
    return {};
  const char* what = status.type() == std::filesystem::file_type::symlink     ? "a symbolic link"
                     : status.type() == std::filesystem::file_type::directory ? "a folder"
                                                                              : "not a regular file";
  return "refusing to replace '" + path.string() + "': it is " + what;
}

std::string OutputFolderProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (status.type() == std::filesystem::file_type::not_found || status.type() == std::filesystem::file_type::directory)
    return {};
  return "refusing to write into '" + path.string() + "': it is not a folder";
}

bool ReadWholeFile(const std::filesystem::path& path, engine::Bytes& out, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read '" + path.string() + "': it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path.string() + "': " + std::strerror(errno);
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read '" + path.string() + "': read error";
    return false;
  }
  return true;
}

bool WriteFileReplacing(const std::filesystem::path& path, engine::ByteView bytes, std::string& error) {
  error = OutputFileProblem(path);
  if (!error.empty()) return false;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      error = "cannot write '" + path.string() + "'";
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot write '" + path.string() + "': " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace nox_pack
