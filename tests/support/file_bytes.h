// Whole-file reads and writes for test fixtures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testing_support {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace testing_support
