// The base of a view: the path of its Lua file and its named references,
// the hand-picked ones first, then those the authoring tools collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"
#include "scripting/view/view_node.h"

class ViewNodes : public engine::Behaviour {
 public:
  using NodeList = std::vector<std::unique_ptr<ViewNode>>;

  static void RegisterType();

  // With or without the ending ".lua" ("folder/name.lua").
  std::string FilePath;
  NodeList Nodes;
  NodeList AutoNodes;

  void AddNode(const std::string& name, engine::Object* node) { Nodes.push_back(std::make_unique<ViewNode>(name, node)); }
  // Copies of the given nodes' names and references.
  static NodeList CopyOf(const std::vector<ViewNode*>& nodes);

  // FilePath with every ".lua" removed.
  std::string GetLuaPath() const;
  // FilePath + ".txt".
  std::string GetChunkName() const;
};
