// The module search of both strategies over real module files and script
// cache archives: where a module is taken from, how often an archive is
// read, what damaged input gives, and the loose-file form.
#include <gtest/gtest.h>

#include "core/crypto/encrypt_config.h"
#include "lua_host_fixture.h"
#include "nox/build_settings.h"
#include "platform/codec/lzma_alone.h"
#include "resources/config/shipped_read.h"

using engine::LogType;

namespace lua_host_test {
namespace {

using ModuleSearch = LuaHostTest;

// The name is taken by value because LoadLua takes a reference it may rewrite, as the loose-file
// tests below show. The copy lets tests pass literals and forget the rewritten name.
std::optional<std::string> Load(std::string name) { return ResourceLoader::LoadLua(name); }

TEST_F(ModuleSearch, CacheFlagDecidesBetweenArchiveAndModuleFileThenTheShippedCopy) {
  // The same module sits in three places with three different texts, so the returned text alone
  // tells which place served it.
  WriteArchive(Local(), "nox", {Record("ui.panel", "return 'archive'")});
  WriteModule(Local(), "nox.ui.panel", "return 'writable'");
  WriteModule(Shipped(), "nox.ui.panel", "return 'shipped'");
  WriteModule(Shipped(), "nox.only_shipped", "return 'shipped'");
  EXPECT_EQ(Load("nox.ui.panel"), "return 'archive'");
  // The archive stays on disk, and its group has already been read by the load above. Turning the
  // flag off must bypass both the file and the records in memory.
  ResourceLoaderConfig::UseLuaCache(false);
  EXPECT_EQ(Load("nox.ui.panel"), "return 'writable'");
  EXPECT_EQ(Load("nox.only_shipped"), "return 'shipped'");
  // With the writable copy gone, the search moves on to the shipped folder. The archive in the
  // writable folder still holds ui.panel, but the flag keeps it out.
  std::filesystem::remove(Local() / "nox/ui/panel.luac.bytes");
  EXPECT_EQ(Load("nox.ui.panel"), "return 'shipped'") << "a module file before the cache, wherever it is";
}

TEST_F(ModuleSearch, ArchiveInTheShippedCopyServesWhenTheWritableFolderHasNone) {
  // Only the shipped folder gets an archive here, so the archive search has to fall back from
  // folder to folder just as the module-file search does.
  WriteArchive(Shipped(), "nox", {Record("main", "return 'main'")});
  EXPECT_EQ(Load("nox.main"), "return 'main'");
}

TEST_F(ModuleSearch, GroupArchiveIsReadOnceAndAMissingNameGoesOnToTheModuleFiles) {
  // The first part of a module name picks the archive and the rest is the record key: a.b.c is
  // looked up as b.c in a/config.bytes, not as c in a folder a/b.
  WriteArchive(Local(), "a", {Record("b.c", "return 'abc'"), Record("d", "return 'ad'")});
  WriteModule(Local(), "a.missing", "return 'file'");
  EXPECT_EQ(Load("a.b.c"), "return 'abc'") << "module a.b.c is record b.c of group a";
  EXPECT_EQ(Load("a.d"), "return 'ad'");
  // Both loads come from group a. The first reads the archive and the second is answered from
  // memory, so the count stays at 1.
  EXPECT_EQ(LuaCache::ArchiveReads(), 1);
  // The name is in no record, so each round misses in memory and then finds the module file. Three
  // rounds show that the miss is reported every time, while the archive itself is left alone.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Load("a.missing"), "return 'file'");
  EXPECT_EQ(LuaCache::ArchiveReads(), 1) << "a miss does not read the archive again";
  EXPECT_EQ(console_.Count(LogType::Warning, "load config file /a/config.bytes error! a.missing"), 3);
  EXPECT_EQ(console_.Count(LogType::Warning, "already exists"), 0);

  // Clear forgets the loaded groups and also sets the read counter back: the next load brings it
  // to 1, not 2. If old records survived, rereading the archive would run into duplicate keys and
  // log a warning.
  LuaCache::Clear();
  console_.Clear();
  EXPECT_EQ(Load("a.d"), "return 'ad'");
  EXPECT_EQ(LuaCache::ArchiveReads(), 1);
  EXPECT_EQ(console_.Count(LogType::Warning), 0) << "after Clear the archive reads again without a word";
}

TEST_F(ModuleSearch, NameWithoutADotSkipsTheCacheAndTopLevelModulesUseTheirOwnName) {
  // A name without a dot has no group part. This archive would match if the whole name were taken
  // as the group, and the read count of 0 proves it is not even opened.
  WriteArchive(Local(), "main", {Record("main", "return 'never'")});
  WriteModule(Local(), "main", "return 'main file'");
  EXPECT_EQ(Load("main"), "return 'main file'");
  EXPECT_EQ(LuaCache::ArchiveReads(), 0);
}

TEST_F(ModuleSearch, ModuleFilesAreKeyedByTheirOwnFileName) {
  const struct {
    const char* rel;
    const char* word;
  } cases[] = {{"nox/ui/panel", "panel"}, {"main", "main"}, {"a\\b/c", "c"}, {"nox\\ui\\x", "x"}};
  // The word is whatever follows the last slash or backslash, whichever comes later: a\b/c gives
  // c. A path with neither separator is used whole.
  for (const auto& c : cases) EXPECT_EQ(LuaModuleFile::PurposeWord(c.rel), c.word) << c.rel;
  // A file made for another module does not open under this one's key.
  WriteBytes(Local() / "nox/ui/panel.luac.bytes", LuaModuleFile::Make(engine::AsBytes("return 1"), "nox.ui.list"));
  // Without the cache the load can only reach the file just written. It lies at the path of
  // nox.ui.panel but was made for nox.ui.list, so the result has to be empty rather than the wrong
  // module's text.
  ResourceLoaderConfig::UseLuaCache(false);
  EXPECT_EQ(Load("nox.ui.panel"), std::nullopt);
}

TEST_F(ModuleSearch, ShippedOnlyModuleMissingEverywhereIsRetriedOnceThenReported) {
  EXPECT_EQ(Load("nox.nowhere"), std::nullopt);
  // Dots turn into slashes below the shipped folder, so nox.nowhere is reported as
  // nox/nowhere.luac.bytes. The trailing spaces belong to the message, and a count of 1 means the
  // retry adds no second report.
  EXPECT_EQ(console_.Count(LogType::Warning, "load assetname error:" + Shipped().string() + "/nox/nowhere.luac.bytes   "),
            1);
}

TEST_F(ModuleSearch, DamagedArchivesGiveNullAndTheModuleFilesStillServe) {
  // An empty file marks the case that cannot be written as a constant: the loop builds it by
  // cutting a real archive. The other two decide whether deciphering or unpacking is the step that
  // meets bad data.
  const struct {
    const char* what;
    engine::Bytes file;
    const char* warning;
  } cases[] = {
      {"cut short", {}, "[LuaCache:Get] Decompress /g/config.bytes error!!!"},
      {"wrong key", EncryptConfig::Encrypt(engine::AsBytes("x"), "other"), "[LuaCache:Get] Decompress /g/config.bytes error!!!"},
      {"not packed", EncryptConfig::Encrypt(engine::AsBytes("plain"), nox::settings::kWordScriptCache),
       "[LuaCache:Get] Decompress /g/config.bytes error!!!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All rounds use group g and expect the same warning text. Records and messages left by an
    // earlier round would spoil both the key check and the count of exactly 1.
    LuaCache::Clear();
    console_.Clear();
    engine::Bytes file = c.file;
    if (file.empty()) {
      // A valid archive is written, read back in its finished form and halved, so the damage lies
      // in the packed data and not in how the archive was made.
      WriteArchive(Local(), "g", {Record("m", std::string(5000, 'x'))});
      file = *nox::ReadWholeFile((Local() / "g/config.bytes").string());
      file.resize(file.size() / 2);
    }
    WriteBytes(Local() / "g/config.bytes", file);
    // The archive is damaged but the module file is good, so the load still succeeds and the
    // damage shows only in the warning.
    WriteModule(Local(), "g.m", "return 'file'");
    EXPECT_EQ(Load("g.m"), "return 'file'");
    EXPECT_EQ(console_.Count(LogType::Warning, c.warning), 1);
    EXPECT_FALSE(LuaCache::ContainsKey("g.m"));
  }
}

TEST_F(ModuleSearch, MalformedRecordsAddNothingAndDuplicatesKeepWhatCameBefore) {
  // A record claiming more bytes than the payload holds.
  engine::Bytes payload = ScriptCacheArchive::EncodePayload({Record("ok", "return 1"), Record("big", "return 2")});
  // Three bytes fewer leave the last record, big, with a stated length that runs past the end,
  // while the record ok before it is still whole.
  payload.resize(payload.size() - 3);
  engine::Bytes packed;
  // The shortened payload is packed and enciphered correctly, so both of those steps succeed and
  // the failure is left to the record parser. That is why a Parse warning is expected here and not
  // a Decompress one.
  ASSERT_TRUE(engine::LzmaAlone::Encode(payload, packed));
  WriteBytes(Local() / "bad/config.bytes", EncryptConfig::Encrypt(packed, nox::settings::kWordScriptCache));
  EXPECT_EQ(LuaCache::Get("bad.ok"), std::nullopt);
  EXPECT_FALSE(LuaCache::ContainsKey("bad.ok")) << "nothing of a damaged archive is used";
  EXPECT_EQ(console_.Count(LogType::Warning, "[LuaCache:Get] Parse /bad/config.bytes error"), 1);

  // Reading stops at the second two. The records one and two, with its first value 2, stay in use,
  // while four behind the duplicate is never added. This differs from the cut payload above, which
  // leaves nothing behind.
  WriteArchive(Local(), "dup", {Record("one", "1"), Record("two", "2"), Record("two", "3"), Record("four", "4")});
  // This Get is what reads the archive. ContainsKey looks only at records already in memory, so
  // the checks below depend on it coming first.
  EXPECT_EQ(LuaCache::Get("dup.four"), std::nullopt);
  EXPECT_EQ(console_.Count(LogType::Warning, "[LuaCache:Get] Parse /dup/config.bytes error, key:dup.two already exists!!!"), 1);
  EXPECT_TRUE(LuaCache::ContainsKey("dup.one"));
  EXPECT_EQ(LuaCache::Get("dup.two"), "2");
  EXPECT_FALSE(LuaCache::ContainsKey("dup.four"));
}

TEST_F(ModuleSearch, ExistenceLooksAtTheWritableFolderAndArchivesAlreadyRead) {
  WriteArchive(Local(), "nox", {Record("cached", "return 1")});
  WriteModule(Local(), "nox.file", "return 1");
  WriteModule(Shipped(), "nox.shipped", "return 1");
  std::string name = "nox.file";
  EXPECT_TRUE(ResourceLoader::IsLuaFileExist(name));
  EXPECT_EQ(name, "nox.file") << "the bundle-mode form leaves the name alone";
  // One name exists only in the shipped folder, the other only in an archive that has not been
  // read yet. Neither counts as existing, although Load would find both.
  for (std::string absent : {"nox.shipped", "nox.cached"}) EXPECT_FALSE(ResourceLoader::IsLuaFileExist(absent)) << absent;
  // Loading reads the archive of group nox into memory, and from then on the same existence check
  // answers true.
  ASSERT_TRUE(Load("nox.cached"));
  name = "nox.cached";
  EXPECT_TRUE(ResourceLoader::IsLuaFileExist(name));
}

TEST_F(ModuleSearch, ModuleNamesThatLeaveTheSourceFoldersAreRefused) {
  // Dots become slashes, so a name can only leave by starting at a root.
  for (std::string name : {"/etc/passwd", "\\tmp\\secret"}) {
    EXPECT_EQ(ResourceLoader::LoadLua(name), std::nullopt) << name;
  }
  // A refused name is logged as an error, one for each of the two names, unlike a module that is
  // merely missing, which gives a warning.
  EXPECT_EQ(console_.Count(LogType::Error, "its path leaves the source folders"), 2);
}

TEST_F(ModuleSearch, NoStrategyGivesNothing) {
  // With the strategy dropped, the calls below must return empty answers instead of reaching
  // through a null strategy.
  ResourceLoader::Destory();
  std::string name = "nox.main";
  EXPECT_EQ(ResourceLoader::LoadLua(name), std::nullopt);
  EXPECT_FALSE(ResourceLoader::IsLuaFileExist(name));
  EXPECT_EQ(ResourceLoader_Lite::LoadLua(name), std::nullopt);
}

// Runs the same loaders in their editor form, where modules are plain text files below a Res
// folder instead of archives.
class LooseFiles : public LuaHostTest {
 protected:
  // The order matters: the base sets up its own platform and loader first, then platform and root
  // path are replaced, and Init comes last so that it works with the new settings. Reset stands
  // before RootPath so the path survives.
  void SetUp() override {
    LuaHostTest::SetUp();
    engine::AppPlatform::SetPlatform(engine::RuntimePlatform::WindowsEditor);
    ResourceLoaderConfig::Reset();
    ResourceLoaderConfig::RootPath((dir_ / "Res").string());
    ResourceLoader::Init();
  }
  // The text is a std::string and not a C string because the UTF-16 samples contain zero bytes,
  // which would end a C string early.
  void WriteText(const std::string& rel, const std::string& bytes) {
    WriteBytes(dir_ / "Res" / rel, engine::AsBytes(bytes));
  }
};

TEST_F(LooseFiles, TextFormWinsOverTheModuleFileAndTheChunkIsNamedBySlashes) {
  WriteText("nox/ui/panel.lua.txt", "return 'text'");
  WriteModule(dir_ / "Res", "nox.ui.panel", "return 'bytes'");
  WriteModule(dir_ / "Res", "nox.ui.list", "return 'bytes'");
  std::string name = "nox.ui.panel";
  EXPECT_EQ(ResourceLoader::LoadLua(name), "return 'text'");
  // LoadLua rewrites the caller's name from dots to slashes, and that form becomes the chunk name.
  EXPECT_EQ(name, "nox/ui/panel");
  name = "nox.ui.list";
  EXPECT_EQ(ResourceLoader::LoadLua(name), "return 'bytes'");
  name = "nox.ui.none";
  EXPECT_EQ(ResourceLoader::LoadLua(name), std::nullopt);
  for (std::string present : {"nox.ui.panel", "nox.ui.list"}) EXPECT_TRUE(ResourceLoader::IsLuaFileExist(present));
  name = "nox.ui.none";
  EXPECT_FALSE(ResourceLoader::IsLuaFileExist(name));
  // The name is rewritten even when nothing is found. The bundle form tested above leaves it as it
  // was, so callers should not reuse the variable as a module name.
  EXPECT_EQ(name, "nox/ui/none");
}

TEST_F(LooseFiles, ByteOrderMarksDecideTheEncodingAndAreDropped) {
  // The UTF-16 samples need an explicit length because of their zero bytes: 2 for the mark plus 10
  // characters of 2 bytes each make 22.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"utf-8 mark", "\xEF\xBB\xBFreturn 'x'"},
      {"utf-16 le", std::string("\xFF\xFEr\0e\0t\0u\0r\0n\0 \0'\0x\0'\0", 22)},
      {"utf-16 be", std::string("\xFE\xFF\0r\0e\0t\0u\0r\0n\0 \0'\0x\0'", 22)},
      {"no mark", "return 'x'"},
  };
  for (const auto& c : cases) {
    // Every round overwrites the same file, so the test also relies on the loader reading it again
    // instead of keeping the first text.
    WriteText("m.lua.txt", c.bytes);
    std::string name = "m";
    EXPECT_EQ(ResourceLoader::LoadLua(name), "return 'x'") << c.what;
  }
}

TEST_F(LooseFiles, TheLauncherSideSearchesTheSameWay) {
  WriteText("updater/script/main.lua.txt", "return 'updater'");
  // The launcher side has its own Init but takes the root path that SetUp has already put into the
  // shared configuration.
  ResourceLoader_Lite::Init();
  std::string name = "updater.script.main";
  EXPECT_EQ(ResourceLoader_Lite::LoadLua(name), "return 'updater'");
  EXPECT_EQ(name, "updater/script/main");
}

}  // namespace
}  // namespace lua_host_test
