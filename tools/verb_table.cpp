/*
 * Keeps the registered verbs in one list, which Find searches and All copies in sorted order.
 */
#include "verb_table.h"

#include <algorithm>

namespace nox_pack {
namespace {

// Built on first use, so a static registration in another file can add to it whatever order the
// files are initialised in.
std::vector<Verb>& Table() {
  static std::vector<Verb> table;
  return table;
}

}  // namespace

void VerbTable::Add(const Verb& verb) { Table().push_back(verb); }

const Verb* VerbTable::Find(std::string_view name) {
  for (const Verb& v : Table())
    if (v.name == name) return &v;
  return nullptr;
}

std::vector<Verb> VerbTable::All() {
  std::vector<Verb> all = Table();
  std::sort(all.begin(), all.end(), [](const Verb& a, const Verb& b) { return a.name < b.name; });
  return all;
}

int Fail(std::string_view verb, const std::string& message, int code) {
  std::fprintf(stderr, "nox-pack %.*s: %s\n", static_cast<int>(verb.size()), verb.data(), message.c_str());
  return code;
}

}  // namespace nox_pack
