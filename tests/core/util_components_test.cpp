/*
 * Drives three scene components through the real engine loop: one scales an object's position, one
 * reports an object's destruction, and one holds a temporary render target. The tests set public
 * fields or the transform, then let activation, Engine::Tick or a direct call do the work before
 * reading the result. The lifecycle test also watches the global count of temporary targets, so a
 * target taken twice or never given back shows up.
 */
#include <gtest/gtest.h>

#include "core/util/animation_adapter.h"
#include "core/util/destroy_detector.h"
#include "core/util/render_texture_temporary.h"
#include "platform/engine/engine.h"
#include "support/engine_fixture.h"

using engine::Engine;
using engine::SceneObject;
using Nox::Components::RenderTextureTemporary;

namespace {

class UtilComponentsTest : public testing_support::EngineTest {};

TEST_F(UtilComponentsTest, AnimationAdapterScalesTheFramesPosition) {
  struct Case {
    bool init;
    glm::vec2 world;
    bool xr, yr;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {false, {}, false, false, {0.0f, 0.0f, 7.0f}},  // not given Init: (0, 0, z)
      {true, {40.0f, 5.0f}, false, false, {8.0f, 3.0f, 7.0f}},
      {true, {40.0f, 5.0f}, true, true, {-8.0f, -3.0f, 7.0f}},
  };
  for (const Case& c : cases) {
    SceneObject* go = Make("animated");
    auto* adapter = go->AddComponent<AnimationAdapter>();
    if (c.init) adapter->Init(c.world, c.xr, c.yr);
    // The position must be set before the tick, because the adapter rewrites it during the frame.
    // With the size {40, 5}, x goes from 4 to 8 and y from 6 to 3, and the two flags negate x and
    // y. z stays 7.
    go->transform()->set_position({4.0f, 6.0f, 7.0f});
    Engine::Tick(0.02f);
    EXPECT_EQ(go->transform()->position(), c.expected);
  }
}

TEST_F(UtilComponentsTest, DestroyDetectorReportsItsObject) {
  EXPECT_EQ(DestroyDetector::Get(nullptr), nullptr);
  SceneObject* go = Make("watched");
  DestroyDetector* detector = DestroyDetector::Get(go);
  EXPECT_EQ(DestroyDetector::Get(go), detector);
  // The callback writes to this local by reference, so it has to outlive the tick that carries out
  // the deferred destroy.
  SceneObject* seen = nullptr;
  detector->onDestroy = [&](SceneObject* o) { seen = o; };
  engine::Object::Destroy(go);
  Engine::Tick(0.02f);
  EXPECT_EQ(seen, go);  // compared as an address only: the object is gone now
}

TEST_F(UtilComponentsTest, RenderTextureTemporaryLifecycle) {
  SceneObject* go = Make("preview");
  // Inactive while it is set up, so the component does not wake until its camera, size and formats
  // are in place.
  go->SetActive(false);
  auto* image = go->AddComponent<engine::RawImage>();
  auto* camera = Make("rtCamera")->AddComponent<engine::Camera>();
  auto* rtt = go->AddComponent<RenderTextureTemporary>();
  rtt->OutCamera = camera;
  rtt->Size = {64, 32};
  rtt->depthBuffer = Nox::Components::DepthBuffer::AtLeast24BitsDepth;
  rtt->antiAliasing = Nox::Components::AntiAliasing::_4Samples;
  const int inUse = engine::RenderTexture::TemporaryInUseCount();
  go->SetActive(true);  // wakes: takes the target

  ASSERT_TRUE(rtt->texture);
  const engine::RenderTextureDescriptor& d = rtt->texture->descriptor();
  EXPECT_EQ(d.width, 64);
  EXPECT_EQ(d.height, 32);
  EXPECT_EQ(d.depthBufferBits, 24);
  EXPECT_EQ(d.msaaSamples, 4);
  EXPECT_EQ(d.graphicsFormat, engine::GraphicsFormat::R16G16B16A16_SFloat);
  EXPECT_EQ(rtt->Image.Get(), image);
  EXPECT_EQ(image->texture.Get(), rtt->texture.Get());
  EXPECT_EQ(camera->targetTexture, rtt->texture);

  // Taking again gives the held target back first.
  rtt->GetTemporary();
  EXPECT_EQ(engine::RenderTexture::TemporaryInUseCount(), inUse + 1);

  engine::Object::Destroy(go);
  Engine::Tick(0.02f);
  EXPECT_EQ(engine::RenderTexture::TemporaryInUseCount(), inUse);
  EXPECT_FALSE(camera->targetTexture);
}

TEST_F(UtilComponentsTest, RenderTextureTemporaryEditorChangesClampAndRetake) {
  SceneObject* go = Make("preview");
  auto* image = go->AddComponent<engine::RawImage>();
  auto* rtt = go->AddComponent<RenderTextureTemporary>();
  rtt->Size = {0, 30000};
  rtt->OnValidate();
  EXPECT_EQ(rtt->Size, glm::ivec2(1, 20000));
  EXPECT_EQ(rtt->texture->width(), 100);  // no camera: the target stays

  rtt->OutCamera = Make("cam")->AddComponent<engine::Camera>();
  // With a camera assigned, validation now retakes the target: -5 is raised to 1 and 8 is kept,
  // giving 1 by 8, and the image is pointed at the new texture.
  rtt->Size = {-5, 8};
  rtt->OnValidate();
  EXPECT_EQ(rtt->texture->width(), 1);
  EXPECT_EQ(rtt->texture->height(), 8);
  EXPECT_EQ(image->texture.Get(), rtt->texture.Get());
  rtt->ReleaseTemporary();
  EXPECT_FALSE(rtt->texture);
  EXPECT_FALSE(image->texture);
}

}  // namespace
