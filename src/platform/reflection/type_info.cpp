/*
 * Keeps one description per C++ type in a process-wide registry and searches its members by name.
 */
#include "platform/reflection/type_info.h"

#include "platform/reflection/type_keyed_registry.h"

namespace engine {
namespace {

TypeKeyedRegistry<TypeInfo>& Infos() {
  static TypeKeyedRegistry<TypeInfo> registry;
  return registry;
}

}  // namespace

TypeInfo& TypeInfo::Add(std::type_index type, std::string fullName) {
  return Infos().GetOrAdd(type, [&] {
    auto info = std::make_unique<TypeInfo>();
    info->full_name_ = std::move(fullName);
    return info;
  });
}

const TypeInfo* TypeInfo::Find(std::type_index type) { return Infos().Find(type); }

// Duplicate names yield the earliest entry, so a member copied in by Base() hides one of the same
// name added after it.
const MemberInfo* TypeInfo::FindMember(std::string_view name) const {
  for (const MemberInfo& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

}  // namespace engine
