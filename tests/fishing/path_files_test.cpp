/*
 * Checks the reading of path files from JSON and the cutting of waypoints into curve samples. The
 * readers differ in what they warn about: ParseFrom looks for keys, while ParseFromEx checks the
 * values of ID, Desc and Datas. Both go on after a warning and throw only on JSON they cannot use,
 * which is why most tests pair a file text with the console output it should cause. The last test
 * works on CatmullRom alone, whose result is a list it keeps and fills again on each call.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "fishing/path/catmull_rom.h"
#include "fishing/path/fishing_data.h"
#include "support/console_capture.h"

namespace {

using UnusedInScript::Fishing3DDatas;
using UnusedInScript::FishingDatas;
using testing_support::ConsoleCapture;

// %D% and %S% are replaced by Point with the duration and the stay.
const char* kPoint = R"({"WayPoint":{"x":1,"y":2,"z":3},"Rotation":{"x":0,"y":0,"z":0},"Scale":{"x":1,"y":1,"z":1},
                        "Velocity":1,"Duration":%D%,"StaySec":%S%})";

std::string Point(float duration, float stay) {
  std::string p = kPoint;
  // Each placeholder is three characters long and occurs once. std::to_string writes 2 as
  // 2.000000, which is still a valid JSON number.
  p.replace(p.find("%D%"), 3, std::to_string(duration));
  p.replace(p.find("%S%"), 3, std::to_string(stay));
  return p;
}

// The file claims 12, but the totals come from the points: 2 + 0 + 3 + 1 = 6 with stays and 2 + 3
// = 5 without. The last point's 4 and 9 are left out, since no segment starts there.
TEST(PathFiles, DurationsCountEveryPointButTheLast) {
  const std::string file = R"({"ID":7,"Desc":"d","Duration":12,"Datas":[)" + Point(2, 0) + "," + Point(3, 1) + "," +
                           Point(4, 9) + "]}";
  for (auto reader : {&FishingDatas::ParseFrom, &FishingDatas::ParseFromEx}) {
    const FishingDatas r = reader(file);
    EXPECT_EQ(r.ID, 7u);
    EXPECT_FLOAT_EQ(r.Duration, 6.0f);
    EXPECT_FLOAT_EQ(r.RealDuration, 5.0f);
    EXPECT_EQ(r.Datas.size(), 3u);
    // Clone carries Duration over but leaves RealDuration at 0.
    EXPECT_FLOAT_EQ(r.Clone().RealDuration, 0.0f);
    EXPECT_FLOAT_EQ(r.Clone().Duration, 6.0f);
  }
  // A single point is also the last one, so both totals are 0.
  const FishingDatas one = FishingDatas::ParseFrom(R"({"ID":1,"Desc":"d","Duration":12,"Datas":[)" + Point(5, 2) + "]}");
  EXPECT_FLOAT_EQ(one.Duration, 0.0f);
  EXPECT_FLOAT_EQ(one.RealDuration, 0.0f);
}

TEST(PathFiles, KeyedReaderWarnsAboutMissingKeysAndKeepsDefaults) {
  struct Case {
    std::string file;
    std::string warning;  // empty: no warning expected at all
  };
  // The checks after the loop pick two of these files by index, so a new case belongs at the end.
  // The first case shows that Datas may be an empty object without causing a warning.
  const Case cases[] = {
      {R"({"ID":1,"Desc":"d","Duration":1,"Datas":{}})", ""},
      {R"({"Desc":"d","Duration":1,"Datas":[]})", "can't find ID"},
      {R"({"ID":1,"Duration":1,"Datas":[]})", "can't find Desc"},
      {R"({"ID":1,"Desc":"d","Datas":[]})", "can't find Duration"},
      {R"({"ID":1,"Desc":"d","Duration":1})", "can't find Datas"},
      {R"({"ID":1,"Desc":"d","Duration":1,"Datas":[{"WayPoint":{"x":0,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0},
          "Scale":{"x":-1,"y":1},"Velocity":1,"Duration":1}]})", "CustomVector3 Parse: z is null"},
      {R"({"ID":1,"Desc":"d","Duration":1,"Datas":[{"WayPoint":{"x":0,"y":0,"z":0},"Rotation":{"x":0,"y":0,"z":0},
          "Scale":{"x":1,"y":1,"z":1},"Duration":1}]})", "can't find Velocity"},
  };
  for (const Case& c : cases) {
    // A new capture for each file keeps the warnings of one case out of the next one's count.
    ConsoleCapture console;
    const FishingDatas r = FishingDatas::ParseFrom(c.file);
    if (c.warning.empty()) {
      EXPECT_EQ(console.Count(engine::LogType::Warning), 0) << c.file;
    } else {
      EXPECT_EQ(console.Count(engine::LogType::Warning, c.warning), 1) << c.file;
    }
  }
  const FishingDatas scale = FishingDatas::ParseFrom(cases[5].file);
  // The missing z reads as 0, not as the 1 that a default scale would have.
  EXPECT_EQ(scale.Datas[0].Scale, glm::vec3(-1, 1, 0));
  const FishingDatas velocity = FishingDatas::ParseFrom(cases[6].file);
  // A missing Velocity keeps its default of 1. AnimationName and StaySec are absent from this
  // point too and stay empty and 0.
  EXPECT_FLOAT_EQ(velocity.Datas[0].Velocity, 1.0f);
  EXPECT_EQ(velocity.Datas[0].AnimationName, "");
  EXPECT_FLOAT_EQ(velocity.Datas[0].StaySec, 0.0f);
}

// Here an ID of 0, an empty Desc and an empty Datas count as missing. The {} in the first two
// files is enough to pass as a point, so each file causes exactly one warning.
TEST(PathFiles, FieldNameReaderChecksIdDescAndPoints) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"ID":0,"Desc":"d","Datas":[{}]})", "can't find ID"},
      {R"({"ID":3,"Desc":"","Datas":[{}]})", "can't find Desc Or Null"},
      {R"({"ID":3,"Desc":"d","Datas":[]})", "can't find Datas Or Null"},
  };
  for (const auto& [file, warning] : cases) {
    ConsoleCapture console;
    FishingDatas::ParseFromEx(file);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 1) << file;
    EXPECT_TRUE(console.Contains(warning)) << file;
  }
  const Fishing3DDatas r = Fishing3DDatas::ParseFromEx(
      R"({"ID":3,"Desc":"d","MoveRadius":2.5,"RandomPointCount":4,"RealDuration":99,"Datas":[{"StaySec":1}]})");
  EXPECT_FLOAT_EQ(r.MoveRadius, 2.5f);
  EXPECT_EQ(r.RandomPointCount, 4);
  // The 99 in the file does not survive, as a single point has no segment to count. The point's
  // own Duration falls back to 5.
  EXPECT_FLOAT_EQ(r.RealDuration, 0.0f);
  EXPECT_FLOAT_EQ(r.Datas[0].Duration, 5.0f);
  EXPECT_EQ(r.Datas[0].Scale, glm::vec3(1.0f));
}

// A missing key only warns, but broken syntax or a value of the wrong type must throw, so the
// caller never gets a half-read record.
TEST(PathFiles, MalformedFilesFailTheRead) {
  const char* files[] = {
      "{\"ID\":1,",                                            // syntax error
      "[1,2]",                                                 // not an object
      R"({"ID":"seven","Desc":"d","Duration":1,"Datas":[]})",  // not a number
      R"({"ID":1,"Desc":"d","Duration":1,"Datas":[3]})",       // a point that is not an object
  };
  for (const char* file : files) {
    EXPECT_THROW(FishingDatas::ParseFrom(file), nlohmann::json::exception) << file;
    EXPECT_THROW(Fishing3DDatas::ParseFrom(file), nlohmann::json::exception) << file;
  }
  EXPECT_THROW(FishingDatas::ParseFromEx("{"), nlohmann::json::exception);
}

TEST(CatmullRomSampler, CutsSamplesPerSegmentAndReusesItsLists) {
  CatmullRom sampler;
  const std::vector<glm::vec3> two = {{0, 0, 0}, {10, 0, 0}};
  auto& nodes = sampler.SplitWayPoints(two, 10);
  ASSERT_EQ(nodes.size(), 1u);
  EXPECT_GE(nodes[0].size(), 2u);
  // Ten steps have eleven ends, so a segment can hold at most 11 samples.
  EXPECT_LE(nodes[0].size(), 11u);
  EXPECT_EQ(nodes[0].front(), glm::vec3(0, 0, 0));
  // Neighbouring samples keep more than 0.2 between them, so none is doubled.
  for (size_t i = 1; i < nodes[0].size(); ++i) EXPECT_GT(glm::distance(nodes[0][i], nodes[0][i - 1]), 0.2f);

  const std::vector<glm::vec3> three = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
  auto& again = sampler.SplitWayPoints(three, 10);
  // Both names refer to the sampler's own list. A later call overwrites an earlier result, so a
  // caller must finish with it or copy it first.
  EXPECT_EQ(&again, &nodes);
  ASSERT_EQ(again.size(), 2u);
  // Segment 0 ends on waypoint 1; the first sample past it, which no longer
  // comes closer, opens segment 1.
  EXPECT_NEAR(glm::distance(again[0].back(), three[1]), 0.0f, 1e-4f);
  EXPECT_GT(again[1].front().y, 0.0f);

  // Zero steps, a single point and a null list all give an empty result and do not throw.
  EXPECT_TRUE(sampler.SplitWayPoints(three, 0).empty());
  EXPECT_TRUE(sampler.SplitWayPoints(std::vector<glm::vec3>{{1, 1, 1}}, 10).empty());
  EXPECT_TRUE(sampler.SplitWayPoints(nullptr, 10).empty());
}

}  // namespace
