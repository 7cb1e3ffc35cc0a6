/*
 * Checks which TzDownloader component holds the shared instance and how the update driver attaches
 * to it. The first component added takes the instance and survives scene loads; a later one is
 * gone after a tick. The driver takes its downloader when it is created, so the tests destroy and
 * recreate it around the downloader's creation.
 */
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "platform/object/scene_object.h"
#include "support/console_capture.h"
#include "support/engine_fixture.h"
#include "update/driver/bundle_resource_download_man.h"
#include "update/download/tz_downloader.h"

namespace {

class TzDownloaderTest : public testing_support::EngineTest {
 protected:
  void TearDown() override {
    // The driver holds a pointer to a component owned by the scene, so it goes before the engine
    // is torn down.
    BundleResourceDownloadMan::Destroy();
    EngineTest::TearDown();
  }
};

TEST_F(TzDownloaderTest, TheFirstWinsALaterOneRemovesOnlyItself) {
  testing_support::ConsoleCapture console;
  engine::SceneObject* first = engine::SceneObject::Create("TzDownloader");
  TzDownloader* downloader = first->AddComponent<TzDownloader>();
  EXPECT_EQ(TzDownloader::Instance(), downloader);
  EXPECT_TRUE(first->surviveSceneLoad());
  EXPECT_TRUE(console.Contains("----------------------  TzDownloader  True"));

  engine::SceneObject* second = engine::SceneObject::Create("TzDownloader");
  second->AddComponent<TzDownloader>();
  engine::Engine::Tick(0.1f);
  EXPECT_EQ(second->GetComponent<TzDownloader>(), nullptr);
  // One component is left of two: only the duplicate TzDownloader was removed.
  EXPECT_EQ(second->components().size(), 1u) << "its empty object stays";
  EXPECT_EQ(TzDownloader::Instance(), downloader);
  EXPECT_EQ(console.Count(engine::LogType::Log, "TzDownloader  True"), 1);
}

TEST_F(TzDownloaderTest, TheDriverBindsToTheDownloaderOfItsBirthAndShutsDown) {
  BundleResourceDownloadMan::Destroy();
  EXPECT_EQ(BundleResourceDownloadMan::Instance()->downloader(), nullptr) << "none yet";
  // The call to Instance() above made a driver bound to no downloader, and it would stay so;
  // destroying it lets the next one find the component.
  BundleResourceDownloadMan::Destroy();
  TzDownloader* downloader = engine::SceneObject::Create("TzDownloader")->AddComponent<TzDownloader>();
  auto driver = BundleResourceDownloadMan::Instance();
  EXPECT_EQ(driver->downloader(), downloader);
  driver->Update();
  driver->Shutdown();
  EXPECT_EQ(driver->downloader(), nullptr);
  // A second shutdown, now without a downloader, has to be harmless.
  driver->Shutdown();
}

}  // namespace
