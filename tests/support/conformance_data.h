// The public conformance suites kept beside the project (shared/testdata/
// conformance/, never copied into the tree; tests/CMakeLists.txt finds the
// folder as NOX_TESTDATA_DIR).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace testing_support {

// The suite's folder (`name` like "JSONTestSuite/test_parsing"), or none when absent.
std::optional<std::filesystem::path> ConformanceDir(std::string_view name);

// The files of that folder whose names start with `prefix`, in name order.
std::vector<std::filesystem::path> ConformanceFiles(const std::filesystem::path& dir, std::string_view prefix);

}  // namespace testing_support
