/*
 * Runs many requests over one libcurl multi handle. Add and Remove keep active_ and the multi
 * handle in step, and Poll moves the transfers, finishes the ended ones and updates the progress
 * of the rest.
 */
#include "platform/net/http_driver.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/console/console.h"
#include "platform/net/curl_transfer.h"
#include "platform/net/http_request.h"

namespace engine {

HttpDriver::HttpDriver() {
  EnsureCurlReady();
  multi_ = curl_multi_init();
  if (!multi_) Console::Error("HTTP driver: libcurl could not make a multi handle; every request will fail");
  active_.reserve(16);
}

// Abort calls Remove, which shrinks active_ and so ends the loop. The multi handle goes last, once
// no easy handle is attached.
HttpDriver::~HttpDriver() {
  while (!active_.empty()) active_.back()->Abort();
  if (multi_) curl_multi_cleanup(multi_);
}

HttpDriver& HttpDriver::Main() {
  static HttpDriver driver;
  return driver;
}

bool HttpDriver::Add(HttpRequest* request) {
  if (!multi_) return false;
  CURL* easy = request->transfer_.easy();
  // Lets Poll get from a libcurl message back to its request. It must follow Prepare, whose reset
  // clears it.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request);
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) return false;
  active_.push_back(request);
  return true;
}

void HttpDriver::Remove(HttpRequest* request) {
  auto it = std::find(active_.begin(), active_.end(), request);
  if (it == active_.end()) return;
  active_.erase(it);
  curl_multi_remove_handle(multi_, request->transfer_.easy());
}

void HttpDriver::Poll() {
  // This covers a null multi_ too, because Add then refuses every request.
  if (active_.empty()) return;
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    HttpRequest* request = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &request);
    // Copied first, because removing the handle invalidates msg. Removing before Finish also keeps
    // ended requests out of the progress loop below.
    const CURLcode code = msg->data.result;
    Remove(request);
    request->Finish(code);
  }
  for (HttpRequest* request : active_) request->operation_->SetProgress(request->transfer_.progress());
}

void HttpDriver::Wait(int max_ms) {
  if (active_.empty() || !multi_) {
    std::this_thread::sleep_for(std::chrono::milliseconds(max_ms));
    return;
  }
  curl_multi_poll(multi_, nullptr, 0, max_ms, nullptr);
}

}  // namespace engine
