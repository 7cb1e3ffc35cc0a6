// Facades of another host platform's native SDK functions: `SDKNativeAPI` and
// the same kind of members on `ApplicationHelper`. This client has none of
// those functions, so each member only answers a fixed value (or nothing) and
// sign-in callbacks are never called. The members exist for the scripts
// alone, listed here by name with what they answer.
#pragma once

#include <span>

enum class SdkStubResult {
  Nothing,    // no result
  EmptyText,  // ""
  FalseText,  // "false"
  True,
  False,
  Null,       // a text result that is null
};

struct SdkStub {
  const char* name;
  SdkStubResult result;
  bool instance;  // called on the hub object rather than on the class
};

class SDKNativeAPI {
 public:
  static std::span<const SdkStub> Stubs();
};

// The stubs that `ApplicationHelper` carries.
std::span<const SdkStub> ApplicationHelperSdkStubs();
