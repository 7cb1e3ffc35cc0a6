/*
 * Performs a GET on the calling thread and copies the outcome into a plain response. Both Get
 * forms go through Run, which reuses one transfer, so a client can serve only one call at a time.
 */
#include "platform/net/http_client.h"

namespace engine {

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

HttpResponse HttpClient::Get(const std::string& url, std::optional<HttpRange> range) {
  DownloadHandlerBuffer buffer;
  HttpResponse response = Run(url, range, buffer);
  // After a failure the partial body is dropped with the buffer.
  if (response.ok()) response.body = buffer.TakeData();
  return response;
}

HttpResponse HttpClient::Get(const std::string& url, std::optional<HttpRange> range, DownloadHandler& sink) {
  return Run(url, range, sink);
}

HttpResponse HttpClient::Run(const std::string& url, const std::optional<HttpRange>& range, DownloadHandler& sink) {
  TransferOptions transfer;
  transfer.url = url;
  transfer.connect_timeout_seconds = options_.connect_timeout_seconds;
  transfer.idle_timeout_seconds = options_.idle_timeout_seconds;
  transfer.timeout_seconds = options_.timeout_seconds;
  transfer.ca_bundle = options_.ca_bundle;
  if (range) {
    // From 100 to 199 gives "bytes=100-199"; without an end it is "bytes=100-". A server may
    // ignore the header and send everything, so callers should look at the code and content_range.
    std::string value = "bytes=" + std::to_string(range->from) + "-";
    if (range->to) value += std::to_string(*range->to);
    transfer.headers.push_back({"Range", std::move(value)});
  }
  // When Prepare fails it has already recorded the error and completed the sink, so Finish is
  // skipped.
  if (transfer_.Prepare(transfer, &sink)) transfer_.Finish(curl_easy_perform(transfer_.easy()));

  HttpResponse response;
  response.result = transfer_.result();
  response.code = transfer_.response_code();
  response.error = transfer_.error();
  response.downloaded_bytes = transfer_.downloaded_bytes();
  response.content_range = transfer_.FindHeader("Content-Range");
  return response;
}

}  // namespace engine
