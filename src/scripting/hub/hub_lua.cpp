/*
 * Registers the application hub, the gallery, the exception handler and the native SDK class with
 * Lua. Small adapters turn optional Lua functions into C++ callbacks, with an empty callback
 * standing for a missing function. Calls listed in the stub tables are bound to lambdas that
 * ignore their arguments and give a fixed answer, so scripts can keep calling them.
 */
#include "scripting/hub/hub_lua.h"

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/lua/lua_bind.h"
#include "scripting/android/android_lua.h"
#include "scripting/hub/analytics_exception_handler.h"
#include "scripting/hub/application_helper.h"
#include "scripting/hub/gallery_wrapper.h"
#include "scripting/hub/sdk_native_api.h"

using engine::lua::Defaults;
using engine::lua::LuaFunction;
using engine::lua::LuaValue;

namespace {

// The lambda holds its own copy of the Lua function, because the action is stored and run later. A
// missing function gives an empty action, which ApplicationHelper skips when its turn comes; in
// the queue it still gets an id and takes up one frame's turn.
ApplicationHelper::Action ActionOf(const std::optional<LuaFunction>& fn) {
  if (!fn || fn->IsNull()) return nullptr;
  return [fn = *fn] { fn.Call(); };
}

// An empty result is allowed because GalleryWrapper tests the callback before calling it.
GalleryWrapper::Callback GalleryCallbackOf(const std::optional<LuaFunction>& fn) {
  if (!fn || fn->IsNull()) return nullptr;
  return [fn = *fn](bool success, const std::string& text) { fn.Call(success, text); };
}

LuaValue AnswerOf(SdkStubResult result) {
  switch (result) {
    case SdkStubResult::EmptyText: return std::string();
    case SdkStubResult::FalseText: return std::string("false");
    case SdkStubResult::True: return true;
    case SdkStubResult::False: return false;
    // Both kinds end in a default LuaValue, so a script cannot tell them apart.
    case SdkStubResult::Nothing:
    case SdkStubResult::Null: break;
  }
  return {};
}

// Stubs take whatever the scripts pass (callbacks are never called).
template <class Binder, class Self>
void BindStubs(Binder& binder, std::span<const SdkStub> stubs) {
  const LuaValue none;
  for (const SdkStub& stub : stubs) {
    const SdkStubResult r = stub.result;
    // Decided at compile time, since a method needs a Self* that is an engine object. For other
    // classes the `instance` flag is not consulted and each stub becomes static.
    if constexpr (std::is_base_of_v<engine::Object, Self>) {
      if (stub.instance) {
        // The answer `r` is captured by value because the lambda is called long after the loop has
        // ended. The method takes three free arguments beside the object, the static form four.
        binder.Method(stub.name, [r](Self*, LuaValue, LuaValue, LuaValue) { return AnswerOf(r); },
                      Defaults(none, none, none));
        continue;
      }
    }
    binder.Static(stub.name, [r](LuaValue, LuaValue, LuaValue, LuaValue) { return AnswerOf(r); },
                  Defaults(none, none, none, none));
  }
}

}  // namespace

void RegisterApplicationHubLua() {
  // The static's initialiser runs once, so repeated calls register nothing again.
  static const bool registered = [] {
    RegisterAndroidBridgeLua();
    auto hub = engine::lua::Bind<ApplicationHelper>("ApplicationHelper");
    hub.Method("Init",
               [](ApplicationHelper* self, std::optional<LuaFunction> update, std::optional<LuaFunction> destroy) {
                 self->Init(ActionOf(update), ActionOf(destroy));
               })
        .Static("AddQueue", [](std::optional<LuaFunction> fn) { return ApplicationHelper::AddQueue(ActionOf(fn)); })
        .Static("RemoveQueue", &ApplicationHelper::RemoveQueue)
        .Static("AddLuaDestroyFunc",
                [](const std::string& name, std::optional<LuaFunction> fn) {
                  ApplicationHelper::AddLuaDestroyFunc(name, ActionOf(fn));
                })
        .Static("EnableFPS", &ApplicationHelper::EnableFPS)
        .Static("IsEditor", &ApplicationHelper::IsEditor)
        .Static("RealPlatform", &ApplicationHelper::RealPlatform)
        .Static("Quit", &ApplicationHelper::Quit)
        .Method("Cmdline", &ApplicationHelper::Cmdline)
        .StaticProperty("DisableReporter", &ApplicationHelper::DisableReporter, &ApplicationHelper::set_DisableReporter)
        .StaticProperty("TempDisableReporter", &ApplicationHelper::TempDisableReporter,
                        &ApplicationHelper::set_TempDisableReporter);
    // Uses the same binder as the real functions above, so the stubs appear to scripts as members
    // of ApplicationHelper.
    BindStubs<decltype(hub), ApplicationHelper>(hub, ApplicationHelperSdkStubs());

    engine::lua::Bind<GalleryWrapper>("GalleryWrapper")
        .Static("SaveScreenshotToGallery",
                [](const std::string& album, const std::string& filename, std::optional<LuaFunction> callback) {
                  // The callback may be left out, since its default is an empty optional that
                  // becomes an empty callback.
                  GalleryWrapper::SaveScreenshotToGallery(album, filename, GalleryCallbackOf(callback));
                },
                Defaults(std::optional<LuaFunction>{}))
        .Static("SaveImageToGallery", [](const std::vector<uint8_t>& bytes, const std::string& album,
                                         const std::string& filename, std::optional<LuaFunction> callback) {
          GalleryWrapper::SaveImageToGallery(bytes, album, filename, GalleryCallbackOf(callback));
        }, Defaults(std::optional<LuaFunction>{}));

    engine::lua::Bind<ThirdException::AnalyticsExceptionHandler>("ThirdException.AnalyticsExceptionHandler")
        .Static("GetLuaLogHandlerException", &ThirdException::AnalyticsExceptionHandler::GetLuaLogHandlerException)
        .Static("UnRegisterTaException", &ThirdException::AnalyticsExceptionHandler::UnRegisterTaException);

    auto api = engine::lua::Bind<SDKNativeAPI>("SDKNativeAPI");
    BindStubs<decltype(api), SDKNativeAPI>(api, SDKNativeAPI::Stubs());
    return true;
  }();
  (void)registered;
}
