// Registers every library's types and script classes before the tests run,
// as nox-client does at start, so the suites see what the client sees.
#include <gtest/gtest.h>

#include "all_types.h"

namespace {

class AllTypes : public ::testing::Environment {
 public:
  void SetUp() override { RegisterAllTypes(); }
};

[[maybe_unused]] ::testing::Environment* const kAllTypes = ::testing::AddGlobalTestEnvironment(new AllTypes);

}  // namespace
