// The readers of the entry types an asset lists by type name (render
// features, volume components): a reader by name, and the name a type was
// registered under.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

template <class Reader>
class TypeReaderTable {
 public:
  void Add(std::string name, std::type_index type, Reader reader) {
    names_[type] = name;
    readers_[std::move(name)] = std::move(reader);
  }
  // nullptr when no type has the name.
  const Reader* Find(std::string_view name) const {
    const auto it = readers_.find(name);
    return it == readers_.end() ? nullptr : &it->second;
  }
  // "" when the type was not registered.
  const std::string& NameOf(std::type_index type) const {
    static const std::string none;
    const auto it = names_.find(type);
    return it == names_.end() ? none : it->second;
  }

 private:
  std::map<std::string, Reader, std::less<>> readers_;
  std::unordered_map<std::type_index, std::string> names_;
};

}  // namespace engine
