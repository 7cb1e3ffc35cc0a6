// What the three fish path movers share: a fish root carried along its path
// file by one tween sequence, the view under it turned and scaled at the
// waypoints, stays timed by the frame timer, a start from any time offset,
// and one script callback per event tag. The variants differ in the file
// reader, the folder and the path mode (fishing_runtime*.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/timer/timer_handle.h"
#include "fishing/path/fishing_data.h"
#include "platform/object/behaviour.h"
#include "platform/object/object.h"
#include "platform/object/scene_object.h"

namespace engine {
class Sequence;
class SceneObject;
class Transform;
}  // namespace engine
class FishLockNode;

struct LineWayPoint {
  int index = 0;
  float wait = 0.0f;
  float position = 0.0f;
  float timeScale = 1.0f;
};

// Per-fish choices the scripts pass to Create.
struct FishPathOptions {
  bool isLockRotation = false;
  std::optional<glm::vec3> offset;
  bool xReverse = false;
  bool yReverse = false;
  std::string autoFix;
  bool noFlip = false;
  float ratio = 1.0f;
};

class FishMoverBase : public engine::Behaviour {
 public:
  static void RegisterType();
  using EventCallback = std::function<void(const std::string& param)>;

  // Splits at "," and reads each part as a float; none for an empty text.
  // A part that is not a number throws.
  static std::optional<std::vector<float>> ConvertStringToFloat(const std::string& text);

  void SetDuration(float duration);
  void Pause();
  void Resume();
  void SetSpeed(float speedVal);
  void RegisterEvent(const std::string& tag, EventCallback action);
  void UnRegisterEvent(const std::string& tag);
  void Kill();

  // Raises "OnPlay"; run through Invoke so it lands on a later frame.
  void OnPlay() { DoEvent("OnPlay", ""); }

  const std::shared_ptr<engine::Sequence>& sequence() const { return FishSeq; }
  const LineWayPoint& lineWayPoint() const { return lineWayPoint_; }
  bool isPaused() const { return isPaused_; }
  bool lockWay() const { return lockWay_; }
  float speed() const { return speed_; }
  float curSegVelocity() const { return curSegVelocity_; }
  bool staying() const { return fishTimer.Alive(); }

 protected:
  void DoEvent(const std::string& tag, const std::string& param);

  virtual int PointCount() const = 0;
  virtual UnusedInScript::FishingData& PointAt(int index) = 0;
  virtual bool FullPath3D() const = 0;
  // The 2D keyed mover sets the time scale to 0 again on a second Pause.
  virtual bool PauseAgainZeroes() const { return false; }
  // The 3D mover's own set-up before the path; true when it replaces the path.
  virtual bool BeforePath() { return false; }

  // Steps 1 and 2 of Create: the root and its view, warned when missing.
  static engine::Transform* FindView(engine::SceneObject* root);
  // The text of the path file's asset; none (warned) when missing or empty.
  static std::optional<std::string> LoadPathText(const std::string& assetPath, const std::string& fileName);
  // A mover's cache: a hit hands out a copy; a miss reads the file and keeps
  // a copy, so the cached record stays the file as read.
  template <class Record>
  static std::optional<Record> CachedPath(std::map<std::string, Record>& cache, const std::string& fileName,
                                          const std::string& assetPath, Record (*reader)(std::string_view)) {
    if (auto it = cache.find(fileName); it != cache.end()) return it->second.Clone();
    std::optional<std::string> text = LoadPathText(assetPath, fileName);
    if (!text) return std::nullopt;
    Record fresh = reader(*text);
    cache.emplace(fileName, fresh.Clone());
    return fresh;
  }
  // Create's common steps: the view, the mover component, the record (into
  // the mover's `Datas`) and the build; null when any is missing.
  template <class Mover, class Record>
  static Mover* CreateWith(engine::SceneObject* root, const std::string& fileName, const FishPathOptions& options,
                           std::map<std::string, Record>& cache, const std::string& assetPath,
                           Record (*reader)(std::string_view)) {
    engine::Transform* view = FindView(root);
    if (!view) return nullptr;
    Mover* mover = root->GetOrAddComponent<Mover>();
    std::optional<Record> record = CachedPath(cache, fileName, assetPath, reader);
    if (!record) return nullptr;
    mover->Datas = std::move(*record);
    mover->Build(root, view, options);
    return mover;
  }
  // Everything after the record is in place.
  void Build(engine::SceneObject* root, engine::Transform* view, const FishPathOptions& options);

  void OnDestroy() override;

  std::shared_ptr<engine::Sequence> FishSeq;
  engine::Handle<engine::Transform> Fish;
  engine::Handle<engine::Transform> FishView;
  std::vector<engine::Handle<FishLockNode>> LockNodes;
  TimerHandle fishTimer;

 private:
  void GetWayPoint(float duration);
  void OnWaypointChangeCallback(int index);
  void ApplyLockNodes(const UnusedInScript::FishingData& point);
  void StartStay(float seconds, float restoreScale);
  void CancelStay();
  float timeScale() const;
  void set_timeScale(float scale);

  LineWayPoint lineWayPoint_;
  bool isPaused_ = false;
  bool lockWay_ = false;
  bool arrive_ = false;
  float speed_ = 1.0f;
  float curSegVelocity_ = 0.0f;
  float lastScale_ = 1.0f;
  std::map<std::string, EventCallback> Event;
};
