// Pending delayed invocations (Behaviour::Invoke), due on scaled time. The
// frame loop runs those due once a frame, earliest first; an invocation made
// while they run waits for the next frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/object.h"

namespace engine {

class Behaviour;
struct InvokableMethod;

class InvokeScheduler {
 public:
  static InvokeScheduler& Get();

  void Add(Behaviour& target, std::string_view method, float delay);
  // An empty method name cancels every invocation of `target`.
  void Cancel(const Behaviour& target, std::string_view method);
  bool Has(const Behaviour& target, std::string_view method) const;

  void RunDue();
  void Clear();
  std::size_t size() const { return pending_.size(); }

 private:
  struct Pending {
    ObjectRef target;
    const InvokableMethod* method;
    std::string name;
    double due;
    uint64_t order;
  };

  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // reused each frame
  uint64_t next_order_ = 0;
};

}  // namespace engine
