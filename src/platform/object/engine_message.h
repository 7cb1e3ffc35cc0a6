// Callbacks that reach behaviours from engine systems other than the frame
// loop: visibility and camera rendering, physics contacts and joints,
// particles, animation, the editor and the legacy network layer. The systems
// that exist raise them where they happen (a parent change raises the two
// transform callbacks); for the others, stand-ins and tests raise them with
// SendEngineMessage, exactly as the system would.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <variant>

#include "platform/object/object.h"

namespace engine {

class SceneObject;

// An argument of a callback: a flag (focus, pause), a number (a break force)
// or an engine object (a collider, a collision, a joint, an image, a scene object).
using MessageArg = std::variant<bool, float, Object*>;

// A behaviour that takes callbacks by name (the names below).
class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  virtual void OnEngineMessage(std::string_view callback, std::span<const MessageArg> args) = 0;
};

// Delivers the callback to every enabled receiving behaviour of `target`
// while `target` is active in the hierarchy, in component order; each call is
// guarded like a frame callback. Answers how many received it.
int SendEngineMessage(SceneObject& target, std::string_view callback, std::initializer_list<MessageArg> args = {});

// The callback names the engine's systems raise.
namespace messages {
inline constexpr std::string_view kOnBecameInvisible = "OnBecameInvisible";
inline constexpr std::string_view kOnBecameVisible = "OnBecameVisible";
inline constexpr std::string_view kOnTransformChildrenChanged = "OnTransformChildrenChanged";
inline constexpr std::string_view kOnTransformParentChanged = "OnTransformParentChanged";
inline constexpr std::string_view kOnValidate = "OnValidate";
inline constexpr std::string_view kOnAnimatorIK = "OnAnimatorIK";
inline constexpr std::string_view kOnAnimatorMove = "OnAnimatorMove";
inline constexpr std::string_view kOnCollisionEnter = "OnCollisionEnter";
inline constexpr std::string_view kOnCollisionEnter2D = "OnCollisionEnter2D";
inline constexpr std::string_view kOnCollisionExit = "OnCollisionExit";
inline constexpr std::string_view kOnCollisionExit2D = "OnCollisionExit2D";
inline constexpr std::string_view kOnCollisionStay = "OnCollisionStay";
inline constexpr std::string_view kOnCollisionStay2D = "OnCollisionStay2D";
inline constexpr std::string_view kOnDisconnectedFromServer = "OnDisconnectedFromServer";
inline constexpr std::string_view kOnDrawGizmos = "OnDrawGizmos";
inline constexpr std::string_view kOnDrawGizmosSelected = "OnDrawGizmosSelected";
inline constexpr std::string_view kOnFailedToConnect = "OnFailedToConnect";
inline constexpr std::string_view kOnFailedToConnectToMasterServer = "OnFailedToConnectToMasterServer";
inline constexpr std::string_view kOnJointBreak = "OnJointBreak";
inline constexpr std::string_view kOnJointBreak2D = "OnJointBreak2D";
inline constexpr std::string_view kOnMasterServerEvent = "OnMasterServerEvent";
inline constexpr std::string_view kOnNetworkInstantiate = "OnNetworkInstantiate";
inline constexpr std::string_view kOnParticleCollision = "OnParticleCollision";
inline constexpr std::string_view kOnParticleSystemStopped = "OnParticleSystemStopped";
inline constexpr std::string_view kOnParticleTrigger = "OnParticleTrigger";
inline constexpr std::string_view kOnParticleUpdateJobScheduled = "OnParticleUpdateJobScheduled";
inline constexpr std::string_view kOnPlayerConnected = "OnPlayerConnected";
inline constexpr std::string_view kOnPlayerDisconnected = "OnPlayerDisconnected";
inline constexpr std::string_view kOnPostRender = "OnPostRender";
inline constexpr std::string_view kOnPreCull = "OnPreCull";
inline constexpr std::string_view kOnPreRender = "OnPreRender";
inline constexpr std::string_view kOnRenderImage = "OnRenderImage";
inline constexpr std::string_view kOnRenderObject = "OnRenderObject";
inline constexpr std::string_view kOnSerializeNetworkView = "OnSerializeNetworkView";
inline constexpr std::string_view kOnServerInitialized = "OnServerInitialized";
inline constexpr std::string_view kOnTriggerEnter = "OnTriggerEnter";
inline constexpr std::string_view kOnTriggerEnter2D = "OnTriggerEnter2D";
inline constexpr std::string_view kOnTriggerExit = "OnTriggerExit";
inline constexpr std::string_view kOnTriggerExit2D = "OnTriggerExit2D";
inline constexpr std::string_view kOnTriggerStay = "OnTriggerStay";
inline constexpr std::string_view kOnTriggerStay2D = "OnTriggerStay2D";
inline constexpr std::string_view kOnWillRenderObject = "OnWillRenderObject";
inline constexpr std::string_view kReset = "Reset";
// Pointer callbacks of objects under the pointer.
inline constexpr std::string_view kOnMouseDown = "OnMouseDown";
inline constexpr std::string_view kOnMouseDrag = "OnMouseDrag";
inline constexpr std::string_view kOnMouseEnter = "OnMouseEnter";
inline constexpr std::string_view kOnMouseExit = "OnMouseExit";
inline constexpr std::string_view kOnMouseOver = "OnMouseOver";
inline constexpr std::string_view kOnMouseUp = "OnMouseUp";
inline constexpr std::string_view kOnMouseUpAsButton = "OnMouseUpAsButton";
}  // namespace messages

}  // namespace engine
