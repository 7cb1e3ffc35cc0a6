/*
 * Reads, writes, merges and checks the table of direct bundle dependencies. Read builds a fresh
 * table and gives it out only when the whole input was sound. Lookups answer an empty list for an
 * unknown bundle, so callers can loop over the result without a check. The loop check walks the
 * table depth first from each bundle in turn, gathers what it finds and logs it at the end.
 */
#include "resources/catalogue/asset_bundle_dependence.h"

#include <algorithm>

#include "platform/console/console.h"

namespace AssetManager {
namespace {

const AssetBundleDependence::Names kNoNames;

// A bundle name (1 byte at least) and a dependency count (4 bytes).
constexpr std::size_t kMinEntryBytes = 5;


// Walks down from x, where path holds the names from the start to x itself. When x needs a name q
// already on the path, x is noted under q and the walk stops there, so no name comes twice on a
// path and the recursion ends. With A needing B and B needing A, the start at A notes B under A,
// and the start at B notes A under B.
void Visit(const AssetBundleDependence::Dict& dict, const std::string& x, const std::vector<std::string>& path,
           std::vector<std::pair<std::string, std::vector<std::string>>>& found) {
  const auto* deps = dict.Find(x);
  if (!deps || deps->empty()) return;
  for (const std::string& q : path) {
    if (std::find(deps->begin(), deps->end(), q) == deps->end()) continue;
    auto entry = std::find_if(found.begin(), found.end(), [&](const auto& e) { return e.first == q; });
    // The insert may move the vector's elements, so entry is taken anew from its result.
    if (entry == found.end()) entry = found.insert(found.end(), {q, {}});
    if (std::find(entry->second.begin(), entry->second.end(), x) == entry->second.end()) entry->second.push_back(x);
    return;
  }
  for (const std::string& d : *deps) {
    // Each branch gets its own copy of the path. If A needs B and C and both need D, D is reached
    // twice but on separate paths, so this is not taken for a loop.
    std::vector<std::string> next = path;
    next.push_back(d);
    Visit(dict, d, next, found);
  }
}

}  // namespace

std::shared_ptr<AssetBundleDependence> AssetBundleDependence::Read(nox::BinaryReader& reader) {
  auto table = std::make_shared<AssetBundleDependence>();
  try {
    const int32_t count = reader.ReadInt32();
    if (count <= 0) return table;
    // Dividing the remaining bytes avoids a product that could overflow. With 12 bytes left, 12 /
    // 5 allows 2 entries, and a claim of 3 is refused before anything is reserved.
    if (static_cast<std::size_t>(count) > reader.Remaining() / kMinEntryBytes)
      throw nox::BinaryReadError("it claims " + std::to_string(count) + " entries but only " +
                                 std::to_string(reader.Remaining()) + " bytes remain");
    table->dict_.Reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      std::string name = reader.ReadString();
      const int32_t n = reader.ReadInt32();
      // Must come before the cast to size_t, which would turn -1 into a huge count.
      if (n < 0) throw nox::BinaryReadError("bundle '" + name + "' has a negative dependency count " + std::to_string(n));
      // Each name takes one byte at least: a count beyond the bytes left is damage, not a huge list.
      if (static_cast<std::size_t>(n) > reader.Remaining())
        throw nox::BinaryReadError("bundle '" + name + "' claims " + std::to_string(n) + " dependencies but only " +
                                   std::to_string(reader.Remaining()) + " bytes remain");
      Names names;
      names.reserve(static_cast<std::size_t>(n));
      for (int32_t k = 0; k < n; ++k) names.push_back(reader.ReadString());
      // A repeated name counts as damage here, while MergeFrom only warns about one.
      if (table->dict_.Contains(name)) throw nox::BinaryReadError("bundle '" + name + "' has two entries");
      table->dict_.TryAdd(std::move(name), std::move(names));
    }
  } catch (const nox::BinaryReadError& e) {
    engine::Console::Exception(std::string("AssetBundleDependence.Read: damaged dependence file: ") + e.what());
    return nullptr;
  }
  return table;
}

void AssetBundleDependence::Write(nox::BinaryWriter& writer) const {
  writer.WriteInt32(static_cast<int32_t>(dict_.size()));
  for (const auto& [name, deps] : dict_) {
    writer.WriteString(name);
    writer.WriteInt32(static_cast<int32_t>(deps.size()));
    for (const std::string& d : deps) writer.WriteString(d);
  }
}

bool AssetBundleDependence::AddDepends(std::string bundleName, Names names) {
  // Checked ahead of TryAdd because the error text still needs bundleName, which is moved away
  // below.
  if (dict_.Contains(bundleName)) {
    engine::Console::Error("AssetBundleDependence.AddDepends: bundle '" + bundleName + "' already has an entry");
    return false;
  }
  dict_.TryAdd(std::move(bundleName), std::move(names));
  return true;
}

// The reference points into the table or at the shared empty list. Adding or erasing entries can
// invalidate it, so copy the names before changing the table.
const AssetBundleDependence::Names& AssetBundleDependence::GetDepends(const std::string& bundleName) const {
  const Names* found = dict_.Find(bundleName);
  return found ? *found : kNoNames;
}

const AssetBundleDependence::Names& AssetBundleDependence::GetDepends(const AssetEntity* entity) const {
  return entity ? GetDepends(entity->AssetBundleName()) : kNoNames;
}

void AssetBundleDependence::MergeFrom(const AssetBundleDependence* other) {
  if (!other) {
    engine::Console::Warning("AssetBundleDependence:can't merge from others");
    return;
  }
  for (const auto& [name, deps] : other->dict_) {
    // On a clash the entry already here stays whole; the two dependency lists are not joined.
    if (!dict_.TryAdd(name, deps)) engine::Console::Warning("AssetBundleDependence:other.BunldeDepends has same key:" + name);
  }
}

void AssetBundleDependence::CheckEndlessLoop() const {
  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  for (const auto& [name, deps] : dict_) Visit(dict_, name, {name}, found);
  for (const auto& [q, names] : found)
    for (const std::string& n : names) engine::Console::Error("circular reference    " + q + "----" + n);
}

}  // namespace AssetManager
