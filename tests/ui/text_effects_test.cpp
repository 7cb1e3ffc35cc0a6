/*
 * Builds labels, images and renderers in a test engine and checks what the UI effects do to them:
 * colours and doubled vertices from TextGradient, scale from TextAutoScale, clip rectangles from
 * ClipProxy and material instances from KeshMask. The fixture supplies one label for the text
 * tests, while the clip and mask tests make their own objects. Text effects are read straight
 * after the text is set; clipping and masking mostly need an Engine::Tick before the result can be
 * read.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "support/engine_fixture.h"
#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "ui/effects/clip_proxy.h"
#include "ui/effects/kesh_mask.h"
#include "platform/particles/particle_system.h"
#include "ui/effects/text_auto_scale.h"
#include "ui/effects/text_gradient.h"
#include "ui/ui_bindings.h"

namespace {

using engine::Color32;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

class TextEffects : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterUiTypes();
    object_ = Make("Label");
    text_ = object_->AddComponent<engine::Text>();
  }
  engine::SceneObject* object_ = nullptr;
  engine::Text* text_ = nullptr;
};

TEST_F(TextEffects, EveryDirectionColoursTheCornersOfEachCharacter) {
  auto* gradient = object_->AddComponent<TextGradient>();
  struct Case {
    GradientDirection direction;
    // True where a vertex takes white and false where it takes black, by its index within a
    // character of six vertices.
    bool top[6];
  } cases[] = {
      {GradientDirection::Horizontal, {true, true, false, false, false, true}},
      {GradientDirection::Vertical, {true, false, false, false, true, true}},
      {GradientDirection::LeftUpToRightDown, {true, false, true, true, false, true}},
      {GradientDirection::LeftDownToRightUp, {false, true, false, false, true, false}},
  };
  for (const Case& c : cases) {
    gradient->gradientDirection = c.direction;
    // The direction is a plain field. Emptying the text first makes the next assignment a real
    // change in each round, so the vertices are built with the new direction.
    text_->set_text("");
    text_->set_text("ab");
    ASSERT_EQ(text_->vertices().size(), 12u);
    for (size_t i = 0; i < 12; ++i)
      EXPECT_EQ(text_->vertices()[i].color, c.top[i % 6] ? kWhite : kBlack) << static_cast<int>(c.direction) << " " << i;
  }
  // Vertical: the left edge (x of the character's start) white, the right edge black.
  gradient->gradientDirection = GradientDirection::Vertical;
  text_->set_text("abc");
  for (size_t i = 0; i < text_->vertices().size(); ++i) {
    // Integer division gives the character index, and a character is 7 units wide here: vertex 8
    // belongs to character 1, whose left edge is at x = 7.
    const float left = static_cast<float>(i / 6) * 7.0f;
    EXPECT_EQ(text_->vertices()[i].color, text_->vertices()[i].position.x == left ? kWhite : kBlack) << i;
  }
  // 7 is none of the directions tried above. Vertex 1 was black under Vertical, so white now shows
  // that no gradient was applied.
  gradient->gradientDirection = static_cast<GradientDirection>(7);
  text_->set_text("xyz");
  EXPECT_EQ(text_->vertices()[1].color, kWhite) << "another direction leaves the text's own colour";
  ASSERT_TRUE(gradient->mesh);
  EXPECT_EQ(gradient->mesh->vertices.size(), 18u) << "the mesh holds the geometry before colouring";
}

TEST_F(TextEffects, TheShadowDoublesTheVerticesAndComesFirst) {
  auto* gradient = object_->AddComponent<TextGradient>();
  gradient->useEffect = true;
  text_->set_text("ab");
  const auto& v = text_->vertices();
  ASSERT_EQ(v.size(), 24u);
  // Vertex i of the shadow pairs with vertex i + 12 of the text and lies one unit right of it and
  // one unit down.
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(v[i].color, (Color32{0, 0, 0, 128})) << i;
    EXPECT_EQ(v[i].position, v[i + 12].position + glm::vec3(1, -1, 0)) << i;
  }
  EXPECT_EQ(v[12].color, kWhite);
}

TEST_F(TextEffects, ALongTextShrinksToTheWidthItWokeWith) {
  // Width and scale are set before the component is added, because it takes them as its reference
  // on waking.
  auto* rect = object_->AddComponent<engine::RectTransform>();
  rect->sizeDelta = {200, 30};
  object_->transform()->set_localScale({2, 2, 2});
  object_->AddComponent<TextAutoScale>();
  EXPECT_EQ(text_->horizontalOverflow, engine::HorizontalWrapMode::Overflow);
  text_->set_fontSize(20);  // 10 units a character
  // Forty characters of 10 units need 400 against a width of 200, so the scale of 2 is multiplied
  // by 200 / 400 and becomes 1 on all three axes.
  text_->set_text(std::string(40, 'w'));
  EXPECT_EQ(text_->preferredWidth(), 400.0f);
  EXPECT_EQ(object_->transform()->localScale(), glm::vec3(1, 1, 1));
  // Five characters need 50 units and fit. The scale goes back to 2 and no further, although 200 /
  // 50 would allow more.
  text_->set_text("short");
  EXPECT_EQ(object_->transform()->localScale(), glm::vec3(2, 2, 2));
}

TEST_F(TextEffects, AClipProxyPassesItsClipsToGraphicsElsewhere) {
  // These graphics are made without a parent, so the mask on Clipper does not reach them through
  // the hierarchy; a clip on them has to come from the proxy.
  auto graphic = [&](const std::string& name, glm::vec3 at) {
    engine::SceneObject* o = Make(name);
    o->transform()->set_position(at);
    o->AddComponent<engine::RectTransform>()->sizeDelta = {20, 20};
    return o->AddComponent<engine::Image>();
  };
  engine::SceneObject* clipper = Make("Clipper");
  // A 100 by 100 rectangle centred on (50, 50) spans 0 to 100 on both axes, which is the clip
  // rectangle expected below.
  clipper->transform()->set_position({50, 50, 0});
  clipper->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
  clipper->AddComponent<engine::RectMask2D>();
  engine::SceneObject* proxy_object = Make("Proxy", clipper);
  proxy_object->AddComponent<engine::RectTransform>()->sizeDelta = {10, 10};
  auto* proxy = proxy_object->AddComponent<ClipProxy>();
  // Inside covers 50 to 70 and lies within the clip. Outside covers 490 to 510 and does not touch
  // it.
  engine::Image* inside = graphic("Inside", {60, 60, 0});
  engine::Image* outside = graphic("Outside", {500, 500, 0});
  int raised = 0;
  engine::Rect last;
  bool last_valid = false;
  proxy->onSetClipRect.Add([&](float x, float y, float w, float h, bool valid) {
    ++raised;
    last = {x, y, w, h};
    last_valid = valid;
  });
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(last, (engine::Rect{0, 0, 100, 100}));
  EXPECT_TRUE(last_valid);
  EXPECT_TRUE(proxy->clipped());
  EXPECT_FALSE(inside->clipped()) << "before Init the proxy clips only itself";
  // Init is what takes up the list, so the list has to be filled first.
  proxy->_manualMaskables = {inside, outside};
  proxy->Init();
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(raised, 2) << "once per call";
  EXPECT_TRUE(inside->clipped());
  EXPECT_EQ(inside->clipRect(), (engine::Rect{0, 0, 100, 100}));
  EXPECT_FALSE(inside->culled());
  EXPECT_TRUE(outside->culled()) << "outside the clip rectangle";
  // Called directly, without a frame: an invalid clip lifts the clipping from the listed graphics
  // and is still reported to the listener.
  proxy->SetClipRect({}, false);
  EXPECT_FALSE(outside->clipped());
  EXPECT_FALSE(last_valid);
}

TEST_F(TextEffects, AMaskGivesItsRenderersInstancesThatKnowItsRectangle) {
  engine::SceneObject* mask_object = Make("Mask");
  mask_object->AddComponent<engine::RectTransform>()->sizeDelta = {4, 2};
  // Both renderers start with this same material, so the two instances expected below come one per
  // renderer, not one per distinct material.
  auto shared = std::make_shared<engine::Material>(nullptr);
  auto* mesh = Make("Mesh", mask_object)->AddComponent<engine::MeshRenderer>();
  mesh->set_sharedMaterials({shared});
  engine::SceneObject* fx = Make("Fx", mask_object);
  fx->AddComponent<engine::ParticleSystem>();
  auto* particles = fx->AddComponent<engine::ParticleSystemRenderer>();
  particles->set_sharedMaterials({shared});
  auto* mask = mask_object->AddComponent<KeshMask>();
  engine::Engine::Tick(0.02f);
  ASSERT_EQ(mask->instancedMaterials().size(), 2u);
  const int32_t rect_id = engine::Shader::PropertyToID("_KeshMaskRect");
  for (const auto& m : mask->instancedMaterials()) {
    EXPECT_NE(m, shared);
    // The order is minimum x, minimum y, maximum x, maximum y: 4 by 2 around the origin gives (-2,
    // -1, 2, 1).
    EXPECT_EQ(m->GetVector(rect_id), glm::vec4(-2, -1, 2, 1));
    EXPECT_EQ(m->GetVector(engine::Shader::PropertyToID("_KeshMaskOnUI")), glm::vec4(1, 1, 1, 1));
  }
  EXPECT_FALSE(shared->HasProperty(rect_id)) << "the shared material is left alone";
  EXPECT_EQ(particles->sharedMaterials()[0], mask->instancedMaterials()[0]) << "particle systems first";
  EXPECT_EQ(mesh->sharedMaterials()[0], mask->instancedMaterials()[1]);

  // A copy, so the first set can still be compared after the mask has collected again.
  const auto before = mask->instancedMaterials();
  Make("Grandchild", fx);
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(mask->instancedMaterials(), before) << "a grandchild alone does not collect again";
  Make("Child", mask_object);
  engine::Engine::Tick(0.02f);
  EXPECT_NE(mask->instancedMaterials()[0], before[0]) << "a direct child does";

  // A new size is picked up in the next frame without a new child: a width of 8 runs from -4 to 4.
  mask_object->GetComponent<engine::RectTransform>()->sizeDelta = {8, 2};
  engine::Engine::Tick(0.02f);
  EXPECT_EQ(mask->instancedMaterials()[0]->GetVector(rect_id), glm::vec4(-4, -1, 4, 1));

  // Only the mask component is destroyed; the objects stay, so their renderers can still be read.
  engine::Object::DestroyImmediate(mask);
  EXPECT_EQ(mesh->sharedMaterials()[0], shared) << "the renderers get their shared materials back";
  EXPECT_EQ(particles->sharedMaterials()[0], shared);
}

}  // namespace
