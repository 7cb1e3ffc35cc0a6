/*
 * Switches scenes through the asynchronous loader and checks that the EmptyCanvas object of
 * Empty.scene ends up with exactly one UICoordinateConvertor, whether or not the scene file
 * already carries the component. Each test writes its own Empty.scene first, then starts the load
 * and ticks three frames before it looks.
 */
#include "resources/scene_fixture.h"
#include "ui/canvas/ui_coordinate_convertor.h"

namespace {

using Foundation::UI::UICoordinateConvertor;

class UiSceneSwitch : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    UICoordinateConvertor::RegisterType();
  }
};

TEST_F(UiSceneSwitch, TheEmptyScenesCanvasGetsOneConverter) {
  WriteFile(Builtin() / "InternalRes" / "Empty.scene",
            R"({"type": "Scene", "roots": [{"name": "EmptyCanvas"}, {"name": "Canvas"}]})");
  for (int round = 0; round < 2; ++round) {
    ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
    Tick(3);
    engine::SceneObject* canvas = engine::SceneObject::Find("EmptyCanvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetComponents<UICoordinateConvertor>().size(), 1u);
    // The second round repeats the switch with a new canvas. A converter added twice would make
    // the count 2, and a stale instance() would differ from the component found here.
    EXPECT_EQ(UICoordinateConvertor::instance(), canvas->GetComponent<UICoordinateConvertor>());
    // No loading module runs here; starting the loading routine ends the wait.
    ResourceLoader::LoadSceneAsyncFromLoading(nullptr);
    RunUntilLoaded(10);
  }
}

TEST_F(UiSceneSwitch, ACanvasThatHasOneKeepsIt) {
  WriteFile(Builtin() / "InternalRes" / "Empty.scene",
            R"({"type": "Scene", "roots": [{"name": "EmptyCanvas",
                "components": [{"type": "Foundation.UI.UICoordinateConvertor"}]}]})");
  ResourceLoader::LoadSceneAsync("Scenes/Main.scene", nullptr);
  Tick(3);
  engine::SceneObject* canvas = engine::SceneObject::Find("EmptyCanvas");
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetComponents<UICoordinateConvertor>().size(), 1u);
}

}  // namespace
