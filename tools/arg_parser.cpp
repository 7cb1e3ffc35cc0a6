/*
 * Sorts a verb's arguments in one pass against the flags and options that verb knows. Parsing
 * stops at the first error, so callers check error() before using the rest.
 */
#include "arg_parser.h"

#include <algorithm>

namespace nox_pack {

ArgParser::ArgParser(const VerbArgs& args, std::initializer_list<std::string_view> flags,
                     std::initializer_list<std::string_view> options) {
  auto known = [](std::initializer_list<std::string_view> list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A single dash, as in "-x", makes a positional argument; a bare "--" is an unknown option.
    if (a.size() < 2 || a.compare(0, 2, "--") != 0) {
      positional_.push_back(a);
    } else if (known(flags, a)) {
      flags_.insert(a);
    } else if (known(options, a)) {
      if (i + 1 >= args.size()) {
        error_ = a + " needs a value";
        return;
      }
      // The next argument is taken as the value even if it starts with "--". emplace keeps the
      // first value, which is how a repeat is noticed.
      if (!options_.emplace(a, args[++i]).second) {
        error_ = a + " is given twice";
        return;
      }
    } else {
      error_ = "unknown option " + a;
      return;
    }
  }
}

std::optional<std::string> ArgParser::Option(std::string_view name) const {
  const auto it = options_.find(std::string(name));
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

}  // namespace nox_pack
