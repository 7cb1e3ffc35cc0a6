/*
 * Builds the fixed name tables that tie each callback name to a slot number, which is simply its
 * position in the list. LuaCallbacks sizes its slots by such a table, reads the Lua functions in
 * its order and finds names through the index. The components skip the index for their own
 * callbacks and use the lua_slot constants, so the order of the lists and those constants must
 * change together.
 */
#include "scripting/behaviour/lua_callback_names.h"

LuaCallbackNames::LuaCallbackNames(std::initializer_list<Entry> entries) : entries_(entries) { Index(); }

// Copying the base entries first keeps their slot numbers, so constants and code written for the
// base table also fit the extended one.
LuaCallbackNames::LuaCallbackNames(const LuaCallbackNames& base, std::initializer_list<Entry> more)
    : entries_(base.entries_) {
  entries_.insert(entries_.end(), more.begin(), more.end());
  // Runs only once the list is complete, because later entries would have no place in the index.
  Index();
}

// The keys are views of the names' own text, which must outlive the table; the string literals
// used below do. For a name listed twice, emplace keeps the first, so Find would give the lower
// slot.
void LuaCallbackNames::Index() {
  for (int i = 0; i < size(); ++i) slots_.emplace(entries_[static_cast<size_t>(i)].name, i);
}

// The views are compared by text, so any string with the same characters matches. Callers must
// test for -1 before they use the result as an index.
int LuaCallbackNames::Find(std::string_view name) const {
  const auto it = slots_.find(name);
  return it == slots_.end() ? -1 : it->second;
}

// Built on the first call and kept until the program ends, which LuaCallbacks relies on, as it
// holds only a reference. OnDestroy, OnDisable and OnEnable stand at 7, 8 and 9, as the kBasic
// constants say; a name inserted before them would shift all three. OnGUI, at 10, is read from the
// instance table, but an engine message of that name is refused.
const LuaCallbackNames& LuaCallbackNames::Basic() {
  static const LuaCallbackNames names{{"Awake"},
                                      {"Start"},
                                      {"OnApplicationFocus"},
                                      {"OnApplicationPause"},
                                      {"OnApplicationQuit"},
                                      {"OnBecameInvisible"},
                                      {"OnBecameVisible"},
                                      {"OnDestroy"},
                                      {"OnDisable"},
                                      {"OnEnable"},
                                      {"OnGUI", true, false},
                                      {"OnValidate"},
                                      {"OnTransformChildrenChanged"},
                                      {"OnTransformParentChanged"}};
  return names;
}

// The three frame callbacks take slots 2 to 4, which moves OnDestroy from 7 in the Basic table to
// 10 here, so the constants of one table must not be used with the other. OnGUI, last at 16, is
// neither read nor forwarded: only SetLuaCallback fills it, and InitAll leaves what was set there
// alone.
const LuaCallbackNames& LuaCallbackNames::Behaviour() {
  static const LuaCallbackNames names{{"Awake"},
                                      {"Start"},
                                      {"Update"},
                                      {"FixedUpdate"},
                                      {"LateUpdate"},
                                      {"OnApplicationFocus"},
                                      {"OnApplicationPause"},
                                      {"OnApplicationQuit"},
                                      {"OnBecameInvisible"},
                                      {"OnBecameVisible"},
                                      {"OnDestroy"},
                                      {"OnDisable"},
                                      {"OnEnable"},
                                      {"OnValidate"},
                                      {"OnTransformChildrenChanged"},
                                      {"OnTransformParentChanged"},
                                      {"OnGUI", false, false}};
  return names;
}

// Calling Behaviour() in the initializer makes sure the base table exists first. Its 17 names keep
// slots 0 to 16 and the 40 added ones take 17 to 56. OnConnectedToServer, at 25, and
// OnControllerColliderHit, at 26, are read into their slots but not called by engine messages.
const LuaCallbackNames& LuaCallbackNames::Full() {
  static const LuaCallbackNames names{Behaviour(),
                                      {{"OnAnimatorIK"},
                                       {"OnAnimatorMove"},
                                       {"OnCollisionEnter"},
                                       {"OnCollisionEnter2D"},
                                       {"OnCollisionExit"},
                                       {"OnCollisionExit2D"},
                                       {"OnCollisionStay"},
                                       {"OnCollisionStay2D"},
                                       {"OnConnectedToServer", true, false},
                                       {"OnControllerColliderHit", true, false},
                                       {"OnDisconnectedFromServer"},
                                       {"OnDrawGizmos"},
                                       {"OnDrawGizmosSelected"},
                                       {"OnFailedToConnect"},
                                       {"OnFailedToConnectToMasterServer"},
                                       {"OnJointBreak"},
                                       {"OnJointBreak2D"},
                                       {"OnMasterServerEvent"},
                                       {"OnNetworkInstantiate"},
                                       {"OnParticleCollision"},
                                       {"OnParticleSystemStopped"},
                                       {"OnParticleTrigger"},
                                       {"OnParticleUpdateJobScheduled"},
                                       {"OnPlayerConnected"},
                                       {"OnPlayerDisconnected"},
                                       {"OnPostRender"},
                                       {"OnPreCull"},
                                       {"OnPreRender"},
                                       {"OnRenderImage"},
                                       {"OnRenderObject"},
                                       {"OnSerializeNetworkView"},
                                       {"OnServerInitialized"},
                                       {"OnTriggerEnter"},
                                       {"OnTriggerEnter2D"},
                                       {"OnTriggerExit"},
                                       {"OnTriggerExit2D"},
                                       {"OnTriggerStay"},
                                       {"OnTriggerStay2D"},
                                       {"OnWillRenderObject"},
                                       {"Reset"}}};
  return names;
}

// Numbered from zero on its own: Update is 0 here but 2 in the Behaviour table, hence the separate
// kOnly constants.
const LuaCallbackNames& LuaCallbackNames::Update() {
  static const LuaCallbackNames names{{"Update"}, {"LateUpdate"}};
  return names;
}

// Any other name gives -1, so setting a callback such as "Update" on this component is refused.
const LuaCallbackNames& LuaCallbackNames::FixedUpdate() {
  static const LuaCallbackNames names{{"FixedUpdate"}};
  return names;
}
