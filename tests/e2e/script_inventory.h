// docs/script-surface.md read as data: per class a heading `### Full.Name`
// with a table `| member | kind | note |` (members backticked full Lua
// names), and tables `| name | reason |` of what is deliberately not bound.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct SurfaceRow {
  std::string heading;  // the class's full name; "_G" for global names
  std::string member;   // the name after "<heading>."; "" for the class itself
  std::string kind;     // class, static, method, property, field, enum, event, ctor
  int line = 0;
};

struct NotBoundRow {
  std::string name, reason;
  int line = 0;
};

struct Inventory {
  std::vector<SurfaceRow> rows;
  std::vector<NotBoundRow> not_bound;
  std::vector<std::string> errors;  // "line N: what is wrong"
};

Inventory ParseInventory(const std::string& text);

// The rows as a Lua module answering {{heading, member, kind}, ...}.
std::string RowsAsLua(const std::vector<SurfaceRow>& rows);

}  // namespace e2e
