/*
 * Holds one process-wide record, made on first use, that the static accessors read and replace
 * without a lock. GetCommandLineArgs returns a reference into that record, so a later
 * SetCommandLineArgs changes what its holder sees.
 */
#include "platform/app/app_platform.h"

namespace engine {
namespace {

struct PlatformState {
  RuntimePlatform platform = RuntimePlatform::AndroidPlayer;
  std::vector<std::string> args;
};

PlatformState& State() {
  static PlatformState state;
  return state;
}

}  // namespace

RuntimePlatform AppPlatform::platform() { return State().platform; }

bool AppPlatform::isEditor() {
  const RuntimePlatform p = State().platform;
  return p == RuntimePlatform::WindowsEditor || p == RuntimePlatform::MacEditor;
}

void AppPlatform::SetPlatform(RuntimePlatform platform) { State().platform = platform; }

const std::vector<std::string>& AppPlatform::GetCommandLineArgs() { return State().args; }
void AppPlatform::SetCommandLineArgs(std::vector<std::string> args) { State().args = std::move(args); }

}  // namespace engine
