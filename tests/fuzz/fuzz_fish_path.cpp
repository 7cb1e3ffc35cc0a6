// Any bytes as a fish path file, in every form the path readers take. A
// malformed file is refused with an exception the loaders catch.
#include <exception>

#include "fishing/path/fishing_data.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text = fuzz::AsText(data, size);
  try {
    (void)UnusedInScript::FishingDatas::ParseFrom(text);
  } catch (const std::exception&) {
  }
  try {
    (void)UnusedInScript::FishingDatas::ParseFromEx(text);
  } catch (const std::exception&) {
  }
  try {
    (void)UnusedInScript::Fishing3DDatas::ParseFrom(text);
  } catch (const std::exception&) {
  }
  try {
    (void)UnusedInScript::Fishing3DDatas::ParseFromEx(text);
  } catch (const std::exception&) {
  }
  return 0;
}
