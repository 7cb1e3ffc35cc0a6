/*
 * Exposes the director, the timeline assets, the clip behaviours and the signal hub to Lua, all
 * from one call to BindTimelineClasses. Lambdas stand in where a member does not fit as it is: to
 * offer reading only, to pass on ownership, to pick an overload or to adapt a callback. Scripts
 * work on the live behaviours, while the dictionaries they read are copies.
 */
#include "ui/timeline/timeline_bindings.h"

#include <map>
#include <memory>
#include <string>

#include "platform/lua/lua_bind.h"
#include "platform/timeline/director.h"
#include "ui/timeline/custom_signal_behaviour.h"
#include "ui/timeline/loop_control_behaviour.h"
#include "ui/timeline/playable_behaviour_base.h"
#include "ui/timeline/signal_manager.h"
#include "ui/timeline/timeline_test.h"
#include "ui/timeline/timeline_wrapper.h"

namespace engine::lua {

// An output binding reaches the scripts as a table {streamName, sourceObject}.
template <>
struct Stack<TimelineWrapper::PlayableBinding> {
  static constexpr const char* kName = "table";
  static void Push(lua_State* L, const TimelineWrapper::PlayableBinding& binding) {
    // Reserves no array slots and two named ones, matching the two fields set below.
    lua_createtable(L, 0, 2);
    SetTableField(L, "streamName", binding.streamName);
    SetTableField(L, "sourceObject", binding.sourceObject);
  }
};

}  // namespace engine::lua

void BindTimelineClasses() {
  // The initializer of a local static runs once, so calling the function again binds nothing
  // twice. The returned true only gives the static a value.
  static const bool once = [] {
    using engine::lua::Bind;
    using engine::lua::Defaults;
    engine::Director::RegisterType();
    Bind<engine::Director>("engine.Director")
        .Base<engine::Component>()
        .Method("Play", &engine::Director::Play)
        .Method("Pause", &engine::Director::Pause)
        .Method("Stop", &engine::Director::Stop)
        .Method("Evaluate", &engine::Director::Evaluate)
        .Property("time", &engine::Director::time, &engine::Director::set_time)
        .Property("isPlaying", &engine::Director::isPlaying)
        .Property("speed", &engine::Director::speed)
        .Property(
            "playableAsset", [](engine::Director& d) { return d.playableAsset.Get(); },
            [](engine::Director& d, engine::TimelineAsset* asset) {
              // The running graph belongs to the old asset's clips.
              if (d.hasGraph() && d.playableAsset.Get() != asset) d.Stop();
              // Assigning the asset already in place skips the stop above, so a running graph goes
              // on. The setter itself starts nothing.
              d.playableAsset = asset;
            });
    Bind<engine::TimelineAsset>("engine.TimelineAsset")
        .Base<engine::Asset>()
        .Property("duration", &engine::TimelineAsset::duration);
    // Start and duration have getters only, so scripts can read a clip's timing but not shift it.
    // The loop jump and the end test of the pause hook depend on these times.
    Bind<engine::TimelineClip>("engine.TimelineClip")
        .Base<engine::Object>()
        .Property("displayName", [](engine::TimelineClip& c) { return c.displayName; })
        .Property("start", [](engine::TimelineClip& c) { return c.start; })
        .Property("duration", [](engine::TimelineClip& c) { return c.duration; })
        .Property("end", &engine::TimelineClip::end);
    Bind<engine::TrackAsset>("engine.TrackAsset")
        .Base<engine::Object>()
        .Property("muted", &engine::TrackAsset::muted);
    // GetPlayableBinding is static, so its lambda takes the wrapper only to fit a method call and
    // ignores it. Its result becomes a table through the Stack specialisation above.
    Bind<TimelineWrapper>("TimelineWrapper")
        .Static("InitPlayableDirectorInfo",
                [](engine::Director* pd) {
                  // Without release() the unique_ptr would delete the wrapper when the lambda
                  // returns; Owned receives the raw pointer instead.
                  return engine::lua::detail::Owned<TimelineWrapper>{
                      TimelineWrapper::InitPlayableDirectorInfo(pd).release()};
                })
        .Method("GetTrackAsset", &TimelineWrapper::GetTrackAsset)
        .Method("GetClipAsset", &TimelineWrapper::GetClipAsset)
        .Method("GetPlayableBinding",
                [](TimelineWrapper&, engine::TrackAsset* track) { return TimelineWrapper::GetPlayableBinding(track); });
    // Clip has a getter only, so a script cannot detach a behaviour from its clip, without which
    // the pause hook ends in a logged error.
    Bind<PlayableBehaviourBase>("PlayableBehaviourBase")
        .Base<engine::Object>()
        .Property("Tag", &PlayableBehaviourBase::Tag)
        .Property("Clip", [](PlayableBehaviourBase& b) { return b.Clip; })
        .Method("ResetData", &PlayableBehaviourBase::ResetData)
        .Static("GetAlive",
                [](engine::Director* director, const std::string& tag) {
                  // The lambda settles on the untyped overload, since the bare name also covers
                  // the template. Scripts may leave the tag out.
                  return PlayableBehaviourBase::GetAlive(director, tag);
                },
                Defaults(std::string{}));
    // The fields are read at the moment the clip fires, so a script's change to MsgName or Params
    // counts from the next signal on.
    Bind<CustomSignalBehaviour>("CustomSignalBehaviour")
        .Base<PlayableBehaviourBase>()
        .Property("MsgName", &CustomSignalBehaviour::MsgName)
        .Property("Params", &CustomSignalBehaviour::Params)
        .Property("ExecAtBeginFrame", &CustomSignalBehaviour::ExecAtBeginFrame)
        .Property("PauseAfterExec", &CustomSignalBehaviour::PauseAfterExec);
    // A LoopTimes written after the first play counts only once the cache is refilled, by
    // ResetData or when the loop is left; writing m_LoopTimesCache alters the current run. Break
    // is cleared at each play, so it has to be set while the clip is playing, and it then ends a
    // finite loop at the clip's next end.
    Bind<LoopControlBehaviour>("LoopControlBehaviour")
        .Base<PlayableBehaviourBase>()
        .Property("LoopTimes", &LoopControlBehaviour::LoopTimes)
        .Property("EnableJump", &LoopControlBehaviour::EnableJump)
        .Property("JumpTo", &LoopControlBehaviour::JumpTo)
        .Property("EnablePause", &LoopControlBehaviour::EnablePause)
        .Property("Break", &LoopControlBehaviour::Break)
        .Property("m_BeginTime", &LoopControlBehaviour::m_BeginTime)
        .Property("m_LoopTimesCache", &LoopControlBehaviour::m_LoopTimesCache)
        .Property("m_Inited", &LoopControlBehaviour::m_Inited);
    // Both dictionaries are returned by value, so changing the result in a script does not reach
    // the component.
    Bind<TimelineTest>("TimelineTest")
        .Base<engine::Behaviour>()
        .Property("director", [](TimelineTest& t) { return t.director.Get(); })
        .Property("secondNum", &TimelineTest::secondNum)
        .Property("hitTrackAssetDic", [](TimelineTest& t) { return t.hitTrackAssetDic; })
        .Property("hitTrackAssetTimeDic", [](TimelineTest& t) { return t.hitTrackAssetTimeDic; });
    Bind<SignalManager>("SignalManager")
        .Static("Register",
                [](engine::Director* director, const std::string& msgName,
                   std::function<void(PlayableBehaviourBase*, std::string)> callback) -> int64_t {
                  // An empty function wrapped in the lambda below would pass as a real callback.
                  // Handing on nullptr lets Register refuse it and return -1.
                  if (!callback) return SignalManager::Register(director, msgName, nullptr);
                  // Shared, so copies of the callback keep the one script reference
                  // (a copied reference of a closed env reads null and warns nothing).
                  auto shared = std::make_shared<decltype(callback)>(std::move(callback));
                  // The lambda holds a share of the script function, which therefore lives until
                  // the last copy is gone, including the one Notify makes for its call.
                  return SignalManager::Register(
                      director, msgName,
                      [shared](PlayableBehaviourBase* b, const std::string& text) { (*shared)(b, text); });
                })
        .Static("Notify", &SignalManager::Notify)
        .Static("Remove", &SignalManager::Remove)
        .Static("RemoveAll", &SignalManager::RemoveAll)
        // The scripts read the registrations as key -> id and may replace
        // them; a key that stays keeps its director.
        .StaticProperty(
            "KVWithIDs",
            [] {
              // Leaves the director handles out: an entry 12-Open with a director and id 3 reads
              // as 12-Open to 3. Writing a table back drops the keys it lacks.
              std::map<std::string, int64_t> out;
              for (const auto& [key, entry] : SignalManager::KVWithIDs) out.emplace(key, entry.second);
              return out;
            },
            [](const std::map<std::string, int64_t>& table) { SignalManager::ReplaceIds(table); });
    return true;
  }();
  (void)once;
}
