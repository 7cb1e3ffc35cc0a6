// A frame-driven HTTP request (GET, POST of a raw body, custom headers, a
// time-out in whole seconds), read back through its done flag, result state,
// error text, response code and byte count. A URL without a scheme is a local
// file path. An answer with status 400 or more is a protocol error, never a
// success; its body is not handed to the download handler.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/async_operation.h"
#include "platform/net/curl_transfer.h"
#include "platform/net/download_handler.h"
#include "platform/net/http_driver.h"
#include "platform/net/http_result.h"

namespace engine {

class HttpRequest;

// What a routine awaits (co_await request->SendWebRequest()): done once the
// request has ended in any way. It outlives its request safely; webRequest()
// is null once the request is gone.
class HttpAsyncOperation : public AsyncOperation {
 public:
  explicit HttpAsyncOperation(HttpRequest* request) : request_(request) {}
  HttpRequest* webRequest() const { return request_; }

 private:
  friend class HttpRequest;
  friend class HttpDriver;
  HttpRequest* request_;
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url, std::string method = "GET");
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  static std::unique_ptr<HttpRequest> Get(std::string url);
  static std::unique_ptr<HttpRequest> Post(std::string url, std::string body, std::string content_type);

  void SetRequestHeader(std::string name, std::string value);
  void set_upload_data(std::string body) { options_.body = std::move(body); }
  void set_timeout(int seconds) { options_.timeout_seconds = seconds > 0 ? seconds : 0; }
  int timeout() const { return static_cast<int>(options_.timeout_seconds); }
  // Trust this CA bundle instead of the system's store (certificates are always checked).
  void set_ca_bundle(std::string path) { options_.ca_bundle = std::move(path); }
  void set_download_handler(std::unique_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }
  DownloadHandler* download_handler() const { return handler_.get(); }

  // Starts the transfer on `driver`. A request is sent once; a second send, or
  // a send after Dispose, is logged and answered with the ended operation.
  std::shared_ptr<HttpAsyncOperation> SendWebRequest(HttpDriver& driver = HttpDriver::Main());
  // Ends a running transfer as a connection error ("Request aborted").
  void Abort();
  // Aborts, then lets go of the transfer and the handler; the results stay readable.
  void Dispose();

  const std::string& url() const { return options_.url; }
  const std::string& method() const { return options_.method; }
  bool is_done() const { return done_; }
  HttpResult result() const { return transfer_.result(); }
  const std::string& error() const { return transfer_.error(); }
  long response_code() const { return transfer_.response_code(); }
  uint64_t downloaded_bytes() const { return transfer_.downloaded_bytes(); }
  float download_progress() const { return transfer_.progress(); }
  // Readable once the answer's headers arrived, also from inside a handler's callbacks.
  std::optional<std::string> GetResponseHeader(std::string_view name) const { return transfer_.FindHeader(name); }

 private:
  friend class HttpDriver;
  void Finish(CURLcode code);
  void End(std::string why);
  void MarkDone();

  TransferOptions options_;
  std::unique_ptr<DownloadHandler> handler_;
  CurlTransfer transfer_;
  std::shared_ptr<HttpAsyncOperation> operation_ = std::make_shared<HttpAsyncOperation>(this);
  HttpDriver* driver_ = nullptr;
  bool sent_ = false;
  bool done_ = false;
  bool disposed_ = false;
};

}  // namespace engine
