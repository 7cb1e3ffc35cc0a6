// The scripts' view of the profiler. Enumeration keys reach the scripts as
// numbers, so the scripts name their watches by text.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/profiler/profiler_utils.h"
#include "core/util/util_bindings.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_ref.h"

namespace {

// A failing script callback fails the call, so no line is written for it.
std::function<void()> Checked(std::optional<engine::lua::LuaFunction> fn) {
  return [fn = std::move(fn)] {
    if (fn && !fn->Call()) throw std::runtime_error("WatchPerformance: the callback failed");
  };
}

}  // namespace

void BindProfilerClasses() {
  using engine::lua::detail::Owned;
  using Nox::ProfilerUtils;
  engine::lua::Bind<ProfilerUtils>("Nox.ProfilerUtils")
      .Static("BeginWatch", [](std::string_view key) { ProfilerUtils::BeginWatch(key); })
      .Static("BeginRestart", &ProfilerUtils::BeginRestart)
      .Static("EndWatch",
              [](std::string_view key, const std::optional<std::string>& customLogInfo, bool writeToFile) {
                return Owned<Nox::UWatchResult>{
                    new Nox::UWatchResult(ProfilerUtils::EndWatch(key, customLogInfo.value_or(""), writeToFile))};
              })
      .Static("WatchPerformance",
              [](std::string_view label, std::optional<engine::lua::LuaFunction> fn) {
                ProfilerUtils::WatchPerformance(label, Checked(std::move(fn)));
              })
      .Static("WatchPerformance",
              [](std::optional<engine::lua::LuaFunction> fn) { ProfilerUtils::WatchPerformance(Checked(std::move(fn))); })
      .Static("BeginRecordTime", &ProfilerUtils::BeginRecordTime)
      .Static("EndRecordTime", &ProfilerUtils::EndRecordTime)
      .Static("BeginSample", &ProfilerUtils::BeginSample)
      .Static("Dump", &ProfilerUtils::Dump);
}
