/*
 * Fetches, downloads and posts over HTTP, in routine, callback and blocking forms built on the
 * same few coroutines. The Wait forms and the routine form of DownloadFile bind a coroutine to the
 * main driver, and Start runs it on the main behaviour. The blocking forms give the coroutine a
 * driver of the calling thread and step it themselves with StepToEnd. Download targets pass
 * through ResolveDownloadTarget before any request is made. DownloadFileAsyncNative stands apart:
 * it uses a client on the thread pool and posts the outcome back to the main thread.
 */
#include "core/web/web_request_utility.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/config/env_helper.h"
#include "core/log/log.h"
#include "core/web/append_download_handler.h"
#include "core/web/download_target.h"
#include "platform/codec/utf.h"
#include "platform/console/console.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/engine/thread_pool.h"
#include "platform/net/download_handler_file.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "platform/object/behaviour.h"
#include "platform/text/format.h"

using engine::HttpDriver;
using engine::HttpRequest;
using engine::NextFrame;
using engine::Routine;
using OptText = WebRequestUtility::OptText;
using OptBytes = WebRequestUtility::OptBytes;

namespace {

// The blocking forms sleep this long between steps unless a transfer wakes them.
constexpr int kBlockingStepMs = 5;
constexpr double kGetBytesCapSeconds = 10.0;

// Zero and negative values select the fallback, so 0 does not mean "no limit" here.
int EffectiveTimeout(int timeout) { return timeout > 0 ? timeout : WebRequestUtility::kFallbackTimeout; }

// The request marks success with an empty string, the callbacks with a null; this turns the one
// into the other.
OptText ErrorOf(const HttpRequest& request) {
  return request.error().empty() ? OptText() : OptText(request.error());
}

// A failure before the request: logged; the blocking forms get its text.
void PrepareFailed(std::string* failure, const std::string& why) {
  // A null pointer means that the caller runs as a routine; the log is then the only place the
  // reason appears, because the download routines end without calling their callback.
  engine::Console::Error(why);
  if (failure) *failure = why;
}

// The folder of a download target, made when missing.
bool MakeFolderOf(const std::filesystem::path& target, const std::string& url, std::string* failure) {
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  // A folder that already exists is not an error to create_directories, so repeated downloads pass
  // here.
  if (!ec) return true;
  PrepareFailed(failure, "Download of '" + url + "' into '" + target.string() + "' failed: cannot make its folder: " +
                             ec.message());
  return false;
}

// The strings and the callback are taken by value because the coroutine outlives the call that
// made it. The driver is a reference and must live until the routine ends, as the main driver and
// the per-thread one do.
Routine GetRoutine(std::string url, WebRequestUtility::BytesCallback callback, int timeout, bool file_rule,
                   HttpDriver& driver) {
  if (file_rule) url = WebRequestUtility::WithFileScheme(url);
  auto request = HttpRequest::Get(url);
  request->set_timeout(EffectiveTimeout(timeout));
  request->set_download_handler(std::make_unique<engine::DownloadHandlerBuffer>());
  request->SendWebRequest(driver);
  while (!request->is_done()) co_await NextFrame{};
  if (!callback) co_return;
  if (request->error().empty()) {
    // The cast holds because this routine installed a DownloadHandlerBuffer above; another handler
    // type there needs a change here as well.
    const std::string& body = static_cast<engine::DownloadHandlerBuffer*>(request->download_handler())->text();
    // An empty body counts as an error even when the request succeeded, so a null error comes with
    // at least one byte. The text quotes the url after the file rule was applied.
    if (!body.empty()) callback(std::nullopt, engine::ToBytes(body));
    else callback("req " + url + " ret empty!!!", std::nullopt);
  } else {
    callback(request->error(), std::nullopt);
  }
}

// The callback runs once, after the transfer ends. If the target is refused or its folder cannot
// be made, it does not run, and only `failure`, when given, carries the reason to the caller.
Routine DownloadRoutine(std::string url, std::string dstName, WebRequestUtility::DownloadCallback callback,
                        WebRequestUtility::ProgressCallback progress, int timeout, bool file_rule,
                        HttpDriver& driver, std::string* failure) {
  const auto target = ResolveDownloadTarget(dstName);
  if (!target) {
    if (failure) *failure = "download target '" + dstName + "' refused";
    co_return;
  }
  if (!MakeFolderOf(*target, url, failure)) co_return;
  if (file_rule) url = WebRequestUtility::WithFileScheme(url);
  auto request = HttpRequest::Get(url);
  request->set_timeout(EffectiveTimeout(timeout));
  request->set_download_handler(std::make_unique<engine::DownloadHandlerFile>(*target));
  request->SendWebRequest(driver);
  while (!request->is_done()) {
    // Called once per step while the transfer runs and not after its end, so the last values seen
    // may fall short of the full size.
    if (progress) progress(request->downloaded_bytes(), request->download_progress());
    co_await NextFrame{};
  }
  if (callback) callback(ErrorOf(*request));
}

// Continues a partial file by asking for the bytes after its end. Unlike DownloadRoutine it has no
// file rule, so the url is used as given.
Routine AppendRoutine(std::string url, std::string dstName, WebRequestUtility::DownloadCallback callback,
                      WebRequestUtility::ProgressCallback progress, int timeout, HttpDriver& driver,
                      std::string* failure) {
  const auto target = ResolveDownloadTarget(dstName);
  if (!target) {
    if (failure) *failure = "download target '" + dstName + "' refused";
    co_return;
  }
  if (!MakeFolderOf(*target, url, failure)) co_return;
  // O_CREAT lets a first download take the same path, with length 0. O_APPEND puts each write at
  // the end of the file, wherever the offset stands.
  const int fd = open(target->c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    PrepareFailed(failure, "Download of '" + url + "' into '" + target->string() + "' failed: cannot open it: " +
                               std::strerror(errno));
    co_return;
  }
  const int64_t startLen = lseek(fd, 0, SEEK_END);
  auto request = HttpRequest::Get(url);
  request->set_timeout(EffectiveTimeout(timeout));
  // A file of 500 bytes asks for "bytes=500-", a new one for "bytes=0-".
  request->SetRequestHeader("Range", engine::Format("bytes={0}-", startLen));
  // From here on the handler owns the descriptor and closes it. It keeps a reference to the
  // request that holds it, from which it later reads the response code and headers.
  request->set_download_handler(std::make_unique<AppendDownloadHandler>(fd, startLen, *target, *request));
  request->SendWebRequest(driver);
  if (!request->is_done()) {
    co_await NextFrame{};
    while (true) {
      if (progress) progress(request->downloaded_bytes(), request->download_progress());
      // Tested after the progress call, so a transfer that took at least one frame reports its
      // final figures before the callback runs.
      if (request->is_done()) break;
      co_await NextFrame{};
    }
  }
  if (callback) callback(ErrorOf(*request));
}

Routine PostRoutine(std::string url, std::string data, std::string contentType,
                    WebRequestUtility::PostCallback callback) {
  auto request = HttpRequest::Post(url, std::move(data), std::move(contentType));
  request->set_timeout(WebRequestUtility::kFallbackTimeout);
  request->set_download_handler(std::make_unique<engine::DownloadHandlerBuffer>());
  co_await request->SendWebRequest();
  if (!callback) co_return;
  if (request->error().empty() && request->result() == engine::HttpResult::Success) {
    const std::string& answer = static_cast<engine::DownloadHandlerBuffer*>(request->download_handler())->text();
    // Only a body of zero length fails. One made of whitespace alone is a success with an empty
    // answer.
    if (answer.empty()) {
      callback("fail", "response is empty");
    } else {
      const size_t first = answer.find_first_not_of(" \t\r\n\v\f");
      const size_t last = answer.find_last_not_of(" \t\r\n\v\f");
      // The ends are trimmed: for " ok\n" first is 1 and last is 2, so two characters from index 1
      // give "ok".
      callback("succ", first == std::string::npos ? std::string() : answer.substr(first, last - first + 1));
    }
  } else if (!request->error().empty()) {
    callback("fail", " " + request->error());
  } else {
    callback("fail", engine::Format(" {0}", engine::HttpResultName(request->result())));
  }
}

// The blocking forms' driver: their own per thread, so a blocking read never
// moves (or runs the handlers of) the frame's requests.
HttpDriver& BlockingDriver() {
  // Lives as long as its thread, so it outlasts each routine stepped on that thread.
  static thread_local HttpDriver driver;
  return driver;
}

// Steps `routine` until it ends; false when `cap_seconds` (> 0) of real time pass first.
bool StepToEnd(Routine& routine, double cap_seconds = 0) {
  const auto start = std::chrono::steady_clock::now();
  HttpDriver& driver = BlockingDriver();
  // Each step runs the routine to its next wait; Wait and Poll then move the transfer, without
  // which is_done would not change. The cap is tested only after a step that did not finish, so a
  // routine that ends on a late step still counts as finished.
  while (routine.MoveNext()) {
    if (cap_seconds > 0 &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > cap_seconds)
      return false;
    driver.Wait(kBlockingStepMs);
    driver.Poll();
  }
  return true;
}

// Without a main behaviour the routine is dropped unrun by this function: the caller's callback is
// not called, and `ref` keeps its old value.
bool Start(const char* what, Routine routine, engine::RoutineRef* ref = nullptr) {
  engine::Behaviour* behaviour = EnvHelper::MainBehaviour.Get();
  if (!behaviour) {
    engine::Console::Error(std::string("WebRequestUtility.") + what + ": no main behaviour to run the request on");
    return false;
  }
  const engine::RoutineRef started = behaviour->StartRoutine(std::move(routine));
  if (ref) *ref = started;
  return true;
}

// Null after a success, the error text after any failure.
OptText BlockingDownload(const std::string& url, const std::string& dstName, bool file_rule) {
  // Starts as an empty text and not as null, because null means success and must come from the
  // callback alone.
  OptText result = std::string();
  std::string failure;
  // The lambda and the routine refer to the two locals above. Declared after them, the routine is
  // destroyed first.
  Routine routine = DownloadRoutine(url, dstName, [&](const OptText& error) { result = error; }, nullptr,
                                    WebRequestUtility::kDefaultTimeout, file_rule, BlockingDriver(), &failure);
  StepToEnd(routine);
  // A failure before the request wins, since the callback did not run then and `result` still
  // holds its starting value.
  return failure.empty() ? result : OptText(failure);
}

std::string TextOf(const OptBytes& body) { return body ? engine::Utf8FromBytes(*body) : std::string(); }

}  // namespace

std::string WebRequestUtility::WithFileScheme(const std::string& url) {
  const bool has_scheme = url.find("file://") != std::string::npos || url.find("https:") != std::string::npos ||
                          url.find("http") != std::string::npos;
  return has_scheme ? url : "file://" + url;
}


// Passes true for the file rule, so a plain path is read as a local file; WaitGetBytes passes
// false and needs a full url. The two are otherwise the same.
Routine WebRequestUtility::WaitGet(std::string url, BytesCallback callback, int timeout) {
  return GetRoutine(std::move(url), std::move(callback), timeout, true, HttpDriver::Main());
}

Routine WebRequestUtility::WaitGetBytes(std::string url, BytesCallback callback, int timeout) {
  return GetRoutine(std::move(url), std::move(callback), timeout, false, HttpDriver::Main());
}

Routine WebRequestUtility::WaitDownload(std::string url, std::string dstName, DownloadCallback callback,
                                        ProgressCallback progress, int timeout) {
  return DownloadRoutine(std::move(url), std::move(dstName), std::move(callback), std::move(progress), timeout, true,
                         HttpDriver::Main(), nullptr);
}

// Differs from WaitDownload only in leaving the url as given. The two-argument overload further
// down has the same name but blocks until the end.
Routine WebRequestUtility::DownloadFile(std::string url, std::string dstName, DownloadCallback callback,
                                        ProgressCallback progress, int timeout) {
  return DownloadRoutine(std::move(url), std::move(dstName), std::move(callback), std::move(progress), timeout, false,
                         HttpDriver::Main(), nullptr);
}

Routine WebRequestUtility::DownloadFileAppend(std::string url, std::string dstName, DownloadCallback callback,
                                              ProgressCallback progress, int timeout) {
  return AppendRoutine(std::move(url), std::move(dstName), std::move(callback), std::move(progress), timeout,
                       HttpDriver::Main(), nullptr);
}

Routine WebRequestUtility::WaitPost(std::string url, std::string data, std::string contentType,
                                    PostCallback callback) {
  return PostRoutine(std::move(url), std::move(data), std::move(contentType), std::move(callback));
}

std::pair<OptText, OptText> WebRequestUtility::GetSync(const std::string& url) {
  std::pair<OptText, OptText> result;
  Routine routine = GetRoutine(url, [&](const OptText& error, const OptBytes& body) {
    // The body is null or holds text, never an empty string, so a script can test it directly.
    result = {error, body && !body->empty() ? OptText(TextOf(body)) : OptText()};
  }, kDefaultTimeout, true, BlockingDriver());
  StepToEnd(routine);
  return result;
}

std::pair<OptText, OptBytes> WebRequestUtility::GetBytes(const std::string& url) {
  std::pair<OptText, OptBytes> result;
  Routine routine = GetRoutine(url, [&](const OptText& error, const OptBytes& body) { result = {error, body}; },
                               kDefaultTimeout, false, BlockingDriver());
  // On a time-out the routine is destroyed on return, and whatever it had received is given up.
  if (StepToEnd(routine, kGetBytesCapSeconds)) return result;
  Log::Info("资源读取异常 时间超过10S 文件名:" + url + " 当前下载进度 = ");
  // The 10 seconds are written into both texts by hand, so they and kGetBytesCapSeconds have to
  // change together.
  return {"资源读取异常 时间超过10S 文件名", std::nullopt};
}

WebRequestUtility::OptText WebRequestUtility::DownloadSync(const std::string& url, const std::string& dstName) {
  return BlockingDownload(url, dstName, true);
}

WebRequestUtility::OptText WebRequestUtility::DownloadFile(const std::string& url, const std::string& dstName) {
  return BlockingDownload(url, dstName, false);
}

void WebRequestUtility::Get(const std::string& url, TextCallback callback) {
  // The wrapper is set even when the caller's callback is not, hence the second test inside it.
  // After an error the text arrives as an empty string, as TextOf turns a null body into one.
  Start("Get", WaitGet(url, [callback = std::move(callback)](const OptText& error, const OptBytes& body) {
    if (callback) callback(error, TextOf(body));
  }, kDefaultTimeout));
}

void WebRequestUtility::GetBytesAsync(const std::string& url, BytesCallback callback) {
  Start("GetBytesAsync", WaitGetBytes(url, std::move(callback), kDefaultTimeout));
}

void WebRequestUtility::Download(const std::string& url, const std::string& dstName, DownloadCallback callback,
                                 ProgressCallback progress) {
  Start("Download", WaitDownload(url, dstName, std::move(callback), std::move(progress), kDefaultTimeout));
}

engine::RoutineRef WebRequestUtility::DownloadFileAsync(const std::string& url, const std::string& dstName,
                                                        DownloadCallback callback, ProgressCallback progress,
                                                        int timeout) {
  engine::RoutineRef ref;
  // The five arguments select the routine overload of DownloadFile. The handle stays empty if
  // Start finds no main behaviour.
  Start("DownloadFileAsync", DownloadFile(url, dstName, std::move(callback), std::move(progress), timeout), &ref);
  return ref;
}

void WebRequestUtility::Post(const std::string& url, const std::string& data, const std::string& contentType,
                             PostCallback callback) {
  Start("Post", WaitPost(url, data, contentType, std::move(callback)));
}

void WebRequestUtility::DownloadFileAsyncNative(const std::string& url, const std::string& destPath,
                                                DownloadCallback callback, ProgressCallback progress, int timeout) {
  (void)progress;
  (void)timeout;
  // Checked on the calling thread before any work is queued. A refused target or a folder that
  // cannot be made is logged, and the callback is not called.
  const auto target = ResolveDownloadTarget(destPath);
  if (!target || !MakeFolderOf(*target, url, nullptr)) return;
  // The url, path and callback are captured by value, because this call returns before the worker
  // is done with them.
  engine::ThreadPool::Shared().Post([url, target = *target, callback = std::move(callback)] {
    engine::HttpClientOptions options;
    options.idle_timeout_seconds = kFallbackTimeout;
    engine::HttpClient client(options);
    engine::DownloadHandlerFile file(target);
    const engine::HttpResponse response = client.Get(url, std::nullopt, file);
    OptText error = response.ok() ? OptText() : OptText(response.error);
    // The callback is called from the main thread's queue and not from the worker, so callers may
    // touch main-thread state in it.
    engine::MainThreadDispatcher::Post([callback, error = std::move(error)] {
      if (callback) callback(error);
    });
  });
}
