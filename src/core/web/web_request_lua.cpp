// The scripts' view of the request helpers: the blocking reads and the
// starters, which run on EnvHelper.MainBehaviour. The blocking forms answer
// (error, result) as two values; a missing callback (nil) is not called.
// DownloadFileAsync answers whether the download started (the routine's
// handle means nothing to a script).
#include <optional>
#include <string>

#include "core/launch/startup_bindings.h"
#include "core/web/web_request_utility.h"
#include "platform/lua/lua_bind.h"

namespace {

using engine::lua::LuaFunction;
using W = WebRequestUtility;
using OptFunction = std::optional<LuaFunction>;

// A nil function becomes a null callback and not a wrapper around nothing, so the helpers' own
// test for a missing callback still works. The converters below follow the same rule.
W::TextCallback TextCallbackOf(const OptFunction& fn) {
  if (!fn) return nullptr;
  // The function is copied into the lambda, because the request ends long after the binding call
  // and its arguments are gone.
  return [f = *fn](const W::OptText& error, const std::string& text) { f.Call(error, text); };
}

// The body stays optional here: after an error the script gets no bytes, whereas the text form
// above gets an empty string.
W::BytesCallback BytesCallbackOf(const OptFunction& fn) {
  if (!fn) return nullptr;
  return [f = *fn](const W::OptText& error, const W::OptBytes& body) { f.Call(error, body); };
}

W::DownloadCallback DownloadCallbackOf(const OptFunction& fn) {
  if (!fn) return nullptr;
  return [f = *fn](const W::OptText& error) { f.Call(error); };
}

W::ProgressCallback ProgressCallbackOf(const OptFunction& fn) {
  if (!fn) return nullptr;
  // Cast to a signed 64-bit value, the form of Lua's own integers.
  return [f = *fn](uint64_t received, float fraction) { f.Call(static_cast<int64_t>(received), fraction); };
}

W::PostCallback PostCallbackOf(const OptFunction& fn) {
  if (!fn) return nullptr;
  return [f = *fn](const std::string& status, const std::string& detail) { f.Call(status, detail); };
}

}  // namespace

// In the two blocking reads, the C++ return value carries the error and the reference parameter
// carries the body, which gives the script its two results in that order. The other entries
// convert the optional functions and pass the call on.
void BindWebRequestClasses() {
  engine::lua::Bind<W>("WebRequestUtility")
      .Static("GetSync",
              [](const std::string& url, W::OptText& text) {
                auto [error, body] = W::GetSync(url);
                // Moved out of the pair, which is a local of this call; the error is returned
                // separately.
                text = std::move(body);
                return error;
              })
      .Static("GetBytes",
              [](const std::string& url, W::OptBytes& bytes) {
                auto [error, body] = W::GetBytes(url);
                bytes = std::move(body);
                return error;
              })
      .Static("Get", [](const std::string& url, OptFunction fn) { W::Get(url, TextCallbackOf(fn)); })
      .Static("GetBytesAsync", [](const std::string& url, OptFunction fn) { W::GetBytesAsync(url, BytesCallbackOf(fn)); })
      .Static("DownloadSync", [](const std::string& url, const std::string& dstName) { return W::DownloadSync(url, dstName); })
      .Static("Download",
              [](const std::string& url, const std::string& dstName, OptFunction fn, OptFunction progress) {
                W::Download(url, dstName, DownloadCallbackOf(fn), ProgressCallbackOf(progress));
              })
      .Static("DownloadFileAsync",
              [](const std::string& url, const std::string& dstName, OptFunction fn, OptFunction progress,
                 int timeout) {
                // False when there was no main behaviour, as the handle then stays empty. True
                // says nothing about the transfer itself, whose outcome goes to the callback.
                return static_cast<bool>(
                    W::DownloadFileAsync(url, dstName, DownloadCallbackOf(fn), ProgressCallbackOf(progress), timeout));
              },
              engine::lua::Defaults(W::kDefaultTimeout))
      .Static("DownloadFile", [](const std::string& url, const std::string& dstName) { return W::DownloadFile(url, dstName); })
      .Static("DownloadFileAsyncNative",
              [](const std::string& url, const std::string& destPath, OptFunction fn, OptFunction progress,
                 int timeout) {
                // Nothing is returned here, so a script cannot tell from the call whether the work
                // began; a target that is refused is logged.
                W::DownloadFileAsyncNative(url, destPath, DownloadCallbackOf(fn), ProgressCallbackOf(progress), timeout);
              },
              engine::lua::Defaults(W::kDefaultTimeout))
      .Static("Post", [](const std::string& url, const std::string& data, const std::string& contentType,
                         OptFunction fn) { W::Post(url, data, contentType, PostCallbackOf(fn)); });
}
