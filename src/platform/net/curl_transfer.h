// One libcurl transfer set up the way every request of the engine is: http,
// https and local files only, at most 5 redirects and only to http or https,
// certificates checked (against the system store or a named CA bundle), and
// the body handed to a DownloadHandler in chunks of its buffer size. Both the
// frame-driven requests and the blocking client are built on it.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/download_handler.h"
#include "platform/net/http_result.h"

namespace engine {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct TransferOptions {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::optional<std::string> body;  // sent as the raw request body
  long timeout_seconds = 0;          // whole transfer; 0 = none
  long connect_timeout_seconds = 0;  // 0 = libcurl's default
  long idle_timeout_seconds = 0;     // give up when no byte arrives for this long; 0 = never
  std::string ca_bundle;             // empty = the system's store
};

// A path without a scheme names a local file; everything else is used as given.
std::string NormalizeUrl(std::string_view url);

// libcurl's process-wide set-up, done once before the first handle is made.
void EnsureCurlReady();

class CurlTransfer {
 public:
  CurlTransfer();
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Sets the handle up for a new transfer; `handler` may be null (body dropped).
  // False (with error() set) when libcurl refuses the set-up.
  bool Prepare(const TransferOptions& options, DownloadHandler* handler);
  // Classifies the ended transfer and completes the handler.
  void Finish(CURLcode code);
  // Ends the transfer as a connection error with `why` without asking libcurl.
  void Fail(std::string why);
  // Frees the libcurl handle; the results of the ended transfer stay readable.
  void Release();

  CURL* easy() const { return easy_; }
  HttpResult result() const { return result_; }
  const std::string& error() const { return error_; }
  long response_code() const;
  uint64_t downloaded_bytes() const { return downloaded_; }
  // Length the server announced for this answer, -1 while unknown.
  int64_t content_length() const;
  float progress() const;
  // A header of the final answer (names compare case-insensitively).
  std::optional<std::string> FindHeader(std::string_view name) const;

 private:
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnWrite(char* data, size_t size, size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  bool Deliver(std::span<const std::byte> chunk);
  void Complete(HttpResult result, std::string error);

  CURL* easy_;
  curl_slist* request_headers_ = nullptr;
  std::string body_;
  DownloadHandler* handler_ = nullptr;
  HttpResult result_ = HttpResult::InProgress;
  std::string error_;
  std::string status_line_;
  std::vector<HttpHeader> response_headers_;
  uint64_t downloaded_ = 0;
  long final_code_ = 0;      // kept when the transfer ends, the handle may go
  int64_t final_length_ = -1;
  bool length_announced_ = false;
  bool handler_refused_ = false;
  std::chrono::seconds idle_timeout_{0};
  std::chrono::steady_clock::time_point last_activity_;
  bool idle_expired_ = false;
  char error_buffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace engine
