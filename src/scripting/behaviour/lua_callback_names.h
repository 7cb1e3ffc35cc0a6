// The Lua function names a behaviour component reads from its instance
// table, in the order it reads them, with what it does with each: some names
// only have a slot (set by SetLuaCallback), some are read but never called.
#pragma once

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <vector>

class LuaCallbackNames {
 public:
  struct Entry {
    std::string_view name;
    bool read = true;       // InitAllLuaFunction fills the slot from the table
    bool forwarded = true;  // the engine's callback of that name calls it
  };

  LuaCallbackNames(std::initializer_list<Entry> entries);
  // `base`'s names first, at the same slots, then `more`.
  LuaCallbackNames(const LuaCallbackNames& base, std::initializer_list<Entry> more);

  int size() const { return static_cast<int>(entries_.size()); }
  const Entry& operator[](int slot) const { return entries_[static_cast<size_t>(slot)]; }
  // The slot of `name`, -1 when there is none.
  int Find(std::string_view name) const;

  // The components' tables.
  static const LuaCallbackNames& Basic();
  static const LuaCallbackNames& Behaviour();
  static const LuaCallbackNames& Full();
  static const LuaCallbackNames& Update();
  static const LuaCallbackNames& FixedUpdate();

 private:
  void Index();
  std::vector<Entry> entries_;
  std::unordered_map<std::string_view, int> slots_;
};

// Slots of the frame-loop callbacks in the tables above.
namespace lua_slot {
// LuaBasicBehaviour
inline constexpr int kBasicAwake = 0, kBasicStart = 1, kBasicFocus = 2, kBasicPause = 3, kBasicQuit = 4,
                     kBasicDestroy = 7, kBasicDisable = 8, kBasicEnable = 9;
// LuaBehaviour and LuaFullBehaviour
inline constexpr int kAwake = 0, kStart = 1, kUpdate = 2, kFixedUpdate = 3, kLateUpdate = 4, kFocus = 5, kPause = 6,
                     kQuit = 7, kDestroy = 10, kDisable = 11, kEnable = 12;
// LuaUpdateBehaviour
inline constexpr int kOnlyUpdate = 0, kOnlyLateUpdate = 1;
// LuaFixedUpdateBehaviour
inline constexpr int kOnlyFixedUpdate = 0;
}  // namespace lua_slot
