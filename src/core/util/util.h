// Unrelated helpers the scripts call, two of them shared with native code:
// the legality test (the Lua helper API) and the layer change (the fishing
// gameplay).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/java/java_class.h"
#include "platform/object/scene_object.h"
#include "platform/sdk/analytics_token.h"
#include "platform/ui/image.h"

class Util {
 public:
  // Set and not destroyed (handles of destroyed objects read null).
  static bool is_legal(const engine::Object* obj) { return obj != nullptr; }
  // One fresh click to the handlers on the object itself.
  static void TriggerClickEvent(engine::SceneObject& go);
  static void SetImgMaterialNull(engine::Image& image) { image.material.reset(); }

  static bool FileExists(std::string_view path);
  // Makes the file's folder, then replaces the file with the UTF-8 text;
  // false (logged) when that fails.
  static bool File_WriteAllText(std::string_view path, std::string_view text);
  // "" for a missing file; a byte-order mark is honoured.
  static std::string File_ReadAllText(std::string_view path);

  // World Euler angles as an inspector shows them: X in -90..270 with the
  // upside-down case folded, Y and Z in -180..180.
  static glm::vec3 OutputInpectorEulers(const engine::Transform& transform);
  // Where the override camera of the named layer shows `p`, in screen pixels;
  // (0, 0) when there is no main camera, renderer, matching feature or layer.
  static glm::vec2 WorldToScreenPoint(const glm::vec3& p, std::string_view layerMask);
  // Sets the active pipeline asset's render scale; nothing without one.
  // Throws std::invalid_argument for an asset of another pipeline.
  static void SetRenderScale(float scale);
  // Loads the pipeline asset at `assetPath` through the resource loader (which
  // keeps it loaded) and installs it in the quality and graphics slots;
  // nothing for a missing asset; std::invalid_argument for another asset or
  // a pipeline asset of another pipeline.
  static void UpdatePipelineAsset(const std::string& assetPath);

  static void ChangeLayer(engine::SceneObject& go, int layer);
  // Signed angle in degrees from the base direction of `direct` (3 right,
  // 2 left, 1 down, else up; the code cut toward zero) to (posX, posY);
  // negative when the turn is clockwise.
  static float Vector2SignedAngle(float direct, float posX, float posY);

  // One analytics project token with these four fields.
  static std::vector<engine::AnalyticsToken> MakeAnalyticsTokens(const std::string& appId,
                                                                 const std::string& serverUrl, int32_t mode,
                                                                 int32_t timeZone) {
    return {engine::AnalyticsToken{appId, serverUrl, mode, timeZone}};
  }

  // Pixels the soft keyboard takes with the engine's text-input box,
  // measured through the platform's player object; 0 when it cannot be
  // measured (no player object or view, no keyboard shown).
  static int32_t GetKeyboardHeight();

 private:
  // Caches the player object of the current activity and its view; answers
  // whether both are set.
  static bool InitKeyboard();
  static inline std::shared_ptr<engine::java::JavaObject> s_player;
  static inline std::shared_ptr<engine::java::JavaObject> s_playerView;

  static inline glm::vec2 s_scratch{0.0f};
};
