// Any bytes as a module list and as a patch description.
#include "fuzz_support.h"
#include "update/module/module_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::AsText(data, size);
  (void)nox::module::ParseModuleList(text, "fuzz");
  (void)nox::module::ParsePatchDescription(text);
  return 0;
}
