/*
 * Describes the relay components, and the engine objects their callbacks receive, to the Lua
 * binding layer. BindRelayClasses runs three groups in turn: the engine records, the animation
 * listener, then the contact and particle relays. Methods with a single signature are bound by
 * member pointer; lambdas stand in where a name is overloaded or a value has to be fetched first.
 */
#include "scripting/relays/relay_bindings.h"

#include "platform/lua/lua_bind.h"
#include "platform/object/scene_object.h"
#include "scripting/relays/animation_event_listener.h"
#include "scripting/relays/collider_collision.h"
#include "scripting/relays/particle_time_control.h"

namespace {

void BindAnimationRecords() {
  using engine::AnimationEvent;
  engine::lua::Bind<AnimationEvent>("engine.AnimationEvent")
      .Base<engine::Object>()
      .Property("time", &AnimationEvent::time)
      .Property("functionName", &AnimationEvent::functionName)
      .Property("stringParameter", &AnimationEvent::stringParameter)
      .Property("floatParameter", &AnimationEvent::floatParameter)
      .Property("intParameter", &AnimationEvent::intParameter);
  // Bound so that a script can take a clip from getAnimationClip, read its length and pass it back
  // to AddEvent or AddListener.
  engine::lua::Bind<engine::AnimationClip>("engine.AnimationClip")
      .Base<engine::Object>()
      .Property("length", &engine::AnimationClip::length);
  engine::lua::Bind<engine::Animator>("engine.Animator")
      .Base<engine::Behaviour>()
      .Property("speed", &engine::Animator::speed);
  // The collider sits behind a handle and the scene object behind a call, so both are fetched anew
  // on each access. The velocity goes out as three plain numbers, which spares binding a vector
  // type here.
  engine::lua::Bind<engine::Collision>("engine.Collision")
      .Base<engine::Object>()
      .Property("collider", [](engine::Collision& c) { return c.collider.Get(); })
      .Property("sceneObject", [](engine::Collision& c) { return c.sceneObject(); })
      .Method("GetRelativeVelocity", [](engine::Collision& c, float& x, float& y, float& z) {
        x = c.relativeVelocity.x;
        y = c.relativeVelocity.y;
        z = c.relativeVelocity.z;
      });
}

void BindAnimationEventListener() {
  using L = AnimationEventListener;
  using D = L::AnimEventDelegate;
  // A bare pointer to AddEvent or AddListener would be ambiguous, so each overload gets a lambda
  // that fixes its parameter types. In AddEvent, a name and a function mean the end of the clip,
  // and a number between them sets the time. RemoveEvent has one form and needs no lambda.
  engine::lua::Bind<L>("AnimationEventListener")
      .Base<engine::Behaviour>()
      .Property("animator", [](L& l) { return l.animator(); })
      .Method("getAnimationClip", &L::getAnimationClip)
      .Method("AddEvent", [](L& l, std::string_view name, D cb) { return l.AddEvent(name, std::move(cb)); })
      .Method("AddEvent", [](L& l, std::string_view name, float t, D cb) { return l.AddEvent(name, t, std::move(cb)); })
      .Method("AddEvent",
              [](L& l, engine::AnimationClip* clip, float t, D cb) { return l.AddEvent(clip, t, std::move(cb)); })
      .Method("AddListener", [](L& l, std::string_view name, std::string_view eventName,
                                D cb) { return l.AddListener(name, eventName, std::move(cb)); })
      .Method("AddListener", [](L& l, engine::AnimationClip* clip, std::string_view eventName,
                                D cb) { return l.AddListener(clip, eventName, std::move(cb)); })
      .Method("RemoveEvent", &L::RemoveEvent)
      .Method("OnAnimEvent", &L::OnAnimEvent)
      .Method("RemoveAllListeners", &L::RemoveAllListeners);
}

void BindContactAndParticleRelays() {
  using C = ColliderCollision;
  engine::lua::Bind<C>("ColliderCollision")
      .Base<engine::Behaviour>()
      .Method("OnCollEnter", &C::OnCollEnter)
      .Method("OnCollStay", &C::OnCollStay)
      .Method("OnCollExit", &C::OnCollExit)
      .Method("OnTrigEnter", &C::OnTrigEnter)
      .Method("OnTrigStay", &C::OnTrigStay)
      .Method("OnTrigExit", &C::OnTrigExit);
  // The running time and the particle list are not exposed. A new duration counts from the next
  // Update, which compares against it each frame, whereas startOnBegin set after Awake no longer
  // collects any particle systems.
  engine::lua::Bind<ParticleTimeControl>("ParticleTimeControl")
      .Base<engine::Behaviour>()
      .Property("duration", &ParticleTimeControl::duration)
      .Property("startOnBegin", &ParticleTimeControl::startOnBegin)
      .Method("OnComplete", &ParticleTimeControl::OnComplete);
}

}  // namespace

void BindRelayClasses() {
  // The initializer of a local static runs on the first call only, and the language makes
  // concurrent callers wait for it. Later calls therefore bind nothing twice.
  static const bool bound = [] {
    BindAnimationRecords();
    BindAnimationEventListener();
    BindContactAndParticleRelays();
    return true;
  }();
  (void)bound;
}
