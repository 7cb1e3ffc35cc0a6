// nox-pack's verb table. Each verb lives in its own file under tools/verbs/
// and registers itself with a static VerbRegistration, so adding a verb never
// touches another verb's file or a shared list.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace nox_pack {

using VerbArgs = std::vector<std::string>;

enum ExitCode { kOk = 0, kFailed = 1, kUsage = 2 };

struct Verb {
  std::string_view name;
  std::string_view usage;    // the arguments after the verb
  std::string_view summary;  // one line for --help
  int (*run)(std::string_view verb, const VerbArgs& args);
};

class VerbTable {
 public:
  static void Add(const Verb& verb);
  static const Verb* Find(std::string_view name);
  // In name order.
  static std::vector<Verb> All();
};

struct VerbRegistration {
  explicit VerbRegistration(const Verb& verb) { VerbTable::Add(verb); }
};

// Prints the one-line error "nox-pack VERB: MESSAGE" and answers `code`.
int Fail(std::string_view verb, const std::string& message, int code = kFailed);

}  // namespace nox_pack
