// Any bytes as the download journal an interrupted update left behind.
#include "fuzz_support.h"
#include "update/manifest/version_md5_base.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  fuzz::WriteScratch(VersionMd5Base::TEMP, data, size);
  VersionMd5Base journal(fuzz::ScratchFolder().string(), VersionMd5Base::TEMP);
  (void)journal.ReaderBundleMd5Info();
  (void)journal.Md5sForScripts();
  return 0;
}
