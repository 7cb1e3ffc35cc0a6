// The tool's file reads and writes. An output replaces its file only once it
// is whole: it is written beside it and renamed into place.
#pragma once

#include <filesystem>
#include <string>

#include "platform/codec/bytes.h"

namespace nox_pack {

bool ReadWholeFile(const std::filesystem::path& path, engine::Bytes& out, std::string& error);
bool WriteFileReplacing(const std::filesystem::path& path, engine::ByteView bytes, std::string& error);

}  // namespace nox_pack
