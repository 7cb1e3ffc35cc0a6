/*
 * Registers FishLockNode as a kind of Behaviour, with its three axis locks and lockColor as named
 * fields.
 */
#include "fishing/mover/fish_lock_node.h"

#include "platform/object/component_registry.h"

void FishLockNode::RegisterType() {
  NOX_COMPONENT(FishLockNode, "FishLockNode", engine::Behaviour)
      .Field("lockX", &FishLockNode::lockX)
      .Field("lockY", &FishLockNode::lockY)
      .Field("lockZ", &FishLockNode::lockZ)
      .Field("lockColor", &FishLockNode::lockColor);
}
