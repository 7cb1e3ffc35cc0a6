/*
 * Ties a transfer, its handler and an awaitable operation into a request that is sent once.
 * SendWebRequest prepares the transfer and gives it to a driver; the end comes from the driver
 * through Finish, or from Abort and refusals through End. Both lead to MarkDone, which completes
 * the operation.
 */
#include "platform/net/http_request.h"

#include "platform/console/console.h"

namespace engine {

HttpRequest::HttpRequest(std::string url, std::string method) {
  options_.url = std::move(url);
  options_.method = std::move(method);
}

HttpRequest::~HttpRequest() {
  Dispose();
  // Others may still share the operation, so its pointer back is cleared once Dispose no longer
  // needs it.
  operation_->request_ = nullptr;
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  return std::make_unique<HttpRequest>(std::move(url), "GET");
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string content_type) {
  auto request = std::make_unique<HttpRequest>(std::move(url), "POST");
  request->set_upload_data(std::move(body));
  if (!content_type.empty()) request->SetRequestHeader("Content-Type", std::move(content_type));
  return request;
}

void HttpRequest::SetRequestHeader(std::string name, std::string value) {
  for (auto& h : options_.headers) {
    if (h.name == name) {
      h.value = std::move(value);
      return;
    }
  }
  options_.headers.push_back({std::move(name), std::move(value)});
}

std::shared_ptr<HttpAsyncOperation> HttpRequest::SendWebRequest(HttpDriver& driver) {
  if (sent_ || disposed_) {
    Console::Error("HTTP request to '" + options_.url + "' not sent: " +
                   (disposed_ ? "it was disposed" : "it was sent already"));
    if (!done_) End(disposed_ ? "Request disposed" : "Request sent twice");
    return operation_;
  }
  sent_ = true;
  if (!transfer_.Prepare(options_, handler_.get())) {
    // Prepare has already stored the error, so only the operation is left to complete.
    MarkDone();
    return operation_;
  }
  if (!driver.Add(this)) {
    End("the HTTP driver refused the transfer");
    return operation_;
  }
  driver_ = &driver;
  return operation_;
}

void HttpRequest::Abort() {
  if (!sent_ || done_) return;
  // The handle must leave the driver before the transfer is failed and perhaps freed.
  if (driver_) driver_->Remove(this);
  End("Request aborted");
}

void HttpRequest::Dispose() {
  if (disposed_) return;
  // Order matters: Abort detaches the handle from the driver, Release frees it, and only then may
  // the handler go, since the transfer holds a plain pointer to it.
  Abort();
  disposed_ = true;
  transfer_.Release();
  handler_.reset();
}

void HttpRequest::Finish(CURLcode code) {
  driver_ = nullptr;
  transfer_.Finish(code);
  MarkDone();
}

void HttpRequest::End(std::string why) {
  driver_ = nullptr;
  transfer_.Fail(std::move(why));
  MarkDone();
}

void HttpRequest::MarkDone() {
  done_ = true;
  // Set before Complete, so whoever is woken sees the final progress.
  operation_->SetProgress(transfer_.progress());
  operation_->Complete();
}

}  // namespace engine
