// The chunks of the script cache archives, shared by both Lua environments.
//
// A group's archive ("/" + group + "/config.bytes" below the source folders)
// is read, deciphered and unpacked in one go the first time a module of that
// group is asked for, and then answers all its modules from memory. A group
// is looked at once until Clear: a name the archive lacks (or a group whose
// archive cannot be read) answers null without reading the archive again,
// because each read of the shipped copy can block the frame for seconds.
#pragma once

#include <optional>
#include <string>

class LuaCache {
 public:
  // The chunk of the dotted module name, or null (logged) when its group's
  // archive lacks it, cannot be read or is damaged; a name without "." has
  // no archive.
  static std::optional<std::string> Get(const std::string& strLuaName);
  // Whether the chunk is in the table already; reads no archive.
  static bool ContainsKey(const std::string& strLuaName);
  // Empties the table and forgets which groups were read.
  static void Clear();

  // Archives read since the last Clear (for tools and tests).
  static int ArchiveReads();
  static std::size_t Count();
};
