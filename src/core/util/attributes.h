// Annotations of the framework: display names of types and methods,
// descriptions of members, and editor buttons on fields.
#pragma once

#include <optional>
#include <string>

#include "platform/reflection/annotation.h"

namespace Nox {

class NameAttribute : public engine::Annotation {
 public:
  explicit NameAttribute(std::string name) : name(std::move(name)) {}
  std::string name;
};

class DescAttribute : public engine::Annotation {
 public:
  explicit DescAttribute(std::string des) : des(std::move(des)) {}
  std::string des;
};

}  // namespace Nox

// Asks an editor to draw a button for the annotated field; players never
// read it.
class EditorButtonAttribute : public engine::PropertyAnnotation {
 public:
  EditorButtonAttribute() = default;
  explicit EditorButtonAttribute(std::string name) : name_(std::move(name)) {}
  // None when made without a name.
  const std::optional<std::string>& Name() const { return name_; }

 private:
  std::optional<std::string> name_;
};
