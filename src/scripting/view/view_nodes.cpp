/*
 * Registers a view's path and named references as template fields, copies node lists and derives
 * the Lua path and chunk name from FilePath.
 */
#include "scripting/view/view_nodes.h"

#include "platform/object/component_registry.h"

// Template form of a node list: [{"NodeName": "Title", "Node": {"object": "Title"}}, ...].
void ViewNodes::RegisterType() {
  using Node = engine::RecordRef<ViewNode, engine::Object>;
  NOX_COMPONENT(ViewNodes, "ViewNodes", engine::Behaviour)
      .Field("FilePath", &ViewNodes::FilePath)
      .NamedRefRecords("Nodes", &ViewNodes::Nodes, "NodeName", &ViewNode::NodeName, Node{"Node", &ViewNode::Node})
      .NamedRefRecords("AutoNodes", &ViewNodes::AutoNodes, "NodeName", &ViewNode::NodeName,
                       Node{"Node", &ViewNode::Node});
}

ViewNodes::NodeList ViewNodes::CopyOf(const std::vector<ViewNode*>& nodes) {
  NodeList list;
  for (const ViewNode* node : nodes) {
    // Null entries are dropped, so the copy can be shorter than the input.
    if (node) list.push_back(std::make_unique<ViewNode>(node->NodeName, node->Node.Get()));
  }
  return list;
}

std::string ViewNodes::GetLuaPath() const {
  std::string path = FilePath;
  // "ui/a.lua" is cut at 4 to "ui/a"; the search then resumes at 4.
  for (auto at = path.find(".lua"); at != std::string::npos; at = path.find(".lua", at)) path.erase(at, 4);
  return path;
}

std::string ViewNodes::GetChunkName() const { return FilePath + ".txt"; }
