// nox-pack as a user runs it: its outputs against the library and the
// standard tools, and its answers to bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "core/crypto/encrypt_config.h"
#include "core/crypto/script_cache_archive.h"
#include "nox/build_settings.h"
#include "platform/codec/lzma_alone.h"
#include "platform/codec/xxtea.h"
#include "scripting/cache/lua_module_file.h"
#include "support/file_bytes.h"
#include "support/run_command.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace {

using engine::Bytes;
using testing_support::ReadFileBytes;
using testing_support::RunCommand;
using testing_support::ShellQuote;
using testing_support::WriteFileBytes;

// Runs the built program through a shell, so exit codes, messages and files are checked as a
// caller sees them. Each test has its own temporary folder.
class PackTool : public ::testing::Test {
 protected:
  std::string Tool() const { return ShellQuote(std::string(NOX_BINARY_DIR) + "/tools/nox-pack"); }
  // The result is quoted for use inside a command line. File functions need the plain path, dir_ /
  // name, instead.
  std::string P(const char* name) const { return ShellQuote((dir_ / name).string()); }
  // Runs nox-pack with `args`; standard output in .output.
  testing_support::CommandResult Run(const std::string& args) const { return RunCommand(Tool() + " " + args); }
  // Runs nox-pack with `args` and answers its standard error instead.
  testing_support::CommandResult RunErr(const std::string& args) const {
    // The order of the redirections matters: standard error is first pointed at the captured
    // stream, and only then is standard output thrown away. The other way round both would be
    // lost.
    return RunCommand(Tool() + " " + args + " 2>&1 >/dev/null");
  }
  testing_support::TempDir dir_;
};

// Compares each form of the command with the library call it stands for: --word with
// EncryptConfig, --key without a header with bare Xxtea. Decrypting needs the same options as
// encrypting, --no-header among them, since that choice changes how the file is read.
TEST_F(PackTool, CipherVerbsMatchTheLibrary) {
  const Bytes plain = testing_support::SampleBytes(10000);
  WriteFileBytes(dir_ / "plain", plain);
  ASSERT_EQ(Run("encrypt --word panel " + P("plain") + " " + P("word")).status, 0);
  EXPECT_EQ(EncryptConfig::Decrypt(ReadFileBytes(dir_ / "word"), "panel"), plain);
  ASSERT_EQ(Run("encrypt --word " + std::string(nox::settings::kWordStartupScript) + " --no-header " + P("plain") + " " +
                P("bare"))
                .status,
            0);
  EXPECT_EQ(ReadFileBytes(dir_ / "bare"), EncryptConfig::Encrypt(plain, nox::settings::kWordStartupScript, false));
  ASSERT_EQ(Run("encrypt --key 1234567890 --no-header " + P("plain") + " " + P("raw")).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "raw"), engine::Xxtea::Encrypt(plain, "1234567890"));
  // All three rounds write to "back", so from the second one on the output replaces an existing
  // file.
  for (const std::string& args : {std::string("--word panel ") + P("word"),
                                  "--word " + std::string(nox::settings::kWordStartupScript) + " --no-header " + P("bare"),
                                  "--key 1234567890 --no-header " + P("raw")}) {
    ASSERT_EQ(Run("decrypt " + args + " " + P("back")).status, 0) << args;
    EXPECT_EQ(ReadFileBytes(dir_ / "back"), plain) << args;
  }
}

// The verbs cipher inside the mapped output file: sizes off whole words, an
// empty file, and a file written over itself come out as the library's; a
// body that does not decipher leaves the target as it was and nothing beside it.
TEST_F(PackTool, CipherVerbsWorkInTheOutputFile) {
  // XXTEA works on words of four bytes. Sizes 1, 3, 5 and 4097 leave an incomplete last word, and
  // 0 leaves nothing to cipher at all.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{5}, std::size_t{4097}}) {
    const Bytes plain = testing_support::SampleBytes(size);
    WriteFileBytes(dir_ / "plain", plain);
    ASSERT_EQ(Run("encrypt --key k --no-header " + P("plain") + " " + P("raw")).status, 0) << size;
    EXPECT_EQ(ReadFileBytes(dir_ / "raw"), engine::Xxtea::Encrypt(plain, "k")) << size;
    // Input and output are the same path. The program must have its input complete before the
    // output takes its place, or it would read its own half-written result.
    ASSERT_EQ(Run("decrypt --key k --no-header " + P("raw") + " " + P("raw")).status, 0) << size;
    EXPECT_EQ(ReadFileBytes(dir_ / "raw"), plain) << size;
    // The empty file takes part only in the round without a header.
    if (size == 0) continue;
    ASSERT_EQ(Run("encrypt --word panel " + P("plain") + " " + P("plain")).status, 0) << size;
    EXPECT_EQ(EncryptConfig::Decrypt(ReadFileBytes(dir_ / "plain"), "panel"), plain) << size;
  }
  // The loop left "plain" enciphered over itself, so it needs fresh content here.
  WriteFileBytes(dir_ / "plain", testing_support::SampleBytes(4097));
  ASSERT_EQ(Run("encrypt --word panel " + P("plain") + " " + P("enc")).status, 0);
  WriteFileBytes(dir_ / "precious", engine::ToBytes("keep me"));
  // The wrong word is noticed only while deciphering, after the target has been named. The
  // existing file must survive that, and the failing run's message is kept out of the test output.
  EXPECT_NE(Run("decrypt --word other " + P("enc") + " " + P("precious") + " 2>/dev/null").status, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "precious"), engine::ToBytes("keep me"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
  // A temporary file left beside the target would make this five.
  EXPECT_EQ(files, 4u);  // plain, raw, enc, precious
}

// Checks in both directions of use: the standard xz program must be able to read the output, and
// unlzma must give back the input.
TEST_F(PackTool, LzmaOutputReadsWithTheStandardToolAndBack) {
  const Bytes plain = testing_support::SampleBytes(300000, 2);
  WriteFileBytes(dir_ / "plain", plain);
  ASSERT_EQ(Run("lzma " + P("plain") + " " + P("packed")).status, 0);
  const auto xz = RunCommand("xz --format=lzma --decompress --stdout " + P("packed"));
  ASSERT_EQ(xz.status, 0);
  EXPECT_EQ(xz.output, engine::AsText(plain));
  ASSERT_EQ(Run("unlzma " + P("packed") + " " + P("back")).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "back"), plain);
  const Bytes packed = ReadFileBytes(dir_ / "packed");
  // In this format the first five bytes hold the coder properties and the dictionary size. Fixing
  // them catches a change of encoder settings that both readers above would still accept.
  EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 5), (Bytes{0x5D, 0, 0, 0x40, 0}));
}

// Files of several read and write blocks, and an input that is a pipe
// (no size known ahead), come through whole.
TEST_F(PackTool, LargeFilesAndPipesComeThroughWhole) {
  // 3 * 1048576 + 13 is 3145741 bytes, an odd size, so the last block and the last cipher word are
  // both incomplete.
  const Bytes plain = testing_support::SampleBytes((3u << 20) + 13, 3);
  WriteFileBytes(dir_ / "plain", plain);
  ASSERT_EQ(Run("encrypt --key k " + P("plain") + " " + P("cipher")).status, 0);
  // The shell reports the status of the last command in a pipe, which here is nox-pack and not
  // cat.
  ASSERT_EQ(RunCommand("cat " + P("cipher") + " | " + Tool() + " decrypt --key k /dev/stdin " + P("back")).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "back"), plain);
  ASSERT_EQ(Run("lzma " + P("plain") + " " + P("packed")).status, 0);
  ASSERT_EQ(Run("unlzma " + P("packed") + " " + P("back")).status, 0);
  EXPECT_EQ(ReadFileBytes(dir_ / "back"), plain);
}

// The whole output is compared, so layout and file names have to agree with md5sum as well as the
// digests. The empty file covers a digest over no data.
TEST_F(PackTool, Md5AgreesWithMd5sum) {
  WriteFileBytes(dir_ / "a", testing_support::SampleBytes(12345));
  WriteFileBytes(dir_ / "empty", {});
  const auto ours = Run("md5 " + P("a") + " " + P("empty"));
  const auto theirs = RunCommand("md5sum " + P("a") + " " + P("empty"));
  ASSERT_EQ(ours.status, 0);
  EXPECT_EQ(ours.output, theirs.output);
}

// Module names are paths relative to the folder given, with dots for slashes and without ".lua":
// ui/panel.lua becomes "ui.panel", and "nox" itself does not appear. Comparing encoded payloads
// checks the order of the modules too. The output's folders do not exist before the run.
TEST_F(PackTool, ScriptCacheArchiveHoldsTheGroupsModules) {
  WriteFileBytes(dir_ / "src/nox/main.lua", engine::ToBytes("return 'main'"));
  WriteFileBytes(dir_ / "src/nox/ui/panel.lua", engine::ToBytes("return 'panel'"));
  ASSERT_EQ(Run("script-cache " + P("src/nox") + " " + P("out/nox/config.bytes")).status, 0);
  const auto payload = ScriptCacheArchive::Unpack(ReadFileBytes(dir_ / "out/nox/config.bytes"));
  ASSERT_TRUE(payload);
  EXPECT_EQ(*payload, ScriptCacheArchive::EncodePayload({{"main", engine::ToBytes("return 'main'")},
                                                         {"ui.panel", engine::ToBytes("return 'panel'")}}));
}

// The dotted name becomes a path under the output folder, so nox.ui.panel ends up in
// nox/ui/panel.luac.bytes. The last part, "panel", is also the word the content is enciphered
// with. A file renamed to "list" could therefore not be opened.
TEST_F(PackTool, ModuleFileOpensUnderItsOwnFileNameOnly) {
  WriteFileBytes(dir_ / "panel.lua", engine::ToBytes("return 'panel'"));
  ASSERT_EQ(Run("module nox.ui.panel " + P("panel.lua") + " " + P("out")).status, 0);
  const Bytes file = ReadFileBytes(dir_ / "out/nox/ui/panel.luac.bytes");
  EXPECT_EQ(LuaModuleFile::Open(file, "nox/ui/panel"), "return 'panel'");
  EXPECT_EQ(EncryptConfig::Decrypt(file, "panel"), engine::ToBytes("return 'panel'"));
  EXPECT_FALSE(EncryptConfig::Decrypt(file, "list"));
  // Empty, absolute, with an empty part in the middle, and with an empty part in front: none of
  // these maps to a file path, and the error has to say so.
  for (const char* bad : {"", "/abs", "a..b", ".a"}) {
    const auto r = RunErr(std::string("module '") + bad + "' " + P("panel.lua") + " " + P("out"));
    EXPECT_NE(r.status, 0) << bad;
    EXPECT_NE(r.output.find("is not a module path"), std::string::npos) << bad << " -> " << r.output;
  }
}

TEST_F(PackTool, BadInputGetsOneLineAndANonZeroExit) {
  WriteFileBytes(dir_ / "plain", engine::ToBytes("some text"));
  WriteFileBytes(dir_ / "junk", testing_support::SampleBytes(64, 3));
  ASSERT_EQ(Run("encrypt --word panel " + P("plain") + " " + P("enc")).status, 0);
  Bytes packed;
  ASSERT_TRUE(engine::LzmaAlone::Encode(testing_support::SampleBytes(50000), packed));
  // Half of a valid stream: its header is fine, so the failure shows up only during unpacking. It
  // stands apart from the inputs below whose header is already refused.
  packed.resize(packed.size() / 2);
  WriteFileBytes(dir_ / "cut", packed);
  // Pairs of arguments and a phrase the error must contain. Cases that name an output use "x", so
  // one check after the loop covers them all. With --no-header even the right word fails on "enc",
  // because its header is then taken for cipher data.
  const std::pair<std::string, const char*> cases[] = {
      {"", "usage"},
      {"frobnicate", "unknown verb"},
      {"encrypt " + P("plain") + " " + P("x"), "exactly one of"},
      {"encrypt --word a --key b " + P("plain") + " " + P("x"), "exactly one of"},
      {"encrypt --word", "needs a value"},
      {"encrypt --word w --bogus " + P("plain") + " " + P("x"), "unknown option"},
      {"encrypt --word w " + P("missing") + " " + P("x"), "cannot read"},
      {"decrypt --word other " + P("enc") + " " + P("x"), "does not decipher"},
      {"decrypt --word panel --no-header " + P("enc") + " " + P("x"), "does not decipher"},
      {"unlzma " + P("junk") + " " + P("x"), "out of range"},
      {"unlzma " + P("cut") + " " + P("x"), "cannot unpack"},
      {"unlzma " + P("plain") + " " + P("x"), "header"},
      {"lzma " + P("plain"), "expects IN and OUT"},
      {"md5 " + P("missing"), "cannot read"},
      {"script-cache " + P("missing") + " " + P("x"), "not a folder"},
  };
  for (const auto& [args, reason] : cases) {
    const auto r = RunErr(args);
    EXPECT_NE(r.status, 0) << args;
    // A run without arguments prints its usage over several lines, so it is held only to the exit
    // code.
    if (!args.empty()) {
      EXPECT_NE(r.output.find(reason), std::string::npos) << args << " -> " << r.output;
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << " -> " << r.output;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "x"));
  // Help that was asked for is a success and goes to standard output, the only stream Run
  // collects. It has to mention each of the listed verbs.
  const auto help = Run("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* verb : {"encrypt", "decrypt", "lzma", "unlzma", "md5", "script-cache", "module"})
    EXPECT_NE(help.output.find(verb), std::string::npos) << verb;
}

// Outputs that are not plain files are never replaced, links out of a bundle's
// folder are not followed, and numbers out of range are usage errors.
TEST_F(PackTool, HostileOutputsLinksAndNumbersAreRefused) {
  namespace fs = std::filesystem;
  WriteFileBytes(dir_ / "plain", engine::ToBytes("some text"));
  WriteFileBytes(dir_ / "precious", engine::ToBytes("keep me"));
  fs::create_symlink(dir_ / "precious", dir_ / "link");
  // Opening a pipe like this for writing normally waits until somebody reads from it. The program
  // must look at the kind of file first, or the test would hang instead of failing.
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  fs::create_directories(dir_ / "assets/sub");
  WriteFileBytes(dir_ / "assets/a.txt", engine::ToBytes("a"));
  // Points from inside "assets" to a file beside that folder, so packing what it names would carry
  // outside content into the bundle.
  fs::create_symlink(dir_ / "precious", dir_ / "assets/sub/out.txt");
  fs::create_directories(dir_ / "inside/sub");
  WriteFileBytes(dir_ / "inside/a.txt", engine::ToBytes("a"));
  // The target is relative to the link's own folder, so it names inside/a.txt and stays within the
  // bundle. This is the accepted counterpart of the link above.
  fs::create_symlink("../a.txt", dir_ / "inside/sub/again.txt");
  fs::create_directories(dir_ / "published");
  WriteFileBytes(dir_ / "published/f.bin", engine::ToBytes("f"));
  // Version.txt is a name the manifest verb writes itself. With a link there, writing through it
  // would change "precious".
  fs::create_symlink(dir_ / "precious", dir_ / "published/Version.txt");
  const std::pair<std::string, const char*> cases[] = {
      {"encrypt --word w " + P("plain") + " " + P("link"), "symbolic link"},
      {"lzma " + P("plain") + " " + P("fifo"), "not a regular file"},
      {"bundle " + P("inside") + " " + P("folder"), "is a folder"},
      {"bundle " + P("inside") + " " + P("link"), "symbolic link"},
      {"bundle " + P("assets") + " " + P("x"), "resolves outside"},
      {"catalogue " + P("folder") + " " + P("plain"), "not a folder"},
      {"module a.b " + P("plain") + " " + P("plain"), "not a folder"},
      {"manifest " + P("published") + " 1.0", "symbolic link"},
      {"manifest " + P("inside") + " 1.0 --package -5", "--package"},
      {"manifest " + P("inside") + " -1.0", "VERSION"},
      {"manifest " + P("inside") + " 1.99999999999", "VERSION"},
  };
  for (const auto& [args, reason] : cases) {
    const auto r = RunErr(args);
    EXPECT_NE(r.status, 0) << args;
    EXPECT_NE(r.output.find(reason), std::string::npos) << args << " -> " << r.output;
  }
  // Content alone would not be enough: replacing the link with a new file leaves "precious"
  // untouched but destroys the link. So both the kind of each output and the content behind the
  // links are checked.
  EXPECT_TRUE(fs::is_symlink(dir_ / "link"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "published/Version.txt"));
  EXPECT_EQ(engine::AsText(ReadFileBytes(dir_ / "precious")), "keep me");
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  // The wrong numbers must be refused before anything is written into the folder.
  EXPECT_FALSE(fs::exists(dir_ / "inside/Version.txt"));
  // A link that stays inside the folder is packed as the file it names.
  ASSERT_EQ(Run("bundle " + P("inside") + " " + P("ok.bundle")).status, 0);
}

}  // namespace
