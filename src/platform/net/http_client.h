// Blocking HTTP reads for worker threads: one client per thread, reusing its
// connection between calls. Same rules as the frame-driven requests (status
// 400 or more is a protocol error, redirects at most 5 and only to http or
// https, certificates always checked).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/curl_transfer.h"
#include "platform/net/download_handler.h"
#include "platform/net/http_result.h"

namespace engine {

struct HttpClientOptions {
  long connect_timeout_seconds = 10;
  long idle_timeout_seconds = 30;  // no byte for this long ends the read
  long timeout_seconds = 0;        // whole read; 0 = bounded only by the two above
  std::string ca_bundle;           // empty = the system's store
};

// Bytes `from` to `to` (inclusive); no `to` reads to the end.
struct HttpRange {
  uint64_t from = 0;
  std::optional<uint64_t> to;
};

struct HttpResponse {
  HttpResult result = HttpResult::InProgress;
  long code = 0;
  std::string error;
  std::string body;  // empty for streamed reads
  uint64_t downloaded_bytes = 0;
  std::optional<std::string> content_range;

  bool ok() const { return result == HttpResult::Success; }
};

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options = {});

  // Reads the whole answer into the response's body.
  HttpResponse Get(const std::string& url, std::optional<HttpRange> range = std::nullopt);
  // Streams the answer into `sink` on the calling thread.
  HttpResponse Get(const std::string& url, std::optional<HttpRange> range, DownloadHandler& sink);

 private:
  HttpResponse Run(const std::string& url, const std::optional<HttpRange>& range, DownloadHandler& sink);

  HttpClientOptions options_;
  CurlTransfer transfer_;
};

}  // namespace engine
