/*
 * Drives the web texture loader against a local HTTP server, from a Load call to the picture shown
 * in a RawImage. A test puts files on the server, calls Load and then ticks the engine until a
 * callback, a log line or a cache entry shows that the download has ended. A cached URL is
 * answered inside the Load call itself, so those checks run no frame at all. The tests also pin
 * down how failures differ: a refused connection leaves the image as it was, while an answer that
 * is no picture clears it. Neither kind is cached.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/web/web_texture_loader.h"
#include "platform/lua/lua_env.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "support/png_bytes.h"
#include "support/static_file_server.h"

namespace {

using engine::Texture2D;
using testing_support::ConsoleCapture;
using testing_support::StaticFileServer;
using Loader = WebTextureLoader::TextureLoader;

// A PNG of the given size whose bottom-left pixel carries `marker` in red.
std::string PictureBytes(int width, int height, uint8_t marker) {
  Texture2D texture(width, height);
  texture.SetPixel(0, 0, {marker, 0, 0, 255});
  const std::vector<uint8_t> png = texture.EncodeToPNG();
  return std::string(png.begin(), png.end());
}

class WebTexture : public testing_support::EngineTest {
 protected:
  // SetUp adds a.png again for each test, because the first test replaces it on this server with a
  // 5x5 picture and the others count on the 3x2 one.
  static StaticFileServer& nginx() { return StaticFileServer::Shared(); }

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(nginx().ok());
    nginx().AddFile("pics/a.png", PictureBytes(3, 2, 7));
    image = Make("image")->AddComponent<engine::RawImage>();
  }

  // Runs frames until `done` holds (or a few seconds pass).
  template <class F>
  static bool FramesUntil(F done) {
    // The sleep gives the transfer real time to move on, while each tick advances engine time by
    // 16 ms. The 500 rounds sleep for at least 2.5 seconds in total before giving up.
    for (int i = 0; i < 500 && !done(); ++i) {
      engine::Engine::Tick(0.016f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Asked once more so that a condition met by the very last tick still counts. It follows that
    // `done` may be called again after it has returned true and must have no side effects.
    return done();
  }

  // Loads `url` into `target` and waits for its completion.
  Texture2D* LoadAndWait(const std::string& url, engine::RawImage* target) {
    // A flag of its own is needed because an undecodable answer calls back with null, which `got`
    // alone could not tell from no call. Use this helper only where the server answers: a refused
    // connection makes no callback and would use up the whole wait.
    bool called = false;
    Texture2D* got = nullptr;
    WebTextureLoader::Load(url, target, [&](Texture2D* t) {
      called = true;
      got = t;
    });
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_TRUE(FramesUntil([&] { return called; })) << url;
    return got;
  }

  engine::RawImage* image = nullptr;
};

TEST_F(WebTexture, DownloadsOnceAndThenAnswersFromTheCacheWithinTheCall) {
  const std::string url = nginx().url("pics/a.png");
  Texture2D* first = LoadAndWait(url, image);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width(), 3);
  EXPECT_EQ(first->height(), 2);
  EXPECT_EQ(first->GetPixel(0, 0).r, 7);
  EXPECT_EQ(image->texture.Get(), first);

  // The file changes on the server; the cache does not ask again.
  nginx().AddFile("pics/a.png", PictureBytes(5, 5, 9));
  engine::RawImage* second = Make("second")->AddComponent<engine::RawImage>();
  // No frame runs between this Load and the checks, so a non-null `cached` proves that the
  // callback ran inside the call.
  Texture2D* cached = nullptr;
  WebTextureLoader::Load(url, second, [&](Texture2D* t) { cached = t; });
  EXPECT_EQ(cached, first);
  EXPECT_EQ(second->texture.Get(), first);
  EXPECT_EQ(Loader::Instance()->cache().size(), 1u);
  EXPECT_EQ(Loader::Instance()->sceneObject()->name(), "WebTextureLoader");
}

TEST_F(WebTexture, UrlsAreCachedByTheirExactText) {
  nginx().AddFile("pics/A.png", PictureBytes(4, 4, 1));
  LoadAndWait(nginx().url("pics/a.png"), image);
  LoadAndWait(nginx().url("pics/A.png"), image);
  EXPECT_EQ(Loader::Instance()->cache().size(), 2u);
  // The two pictures are 3 and 4 pixels wide, so a width of 4 shows that the later load replaced
  // the earlier one in the same image.
  EXPECT_EQ(static_cast<Texture2D*>(image->texture.Get())->width(), 4);
}

TEST_F(WebTexture, TwoLoadsBeforeTheFirstEndsDownloadTwiceAndEachImageKeepsItsOwn) {
  const std::string url = nginx().url("pics/a.png");
  engine::RawImage* other = Make("other")->AddComponent<engine::RawImage>();
  // Filled in the order of completion. The checks below pair got[0] with the first request and
  // got[1] with the second.
  std::vector<Texture2D*> got;
  WebTextureLoader::Load(url, image, [&](Texture2D* t) { got.push_back(t); });
  WebTextureLoader::Load(url, other, [&](Texture2D* t) { got.push_back(t); });
  ASSERT_TRUE(FramesUntil([&] { return got.size() == 2; }));
  ASSERT_NE(got[0], got[1]);
  EXPECT_EQ(image->texture.Get(), got[0]);
  EXPECT_EQ(other->texture.Get(), got[1]);
  EXPECT_NE(image->texture.Get(), nullptr) << "the picture pushed out of the cache is still shown";
  // The second completion overwrites the entry under the same URL, so the cache ends with got[1]
  // although both textures stay alive.
  EXPECT_EQ(Loader::Instance()->cache().at(url).get(), got[1]);
}

TEST_F(WebTexture, DestroyingTheLoaderFreesItsPicturesAndTheNextLoadDownloadsAgain) {
  const std::string url = nginx().url("pics/a.png");
  ASSERT_NE(LoadAndWait(url, image), nullptr);
  Loader* loader = Loader::Instance();
  engine::Object::DestroyImmediate(loader->sceneObject());
  // The image's reference reads null once the texture is destroyed, which shows that the loader
  // owned it. `loader` must not be used from here on; the next Load works with a new instance.
  EXPECT_EQ(image->texture.Get(), nullptr);

  bool calledAtOnce = false;
  WebTextureLoader::Load(url, image, [&](Texture2D*) { calledAtOnce = true; });
  EXPECT_FALSE(calledAtOnce);
  ASSERT_TRUE(FramesUntil([&] { return image->texture.Get() != nullptr; }));
  EXPECT_EQ(Loader::Instance()->cache().size(), 1u);
}

TEST_F(WebTexture, AnActiveLoaderInTheSceneIsTakenOverInsteadOfMakingOne) {
  auto* holder = Make("holder");
  // The component has to exist before Instance() is first called in this test, or a loader object
  // would already have been made.
  auto* placed = holder->AddComponent<Loader>();
  EXPECT_EQ(Loader::Instance(), placed);
  EXPECT_EQ(engine::SceneObject::Find("WebTextureLoader"), nullptr);
}

TEST_F(WebTexture, AConnectionFailureLogsAndLeavesTheImageAlone) {
  Texture2D old(1, 1);
  image->texture = &old;
  const int port = testing_support::FreeLoopbackPort();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/a.png";
  ConsoleCapture console;
  bool called = false;
  WebTextureLoader::Load(url, image, [&](Texture2D*) { called = true; });
  // The wait is on the log, because a refused connection never reaches the callback.
  ASSERT_TRUE(FramesUntil([&] { return console.Count(engine::LogType::Error, "Error: ") > 0; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(image->texture.Get(), &old);
  EXPECT_TRUE(Loader::Instance()->cache().empty());
}

TEST_F(WebTexture, AnswersThatAreNoPictureAreReportedEmptyAndNotCached) {
  // The explicit length is the four leading bytes plus the eleven characters of " not really". The
  // space also ends the last hex escape.
  nginx().AddFile("pics/photo.jpg", std::string("\xFF\xD8\xFF\xE0 not really", 15));
  nginx().AddFile("pics/notes.txt", "hello");
  // Only the claimed size matters here: at four bytes a pixel, 16384 x 16384 would need 1 GiB, and
  // the loader is expected to turn it down by its dimensions.
  const std::vector<std::uint8_t> huge = testing_support::PngClaimingSize(16384, 16384);
  nginx().AddFile("pics/huge.png", std::string(huge.begin(), huge.end()));
  struct Case {
    std::string path;
    const char* logged;
  };
  // A null `logged` means that no particular message is checked for that path.
  const Case cases[] = {{"pics/missing.png", nullptr}, {"pics/photo.jpg", "decodes PNG only"}, {"pics/notes.txt", "cannot decode"},
                        {"pics/huge.png", "unsupported size 16384x16384"}};
  for (const Case& c : cases) {
    ConsoleCapture console;
    Texture2D old(1, 1);
    // Set again in each round, since the answer before it has left the image empty.
    image->texture = &old;
    bool called = false;
    // Starts non-null so that a null afterwards can only have come from the callback.
    Texture2D* got = &old;
    WebTextureLoader::Load(nginx().url(c.path), image, [&](Texture2D* t) {
      called = true;
      got = t;
    });
    ASSERT_TRUE(FramesUntil([&] { return called; })) << c.path;
    EXPECT_EQ(got, nullptr) << c.path;
    EXPECT_EQ(image->texture.Get(), nullptr) << c.path;
    if (c.logged) {
      EXPECT_TRUE(console.Contains(c.logged)) << c.path;
    }
    EXPECT_TRUE(Loader::Instance()->cache().empty()) << c.path;
  }
}

TEST_F(WebTexture, MissingTargetsAreErrorsOfTheCall) {
  const std::string url = nginx().url("pics/a.png");
  // Puts the URL in the cache first, so both faulty calls below report their error at once,
  // without a frame in between.
  LoadAndWait(url, image);
  ConsoleCapture console;
  WebTextureLoader::Load(url, nullptr, [](Texture2D*) { ADD_FAILURE() << "no image to show it in"; });
  WebTextureLoader::Load(url, image, {});
  EXPECT_EQ(console.Count(engine::LogType::Error, "rawImage is required"), 1);
  EXPECT_EQ(console.Count(engine::LogType::Error, "onSuccess is required"), 1);

  // On a download the picture is cached before the missing target is found.
  nginx().AddFile("pics/b.png", PictureBytes(2, 2, 3));
  WebTextureLoader::Load(nginx().url("pics/b.png"), nullptr, [](Texture2D*) {});
  ASSERT_TRUE(FramesUntil([&] { return Loader::Instance()->cache().size() == 2; }));
  // The count of 2 is the error from the cached call above plus the one from this download.
  EXPECT_TRUE(FramesUntil([&] { return console.Count(engine::LogType::Error, "rawImage is required") == 2; }));
}

TEST_F(WebTexture, ScriptsLoadIntoTheirImages) {
  engine::lua::LuaEnv env;
  env.SetGlobal("image", image);
  env.SetGlobal("url", nginx().url("pics/a.png"));
  ASSERT_TRUE(env.DoString("WebTextureLoader.Load(url, image, function(t) width = t.width end)"));
  // The script's `width` has no value until the callback has run, so its presence serves as the
  // completion signal.
  ASSERT_TRUE(FramesUntil([&] { return env.GetGlobal<int>("width").has_value(); }));
  EXPECT_EQ(env.GetGlobal<int>("width"), 3);
}

}  // namespace
