// Holds the resource base URL the scripts give it; nothing native reads it.
#pragma once

#include <optional>
#include <string>

#include "platform/object/object.h"

class ResourceUpdater : public engine::Object {
 public:
  // None until set.
  std::optional<std::string> m_Url;

  void InitResourceUrlData(const std::string& baseUrl) { m_Url = baseUrl; }
};
