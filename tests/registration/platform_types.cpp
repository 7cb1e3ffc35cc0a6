// Registers the engine layer's types before the platform tests run, as
// nox-client does at start, and the test types the suites share.
#include <gtest/gtest.h>

#include "platform/assets_test_types.h"
#include "platform/platform_registration.h"

namespace {

class PlatformTypes : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterPlatformTypes();
    assets_test::Probe::RegisterType();
  }
};

[[maybe_unused]] ::testing::Environment* const kPlatformTypes = ::testing::AddGlobalTestEnvironment(new PlatformTypes);

}  // namespace
