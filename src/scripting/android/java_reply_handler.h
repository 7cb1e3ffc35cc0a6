// A handler waiting for a reply from the Java side. A script's handler belongs
// to the Lua environment it came from: once that environment has closed the
// handler is dead, and a reply for it is logged and dropped instead of called.
#pragma once

#include <functional>
#include <string>

class JavaReplyHandler {
 public:
  using Call = std::function<void(const std::string& result)>;
  using Alive = std::function<bool()>;

  JavaReplyHandler() = default;
  // `alive` unset: the handler lives as long as it is stored (native handlers).
  explicit JavaReplyHandler(Call call, Alive alive = {}) : call_(std::move(call)), alive_(std::move(alive)) {}

  bool IsNull() const { return !call_; }
  // Set, but its environment has gone.
  bool IsDead() const { return call_ && alive_ && !alive_(); }
  void operator()(const std::string& result) const { call_(result); }

 private:
  Call call_;
  Alive alive_;
};
