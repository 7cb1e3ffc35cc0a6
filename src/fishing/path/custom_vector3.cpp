/*
 * Builds a vector from a JSON object, one component at a time, and throws when a present value is
 * not a number.
 */
#include "fishing/path/custom_vector3.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/console/console.h"

namespace UnusedInScript {
namespace {

float Component(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // Null is caught here because get would throw on it.
  if (it == object.end() || it->is_null()) {
    engine::Console::Warning(std::string("CustomVector3 Parse: ") + key + " is null");
    return 0.0f;
  }
  return it->get<float>();
}

}  // namespace

CustomVector3 CustomVector3::Parse(const nlohmann::json& object) {
  // Without this check an array would pass as a vector with all three components missing.
  if (!object.is_object()) throw nlohmann::json::type_error::create(302, "a vector must be a JSON object", &object);
  const float x = Component(object, "x");
  const float y = Component(object, "y");
  const float z = Component(object, "z");
  return {x, y, z};
}

}  // namespace UnusedInScript
