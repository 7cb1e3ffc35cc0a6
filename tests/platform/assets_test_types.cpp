/*
 * Describes Probe's fields to the component registry, plain values through Field and handles
 * through Ref, and records each wake-up in a shared list.
 */
#include "assets_test_types.h"

#include "platform/object/component_registry.h"

namespace assets_test {

void Probe::RegisterType() {
  NOX_COMPONENT(Probe, "Test.Probe", engine::Behaviour)
      .Field("speed", &Probe::speed)
      .Field("label", &Probe::label)
      .Field("count", &Probe::count)
      .Ref("target", &Probe::target)
      .Ref("hand", &Probe::hand)
      .Ref("peer", &Probe::peer)
      .Ref("text", &Probe::text);
}

std::vector<std::string>& Probe::Awakes() {
  // Created on first use and shared by every Probe; it only grows until a caller clears it.
  static std::vector<std::string> awakes;
  return awakes;
}

void Probe::Awake() {
  Awakes().push_back(sceneObject()->transform()->root()->sceneObject()->name() + "/" + name() +
                     " count=" + std::to_string(count) + (target ? " target" : ""));
}

}  // namespace assets_test
