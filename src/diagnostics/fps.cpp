/*
 * Gathers profiler counters, device facts and network, ping and battery reports into one text
 * block and draws it. Awake caches the device strings, OnEnable starts the recorders and
 * subscriptions, and OnDisable ends them. Update accumulates time and calls RebuildInfo once the
 * interval has passed, while OnGUI draws whatever string was built last. The monitor callbacks
 * only store strings, which become visible at the next rebuild.
 */
#include "diagnostics/fps.h"

#include <numeric>

#include "core/utility/utility.h"
#include "nox/build_settings.h"
#include "platform/device/system_info.h"
#include "platform/engine/time.h"
#include "platform/gui/immediate_gui.h"
#include "platform/object/component_registry.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/text/format.h"
#include "platform/ui/screen.h"

void Fps::RegisterType() {
  NOX_COMPONENT(Fps, "Fps", engine::GuiBehaviour);
}

namespace {

using engine::ProfilerCategory;

// The arguments of one ProfilerRecorder::StartNew call. The main-thread row asks for four samples
// because they are averaged; the other stats are read through LastValue alone, so one is enough.
struct RecorderSpec {
  ProfilerCategory category;
  const char* stat;
  int capacity;
};

// In the order of Fps::Recorder.
const RecorderSpec kRecorders[] = {
    {ProfilerCategory::Internal, engine::FrameStatistics::kMainThreadStat, 4},
    {ProfilerCategory::Memory, engine::FrameStatistics::kUsedMemoryStat, 1},
    {ProfilerCategory::Memory, engine::FrameStatistics::kReservedMemoryStat, 1},
    {ProfilerCategory::Render, engine::FrameStatistics::kDrawCallsStat, 1},
    {ProfilerCategory::Render, "Vertices Count", 1},
    {ProfilerCategory::Render, "Triangles Count", 1},
    {ProfilerCategory::Render, "Batches Count", 1},
    {ProfilerCategory::Render, "Saved By Batching Count", 1},
    {ProfilerCategory::Render, "Visible Skinned Meshes Count", 1},
    {ProfilerCategory::Render, "SetPass Calls Count", 1},
    {ProfilerCategory::Render, "Shadow Casters Count", 1},
    {ProfilerCategory::Scripts, Fps::kUiParticleRefreshStat, 1},
    {ProfilerCategory::Scripts, Fps::kUiParticleCountStat, 1},
    {ProfilerCategory::Scripts, Fps::kUiSkeletonUpdateStat, 1},
    {ProfilerCategory::Scripts, Fps::kUiSkeletonLateUpdateStat, 1},
    {ProfilerCategory::Scripts, Fps::kWorldSkeletonUpdateStat, 1},
    {ProfilerCategory::Scripts, Fps::kWorldSkeletonLateUpdateStat, 1},
    {ProfilerCategory::Scripts, Fps::kCameraRenderStat, 1},
};
// Catches a row added or dropped, but not two rows swapped. The number must also equal
// kRecorderCount, which bounds the loop in OnEnable.
static_assert(std::size(kRecorders) == 18);

// There is no default label, so compilers can warn when an enumerator is left out; a value outside
// the enumeration still ends up as "Unknown".
const char* StatusName(engine::BatteryStatus status) {
  switch (status) {
    case engine::BatteryStatus::Charging: return "Charging";
    case engine::BatteryStatus::Discharging: return "Discharging";
    case engine::BatteryStatus::NotCharging: return "NotCharging";
    case engine::BatteryStatus::Full: return "Full";
    case engine::BatteryStatus::Unknown: break;
  }
  return "Unknown";
}

constexpr const char* kNewLine = "\n";

}  // namespace

// Anything but the two reachable kinds falls through to the last text, which means "no network".
std::string Fps::NetworkText(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork: return "移动网络";
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork: return "WIFI";
    case engine::NetworkReachability::NotReachable: break;
  }
  return "无网";
}

void Fps::BatteryTexts(engine::BatteryStatus status, float level, std::string& statusText, std::string& levelText) {
  statusText = StatusName(status);
  if (level < 0.0f || level > 0.99f) {
    levelText = "满电";
    if (status == engine::BatteryStatus::Charging) statusText = "未在充电";
  } else {
    levelText = std::to_string(static_cast<int>(level * 100.0f)) + "%";
  }
}

// Units step by 1024, so 1536 gives 1.50 KB. The comparisons use the integer, not the rounded
// float: 1073741823 is still in the MB range and prints as 1024.00 MB. A negative count takes the
// first branch and prints as plain bytes.
std::string Fps::FriendlySize(int64_t bytes) {
  const float n = static_cast<float>(bytes);
  if (bytes <= 1023) return engine::Format("{0} B", bytes);
  if (bytes < 1048576) return engine::Format("{0:f2} KB", n / 1024.0f);
  if (bytes <= 1073741823) return engine::Format("{0:f2} MB", n / 1048576.0f);
  return engine::Format("{0:f2} GB", n / 1073741824.0f);
}

// Reads the device facts once, so that each rebuild only has to join ready-made strings.
void Fps::Awake() {
  passed = 0.0f;
  const engine::SystemInfoData& info = engine::SystemInfo::Get();
  deviceModel_ = info.deviceModel;
  deviceName_ = info.deviceName;
  graphicsMemorySize_ = engine::Format("{0}MB", info.graphicsMemorySize);
  graphicsName_ = info.graphicsDeviceName;
  maxTextureSize_ = engine::Format("{0}", info.maxTextureSize);
  systemMemorySize_ = engine::Format("{0}MB", info.systemMemorySize);
  graphicsDeviceType_ = info.graphicsDeviceType;
  graphicsDeviceVendor_ = info.graphicsDeviceVendor;
}

void Fps::OnEnable() {
  for (int i = 0; i < kRecorderCount; ++i) {
    recorders_[i] = engine::ProfilerRecorder::StartNew(kRecorders[i].category, kRecorders[i].stat, kRecorders[i].capacity);
  }
  // The host is shared static state: one that is already set is kept, and RebuildInfo prints the
  // same string.
  if (Utility::PingWatchIP.empty()) Utility::PingWatchIP = nox::settings::kDefaultPingHost;
  // The handle keeps a late report (after this overlay is gone) harmless.
  engine::Handle<Fps> self(this);
  // The ids returned by the three subscriptions must be kept, as OnDisable removes each by its id.
  networkId_ = Utility::AddTrackNetwork([self](engine::NetworkReachability r) {
    if (Fps* fps = self.Get()) fps->networkStatus_ = NetworkText(r);
  });
  pingId_ = Utility::AddPing(
      [self](int32_t ms) {
        if (Fps* fps = self.Get()) fps->pingStatus_ = engine::Format("{0} ms!", ms);
      },
      [self] {
        if (Fps* fps = self.Get()) fps->pingStatus_ = "timeout";
      });
  batteryId_ = Utility::AddBatteryMon([self](engine::BatteryStatus status, float level) {
    if (Fps* fps = self.Get()) BatteryTexts(status, level, fps->batteryStatus_, fps->batteryVal_);
  });
}

// Undoes OnEnable, so switching the overlay off and on does not stack subscriptions. The status
// strings are not cleared and show the last reports until new ones arrive.
void Fps::OnDisable() {
  Utility::RemoveTrackNetwork(networkId_);
  Utility::RemovePing(pingId_);
  Utility::RemoveBatteryMon(batteryId_);
  for (auto& recorder : recorders_) recorder.Dispose();
}

void Fps::Update() {
  passed += engine::Time::deltaTime();
  // Called on every update, not once per rebuild, because the capture counts frames to know which
  // to skip.
  timings_.Capture();
  if (passed > updateInterval) {
    // The excess is dropped instead of carried over: with 0.1 s frames the interval is passed on
    // the fourth, so rebuilds come every 0.4 s.
    passed = 0.0f;
    RebuildInfo();
  }
}

double Fps::MainThreadAverage() const {
  const engine::ProfilerRecorder& recorder = recorders_[kMainThread];
  const int c = recorder.Capacity();
  // Protects the division at the end from a recorder that has no capacity.
  if (c == 0) return 0.0;
  // Samples not taken yet count as 0, as the capacity divides.
  std::array<int64_t, kMainThreadSamples> samples{};
  // The smaller of the two counts keeps a larger recorder from overrunning the four-element
  // buffer.
  recorder.CopyTo(samples.data(), std::min(c, kMainThreadSamples));
  const int64_t sum = std::accumulate(samples.begin(), samples.end(), int64_t{0});
  return static_cast<double>(sum) / c;
}

void Fps::RebuildInfo() {
  const double average = MainThreadAverage();
  // The average is in nanoseconds: 16666667 gives about 60 frames per second and 16.67 ms.
  const double frameRate = 1e9 / average;
  const double frameTime = average / 1e6;
  // UI and world skeletons, each with an update and a late-update timer, are added up in
  // nanoseconds and shown as one cost.
  const int64_t skeletons =
      Last(kUiSkeletonUpdate) + Last(kUiSkeletonLateUpdate) + Last(kWorldSkeletonUpdate) + Last(kWorldSkeletonLateUpdate);
  const int width = engine::Screen::width(), height = engine::Screen::height();

  std::string& s = showInfo_;
  s.clear();
  s += kNewLine;
  s += " " + deviceModel_ + "-" + deviceName_ + " SysMemory: " + systemMemorySize_ + " " + kNewLine;
  s += " " + graphicsName_ + "（" + graphicsMemorySize_ + "）" + kNewLine;
  s += " " + graphicsDeviceVendor_ + "（" + graphicsDeviceType_ + "）" + kNewLine;
  s += std::string(" ") + kNewLine;
  engine::TryFormatTo(s, " {0:f2}FPS（{1:f2}ms）", frameRate, frameTime);
  s += kNewLine;
  engine::FormatTo(s, " Draw Call: {0} ", Last(kDrawCalls));
  s += kNewLine;
  engine::FormatTo(s, " Batches: {0} ", Last(kBatches));
  engine::FormatTo(s, " Saved by batching: {0} ", Last(kSavedBatches));
  s += kNewLine;
  engine::FormatTo(s, " Tris: {0}  Verts: {1} ", Last(kTris), Last(kVerts));
  s += kNewLine;
  engine::FormatTo(s, " Screen: {0}*{1} ", width, height);
  s += " MaxTextureSize: " + maxTextureSize_ + " " + kNewLine;
  engine::FormatTo(s, " SetPass calls: {0} ", Last(kSetPassCalls));
  engine::FormatTo(s, " Shadow casters: {0} ", Last(kShadowCasters));
  s += kNewLine;
  engine::FormatTo(s, " Visible skinned meshes: {0} ", Last(kSkinnedMesh));
  s += kNewLine;
  // Dividing by 1e6 turns nanoseconds into milliseconds, so 1500000 prints as 1.50ms. The particle
  // count that follows is a plain number and is not scaled.
  engine::FormatTo(s, " UIParticle Refresh: {0:f2}ms ", static_cast<double>(Last(kParticleRefresh)) / 1e6);
  s += kNewLine;
  engine::FormatTo(s, " UIParticle Count: {0} 个 ", Last(kParticleCount));
  s += kNewLine;
  engine::FormatTo(s, " Skeleton 开销: {0:f2}ms ", static_cast<double>(skeletons) / 1e6);
  s += kNewLine;
  engine::FormatTo(s, " 相机开销: {0:f2}ms ", static_cast<double>(Last(kCameraRender)) / 1e6);
  s += kNewLine;
  s += std::string(" ") + kNewLine;
  // The kGcMemory slot records the reserved-memory stat, as its row in kRecorders shows, hence the
  // label.
  s += " Used Mem: " + FriendlySize(Last(kSystemMemory)) + "  Reserved Mem: " + FriendlySize(Last(kGcMemory)) + " " +
       kNewLine;
  s += std::string(" ") + kNewLine;
  s += " Addr: " + Utility::PingWatchIP + " Ping: " + pingStatus_ + "  " + kNewLine;
  s += " 网络状态:" + networkStatus_ + " 电池状态: " + batteryStatus_ + " 电量:" + batteryVal_ + "  " + kNewLine;
  s += " ";
  // The render resolution: a 1920 wide screen at a factor of 0.5 gives 960. The product stays a
  // float here, whereas DynamicResolutionTest rounds it up.
  engine::FormatTo(s, "渲染分辨率：{0}x{1}\n", static_cast<float>(width) * engine::ScalableBufferManager::widthScaleFactor(),
                   static_cast<float>(height) * engine::ScalableBufferManager::heightScaleFactor());
  engine::FormatTo(s, " CPU: {0:F3}, GPU: {1:F3}", timings_.cpuFrameTime(), timings_.gpuFrameTime());
}

void Fps::OnGUI() {
  // Read on the first GUI pass and then kept, so a later change of the safe area does not move the
  // text.
  if (!safeAreaRead_) {
    const engine::Rect area = engine::Screen::safeArea();
    vecSA = {area.x, area.y};
    safeAreaRead_ = true;
  }
  engine::GuiStyle& style = engine::ImmediateGui::boxStyle();
  style.alignment = engine::GuiStyle::Alignment::MiddleLeft;
  style.fontSize = 24;
  style.contentOffset = vecSA;
  // The content colour applies to GUI drawing beyond this box, so it is saved here and put back
  // afterwards; otherwise later controls would turn green too.
  const glm::vec4 previous = engine::ImmediateGui::contentColor();
  engine::ImmediateGui::set_contentColor({0.0f, 1.0f, 0.0f, 1.0f});
  engine::ImmediateGui::Box(showInfo_, style);
  engine::ImmediateGui::set_contentColor(previous);
}
