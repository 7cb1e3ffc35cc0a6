// Assets: engine objects loaded from asset files (built-in resources, bundle
// entries). Every asset class has one `AssetType` naming it, with its base
// type, so "an asset of type T" can be checked as "is T or derived from T"
// and JSON assets can name their class in their "type" member.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/object/object.h"

namespace engine {

class Asset;
class AssetLoadContext;

struct AssetType {
  // Builds an asset of this type from the JSON body of its file.
  using FromJson = std::function<std::shared_ptr<Asset>(const nlohmann::json&, AssetLoadContext&)>;

  std::string name;
  const AssetType* base = nullptr;
  FromJson from_json;  // empty for types that are not JSON files (text, images) and abstract bases

  // True when this type is `other` or derives from it.
  bool Is(const AssetType& other) const;
};

// Assets loaded from files are shared; a component that keeps one alive
// takes its share from the asset itself (weak_from_this).
class Asset : public Object, public std::enable_shared_from_this<Asset> {
 public:
  static const AssetType& StaticType();
  virtual const AssetType& type() const { return StaticType(); }
  bool Is(const AssetType& t) const { return type().Is(t); }
  template <class T>
  bool Is() const { return Is(T::StaticType()); }
};

// Asset types by name. The engine's own types are always present; the game
// registers its JSON asset classes at start-up with Register<T>().
class AssetTypes {
 public:
  static void Register(const AssetType& type);
  template <class T>
  static void Register() { Register(T::StaticType()); }
  static const AssetType* Find(std::string_view name);
  // Every registered type's name, in order.
  static std::vector<std::string> Names();
};

template <class T>
concept JsonAssetClass = requires(const nlohmann::json& json, AssetLoadContext& context) {
  { T::FromJson(json, context) } -> std::convertible_to<std::shared_ptr<Asset>>;
};

// The type record of T (called once, from T::StaticType()).
template <class T, class Base>
AssetType MakeAssetType(std::string name) {
  AssetType type{std::move(name), &Base::StaticType(), {}};
  if constexpr (JsonAssetClass<T>) type.from_json = &T::FromJson;
  return type;
}

// Inside an asset class: `NOX_ASSET_CLASS();`; in its .cpp: `NOX_ASSET_TYPE(Class, Base, "Name")`.
#define NOX_ASSET_CLASS()                        \
  static const ::engine::AssetType& StaticType(); \
  const ::engine::AssetType& type() const override { return StaticType(); }

#define NOX_ASSET_TYPE(Class, Base, Name)                                                   \
  const ::engine::AssetType& Class::StaticType() {                                          \
    static const ::engine::AssetType type = ::engine::MakeAssetType<Class, Base>(Name);     \
    return type;                                                                            \
  }

// Casts a loaded asset to T when it is a T (or derived), else null.
template <class T>
std::shared_ptr<T> AssetCast(const std::shared_ptr<Asset>& asset) {
  return asset && asset->Is<T>() ? std::static_pointer_cast<T>(asset) : nullptr;
}

}  // namespace engine
