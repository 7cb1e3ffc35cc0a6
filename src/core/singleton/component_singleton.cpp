/*
 * Turns runtime type information into dotted class names, which then name a new holder object or
 * fill the error printed when no instance could be made.
 */
#include "core/singleton/component_singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/console/console.h"

namespace Nox::detail {

std::string TypeFullName(const std::type_info& type) {
  int status = 0;
  // The demangler returns malloc'd memory, hence free as the deleter; if it fails, the raw type
  // name is used.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  std::string full = status == 0 && name ? name.get() : type.name();
  // Written with '.' between namespaces, as the scripts name classes.
  std::string dotted;
  // Nox::Foo becomes Nox.Foo: the extra increment skips the second colon.
  for (size_t i = 0; i < full.size(); ++i) {
    if (full.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += full[i];
    }
  }
  return dotted;
}

std::string TypeShortName(const std::type_info& type) {
  std::string full = TypeFullName(type);
  const size_t dot = full.rfind('.');
  // A type outside any namespace has no dot and keeps its full name.
  return dot == std::string::npos ? full : full.substr(dot + 1);
}

engine::SceneObject* CreateHolder(const std::type_info& type) {
  std::string name = "_";
  name += TypeShortName(type);
  return engine::SceneObject::Create(std::move(name));
}

void ReportNoInstance(const std::type_info& type) {
  std::string message = "Failed to create instance of ";
  message += TypeFullName(type);
  message += ".";
  engine::Console::Error(message);
}

}  // namespace Nox::detail
