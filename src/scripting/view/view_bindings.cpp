// The scripts' view of views: the file path, the node lists (read as arrays
// of nodes; written from arrays of nodes, which are copied), the mode, the
// start arguments and the instance.
#include <vector>

#include "platform/lua/lua_bind.h"
#include "scripting/scripting_bindings.h"
#include "scripting/view/view_behaviour.h"
#include "scripting/view/view_node_behaviour.h"

namespace {

// The pointers are borrowed: the list's unique_ptrs keep ownership, so they last only until that
// list is replaced or cleared.
std::vector<ViewNode*> Listed(const ViewNodes::NodeList& list) {
  std::vector<ViewNode*> out;
  out.reserve(list.size());
  for (const auto& node : list) out.push_back(node.get());
  return out;
}

}  // namespace

// Registers the component types first, then binds the script classes, with ViewNodes ahead of
// ViewBehaviour, which names it as its base.
void BindViewClasses() {
  using engine::lua::Bind;
  ViewNodes::RegisterType();
  ViewBehaviour::RegisterType();
  ViewNodeBehaviour::RegisterType();

  engine::lua::BindEnum<InstanceLuaEvn>("InstanceLuaEvn")
      .Value("Script", InstanceLuaEvn::Script)
      .Value("Own", InstanceLuaEvn::Own);

  // Scripts make a node empty, set both fields and hand it to a view in an array; the view copies
  // it, so later changes to their node don't reach the view.
  Bind<ViewNode>("ViewNode")
      .Constructor<>()
      .Property("NodeName", &ViewNode::NodeName)
      .Property("Node", &ViewNode::Node);

  // CopyOf finishes before the old list is replaced, so a script may assign back the very nodes it
  // just read.
  Bind<ViewNodes>("ViewNodes")
      .Property("FilePath", &ViewNodes::FilePath)
      .Property(
          "Nodes", [](ViewNodes& v) { return Listed(v.Nodes); },
          [](ViewNodes& v, std::vector<ViewNode*> nodes) { v.Nodes = ViewNodes::CopyOf(nodes); })
      .Property(
          "AutoNodes", [](ViewNodes& v) { return Listed(v.AutoNodes); },
          [](ViewNodes& v, std::vector<ViewNode*> nodes) { v.AutoNodes = ViewNodes::CopyOf(nodes); })
      .Method("GetLuaPath", [](ViewNodes& v) { return v.GetLuaPath(); })
      .Method("GetChunkName", [](ViewNodes& v) { return v.GetChunkName(); });

  Bind<ViewBehaviour>("ViewBehaviour")
      .Base<ViewNodes>()
      .Property("Evn", &ViewBehaviour::Evn)
      .Property("LuaArgs", &ViewBehaviour::LuaArgs)
      .Property("luaInstance", &ViewBehaviour::luaInstance);

  Bind<ViewNodeBehaviour>("ViewNodeBehaviour")
      .Property(
          "NodeItem", [](ViewNodeBehaviour& b) { return &b.NodeItem; },
          [](ViewNodeBehaviour& b, ViewNode* node) {
            // Null clears both fields. NodeItem is filled in place, so a pointer read earlier
            // stays valid and shows the new values.
            b.NodeItem.NodeName = node ? node->NodeName : std::string();
            b.NodeItem.Node = node ? node->Node.Get() : nullptr;
          });
}
