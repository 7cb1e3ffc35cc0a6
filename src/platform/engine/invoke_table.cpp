/*
 * A table from method name to the registrations made under it, filled through Register and
 * searched by object type in Find.
 */
#include "platform/engine/invoke_table.h"

#include <map>
#include <vector>

#include "platform/object/behaviour.h"

namespace engine {
namespace {

using Table = std::map<std::string, std::vector<InvokableMethod>, std::less<>>;

// Registrations run during static initialization, in no fixed order between source files, so the
// table is built on first use.
Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

void InvokeTable::Add(std::string name, InvokableMethod method) { TheTable()[std::move(name)].push_back(std::move(method)); }

// The result points into the name's vector, so it holds only until another method is registered
// under that name.
const InvokableMethod* InvokeTable::Find(const Behaviour& target, std::string_view name) {
  const Table& t = TheTable();
  const auto it = t.find(name);
  if (it == t.end()) return nullptr;
  for (const InvokableMethod& m : it->second) {
    if (m.owner_type == std::type_index(typeid(target))) return &m;
  }
  // Among several matching bases, the one registered first wins.
  for (const InvokableMethod& m : it->second) {
    if (m.accepts(target)) return &m;
  }
  return nullptr;
}

}  // namespace engine
