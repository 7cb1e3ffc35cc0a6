/*
 * Turns a list of path points into a tween sequence that moves a fish and turns its view. Build
 * adjusts the points and fills FishSeq; as the fish passes waypoints, OnWaypointChangeCallback
 * sets the view's scale, the speed and any stay. SetDuration jumps into the path: GetWayPoint
 * works out the landing place in lineWayPoint_, which the callback then reads to recognise it.
 * Point velocity, speed_, stays and pauses all act through the one FishSeq->timeScale, so the
 * order in which they write it matters. A live fishTimer means that a stay is holding it at 0.
 */
#include "fishing/mover/fish_mover_base.h"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/timer/timer.h"
#include "fishing/mover/fish_lock_node.h"
#include "platform/assets/text_asset.h"
#include "platform/console/console.h"
#include "platform/engine/invoke_table.h"
#include "platform/math/rotation.h"
#include "platform/object/scene_object.h"
#include "platform/ui/screen.h"
#include "platform/tween/path_tween.h"
#include "platform/tween/tween_engine.h"
#include "resources/loader/resource_loader.h"

// Makes OnPlay callable by name, which the Invoke in Build's play callback relies on.
NOX_INVOKABLE(FishMoverBase, OnPlay);

namespace {

using UnusedInScript::FishingData;

// Zero counts as positive, so a zero scale cannot turn a lock node's scale to 0.
float Sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// Splits at commas: "0,180" gives {0, 180} and empty text gives no value. An empty part is an
// error, so "1," throws for the part after the comma.
std::optional<std::vector<float>> FishMoverBase::ConvertStringToFloat(const std::string& text) {
  if (text.empty()) return std::nullopt;
  std::vector<float> values;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    size_t used = 0;
    float value = 0.0f;
    try {
      value = std::stof(part, &used);
    } catch (const std::exception&) {
      // Text that is no number and a number too large for float both end here, so callers see a
      // single exception type that names the part.
      used = 0;
    }
    // Blanks around a number are allowed, anything else is not.
    if (used == 0 || part.find_first_not_of(" \t", used) != std::string::npos) {
      throw std::invalid_argument("ConvertStringToFloat: '" + part + "' is not a number");
    }
    values.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

// Looks at direct children only and takes the first match; a FishView deeper in the tree is not
// found.
engine::Transform* FishMoverBase::FindView(engine::SceneObject* root) {
  if (!root) {
    engine::Console::Warning("root is null");
    return nullptr;
  }
  for (engine::Transform* child : root->transform()->children()) {
    if (child->sceneObject()->name() == "FishView") return child;
  }
  engine::Console::Warning("FishView isn't exists in root");
  return nullptr;
}

// A missing asset and an empty one are treated alike, with a warning and no value.
std::optional<std::string> FishMoverBase::LoadPathText(const std::string& assetPath, const std::string& fileName) {
  auto asset = ResourceLoader::LoadObj<engine::TextAsset>(assetPath);
  if (!asset || asset->text().empty()) {
    engine::Console::Warning(fileName + " isn't exists");
    return std::nullopt;
  }
  return std::string(asset->text());
}

// Without a sequence the scale reads as 1, and set_timeScale does nothing.
float FishMoverBase::timeScale() const { return FishSeq ? FishSeq->timeScale : 1.0f; }

void FishMoverBase::set_timeScale(float scale) {
  if (FishSeq) FishSeq->timeScale = scale;
}

// Rewrites the points in place, then builds the sequence from them. Running it twice on the same
// points would add the offset and mirror them a second time.
void FishMoverBase::Build(engine::SceneObject* root, engine::Transform* view, const FishPathOptions& options) {
  Fish = root->transform();
  FishView = view;
  LockNodes.clear();
  for (FishLockNode* node : root->GetComponentsInChildren<FishLockNode>(false)) LockNodes.emplace_back(node);

  const int n = PointCount();
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // A display without height has no aspect; the ratio alone then applies.
  const float aspect = height > 0.0f ? width * 0.5f / height : 1.0f;
  std::vector<glm::vec3> path;
  path.reserve(static_cast<size_t>(n));
  float total = 0.0f;
  for (int i = 0; i < n; ++i) {
    FishingData& p = PointAt(i);
    if (options.offset) p.WayPoint += *options.offset;
    // With locked rotation the sign of Scale.x flips along with the path. With free rotation the
    // sign is dropped, mirrored or not.
    if (options.xReverse) {
      p.WayPoint.x = -p.WayPoint.x;
      p.Scale.x = options.isLockRotation ? -p.Scale.x : std::abs(p.Scale.x);
    } else if (!options.isLockRotation) {
      p.Scale.x = std::abs(p.Scale.x);
    }
    if (options.yReverse) {
      p.WayPoint.y = -p.WayPoint.y;
      if (!options.isLockRotation && options.autoFix.empty()) p.Scale.y = -p.Scale.y;
    }
    // Comes after both mirror steps so that it overrides whatever sign they left.
    if (options.noFlip) {
      p.Scale.x = std::abs(p.Scale.x);
      p.Scale.y = std::abs(p.Scale.y);
    }
    // Scaling follows the offset, so the offset is stretched too. On a 1920 by 1080 screen aspect
    // is 0.889, and at ratio 1 an x of 9 becomes 8.
    p.WayPoint.x *= aspect * options.ratio;
    p.WayPoint.y *= options.ratio;
    path.push_back(p.WayPoint);
    // The last point starts no segment, so its Duration is left out: 2, 3 and 4 give a total of 5.
    if (i + 1 < n) total += p.Duration;
  }
  const std::optional<std::vector<float>> fix = ConvertStringToFloat(options.autoFix);

  FishSeq = engine::TweenEngine::NewSequence();
  // The mover is the sequence's target, which is how SetDuration's Goto finds it.
  FishSeq->SetTarget(Ref());
  // When BeforePath returns true, no path tween or play and complete callbacks are added here.
  if (BeforePath()) return;

  // The callbacks hold a handle, not this, so one that fires after the mover is gone finds null
  // and returns.
  engine::Handle<FishMoverBase> self(this);
  auto tween = std::make_shared<engine::PathTween>(Fish.Get(), path, total,
                                                   FullPath3D() ? engine::PathMode::Full3D : engine::PathMode::TopDown2D);
  if (!options.isLockRotation) tween->SetLookAhead(0.0001f);
  tween->OnWaypointChange([self](int index) {
    if (FishMoverBase* mover = self.Get()) mover->OnWaypointChangeCallback(index);
  });
  FishSeq->Append(tween);

  if (n >= 2) {
    bool fixed = false;
    float at = 0.0f;
    // One to three angles are usable and missing ones stay 0. With more than three no angles are
    // applied.
    const bool fixUsable = fix && !fix->empty() && fix->size() <= 3;
    glm::vec3 fixAngles(0.0f);
    if (fixUsable) {
      for (size_t i = 0; i < fix->size(); ++i) fixAngles[static_cast<int>(i)] = (*fix)[i];
    }
    for (int j = 0; j + 1 < n; ++j) {
      FishingData& cur = PointAt(j);
      FishingData& next = PointAt(j + 1);
      if (j == 0) {
        Fish->set_localPosition(cur.WayPoint);
        FishView->set_localRotation(engine::math::FromEuler(cur.Rotation));
      }
      bool first = j == 0;
      // Turns the view where the path changes direction in x. With fix (0, 180, 0), zero rotations
      // and x going 0, 5, 3, 1, 6, the added turns are 0, +180, +180 and -180. The second +180
      // equals the rotation before it, so no tween is inserted and the view does not turn twice.
      if (fix && next.Rotation.x == 0.0f) {
        float m = 0.0f;
        if (next.WayPoint.x - cur.WayPoint.x > 0.0f) {
          m = fixed ? -1.0f : 0.0f;
        } else {
          // A path that does not start toward larger x begins with the view already turned. Since
          // cur and next then both carry the fix, clearing first keeps the opening segment from
          // turning it again.
          if (j == 0) {
            if (fixUsable) {
              FishView->set_localRotation(engine::math::FromEuler(fixAngles));
              cur.Rotation += fixAngles;
            }
            first = false;
          }
          fixed = true;
          m = 1.0f;
        }
        if (fixUsable) next.Rotation += m * fixAngles;
      }
      if (first || next.Rotation != cur.Rotation) {
        if (!options.isLockRotation) {
          FishSeq->Insert(at, std::make_shared<engine::RotateAddTween>(FishView.Get(), next.Rotation, cur.Duration));
        }
      }
      // Advances even when no tween was inserted, so each turn starts with its segment: durations
      // 2, 3 and 4 start at 0, 2 and 5.
      at += cur.Duration;
    }
  }

  FishSeq->OnPlay([self] {
    FishMoverBase* mover = self.Get();
    if (!mover) return;
    // The play that follows a SetDuration jump only ends the jump's lock; it does not count as a
    // start of the path.
    if (mover->lockWay_) {
      mover->lockWay_ = false;
      return;
    }
    mover->Invoke("OnPlay", 0.0f);
  });
  FishSeq->OnComplete([self] {
    if (FishMoverBase* mover = self.Get()) mover->DoEvent("OnComplete", "");
  });
  lineWayPoint_ = LineWayPoint{0, 0.0f, 0.0f, 1.0f};
  lockWay_ = false;
}

// Converts elapsed time to a place on the path. Each segment is a stay followed by movement, both
// divided by Velocity, which must not be 0. With Velocity 2, StaySec 2 and Duration 4 the stay
// ends at 1 and the segment at 3: a duration of 0.5 leaves a wait of 0.5 at position 0, and 2
// gives position (2 - 1) * 2 = 2.
void FishMoverBase::GetWayPoint(float duration) {
  lineWayPoint_ = LineWayPoint{0, 0.0f, 0.0f, timeScale()};
  const int n = PointCount();
  if (duration == 0.0f || n < 2) return;
  float start = 0.0f;
  float pathTime = 0.0f;
  for (int i = 0; i + 1 < n; ++i) {
    const FishingData& p = PointAt(i);
    const float stayEnd = start + p.StaySec / p.Velocity;
    const float end = start + (p.Duration + p.StaySec) / p.Velocity;
    lineWayPoint_.index = i;
    if (duration < end) {
      if (duration < stayEnd) {
        lineWayPoint_.wait = stayEnd - duration;
        lineWayPoint_.position = pathTime;
      } else {
        lineWayPoint_.position = pathTime + (duration - stayEnd) * p.Velocity;
      }
      lineWayPoint_.timeScale = p.Velocity;
      return;
    }
    start = end;
    pathTime += p.Duration;
  }
  // Past the end of the path: the fish finishes its path at once.
  lineWayPoint_.index = n - 1;
  lineWayPoint_.position = pathTime;
}

void FishMoverBase::SetDuration(float duration) {
  GetWayPoint(duration);
  if (!FishSeq) {
    curSegVelocity_ = lineWayPoint_.timeScale;
    return;
  }
  // Already in place, so there is no jump and lockWay_ stays unset.
  if (FishSeq->position() == lineWayPoint_.position) {
    curSegVelocity_ = lineWayPoint_.timeScale;
    FishSeq->Play();
    return;
  }
  // Must be set before Goto, whose waypoint callbacks use it to skip the points being passed over.
  lockWay_ = true;
  arrive_ = false;
  // The time scale is set before the jump: a stay that the jump lands in
  // sets it to 0, and that must hold until the stay ends.
  set_timeScale(speed_ * lineWayPoint_.timeScale);
  curSegVelocity_ = lineWayPoint_.timeScale;
  engine::TweenEngine::Goto(Ref(), lineWayPoint_.position);
  // Checked again because an event callback run during the jump may have called Kill.
  if (FishSeq) FishSeq->Play();
}

void FishMoverBase::OnWaypointChangeCallback(int index) {
  if (!FishView) return;
  if (lockWay_) {
    // When landing on point 3, calls for 1 and 2 are dropped. Later points count only once 3 has
    // been seen.
    if (index < lineWayPoint_.index) return;
    if (index == lineWayPoint_.index) {
      arrive_ = true;
    } else if (!arrive_) {
      return;
    }
  }
  if (index < 0 || index >= PointCount()) return;
  const FishingData& point = PointAt(index);
  FishView->set_localScale(point.Scale);
  curSegVelocity_ = point.Velocity;
  if (!LockNodes.empty()) ApplyLockNodes(point);

  // The landing point waits only for the rest of its stay and raises no OnAnim. After Build this
  // is point 0, with no wait.
  if (index == lineWayPoint_.index) {
    CancelStay();
    if (lineWayPoint_.wait > 0.0f) {
      set_timeScale(0.0f);
      DoEvent("OnStayEnter", "");
      StartStay(lineWayPoint_.wait, lineWayPoint_.timeScale * speed_);
    }
    return;
  }
  set_timeScale(speed_ * point.Velocity);
  CancelStay();
  if (index >= 1 && point.StaySec > 0.0f) {
    // Taken after the running speed is set and before it drops to 0, so this is what the stay's
    // end restores.
    const float noted = timeScale();
    set_timeScale(0.0f);
    DoEvent("OnStayEnter", "");
    StartStay(point.StaySec / point.Velocity, noted);
  }
  if (!point.AnimationName.empty()) DoEvent("OnAnim", point.AnimationName);
}

void FishMoverBase::ApplyLockNodes(const FishingData& point) {
  const float z = FishView->eulerAngles().z;
  // Between 90 and 270 degrees the view is upside down, which reverses the x sign needed to cancel
  // its mirroring.
  const bool turned = (z > 90.0f && z < 270.0f) || (z > -270.0f && z < -90.0f);
  float fx = 1.0f;
  float fy = 1.0f;
  float fz = 1.0f;
  for (const auto& handle : LockNodes) {
    FishLockNode* node = handle.Get();
    if (!node) continue;
    if (node->lockX) fx = Sign(point.Scale.x) * fx * (turned ? -1.0f : 1.0f);
    if (node->lockY) fy = Sign(point.Scale.y) * fy;
    if (node->lockZ) fz = Sign(point.Scale.z) * fz;
    node->transform()->set_localScale({fx, fy, fz});
  }
}

// Keeps the sequence at rest until the timer restores the given scale. The scale is set before
// OnStayExit, so a callback may change it.
void FishMoverBase::StartStay(float seconds, float restoreScale) {
  engine::Handle<FishMoverBase> self(this);
  fishTimer = Timer::DelayDoSafe(sceneObject(), seconds, [self, restoreScale](const std::any&) {
    FishMoverBase* mover = self.Get();
    if (!mover) return;
    mover->set_timeScale(restoreScale);
    mover->DoEvent("OnStayExit", "");
    mover->fishTimer = TimerHandle();
  });
}

void FishMoverBase::CancelStay() {
  fishTimer.Cancel();
  fishTimer = TimerHandle();
}

void FishMoverBase::Pause() {
  // Only the first Pause saves the scale; a second would save 0 and Resume could not get the fish
  // moving.
  if (!isPaused_) {
    lastScale_ = timeScale();
    set_timeScale(0.0f);
  } else if (PauseAgainZeroes()) {
    set_timeScale(0.0f);
  }
  isPaused_ = true;
  if (fishTimer.Alive()) fishTimer.Pause();
}

void FishMoverBase::Resume() {
  isPaused_ = false;
  // During a stay the scale must remain 0, so only the timer goes on and it restores the speed
  // when it ends.
  if (fishTimer.Alive()) {
    fishTimer.Resume();
  } else {
    set_timeScale(lastScale_);
  }
}

void FishMoverBase::SetSpeed(float speedVal) {
  speed_ = speedVal;
  // A stay holds the scale at 0, so the new speed is only stored here and applies from a later
  // waypoint.
  if (fishTimer.Alive()) return;
  set_timeScale(curSegVelocity_ * speedVal);
}

// One callback per tag: registering again replaces the earlier one.
void FishMoverBase::RegisterEvent(const std::string& tag, EventCallback action) { Event[tag] = std::move(action); }

void FishMoverBase::UnRegisterEvent(const std::string& tag) { Event.erase(tag); }

void FishMoverBase::DoEvent(const std::string& tag, const std::string& param) {
  auto it = Event.find(tag);
  if (it == Event.end() || !it->second) return;
  // A copy: the callback may register or remove callbacks, this one included.
  EventCallback callback = it->second;
  callback(param);
}

// The stay timer goes first so that it cannot raise OnStayExit later. Clearing FishView also makes
// late waypoint callbacks return at once. Registered events remain, so OnDestroy can still be
// reported.
void FishMoverBase::Kill() {
  CancelStay();
  if (FishSeq) {
    FishSeq->SetTarget({});
    FishSeq->Kill();
    FishSeq.reset();
  }
  if (Fish) engine::TweenEngine::Kill(Fish->Ref());
  if (FishView) engine::TweenEngine::Kill(FishView->Ref());
  Fish = nullptr;
  FishView = nullptr;
}

void FishMoverBase::OnDestroy() { DoEvent("OnDestroy", ""); }
