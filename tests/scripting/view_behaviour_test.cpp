// Views built from real Lua files in the script cache: both ways of making
// the instance, the injected transform, object and nodes, the forwarded
// callbacks with their start arguments, and the logged failures.
#include <gtest/gtest.h>

#include "lua_host_fixture.h"
#include "platform/object/scene_object.h"
#include "scripting/view/view_behaviour.h"
#include "scripting/view/view_node_behaviour.h"

using engine::LogType;
using engine::SceneObject;

namespace lua_host_test {
namespace {

// Gives each test a Lua environment with the packed views group and a global viewLog table. The
// Lua views append a word to it for each callback they get, and Log() hands those words to the
// test, so order and arguments of the calls can be compared as one string.
class Views : public LuaHostTest {
 protected:
  void SetUp() override {
    LuaHostTest::SetUp();
    PackGroup(Local(), "views");
    LuaEnvUtil::Init();
    // The table has to exist before a view is made, because the Lua files append to it as early as
    // their constructor.
    ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString("viewLog = {}"));
  }
  // A view woken with its fields set, as a template builds it.
  ViewBehaviour* MakeView(const std::string& name, const std::string& path, InstanceLuaEvn mode,
                          std::function<void(ViewBehaviour&)> setup = {}) {
    SceneObject* object = SceneObject::Create(name);
    // On an inactive object the added component does not wake, which leaves time to set its
    // fields. SetActive(true) below then runs the constructor, Awake and OnEnable before MakeView
    // returns.
    object->SetActive(false);
    auto* view = object->AddComponent<ViewBehaviour>();
    view->FilePath = path;
    view->Evn = mode;
    if (setup) setup(*view);
    object->SetActive(true);
    return view;
  }
  // Reads and empties the log in one go, so each call returns just what was logged since the last
  // one. The entries are removed from the end backwards and in place, which keeps the same table
  // in use. A failed read gives <failed>, which can't be mistaken for an empty log.
  static std::string Log() {
    auto text = LuaEnvUtil::LuaEnv()->DoString(
        "local t = table.concat(viewLog, ' '); for i = #viewLog, 1, -1 do viewLog[i] = nil end; return t");
    return text && !text->empty() ? (*text)[0].AsString() : "<failed>";
  }
};

// GetLuaPath drops every ".lua", also one inside a folder name, so a.lua/b.lua becomes a/b.
// GetChunkName keeps the path as written and adds ".txt". Neither needs the view to be on an
// object.
TEST_F(Views, PathFormsNameTheSameFile) {
  ViewBehaviour view;
  const struct {
    const char* path;
    const char* lua;
    const char* chunk;
  } cases[] = {{"views/own.lua", "views/own", "views/own.lua.txt"},
               {"views/own", "views/own", "views/own.txt"},
               {"a.lua/b.lua", "a/b", "a.lua/b.lua.txt"}};
  for (const auto& c : cases) {
    view.FilePath = c.path;
    EXPECT_EQ(view.GetLuaPath(), c.lua) << c.path;
    EXPECT_EQ(view.GetChunkName(), c.chunk) << c.path;
  }
}

TEST_F(Views, ScriptModeLoadsTheModuleOnceAndMakesAnInstancePerView) {
  SceneObject* button = SceneObject::Create("button");
  auto* first = MakeView("first", "views/counter.lua", InstanceLuaEvn::Script, [&](ViewBehaviour& v) {
    // Two nodes share the name button, one holding the object and one its transform, to show which
    // is written last. The third takes the name of a callback.
    v.AddNode("button", button);
    v.AutoNodes.push_back(std::make_unique<ViewNode>("button", button->transform()));
    v.AddNode("OnEnable", button);
  });
  auto* second = MakeView("second", "views/counter", InstanceLuaEvn::Script);
  // Both spellings of the path come down to views/counter, so the second view finds the module
  // already loaded.
  EXPECT_EQ(LuaEnvUtil::Global().Get<int>("loadsOfCounter"), 1);
  EXPECT_EQ(Log(), "new Awake OnEnable new Awake OnEnable")
      << "the view calls the OnEnable it read, though a node took the name in the instance";
  ASSERT_FALSE(first->luaInstance.IsNull());
  EXPECT_FALSE(first->luaInstance.SameAs(second->luaInstance));
  EXPECT_EQ(first->luaInstance.Get<SceneObject*>("sceneObject"), first->sceneObject());
  EXPECT_EQ(first->luaInstance.Get<engine::Transform*>("transform"), first->transform());
  EXPECT_EQ(first->luaInstance.Get<engine::Transform*>("button"), button->transform()) << "auto nodes come last";
  EXPECT_EQ(first->luaInstance.Get<SceneObject*>("OnEnable"), button);
  // Nodes go into the instance and not into the shared module, so the second view sees no button.
  EXPECT_EQ(second->luaInstance.Get<SceneObject*>("button"), std::nullopt);
}

TEST_F(Views, OwnModeRunsTheFileAnewInAPrivateTable) {
  SceneObject* button = SceneObject::Create("button");
  auto* one = MakeView("one", "views/own.lua", InstanceLuaEvn::Own, [&](ViewBehaviour& v) { v.AddNode("button", button); });
  auto* two = MakeView("two", "views/own", InstanceLuaEvn::Own);
  // Unlike Script mode, two views of one file mean two runs, even though the paths name the same
  // file.
  EXPECT_EQ(LuaEnvUtil::Global().Get<int>("ownRuns"), 2);
  EXPECT_EQ(LuaEnvUtil::Global().Get<int>("runsSeen"), std::nullopt) << "what the file assigns stays private";
  // Only the first view was given a node, and only its Awake logs true.
  EXPECT_EQ(Log(), "new:true Awake:true OnEnable new:true Awake:false OnEnable")
      << "the constructor runs with the fields already in place";
  EXPECT_FALSE(one->luaInstance.SameAs(two->luaInstance));
}

// An array of one is unpacked to its element, a longer one is passed as a table, and an empty or
// unset one gives nil.
TEST_F(Views, StartGetsItsOneArgumentTheWholeArrayOrNothing) {
  const struct {
    const char* args;
    const char* logged;
  } cases[] = {{"{'solo'}", "Start:solo"}, {"{'a', 'b'}", "Start[a,b]"}, {"{}", "Start:nil"}, {"nil", "Start:nil"}};
  for (const auto& c : cases) {
    auto* view = MakeView("v", "views/counter.lua", InstanceLuaEvn::Script);
    auto args = LuaEnvUtil::LuaEnv()->DoString(std::string("return ") + c.args);
    ASSERT_TRUE(args);
    // For the nil case LuaArgs is left as the view made it, which covers a view that was never
    // given arguments.
    if (!args->empty() && (*args)[0].type() == engine::lua::LuaValue::Type::Table) view->LuaArgs = (*args)[0].AsTable();
    // Drops the entries from waking, so that only Start is left to compare. Start runs on the next
    // tick, which is why arguments set after waking still reach it.
    Log();
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(Log(), c.logged) << c.args;
    engine::Object::DestroyImmediate(view->sceneObject());
    Log();
  }
}

TEST_F(Views, PauseDisableAndDestroyAreForwardedThenEverythingIsReleased) {
  auto* view = MakeView("v", "views/counter.lua", InstanceLuaEvn::Script);
  engine::Engine::Tick(0.02f);
  engine::Engine::SendApplicationPause(true);
  view->sceneObject()->SetActive(false);
  view->sceneObject()->SetActive(true);
  // Counted while the view is alive and holds its Lua references; destroying it must bring the
  // number down.
  const long held = engine::lua::LuaRef::LiveCount();
  engine::Object::DestroyImmediate(view);
  // Switching the object off and on adds OnDisable and OnEnable but no second Awake or Start.
  // Destroying the enabled view sends OnDisable before OnDestroy.
  EXPECT_EQ(Log(), "new Awake OnEnable Start:nil OnPause:true OnDisable OnEnable OnDisable OnDestroy");
  EXPECT_LT(engine::lua::LuaRef::LiveCount(), held);
}

TEST_F(Views, BrokenViewsAreReportedAndStayInert) {
  // Has a callback but no constructor. The view reports that and still calls OnEnable, yet
  // sceneObject was never injected, hence the expected enable:nil.
  WriteModule(Local(), "broken.nonew",
              "return {OnEnable = function(self) viewLog[#viewLog + 1] = 'enable:' .. tostring(self.sceneObject) end}");
  WriteModule(Local(), "broken.empty", "");
  WriteModule(Local(), "broken.fails", "error('view chunk failed on purpose')");
  struct Case {
    const char* path;
    InstanceLuaEvn mode;
    const char* error;
    const char* logged;
  };
  // Each case pairs a path and mode with a part of the one error expected and with what the script
  // may still log. The view's own messages end in the object's name, v.
  const Case cases[] = {
      {"", InstanceLuaEvn::Own, "LuaFilePath Cant Null:v", ""},
      {"nowhere/view.lua", InstanceLuaEvn::Own, "Lua File Path Error or Lua File Content Null : v", ""},
      {"broken/empty.lua", InstanceLuaEvn::Own, "Lua File Path Error or Lua File Content Null : v", ""},
      {"broken/nonew.lua", InstanceLuaEvn::Own, "Lua Constructor Cant be Null:v", "enable:nil"},
      {"broken/fails.lua", InstanceLuaEvn::Own, "view chunk failed on purpose", ""},
      {"broken/fails.lua", InstanceLuaEvn::Script, "view chunk failed on purpose", ""},
      // The path goes to require as a name: a quote in it never becomes code.
      {"views/x' .. (function() injected = true end)() .. '", InstanceLuaEvn::Script,
       "injected = true end)() .. '' not found", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared for each case, since several cases expect the same text and the count must be
    // exactly 1.
    console_.Clear();
    auto* view = MakeView("v", c.path, c.mode);
    EXPECT_EQ(console_.Count(LogType::Error, c.error), 1);
    EXPECT_EQ(LuaEnvUtil::Global().Get<bool>("injected"), std::nullopt);
    EXPECT_EQ(Log(), c.logged);
    engine::Object::DestroyImmediate(view->sceneObject());
  }
}

TEST_F(Views, WithoutAGameEnvironmentAViewIsInert) {
  LuaEnvUtil::Clear();
  // The file itself is a working one, so the missing environment alone keeps the instance null,
  // and it does so without an error.
  auto* view = MakeView("v", "views/counter.lua", InstanceLuaEvn::Script);
  EXPECT_TRUE(view->luaInstance.IsNull());
  EXPECT_EQ(console_.Count(LogType::Error), 0);
}

TEST_F(Views, NodesAndNodeItemsAreTheScriptsToReadAndWrite) {
  SceneObject* part = SceneObject::Create("part");
  auto* holder = part->AddComponent<ViewNodeBehaviour>();
  holder->NodeItem.NodeName = "title";
  holder->NodeItem.Node = part;
  auto* view = MakeView("v", "views/counter.lua", InstanceLuaEvn::Script, [&](ViewBehaviour& v) { v.AddNode("a", part); });
  // The script keeps the first node, builds a second in Lua and assigns a whole new array, then
  // reuses that second node as the holder's item. Lua counts from 1, so nodes[1] is Nodes[0] in
  // C++.
  ASSERT_TRUE(LuaEnvUtil::LuaEnv()->DoString(R"lua(
    function edit(view, holder)
      local nodes = view.Nodes
      sawName = nodes[1].NodeName
      local extra = ViewNode.New()
      extra.NodeName = "b"
      extra.Node = holder.NodeItem.Node
      view.Nodes = {nodes[1], extra}
      holder.NodeItem = extra
      sawMode = view.Evn == InstanceLuaEvn.Script
    end
  )lua"));
  LuaEnvUtil::LuaEnv()->GetGlobal<engine::lua::LuaFunction>("edit")->Call(view, holder);
  EXPECT_EQ(LuaEnvUtil::Global().Get<std::string>("sawName"), "a");
  // The mode reaches Lua as a value that compares equal to the matching InstanceLuaEvn entry.
  EXPECT_EQ(LuaEnvUtil::Global().Get<bool>("sawMode"), true);
  ASSERT_EQ(view->Nodes.size(), 2u);
  EXPECT_EQ(view->Nodes[1]->NodeName, "b");
  EXPECT_EQ(view->Nodes[1]->Node.Get(), part);
  EXPECT_EQ(holder->NodeItem.NodeName, "b");
}

}  // namespace
}  // namespace lua_host_test
