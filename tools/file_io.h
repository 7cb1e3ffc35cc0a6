// The tool's file reads and writes. An output replaces its file only once it
// is whole: it is written beside it and renamed into place.
#pragma once

#include <filesystem>
#include <string>

#include "platform/codec/bytes.h"

namespace nox_pack {

// Empty when `path` may be replaced by a written file: it is missing or a
// regular file that is not a symbolic link. Else why not (a device, a folder,
// a link: renaming over those would replace them, not write through them).
std::string OutputFileProblem(const std::filesystem::path& path);
// Empty when `path` may hold outputs: it is missing (and will be made) or a folder.
std::string OutputFolderProblem(const std::filesystem::path& path);

bool ReadWholeFile(const std::filesystem::path& path, engine::Bytes& out, std::string& error);
// Refuses (with OutputFileProblem's reason) a target that is not a file.
bool WriteFileReplacing(const std::filesystem::path& path, engine::ByteView bytes, std::string& error);

}  // namespace nox_pack
