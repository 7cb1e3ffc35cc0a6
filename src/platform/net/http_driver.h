// Advances the frame-driven HTTP requests. Transfers move only while a driver
// is polled: the engine polls the main driver once a frame, and a blocking wait
// on the main thread polls it between short sleeps. A driver and its requests
// belong to one thread.
#pragma once

#include <curl/curl.h>

#include <cstddef>
#include <vector>

namespace engine {

class HttpRequest;

class HttpDriver {
 public:
  HttpDriver();
  // Requests still running are ended as aborted.
  ~HttpDriver();
  HttpDriver(const HttpDriver&) = delete;
  HttpDriver& operator=(const HttpDriver&) = delete;

  // The driver of the main thread, the one requests are sent on by default.
  static HttpDriver& Main();

  // Moves every transfer on and completes those that ended. Allocates nothing
  // while no request starts or ends.
  void Poll();
  // Sleeps until a transfer has something to do or `max_ms` have passed.
  void Wait(int max_ms);
  std::size_t active_count() const { return active_.size(); }

 private:
  friend class HttpRequest;
  bool Add(HttpRequest* request);
  void Remove(HttpRequest* request);

  CURLM* multi_;
  std::vector<HttpRequest*> active_;
};

}  // namespace engine
