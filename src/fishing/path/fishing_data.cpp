/*
 * Turns the JSON text of a path file into a 2D or 3D record. The keyed route goes from ParseFrom
 * through ReadPoints to ParsePoint; the field-name route goes from ParseFromEx through MapPoints
 * to CheckMapped. Both start in ParseObject and end in UpdateDuration, which must come after the
 * points are read because it sums them.
 */
#include "fishing/path/fishing_data.h"

#include <nlohmann/json.hpp>

#include "fishing/path/custom_vector3.h"
#include "platform/console/console.h"
#include "platform/text/json_text.h"

namespace UnusedInScript {
namespace {

using nlohmann::json;

// Rejects other JSON values up front, since looking up keys in an array finds nothing and would
// pass for a file of defaults.
json ParseObject(std::string_view text) {
  json document = engine::ParseJsonText(text);
  if (!document.is_object()) throw json::type_error::create(302, "a path file must hold a JSON object", &document);
  return document;
}

// Stores the key's value when present, else warns (when a warning is given).
template <class T>
void Read(const json& object, const char* key, T& field, const char* warning) {
  auto it = object.find(key);
  if (it == object.end()) {
    if (warning) engine::Console::Warning(warning);
    return;
  }
  // A null value counts as present here and makes get throw for these field types, whereas Map
  // skips it.
  field = it->get<T>();
}

// An absent key keeps the field's whole default, but a vector that is present loses its defaults:
// a Scale holding only "x": 2 becomes (2, 0, 0).
void ReadVector(const json& object, const char* key, glm::vec3& field, const char* warning) {
  auto it = object.find(key);
  if (it == object.end()) {
    engine::Console::Warning(warning);
    return;
  }
  field = static_cast<glm::vec3>(CustomVector3::Parse(*it));
}

// Serves both point types, as the 3D one adds no fields of its own. AnimationName and StaySec are
// optional and so pass no warning.
template <class Point>
Point ParsePoint(const json& object) {
  if (!object.is_object()) throw json::type_error::create(302, "a path point must be a JSON object", &object);
  Point p;
  ReadVector(object, "WayPoint", p.WayPoint, "can't find WayPoint");
  ReadVector(object, "Rotation", p.Rotation, "can't find Rotation");
  ReadVector(object, "Scale", p.Scale, "can't find Scale");
  Read(object, "Velocity", p.Velocity, "can't find Velocity");
  Read(object, "AnimationName", p.AnimationName, nullptr);
  Read(object, "Duration", p.Duration, "can't find Duration");
  Read(object, "StaySec", p.StaySec, nullptr);
  return p;
}

template <class Point>
void ReadPoints(const json& object, std::vector<Point>& points) {
  auto it = object.find("Datas");
  if (it == object.end()) {
    engine::Console::Warning("can't find Datas");
    return;
  }
  // A "Datas" of another type leaves the list empty without a warning; a bad element inside an
  // array throws and ends the whole read.
  if (!it->is_array()) return;
  for (const json& element : *it) points.push_back(Point::Parse(element));
}

// The field-name mapping: a key sets the field of its name, absent keys keep
// the defaults. A vector lacking a component keeps that component's default.
void MapVector(const json& object, const char* key, glm::vec3& field) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return;
  for (int axis = 0; axis < 3; ++axis) {
    static constexpr const char* kAxes[] = {"x", "y", "z"};
    auto c = it->find(kAxes[axis]);
    // Only the axes found are written, so {"y": 2} over a Scale of (1, 1, 1) gives (1, 2, 1). A
    // null component throws.
    if (c != it->end()) field[axis] = c->get<float>();
  }
}

template <class T>
void Map(const json& object, const char* key, T& field) {
  auto it = object.find(key);
  if (it != object.end() && !it->is_null()) field = it->get<T>();
}

template <class Point>
void MapPoints(const json& object, std::vector<Point>& points) {
  auto it = object.find("Datas");
  if (it == object.end() || it->is_null()) return;
  // Elements are not type-checked: a number in the array has none of the keys and becomes a point
  // made of defaults.
  for (const json& element : *it) {
    Point p;
    MapVector(element, "WayPoint", p.WayPoint);
    MapVector(element, "Rotation", p.Rotation);
    MapVector(element, "Scale", p.Scale);
    Map(element, "Velocity", p.Velocity);
    Map(element, "AnimationName", p.AnimationName);
    Map(element, "Duration", p.Duration);
    Map(element, "StaySec", p.StaySec);
    points.push_back(std::move(p));
  }
}

// Judges the mapped values rather than the keys, so a file that states an ID of 0 warns just like
// one without an ID.
template <class Record>
void CheckMapped(const Record& r) {
  if (r.ID == 0) engine::Console::Warning("can't find ID");
  if (r.Desc.empty()) engine::Console::Warning("can't find Desc Or Null");
  if (r.Datas.empty()) engine::Console::Warning("can't find Datas Or Null");
}

template <class Record>
void Recompute(Record& r) {
  float total = 0.0f;
  float real = 0.0f;
  // The last point starts no segment, so its times are left out. Points with Duration and StaySec
  // of (2, 1), (3, 0) and (5, 4) give a Duration of 6 and a RealDuration of 5; one point or none
  // gives 0 for both.
  for (size_t i = 0; i + 1 < r.Datas.size(); ++i) {
    total += r.Datas[i].Duration + r.Datas[i].StaySec;
    real += r.Datas[i].Duration;
  }
  r.Duration = total;
  r.RealDuration = real;
}

}  // namespace

FishingData FishingData::Parse(const json& object) { return ParsePoint<FishingData>(object); }
Fishing3DData Fishing3DData::Parse(const json& object) { return ParsePoint<Fishing3DData>(object); }

FishingDatas FishingDatas::ParseFrom(std::string_view text) {
  const json document = ParseObject(text);
  FishingDatas r;
  Read(document, "ID", r.ID, "can't find ID");
  Read(document, "Desc", r.Desc, "can't find Desc");
  // UpdateDuration replaces this value below, but reading it still warns when the key is missing
  // and throws when the type is wrong.
  Read(document, "Duration", r.Duration, "can't find Duration");
  Read(document, "Is3D", r.Is3D, nullptr);
  ReadPoints(document, r.Datas);
  r.UpdateDuration();
  return r;
}

FishingDatas FishingDatas::ParseFromEx(std::string_view text) {
  const json document = ParseObject(text);
  FishingDatas r;
  Map(document, "ID", r.ID);
  Map(document, "Desc", r.Desc);
  Map(document, "Duration", r.Duration);
  Map(document, "Is3D", r.Is3D);
  MapPoints(document, r.Datas);
  CheckMapped(r);
  r.UpdateDuration();
  return r;
}

void FishingDatas::UpdateDuration() { Recompute(*this); }

// The copy keeps Duration but starts with RealDuration at 0; calling UpdateDuration on it works
// the value out again from its points.
FishingDatas FishingDatas::Clone() const {
  FishingDatas copy = *this;
  copy.RealDuration = 0.0f;
  return copy;
}

Fishing3DDatas Fishing3DDatas::ParseFrom(std::string_view text) {
  const json document = ParseObject(text);
  Fishing3DDatas r;
  Read(document, "ID", r.ID, "can't find ID");
  Read(document, "MoveRadius", r.MoveRadius, "can't find MoveRadius");
  Read(document, "RandomPointCount", r.RandomPointCount, "can't find RandomPointCount");
  Read(document, "Desc", r.Desc, "can't find Desc");
  Read(document, "Duration", r.Duration, "can't find Duration");
  ReadPoints(document, r.Datas);
  r.UpdateDuration();
  return r;
}

Fishing3DDatas Fishing3DDatas::ParseFromEx(std::string_view text) {
  const json document = ParseObject(text);
  Fishing3DDatas r;
  Map(document, "ID", r.ID);
  Map(document, "Desc", r.Desc);
  Map(document, "Duration", r.Duration);
  Map(document, "MoveRadius", r.MoveRadius);
  Map(document, "RandomPointCount", r.RandomPointCount);
  MapPoints(document, r.Datas);
  // MoveRadius and RandomPointCount are not among the checks, so a file without them keeps 0 for
  // both silently.
  CheckMapped(r);
  r.UpdateDuration();
  return r;
}

void Fishing3DDatas::UpdateDuration() { Recompute(*this); }

// Resets RealDuration in the copy just as the 2D record does.
Fishing3DDatas Fishing3DDatas::Clone() const {
  Fishing3DDatas copy = *this;
  copy.RealDuration = 0.0f;
  return copy;
}

}  // namespace UnusedInScript
