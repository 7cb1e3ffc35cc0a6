// Splits a verb's arguments into flags ("--no-header"), options with a value
// ("--word WORD") and positional arguments; anything else is a usage error.
#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "verb_table.h"

namespace nox_pack {

class ArgParser {
 public:
  ArgParser(const VerbArgs& args, std::initializer_list<std::string_view> flags,
            std::initializer_list<std::string_view> options);

  // Empty when the arguments parsed, else what was wrong.
  const std::string& error() const { return error_; }
  bool Flag(std::string_view name) const { return flags_.contains(std::string(name)); }
  std::optional<std::string> Option(std::string_view name) const;
  const std::vector<std::string>& positional() const { return positional_; }

 private:
  std::set<std::string> flags_;
  std::map<std::string, std::string> options_;
  std::vector<std::string> positional_;
  std::string error_;
};

}  // namespace nox_pack
