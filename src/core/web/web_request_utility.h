// Request helpers over the engine's HTTP requests: routines (advanced once a
// frame by a behaviour, a caller's routine, or by hand), starters that run
// them on the main behaviour (EnvHelper::MainBehaviour; without one they log an
// error and do nothing), and blocking forms for reads of the shipped copy.
//
// Every request has a time-out: the one given, else 5 s where the helpers
// choose, else 30 s (posts, and callers passing 0 or less). Downloads go to a
// temporary file beside the target and replace it only on success; a target
// outside the app's writable folders is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/codec/bytes.h"
#include "platform/engine/routine.h"

namespace engine {
class Behaviour;
}

class WebRequestUtility {
 public:
  using OptText = std::optional<std::string>;
  using OptBytes = std::optional<engine::Bytes>;
  // (error, body): error empty on success with a non-empty body; body empty on failure.
  using BytesCallback = std::function<void(const OptText& error, const OptBytes& body)>;
  using TextCallback = std::function<void(const OptText& error, const std::string& text)>;
  using DownloadCallback = std::function<void(const OptText& error)>;
  using ProgressCallback = std::function<void(uint64_t received, float fraction)>;
  using PostCallback = std::function<void(const std::string& status, const std::string& detail)>;

  static constexpr int kDefaultTimeout = 5;
  static constexpr int kFallbackTimeout = 30;

  // Blocking forms (main thread; the HTTP driver is polled between steps).
  static std::pair<OptText, OptText> GetSync(const std::string& url);
  static std::pair<OptText, OptBytes> GetBytes(const std::string& url);
  static OptText DownloadSync(const std::string& url, const std::string& dstName);
  static OptText DownloadFile(const std::string& url, const std::string& dstName);

  // Starters: run the routine on the main behaviour and return at once.
  static void Get(const std::string& url, TextCallback callback);
  static void GetBytesAsync(const std::string& url, BytesCallback callback);
  static void Download(const std::string& url, const std::string& dstName, DownloadCallback callback,
                       ProgressCallback progress);
  static engine::RoutineRef DownloadFileAsync(const std::string& url, const std::string& dstName,
                                              DownloadCallback callback, ProgressCallback progress, int timeout);
  static void Post(const std::string& url, const std::string& data, const std::string& contentType,
                   PostCallback callback);
  // A background download outside the frame loop; the completion is delivered
  // on the main thread. Progress is never reported.
  static void DownloadFileAsyncNative(const std::string& url, const std::string& destPath,
                                      DownloadCallback callback, ProgressCallback progress, int timeout);

  // Routines.
  static engine::Routine WaitGet(std::string url, BytesCallback callback, int timeout);
  static engine::Routine WaitGetBytes(std::string url, BytesCallback callback, int timeout);
  static engine::Routine WaitDownload(std::string url, std::string dstName, DownloadCallback callback,
                                      ProgressCallback progress, int timeout);
  static engine::Routine DownloadFile(std::string url, std::string dstName, DownloadCallback callback,
                                      ProgressCallback progress, int timeout);
  // Resumes a download: asks for the bytes from the file's length on and
  // appends them when the server answers 206 from exactly there; a 200 answer
  // replaces the file with the whole body.
  static engine::Routine DownloadFileAppend(std::string url, std::string dstName, DownloadCallback callback,
                                            ProgressCallback progress, int timeout);
  static engine::Routine WaitPost(std::string url, std::string data, std::string contentType, PostCallback callback);

  // "file://" in front of a URL that contains none of "file://", "https:" and "http".
  static std::string WithFileScheme(const std::string& url);
};
