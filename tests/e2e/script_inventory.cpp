/*
 * Parses a Markdown inventory of script classes and members into rows, and writes such rows back
 * out as a Lua table. ParseInventory walks the text line by line and remembers the current class
 * heading and the kind of table it is in; the helpers split a line into cells and check names.
 * Problems are collected with their line numbers instead of stopping the parse, so a caller has to
 * look at the errors as well as the rows.
 */
#include "e2e/script_inventory.h"

#include <cctype>
#include <set>
#include <sstream>

namespace e2e {
namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// An empty result means "not a table row". A bar between backticks belongs to the cell, so "|
// `a|b` | enum | |" gives three cells: "`a|b`", "enum" and an empty one.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::string inner = Trim(line);
  if (inner.size() < 2 || inner.front() != '|' || inner.back() != '|') return cells;
  inner = inner.substr(1, inner.size() - 2);
  std::string cell;
  bool code = false;
  for (char c : inner) {
    if (c == '`') code = !code;
    if (c == '|' && !code) {
      cells.push_back(Trim(cell));
      cell.clear();
    } else {
      cell += c;
    }
  }
  // The outer bars were cut off, so the last cell has no bar to close it and is added here.
  cells.push_back(Trim(cell));
  return cells;
}

bool IsName(const std::string& s) {
  if (s.empty() || s.front() == '.' || s.back() == '.') return false;
  for (char c : s) {
    // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.')) return false;
  }
  return s.find("..") == std::string::npos;
}

// `Name` -> Name; "" when the cell is not one backticked name.
std::string Backticked(const std::string& cell) {
  if (cell.size() < 3 || cell.front() != '`' || cell.back() != '`') return {};
  const std::string name = cell.substr(1, cell.size() - 2);
  return IsName(name) ? name : std::string();
}

bool IsSeparator(const std::vector<std::string>& cells) {
  for (const auto& c : cells) {
    if (c.empty() || c.find_first_not_of("-: ") != std::string::npos) return false;
  }
  return !cells.empty();
}

}  // namespace

Inventory ParseInventory(const std::string& text) {
  static const std::set<std::string> kKinds{"class", "static", "method", "property",
                                            "field", "enum",   "event",  "ctor"};
  enum class Table { None, Members, NotBound, Other };
  Inventory out;
  std::istringstream in(text);
  std::string heading;
  Table table = Table::None;
  // Shared by both kinds of table over the whole text, so a name that is both bound and listed as
  // not bound is reported too.
  std::set<std::string> seen;
  int n = 0;
  const auto error = [&](const std::string& what) { out.errors.push_back("line " + std::to_string(n) + ": " + what); };
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (line.starts_with("## ")) {
      heading.clear();
      table = Table::None;
      continue;
    }
    if (line.starts_with("### ")) {
      heading = Trim(line.substr(4));
      if (!IsName(heading)) error("a class heading is a full name: '" + heading + "'");
      table = Table::None;
      continue;
    }
    const std::vector<std::string> cells = Cells(line);
    // Any line that is not a row ends the table, so the next row is read as a new header.
    if (cells.empty()) {
      table = Table::None;
      continue;
    }
    if (table == Table::None) {
      if (cells == std::vector<std::string>{"member", "kind", "note"}) {
        table = Table::Members;
        if (heading.empty()) error("a member table outside a class heading");
      } else if (cells == std::vector<std::string>{"name", "reason"}) {
        table = Table::NotBound;
      } else {
        table = Table::Other;
        if (!heading.empty()) error("a class's table has the columns | member | kind | note |");
      }
      continue;
    }
    if (IsSeparator(cells) || table == Table::Other) continue;
    if (table == Table::NotBound) {
      const std::string name = cells.size() == 2 ? Backticked(cells[0]) : std::string();
      if (name.empty() || cells[1].empty()) {
        error("a not-bound row is | `Full.Name` | reason |");
        continue;
      }
      if (!seen.insert(name).second) error("'" + name + "' is listed twice");
      out.not_bound.push_back({name, cells[1], n});
      continue;
    }
    const std::string name = cells.size() == 3 ? Backticked(cells[0]) : std::string();
    if (name.empty()) {
      error("a member row is | `Full.Lua.Name` | kind | note |");
      continue;
    }
    if (!kKinds.count(cells[1])) {
      error("unknown kind '" + cells[1] + "' of " + name);
      continue;
    }
    // Stays empty when the row names the class itself.
    std::string member;
    if (heading == "_G") {
      member = name;
    } else if (name != heading) {
      // The dot matters: under "Timer", a name like "TimerEvent.Id" must not pass.
      if (!name.starts_with(heading + ".")) {
        error("'" + name + "' is not a member of " + heading);
        continue;
      }
      member = name.substr(heading.size() + 1);
    }
    // A duplicate is reported but its row is still kept.
    if (!seen.insert(name).second) error("'" + name + "' is listed twice");
    out.rows.push_back({heading, member, cells[1], n});
  }
  return out;
}

// Values are quoted without escaping, which suits names that IsName accepts.
std::string RowsAsLua(const std::vector<SurfaceRow>& rows) {
  std::string lua = "return {\n";
  for (const SurfaceRow& r : rows) lua += "{\"" + r.heading + "\", \"" + r.member + "\", \"" + r.kind + "\"},\n";
  return lua + "}\n";
}

}  // namespace e2e
