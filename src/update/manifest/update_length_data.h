// Progress of one resource download of the update driver, by URL.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/object.h"

class UpdateLengthData : public engine::Object {
 public:
  explicit UpdateLengthData(std::string name) : name_(std::move(name)) {}
  const std::string& Name() const { return name_; }

  int64_t Length = 0;
  bool IsCulMd5 = false;

 private:
  std::string name_;
};
