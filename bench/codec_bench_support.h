// Shared by the codec benchmarks: big inputs made in /tmp at run time, timing
// of a standard tool on the same data, and the closing ratio lines.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace codec_bench {

// Seconds of each iteration of each named measurement.
inline std::map<std::string, std::vector<double>>& Samples() {
  static std::map<std::string, std::vector<double>> samples;
  return samples;
}

inline void Record(const std::string& name, double seconds) { Samples()[name].push_back(seconds); }

// The median iteration of each measurement.
inline std::map<std::string, double> Timings() {
  std::map<std::string, double> medians;
  for (auto [name, seconds] : Samples()) {
    std::sort(seconds.begin(), seconds.end());
    medians[name] = seconds[seconds.size() / 2];
  }
  return medians;
}

// Time and speed of `ours` as multiples of the baseline's (speed 1.10x: 10% faster).
inline void PrintRatio(const std::string& ours, const std::string& baseline) {
  const auto t = Timings();
  if (!t.count(ours) || !t.count(baseline)) return;
  std::printf("%s / %s: time %.2fx, speed %.2fx (%.3f s vs %.3f s)\n", ours.c_str(), baseline.c_str(),
              t.at(ours) / t.at(baseline), t.at(baseline) / t.at(ours), t.at(ours), t.at(baseline));
}

// Half text, half noise, like what the game ships: packers find something, not everything.
inline std::vector<std::uint8_t> MakeData(std::size_t size) {
  static constexpr char kText[] = "local fish = require('nox.fishing.fish') -- swim along the path\n";
  std::vector<std::uint8_t> out(size);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < size; ++i) {
    if ((i / 65536) % 2 == 0) {
      out[i] = static_cast<std::uint8_t>(kText[i % (sizeof kText - 1)]);
    } else {
      state = state * 1664525u + 1013904223u;
      out[i] = static_cast<std::uint8_t>(state >> 24);
    }
  }
  return out;
}

inline std::filesystem::path WriteTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Wall-clock seconds of one run of a shell command; negative when it failed.
inline double TimeCommand(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

}  // namespace codec_bench
