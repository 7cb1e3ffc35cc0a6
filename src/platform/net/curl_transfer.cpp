/*
 * Runs one libcurl transfer from set-up to a classified end. Prepare clears the state of the last
 * run and configures the handle; then the caller drives it, while libcurl calls back into
 * OnHeader, OnWrite and, with an idle time-out, OnProgress. These collect headers, pass the body
 * to the handler and leave flags behind that Finish reads to tell the kinds of failure apart.
 * Finish, Fail and a Release in mid-transfer all go through Complete, which saves the final
 * numbers, completes the handler and lets go of it.
 */
#include "platform/net/curl_transfer.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
// Large enough that a fast local transfer is not bound by callback overhead.
constexpr long kReceiveBufferSize = 256 * 1024;

// The four-iterator form of std::equal answers false for different lengths instead of reading past
// the shorter one. The casts are needed because tolower is undefined for a negative char.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The result is a view into the caller's characters, so it must be copied before they go away;
// OnHeader does so.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

}  // namespace

void EnsureCurlReady() {
  // call_once makes threads that arrive during the set-up wait for it, so none of them makes a
  // handle too early.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string NormalizeUrl(std::string_view url) {
  if (url.find("://") != std::string_view::npos) return std::string(url);
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(url), ec);
  // If the absolute path cannot be worked out, the path is used as it was given.
  if (ec) path = std::filesystem::path(url);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : path.generic_string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

CurlTransfer::CurlTransfer() {
  EnsureCurlReady();
  // This may be null; Prepare checks for it and turns it into an ordinary failed transfer.
  easy_ = curl_easy_init();
}

CurlTransfer::~CurlTransfer() {
  if (easy_) curl_easy_cleanup(easy_);
  curl_slist_free_all(request_headers_);
}

bool CurlTransfer::Prepare(const TransferOptions& options, DownloadHandler* handler) {
  handler_ = handler;
  // Must be back at InProgress before anything runs: response_code() and content_length() ask the
  // handle only in that state and otherwise answer with the saved numbers.
  result_ = HttpResult::InProgress;
  error_.clear();
  status_line_.clear();
  response_headers_.clear();
  downloaded_ = 0;
  length_announced_ = false;
  handler_refused_ = false;
  final_code_ = 0;
  final_length_ = -1;
  error_buffer_[0] = '\0';
  curl_slist_free_all(request_headers_);
  request_headers_ = nullptr;
  if (!easy_) {
    Fail("libcurl could not make a transfer handle");
    return false;
  }
  // Reset keeps the handle's connection cache, so a reused handle reuses connections.
  curl_easy_reset(easy_);

  const std::string url = NormalizeUrl(options.url);
  // Each `ok &=` still evaluates its right side, so one refusal does not skip later options but
  // leaves ok false to the end. libcurl copies string options such as the URL, so the local string
  // may go out of scope.
  bool ok = curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, kMaxRedirects) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  if (!options.ca_bundle.empty()) ok &= curl_easy_setopt(easy_, CURLOPT_CAINFO, options.ca_bundle.c_str()) == CURLE_OK;
  // Keeps libcurl from using signals for its time-outs, which would not suit transfers on several
  // threads.
  ok &= curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferSize) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_buffer_) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite) == CURLE_OK;
  ok &= curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK;
  if (options.timeout_seconds > 0) ok &= curl_easy_setopt(easy_, CURLOPT_TIMEOUT, options.timeout_seconds) == CURLE_OK;
  if (options.connect_timeout_seconds > 0)
    ok &= curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT, options.connect_timeout_seconds) == CURLE_OK;
  // libcurl's low-speed check averages over a window of seconds, so a stall
  // after a burst would go unnoticed for too long: watch the last byte instead.
  idle_timeout_ = std::chrono::seconds(options.idle_timeout_seconds);
  // The idle clock starts here, so time spent connecting counts towards the time-out as well.
  last_activity_ = std::chrono::steady_clock::now();
  idle_expired_ = false;
  if (options.idle_timeout_seconds > 0) {
    // libcurl calls the progress function only while NOPROGRESS is 0.
    ok &= curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok &= curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress) == CURLE_OK;
    ok &= curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this) == CURLE_OK;
  }

  auto add_header = [this](const std::string& line) {
    // On failure curl_slist_append returns null and leaves the old list alone, so the old head is
    // kept and can still be freed.
    curl_slist* next = curl_slist_append(request_headers_, line.c_str());
    if (next) request_headers_ = next;
    return next != nullptr;
  };
  for (const auto& h : options.headers) ok &= add_header(h.name + ": " + h.value);
  if (options.body) {
    // libcurl does not copy POSTFIELDS, so the bytes have to live in a member until the transfer
    // ends. The explicit size lets a body contain zero bytes.
    body_ = *options.body;
    // A large body must not wait for a "100 Continue" the server may never send.
    ok &= add_header("Expect:");
    ok &= curl_easy_setopt(easy_, CURLOPT_POST, 1L) == CURLE_OK;
    ok &= curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size())) == CURLE_OK;
    ok &= curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data()) == CURLE_OK;
  }
  // CUSTOMREQUEST changes only the method word; a PUT with a body still uses the POST set-up above
  // to send it.
  if (options.method != "GET" && options.method != "POST")
    ok &= curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, options.method.c_str()) == CURLE_OK;
  if (request_headers_) ok &= curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, request_headers_) == CURLE_OK;
  if (!ok) {
    // Fail also completes the handler, so a caller that gets false must not call Finish as well.
    Fail("libcurl refused the set-up of '" + url + "'" + (error_buffer_[0] ? std::string(": ") + error_buffer_ : ""));
    return false;
  }
  return true;
}

// A non-zero answer makes libcurl abort; idle_expired_ then tells Finish the reason. With a limit
// of 30 seconds, 29 seconds of silence return 0 and 30 return 1. Only incoming headers and body
// data restart the clock.
int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlTransfer*>(self);
  if (std::chrono::steady_clock::now() - t->last_activity_ < t->idle_timeout_) return 0;
  t->idle_expired_ = true;
  return 1;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  t->last_activity_ = std::chrono::steady_clock::now();
  const std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // Every answer of a redirect chain starts over: only the last one counts.
    t->status_line_ = std::string(Trim(line));
    t->response_headers_.clear();
  } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
    t->response_headers_.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
  }
  return size * count;
}

size_t CurlTransfer::OnWrite(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  // Counted before the status check, so the bytes of an error body are part of downloaded_ too.
  t->downloaded_ += n;
  if (t->idle_timeout_.count() > 0) t->last_activity_ = std::chrono::steady_clock::now();
  // The body of an error answer is not the resource that was asked for.
  if (t->response_code() >= 400) return n;
  // Returning 0 for a non-empty chunk makes libcurl end the transfer with a write error, which
  // Finish recognises by handler_refused_.
  return t->Deliver(std::as_bytes(std::span(data, n))) ? n : 0;
}

// Announces the length before the first data, then cuts the chunk to the handler's size: 2500
// bytes with a buffer size of 1000 arrive as 1000, 1000 and 500. Nothing is carried over to the
// next call, so short pieces can occur in mid-body. An unknown length is not announced.
bool CurlTransfer::Deliver(std::span<const std::byte> chunk) {
  if (!handler_) return true;
  if (!length_announced_) {
    length_announced_ = true;
    if (const int64_t length = content_length(); length >= 0) handler_->ReceiveContentLength(static_cast<uint64_t>(length));
  }
  const size_t step = handler_->buffer_size() ? handler_->buffer_size() : chunk.size();
  while (!chunk.empty()) {
    const size_t n = std::min(step, chunk.size());
    if (!handler_->ReceiveData(chunk.first(n))) {
      handler_refused_ = true;
      return false;
    }
    chunk = chunk.subspan(n);
  }
  return true;
}

// The order of the tests matters. An error status wins even if libcurl reports success or the
// connection broke during the error body. The two flags come before the general case because
// libcurl's own code would only say that a callback stopped the transfer.
void CurlTransfer::Finish(CURLcode code) {
  const long status = response_code();
  if (status >= 400) {
    Complete(HttpResult::ProtocolError, status_line_.empty() ? "HTTP error " + std::to_string(status) : status_line_);
  } else if (code == CURLE_OK) {
    Complete(HttpResult::Success, {});
  } else if (idle_expired_) {
    Complete(HttpResult::ConnectionError,
             "no data received for " + std::to_string(idle_timeout_.count()) + " seconds");
  } else if (handler_refused_) {
    // Read before Complete, which clears handler_.
    std::string why = handler_ ? handler_->Error() : std::string();
    Complete(HttpResult::DataProcessingError, why.empty() ? "the download handler stopped the transfer" : why);
  } else {
    Complete(HttpResult::ConnectionError, error_buffer_[0] ? error_buffer_ : curl_easy_strerror(code));
  }
}

void CurlTransfer::Fail(std::string why) { Complete(HttpResult::ConnectionError, std::move(why)); }

void CurlTransfer::Release() {
  // Has to come before the cleanup, since Complete still asks the handle for the status and
  // length.
  if (result_ == HttpResult::InProgress) Fail("Request disposed");
  if (easy_) curl_easy_cleanup(easy_);
  easy_ = nullptr;
  curl_slist_free_all(request_headers_);
  request_headers_ = nullptr;
  // Freed after the handle, which may point into these bytes until then.
  body_ = std::string();
}

void CurlTransfer::Complete(HttpResult result, std::string error) {
  // Both numbers are taken while result_ is still InProgress; once it changes, the getters return
  // these saved copies. A second call therefore keeps them.
  final_code_ = response_code();
  final_length_ = content_length();
  result_ = result;
  error_ = std::move(error);
  if (!handler_) return;
  // An empty body may never reach Deliver, so a known length, such as 0, is announced here at the
  // latest.
  if (result_ == HttpResult::Success && !length_announced_) {
    length_announced_ = true;
    if (const int64_t length = content_length(); length >= 0) handler_->ReceiveContentLength(static_cast<uint64_t>(length));
  }
  const bool kept = handler_->CompleteContent(result_ == HttpResult::Success);
  // The handler's answer counts only after a success; an earlier failure keeps its own result and
  // text.
  if (result_ == HttpResult::Success && !kept) {
    result_ = HttpResult::DataProcessingError;
    error_ = handler_->Error();
    if (error_.empty()) error_ = "the download handler could not keep the data";
  }
  // Later calls to Complete find no handler, so it is completed once per transfer.
  handler_ = nullptr;
}

long CurlTransfer::response_code() const {
  if (result_ != HttpResult::InProgress) return final_code_;
  long code = 0;
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
  return code;
}

int64_t CurlTransfer::content_length() const {
  if (result_ != HttpResult::InProgress) return final_length_;
  curl_off_t length = -1;
  if (easy_) curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  return length;
}

// Gives 0 while the length is unknown or zero, and 1 on success even then. 300 of 1200 bytes give
// 0.25. A failed transfer keeps the fraction it reached. The division is done in double because
// float cannot hold large byte counts exactly.
float CurlTransfer::progress() const {
  if (result_ == HttpResult::Success) return 1.0f;
  const int64_t length = content_length();
  if (length <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(length)));
}

// If a header occurs more than once, the first one is returned.
std::optional<std::string> CurlTransfer::FindHeader(std::string_view name) const {
  for (const auto& h : response_headers_)
    if (EqualsIgnoreCase(h.name, name)) return h.value;
  return std::nullopt;
}

}  // namespace engine
